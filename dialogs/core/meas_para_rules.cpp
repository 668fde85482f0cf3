/*
 * Converts between the integers a trace record stores and the texts a user edits, in both
 * directions. On OK, CheckMeasPara turns the texts into a full set of stored values or names the
 * first refused box, and StoreMeasPara writes such a set into the current record without checking
 * it again, so it must only get values from a check that passed. The preview and the calibration
 * level are computed apart from that path and leave no lasting change in the record.
 */
#include "dialogs/core/meas_para_rules.h"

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

// Mode 2 gives (2 + 10) / 10 = 1.2; a mode outside 0 to 3 gives the normal bound 1.4.
double IorLowerBound(int iorMode) { return iorMode >= 0 && iorMode <= 3 ? (iorMode + 10) / 10.0 : 1.4; }

QString IorRangeMessage(int langOffset, int iorMode) {
    return platform::LoadResString(langOffset + 8157) +
           model::FormatValue(IorLowerBound(iorMode), QStringLiteral("#.0")) +
           platform::LoadResString(langOffset + 8158);
}

CalFactorState ApplyCalFactor(double factor, std::int32_t backscatterRef) {
    CalFactorState s;
    s.Factor = factor;
    // The limit is applied before the texts are made, so both describe the clamped value: 12
    // becomes 9.99 and reads "+9.99".
    if (factor < -kCalFactorLimit) {
        s.Factor = -kCalFactorLimit;
        s.Clamped = true;
    } else if (factor > kCalFactorLimit) {
        s.Factor = kCalFactorLimit;
        s.Clamped = true;
    }
    s.FactorText = PlainFormat(s.Factor, QStringLiteral("0.00"));
    if (s.Factor > 0.0) s.FactorText.prepend(QLatin1Char('+'));
    // The subtraction is done in thousandths of a dB: factor 1.5 with reference 64000 gives (1500
    // - 64000) / 1000 = -62.5. The reference is widened to double first, so the difference cannot
    // overflow an integer.
    const double level = (Milli(s.Factor) - static_cast<double>(backscatterRef)) / 1000.0;
    s.LevelText = PlainFormat(level, QStringLiteral("00.000"));
    if (level > 0.0) s.LevelText.prepend(QLatin1Char('+'));
    return s;
}

CalcPosition ChooseCalcPosition(std::int16_t measMode, std::int16_t shownEvents, std::int16_t mixRows,
                                std::int32_t cursorPos) {
    CalcPosition c;
    // Returning the default leaves Position at -1, which IorPreviewText answers with the
    // asterisks.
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
    // PosToDist takes the workspace, not an index of refraction, so the typed index is put into
    // the current record for this one call. It must be restored before returning, or a mere
    // preview would change the trace and hide the change from StoreMeasPara.
    cur.IOR = ior;
    const double d = model::PosToDist(ws, at.Mode, at.Position);
    cur.IOR = kept;
    return PlainFormat(d, ws.Units.DistFormat);
}

bool MeasBoxesLocked(const model::TraceRecord& cur, std::int16_t measMode, std::int16_t dispMode0) {
    // Both-ends mode lifts only the lock of file kind 1; the state test below still applies to it.
    if ((cur.FileKind == 1 && dispMode0 != model::ModeBothEnds) || cur.FileKind == 7) return true;
    return measMode == model::StepEditEvents || measMode == model::StepHorizontalOffset;
}

namespace {

// Compared as stored integers, so the limits themselves count as inside: for the splice loss 10
// and 9000 pass, while 5 and the unset 0 do not.
bool InRange(std::int32_t stored, double min, double max) { return stored >= Milli(min) && stored <= Milli(max); }

}  // namespace

bool SpliceShowable(std::int32_t stored) { return InRange(stored, kSpliceMin, kSpliceMax); }
bool ReturnLossShowable(std::int32_t stored) { return InRange(stored, kReturnLossMin, kReturnLossMax); }
bool FiberEndShowable(std::int32_t stored) { return InRange(stored, kFiberEndMin, kFiberEndMax); }

ThresholdTexts ShownThresholdTexts(const model::TraceRecord& cur, const analysis::SearchThresholds& inEffect) {
    ThresholdTexts t;
    // A splice threshold outside the range may have a third decimal, which
    // two would round away.
    const bool exactSplice = SpliceShowable(cur.SpliceThreshold) || inEffect.Splice % 10 == 0;
    t.Splice = PlainFormat(inEffect.Splice / 1000.0, exactSplice ? QStringLiteral("0.00") : QStringLiteral("0.000"));
    t.ReturnLoss = model::GeneralNumberText(inEffect.Refl / 1000.0);
    t.FiberEnd = model::GeneralNumberText(inEffect.End / 1000.0);
    return t;
}

