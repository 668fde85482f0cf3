// Running a check as an ordinary user, for what the superuser's rights would
// hide (the tests may run as root): a folder that may be written but not
// read is such a case.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testsupport/planted_link.h"

namespace testsupport {

// What AsOrdinaryUser gives where no ordinary user could be become.
inline constexpr int kNoOrdinaryUser = 255;

// Runs fn as an ordinary user: here where the tests run as one, else in a
// child that gives up the superuser's rights for user and group 65534. What
// fn gave (an errno value, or 0), capped at 254; kNoOrdinaryUser where the
// child could not become that user or did not end by itself.
inline int AsOrdinaryUser(const std::function<int()>& fn) {
    if (::geteuid() != 0) return std::min(fn(), kNoOrdinaryUser - 1);
    const pid_t child = ::fork();
    if (child < 0) return kNoOrdinaryUser;
    if (child == 0) {
        const gid_t group = kOtherUser;
        if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(kOtherUser) != 0) _exit(kNoOrdinaryUser);
        _exit(std::min(fn(), kNoOrdinaryUser - 1));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kNoOrdinaryUser;
    return WEXITSTATUS(status);
}

// Makes folder `name` in parent with the mode (as 0333: written, not read),
// the parent opened for every user to pass through. The folder's path, or
// empty on failure.
inline QString WriteOnlyFolder(const QString& parent, const QString& name, mode_t mode) {
    const QString folder = parent + QLatin1Char('/') + name;
    const QByteArray p = QFile::encodeName(parent), f = QFile::encodeName(folder);
    if (::chmod(p.constData(), 0711) != 0 || ::mkdir(f.constData(), 0700) != 0 || ::chmod(f.constData(), mode) != 0)
        return {};
    return folder;
}

}  // namespace testsupport
