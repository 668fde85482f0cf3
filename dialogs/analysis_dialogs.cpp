#include "dialogs/analysis_dialogs.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include "dialogs/core/lm_info_rules.h"
#include "dialogs/diff_wave.h"
#include "dialogs/disp_dlg.h"
#include "dialogs/edit_dlg.h"
#include "dialogs/event_dlg.h"
#include "dialogs/event_win.h"
#include "dialogs/fiber_dlg.h"
#include "dialogs/full_wave.h"
#include "dialogs/gen_info.h"
#include "dialogs/gen_para.h"
#include "dialogs/info_dlg.h"
#include "dialogs/lm_info.h"
#include "dialogs/lm_set.h"
#include "dialogs/marker_dlg.h"
#include "dialogs/meas_dlg.h"
#include "dialogs/modal_dialogs.h"
#include "dialogs/sel_wave.h"
#include "dialogs/select_dlg.h"
#include "dialogs/select_event_type.h"
#include "dialogs/shift_dlg.h"
#include "dialogs/title_dlg.h"
#include "mainwindow/core/shell.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/conversions.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/flex_grid.h"
#include "ui/floating_windows.h"
#include "view/core/view_scale.h"

namespace dialogs {

void AnalysisDialogs::ShowSelectEventType(std::int16_t shownEvents, std::int16_t& selEventType) {
    QWidget* parent = shell_ ? shell_->DialogParent() : nullptr;
    QPointer<SelectEventType> dlg =
        new SelectEventType(ws_.CurWaveRec(), shownEvents, selEventType, look_, ws_.LangOffset, parent);
    RunModal(*dlg);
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
    case ui::kEventWin: {
        auto* w = new EventWin(ws_, *shell_, look_, *this, shell_->DialogParent());
        shell_->FloatingWindowRegistry()[ui::kEventWin].Window = w;
        w->Form_Load();
        break;
    }
    case ui::kLMinfo: {
        auto* w = new LMinfo(ws_, *shell_, look_, *this, shell_->DialogParent());
        shell_->FloatingWindowRegistry()[ui::kLMinfo].Window = w;
        w->Form_Load();
        break;
    }
    case ui::kDiffWave: {
        auto* w = new DiffWave(ws_, *shell_, look_, shell_->DialogParent());
        shell_->FloatingWindowRegistry()[ui::kDiffWave].Window = w;
        w->Form_Load();
        break;
    }
    default: break;
    }
}

void AnalysisDialogs::ShowSelWave() {
    if (!shell_) return;
    if (SelWave && SelWave->isVisible()) {
        SelWave->raise();
        SelWave->activateWindow();
        return;
    }
    const bool modal = shell_->SelWavePurpose() == 1;
    // The both-ends choice stands over the mode dialog that asks for it.
    QWidget* parent =
        modal && QApplication::activeModalWidget() ? QApplication::activeModalWidget() : shell_->DialogParent();
    QPointer<dialogs::SelWave> w = new dialogs::SelWave(ws_, *shell_, *this, look_, parent);
    SelWave = w.data();
    w->Form_Load();
    if (modal) {
        w->exec();
        delete w;
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
}

void AnalysisDialogs::UnloadSelWave() {
    if (SelWave) SelWave->close();
    if (shell_) shell_->SelWaveOpen() = 0;
}

void AnalysisDialogs::ShowSelectDlg() {
    if (!shell_) return;
    QPointer<SelectDlg> dlg = new SelectDlg(ws_, *shell_, *this, look_, shell_->DialogParent());
    dlg->Form_Load();
    dlg->exec();
    delete dlg;
}

void AnalysisDialogs::SelectDlgOk() {
    if (!shell_) return;
    SelectDlg dlg(ws_, *shell_, *this, look_, shell_->DialogParent());
    dlg.Form_Load();
    dlg.CmdOk_Click();
}

void AnalysisDialogs::EventWinSaveSize(const platform::FlexGrid& eventInfo, const QWidget& window) {
    EventWinGeom = EventWinGeometry(eventInfo.RowHeight(0), eventInfo.GridLineWidth(),
                                    platform::PixelsToTwips(window.frameGeometry().height()), window.height());
}

void AnalysisDialogs::EventWinRefresh(int mode) {
    if (shell_) dialogs::EventWinRefresh(*shell_, mode);
}

void AnalysisDialogs::LMinfoRefresh(std::int32_t& count) {
    if (!shell_) return;
    ui::FloatingWindowEntry& e = shell_->FloatingWindowRegistry()[ui::kLMinfo];
    auto* w = qobject_cast<LMinfo*>(e.Window.data());
    if (e.ShownFlag == 0 || !w) return;
    if (w->lmnum != ws_.CurWaveRec().LandmarkCount) {
        if (LMsetForm) LMsetForm->hide();
        w->close();
        e.ShownFlag = 0;
        LoadFloatWindow(ui::kLMinfo);
        return;
    }
    LMinfoClampCount(count);
    w->BuildRows(count);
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

void AnalysisDialogs::DiffWaveRefresh() {
    if (shell_) dialogs::DiffWaveRefresh(*shell_);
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

void AnalysisDialogs::EditDlg() {
    if (!shell_) return;
    const view::EventOrderState& ev = shell_->EventOrder();
    dialogs::EditDlg::Hooks hooks;
    hooks.SelectEventType = [this, &ev] {
        shell_->ChildWinNoTopMost();
        ShowSelectEventType(ev.EventDispRange[1], SelEventType);
        shell_->ChildWinTopMost();
    };
    hooks.StoreFiberData = StoreFiberData;
    dialogs::EditDlg dlg(ws_, ev, SelEventType, std::move(hooks), look_, shell_->DialogParent());
    RunModal(dlg);
}

void AnalysisDialogs::EventDlg() {
    if (!shell_ || !HasCurrentEvent(ws_.CurWaveRec())) return;
    dialogs::EventDlg dlg(ws_, shell_->EventOrder(), look_, shell_->DialogParent());
    RunModal(dlg);
}

void AnalysisDialogs::LMset() {
    const model::TraceRecord& cur = ws_.CurWaveRec();
    if (!HasCurrentEvent(cur)) return;
    QWidget* parent = shell_ ? shell_->DialogParent() : nullptr;
    if (LandmarkTableFull(cur)) {
        platform::MsgBox(platform::LoadResString(ws_.LangOffset + kLandmarkTableFullText), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QString(), parent);
        return;
    }
    dialogs::LMset dlg(ws_, *this, shell_ ? &shell_->FloatingWindowRegistry() : nullptr, look_, parent);
    LMsetForm = &dlg;
    RunModal(dlg);
}

}  // namespace dialogs
