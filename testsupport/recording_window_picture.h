// A stand-in for the main window toward the pictures and printed pages: the
// view, the snapshot and the middle dot are what the test sets.
#pragma once

#include <QStringList>

#include "mainwindow/core/window_picture.h"

namespace testsupport {

class RecordingWindowPicture : public mainwindow::WindowPicture {
public:
    explicit RecordingWindowPicture(QStringList& calls) : Calls(calls) {}
    view::WaveView& TraceView() override { return *View; }
    mainwindow::WindowSnapshot Snapshot() override { return Shot; }
    QChar MidDotChar() override { return MidDot; }

    QStringList& Calls;
    view::WaveView* View = nullptr;
    mainwindow::WindowSnapshot Shot;
    QChar MidDot{0x00B7};
};

}  // namespace testsupport