MeasParaCheck CheckMeasPara(const MeasParaEntry& e, const model::TraceRecord& cur, int iorMode, int langOffset) {
    MeasParaCheck c;
    MeasParaValues& v = c.Values;
    // Starting from the record's values means that a box skipped below keeps what is stored. The
    // index and the method have no such start, as both are set on every pass.
    v.Splice = cur.SpliceThreshold;
    v.Refl = cur.ReflThreshold;
    v.End = cur.EndThreshold;
    v.Bsl = cur.BSL;
    auto fail = [&](MeasBox box, const QString& message) {
        c.Failed = box;
        c.Message = message;
        return c;
    };
    // A threshold box is read when enabled, unless it still shows, untouched,
    // a value the record does not hold (unset, or outside the range).
    auto read = [](bool enabled, bool edited, bool showable) { return enabled && (edited || showable); };
    if (read(e.SpliceEnabled, e.SpliceEdited, SpliceShowable(cur.SpliceThreshold))) {
        const double x = model::ValDecimalComma(e.Splice);
        if (e.Splice.isEmpty() || x < kSpliceMin || x > kSpliceMax)
            return fail(MeasBox::Splice, platform::LoadResString(langOffset + 8074));
        v.Splice = Milli(x);
    }
    if (read(e.ReturnLossEnabled, e.ReturnLossEdited, ReturnLossShowable(cur.ReflThreshold))) {
        const double x = LeadingNumber(e.ReturnLoss);
        // With the other method the number is stored without a range check, so v.Refl may then lie
        // outside 20 to 60 dB.
        if (e.Method == 0 && (e.ReturnLoss.isEmpty() || x < kReturnLossMin || x > kReturnLossMax))
            return fail(MeasBox::ReturnLoss, platform::LoadResString(langOffset + 8075));
        v.Refl = Milli(x);
    }
    if (read(e.FiberEndEnabled, e.FiberEndEdited, FiberEndShowable(cur.EndThreshold))) {
        const double x = LeadingNumber(e.FiberEnd);
        if (e.FiberEnd.isEmpty() || x < kFiberEndMin || x > kFiberEndMax)
            return fail(MeasBox::FiberEnd, platform::LoadResString(langOffset + 8076));
        v.End = Milli(x);
    }
    {
        // The index has no enabled flag and is checked on every OK. A typed 1.4675 is stored as
        // 1467500.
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
    // Any method other than 0 is stored as 1.
    v.Method = e.Method == 0 ? 0 : 1;
    return c;
}

model::DlgResult StoreMeasPara(model::Workspace& ws, const MeasParaValues& v) {
    model::TraceRecord& cur = ws.CurWaveRec();
    model::MeasCondChanges changed;
    // The comparisons must come before the writes below; afterwards old and new would be equal and
    // no update would be raised.
    changed.ior = v.Ior != cur.IOR;
    changed.thresholdsOrBackscatter =
        v.Splice != cur.SpliceThreshold || v.Refl != cur.ReflThreshold || v.End != cur.EndThreshold || v.Bsl != cur.BSL;
    changed.reflMethod = v.Method != cur.MeasMethod;
    const bool anyChange = model::RaiseUpdateForChanges(ws, changed);

    cur.MeasMethod = v.Method;
    cur.IOR = v.Ior;
    const int slot = ws.SelState.CurWave[0];
    // The slot's own record gets the index too, but only when the current number is a display
    // slot. The thresholds, the calibration factor and the method go to the working record alone.
    if (model::IsDisplaySlot(slot)) ws.WaveRec(slot).IOR = v.Ior;
    cur.SpliceThreshold = v.Splice;
    cur.ReflThreshold = v.Refl;
    cur.EndThreshold = v.End;
    cur.BSL = v.Bsl;
    // Derived from the factor and so renewed with it: reference 64000 and factor 1500 give 62500,
    // the level shown by ApplyCalFactor with the opposite sign.
    cur.BackscatterCoef = cur.BackscatterRef - v.Bsl;
    return anyChange ? model::DlgChanged : model::DlgCancelled;
}

}  // namespace dialogs
