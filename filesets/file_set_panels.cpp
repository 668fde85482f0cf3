#include "filesets/file_set_panels.h"

#include <QComboBox>

#include "filesets/e_open.h"
#include "filesets/lhzper.h"
#include "filesets/save_as100.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/shell.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/widgets/wait_cursor.h"

namespace filesets {

FileSetPanels::FileSetPanels(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                             mainwindow::Shell& shell)
    : ws_(ws), settings_(settings), look_(look), shell_(shell), fibers_(ws, settings.IniData, shell) {
    fibers_.SetErrorFile = [this] { SetErrorFile(); };
}

void FileSetPanels::PlacePanels(const mainwindow::MultiFiberHosts& hosts) {
    if (panel_) return;
    panel_ = new MultiFiberPanel(hosts, ws_, settings_, shell_);
    limits_ = new FiberLimits(*panel_, fibers_, ws_, settings_, look_, shell_, [this](int i) { SetCurrentFiber(i); });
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

void FileSetPanels::ShowManyFileOpen() {
    ShowManyFileOpenWindow(shell_.DialogParent(), look_, ws_.LangOffset, model::ByteToStr(settings_.IniData.DataFolder),
                           [this](ManyFileSource& source) { OpenFiles100(source); });
}

void FileSetPanels::ShowSaveAs100() {
    SaveAs100 w(look_, ws_.LangOffset, ws_, saver_, model::ByteToStr(settings_.IniData.DataFolder),
                shell_.DialogParent());
    w.exec();
}

void FileSetPanels::SaveFiberSet(const QString& folder) {
    platform::WaitCursor wait;
    // Written back where the set was read from, replacing the files.
    saver_.SaveFiberSet(folder, ws_.CurWaveRec().FileKind == 1, kOverwriteWithoutAsking,
                        StandardSaveIo(shell_.DialogParent(), ws_.LangOffset));
}

void FileSetPanels::Lhzper() {
    const QString start = lastZipFolder_.isEmpty() ? model::ByteToStr(settings_.IniData.DataFolder) : lastZipFolder_;
    lastZipFolder_ = ShowLhzper(shell_.DialogParent(), look_, ws_.LangOffset, start);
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

}  // namespace filesets
