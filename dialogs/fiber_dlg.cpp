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

using ui::design::Label;
using ui::design::LabelText;
using ui::design::N;

FiberDlg::FiberDlg(model::Workspace& ws, const ui::WindowLook& look, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ws_(ws) {
    const int LangOffset = ws.LangOffset;
    auto S = [LangOffset](int n) { return platform::LoadResString(LangOffset + n); };

    setObjectName(N("FiberDlg"));
    setWindowTitle(S(3501));
    setModal(true);
    resize(ui::design::Px(3960), ui::design::Px(1440));

    TitleLabel = Label(this, N("TitleLabel"), 120, 270, 1200, 255, LabelText(S(3502)));
    FiberEndText = ui::design::Make<QLineEdit>(this, N("FiberEndText"), 1380, 240, 1620, 315);
    UnitLabel = Label(this, N("UnitLabel"), 3060, 270, 600, 255);
    CmdOK = ui::design::Button(this, N("CmdOK"), 600, 840, 1215, 375, "");
    CmdOK->setText(S(3503));
    CmdOK->setDefault(true);
    CmdCancel = ui::design::Button(this, N("CmdCancel"), 2100, 840, 1215, 375, "");
    CmdCancel->setText(S(3504));

    FinishDialogLoad(*this, look, owner);
    ws.SelState.DlgReturnVal = model::DlgCancelled;

    setup_ = SetUpFiberDlg(ws);
    FiberEndText->setText(setup_.Text);
    UnitLabel->setText(ws.Units.UnitText);
    // A text shown is never cut by the box's length.
    FiberEndText->setMaxLength(std::max<int>(setup_.MaxLength, static_cast<int>(setup_.Text.size())));
    FilterNumberKeys(FiberEndText, setup_.FiberEndKeyMode);

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FiberDlg::CmdOK_Click() {
    const FiberDlgResult r = FiberDlgOk(ws_, setup_, FiberEndText->text());
    if (!r.Accepted) {
        platform::MsgBox(r.Message, platform::MsgButtons::OK, platform::MsgIcon::Information, QString(), this);
        FiberEndText->setFocus();
        return;
    }
    if (r.Changed) ws_.SelState.DlgReturnVal = model::DlgChanged;
    accept();
}

}  // namespace dialogs
