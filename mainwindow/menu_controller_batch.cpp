// File > Batch: the report wizard and the two batch runs. The window is
// disabled and the default printer remembered while the wizard's pages and
// the report job run.
#include "model/workspace.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/menu_controller.h"

#include <QMainWindow>
#include "mainwindow/modal_steps.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

void MenuController::Menu_ReportOutput() {
    wizard_.ReportWizardOpened();
    const ui::TopMostPause pause(parts_.FloatWins);
    parts_.Window.setEnabled(false);
    parts_.Links.Output->SaveDefaultPrinter();
    parts_.Links.Report->Run();
    parts_.Links.Output->RestoreDefaultPrinter();
    parts_.Window.setEnabled(true);
    // The bar's menus are the window's child widgets: enabling the window
    // enabled every one of them, also those the state disables.
    SetMenuState();
    wizard_.ReportWizardClosed();
}

void MenuController::Menu_BatchPrint() {
    const int LangOffset = parts_.Ws.LangOffset;
    if (parts_.Ws.SelState.DispMode[0] == model::ModeBothEnds) {
        Modal(parts_, [&] {
            return platform::MsgBox(platform::LoadResString(LangOffset + 8007), platform::MsgButtons::OK,
                                    platform::MsgIcon::Warning, QString(), &parts_.Window);
        });
        return;
    }
    parts_.Ws.SelState.DlgReturnVal = model::DlgCancelled;
    Modal(parts_, [&] { parts_.Links.Output->PrintDlg(platform::LoadResString(LangOffset + 5220), true); });
    if (parts_.Ws.SelState.DlgReturnVal != model::DlgChanged) return;
    if (parts_.Ws.SelState.DispMode[0] == model::ModeMultiFiber)
        Modal(parts_, [this] { parts_.Links.Batch->BpDlg(); });
    else
        Modal(parts_, [this] { parts_.Links.Batch->ContiDlg(); });
}

void MenuController::Menu_BatchTextOutput() {
    parts_.State.SetBatchTextChosen(true);
    Modal(parts_, [this] { parts_.Links.Batch->ContiDlg(); });
}

}  // namespace mainwindow
