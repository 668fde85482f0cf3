/*
 * Setup turns the view start and level offset into texts, and OK turns the edited texts back into
 * shifts. Both use the distance mode kept in the setup, so the number typed is read on the same
 * scale as the number shown. The limits come from the scale state each time OK runs. The typed
 * values are compared with the exact limits, while the horizontal message shows limits moved onto
 * the grid of the distance pattern.
 */
#include "dialogs/core/shift_rules.h"

#include <cmath>

#include "dialogs/core/dialog_numbers.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "view/core/view_scale.h"

namespace dialogs {

ShiftDlgSetup SetUpShiftDlg(const model::Workspace& ws, const view::ViewScales& vs) {
    const model::TraceRecord& cur = ws.CurWaveRec();
    const view::ScaleStateBlock& s = vs.ScaleState;
    ShiftDlgSetup d;
    const bool offsetState = ws.CurMeasState().Mode == model::StepHorizontalOffset;
    d.Mode = offsetState ? 0 : 2;
    // Equal limits leave the view start a single possible value, so there is nothing to shift.
    d.HorizontalInUse = s.MinDistStart != s.MaxDistStart;
    d.Horizontal = PlainFormat(model::PosToDist(ws, d.Mode, cur.ViewStart), ws.Units.DistFormat);
    d.Vertical = PlainFormat(cur.VOffset / 1000.0, ws.Units.LevelFormat);
    d.KeyMode = ws.Units.DistKeyMode;
    d.MaxLength = ws.Units.DistMaxLength;
    // In the horizontal offset state distances count from the trace start, so no room for a sign
    // is added there.
    if (cur.ZeroOffset != 0 && !offsetState) {
        d.KeyMode += 2;
        d.MaxLength += 1;
    }
    d.VerticalMaxLength = static_cast<int>(ws.Units.LevelFormat.size());
    return d;
}

// f x value may land on the wrong side of a whole number: the grid value
// is settled by comparing with the bound itself.
double BoundUp(double lo, int decimals) {
    const double f = std::pow(10.0, decimals);
    double k = std::ceil(f * lo);
    if (k / f < lo) k += 1.0;
    // The product can land just above a whole number: 0.07 x 100 gives slightly more than 7, so
    // ceil returns 8, and this step goes back to 7 because 7 / 100 is not below the bound. A true
    // fraction such as 1.234 stays at 124, giving 1.24.
    if ((k - 1.0) / f >= lo) k -= 1.0;
    return k / f;
}

double BoundDown(double hi, int decimals) {
    const double f = std::pow(10.0, decimals);
    double k = std::floor(f * hi);
    if (k / f > hi) k -= 1.0;
    // The mirror case: 0.29 x 100 gives slightly less than 29, so floor returns 28, and this step
    // restores 29.
    if ((k + 1.0) / f <= hi) k += 1.0;
    return k / f;
}

QString HorizontalRangeMessage(const model::Workspace& ws, double lo, double hi) {
    const int LangOffset = ws.LangOffset;
    const QString& fmt = ws.Units.DistFormat;
    const int d = PatternDecimals(fmt);
    // Rounding the bounds to the nearest value instead could print a limit that ShiftDlgOk then
    // refuses: a lower bound of 1.234 would read 1.23, which is too small.
    return platform::LoadResString(LangOffset + 8047) + PlainFormat(BoundUp(lo, d), fmt) +
           platform::LoadResString(LangOffset + 8048) + PlainFormat(BoundDown(hi, d), fmt) + ws.Units.UnitText +
           platform::LoadResString(LangOffset + 8049);
}

ShiftDlgResult ShiftDlgOk(model::Workspace& ws, view::ViewScales& vs, const ShiftDlgSetup& setup,
                          const QString& horizontal, const QString& vertical) {
    ShiftDlgResult r;
    const view::ScaleStateBlock& s = vs.ScaleState;
    double h = 0.0;
    // When the axis is not in use the text is not even read, so an empty or odd horizontal box
    // cannot block a vertical shift.
    if (setup.HorizontalInUse) {
        h = model::ValDecimalComma(horizontal);
        const double lo = model::PosToDist(ws, setup.Mode, s.MinDistStart);
        const double hi = model::PosToDist(ws, setup.Mode, s.MaxDistStart);
        if (horizontal.isEmpty() || h < lo || h > hi) {
            r.Failed = ShiftBox::Horizontal;
            r.Message = HorizontalRangeMessage(ws, lo, hi);
            return r;
        }
    }
    const double v = LeadingNumber(vertical);
    // Level offsets are stored in thousandths of the dB value typed.
    const double vlo = s.MinLevelOffset / 1000.0;
    const double vhi = s.MaxLevelOffset / 1000.0;
    if (vertical.isEmpty() || v < vlo || v > vhi) {
        const int LangOffset = ws.LangOffset;
        const QString& fmt = ws.Units.LevelFormat;
        r.Failed = ShiftBox::Vertical;
        r.Message = platform::LoadResString(LangOffset + 8050) + PlainFormat(vlo, fmt) +
                    platform::LoadResString(LangOffset + 8051) + PlainFormat(vhi, fmt) +
                    platform::LoadResString(LangOffset + 8052);
        return r;
    }
    // Reached only with both values accepted, so a refused vertical value leaves the horizontal
    // start as it was. The flag is tested again because h is still 0 when the axis is not in use,
    // and applying that would move the view.
    if (setup.HorizontalInUse && view::SetHShift(ws, vs, h)) r.Moved = true;
    if (view::SetVShift(ws, vs, v)) r.Moved = true;
    return r;
}

}  // namespace dialogs
