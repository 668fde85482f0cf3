// The role of the main window toward its floating windows (the overview,
// the event and landmark windows): the cursor and the overview's redraw
// request. The trace view they draw from, the registry and the settings are
// handed to their subsystem when it is made.
#pragma once

#include <QString>
#include <cstdint>

namespace mainwindow {

class FloatingWindowHost {
public:
    virtual ~FloatingWindowHost() = default;
    // The position of the main window's cursor.
    virtual std::int32_t CursorPosition() = 0;
    // The overview's redraw request (set when the view changed), also the
    // guard that holds off its resize handling while it sizes itself or draws.
    virtual bool FullWaveRedrawRequested() = 0;
    virtual void SetFullWaveRedraw(bool on) = 0;
};

}  // namespace mainwindow
