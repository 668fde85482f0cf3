/*
 * Shows the fibre end in a number box prepared from the workspace and passes the typed text to
 * FiberDlgOk, which decides whether it is accepted and whether it changed anything. The outcome
 * goes into answer_.
 */
#include "dialogs/fiber_end_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/modal_dialogs.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace dialogs {

using namespace ui::design;

FiberDlg::FiberDlg(model::Workspace& ws, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "FiberDlg", 3960, 1440) {
    setWindowTitle(S(3501));

    TitleLabel = Label(this, N("TitleLabel"), 120, 270, 1500, 255, LabelText(S(3502)));
    FiberEndText = ui::design::Make<QLineEdit>(this, N("FiberEndText"), 1680, 240, 1320, 315);
    UnitLabel = Label(this, N("UnitLabel"), 3060, 270, 600, 255);
    CmdOK = OkButton("CmdOK", 600, 840, 1215, 3503);
    CmdCancel = CancelButton("CmdCancel", 2100, 840, 1215, 3504);

    FinishEdit();

    // Kept as a member, because CmdOK_Click judges the text by the setup the box was filled from.
    setup_ = SetUpFiberDlg(ws);
    SetUpNumberBox(FiberEndText, setup_.Text, setup_.MaxLength, setup_.FiberEndKeyMode);
    UnitLabel->setText(ws.Units.UnitText);

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
}

void FiberDlg::CmdOK_Click() {
    const FiberDlgResult r = FiberDlgOk(ws_, setup_, FiberEndText->text());
    if (!r.Accepted) {
        RefuseEntry(this, r.Message, FiberEndText);
        // Returning here keeps the dialog open for another try, with answer_ untouched.
        return;
    }
    // Accepting the same value again closes the dialog without reporting a change.
    if (r.Changed) answer_ = model::DlgChanged;
    accept();
}

}  // namespace dialogs
