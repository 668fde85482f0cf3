/*
 * Setup picks one of three cases and records it with the position at load and the distance modes
 * for showing and typing. OK takes that same setup back, so the text is converted, range-checked,
 * compared and snapped by the case chosen at opening. Neither step writes to the workspace: the
 * outcome travels in the result alone, where Changed and Position are filled only after the range
 * check has passed.
 */
#include "dialogs/core/marker_pos_rules.h"

#include <cmath>

#include "dialogs/core/dialog_numbers.h"
#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"

namespace dialogs {

MarkerDlgSetup SetUpMarkerDlg(const model::Workspace& ws) {
    const model::TraceRecord& cur = ws.CurWaveRec();
    const model::SelStateBlock& sel = ws.SelState;
    MarkerDlgSetup s;
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] == model::ViewFiberEnd) {
        s.Case = MarkerCase::FiberEnd;
        // The marker is edited relative to the zero offset: marker 500 with offset 100 loads as
        // 400, and mode 0 then shows it without taking the offset off a second time.
        s.LoadPos = cur.Markers[0] - cur.ZeroOffset;
        s.ShowMode = 0;
        s.EntryMode = 0;
        s.Snap = false;
        s.Title = QString::number(sel.CurWave[0] + 1);
    } else if (ws.CurMeasState().Mode == model::StepHorizontalOffset) {
        s.Case = MarkerCase::ZeroCursor;
        s.LoadPos = cur.ZeroOffset;
        s.ShowMode = 0;
        s.EntryMode = 0;
    } else {
        // A marker index outside 0 to 5 loads position 0 instead of reading past the array;
        // MarkerName gives it an empty title.
        s.LoadPos = cur.CurMarker >= 0 && cur.CurMarker < 6 ? cur.Markers[cur.CurMarker] : 0;
        s.Title = MarkerName(cur.CurMarker, cur.MarkerMode);
    }
    s.Text = PlainFormat(model::PosToDist(ws, s.ShowMode, s.LoadPos), ws.Units.DistFormat);
    s.KeyMode = ws.Units.DistKeyMode;
    s.MaxLength = ws.Units.DistMaxLength;
    // A distance counted from a zero offset may be negative: room for a sign.
    if (cur.ZeroOffset != 0 && s.Case != MarkerCase::ZeroCursor) {
        s.KeyMode += 2;
        s.MaxLength += 1;
    }
    return s;
}

QString MarkerName(int k, std::int16_t markerMode) {
    switch (k) {
    case 0: return QStringLiteral("*");
    case 1: return markerMode == 2 ? QStringLiteral("X") : QStringLiteral("X1");
    case 2: return QStringLiteral("X2");
    case 3: return QStringLiteral("X3");
    case 4: return QStringLiteral("X4");
    case 5: return QStringLiteral("V");
    default: return QString();
    }
}

double SnapToGrid(std::int32_t p, double snapDist) {
    // Written as a negation so that a NaN step also counts as no grid.
    if (!(snapDist > 0.0)) return p;
    // Half a step is added before the floor: with step 4, position 9 gives 11, then k = 2 and the
    // result 8, while position 10 gives 12, then k = 3 and the result 12.
    const double q = model::RoundHalfEven(p + snapDist / 2.0);
    const double k = std::floor(q / snapDist);
    return model::RoundHalfEven(k * snapDist);
}

MarkerDlgResult MarkerDlgOk(const model::Workspace& ws, const MarkerDlgSetup& setup, const QString& text,
                            double snapDist) {
    const model::TraceRecord& cur = ws.CurWaveRec();
    MarkerDlgResult r;
    const std::int32_t p = model::DistToPos(ws, setup.EntryMode, model::ValDecimalComma(text));
    // The fibre-end marker is typed from the zero offset but lies on the trace.
    const std::int64_t tested = setup.Case == MarkerCase::FiberEnd ? std::int64_t{p} + cur.ZeroOffset : p;
    if (text.isEmpty() || tested < cur.StartPos || tested > cur.EndPos) {
        const int LangOffset = ws.LangOffset;
        // The bounds are worded on the scale the user types in: from the trace start for the zero
        // cursor, from the zero offset for the markers.
        const int mode = setup.Case == MarkerCase::ZeroCursor ? 0 : 2;
        const QString& fmt = ws.Units.DistFormat;
        r.Message = platform::LoadResString(LangOffset + (setup.Case == MarkerCase::ZeroCursor ? 8081 : 8084)) +
                    PlainFormat(model::PosToDist(ws, mode, cur.StartPos), fmt) +
                    platform::LoadResString(LangOffset + 8085) +
                    PlainFormat(model::PosToDist(ws, mode, cur.EndPos), fmt) + ws.Units.UnitText +
                    platform::LoadResString(LangOffset + 8086);
        return r;
    }
    r.Accepted = true;
    // Compared before the snap, so text that gives the loaded position again moves nothing, even
    // when that position lies off the grid.
    if (p == setup.LoadPos) return r;
    r.Changed = true;
    r.Position = setup.Snap ? SnapToGrid(p, snapDist) : p;
    return r;
}

}  // namespace dialogs
