// What the main window does for the dispersion views (the fibre-end view
// and the graph view): their automatic setting, the window busy, the open from
// a file name label, the waveform's pointer, the overlay parts, the cursor,
// the caption and the position readout. The waveform's popup menu and the
// marker-move question are the waveform popup's.
#pragma once

#include <QString>
#include <cstdint>

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/dispersion_view_host.h"

namespace mainwindow {

struct WindowContext;

// The dispersion views' host over the trace view, the window's shared
// words, the waveform's popup and the trace files' open. It keeps the views' automatic setting, which only they set and
// read.
class DispersionViewHostOverTrace : public DispersionViewHost {
public:
    DispersionViewHostOverTrace(WindowContext& ctx, WavePopupQuestions& popup, OpenCommands& opening)
        : ctx_(ctx), popup_(popup), opening_(opening) {}
    bool IsAutoSetting() override { return autoSetting_; }
    void SetAutoSetting(bool on) override { autoSetting_ = on; }
    bool WindowBusy() override;
    void OpenFromFileNameLabel(bool doubleClick) override;
    void SetWavePointerUpArrow() override;
    FiberEndOverlay FiberEndOverlayParts() override;
    void SetCursorPosition(std::int32_t position) override;
    void SetFormCaption(const QString& text) override;
    void ShowPositionReadout(const QString& text) override;
    model::DlgResult ShowWavePopupMenu() override { return popup_.ShowWavePopupMenu(); }
    bool AskPosition(const QString& text) override { return popup_.AskPosition(text); }

private:
    WindowContext& ctx_;
    WavePopupQuestions& popup_;
    OpenCommands& opening_;
    bool autoSetting_ = false;
};

}  // namespace mainwindow
