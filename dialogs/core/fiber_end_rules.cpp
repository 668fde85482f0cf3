/*
 * Prepares the fibre end dialog and checks the distance typed into it. SetUpFiberDlg derives the
 * accepted range from trace A, and FiberDlgOk needs that same setup to judge the text. Checks work
 * on positions, while the box and the message show distances. A refused text changes nothing in
 * the workspace.
 */
#include "dialogs/core/fiber_end_rules.h"

#include <algorithm>
#include <cstdint>

#include "dialogs/core/dialog_numbers.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"

namespace dialogs {

namespace {

// The "Both" tab of the both-ends pair.
constexpr std::int16_t kBothTab = 4;

}  // namespace

FiberDlgSetup SetUpFiberDlg(model::Workspace& ws) {
    FiberDlgSetup s;
    s.Text = PlainFormat(model::PosToDist(ws, 2, ws.BothWaveRec().EndPos), ws.Units.DistFormat);
    const int a = ws.SelState.WaveNoA;
    if (model::IsDisplaySlot(a)) {
        const model::TraceRecord& ra = ws.WaveRec(a);
        // The sum is formed in 64 bits so that a large step cannot overflow before the cap. A
        // start of 1000 with a step of 20 gives a minimum of 2000.
        const std::int64_t min = std::int64_t{ra.StartPos} + std::int64_t{50} * ra.PointStep;
        s.FiberEndMin = static_cast<std::int32_t>(std::min<std::int64_t>(min, INT32_MAX));
        s.FiberEndMax = ra.EndPos;
    } else {
        // No trace A: nothing can be accepted.
        s.FiberEndMin = INT32_MAX;
        // With the limits reversed, any position is below the minimum or above the maximum, so
        // FiberDlgOk refuses them all.
        s.FiberEndMax = INT32_MIN;
    }
    s.FiberEndKeyMode = ws.Units.DistKeyMode;
    s.MaxLength = ws.Units.DistMaxLength;
    if (ws.CurWaveRec().ZeroOffset != 0 && ws.CurMeasState().Mode != model::StepHorizontalOffset) {
        s.FiberEndKeyMode += 2;
        s.MaxLength += 1;
    }
    return s;
}

FiberDlgResult FiberDlgOk(model::Workspace& ws, const FiberDlgSetup& setup, const QString& text) {
    FiberDlgResult r;
    const std::int32_t p = model::DistToPos(ws, 1, model::ValDecimalComma(text));
    // Empty text is refused by itself, even if the position it converts to would lie in the range.
    if (text.isEmpty() || p < setup.FiberEndMin || p > setup.FiberEndMax) {
        const int LangOffset = ws.LangOffset;
        const QString& fmt = ws.Units.DistFormat;
        r.Message =
            platform::LoadResString(LangOffset + 8088) + PlainFormat(model::PosToDist(ws, 2, setup.FiberEndMin), fmt) +
            platform::LoadResString(LangOffset + 8089) + PlainFormat(model::PosToDist(ws, 2, setup.FiberEndMax), fmt) +
            ws.Units.UnitText + QStringLiteral(".");
        return r;
    }
    r.Accepted = true;
    // An unchanged end is accepted without Changed, and neither record is written.
    if (p == ws.BothWaveRec().EndPos) return r;
    r.Changed = true;
    ws.BothWaveRec().EndPos = p;
    if (ws.SelState.CurWave[1] == kBothTab) ws.CurWaveRec().EndPos = p;
    return r;
}

}  // namespace dialogs
