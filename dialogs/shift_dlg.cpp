#include "dialogs/shift_dlg.h"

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

ShiftDlg::ShiftDlg(model::Workspace& ws, view::ViewScales& scales, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "ShiftDlg", 4320, 1860), scales_(scales) {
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

    setup_ = SetUpShiftDlg(ws, scales);
    HoriShift->setText(setup_.Horizontal);
    UnitLabel->setText(ws.Units.UnitText);
    VertShift[0]->setText(setup_.Vertical);
    HoriShift->setEnabled(setup_.HorizontalInUse);
    // A text shown is never cut by the box's length.
    HoriShift->setMaxLength(std::max<int>(setup_.MaxLength, static_cast<int>(setup_.Horizontal.size())));
    VertShift[0]->setMaxLength(std::max<int>(setup_.VerticalMaxLength, static_cast<int>(setup_.Vertical.size())));
    FilterNumberKeys(HoriShift, setup_.KeyMode);
    FilterNumberKeys(VertShift[0], 1);

    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
}

void ShiftDlg::CmdOk_Click() {
    const ShiftDlgResult r = ShiftDlgOk(ws_, scales_, setup_, HoriShift->text(), VertShift[0]->text());
    if (r.Failed != ShiftBox::None) {
        platform::MsgBox(r.Message, platform::MsgButtons::OK, platform::MsgIcon::Information, QString(), this);
        (r.Failed == ShiftBox::Horizontal ? HoriShift : VertShift[0])->setFocus();
        return;
    }
    if (r.Moved) ws_.SelState.DlgReturnVal = model::DlgChanged;
    accept();
}

}  // namespace dialogs
