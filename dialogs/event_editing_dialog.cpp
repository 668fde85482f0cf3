/*
 * Offers four operations on an event as radio buttons and records the chosen one in the current
 * record's EditOp. The constructor enables and preselects the options from the trace's event
 * counts. On OK, Add and Move only report the choice, while Delete and Change ask for confirmation
 * and then apply the edit. The dialog closes as accepted even after a No, so answer_, not the
 * acceptance, tells whether there is something to act on.
 */
#include "dialogs/event_editing_dialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/core/event_edit_rules.h"
#include "dialogs/modal_dialogs.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/form_design.h"
#include "ui/window_look.h"
#include "view/core/event_order.h"

namespace dialogs {

using ui::design::ArrayName;
using ui::design::N;

namespace {

// Sets an option of the group on or off; an exclusive option can only be
// switched off with its exclusivity lifted meanwhile.
void SetOption(QRadioButton* b, bool on) {
    b->setAutoExclusive(false);
    b->setChecked(on);
    b->setAutoExclusive(true);
}

}  // namespace

EditDlg::EditDlg(model::Workspace& ws, const view::EventOrderState& ev, std::int16_t& selEventType,
                 EventTypeChoice& choice, FiberStore& fibers, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "EditDlg", 3450, 2520),
      ev_(ev),
      sel_(selEventType),
      choice_(choice),
      fibers_(fibers) {
    setWindowTitle(S(3101));

    EditFrame = ui::design::Make<QGroupBox>(this, N("EditFrame"), 120, 90, 3195, 1665);
    EditFrame->setTitle(S(3102));
    // Option index: 0 Add, 1 Delete, 2 Move, 3 Change, placed top to bottom
    // as Add, Move, Delete, Change.
    const int texts[4] = {3103, 3105, 3104, 3109};
    // Index 1 (Delete) sits in row 2, at 300 + 330 * 2 = 960, and index 2 (Move) in row 1, at 630.
    // The index, not the row, becomes EditOp.
    const int rows[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        QRadioButton* o =
            ui::design::Option(EditFrame, ArrayName("EditFunc", i), 240, 300 + 330 * rows[i], 2700, 300, "");
        o->setText(S(texts[i]));
        EditFunc[static_cast<std::size_t>(i)] = o;
    }
    CmdOK = OkButton("CmdOK", 360, 1905, 1215, 3107);
    CmdCancel = CancelButton("CmdCancel", 1860, 1905, 1215, 3108);

    FinishEdit();

    const EditOptions o = EditDlgOptions(ev.EventDispRange[1], ws.CurWaveRec().EventCount);
    for (int i = 0; i < 4; ++i) {
        QRadioButton* b = EditFunc[static_cast<std::size_t>(i)];
        b->setEnabled(o.Enabled[static_cast<std::size_t>(i)]);
        // Each button is set explicitly, because with exclusivity lifted, checking one does not
        // clear the others.
        SetOption(b, i == o.Selected);
    }

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
}

void EditDlg::CmdOK_Click() {
    model::TraceRecord& cur = ws_.CurWaveRec();
    // 4 lies outside the option indexes 0 to 3 and stays when no button is checked.
    cur.EditOp = 4;
    for (int i = 0; i < 4; ++i)
        if (EditFunc[static_cast<std::size_t>(i)]->isChecked()) {
            cur.EditOp = static_cast<std::int16_t>(i);
            break;
        }
    const int op = cur.EditOp;
    // The type is chosen before the question is built, since the question takes sel_, which the
    // choice sets.
    if (op == analysis::kEditChangeKind) choice_.ChooseEventType();

    if (op == analysis::kEditAdd || op == analysis::kEditMove) {
        answer_ = model::DlgChanged;
    } else if (op == analysis::kEditDelete || op == analysis::kEditChangeKind) {
        const QString question = EditQuestion(op, sel_, EditShownNumber(ws_, ev_), ws_.LangOffset);
        // An empty question skips the message box and goes straight to the edit.
        if (question.isEmpty() ||
            platform::MsgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::Information, QString(), this) ==
                platform::MsgYes) {
            platform::WaitCursor wait;
            ApplyEventEdit(ws_, sel_, fibers_);
            answer_ = model::DlgChanged;
        }
    }
    accept();
}

}  // namespace dialogs
