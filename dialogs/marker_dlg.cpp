/*
 * Shows one marker position for editing and passes an accepted change on through the workspace.
 * SetUpMarkerDlg decides the case, title, text and key rules once, and the same setup_ goes back
 * to MarkerDlgOk when the entry is judged. Title and zero-cursor label share one place, so just
 * one of them is visible.
 */
#include "dialogs/marker_dlg.h"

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

MarkerDlg::MarkerDlg(model::Workspace& ws, double snapDist, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "MarkerDlg", 4080, 1500), snapDist_(snapDist) {
    setWindowTitle(S(4501));

    TitleLabel[6] = Label(this, ArrayName("TitleLabel", 6), 120, 240, 900, 255, LabelText(S(4503)));
    TitleLabel[0] = Label(this, ArrayName("TitleLabel", 0), 1020, 240, 420, 255);
    ZeroLabel = Label(this, N("ZeroLabel"), 120, 240, 1320, 255, LabelText(S(4502)));
    MarkText = ui::design::Make<QLineEdit>(this, N("MarkText"), 1500, 210, 1620, 315);
    UnitLabel = Label(this, N("UnitLabel"), 3180, 240, 600, 255);
    CmdOk = OkButton("CmdOk", 720, 840, 1095, 4504);
    CmdCancel = CancelButton("CmdCancel", 2160, 840, 1095, 4505);

    FinishEdit();

    ZeroLabel->hide();
    setup_ = SetUpMarkerDlg(ws);
    if (setup_.Case == MarkerCase::ZeroCursor) {
        TitleLabel[0]->hide();
        TitleLabel[6]->hide();
        ZeroLabel->show();
    } else {
        TitleLabel[0]->setText(setup_.Title);
    }
    SetUpNumberBox(MarkText, setup_.Text, setup_.MaxLength, setup_.KeyMode);
    UnitLabel->setText(ws.Units.UnitText);

    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
}

void MarkerDlg::CmdOk_Click() {
    const MarkerDlgResult r = MarkerDlgOk(ws_, setup_, MarkText->text(), snapDist_);
    // A refused entry keeps the dialog open, with nothing written to the workspace.
    if (!r.Accepted) {
        RefuseEntry(this, r.Message, MarkText);
        return;
    }
    // An accepted but unchanged position closes the dialog without touching MarkerDlgPos or
    // answer_, so the caller must read the position only when the answer is DlgChanged.
    if (r.Changed) {
        answer_ = model::DlgChanged;
        ws_.SelState.MarkerDlgPos = r.Position;
    }
    accept();
}

}  // namespace dialogs
