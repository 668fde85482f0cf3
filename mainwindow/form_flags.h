// The main window's words its load step sets and its parts read: the
// language's middle dot, the build date and the pointer over the IOR labels.
// What several parts set is in WindowState (window_state.h).
#pragma once

#include <QChar>
#include <QCursor>
#include <QString>
#include <array>
#include <cstdint>

namespace mainwindow {

struct MainFormFlags {
    std::array<QChar, 1> MidDot{};
    QString BuildDate;
    // The pointer over the clickable IOR labels: designed, or the picture
    // named in the settings.
    QCursor CondMouseIcon{Qt::PointingHandCursor};
};

}  // namespace mainwindow
