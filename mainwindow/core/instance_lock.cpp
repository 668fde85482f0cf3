#include "mainwindow/core/instance_lock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include "mainwindow/core/settings.h"

namespace mainwindow {

QString InstanceLock::DefaultPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return QDir(dir).filePath(QString::fromLatin1(kAppTitle) + QStringLiteral(".lock"));
}

InstanceLock::InstanceLock(QString path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::TryAcquire() {
    if (Held()) return true;
    auto lock = std::make_unique<QLockFile>(path_);
    // Only a dead owner makes a lock stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return false;
    lock_ = std::move(lock);
    return true;
}

bool InstanceLock::Held() const { return lock_ && lock_->isLocked(); }

}  // namespace mainwindow
