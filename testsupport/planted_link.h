// A symbolic link another user planted in a shared folder: the folder is
// sticky and world-writable (as /tmp), the link belongs to user 65534 and
// names a victim file. A save through such a link must be refused. Giving
// the link another owner needs the superuser.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

inline constexpr uid_t kOtherUser = 65534;

inline bool CanPlantForeignLinks() { return ::geteuid() == 0; }

// Makes the shared folder when missing and the link name in it naming
// target; the link's path, or empty on failure.
inline QString PlantForeignLink(const QString& folder, const QString& name, const QString& target) {
    const QByteArray dir = QFile::encodeName(folder);
    if (!QDir().mkpath(folder) || ::chmod(dir.constData(), 01777) != 0) return {};
    const QString link = QDir(folder).filePath(name);
    const QByteArray l = QFile::encodeName(link);
    if (::symlink(QFile::encodeName(target).constData(), l.constData()) != 0) return {};
    if (::lchown(l.constData(), kOtherUser, kOtherUser) != 0) return {};
    return link;
}

}  // namespace testsupport
