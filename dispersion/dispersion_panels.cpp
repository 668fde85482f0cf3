#include "dispersion/dispersion_panels.h"

#include "model/workspace.h"

namespace dispersion {

void DispersionPanels::PlacePanels(const mainwindow::DispersionHosts& hosts) {
    if (fiberEnd_ || cdGraph_) return;
    fiberEnd_ = new FiberEndPanel(hosts);
    cdGraph_ = new CDGraphPanel(hosts, shell_);
}

void DispersionPanels::SetCaptions() {
    if (fiberEnd_) fiberEnd_->SetCaptions(ws_.LangOffset);
    if (cdGraph_) cdGraph_->SetCaptions(ws_.LangOffset);
}

void DispersionPanels::SetControlFonts(const ui::WindowLook& look) {
    if (cdGraph_) cdGraph_->SetControlFonts(look, ws_.LangOffset);
}

void DispersionPanels::SetMenuState(const mainwindow::MenuModel& menu) {
    if (fiberEnd_) fiberEnd_->SetMenuState(menu);
    if (cdGraph_) cdGraph_->SetMenuState(menu);
}

void DispersionPanels::Load() {
    LoadState(State);
    if (cdGraph_) cdGraph_->Load();
}

void DispersionPanels::ResetCDUnit() { State.CDUnitFlag = 0; }

}  // namespace dispersion
