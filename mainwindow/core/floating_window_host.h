// The role of the main window toward its floating windows (the overview,
// the event and landmark windows): the trace view they draw from, the
// cursor, the overview's redraw request and the settings block their places
// are kept in.
#pragma once

#include <QString>
#include <cstdint>

namespace model {
struct SettingsBlock;
}
namespace view {
struct WaveView;
}  // namespace view

namespace mainwindow {

class FloatingWindowHost {
public:
    virtual ~FloatingWindowHost() = default;
    // The waveform view (its pictures, the overview's among them, its scales
    // and event order) and the position of the main window's cursor.
    virtual view::WaveView& TraceWaveView() = 0;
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
