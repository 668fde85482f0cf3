#include "filesets/file_set_panels.h"

#include <QComboBox>
#include <QGroupBox>

#include "filesets/e_open.h"
#include "filesets/lhzper.h"
#include "filesets/save_as100.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/dialog_host.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/widgets/wait_cursor.h"

namespace filesets {

FileSetPanels::FileSetPanels(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                             mainwindow::TraceDisplay& display, mainwindow::DialogHost& dialogs,
                             mainwindow::MultiFiberView& view)
    : win_{ws, settings, look, display, dialogs, view}, fibers_(ws, settings.IniData, view, display, *this) {}

void FileSetPanels::PlacePanels(const mainwindow::MultiFiberHosts& hosts) {
    if (panel_) return;
    panel_ = new MultiFiberPanel(hosts, win_.Ws, win_.Settings, win_.Display);
    limits_ = new FiberLimits(*panel_, fibers_, *this, win_);
}

void FileSetPanels::SetCaptions() {
    if (panel_) panel_->SetCaptions();
}

void FileSetPanels::SetControlFonts(const ui::WindowLook& look) {
    if (panel_) panel_->SetControlFonts(look);
}

void FileSetPanels::FitLabels() {
    if (panel_) panel_->FitLabels();
}

void FileSetPanels::SetScreenLayout(const mainwindow::LayoutModel& layout) {
    if (panel_) panel_->SetScreenLayout(layout);
    // The loss panel's layout decides between the splice and the loss items.
    if (!layout.NoTrace && layout.LossLayout != mainwindow::LossPanelLayout::None)
        fibers_.LimitItem =
            static_cast<std::int16_t>(mainwindow::LimitItemForLayout(layout.LossLayout, fibers_.LimitItem));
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

int FileSetPanels::ReSearchAllFiber() {
    platform::WaitCursor wait;
    return fibers_.ReSearchAllFiber();
}

void FileSetPanels::VerticalAdjust() { fibers_.VerticalAdjust(); }

void FileSetPanels::SetErrorFile() {
    if (limits_) limits_->SetErrorFile();
}

void FileSetPanels::LimitLabelClick(int index, int button, int shift, float x, float y) {
    if (limits_) limits_->LimitLabelClick(index, button, shift, x, y);
}

void FileSetPanels::ApplyLimitItem(std::int16_t item) {
    if (limits_)
        limits_->ApplyLimitItem(item);
    else
        fibers_.LimitItem = item;
}

void FileSetPanels::Files100Click(int index) {
    if (limits_) limits_->Files100_Click(index);
}

void FileSetPanels::ShowManyFileOpen() {
    ShowManyFileOpenWindow(win_.Dialogs.DialogParent(), win_.Look, win_.Ws.LangOffset,
                           model::ByteToStr(win_.Settings.IniData.DataFolder), *this);
}

void FileSetPanels::ShowSaveAs100() {
    SaveAs100 w(win_.Look, win_.Ws.LangOffset, win_.Ws, saver_, model::ByteToStr(win_.Settings.IniData.DataFolder),
                win_.Dialogs.DialogParent());
    w.exec();
}

void FileSetPanels::SaveFiberSet(const QString& folder) {
    platform::WaitCursor wait;
    // Written back where the set was read from, replacing the files.
    StandardSaveIo io(win_.Dialogs.DialogParent(), win_.Ws.LangOffset);
    saver_.SaveFiberSet(folder, win_.Ws.CurWaveRec().FileKind == 1, kOverwriteWithoutAsking, io);
}

void FileSetPanels::Lhzper() {
    const QString start =
        lastZipFolder_.isEmpty() ? model::ByteToStr(win_.Settings.IniData.DataFolder) : lastZipFolder_;
    lastZipFolder_ = ShowLhzper(win_.Dialogs.DialogParent(), win_.Look, win_.Ws.LangOffset, start);
}

void FileSetPanels::OpenFiles100(ManyFileSource& source) {
    platform::WaitCursor wait;
    fibers_.OpenFiles100(source);
}

void FileSetPanels::SetCurrentFiber(int index) {
    platform::WaitCursor wait;
    QComboBox* errorFile = panel_ ? panel_->ErrorFile : nullptr;
    const int kept = errorFile ? errorFile->currentIndex() : -1;
    fibers_.SetCurrentFiber(index);
    if (!errorFile) return;
    errorFile->setProperty("Tag", QStringLiteral("No"));
    errorFile->setCurrentIndex(kept);
    errorFile->setProperty("Tag", QString());
}

void FileSetPanels::StoreFiberData(int index) { fibers_.StoreFiberData(index); }

QString FileSetPanels::EventItemTag() const {
    return panel_ ? panel_->EventItem->property("Tag").toString() : QString();
}

void FileSetPanels::SetEventItemTag(const QString& tag) {
    if (panel_) panel_->EventItem->setProperty("Tag", tag);
}

}  // namespace filesets
