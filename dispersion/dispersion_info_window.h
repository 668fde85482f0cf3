// The dispersion information window: the centre wavelength and delay of each
// member of the set, the approximation formula and its coefficients. It only
// shows; it is filled once, when made.
#pragma once

#include <array>

#include "ui/form_dialog.h"

class QFrame;
class QLabel;

namespace dispersion {

class CDinfo : public ui::FormDialog {
    Q_OBJECT
public:
    // formula: the approximation in use (0 SMF, 1 DSF, 2 Any). The delays
    // come from the data library, the coefficients from the dispersion
    // library's last fit.
    CDinfo(const model::Workspace& ws, int formula, const ui::WindowLook& look, QWidget* owner);

    // lblTitle(3) and lblResult(8) do not exist.
    std::array<QLabel*, 6> lblTitle{};
    std::array<QLabel*, 14> lblResult{};
    QFrame* TitleLine = nullptr;
    QPushButton* OKButton = nullptr;
};

}  // namespace dispersion
