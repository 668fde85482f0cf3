// The "SCALE && SHIFT" frame of the waveform view: the H/V scale, shift and
// overlay-offset labels, the zoom, full-view and "RST" buttons and the three
// spins, with the fibre-end labels of the both-ends mode beside it; which of
// its commands (and of the Scale menu's) are available.
#pragma once

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace model {
class Workspace;
}
namespace platform {
class SpinButton;
}

namespace view {

struct ViewScales;

// The Scale menu's items as the scale buttons switch them, by item index;
// an item the menus do not have changes nothing.
class ScaleMenuItems {
public:
    virtual ~ScaleMenuItems() = default;
    virtual void SetScaleItemEnabled(int index, bool on) = 0;
};

class ScaleShiftPanel {
public:
    // Builds the frame and the fibre-end labels into `area` at their
    // designed places (twips before the size scaling).
    explicit ScaleShiftPanel(QWidget* area);
    ScaleShiftPanel(const ScaleShiftPanel&) = delete;
    ScaleShiftPanel& operator=(const ScaleShiftPanel&) = delete;

    // The buttons, spins and the Scale menu's items by the scale steps in
    // effect. Returns false when the view is locked, which leaves the
    // keyboard tab order as it was.
    bool SetScaleButtonState(const model::Workspace& ws, const ViewScales& vs, ScaleMenuItems& scaleMenu);

    // The label pairs of the frame; each value label is empty with no trace loaded.
    void DispHScale(const model::Workspace& ws);
    void DispHShift(const model::Workspace& ws);
    void DispVScale(const model::Workspace& ws);
    void DispVShift(const model::Workspace& ws);
    // In the both-ends mode on the combined tabs: the fibre length of the
    // combined trace.
    void DispFiberEnd(model::Workspace& ws);

    // The frame long with the V-Offset row (the normal mode) or short without
    // it; its "Tag" property remembers the layout ("L" or "S"), so it is only
    // resized when the other one is asked for.
    void SetFrameLength(bool withOffsetRow, double sizeFactorY);
    void SetCaptions(int langOffset);

    QGroupBox* FrmScaleShift = nullptr;
    std::array<QLabel*, 6> ScaleTitleLabel{};
    std::array<QLabel*, 6> ScaleLabel{};
    std::array<QLabel*, 3> UnitLabel{};
    QPushButton* CmdHin = nullptr;
    QPushButton* CmdHout = nullptr;
    QPushButton* CmdVin = nullptr;
    QPushButton* CmdVout = nullptr;
    QPushButton* CmdFullView = nullptr;
    QPushButton* Cmdrst = nullptr;
    platform::SpinButton* HSpin = nullptr;
    platform::SpinButton* VSpinA = nullptr;
    platform::SpinButton* VSpinOff = nullptr;
};

}  // namespace view
