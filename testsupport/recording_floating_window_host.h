// Recording stand-in for the main window's role toward its floating windows:
// the cursor is what the test sets; the overview's
// redraw request is kept here.
#pragma once

#include <QStringList>
#include <cstdint>

#include "mainwindow/core/floating_window_host.h"

namespace testsupport {

class RecordingFloatingWindowHost : public mainwindow::FloatingWindowHost {
public:
    explicit RecordingFloatingWindowHost(QStringList& calls) : Calls(calls) {}
    std::int32_t CursorPosition() override { return Cursor; }
    bool FullWaveRedrawRequested() override { return FullWaveRedraw == 1; }
    void SetFullWaveRedraw(bool on) override { FullWaveRedraw = on ? 1 : 0; }

    QStringList& Calls;
    std::int32_t Cursor = 0;
    std::int16_t FullWaveRedraw = 0;
};

}  // namespace testsupport
