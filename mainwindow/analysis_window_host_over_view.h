// What the main window does for the analysis dialogs and the event and
// landmark windows: the view's scales and the display settings they read,
// the readouts and the dialog's change mask they set, the event table they
// follow and the window they bring back to the front.
#pragma once

#include <QString>
#include <cstdint>

#include "mainwindow/core/analysis_window_host.h"

namespace view {
class TraceView;
}

namespace mainwindow {

struct WindowContext;
class WindowRoutines;

// The analysis windows' host over the trace view, the settings, the
// window's shared words and its activation handler.
class AnalysisWindowHostOverView : public AnalysisWindowHost {
public:
    AnalysisWindowHostOverView(WindowContext& ctx, WindowRoutines& window) : ctx_(ctx), window_(window) {}
    const view::ViewScales& TraceScales() override;
    std::int16_t CursorModeSetting() override;
    std::int16_t DateFormatSetting() override;
    void SetNowPos(const QString& text) override;
    QString EventTblText(int row, int col) override;
    void SetEventTblRow(int row) override;
    void ActivateMainWindow() override;

private:
    WindowContext& ctx_;
    WindowRoutines& window_;
};

}  // namespace mainwindow
