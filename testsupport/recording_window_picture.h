// A stand-in for the main window toward the pictures and printed pages: the
// snapshot and the middle dot are what the test sets.
#pragma once

#include <QStringList>

#include "mainwindow/core/window_picture.h"

namespace testsupport {

class RecordingWindowPicture : public mainwindow::WindowPicture {
public:
    explicit RecordingWindowPicture(QStringList& calls) : Calls(calls) {}
    mainwindow::WindowSnapshot Snapshot() override { return Shot; }
    QChar MidDotChar() override { return MidDot; }

    QStringList& Calls;
    mainwindow::WindowSnapshot Shot;
    QChar MidDot{0x00B7};
};

}  // namespace testsupport
