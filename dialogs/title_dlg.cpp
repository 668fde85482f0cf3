/*
 * Shows the current trace's title in a one-line field and stores the edited text when OK is
 * clicked. The constructor also does the loading, so the dialog is ready once built, and leaving
 * by Cancel stores nothing.
 */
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

using namespace ui::design;

TitleDlg::TitleDlg(model::Workspace& ws, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "TitleDlg", 5400, 1380) {
    setWindowTitle(S(5919));

    TitleLabel[0] = Label(this, ArrayName("TitleLabel", 0), 120, 270, 1260, 255, LabelText(S(5902)));
    TitleText = ui::design::Make<QLineEdit>(this, N("TitleText"), 1440, 240, 3780, 315);
    CmdOk = OkButton("CmdOk", 1200, 780, 1215, 5917);
    CmdCancel = CancelButton("CmdCancel", 2880, 780, 1215, 5918);

    FinishEdit({TitleText});

    TitleText->setText(LoadTitle(ws.CurWaveRec()));
    LimitFieldBox(TitleText, kTitleMaxChars, kTitleSpan);

    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
}

void TitleDlg::CmdOk_Click() {
    StoreTitle(ws_, TitleText->text());
    // Set before accept(), so that a caller resuming when the dialog ends already finds the
    // changed answer.
    answer_ = model::DlgChanged;
    accept();
}

}  // namespace dialogs
