#include "mainwindow/core/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

#include "mainwindow/core/settings.h"

namespace mainwindow {

bool InstanceLock::IsPrivateFolder(const QString& folder) {
    if (folder.isEmpty()) return false;
    struct stat st {};
    // lstat: a link could name a folder another user controls.
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString InstanceLock::PathIn(const QString& folder) {
    if (!IsPrivateFolder(folder)) return {};
    return QDir(folder).filePath(QString::fromLatin1(kAppTitle) + QStringLiteral(".lock"));
}

QString InstanceLock::DefaultPath() {
    return PathIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

InstanceLock::InstanceLock(QString path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::TryAcquire() {
    if (Held()) return true;
    if (path_.isEmpty()) return false;
    // Not written through the replace routine: the lock file is created
    // exclusively (never through a link) and only in this user's private
    // folder, and it must be the lock's own file, not a renamed copy.
    auto lock = std::make_unique<QLockFile>(path_);
    // Only a dead owner makes a lock stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return false;
    // The lock file is created under the umask; only its user needs it.
    ::chmod(QFile::encodeName(path_).constData(), 0600);
    lock_ = std::move(lock);
    return true;
}

bool InstanceLock::Held() const { return lock_ && lock_->isLocked(); }

}  // namespace mainwindow
