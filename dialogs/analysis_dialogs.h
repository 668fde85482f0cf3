// The analysis dialogs' side of the main window's link: the dialogs this
// subsystem has so far; the others answer as the null link does.
#pragma once

#include "mainwindow/core/links.h"

namespace model {
class Workspace;
}
namespace ui {
class WindowLook;
}
namespace mainwindow {
class Shell;
}

namespace dialogs {

class AnalysisDialogs : public mainwindow::AnalysisDialogsLink {
public:
    AnalysisDialogs(model::Workspace& ws, const ui::WindowLook& look) : ws_(ws), look_(look) {}
    // The main window, once it exists: the parent of the dialogs.
    void Attach(mainwindow::Shell& shell) { shell_ = &shell; }

    void ShowSelectEventType(std::int16_t shownEvents, std::int16_t& selEventType) override;

    // The measurement parameters, marker position, shift, display conditions
    // and fibre end dialogs, modal over the main window.
    void ShowMeasDlg() override;
    void ShowMarkerDlg() override;
    void ShiftDlg() override;
    void DispDlg() override;
    void FiberDlg() override;

private:
    model::Workspace& ws_;
    const ui::WindowLook& look_;
    mainwindow::Shell* shell_ = nullptr;
};

}  // namespace dialogs
