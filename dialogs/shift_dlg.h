// The "Shift" dialog: the view's horizontal start as a distance and its
// vertical start in dB, checked against the ranges the scales allow and
// applied through the view's shifts, which snap them to the view grid.
#pragma once

#include <QDialog>
#include <array>

#include "dialogs/core/shift_rules.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace model {
class Workspace;
}
namespace ui {
class WindowLook;
}

namespace dialogs {

class ShiftDlg : public QDialog {
    Q_OBJECT
public:
    ShiftDlg(model::Workspace& ws, view::ViewScales& scales, const ui::WindowLook& look, QWidget* owner);

    std::array<QLabel*, 5> TitleLabel{};
    QLineEdit* HoriShift = nullptr;
    QLabel* UnitLabel = nullptr;
    std::array<QLineEdit*, 1> VertShift{};
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOk_Click();

private:
    model::Workspace& ws_;
    view::ViewScales& scales_;
    ShiftDlgSetup setup_;
};

}  // namespace dialogs
