/*
 * Formats a trace record into a fixed array of texts, where the index of an entry is its row in
 * the window. SamplingRecordA and SamplingRecordB choose the records, and DispSamplingInfo is then
 * run on one record at a time. The units, language and display mode come from the workspace, while
 * the measured values come from the record passed in. A row that does not apply stays an empty
 * string, so the later rows keep their places.
 */
#include "dialogs/core/sampling_info_rules.h"

#include <cstdlib>

#include "dialogs/core/block_info_rules.h"
#include "dialogs/core/dialog_numbers.h"
#include "dialogs/core/header_rules.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"

namespace dialogs {

namespace {

QString TwoDigits(long value) {
    // The absolute value is padded before the sign is added, so -5 becomes "-05" and not "-5";
    // longer numbers are left whole.
    const QString abs = QString::number(std::labs(value)).rightJustified(2, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + abs : abs;
}

}  // namespace

bool SamplingTwoColumns(const model::Workspace& ws) { return ws.SelState.DispMode[0] == model::ModeBothEnds; }

const model::TraceRecord* SamplingRecordA(const model::Workspace& ws) {
    return SamplingTwoColumns(ws) ? &ws.WaveRec(ws.SelState.WaveNoA) : &ws.CurWaveRec();
}

const model::TraceRecord* SamplingRecordB(const model::Workspace& ws) {
    // Null tells the caller that there is no second column, so it must be tested before use.
    return SamplingTwoColumns(ws) ? &ws.WaveRec(ws.SelState.WaveNoB) : nullptr;
}

SamplingColumn DispSamplingInfo(const model::Workspace& ws, const model::TraceRecord& rec, int dateFormat) {
    const int LangOffset = ws.LangOffset;
    auto S = [LangOffset](int n) { return platform::LoadResString(LangOffset + n); };
    const model::UnitFormatState& u = ws.Units;
    auto dist = [&](int mode, std::int32_t pos) {
        // The parameter form of the conversion is used because the record may not be the current
        // trace, whose offset and index would give wrong distances for it.
        return PlainFormat(model::PosToDistParam(u, rec.ZeroOffset, rec.IOR, mode, pos), u.DistFormat) + u.UnitText;
    };
    auto plural = [&](std::int32_t n, int unit) {
        // The plural ending is added from 2 upwards; 0 and 1 go without it.
        return QString::number(n) + S(unit) + (n > 1 ? S(3921) : QString());
    };

    SamplingColumn c;
    c[0] = model::ByteToStr(rec.OpticalUnit);
    c[1] = PlainFormat(rec.Wavelength, QStringLiteral("#000")) +
           (rec.SingleModeFiber != 0 ? QStringLiteral("nm(SM)") : QStringLiteral("nm(GI)"));
    c[2] = dist(0, rec.AcqRange);
    if (rec.AcqRangeMode == 0) c[2] += QLatin1Char('(') + S(3918) + QLatin1Char(')');
    c[3] = QString::number(rec.PulseWidth) + QStringLiteral("ns");
    c[4] = dist(2, rec.SmpStart);
    c[5] = dist(2, rec.SmpEnd);
    c[6] = dist(0, rec.SmpRes);
    // In normal mode a dispersion view decides this text alone, whatever analysis mode the record
    // holds.
    if (ws.SelState.DispMode[0] == model::ModeNormal && ws.SelState.DispMode[1] != 0)
        c[7] = S(3926);
    else
        c[7] = S(rec.AnalysisMode == 2 ? 3919 : 3918);
    // File kind 7 leaves both averaging rows empty.
    if (rec.FileKind != 7) {
        c[8] = plural(rec.Averages, 3920);
        c[9] = plural(rec.AverageTime, 3922);
    }
    switch (rec.AttenuatorMode) {
    case 0:
    case 4: c[10] = S(3923); break;
    case 1: c[10] = S(3924); break;
    case 2:
    case 3:
        // The attenuation is stored in thousandths of a dB, so 12500 is shown as 12.5. Modes 2 and
        // 3 differ only in the bracketed text added for mode 2; a mode not listed leaves the row
        // empty.
        c[10] = PlainFormat(rec.Attenuator / 1000.0, QStringLiteral("#0.0")) + QStringLiteral("dB");
        if (rec.AttenuatorMode == 2) c[10] += QLatin1Char('(') + S(3918) + QLatin1Char(')');
        break;
    default: break;
    }
    c[11] = BlockDateText(dateFormat, ws.LangOffset, rec.DateTime) + QLatin1Char(' ') + TwoDigits(rec.DateTime[4]) +
            QLatin1Char(':') + TwoDigits(rec.DateTime[5]);
    // Shown in a plain-text label, so an "&" stands for itself.
    c[12] = model::ByteToStr(rec.Title, kTitleSpan);
    return c;
}

}  // namespace dialogs
