// The dispersion link as far as the views' panels in the main window and the
// shared dispersion state go: it builds the panels into the hosts, hands the
// window's routines on to them and owns the state it registers with the
// dispersion library, reads and writes the set files, and runs the
// fibre-end view, and shows its windows.
#pragma once

#include <QPointer>
#include <array>

#include "dispersion/cd_graph_panel.h"
#include "dispersion/cd_graph_view.h"
#include "dispersion/core/cd_graph_copy.h"
#include "dispersion/core/dispersion_state.h"
#include "dispersion/fiber_end_panel.h"
#include "dispersion/fiber_end_view.h"
#include "dispersion/window_roles.h"
#include "mainwindow/core/links.h"
#include "model/model_fwd.h"
#include "ui/panel_builder.h"

namespace dispersion {

class DispersionPanels : public mainwindow::DispersionLink, public CDGraphCopy, public ui::LatePanels {
public:
    // The views read the settings block's marker choice and reach the main
    // window through its roles.
    DispersionPanels(model::Workspace& ws, const model::SettingsBlock& ini, mainwindow::TraceDisplay& display,
                     mainwindow::DialogHost& dialogs, mainwindow::DispersionLayoutHost& layout,
                     mainwindow::DispersionViewHost& host, mainwindow::WindowPicture& picture)
        : ws_(ws), ini_(ini), window_{display, dialogs, layout, host, picture} {}

    // Builds the panels into the hosts, or with BuildAtFirstUse keeps the
    // hosts and builds them when they are first needed.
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
    void WarnFiberEndsApart() override;
    double CDMarkerWave() override { return State.CDMarkerWave; }
    model::DlgResult CDTextOutput() override;
    void CDinfo() override;
    void ResultTable() override;

    // The overlay refresh of the fibre-end view (the window's signal).
    void DrawFiberEndMarkers();

    // The graph picture's and the printed graph's source.
    DispersionState& GraphState() override { return State; }
    void DrawGraphCopy(QImage* copy) override {
        if (Built()) cdGraphView_->DrawCDGraph(1, copy);
    }

    // The views once placed.
    CDGraphView* GraphView() const { return cdGraphView_; }

    // The panels once placed; they go with their hosts.
    FiberEndPanel* FiberEnd() const { return fiberEnd_; }
    CDGraphPanel* CDGraph() const { return cdGraph_; }

    DispersionState State;

private:
    std::vector<QWidget*> Hosts() const override;
    void BuildPanels() override;
    void ApplyLook() override;
    void AfterLateBuild() override;
    bool Ready() const override { return fiberEnd_ && cdGraph_; }
    void ApplyControlFonts();

    model::Workspace& ws_;
    const model::SettingsBlock& ini_;
    WindowRoles window_;
    // The window's look, once it gave the panels their fonts.
    const ui::WindowLook* look_ = nullptr;
    // The graph view's size factor as of the window's font step.
    // The hosts, and what was asked of the panels before they stood when
    // they are built at first use (captions, the load step, the unit reset of
    // a file read, the last setting of each panel of the menu state).
    mainwindow::DispersionHosts hosts_;
    bool captioned_ = false;
    bool loaded_ = false;
    bool unitReset_ = false;
    std::array<mainwindow::Tri, mainwindow::kMenuPanelCount> menuPanels_{};
    QPointer<FiberEndPanel> fiberEnd_;
    QPointer<CDGraphPanel> cdGraph_;
    QPointer<FiberEndView> fiberEndView_;
    QPointer<CDGraphView> cdGraphView_;
};

}  // namespace dispersion
