#include "dialogs/analysis_dialogs.h"

#include <QPointer>
#include <QWidget>

#include "dialogs/full_wave.h"
#include <QDate>

#include "dialogs/disp_dlg.h"
#include "dialogs/fiber_dlg.h"
#include "dialogs/gen_info.h"
#include "dialogs/gen_para.h"
#include "dialogs/info_dlg.h"
#include "dialogs/marker_dlg.h"
#include "dialogs/meas_dlg.h"
#include "dialogs/modal_dialogs.h"
#include "dialogs/select_event_type.h"
#include "dialogs/shift_dlg.h"
#include "dialogs/title_dlg.h"
#include "mainwindow/core/shell.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/conversions.h"
#include "platform/widgets/flex_grid.h"
#include "ui/floating_windows.h"
#include "view/core/view_scale.h"

namespace dialogs {

void AnalysisDialogs::ShowSelectEventType(std::int16_t shownEvents, std::int16_t& selEventType) {
    QWidget* parent = shell_ ? shell_->DialogParent() : nullptr;
    QPointer<SelectEventType> dlg =
        new SelectEventType(ws_.CurWaveRec(), shownEvents, selEventType, look_, ws_.LangOffset, parent);
    dlg->exec();
    delete dlg;
}

void AnalysisDialogs::LoadFloatWindow(int which) {
    if (!shell_) return;
    switch (which) {
    case ui::kFullWave: {
        auto* w = new FullWave(ws_, *shell_, look_, shell_->DialogParent());
        shell_->FloatingWindowRegistry()[ui::kFullWave].Window = w;
        w->Form_Load();
        break;
    }
    default: break;
    }
}

void AnalysisDialogs::UnloadSelWave() {
    if (SelWave) SelWave->close();
    if (shell_) shell_->SelWaveOpen() = 0;
}

void AnalysisDialogs::EventWinSaveSize(const platform::FlexGrid& eventInfo, const QWidget& window) {
    EventWinGeom = EventWinGeometry(eventInfo.RowHeight(0), eventInfo.GridLineWidth(),
                                    platform::PixelsToTwips(window.frameGeometry().height()), window.height());
}

void AnalysisDialogs::FullWaveRefresh() {
    if (shell_) dialogs::FullWaveRefresh(*shell_);
}

void AnalysisDialogs::FullWaveDispReg() {
    if (shell_) dialogs::FullWaveDispReg(*shell_);
}

// The dialogs that read the main window's view state or settings need the
// window: without one the answer stays "cancelled".

void AnalysisDialogs::ShowMeasDlg() {
    if (!shell_) return;
    const view::EventOrderState& ev = shell_->EventOrder();
    const MeasDlgView v{ev.EventDispRange[1], ev.MixDispCount, shell_->CursorPosition()};
    MeasDlg dlg(ws_, v, look_, shell_->DialogParent());
    RunModal(dlg);
}

void AnalysisDialogs::ShowMarkerDlg() {
    if (!shell_) return;
    MarkerDlg dlg(ws_, shell_->TraceScales().ScaleState.SnapDist, look_, shell_->DialogParent());
    RunModal(dlg);
}

void AnalysisDialogs::ShiftDlg() {
    if (!shell_) return;
    dialogs::ShiftDlg dlg(ws_, shell_->TraceScales(), look_, shell_->DialogParent());
    RunModal(dlg);
}

void AnalysisDialogs::DispDlg() {
    if (!shell_) return;
    dialogs::DispDlg dlg(ws_, *shell_, QDate::currentDate(), look_, shell_->DialogParent());
    RunModal(dlg);
}

void AnalysisDialogs::FiberDlg() {
    dialogs::FiberDlg dlg(ws_, look_, shell_ ? shell_->DialogParent() : nullptr);
    RunModal(dlg);
}

void AnalysisDialogs::GenPara() {
    dialogs::GenPara dlg(ws_, look_, shell_ ? shell_->DialogParent() : nullptr);
    RunModal(dlg);
}

void AnalysisDialogs::TitleDlg() {
    dialogs::TitleDlg dlg(ws_, look_, shell_ ? shell_->DialogParent() : nullptr);
    RunModal(dlg);
}

// The two information windows read the date format and the stored window
// size of the main window's settings.

void AnalysisDialogs::GenInfo() {
    if (!shell_) return;
    const BlockInfoContext ctx{shell_->DateFormatSetting()};
    dialogs::GenInfo dlg(ws_, ctx, shell_->IniData().WindowSize, look_, shell_->DialogParent());
    RunModal(dlg);
}

void AnalysisDialogs::InfoDlg() {
    if (!shell_) return;
    dialogs::InfoDlg dlg(ws_, shell_->DateFormatSetting(), look_, shell_->DialogParent());
    RunModal(dlg);
}

}  // namespace dialogs
