/*
 * Loads the two start values from the view's scales and, on OK, tries to apply both texts as one
 * move of the view. The setup computed while loading is kept and handed to the OK rule with the
 * texts, so both steps work from the same values.
 */
#include "dialogs/shift_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/modal_dialogs.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "ui/form_design.h"
#include "ui/window_look.h"
#include "view/wave_roles.h"

namespace dialogs {

using namespace ui::design;

ShiftDlg::ShiftDlg(model::Workspace& ws, view::WaveWindows& trace, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "ShiftDlg", 4320, 1860), trace_(trace) {
    setWindowTitle(S(5701));

    TitleLabel[0] = Label(this, ArrayName("TitleLabel", 0), 120, 270, 1560, 255, LabelText(S(5702)));
    TitleLabel[1] = Label(this, ArrayName("TitleLabel", 1), 1680, 270, 120, 255, QStringLiteral(":"));
    HoriShift = ui::design::Make<QLineEdit>(this, N("HoriShift"), 1860, 240, 1500, 315);
    UnitLabel = Label(this, N("UnitLabel"), 3420, 270, 600, 255);
    TitleLabel[2] = Label(this, ArrayName("TitleLabel", 2), 120, 690, 1560, 255, LabelText(S(5707)));
    TitleLabel[3] = Label(this, ArrayName("TitleLabel", 3), 1680, 690, 120, 255, QStringLiteral(":"));
    VertShift[0] = ui::design::Make<QLineEdit>(this, ArrayName("VertShift", 0), 1860, 660, 1500, 315);
    TitleLabel[4] = Label(this, ArrayName("TitleLabel", 4), 3420, 690, 600, 255, QStringLiteral("dB"));
    CmdOk = OkButton("CmdOk", 840, 1200, 1095, 5704);
    CmdCancel = CancelButton("CmdCancel", 2280, 1200, 1095, 5705);

    FinishEdit();

    setup_ = SetUpShiftDlg(ws, trace.Geometry().Scales());
    SetUpNumberBox(HoriShift, setup_.Horizontal, setup_.MaxLength, setup_.KeyMode);
    SetUpNumberBox(VertShift[0], setup_.Vertical, setup_.VerticalMaxLength, 1);
    UnitLabel->setText(ws.Units.UnitText);
    // With no horizontal range to move in, the box still shows its value but takes no input.
    HoriShift->setEnabled(setup_.HorizontalInUse);

    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
}

void ShiftDlg::CmdOk_Click() {
    ShiftDlgResult r;
    // MoveView learns just whether the view moved; the full result, with the refusal's box and
    // message, leaves the lambda through r.
    trace_.MoveView([&](view::ViewScales& scales) {
        r = ShiftDlgOk(ws_, scales, setup_, HoriShift->text(), VertShift[0]->text());
        return r.Moved;
    });
    // A refusal returns before accept(), so the dialog stays open with the refused box focused and
    // the answer untouched.
    if (r.Failed != ShiftBox::None) {
        RefuseEntry(this, r.Message, r.Failed == ShiftBox::Horizontal ? HoriShift : VertShift[0]);
        return;
    }
    // OK without a move still closes the dialog but leaves the answer as the load step set it.
    if (r.Moved) answer_ = model::DlgChanged;
    accept();
}

}  // namespace dialogs
