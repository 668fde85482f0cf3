// File > Batch: the report wizard's page loop and the two batch runs. The
// wizard disables the main window and remembers the default printer while
// its pages and the report job run.
#include <QApplication>
#include <QCursor>

#include "model/workspace.h"
#include "mainwindow/main_form.h"
#include "mainwindow/modal_steps.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

void MainForm::Menu_ReportOutput() {
    ReportLink& h = *Links.Report;
    h.SetWizardPage(1);
    ReportWizardOpened();
    const ui::TopMostPause pause(FloatWins);
    setEnabled(false);
    Links.Output->SaveDefaultPrinter();
    h.LoadReportOutputParam();

    for (;;) {
        h.SetPageAnswer(0);
        const int page = h.WizardPage();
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
        const int answer = h.PageAnswer();
        if (answer == 0) break;
        // A page may have changed the counter before it closed (an Execute
        // that stops sets 2 so that page 3 shows again): move on from it.
        const int now = h.WizardPage();
        if (answer == 1 && now == 3) {
            h.SetWizardPage(4);
            h.ReportPrOutDlg();
            if (h.WizardPage() == 4) break;  // the job finished
        } else if (answer == 1) {
            h.SetWizardPage(now + 1);
        } else if (answer == 2) {
            h.SetWizardPage(now - 1);
        }
    }

    for (int page = 1; page <= 3; ++page) {
        if (h.PageLoaded(page)) h.UnloadReportPage(page);
    }
    Links.Output->RestoreDefaultPrinter();
    setEnabled(true);
    ReportWizardClosed();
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
