/*
 * Joins the fibre-end panel and the dispersion graph, each with its view, to the main window and
 * keeps the state they share. The panels can be built late, so captions, look, load step, unit
 * reset and menu settings that arrive earlier are remembered and applied after the build. Most
 * commands pass straight to a view and do nothing if Built() reports no panels. The two layout
 * methods switch between the views, setting the window's menus and controls even without panels.
 * File reading and the set's settings go through the same state.
 */
#include "dispersion/dispersion_panels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "dispersion/dispersion_info_window.h"
#include "dispersion/core/dispersion_layouts.h"
#include "dispersion/core/fiber_end_rules.h"
#include "dispersion/result_table.h"
#include "mainwindow/core/dialog_host.h"
#include "libs/tracefile/tracefile.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/picture_box.h"
#include "libs/tracestore/tracestore.h"
#include "model/workspace.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace dispersion {

namespace {

// The graph panel's controls its layout shows or hides together.
std::array<QWidget*, 9> GraphControls(const CDGraphPanel& p) {
    return {p.CboRefWavelength, p.CboAproxFormula, p.LblAproxFomula, p.LblRefWavelength, p.FrmScale,
            p.FrmCDUnit,        p.FrmGraph,        p.FrmCDResult,    p.CmdBackToOTDR};
}

}  // namespace

// The first set of hosts stays for good; later calls are ignored.
void DispersionPanels::PlacePanels(const mainwindow::DispersionHosts& hosts) {
    if (HostsTaken()) return;
    hosts_ = hosts;
    TakeHosts(hosts.FiberEnd);
}

std::vector<QWidget*> DispersionPanels::Hosts() const {
    return {hosts_.FiberEnd, hosts_.GraphCommands, hosts_.FileName,  hosts_.Selectors,
            hosts_.Graph,    hosts_.Result,        hosts_.ScaleUnit, hosts_.Back};
}

// The order matters: each view takes panels that must exist already, and the state's target
// picture is set from the graph panel before the graph view receives the state. That pointer leads
// into the panel's own picture box, so it is valid only as long as the panel.
void DispersionPanels::BuildPanels() {
    fiberEnd_ = new FiberEndPanel(hosts_);
    fiberEndView_ = new FiberEndView(ws_, window_.Display, window_.Layout, window_.Host, *fiberEnd_);
    cdGraph_ = new CDGraphPanel(hosts_, window_.Layout);
    State.CDTargetPic = &cdGraph_->PicGraph->OwnImage();
    cdGraphView_ = new CDGraphView(ws_, ini_, window_, State, *cdGraph_, *fiberEnd_);
}

// Both settings may still be missing at this point; whichever is missing is applied when its own
// setter is called.
void DispersionPanels::ApplyLook() {
    if (look_) ApplyControlFonts();
    if (captioned_) SetCaptions();
}

// After a late build: the panels' load step, the unit captions of the last
// file read and the menu state as last set.
void DispersionPanels::AfterLateBuild() {
    // If the load step has not run yet, Load() will reach the new panel itself.
    if (loaded_) cdGraph_->Load();
    if (unitReset_) cdGraphView_->SetUnitCaptions();
    // Only the panel settings were kept, so the rest of this menu model has its default values.
    mainwindow::MenuModel menu;
    menu.Panels = menuPanels_;
    SetMenuState(menu);
}

void DispersionPanels::SetCaptions() {
    // Set even when there are no panels yet, so that a later build knows to caption them.
    captioned_ = true;
    if (fiberEnd_) fiberEnd_->SetCaptions(ws_.LangOffset);
    if (cdGraph_) cdGraph_->SetCaptions(ws_.LangOffset);
}

void DispersionPanels::SetControlFonts(const ui::WindowLook& look) {
    // Keeps the address, not a copy: the look must outlive this object, and the graph view is
    // given the same pointer.
    look_ = &look;
    ApplyControlFonts();
}

