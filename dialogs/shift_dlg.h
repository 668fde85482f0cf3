// The "Shift" dialog: the view's horizontal start as a distance and its
// vertical start in dB, checked against the ranges the view's scales allow
// and applied through its shifts as a move of the view, which snap them to
// the view grid.
#pragma once

#include <array>

#include "dialogs/core/shift_rules.h"
#include "ui/form_dialog.h"

class QLabel;
class QLineEdit;
namespace view {
class WaveWindows;
}

namespace dialogs {

class ShiftDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    ShiftDlg(model::Workspace& ws, view::WaveWindows& trace, const ui::WindowLook& look, QWidget* owner);

    std::array<QLabel*, 5> TitleLabel{};
    QLineEdit* HoriShift = nullptr;
    QLabel* UnitLabel = nullptr;
    std::array<QLineEdit*, 1> VertShift{};
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOk_Click();

private:
    view::WaveWindows& trace_;
    ShiftDlgSetup setup_;
};

}  // namespace dialogs
