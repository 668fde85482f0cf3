// File > Batch: the report wizard's page loop and the two batch runs. The
// wizard disables the main window and remembers the default printer while
// its pages and the report job run.
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <utility>

#include "model/workspace.h"
#include "mainwindow/main_form.h"
#include "mainwindow/meas_slots.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

void MainForm::Menu_ReportOutput() {
    ReportLink& h = *Links.Report;
    ReportWizardPage = 1;
    reportWizardOpen_ = true;
    const ui::TopMostPause pause(FloatWins);
    setEnabled(false);
    Links.Output->SaveDefaultPrinter();
    h.LoadReportOutputParam();

    for (;;) {
        ReportOutputDlgReturnVal = 0;
        const int page = ReportWizardPage;
        if (page == 1) {
            h.SetupOperationDlg();
        } else if (page == 2) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            h.SelectFileDlgInit();
            QApplication::restoreOverrideCursor();
            h.FileSelectDlg();
        } else if (page == 3) {
            h.InitReportOutputParamDlg();
            h.ReportOutputParamDlg();
        } else {
            platform::MsgBox(QStringLiteral("DB_ERR"), platform::MsgButtons::OK, platform::MsgIcon::None, QString(),
                             this);
            break;
        }
        const int answer = ReportOutputDlgReturnVal;
        if (answer == 0) break;
        // A page may have changed the counter before it closed (an Execute
        // that stops sets 2 so that page 3 shows again): move on from it.
        const int now = ReportWizardPage;
        if (answer == 1 && now == 3) {
            ReportWizardPage = 4;
            h.ReportPrOutDlg();
            if (ReportWizardPage == 4) break;  // the job finished
        } else if (answer == 1) {
            ReportWizardPage = static_cast<std::int16_t>(now + 1);
        } else if (answer == 2) {
            ReportWizardPage = static_cast<std::int16_t>(now - 1);
        }
    }

    std::int16_t* loaded[3] = {&bLoadedSetupOperationDlg, &bLoadedFileSelectDlg, &bLoadedReportOutputParamDlg};
    for (int i = 0; i < 3; ++i) {
        if (*loaded[i] != -1) continue;
        h.UnloadReportPage(i + 1);
        *loaded[i] = 0;
    }
    Links.Output->RestoreDefaultPrinter();
    setEnabled(true);
    // What the automation client asked for meanwhile (its release) runs once
    // this handler has returned.
    reportWizardOpen_ = false;
    for (std::function<void()>& run : std::exchange(afterReportWizard_, {}))
        QTimer::singleShot(0, this, std::move(run));
}

void MainForm::Menu_BatchPrint() {
    const int LangOffset = Ws.LangOffset;
    if (Ws.SelState.DispMode[0] == model::ModeBothEnds) {
        Modal(*this, [&] {
            return platform::MsgBox(platform::LoadResString(LangOffset + 8007), platform::MsgButtons::OK,
                                    platform::MsgIcon::Warning, QString(), this);
        });
        return;
    }
    Ws.SelState.DlgReturnVal = model::DlgCancelled;
    Modal(*this, [&] { Links.Output->PrintDlg(platform::LoadResString(LangOffset + 5220), true); });
    if (Ws.SelState.DlgReturnVal != model::DlgChanged) return;
    if (Ws.SelState.DispMode[0] == model::ModeMultiFiber)
        Modal(*this, [this] { Links.Batch->BpDlg(); });
    else
        Modal(*this, [this] { Links.Batch->ContiDlg(); });
}

void MainForm::Menu_BatchTextOutput() {
    bBatchText[0] = true;
    Modal(*this, [this] { Links.Batch->ContiDlg(); });
}

}  // namespace mainwindow
