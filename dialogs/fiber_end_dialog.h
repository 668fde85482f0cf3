// The "Fiber End" dialog of the both-ends measurement: the fibre end of the
// combined trace as a distance from the current trace's zero offset,
// checked against the range trace A of the pair allows and stored as a
// position.
#pragma once

#include "dialogs/core/fiber_end_rules.h"
#include "ui/form_dialog.h"

class QLabel;
class QLineEdit;

namespace dialogs {

class FiberDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    FiberDlg(model::Workspace& ws, const ui::WindowLook& look, QWidget* owner);

    QLabel* TitleLabel = nullptr;
    QLineEdit* FiberEndText = nullptr;
    QLabel* UnitLabel = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOK_Click();
    const FiberDlgSetup& Setup() const { return setup_; }

private:
    FiberDlgSetup setup_;
};

}  // namespace dialogs
