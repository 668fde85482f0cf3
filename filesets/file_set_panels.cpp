/*
 * Passes the main window's multi-fibre calls on to the fibre engine, which lives as long as this
 * object, and to panels that may be built later than the first call. Fonts, captions, label
 * fitting and frame visibility asked for early are kept in members and replayed by ApplyLook and
 * AfterLateBuild. Calls that need a panel widget test Built() first; when there is none they do
 * nothing, or fall back to the engine or an empty value.
 */
#include "filesets/file_set_panels.h"

#include <QComboBox>
#include <QGroupBox>

#include "filesets/many_file_open_window.h"
#include "filesets/zip_extract_window.h"
#include "filesets/fiber_set_save.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/dialog_host.h"
#include "model/dialog_answer.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/widgets/wait_cursor.h"

namespace filesets {

// win_ must stay declared before fibers_ and saver_: members are initialised in declaration order,
// and saver_'s initialiser in the class takes win_.Ws, fibers_ and win_.Dialogs.
FileSetPanels::FileSetPanels(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                             mainwindow::TraceDisplay& display, mainwindow::DialogHost& dialogs,
                             mainwindow::MultiFiberView& view)
    : win_{ws, settings, look, display, dialogs, view}, fibers_(ws, settings.IniData, view, display, *this) {}

void FileSetPanels::PlacePanels(const mainwindow::MultiFiberHosts& hosts) {
    // A second call changes nothing. hosts_ is stored ahead of TakeHosts because BuildPanels reads
    // it, and building may follow at once.
    if (HostsTaken()) return;
    hosts_ = hosts;
    TakeHosts(hosts.LossResult);
}

std::vector<QWidget*> FileSetPanels::Hosts() const { return {hosts_.LossResult, hosts_.Results, hosts_.EventItem}; }

void FileSetPanels::BuildPanels() {
    // panel_ comes first, since FiberLimits takes a reference to it. Neither is deleted here: both
    // are held in QPointers that turn null when the objects go, and Ready() then reports false.
    panel_ = new MultiFiberPanel(hosts_, win_.Ws, win_.Settings, win_.Display);
    limits_ = new FiberLimits(*panel_, fibers_, *this, win_);
}

void FileSetPanels::ApplyLook() {
    if (look_) panel_->SetControlFonts(*look_);
    if (captioned_) panel_->SetCaptions();
}

// After a late build: the label fitting, then the frames as the last layouts
// without a trace set them.
void FileSetPanels::AfterLateBuild() {
    if (fitted_) panel_->FitLabels();
    mainwindow::LayoutModel frames;
    frames.NoTrace = true;
    frames.Panels = framesShown_;
    panel_->SetScreenLayout(frames);
}

void FileSetPanels::SetCaptions() {
    captioned_ = true;
    if (panel_) panel_->SetCaptions();
}

void FileSetPanels::SetControlFonts(const ui::WindowLook& look) {
    // The address is kept, not a copy, so the look has to outlive its use here.
    look_ = &look;
    if (panel_) panel_->SetControlFonts(look);
}

void FileSetPanels::FitLabels() {
    fitted_ = true;
    if (panel_) panel_->FitLabels();
}

void FileSetPanels::SetScreenLayout(const mainwindow::LayoutModel& layout) {
    // A layout without a trace only shows or hides the frames: panels not
    // built yet wait until it shows one.
    const bool showsFrame = mainwindow::KeepPanelSettings(
        layout.Panels, {mainwindow::LpLossResult100, mainwindow::LpFrmResult, mainwindow::LpEventItem}, framesShown_);
    // Built() stands last so that it is not reached needlessly: with no panels yet, no trace and
    // no frame to show, the bracket is false and nothing is built. What the layout asked of the
    // frames still waits in framesShown_ for AfterLateBuild.
    if ((IsBuilt() || showsFrame || !layout.NoTrace) && Built()) panel_->SetScreenLayout(layout);
    // The loss panel's layout decides between the splice and the loss items.
    if (!layout.NoTrace && layout.LossLayout != mainwindow::LossPanelLayout::None)
        fibers_.LimitItem =
            static_cast<std::int16_t>(mainwindow::LimitItemForLayout(layout.LossLayout, fibers_.LimitItem));
}

void FileSetPanels::DispManualResult100() {
    if (Built()) panel_->DispManualResult100();
}

void FileSetPanels::DispAutoResult100(const QString& fifthLine, bool masked) {
    if (Built()) panel_->DispAutoResult100(fifthLine, masked);
}

mainwindow::EventItemControls FileSetPanels::EventListControls() {
    return Built() ? panel_->EventListControls() : mainwindow::EventItemControls{};
}

int FileSetPanels::ReSearchAllFiber() {
    platform::WaitCursor wait;
    return fibers_.ReSearchAllFiber();
}

void FileSetPanels::VerticalAdjust() { fibers_.VerticalAdjust(); }

void FileSetPanels::SetErrorFile() {
    if (Built()) limits_->SetErrorFile();
}

void FileSetPanels::LimitLabelClick(int index, int button, int shift, float x, float y) {
    if (Built()) limits_->LimitLabelClick(index, button, shift, x, y);
}

void FileSetPanels::ApplyLimitItem(std::int16_t item) {
    if (Built())
        limits_->ApplyLimitItem(item);
    else
        fibers_.LimitItem = item;
}

void FileSetPanels::Files100Click(int index) {
    if (Built()) limits_->Files100_Click(index);
}

void FileSetPanels::ShowManyFileOpen() {
    ShowManyFileOpenWindow(win_.Dialogs.DialogParent(), win_.Look, win_.Ws.LangOffset,
                           model::ByteToStr(win_.Settings.IniData.DataFolder), *this);
}

model::DlgResult FileSetPanels::ShowSaveAs100() {
    SaveAs100 w(win_.Look, win_.Ws.LangOffset, win_.Ws, saver_, model::ByteToStr(win_.Settings.IniData.DataFolder),
                win_.Dialogs.DialogParent());
    w.exec();
    return w.Answer();
}

void FileSetPanels::SaveFiberSet(const QString& folder) {
    platform::WaitCursor wait;
    // Written back where the set was read from, replacing the files.
    StandardSaveIo io(win_.Dialogs.DialogParent(), win_.Ws.LangOffset);
    saver_.SaveFiberSet(folder, win_.Ws.CurWaveRec().FileKind == 1, kOverwriteWithoutAsking, io);
}

void FileSetPanels::Lhzper() {
    // Empty until the window has returned a folder; an empty result sends the next call back to
    // the data folder.
    const QString start =
        lastZipFolder_.isEmpty() ? model::ByteToStr(win_.Settings.IniData.DataFolder) : lastZipFolder_;
    lastZipFolder_ = ShowLhzper(win_.Dialogs.DialogParent(), win_.Look, win_.Ws.LangOffset, start);
}

void FileSetPanels::OpenFiles100(ManyFileSource& source) {
    platform::WaitCursor wait;
    fibers_.OpenFiles100(source);
}

void FileSetPanels::SetCurrentFiber(int index, bool redraw) {
    platform::WaitCursor wait;
    // Switching the fibre may rebuild the out-of-limit list and lose its selection, so the index
    // is read before and set back after. Without panels the engine still switches.
    QComboBox* errorFile = Built() ? panel_->ErrorFile : nullptr;
    const int kept = errorFile ? errorFile->currentIndex() : -1;
    fibers_.SetCurrentFiber(index, redraw);
    if (!errorFile) return;
    // The Tag reads "No" while setCurrentIndex sends its change signal, so that a handler can tell
    // this from the user's pick; it is emptied straight after. An index of -1 leaves nothing
    // selected.
    errorFile->setProperty("Tag", QStringLiteral("No"));
    errorFile->setCurrentIndex(kept);
    errorFile->setProperty("Tag", QString());
}

void FileSetPanels::StoreFiberData(int index) { fibers_.StoreFiberData(index); }

QString FileSetPanels::EventItemTag() const {
    // The item chosen so far is the built panel's.
    return const_cast<FileSetPanels*>(this)->Built() ? panel_->EventItem->property("Tag").toString() : QString();
}

void FileSetPanels::SetEventItemTag(const QString& tag) {
    if (Built()) panel_->EventItem->setProperty("Tag", tag);
}

}  // namespace filesets
