#include "dialogs/analysis_dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "dialogs/diff_wave.h"
#include "dialogs/full_wave.h"
#include "dialogs/sel_wave.h"
#include "dialogs/select_dlg.h"
#include "dialogs/select_event_type.h"
#include "mainwindow/core/shell.h"
#include "model/workspace.h"
#include "platform/conversions.h"
#include "platform/widgets/flex_grid.h"
#include "ui/floating_windows.h"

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

void AnalysisDialogs::FullWaveRefresh() {
    if (shell_) dialogs::FullWaveRefresh(*shell_);
}

void AnalysisDialogs::FullWaveDispReg() {
    if (shell_) dialogs::FullWaveDispReg(*shell_);
}

void AnalysisDialogs::DiffWaveRefresh() {
    if (shell_) dialogs::DiffWaveRefresh(*shell_);
}

}  // namespace dialogs
