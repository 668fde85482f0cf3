// The Trace Summary and Fiber Acceptance row builders.
#include <cmath>
#include <cstring>
#include <utility>

#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "report/core/event_matching.h"
#include "report/core/report_state.h"
#include "report/core/row_list.h"

namespace report {

namespace {

// The marker 2147483647 is exactly representable as a double and is assigned, not computed, so an
// exact comparison finds it.
bool IsNo(double v) { return v == kNoValueD; }

}  // namespace

// --- Trace Summary ---

void TraceSummaryBuilder::AddTraceSummaryRow(int slot) {
    // An invalid slot adds no row and reports nothing, so the row count can be lower than the
    // number of calls.
    if (!model::IsDisplaySlot(slot)) return;
    const model::TraceRecord& r = st_.Ws.WaveRec(slot);
    const int m = st_.GetReportDistMode();
    TraceSummaryRow row;
    row.WaveNo = GetFiberNo(static_cast<std::int16_t>(slot));
    row.FileName = model::FileNameOf(r);
    row.Wavelength = static_cast<std::int16_t>(r.Wavelength);
    row.Range = model::PosToDistRecord(st_.Ws, slot, m, r.AcqRange);
    row.PulseWidth = r.PulseWidth;
    // The index is stored as an integer in millionths: 1467000 becomes 1.467.
    row.IOR = r.IOR / 1000000.0;
    row.Averages = r.Averages;
    row.AverageTime = r.AverageTime;
    // The size of row.Date sets how many bytes are copied, so DateTime must hold at least that
    // many.
    std::memcpy(row.Date.data(), r.DateTime, sizeof row.Date);
    // The marker is tested before the conversion, which would otherwise treat it as a position and
    // return a plausible-looking distance.
    row.FiberLength =
        r.FiberEndPos == model::kNoValue ? kNoValueD : model::PosToDistRecord(st_.Ws, slot, m + 2, r.FiberEndPos);
    double loss = static_cast<double>(r.TotalLoss);
    if (!IsNo(loss)) loss /= 1000.0;
    // Both bounds are inclusive: a raw 65535 stays 65.535, while 70000 or -1 turns into the
    // no-value.
    row.TotalLoss = loss < 0.0 || loss > 65.535 ? kNoValueD : loss;
    // No marker test is needed here: a raw 2147483647 becomes 2147483.647, which the range test
    // below turns back into the no-value.
    const double torl = static_cast<double>(r.TotalReturnLoss) / 1000.0;
    row.TotalReturnLoss = torl < 0.0 || torl > 99.999 ? kNoValueD : torl;
    row.TORLFlag = r.TORLFlag;
    row.AcqRange = r.AcqRange;
    traceSummary_.push_back(row);
}

bool TraceSummaryBuilder::GetTraceSummaryRow(int n, TraceSummaryRow& row) const {
    return CopyRow(traceSummary_, n, row);
}

void TraceSummaryBuilder::GetTraceSummaryHeadings(std::array<QString, 31>& h) const {
    // Elements 0, 1, 13, 15, 19 and 21 get no text below, nor does 3 in Japanese, so a reused
    // array would keep old headings there without this.
    h.fill(QString());
    const QString unit = QLatin1Char('(') + st_.GetReportDistUnit() + QLatin1Char(')');
    if (st_.Ws.LangOffset == platform::kLangJapanese) {
        h[2] = st_.Res(6759) + st_.Res(6758);
    } else {
        h[2] = st_.Res(6759);
        h[3] = st_.Res(6758);
    }
    h[4] = st_.Res(6760);
    h[5] = st_.Res(6754);
    h[6] = QStringLiteral("(nm)");
    h[7] = st_.Res(6825);
    h[8] = st_.Res(6753);
    h[9] = unit;
    h[10] = st_.Res(6751);
    h[11] = st_.Res(6752);
    h[12] = QStringLiteral("(nsec)");
    h[14] = st_.Res(6730);
    h[16] = st_.Res(6731);
    h[17] = st_.Res(6755) + QLatin1Char('/') + st_.Res(6756);
    h[18] = QStringLiteral("(sec)");
    h[20] = st_.Res(6724);
    h[22] = st_.Res(6761);
    h[23] = st_.Res(6754);
    h[24] = unit;
    h[25] = st_.Res(6746);
    h[26] = st_.Res(6748);
    h[27] = QStringLiteral("(dB)");
    h[28] = st_.Res(6746);
    h[29] = st_.Res(6744);
    h[30] = st_.Res(6745);
}

SiteNames RowBuilder::SitesOf(int slot) const {
    auto s = static_cast<std::int16_t>(slot);
    SiteNames names;
    st_.GetSiteNames(s, names);
    return names;
}

// The names are returned as well, so a caller can make further picks from the same set, as the
// Fiber Acceptance header does.
SiteNames RowBuilder::PickSites(int slot, ReportHeader& header) const {
    SiteNames names = SitesOf(slot);
    st_.PickNear(names, 1, header.SiteA);
    st_.PickFar(names, 2, header.SiteB);
    return names;
}

// The rows may come from several slots, so slot 0 stands for the whole table. Unlike PickSites,
// this takes the settings' text for UseSiteInfo 2 and the reference names for every other value, 0
// included.
void TraceSummaryBuilder::GetTraceSummaryReportHeader(ReportHeader& header) const {
    const SiteNames names = SitesOf(0);
    header.SiteA = st_.Settings.ReportSiteSetting[1].UseSiteInfo == 2 ? names.TextNear : names.RefNear;
    header.SiteB = st_.Settings.ReportSiteSetting[2].UseSiteInfo == 2 ? names.TextFar : names.RefFar;
}

// --- Fiber Acceptance ---

double FiberAcceptanceBuilder::CalcNonConnectorEventAverage(int slot) const {
    if (!model::IsDisplaySlot(slot)) return kNoValueD;
    const model::TraceRecord& r = st_.Ws.WaveRec(slot);
    const int first = GetFirstEventAfterStart(r);
    if (first < 0) return kNoValueD;
    const std::int16_t count = r.EventCount;
    // The loop ends one short of what GetFiberEndEventNo returns. If that equals first, no event
    // is visited, n stays 0 and the result is the no-value.
    const int last = GetFiberEndEventNo(r.Events, count) - 1;
    double sum = 0.0;
    int n = 0;
    for (int i = first; i <= last; ++i) {
        const model::EventEntry& e = r.Events[i];
        // Type 1 is left out only when it has a return loss; without one its splice loss still
        // counts.
        if (e.EventType == 1 && e.ReturnLoss != model::kNoValue) continue;
        if (e.EventType == 4) continue;
        // Losses are stored in thousandths of a dB. Events with 100, the no-value and 300 give 0.1
        // and 0.3 with n = 2, so the average is 0.2.
        const double v = ScaleValue(e.SpliceLoss, 1000.0);
        if (IsNo(v)) continue;
        sum += v;
        ++n;
    }
    return n > 0 ? sum / n : kNoValueD;
}

void FiberAcceptanceBuilder::AddFiberAcceptanceRow(int slot) {
    // Only the A->B slots are accepted, because the B->A partner is read at slot + 4, at most 7.
    if (slot < 0 || slot > 3) return;
    const model::TraceRecord& a = st_.Ws.WaveRec(slot);
    const model::TraceRecord& b = st_.Ws.WaveRec(slot + 4);
    const int m = st_.GetReportDistMode();
    FiberAcceptanceRow row;
    row.WaveNo = GetFiberNo(static_cast<std::int16_t>(slot));
    row.FiberName = st_.FiberNameOf(slot);
    row.LossAtoB = ScaleValue(a.TotalLoss, 1000.0);
    row.LossBtoA = ScaleValue(b.TotalLoss, 1000.0);
    // The marker is an ordinary number, so one missing direction must be caught before the
    // arithmetic; averaged with 3.5 dB it would give a loss of about a billion.
    if (IsNo(row.LossAtoB) || IsNo(row.LossBtoA)) {
        row.LossAvg = row.LossAvsDiff = kNoValueD;
    } else {
        row.LossAvg = (row.LossAtoB + row.LossBtoA) / 2.0;
        row.LossAvsDiff = std::fabs(row.LossAtoB - row.LossBtoA);
    }
    // Zero keeps both lengths defined when a fibre end is missing, since the test for AvgLoss
    // reads them on that path too.
    double lengthA = 0.0, lengthB = 0.0;
    if (a.FiberEndPos == model::kNoValue || b.FiberEndPos == model::kNoValue) {
        row.AvgLength = kNoValueD;
    } else {
        lengthA = model::PosToDistRecord(st_.Ws, slot, m + 2, a.FiberEndPos);
        lengthB = model::PosToDistRecord(st_.Ws, slot + 4, m + 2, b.FiberEndPos);
        row.AvgLength = (lengthA + lengthB) / 2.0;
    }
    // A fibre without length has no loss per distance.
    if (IsNo(row.AvgLength) || IsNo(row.LossAtoB) || IsNo(row.LossBtoA) || lengthA == 0.0 || lengthB == 0.0) {
        row.AvgLoss = kNoValueD;
    } else {
        // Each direction is divided by its own length before the two are averaged. With 3.5 and
        // 3.6 dB over 10 km this gives 350 and 360, so 355; the even DistUnit 0 (km) then scales
        // it to 0.355 dB/km. Odd units keep the factor of 1000, so the result is per 1000 units of
        // length.
        row.AvgLoss = (row.LossAtoB * 1000.0 / lengthA + row.LossBtoA * 1000.0 / lengthB) / 2.0;
        if (st_.Ws.Units.DistUnit % 2 == 0) row.AvgLoss /= 1000.0;
    }
    row.LossAvgAtoB = CalcNonConnectorEventAverage(slot);
    row.LossAvgBtoA = CalcNonConnectorEventAverage(slot + 4);
    row.LossBiAvg =
        IsNo(row.LossAvgAtoB) || IsNo(row.LossAvgBtoA) ? kNoValueD : (row.LossAvgAtoB + row.LossAvgBtoA) / 2.0;
    fiberAcceptance_.push_back(row);
}

bool FiberAcceptanceBuilder::GetFiberAcceptanceRow(int n, FiberAcceptanceRow& row) const {
    return CopyRow(fiberAcceptance_, n, row);
}

void FiberAcceptanceBuilder::AddFiberAcceptanceStatRows(FiberAcceptanceStatRows& out) const {
    // Without fibre rows the caller's rows stay as they were.
    if (fiberAcceptance_.empty()) return;
    FiberAcceptanceStatRows rows;
    // Copying the first fibre row gives fields outside the table below, such as WaveNo, that row's
    // values. Row 0 becomes the maximum, row 1 the minimum and row 2 the average.
    rows.fill(fiberAcceptance_.front());
    rows[0].FiberName = st_.Res(6773);
    rows[1].FiberName = st_.Res(6774);
    rows[2].FiberName = st_.Res(6772);
    // A new double field must be added here too, or all three statistics rows would show the first
    // fibre's value for it.
    double FiberAcceptanceRow::*const fields[] = {
        &FiberAcceptanceRow::LossAvg,     &FiberAcceptanceRow::LossAtoB,    &FiberAcceptanceRow::LossBtoA,
        &FiberAcceptanceRow::LossAvsDiff, &FiberAcceptanceRow::AvgLength,   &FiberAcceptanceRow::AvgLoss,
        &FiberAcceptanceRow::LossBiAvg,   &FiberAcceptanceRow::LossAvgAtoB, &FiberAcceptanceRow::LossAvgBtoA};
    const auto n = static_cast<std::int16_t>(fiberAcceptance_.size());
    for (double FiberAcceptanceRow::*f : fields) {
        // The column is 1-based to suit AverageValue; element 0 is unused and stays the no-value.
        std::vector<double> column(static_cast<std::size_t>(n) + 1, kNoValueD);
        // MaxValue and MinValue skip the no-value, so the first measured value replaces this
        // start. A column of 0.2, the no-value and 0.4 gives 0.4, 0.2 and an average of 0.3.
        double mx = kNoValueD, mn = kNoValueD;
        for (int i = 1; i <= n; ++i) {
            const double v = fiberAcceptance_[static_cast<std::size_t>(i - 1)].*f;
            column[static_cast<std::size_t>(i)] = v;
            mx = MaxValue(mx, v);
            mn = MinValue(mn, v);
        }
        // AverageValue takes its start index by non-const reference, so a variable is needed
        // rather than a literal.
        std::int16_t first = 1;
        rows[0].*f = mx;
        rows[1].*f = mn;
        rows[2].*f = AverageValue(column, n, first);
    }
    out = rows;
}

void FiberAcceptanceBuilder::GetFiberAcceptanceHeadings(std::array<QString, 35>& h) const {
    h.fill(QString());
    const QString dB = QStringLiteral("(dB)");
    h[1] = st_.GetFiberNameHeading();
    const bool japanese = st_.Ws.LangOffset == platform::kLangJapanese;
    // The columns keep the order of the field table in AddFiberAcceptanceStatRows; the fifth is
    // therefore a length and the sixth a loss per distance.
    const QString lines[9][3] = {
        {st_.Res(6748), st_.Res(6763), dB},
        {st_.Res(6748), st_.Res(6764), dB},
        {st_.Res(6748), st_.Res(6765), dB},
        {st_.Res(6767), st_.Res(6768), dB},
        {st_.Res(6763), st_.Res(6781), QLatin1Char('(') + st_.GetReportDistUnit() + QLatin1Char(')')},
        {st_.Res(6763), st_.Res(6769) + st_.Res(6748),
         QStringLiteral("(dB/") + st_.GetLossDistUnit() + QLatin1Char(')')},
        {st_.Res(6748), st_.Res(6770) + st_.Res(6763), dB},
        {st_.Res(6748), st_.Res(6764), dB},
        {st_.Res(6748), st_.Res(6765), dB},
    };
    // Column c starts at element 4 + 3 * c, so the nine columns fill 4 to 30 and leave 31 onwards
    // for the last two headings.
    for (int c = 0; c < 9; ++c)
        for (int l = 0; l < 3; ++l) h[static_cast<std::size_t>(4 + 3 * c + l)] = lines[c][l];
    // Japanese reverses the first two lines of columns 0 and 6. This works on final positions, so
    // it must follow the loop.
    if (japanese) {
        std::swap(h[4], h[5]);
        std::swap(h[22], h[23]);
    }
    h[31] = st_.Res(6777);
    h[34] = st_.Res(6778);
}

void FiberAcceptanceBuilder::GetFiberAcceptanceReportHeader(int wave, ReportHeader& header) const {
    auto s = static_cast<std::int16_t>(wave);
    if (s < 0 || s > 3) return;
    const SiteNames names = PickSites(s, header);
    // The file's near name is set before the pick; in the reverse order it would overwrite the
    // picked name.
    header.ForwardFrom = names.FileNear;
    st_.PickNear(names, 1, header.ForwardFrom);
    // The B->A trace starts at the far site, so its own near name is picked, under the setting of
    // site 2.
    st_.PickNear(SitesOf(s + 4), 2, header.BackwardFrom);
    header.Wavelength = static_cast<std::int16_t>(st_.Ws.WaveRec(s).Wavelength);
}

}  // namespace report
