// The scale and shift commands and the number labels of the "SCALE && SHIFT"
// frame of the main window: which zoom, spin and full-view commands are
// available, and the H/V scale, shift and overlay-offset labels with the
// position bars.
#pragma once

#include <array>
#include <functional>

class QAction;
class QLabel;
class QWidget;

namespace model {
class Workspace;
}

namespace view {

struct OverlayEnv;
struct ViewScales;

// The controls of the frame and the Scale menu; one left nullptr is skipped.
struct ScaleShiftControls {
    std::array<QLabel*, 6> ScaleLabel{};
    std::array<QLabel*, 3> UnitLabel{};
    QWidget* CmdHin = nullptr;
    QWidget* CmdHout = nullptr;
    QWidget* CmdVin = nullptr;
    QWidget* CmdVout = nullptr;
    QWidget* CmdFullView = nullptr;
    QWidget* Cmdrst = nullptr;
    QWidget* HSpin = nullptr;
    QWidget* VSpinA = nullptr;
    QWidget* VSpinOff = nullptr;
    // Its "Tag" property is "L" while it shows the V-Offset row.
    QWidget* FrmScaleShift = nullptr;
    std::array<QAction*, 9> MenuScaleItem{};
    // Keeps hidden buttons out of the keyboard tab order.
    std::function<void()> SetButtonTabStop;
};

void SetScaleButtonState(const model::Workspace& ws, const ViewScales& vs, ScaleShiftControls& c);

// The label pairs of the frame; each value label is empty with no trace loaded.
void DispHScale(const model::Workspace& ws, ScaleShiftControls& c);
void DispHShift(const model::Workspace& ws, ScaleShiftControls& c);
void DispVScale(const model::Workspace& ws, ScaleShiftControls& c);
void DispVShift(const model::Workspace& ws, ScaleShiftControls& c);
// Every label, both position bars, and in the both-ends mode on the
// combined tabs the fibre length of the combined trace.
void DispScale(OverlayEnv& env, ScaleShiftControls& c);

}  // namespace view
