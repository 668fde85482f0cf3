// The main window's flags and small shared values, which its routines and
// the subsystems read and set.
#pragma once

#include <QChar>
#include <QCursor>
#include <QString>
#include <array>
#include <cstdint>

#include "mainwindow/core/grid_layout.h"

namespace mainwindow {

struct MainFormFlags {
    std::int16_t AutoFlag = 0;
    std::int16_t TitleFlag = 0;
    std::int16_t MustDraw = 0;
    std::array<std::int16_t, 2> BusyFlag{};
    std::int16_t MinimizedFlag = 0;
    std::int16_t ChildWinHidden = 0;
    std::array<std::int16_t, 4> ChildWinWasShown{};
    std::int16_t ExpandFix = 0;
    std::int16_t EventSortFlag = 0;
    // bBatchText(0) a batch text output is being prepared, (1) it writes the
    // header; bBatchTextData and bBatchTextWave the event table and the points.
    std::array<bool, 2> bBatchText{};
    bool bBatchTextData = false;
    bool bBatchTextWave = false;
    std::array<QChar, 1> MidDot{};
    QString BuildDate;
    QString HelpFilePath;
    QString Tag;  // the event table's mouse button between its MouseDown and Click
    // The pointers over the title labels and over the clickable IOR labels:
    // designed, or the pictures named in the settings.
    QCursor TitleMouseIcon{Qt::PointingHandCursor};
    QCursor CondMouseIcon{Qt::PointingHandCursor};
    EventTblSizes EventTblSize{};
    std::array<std::int16_t, 8> TabState{};
    // The overview window's redraw request is FullWaveFlag(1); its open
    // flag is kept in FloatWins.
    std::array<std::int16_t, 2> FullWaveFlag{};
    // What the display-conditions dialog changed at its last OK (bit 0 the
    // distance unit).
    std::int16_t DispChangeMask = 0;
};

}  // namespace mainwindow
