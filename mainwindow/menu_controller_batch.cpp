// File > Batch: the report wizard and the two batch runs. The window is
// disabled and the default printer remembered while the wizard's pages and
// the report job run.
#include "model/workspace.h"
#include "mainwindow/main_form.h"
#include "mainwindow/menu_controller.h"
#include "mainwindow/modal_steps.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

void MenuController::Menu_ReportOutput() {
    form_.ReportWizardOpened();
    const ui::TopMostPause pause(form_.FloatWins);
    form_.setEnabled(false);
    form_.Links.Output->SaveDefaultPrinter();
    form_.Links.Report->Run();
    form_.Links.Output->RestoreDefaultPrinter();
    form_.setEnabled(true);
    form_.ReportWizardClosed();
}

void MenuController::Menu_BatchPrint() {
    const int LangOffset = form_.Ws.LangOffset;
    if (form_.Ws.SelState.DispMode[0] == model::ModeBothEnds) {
        Modal(form_, [&] {
            return platform::MsgBox(platform::LoadResString(LangOffset + 8007), platform::MsgButtons::OK,
                                    platform::MsgIcon::Warning, QString(), &form_);
        });
        return;
    }
    form_.Ws.SelState.DlgReturnVal = model::DlgCancelled;
    Modal(form_, [&] { form_.Links.Output->PrintDlg(platform::LoadResString(LangOffset + 5220), true); });
    if (form_.Ws.SelState.DlgReturnVal != model::DlgChanged) return;
    if (form_.Ws.SelState.DispMode[0] == model::ModeMultiFiber)
        Modal(form_, [this] { form_.Links.Batch->BpDlg(); });
    else
        Modal(form_, [this] { form_.Links.Batch->ContiDlg(); });
}

void MenuController::Menu_BatchTextOutput() {
    form_.bBatchText[0] = true;
    Modal(form_, [this] { form_.Links.Batch->ContiDlg(); });
}

}  // namespace mainwindow
