// What the main window does for the analysis dialogs and the event and
// landmark windows: the view's scales and the display settings they read,
// the readouts and the dialog's change mask they set, the event table they
// follow and the window they bring back to the front.
#pragma once

#include <QString>
#include <cstdint>

#include "mainwindow/core/analysis_window_host.h"

namespace mainwindow {

struct WindowParts;
class WindowRoutines;

// A part of MainForm over its parts and its activation handler; implemented
// in form_analysis_window_host.cpp.
class FormAnalysisWindowHost : public AnalysisWindowHost {
public:
    FormAnalysisWindowHost(WindowParts& parts, WindowRoutines& window) : parts_(parts), window_(window) {}
    const view::ViewScales& TraceScales() override;
    std::int16_t CursorModeSetting() override;
    std::int16_t DateFormatSetting() override;
    void SetDispChangeMask(std::int16_t mask) override;
    void SetNowPos(const QString& text) override;
    QString EventTblText(int row, int col) override;
    void SetEventTblRow(int row) override;
    void ActivateMainWindow() override;

private:
    WindowParts& parts_;
    WindowRoutines& window_;
};

}  // namespace mainwindow