void DispersionPanels::ApplyControlFonts() {
    if (cdGraph_) cdGraph_->SetControlFonts(*look_, ws_.LangOffset);
    if (cdGraphView_) cdGraphView_->Look = look_;
}

void DispersionPanels::SetMenuState(const mainwindow::MenuModel& menu) {
    // Panels not built yet are hidden: they wait until one is shown.
    const bool shows = mainwindow::KeepPanelSettings(
        menu.Panels, {mainwindow::PnlDispersion, mainwindow::PnlFrmScale, mainwindow::PnlFrmCDUnit}, menuPanels_);
    // The settings are already stored in menuPanels_ by now, so leaving here loses nothing:
    // AfterLateBuild applies them.
    if (!IsBuilt() && !shows) return;
    if (!Built()) return;
    fiberEnd_->SetMenuState(menu);
    cdGraph_->SetMenuState(menu);
}

void DispersionPanels::Load() {
    LoadState(State);
    loaded_ = true;
    if (cdGraph_) cdGraph_->Load();
}

// Every file an open reads puts the axis back to nm, 40 nm a division from
// 1300 nm, with the cursor at 1550 nm, and the captions with it.
void DispersionPanels::ResetCDUnit() {
    // These four values belong together: with nine divisions the axis runs from 1300 to 1660 nm,
    // which holds the cursor at 1550. Changing the unit alone would leave nm figures on a THz
    // axis.
    State.CDUnitFlag = 0;
    State.CDScaleStep = 40.0;
    State.CDScaleStart = 1300.0;
    State.CDMarkerWave = 1550.0;
    unitReset_ = true;
    if (cdGraphView_) cdGraphView_->SetUnitCaptions();
}

void DispersionPanels::SetFiberEndViewLayout() {
    // The boxes from the records first: their handlers set the graph
    // commands, which the wave popup menu follows.
    Built();
    if (fiberEndView_) fiberEndView_->SetInvalidBoxes();
    // Without a panel the menu treats all three graph commands as enabled.
    bool cdEnabled[3] = {true, true, true};
    if (fiberEnd_)
        for (int i = 0; i < 3; ++i) cdEnabled[i] = fiberEnd_->CmdCD[static_cast<std::size_t>(i)]->isEnabled();
    ApplyFiberEndViewLayout(window_.Layout, ws_.CurWaveRec().FileKind, cdEnabled);
    if (fiberEnd_) {
        // The casts give the list a single element type, without which the loop could not deduce
        // one from the mixed widget classes.
        for (QWidget* w :
             {static_cast<QWidget*>(fiberEnd_->FrmFiberEnd), static_cast<QWidget*>(fiberEnd_->CmdCD[0]),
              static_cast<QWidget*>(fiberEnd_->CmdCD[1]), static_cast<QWidget*>(fiberEnd_->CmdCD[2]),
              static_cast<QWidget*>(fiberEnd_->LblCDfilename), static_cast<QWidget*>(fiberEnd_->LblWdmFileName)})
            w->show();
    }
    if (cdGraph_) {
        for (QWidget* w : GraphControls(*cdGraph_)) w->hide();
    }
}

void DispersionPanels::SetCDGraphViewLayout() {
    Built();
    ApplyCDGraphViewLayout(window_.Layout, ws_.CurWaveRec().FileKind);
    if (cdGraph_) {
        for (QWidget* w : GraphControls(*cdGraph_)) w->show();
    }
    if (fiberEnd_) {
        // Only the frame goes: the two file name labels serve both views and stay visible.
        fiberEnd_->FrmFiberEnd->hide();
        fiberEnd_->LblCDfilename->show();
        fiberEnd_->LblWdmFileName->show();
    }
}

void DispersionPanels::DispFiberEnd(int flag) {
    if (Built()) fiberEndView_->DispFiberEnd(flag);
}

void DispersionPanels::DispCDGraph() {
    if (Built()) cdGraphView_->DispCDGraph();
}

void DispersionPanels::ShowCDGraph(int graph, int flag) {
    if (Built()) cdGraphView_->ShowCDGraph(graph, flag);
}

