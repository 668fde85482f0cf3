// File > Batch: the report wizard and the two batch runs. The window is
// disabled and the default printer remembered while the wizard's pages and
// the report job run.
#include "model/workspace.h"
#include "mainwindow/main_form.h"
#include "mainwindow/modal_steps.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

void MainForm::Menu_ReportOutput() {
    ReportWizardOpened();
    const ui::TopMostPause pause(FloatWins);
    setEnabled(false);
    Links.Output->SaveDefaultPrinter();
    Links.Report->Run();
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
