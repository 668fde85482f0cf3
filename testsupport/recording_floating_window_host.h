// Recording stand-in for the main window's role toward its floating windows:
// the cursor is what the test sets.
#pragma once

#include <QStringList>
#include <cstdint>

#include "mainwindow/core/floating_window_host.h"

namespace testsupport {

class RecordingFloatingWindowHost : public mainwindow::FloatingWindowHost {
public:
    explicit RecordingFloatingWindowHost(QStringList& calls) : Calls(calls) {}
    std::int32_t CursorPosition() override { return Cursor; }

    QStringList& Calls;
    std::int32_t Cursor = 0;
};

}  // namespace testsupport
