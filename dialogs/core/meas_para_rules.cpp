#include "dialogs/core/meas_para_rules.h"

#include <algorithm>

#include "slots/slot_ops.h"
#include "dialogs/core/dialog_numbers.h"
#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"

namespace dialogs {

namespace {

// Typed dB values are stored in 0.001 dB, the index x 1,000,000.
std::int32_t Milli(double v) { return model::RoundToInt32(v * 1000.0); }

}  // namespace

double IorLowerBound(int iorMode) { return iorMode >= 0 && iorMode <= 3 ? (iorMode + 10) / 10.0 : 1.4; }

QString IorRangeMessage(int langOffset, int iorMode) {
    return platform::LoadResString(langOffset + 8157) +
           model::FormatValue(IorLowerBound(iorMode), QStringLiteral("#.0")) +
           platform::LoadResString(langOffset + 8158);
}

CalFactorState ApplyCalFactor(double factor, std::int32_t backscatterRef) {
    CalFactorState s;
    s.Factor = factor;
    if (factor < -kCalFactorLimit) {
        s.Factor = -kCalFactorLimit;
        s.Clamped = true;
    } else if (factor > kCalFactorLimit) {
        s.Factor = kCalFactorLimit;
        s.Clamped = true;
    }
    s.FactorText = PlainFormat(s.Factor, QStringLiteral("0.00"));
    if (s.Factor > 0.0) s.FactorText.prepend(QLatin1Char('+'));
    const double level = (Milli(s.Factor) - static_cast<double>(backscatterRef)) / 1000.0;
    s.LevelText = PlainFormat(level, QStringLiteral("00.000"));
    if (level > 0.0) s.LevelText.prepend(QLatin1Char('+'));
    return s;
}

CalcPosition ChooseCalcPosition(std::int16_t measMode, std::int16_t shownEvents, std::int16_t mixRows,
                                std::int32_t cursorPos) {
    CalcPosition c;
    if ((measMode == model::StepEventTable && shownEvents == 0) || (measMode == model::StepMixTable && mixRows == 0))
        return c;
    c.Position = cursorPos;
    c.Mode = measMode == model::StepHorizontalOffset ? 0 : 2;
    return c;
}

QString IorPreviewText(model::Workspace& ws, const CalcPosition& at, std::int32_t ior) {
    if (at.Position < 0) return QString::fromLatin1(kNoCalcText);
    model::TraceRecord& cur = ws.CurWaveRec();
    const std::int32_t kept = cur.IOR;
    cur.IOR = ior;
    const double d = model::PosToDist(ws, at.Mode, at.Position);
    cur.IOR = kept;
    return PlainFormat(d, ws.Units.DistFormat);
}

bool MeasBoxesLocked(const model::TraceRecord& cur, std::int16_t measMode, std::int16_t dispMode0) {
    if ((cur.FileKind == 1 && dispMode0 != model::ModeBothEnds) || cur.FileKind == 7) return true;
    return measMode == model::StepEditEvents || measMode == model::StepHorizontalOffset;
}

ShownThresholds ThresholdsInRange(const analysis::SearchThresholds& inEffect) {
    return {std::clamp(inEffect.Splice / 1000.0, kSpliceMin, kSpliceMax),
            std::clamp(inEffect.Refl / 1000.0, kReturnLossMin, kReturnLossMax),
            std::clamp(inEffect.End / 1000.0, kFiberEndMin, kFiberEndMax)};
}

MeasParaCheck CheckMeasPara(const MeasParaEntry& e, const model::TraceRecord& cur, const ShownThresholds& shown,
                            int iorMode, int langOffset) {
    MeasParaCheck c;
    MeasParaValues& v = c.Values;
    v.Splice = cur.SpliceThreshold;
    v.Refl = cur.ReflThreshold;
    v.End = cur.EndThreshold;
    v.Bsl = cur.BSL;
    auto fail = [&](MeasBox box, const QString& message) {
        c.Failed = box;
        c.Message = message;
        return c;
    };
    if (e.SpliceEnabled) {
        const double x = model::ValDecimalComma(e.Splice);
        if (e.Splice.isEmpty() || x < kSpliceMin || x > kSpliceMax)
            return fail(MeasBox::Splice, platform::LoadResString(langOffset + 8074));
        v.Splice = Milli(x);
    }
    if (e.ReturnLossEnabled) {
        const double x = LeadingNumber(e.ReturnLoss);
        if (e.Method == 0 && (e.ReturnLoss.isEmpty() || x < kReturnLossMin || x > kReturnLossMax))
            return fail(MeasBox::ReturnLoss, platform::LoadResString(langOffset + 8075));
        v.Refl = Milli(x);
    }
    if (e.FiberEndEnabled) {
        const double x = LeadingNumber(e.FiberEnd);
        if (e.FiberEnd.isEmpty() || x < kFiberEndMin || x > kFiberEndMax)
            return fail(MeasBox::FiberEnd, platform::LoadResString(langOffset + 8076));
        v.End = Milli(x);
    }
    {
        const double x = model::ValDecimalComma(e.Ior);
        if (e.Ior.isEmpty() || x < IorLowerBound(iorMode) || x > kIorMax)
            return fail(MeasBox::Ior, IorRangeMessage(langOffset, iorMode));
        v.Ior = model::RoundToInt32(x * 1000000.0);
    }
    if (e.CalFactorEnabled) {
        const double x = model::ValDecimalComma(e.CalFactor);
        if (e.CalFactor.isEmpty() || x < -kCalFactorLimit || x > kCalFactorLimit)
            return fail(MeasBox::CalFactor, platform::LoadResString(langOffset + 8077));
        v.Bsl = Milli(x);
    }
    // A stored threshold the box could not show (unset, or outside the
    // range) stays while the box reads what it showed instead: the file
    // keeps its value and the search is unchanged.
    auto keepStored = [](std::int32_t& value, std::int32_t stored, double shownDb, double min, double max) {
        const bool showable = stored >= Milli(min) && stored <= Milli(max);
        if (!showable && value == Milli(shownDb)) value = stored;
    };
    keepStored(v.Splice, cur.SpliceThreshold, shown.Splice, kSpliceMin, kSpliceMax);
    keepStored(v.Refl, cur.ReflThreshold, shown.ReturnLoss, kReturnLossMin, kReturnLossMax);
    keepStored(v.End, cur.EndThreshold, shown.FiberEnd, kFiberEndMin, kFiberEndMax);
    v.Method = e.Method == 0 ? 0 : 1;
    return c;
}

model::DlgResult StoreMeasPara(model::Workspace& ws, const MeasParaValues& v) {
    model::TraceRecord& cur = ws.CurWaveRec();
    model::MeasCondChanges changed;
    changed.ior = v.Ior != cur.IOR;
    changed.thresholdsOrBackscatter =
        v.Splice != cur.SpliceThreshold || v.Refl != cur.ReflThreshold || v.End != cur.EndThreshold || v.Bsl != cur.BSL;
    changed.reflMethod = v.Method != cur.MeasMethod;
    const bool anyChange = model::RaiseUpdateForChanges(ws, changed);

    cur.MeasMethod = v.Method;
    cur.IOR = v.Ior;
    const int slot = ws.SelState.CurWave[0];
    if (model::IsDisplaySlot(slot)) ws.WaveRec(slot).IOR = v.Ior;
    cur.SpliceThreshold = v.Splice;
    cur.ReflThreshold = v.Refl;
    cur.EndThreshold = v.End;
    cur.BSL = v.Bsl;
    cur.BackscatterCoef = cur.BackscatterRef - v.Bsl;
    return anyChange ? model::DlgChanged : model::DlgCancelled;
}

}  // namespace dialogs
