#include "filesets/file_set_panels.h"

namespace filesets {

void FileSetPanels::PlacePanels(const mainwindow::MultiFiberHosts& hosts) {
    if (!panel_) panel_ = new MultiFiberPanel(hosts, ws_, settings_, shell_);
}

void FileSetPanels::SetCaptions() {
    if (panel_) panel_->SetCaptions();
}

void FileSetPanels::SetControlFonts(const ui::WindowLook& look) {
    if (panel_) panel_->SetControlFonts(look);
}

void FileSetPanels::SetScreenLayout(const mainwindow::LayoutModel& layout) {
    if (panel_) panel_->SetScreenLayout(layout);
}

void FileSetPanels::DispManualResult100() {
    if (panel_) panel_->DispManualResult100();
}

void FileSetPanels::DispAutoResult100(const QString& fifthLine, bool masked) {
    if (panel_) panel_->DispAutoResult100(fifthLine, masked);
}

mainwindow::EventItemControls FileSetPanels::EventListControls() {
    return panel_ ? panel_->EventListControls() : mainwindow::EventItemControls{};
}

}  // namespace filesets
