// The "Header" dialog: the data flag and the header texts of the current
// trace (operator, owner, customer, locations, cable and fibre IDs, cable
// code, two comment lines), written back to the record on OK.
#pragma once

#include <array>

#include "dialogs/core/header_rules.h"
#include "ui/form_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace dialogs {

class GenPara : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    GenPara(model::Workspace& ws, const ui::WindowLook& look, QWidget* owner);

    std::array<QLabel*, 10> mess{};
    QComboBox* DatFlag = nullptr;
    std::array<QLineEdit*, kHeaderTexts> Param{};
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOK_Click();
    const HeaderSetup& Setup() const { return setup_; }

private:
    void LoadHeader();

    HeaderSetup setup_;
};

}  // namespace dialogs
