/*
 * Runs the three batch commands of the menus, entered by name in the routine table and called from
 * there. Each brackets its windows: the wizard by disabling the main window itself, the other two
 * through Modal or RunDialog. The print and the text output can share ContiDlg, and batchText_
 * marks the text run.
 */
#include "mainwindow/batch_commands.h"

#include <QMainWindow>

#include "mainwindow/topic_roles.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"

namespace mainwindow {

BatchCommands::BatchCommands(WindowContext& ctx, MenuState& menus, ReportWizardWatch& wizard)
    : ctx_(ctx), menus_(menus), wizard_(wizard) {}

void BatchCommands::RegisterMenuRoutines(MenuRoutineTable& menus) {
    // The routines capture this object, so it must outlive any call through the table.
    menus.RegisterMenuRoutine(QStringLiteral("Menu_BatchPrint"), [this] { Menu_BatchPrint(); });
    menus.RegisterMenuRoutine(QStringLiteral("Menu_ReportOutput"), [this] { Menu_ReportOutput(); });
    menus.RegisterMenuRoutine(QStringLiteral("Menu_BatchTextOutput"), [this] { Menu_BatchTextOutput(); });
}

void BatchCommands::Menu_ReportOutput() {
    // Told first, so that automation requests arriving while the wizard's event loops run are
    // queued instead of started.
    wizard_.ReportWizardOpened();
    const ui::TopMostPause pause(ctx_.FloatWins);
    ctx_.Window.setEnabled(false);
    ctx_.Links.Output->SaveDefaultPrinter();
    ctx_.Links.Report->Run();
    ctx_.Links.Output->RestoreDefaultPrinter();
    ctx_.Window.setEnabled(true);
    // The bar's menus are the window's child widgets: enabling the window
    // enabled every one of them, also those the state disables.
    menus_.SetMenuState();
    // Comes last: the queued requests are posted to the event loop and find the window enabled and
    // the printer restored.
    wizard_.ReportWizardClosed();
}

void BatchCommands::Menu_BatchPrint() {
    const int LangOffset = ctx_.Ws.LangOffset;
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    if (sel.DispMode[0] == model::ModeBothEnds) {
        Modal(ctx_, [&] {
            return platform::MsgBox(platform::LoadResString(LangOffset + 8007), platform::MsgButtons::OK,
                                    platform::MsgIcon::Warning, QString(), &ctx_.Window);
        });
        return;
    }
    const QString caption = platform::LoadResString(LangOffset + 5220);
    // Any result but DlgChanged ends the command before a file list opens.
    if (RunDialog(ctx_, [&] { return ctx_.Links.Output->PrintDlg(caption, true); }) != model::DlgChanged) return;
    if (sel.DispMode[0] == model::ModeMultiFiber)
        Modal(ctx_, [this] { ctx_.Links.Batch->BpDlg(); });
    else
        Modal(ctx_, [this] { ctx_.Links.Batch->ContiDlg(); });
}

void BatchCommands::Menu_BatchTextOutput() {
    // Set before the modal call, since ContiDlg runs inside it.
    batchText_ = true;
    Modal(ctx_, [this] { ctx_.Links.Batch->ContiDlg(); });
}

}  // namespace mainwindow
