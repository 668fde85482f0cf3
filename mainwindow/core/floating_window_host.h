// The role of the main window toward its floating windows (the overview,
// the event and landmark windows): the cursor, the overview's redraw request
// and the settings block their places are kept in. The trace view they draw
// from is handed to their subsystem when it is made.
#pragma once

#include <QString>
#include <cstdint>

namespace model {
struct SettingsBlock;
}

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
    // The settings block, whose placement fields the windows restore at load
    // and store at unload.
    virtual model::SettingsBlock& IniData() = 0;
};

}  // namespace mainwindow
