/*
 * Edits the comments of a trace's events one at a time in a private buffer, loaded when the dialog
 * is built. Each step to another event and OK first put the box's text into the buffer slot of the
 * event on show; a step then moves on, while OK stores the whole buffer in the current record.
 * CurCommentEvent counts from 1 and the buffer's slots from 0, so each access subtracts one and
 * checks the range.
 */
#include "dialogs/event_comments_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/field_box.h"
#include "dialogs/modal_dialogs.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "ui/form_design.h"
#include "ui/window_look.h"
#include "view/core/event_order.h"

namespace dialogs {

using namespace ui::design;

EventDlg::EventDlg(model::Workspace& ws, const view::EventOrderState& ev, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "EventDlg", 7020, 1680), ev_(ev) {
    setWindowTitle(S(3301));

    TitleLabel[0] =
        Label(this, ArrayName("TitleLabel", 0), 120, 120, 600, 255, LabelText(S(3302)), ui::design::kCentre);
    EventNoLabel = Label(this, N("EventNoLabel"), 120, 420, 600, 315, QString(), ui::design::kCentre);
    EventNoLabel->setFrameShape(QFrame::Panel);
    EventNoLabel->setFrameShadow(QFrame::Sunken);
    TitleLabel[1] = Label(this, ArrayName("TitleLabel", 1), 840, 120, 3000, 255, LabelText(S(3303)));
    EventText = ui::design::Make<QLineEdit>(this, N("EventText"), 840, 420, 6060, 315);
    CmdPrior = ui::design::Button(this, N("CmdPrior"), 840, 1020, 1215, 375, "");
    CmdPrior->setText(S(3305));
    CmdNext = ui::design::Button(this, N("CmdNext"), 2160, 1020, 1215, 375, "");
    CmdNext->setText(S(3304));
    CmdOK = OkButton("CmdOK", 4320, 1020, 1215, 3306);
    CmdCancel = CancelButton("CmdCancel", 5640, 1020, 1215, 3307);

    FinishEdit({EventText});
    // The help page of the multi-fibre mode, else the normal one.
    setProperty("HelpContextID", ws.SelState.DispMode[0] == model::ModeMultiFiber ? 425 : 215);

    // The buffer comes first: ShowCurrent and UpdatePriorNext both read its current event.
    buf_ = LoadComments(ws.CurWaveRec());
    LimitFieldBox(EventText, kEventCommentChars, kEventCommentBytes);
    ShowCurrent();
    // With both buttons hidden, the dialog stays on the event the buffer opened with.
    if (ws.CurMeasState().Mode == model::StepAutoZoom) {
        CmdNext->hide();
        CmdPrior->hide();
    } else {
        UpdatePriorNext();
    }

    connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
    connect(CmdPrior, &QPushButton::clicked, this, [this] { CmdPrior_Click(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
}

void EventDlg::ShowCurrent() {
    // A CurCommentEvent of 0 gives index -1: number and text are then blank, and the same test in
    // Step and CmdOK_Click keeps anything typed from being stored.
    const int i = buf_.CurCommentEvent - 1;
    const bool valid = i >= 0 && i < model::kMaxEvents;
    EventNoLabel->setText(valid ? QString::number(ev_.EventDispNo[static_cast<std::size_t>(i)]) : QString());
    EventText->setText(valid ? ShownComment(buf_.CommentBuf[static_cast<std::size_t>(i)]) : QString());
}

void EventDlg::UpdatePriorNext() {
    // The qualified name reaches the free function; inside the class the bare name would find this
    // member.
    const PriorNext s = dialogs::UpdatePriorNext(ev_, buf_.CurCommentEvent);
    CmdPrior->setEnabled(s.Prior);
    CmdNext->setEnabled(s.Next);
}

void EventDlg::Step(int step) {
    const int i = buf_.CurCommentEvent - 1;
    // The text is kept before the current event changes, or it would land in the next event's
    // slot.
    if (i >= 0 && i < model::kMaxEvents) buf_.CommentBuf[static_cast<std::size_t>(i)] = FitComment(EventText->text());
    buf_.CurCommentEvent = StepCommentEvent(ev_, buf_.CurCommentEvent, step);
    ShowCurrent();
    UpdatePriorNext();
    EventText->setFocus();
}

void EventDlg::CmdNext_Click() { Step(1); }

void EventDlg::CmdPrior_Click() { Step(-1); }

void EventDlg::CmdOK_Click() {
    const int i = buf_.CurCommentEvent - 1;
    if (i >= 0 && i < model::kMaxEvents) buf_.CommentBuf[static_cast<std::size_t>(i)] = FitComment(EventText->text());
    StoreComments(ws_.CurWaveRec(), buf_);
    // OK answers with a change even when no comment was edited.
    answer_ = model::DlgChanged;
    accept();
}

}  // namespace dialogs
