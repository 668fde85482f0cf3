/*
 * Asks for the fibre end as one number. The workspace yields a setup with the text, length and key
 * rule for the box, and OK checks the typed text against that same setup. A refused text leaves
 * the dialog open, and only a changed value sets the return value.
 */
#include "dialogs/fiber_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "dialogs/modal_dialogs.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace dialogs {

using namespace ui::design;

FiberDlg::FiberDlg(model::Workspace& ws, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "FiberDlg", 3960, 1440) {
    setWindowTitle(S(3501));

    TitleLabel = Label(this, N("TitleLabel"), 120, 270, 1200, 255, LabelText(S(3502)));
    FiberEndText = ui::design::Make<QLineEdit>(this, N("FiberEndText"), 1380, 240, 1620, 315);
    UnitLabel = Label(this, N("UnitLabel"), 3060, 270, 600, 255);
    CmdOK = OkButton("CmdOK", 600, 840, 1215, 3503);
    CmdCancel = CancelButton("CmdCancel", 2100, 840, 1215, 3504);

    FinishEdit();

    setup_ = SetUpFiberDlg(ws);
    // The text's own size is the least the length limit below can be, because Qt cuts a text
    // longer than the limit: 9 characters with a MaxLength of 7 give a limit of 9.
    FiberEndText->setText(setup_.Text);
    UnitLabel->setText(ws.Units.UnitText);
    // A text shown is never cut by the box's length.
    FiberEndText->setMaxLength(std::max<int>(setup_.MaxLength, static_cast<int>(setup_.Text.size())));
    FilterNumberKeys(FiberEndText, setup_.FiberEndKeyMode);

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
}

void FiberDlg::CmdOK_Click() {
    const FiberDlgResult r = FiberDlgOk(ws_, setup_, FiberEndText->text());
    if (!r.Accepted) {
        platform::MsgBox(r.Message, platform::MsgButtons::OK, platform::MsgIcon::Information, QString(), this);
        // The focus returns to the box so that the entry can be corrected at once.
        FiberEndText->setFocus();
        return;
    }
    // An accepted but unchanged value closes the dialog and leaves DlgReturnVal as it was.
    if (r.Changed) ws_.SelState.DlgReturnVal = model::DlgChanged;
    accept();
}

}  // namespace dialogs
