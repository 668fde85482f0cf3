// The main window's words its load step sets and its parts read: the splash
// shown (TitleFlag), the batch text output's choice (set by the menus' batch
// command and the trace output part), the language's middle dot, the build
// date and the pointer over the IOR labels. What several parts set is in
// WindowState (window_state.h).
#pragma once

#include <QChar>
#include <QCursor>
#include <QString>
#include <array>
#include <cstdint>

namespace mainwindow {

struct MainFormFlags {
    std::int16_t TitleFlag = 0;
    // bBatchText(0) a batch text output is being prepared, (1) it writes the
    // header.
    std::array<bool, 2> bBatchText{};
    std::array<QChar, 1> MidDot{};
    QString BuildDate;
    // The pointer over the clickable IOR labels: designed, or the picture
    // named in the settings.
    QCursor CondMouseIcon{Qt::PointingHandCursor};
};

}  // namespace mainwindow
