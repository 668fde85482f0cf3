// The "Event Comments" dialog: the comment of each event of the current
// trace, one event at a time from the selected one, Prior and Next following
// the event table's rows. The edits stay in the dialog until OK writes every
// comment back; Cancel drops them all.
#pragma once

#include <array>

#include "dialogs/core/event_comment_rules.h"
#include "ui/form_dialog.h"

class QLabel;
class QLineEdit;

namespace view {
struct EventOrderState;
}

namespace dialogs {

class EventDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    EventDlg(model::Workspace& ws, const view::EventOrderState& ev, const ui::WindowLook& look, QWidget* owner);

    std::array<QLabel*, 2> TitleLabel{};
    QLabel* EventNoLabel = nullptr;
    QLineEdit* EventText = nullptr;
    QPushButton* CmdNext = nullptr;
    QPushButton* CmdPrior = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdNext_Click();
    void CmdPrior_Click();
    void CmdOK_Click();

    const CommentBuffer& Buffer() const { return buf_; }

private:
    void UpdatePriorNext();
    // Keeps the box's text and shows the comment of the event one table row on (step 1) or back (-1).
    void Step(int step);
    void ShowCurrent();

    const view::EventOrderState& ev_;
    CommentBuffer buf_;
};

}  // namespace dialogs
