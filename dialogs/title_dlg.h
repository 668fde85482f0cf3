// The "Title" dialog: the title of the current trace, written back to the
// record on OK (and to the four traces of a dispersion set in its
// fibre-end view).
#pragma once

#include <array>

#include "ui/form_dialog.h"

class QLabel;
class QLineEdit;

namespace dialogs {

class TitleDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    TitleDlg(model::Workspace& ws, const ui::WindowLook& look, QWidget* owner);

    std::array<QLabel*, 1> TitleLabel{};
    QLineEdit* TitleText = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOk_Click();

private:
};

}  // namespace dialogs
