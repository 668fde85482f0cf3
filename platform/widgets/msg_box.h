// Message boxes: text, buttons, icon and title in, the pressed button's
// result code out. Tests answer the boxes by script (MsgBoxScript) and read
// back what was shown; no window opens then.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "platform/msg_result.h"

class QWidget;

namespace platform {

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Error, Question, Warning, Information };

// Shows a modal box and returns the result code of the button pressed.
// An empty title stands for the application's title. Line breaks may be
// written as CR LF, CR or LF. Closing the box without a button gives Cancel
// (or No for Yes/No). The box is centred on its parent; without one, on the
// active window, else on the application's main window.
int MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
           const QString& title = QString(), QWidget* parent = nullptr);

// The least width of a box with this title, in pixels: the title's text and
// what a window manager shows beside it.
int MsgBoxTitleWidth(const QString& title);

// One box as it was shown.
struct ShownMsgBox {
    QString Text;
    MsgButtons Buttons = MsgButtons::OK;
    MsgIcon Icon = MsgIcon::None;
    QString Title;  // the title shown (the application's title for an empty one)
    int Result = 0;
};

// While an object of this class lives, MsgBox shows no window: it records the
// box and returns the next queued answer. A box met with an empty queue gets
// its first button (OK, Abort, Yes or Retry) and counts as unanswered.
class MsgBoxScript {
public:
    MsgBoxScript();
    ~MsgBoxScript();
    MsgBoxScript(const MsgBoxScript&) = delete;
    MsgBoxScript& operator=(const MsgBoxScript&) = delete;

    MsgBoxScript& Answer(int result) {
        answers_.push_back(result);
        return *this;
    }
    const std::vector<ShownMsgBox>& Shown() const { return shown_; }
    int Unanswered() const { return unanswered_; }
    int PendingAnswers() const { return static_cast<int>(answers_.size()); }

private:
    friend int MsgBox(const QString&, MsgButtons, MsgIcon, const QString&, QWidget*);
    int Take(ShownMsgBox box);

    std::deque<int> answers_;
    std::vector<ShownMsgBox> shown_;
    int unanswered_ = 0;
    MsgBoxScript* previous_ = nullptr;
};

}  // namespace platform
