// "Limit Value Set": the panel limit of the multi-fibre list, the item it
// judges (Loss, Fiber Loss, TORL; Splice Loss stands alone, as the splice
// measurement sets it) and its lower and upper limits, each switched on by
// its check box.
#pragma once

#include <array>

#include "filesets/core/panel_limit.h"
#include "ui/form_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace filesets {

class LimitDlg : public ui::FormDialog {
public:
    LimitDlg(const PanelLimit& limit, int langOffset, const ui::WindowLook& look, QWidget* owner);

    // Answer(): DlgChanged when OK stored the entry. The limit as OK stored
    // it.
    PanelLimit Limit;

    std::array<QCheckBox*, 2> Check{};
    std::array<QLineEdit*, 2> Value{};
    std::array<QLabel*, 2> Label1{};
    std::array<QRadioButton*, 3> Option1{};
    std::array<QLabel*, 1> Label2{};
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOK_Click();

private:
    int langOffset_;
};

// Shows the dialog over the owner; true when OK stored a new limit into `limit`.
bool ShowLimitDlg(PanelLimit& limit, int langOffset, const ui::WindowLook& look, QWidget* owner);

}  // namespace filesets
