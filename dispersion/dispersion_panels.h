// The dispersion link as far as the views' panels in the main window and the
// shared dispersion state go: it builds the panels into the hosts, hands the
// window's routines on to them and owns the state it registers with the
// dispersion library, reads and writes the set files, and runs the
// fibre-end view, and shows its windows.
#pragma once

#include <QPointer>

#include "dispersion/cd_graph_panel.h"
#include "dispersion/cd_graph_view.h"
#include "dispersion/core/dispersion_state.h"
#include "dispersion/fiber_end_panel.h"
#include "dispersion/fiber_end_view.h"
#include "mainwindow/core/links.h"

namespace model {
class Workspace;
}

namespace dispersion {

class DispersionPanels : public mainwindow::DispersionLink {
public:
    DispersionPanels(model::Workspace& ws, mainwindow::Shell& shell) : ws_(ws), shell_(shell) {}

    void PlacePanels(const mainwindow::DispersionHosts& hosts) override;
    void SetCaptions() override;
    void SetControlFonts(const ui::WindowLook& look) override;
    void SetMenuState(const mainwindow::MenuModel& menu) override;
    void Load() override;
    void ResetCDUnit() override;
    void SetFiberEndViewLayout() override;
    void SetCDGraphViewLayout() override;
    void DispFiberEnd(int flag) override;
    void DispCDGraph() override;
    void ShowCDGraph(int graph, int flag) override;
    void BackToOTDRScreen() override;
    void CDMarkerWaveDown(int index) override;
    void CDMarkerWaveUp(int index) override;
    int DataFileReadCDM(int slot) override;
    int DataFileWriteCDM() override;
    void TakeSetSettings() override;
    double CDMarkerWave() override { return State.CDMarkerWave; }
    void CDTextOutput() override;
    void CDinfo() override;
    void ResultTable() override;

    // The overlay refresh of the fibre-end view (the window's signal).
    void DrawFiberEndMarkers();

    // The views once placed.
    CDGraphView* GraphView() const { return cdGraphView_; }

    // The panels once placed; they go with their hosts.
    FiberEndPanel* FiberEnd() const { return fiberEnd_; }
    CDGraphPanel* CDGraph() const { return cdGraph_; }

    DispersionState State;

private:
    model::Workspace& ws_;
    mainwindow::Shell& shell_;
    // The window's look, once it gave the panels their fonts.
    const ui::WindowLook* look_ = nullptr;
    QPointer<FiberEndPanel> fiberEnd_;
    QPointer<CDGraphPanel> cdGraph_;
    QPointer<FiberEndView> fiberEndView_;
    QPointer<CDGraphView> cdGraphView_;
};

}  // namespace dispersion
