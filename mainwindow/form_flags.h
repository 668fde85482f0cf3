// The main window's flags and small shared values, which its routines and
// the subsystems read and set.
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
