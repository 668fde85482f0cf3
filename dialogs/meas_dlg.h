// The "Measurement Parameters" dialog: the index of refraction of the
// current trace with a preview of its effect on the cursor's distance, the
// calibration factor with the backscatter level it gives, the three search
// thresholds and the reflection measurement method. OK checks the boxes in
// a fixed order, stores into the working record (the index also into the
// trace's slot) and reports what changed.
#pragma once

#include <array>
#include <cstdint>

#include "dialogs/core/meas_para_rules.h"
#include "ui/form_dialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class SpinButton;
}

namespace dialogs {

// What the dialog reads of the view beside the workspace.
struct MeasDlgView {
    std::int16_t ShownEvents = 0;  // EventDispRange(1)
    std::int16_t MixRows = 0;      // MixDispCount
    std::int32_t CursorPos = 0;
};

class MeasDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    MeasDlg(model::Workspace& ws, const MeasDlgView& view, const ui::WindowLook& look, QWidget* owner);

    QGroupBox* IORFrame = nullptr;
    std::array<QLabel*, 4> IORLabel{};
    QPushButton* CmdCalc = nullptr;
    QLabel* IORoldLabel = nullptr;
    QLineEdit* IORText = nullptr;
    std::array<QLabel*, 2> PosLabel{};
    std::array<QLabel*, 2> UnitLabel{};
    QGroupBox* CalFrame = nullptr;
    std::array<QLabel*, 3> CalLabel{};
    QLineEdit* CalText = nullptr;
    platform::SpinButton* CalSpin = nullptr;
    QLabel* BslLabel = nullptr;
    QGroupBox* ThrFrame = nullptr;
    std::array<QLabel*, 9> ThrLabel{};
    QLineEdit* SlossText = nullptr;
    QLineEdit* RlossText = nullptr;
    QLineEdit* FiberText = nullptr;
    QGroupBox* RefMeasMet = nullptr;
    std::array<QRadioButton*, 2> MeasMethod{};
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    // The handlers, as the controls run them.
    void CmdCalc_Click();
    void CmdOk_Click();
    void CalSpin_SpinDown();
    void CalSpin_SpinUp();
    void MeasMethod_Click(int index);

    // The calibration factor last applied.
    double CalFactor() const { return calFactor_; }

private:
    void UpdateCalFactor();
    void CalSpin_Step(double delta);
    // The box OK reports; nullptr for none.
    QLineEdit* BoxOf(MeasBox box) const;

    double calFactor_ = 0.0;
    CalcPosition calcAt_;
};

}  // namespace dialogs
