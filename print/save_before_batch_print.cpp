/*
 * Asks what to do with the current trace before a batch print replaces it, and keeps the result in
 * answer_. Yes checks the file path and lets the host save, while Save As runs the host's menu
 * command; both go on only when the host reports success, and otherwise the dialog stays open. No
 * goes on at once, and Cancel closes the dialog with the cancelled answer.
 */
#include "print/save_before_batch_print.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <optional>

#include "mainwindow/core/trace_output_host.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/file_messages.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"
#include "ui/label_fit.h"

namespace print {

using ui::design::Make;
using ui::design::N;

// 4920 x 1635 twips outside, less the caption bar.
WvBrkChk::WvBrkChk(model::Workspace& ws, mainwindow::TraceOutputHost& host, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "WvBrkChk", 4920, 1275), host_(host) {
    ChkComment = Make<QLabel>(this, N("ChkComment"), 240, 180, 4440, 255);
    CmdYes = Make<QPushButton>(this, N("CmdYes"), 240, 720, 1035, 375);
    CmdNo = Make<QPushButton>(this, N("CmdNo"), 1350, 720, 1035, 375);
    CmdSaveAs = Make<QPushButton>(this, N("CmdSaveAs"), 2460, 720, 1035, 375);
    CmdCancel = Make<QPushButton>(this, N("CmdCancel"), 3570, 720, 1035, 375);
    setWindowTitle(S(6001));
    ChkComment->setText(S(6002));
    CmdYes->setText(S(6003));
    CmdNo->setText(S(6004));
    CmdSaveAs->setText(S(6005));
    CmdCancel->setText(S(6006));
    // A focused auto-default button takes Enter itself, before the dialog's keyPressEvent could
    // swallow it, so both properties are switched off.
    for (QPushButton* b : {CmdYes, CmdNo, CmdSaveAs, CmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(CmdYes, &QPushButton::clicked, this, [this] { CmdYes_Click(); });
    connect(CmdNo, &QPushButton::clicked, this, [this] { CmdNo_Click(); });
    connect(CmdSaveAs, &QPushButton::clicked, this, [this] { CmdSaveAs_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    FinishLoad();
    // Captions longer in some languages than the designed widths allow: the
    // row grows to the right, and the window with it.
    ui::FitButtonRow({CmdYes, CmdNo, CmdSaveAs, CmdCancel}, ui::RowAnchor::Left);
    // Gives Cancel the same margin on the right as Yes has on the left: with Yes at x 16 and
    // Cancel ending at 400, a narrower window is widened to 416.
    const int right = CmdCancel->geometry().right() + CmdYes->x();
    if (right > width()) setFixedWidth(right);
}

void WvBrkChk::GoOn() {
    // Set before done(), so that whatever reacts to the closing already finds the answer.
    answer_ = model::DlgYes;
    done(QDialog::Accepted);
}

void WvBrkChk::CmdYes_Click() {
    const model::TraceRecord& cur = ws_.CurWaveRec();
    const QString path = model::FilePathOf(cur);
    const int lang = ws_.LangOffset;
    // Text numbers are relative to the language offset; with an offset of 20000, 8045 loads string
    // 28045.
    auto T = [lang](int n) { return platform::LoadResString(lang + n); };
    // Held in an optional so that the wait cursor can be dropped before a message box opens.
    std::optional<platform::WaitCursor> wait;
    wait.emplace();
    const int exists = ui::FileExistCheck(path, lang);
    // Both codes refuse the write and leave the dialog open; 3 shows two texts parted by a blank
    // line, 2 only one.
    if (exists == 2 || exists == 3) {
        wait.reset();
        const QString text = exists == 2 ? path + QLatin1Char('\n') + T(8045)
                                         : path + QLatin1Char('\n') + T(8070) + QStringLiteral("\n\n") + T(8107);
        platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(), this);
        return;
    }
    // Any code but 0 and 1 ends here without a write, and the question stays open.
    if (exists != 0 && exists != 1) return;
    // A failed or cancelled write keeps the question open: the batch would
    // replace the unsaved trace.
    const int result = host_.SaveCurrentData();
    wait.reset();
    if (result == 0)
        GoOn();
    else
        answer_ = model::DlgCancelled;
}

void WvBrkChk::CmdNo_Click() { GoOn(); }

void WvBrkChk::CmdSaveAs_Click() {
    // Set first, so that a Save As that fails or is given up leaves the cancelled answer behind.
    answer_ = model::DlgCancelled;
    if (host_.Menu_Saveas()) GoOn();
}

void WvBrkChk::CmdCancel_Click() {
    answer_ = model::DlgCancelled;
    done(QDialog::Rejected);
}

void WvBrkChk::keyPressEvent(QKeyEvent* e) {
    // Neither Enter nor Esc answers the question.
    switch (e->key()) {
    // Accepting the event here keeps it from QDialog, whose own handler would close the dialog on
    // Esc.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: e->accept(); return;
    default: QDialog::keyPressEvent(e);
    }
}

}  // namespace print
