// The rules of the shift dialog without its widgets: the starts shown, the
// ranges allowed, the range messages, and OK applying both shifts.
#pragma once

#include <QString>
#include <cstdint>

#include "model/model_fwd.h"

namespace view {
struct ViewScales;
}

namespace dialogs {

struct ShiftDlgSetup {
    int Mode = 2;                 // PosToDist mode: 0 in the horizontal offset state, else 2
    bool HorizontalInUse = true;  // false when the whole axis fits the view
    QString Horizontal;           // the view start as a distance
    QString Vertical;             // the vertical start in dB
    int KeyMode = 1;              // NumKeyCheck mode of the horizontal box
    int MaxLength = 0;
    int VerticalMaxLength = 0;  // as many characters as the level pattern has
};
ShiftDlgSetup SetUpShiftDlg(const model::Workspace& ws, const view::ViewScales& vs);

// The horizontal range message. Its bounds are put on the grid of the
// distance pattern inwards (the lower one up, the upper one down), so that
// both can be typed and are accepted.
QString HorizontalRangeMessage(const model::Workspace& ws, double lo, double hi);
// The grid bound of the message: the smallest (up) or largest (down) value
// with `decimals` decimals that still lies within the bound.
double BoundUp(double lo, int decimals);
double BoundDown(double hi, int decimals);

enum class ShiftBox { None, Horizontal, Vertical };
struct ShiftDlgResult {
    ShiftBox Failed = ShiftBox::None;
    QString Message;
    bool Moved = false;  // either start changed
};
// OK: checks the horizontal value (when in use), then the vertical one; only
// when both pass are they applied (horizontal first) through the view's
// shifts.
ShiftDlgResult ShiftDlgOk(model::Workspace& ws, view::ViewScales& vs, const ShiftDlgSetup& setup,
                          const QString& horizontal, const QString& vertical);

}  // namespace dialogs
