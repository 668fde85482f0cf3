// The "Marker Position" dialog: a typed distance for the selected marker,
// for the zero cursor in the horizontal offset state, or for the fibre-end
// marker in the fibre-end view. It moves nothing itself: OK hands an
// accepted, changed position to the main window in MarkerDlgPos.
#pragma once

#include <array>

#include "dialogs/core/marker_pos_rules.h"
#include "ui/form_dialog.h"

class QLabel;
class QLineEdit;

namespace dialogs {

class MarkerDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    // snapDist: the cursor grid of the view.
    MarkerDlg(model::Workspace& ws, double snapDist, const ui::WindowLook& look, QWidget* owner);

    std::array<QLabel*, 7> TitleLabel{};  // (0) the name, (6) "Marker"
    QLabel* ZeroLabel = nullptr;
    QLineEdit* MarkText = nullptr;
    QLabel* UnitLabel = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOk_Click();
    const MarkerDlgSetup& Setup() const { return setup_; }

private:
    double snapDist_;
    MarkerDlgSetup setup_;
};

}  // namespace dialogs
