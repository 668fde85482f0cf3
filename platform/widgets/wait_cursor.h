// The hourglass for the duration of a long step. Does nothing without a GUI
// application (tests of logic run with a core application only).
#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace platform {

class WaitCursor {
public:
    WaitCursor() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (on_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() {
        if (on_) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool on_;
};

}  // namespace platform
