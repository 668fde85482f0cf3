// The file sets' link as far as their panels in the main window go: it
// builds the multi-fibre panels into the hosts and hands the window's
// routines on to them. The file-set windows and routines are not here yet:
// those methods keep the null object's answers.
#pragma once

#include <QPointer>

#include "filesets/multi_fiber_panel.h"
#include "mainwindow/core/links.h"

namespace filesets {

class FileSetPanels : public mainwindow::FileSetLink {
public:
    FileSetPanels(const model::Workspace& ws, const mainwindow::MainSettingsState& settings, mainwindow::Shell& shell)
        : ws_(ws), settings_(settings), shell_(shell) {}

    void PlacePanels(const mainwindow::MultiFiberHosts& hosts) override;
    void SetCaptions() override;
    void SetControlFonts(const ui::WindowLook& look) override;
    void SetScreenLayout(const mainwindow::LayoutModel& layout) override;
    void DispManualResult100() override;
    void DispAutoResult100(const QString& fifthLine, bool masked) override;
    mainwindow::EventItemControls EventListControls() override;

    // The panels once placed; they go with their hosts.
    MultiFiberPanel* Panel() const { return panel_; }

private:
    const model::Workspace& ws_;
    const mainwindow::MainSettingsState& settings_;
    mainwindow::Shell& shell_;
    QPointer<MultiFiberPanel> panel_;
};

}  // namespace filesets
