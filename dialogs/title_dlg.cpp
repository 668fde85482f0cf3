#include "dialogs/title_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/core/header_rules.h"
#include "dialogs/field_box.h"
#include "dialogs/modal_dialogs.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace dialogs {

using ui::design::ArrayName;
using ui::design::Label;
using ui::design::LabelText;
using ui::design::N;

TitleDlg::TitleDlg(model::Workspace& ws, const ui::WindowLook& look, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ws_(ws) {
    const int LangOffset = ws.LangOffset;
    auto S = [LangOffset](int n) { return platform::LoadResString(LangOffset + n); };

    setObjectName(N("TitleDlg"));
    setWindowTitle(S(5919));
    setModal(true);
    resize(ui::design::Px(5400), ui::design::Px(1380));

    TitleLabel[0] = Label(this, ArrayName("TitleLabel", 0), 120, 270, 1260, 255, LabelText(S(5902)));
    TitleText = ui::design::Make<QLineEdit>(this, N("TitleText"), 1440, 240, 3780, 315);
    CmdOk = ui::design::Button(this, N("CmdOk"), 1200, 780, 1215, 375, "");
    CmdOk->setText(S(5917));
    CmdOk->setDefault(true);
    CmdCancel = ui::design::Button(this, N("CmdCancel"), 2880, 780, 1215, 375, "");
    CmdCancel->setText(S(5918));

    FinishDialogLoad(*this, look, owner);
    TitleText->setFont(look.ListFont);
    ws.SelState.DlgReturnVal = model::DlgCancelled;

    TitleText->setText(LoadTitle(ws.CurWaveRec()));
    LimitFieldBox(TitleText, kTitleMaxChars, kTitleSpan);

    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TitleDlg::CmdOk_Click() {
    StoreTitle(ws_, TitleText->text());
    ws_.SelState.DlgReturnVal = model::DlgChanged;
    accept();
}

}  // namespace dialogs
