// Whether an earlier instance of the program runs for this user: a lock file
// in the user's runtime folder, held for the whole run.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace mainwindow {

class InstanceLock {
public:
    // The default lock file: "QL518300C.lock" in the user's runtime folder
    // (the temporary folder when the system names none).
    static QString DefaultPath();

    explicit InstanceLock(QString path = DefaultPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when no other running process holds the lock; this object then
    // holds it until it is destroyed. A lock left by a process that no
    // longer runs is taken over.
    bool TryAcquire();
    bool Held() const;

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace mainwindow