void DispersionPanels::BackToOTDRScreen() {
    if (Built()) cdGraphView_->BackToOTDRScreen();
}

void DispersionPanels::CDMarkerWaveDown(int index) {
    if (Built()) cdGraphView_->CDMarkerWaveDown(index);
}

void DispersionPanels::CDMarkerWaveUp(int index) {
    if (Built()) cdGraphView_->CDMarkerWaveUp(index);
}

void DispersionPanels::DrawFiberEndMarkers() {
    if (Built()) fiberEndView_->DrawFiberEndMarkers();
}

int DispersionPanels::DataFileReadCDM(int slot) { return tracefile::DataFileReadCDM(State.CDData, slot); }

int DispersionPanels::DataFileWriteCDM() { return tracefile::DataFileWriteCDM(4, State.CDData); }

// The first record speaks for the whole set. A formula above 2 or a reference wavelength above 3
// falls back to 0, so a stored 5 becomes 0. The state is filled before the data library and the
// view are told, and the library gets the corrected values.
void DispersionPanels::TakeSetSettings() {
    const model::TraceRecord& first = ws_.WaveRec(0);
    State.CDMarkerWave = first.CDMarker;
    State.CDData.AproxFormula = first.CDAproxFormula <= 2 ? first.CDAproxFormula : 0;
    tracestore::dg_cdSelectAprox(State.CDData.AproxFormula, 1);
    State.CDData.RefWave = first.CDRefWave <= 3 ? first.CDRefWave : 0;
    tracestore::dg_cdSelectWavelenNo(State.CDData.RefWave, 1);
    if (Built()) fiberEndView_->SetOpened();
}

void DispersionPanels::WarnFiberEndsApart() {
    const std::array<bool, kSetMembers> apart = FiberEndsApart(ws_);
    // With no member apart from the set there is no message.
    if (std::find(apart.begin(), apart.end(), true) == apart.end()) return;
    // The members' fibre ends as the panel lists them; those apart from the
    // set's carry the panel's "Invalid".
    const auto t = [this](int n) { return platform::LoadResString(ws_.LangOffset + n); };
    const int cur = ws_.SelState.CurWave[0];
    QString text = t(4450) + QLatin1Char(':');
    for (int k = 0; k < kSetMembers; ++k) {
        // The current member is read from the current record and the others from their slots.
        const model::TraceRecord& r = k == cur ? ws_.CurWaveRec() : ws_.WaveRec(k);
        // -1 marks a loaded member; the rest have no fibre end to list and are left out.
        if (ws_.MeasState[static_cast<std::size_t>(k)].Loaded != -1) continue;
        text += QStringLiteral("\r\n   ") + WavelengthCaption(r.Wavelength) + QStringLiteral("   ") +
                FiberEndText(ws_.Units, r.Markers[0], r.ZeroOffset, r.IOR).trimmed() + QLatin1Char(' ') +
                ws_.Units.UnitText;
        if (apart[static_cast<std::size_t>(k)]) text += QStringLiteral("   ") + t(4466);
    }
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(),
                     window_.Dialogs.DialogParent());
}

namespace {
// One default look, made at first use and kept until the program ends, so the reference stays
// valid. The dialogs use it when no look has been set.
const ui::WindowLook& PlainLook() {
    static const ui::WindowLook look;
    return look;
}
}  // namespace

void DispersionPanels::CDinfo() {
    // The namespace is needed: inside this class the plain name means the method, not the window.
    // The same holds for ResultTable.
    dispersion::CDinfo dlg(ws_, State.CDData.AproxFormula, look_ ? *look_ : PlainLook(),
                           window_.Dialogs.DialogParent());
    ui::RunModal(dlg);
}

void DispersionPanels::ResultTable() {
    dispersion::ResultTable dlg(ws_, State, window_.Dialogs, look_ ? *look_ : PlainLook(),
                                window_.Dialogs.DialogParent());
    ui::RunModal(dlg);
}

}  // namespace dispersion
