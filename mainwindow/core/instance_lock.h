// Whether an earlier instance of the program runs for this user: a lock file
// in the user's private runtime folder, held for the whole run. Without such a
// folder there is no lock: it is never acquired, so nothing that needs it runs.
#pragma once

#include <QByteArray>
#include <QString>

namespace mainwindow {

class InstanceLock {
public:
    // The default lock file: "QL518300C.lock" in the user's runtime folder,
    // or empty when that folder is not private.
    static QString DefaultPath();
    // The lock file in the folder, or empty when the folder is not private.
    static QString PathIn(const QString& folder);
    // A real folder (not a link) owned by the user, with no access for others.
    static bool IsPrivateFolder(const QString& folder);

    explicit InstanceLock(QString path = DefaultPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when no other running process holds the lock; this object then
    // holds it until it is destroyed. A lock left by a process that no
    // longer runs is taken over. False for an empty path (no lock). The
    // lock file is made readable by its user only.
    bool TryAcquire();
    bool Held() const;

    // What the lock file holds while the lock is held: this process as
    // QLockFile names a lock's holder (process id, program, host, machine
    // and boot), for earlier builds that lock the same file with it.
    static QByteArray LockFileText();

private:
    QString path_;
    int fd_ = -1;  // the open lock file while the lock is held
};

}  // namespace mainwindow
