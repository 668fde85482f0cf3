// The role of the main window toward its floating windows (the overview,
// the event and landmark windows): the cursor. The trace view they draw
// from, the registry and the settings are handed to their subsystem when it
// is made; the refreshes and the overview's redraw request are the window's
// signals.
#pragma once

#include <cstdint>

namespace mainwindow {

class FloatingWindowHost {
public:
    virtual ~FloatingWindowHost() = default;
    // The position of the main window's cursor.
    virtual std::int32_t CursorPosition() = 0;
};

}  // namespace mainwindow
