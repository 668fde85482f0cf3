#include "mainwindow/core/instance_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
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

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool InstanceLock::TryAcquire() {
    if (Held()) return true;
    if (path_.isEmpty()) return false;
    // The kernel's lock on the open file: it ends with the process however
    // the process ends, so a lock left by a process that no longer runs is
    // free, and nothing is synced. The file is
    // created for its user only and never opened through a link; it stays
    // in the folder, since removing it would let a process that opened it
    // just before lock a file no longer there.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // A file left by an earlier run may carry other permissions.
    ::fchmod(fd, 0600);
    // Earlier builds locked the same file with QLockFile, which takes a file
    // it cannot read for a running instance's until the user logs out: the
    // file tells it, as QLockFile writes it, which process holds the lock,
    // so that it waits while this one runs and takes over once it is gone.
    // Not synced: the lock itself is the kernel's.
    const QByteArray holder = LockFileText();
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, holder.constData(), holder.size(), 0);
    }
    fd_ = fd;
    return true;
}

QByteArray InstanceLock::LockFileText() {
    // The program's name as QLockFile finds a process's: its executable's.
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe);
    QByteArray program = n > 0 ? QByteArray(exe, static_cast<qsizetype>(n)) : QByteArray();
    program = program.mid(program.lastIndexOf('/') + 1);
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + program + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
           '\n';
}

bool InstanceLock::Held() const { return fd_ >= 0; }

}  // namespace mainwindow
