// Trace Summary and Fiber Acceptance rows, the patch-cord fibre start and
// the header parts' choice of site names.
#include <cmath>
#include <cstring>
#include <utility>

#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "report/core/event_matching.h"
#include "report/core/report_state.h"
#include "report/core/row_list.h"

namespace report {

namespace {

// An exact comparison is enough because kNoValueD is assigned, not computed. It has to come before
// any arithmetic on the value, which would change the marker.
bool IsNo(double v) { return v == kNoValueD; }

}  // namespace

// LangOffset shifts the whole block of text numbers, so callers use the same number in every
// language.
QString ReportState::Res(int n) const { return platform::LoadResString(static_cast<int>(Ws.LangOffset) + n); }

// Chooses the near-end name by the site's setting. Any setting other than 0..2 leaves the field as
// it was, so a caller can store a default in it first.
void ReportState::PickNear(const SiteNames& names, int site, QString& field) const {
    switch (Settings.ReportSiteSetting[static_cast<std::size_t>(site)].UseSiteInfo) {
    case 0: field = names.FileNear; break;
    case 1: field = names.RefNear; break;
    case 2: field = names.TextNear; break;
    default: break;
    }
}

void ReportState::PickFar(const SiteNames& names, int site, QString& field) const {
    switch (Settings.ReportSiteSetting[static_cast<std::size_t>(site)].UseSiteInfo) {
    case 0: field = names.FileFar; break;
    case 1: field = names.RefFar; break;
    case 2: field = names.TextFar; break;
    default: break;
    }
}

// Moves the trace's zero point to event n, counted from 1, so n = 2 takes the position of
// Events[1]. An n of 0 or less means nothing to move and counts as success. Returns -1 for success
// and 0 for failure.
std::int16_t ReportState::SetPatchCordEnd(model::TraceRecord& rec, const std::int16_t& n) {
    if (n <= 0) return -1;
    // Event n must have another event after it: with EventCount 5, n = 4 is accepted and n = 5
    // fails. On failure ZeroOffset is unchanged and the job's error code holds the reason.
    if (n >= rec.EventCount || n > model::kMaxEvents) {
        Job.ReportErrorCode = kErrPatchCordEvent;
        return 0;
    }
    rec.ZeroOffset = rec.Events[n - 1].Position[0];
    return -1;
}

// --- Trace Summary ---

void ReportState::AddTraceSummaryRow(int slot) {
    // A slot that is not a display slot adds no row, so the number of rows can be smaller than the
    // number of calls.
    if (!model::IsDisplaySlot(slot)) return;
    const model::TraceRecord& r = Ws.WaveRec(slot);
    const int m = GetReportDistMode();
    TraceSummaryRow row;
    row.WaveNo = GetFiberNo(static_cast<std::int16_t>(slot));
    row.FileName = model::ByteToStr(r.FileName);
    row.Wavelength = static_cast<std::int16_t>(r.Wavelength);
    row.Range = model::PosToDistRecord(Ws, slot, m, r.AcqRange);
    row.PulseWidth = r.PulseWidth;
    row.IOR = r.IOR / 1000000.0;
    row.Averages = r.Averages;
    row.AverageTime = r.AverageTime;
    std::memcpy(row.Date.data(), r.DateTime, sizeof row.Date);
    // The marker is tested on the raw position, before the conversion could turn it into an
    // ordinary length.
    row.FiberLength =
        r.FiberEndPos == model::kNoValue ? kNoValueD : model::PosToDistRecord(Ws, slot, m + 2, r.FiberEndPos);
    // The marker is tested before the division. The limit here is 65.535 and not the 99.999 of the
    // Event Table: a raw 12345 gives 12.345, while 70000 gives 70.0 and becomes kNoValueD.
    double loss = static_cast<double>(r.TotalLoss);
    if (!IsNo(loss)) loss /= 1000.0;
    row.TotalLoss = loss < 0.0 || loss > 65.535 ? kNoValueD : loss;
    const double torl = static_cast<double>(r.TotalReturnLoss) / 1000.0;
    row.TotalReturnLoss = torl < 0.0 || torl > 99.999 ? kNoValueD : torl;
    row.TORLFlag = r.TORLFlag;
    row.AcqRange = r.AcqRange;
    traceSummary_.push_back(row);
}

bool ReportState::GetTraceSummaryRow(int n, TraceSummaryRow& row) const { return CopyRow(traceSummary_, n, row); }

void ReportState::GetTraceSummaryHeadings(std::array<QString, 31>& h) const {
    // Clears all the cells first, because several, such as 13, 15, 19 and 21, get no text below.
    h.fill(QString());
    const QString unit = QLatin1Char('(') + GetReportDistUnit() + QLatin1Char(')');
    // Japanese joins both texts in one cell and leaves cell 3 empty; other languages spread them
    // over two cells.
    if (Ws.LangOffset == platform::kLangJapanese) {
        h[2] = Res(6759) + Res(6758);
    } else {
        h[2] = Res(6759);
        h[3] = Res(6758);
    }
    h[4] = Res(6760);
    h[5] = Res(6754);
    h[6] = QStringLiteral("(nm)");
    h[7] = Res(6825);
    h[8] = Res(6753);
    h[9] = unit;
    h[10] = Res(6751);
    h[11] = Res(6752);
    h[12] = QStringLiteral("(nsec)");
    h[14] = Res(6730);
    h[16] = Res(6731);
    h[17] = Res(6755) + QLatin1Char('/') + Res(6756);
    h[18] = QStringLiteral("(sec)");
    h[20] = Res(6724);
    h[22] = Res(6761);
    h[23] = Res(6754);
    h[24] = unit;
    h[25] = Res(6746);
    h[26] = Res(6748);
    h[27] = QStringLiteral("(dB)");
    h[28] = Res(6746);
    h[29] = Res(6744);
    h[30] = Res(6745);
}

// Takes the names from slot 0 whatever rows were added. Unlike PickNear and PickFar, any setting
// but 2 gives the reference names, so a setting of 0 does not give the file's own.
void ReportState::GetTraceSummaryReportHeader(ReportHeader& header) const {
    std::int16_t slot = 0;
    SiteNames names;
    GetSiteNames(slot, names);
    header.SiteA = Settings.ReportSiteSetting[1].UseSiteInfo == 2 ? names.TextNear : names.RefNear;
    header.SiteB = Settings.ReportSiteSetting[2].UseSiteInfo == 2 ? names.TextFar : names.RefFar;
}

// --- Fiber Acceptance ---

double ReportState::CalcNonConnectorEventAverage(int slot) const {
    // Averages the splice losses from the first event after the fibre start up to the limit set by
    // the fibre end. Without a start event, or when no event counts, the result is kNoValueD.
    if (!model::IsDisplaySlot(slot)) return kNoValueD;
    const model::TraceRecord& r = Ws.WaveRec(slot);
    const int first = GetFirstEventAfterStart(r);
    if (first < 0) return kNoValueD;
    const std::int16_t count = r.EventCount;
    const int last = GetFiberEndEventNo(r.Events, count) - 1;
    double sum = 0.0;
    int n = 0;
    for (int i = first; i <= last; ++i) {
        const model::EventEntry& e = r.Events[i];
        // An event of type 1 is left out only when it has a return loss; one without it still
        // counts. Type 4 is left out in either case.
        if (e.EventType == 1 && e.ReturnLoss != model::kNoValue) continue;
        if (e.EventType == 4) continue;
        const double v = ScaleValue(e.SpliceLoss, 1000.0);
        // A missing loss is left out of both the sum and the count: 0.10, missing and 0.30 average
        // to 0.20.
        if (IsNo(v)) continue;
        sum += v;
        ++n;
    }
    return n > 0 ? sum / n : kNoValueD;
}

// Builds one row from a fibre's two traces, A to B in slot 0..3 and B to A four slots higher. Both
// traces must be in their slots before the call.
void ReportState::AddFiberAcceptanceRow(int slot) {
    if (slot < 0 || slot > 3) return;
    const model::TraceRecord& a = Ws.WaveRec(slot);
    const model::TraceRecord& b = Ws.WaveRec(slot + 4);
    const int m = GetReportDistMode();
    FiberAcceptanceRow row;
    row.WaveNo = GetFiberNo(static_cast<std::int16_t>(slot));
    row.FiberName = FiberNameOf(slot);
    row.LossAtoB = ScaleValue(a.TotalLoss, 1000.0);
    row.LossBtoA = ScaleValue(b.TotalLoss, 1000.0);
    // Average and difference need both directions. Losses of 7.2 and 7.6 give 7.4 and 0.4; with
    // one missing, both results are kNoValueD.
    if (IsNo(row.LossAtoB) || IsNo(row.LossBtoA)) {
        row.LossAvg = row.LossAvsDiff = kNoValueD;
    } else {
        row.LossAvg = (row.LossAtoB + row.LossBtoA) / 2.0;
        row.LossAvsDiff = std::fabs(row.LossAtoB - row.LossBtoA);
    }
    // The lengths stay 0.0 when either fibre end is missing; the test before the division below
    // also refuses 0.0.
    double lengthA = 0.0, lengthB = 0.0;
    if (a.FiberEndPos == model::kNoValue || b.FiberEndPos == model::kNoValue) {
        row.AvgLength = kNoValueD;
    } else {
        lengthA = model::PosToDistRecord(Ws, slot, m + 2, a.FiberEndPos);
        lengthB = model::PosToDistRecord(Ws, slot + 4, m + 2, b.FiberEndPos);
        row.AvgLength = (lengthA + lengthB) / 2.0;
    }
    // A fibre without length has no loss per distance.
    if (IsNo(row.AvgLength) || IsNo(row.LossAtoB) || IsNo(row.LossBtoA) || lengthA == 0.0 || lengthB == 0.0) {
        row.AvgLoss = kNoValueD;
    } else {
        // Each direction is divided by its own length before averaging. The factor 1000 suits
        // lengths in the small unit: 4.0 dB over 20000 gives 0.2.
        row.AvgLoss = (row.LossAtoB * 1000.0 / lengthA + row.LossBtoA * 1000.0 / lengthB) / 2.0;
        // An even DistUnit takes the factor back: 4.0 dB over a length of 20 gives 200 above and
        // 0.2 here.
        if (Ws.Units.DistUnit % 2 == 0) row.AvgLoss /= 1000.0;
    }
    row.LossAvgAtoB = CalcNonConnectorEventAverage(slot);
    row.LossAvgBtoA = CalcNonConnectorEventAverage(slot + 4);
    row.LossBiAvg =
        IsNo(row.LossAvgAtoB) || IsNo(row.LossAvgBtoA) ? kNoValueD : (row.LossAvgAtoB + row.LossAvgBtoA) / 2.0;
    fiberAcceptance_.push_back(row);
}

bool ReportState::GetFiberAcceptanceRow(int n, FiberAcceptanceRow& row) const {
    return CopyRow(fiberAcceptance_, n, row);
}

// Builds the maximum, minimum and average rows over all the rows added so far. Without any rows,
// out is left unchanged.
void ReportState::AddFiberAcceptanceStatRows(FiberAcceptanceStatRows& out) const {
    if (fiberAcceptance_.empty()) return;
    FiberAcceptanceStatRows rows;
    // Starting from a copy of the first row gives the fields not computed below, such as WaveNo,
    // that fibre's values.
    rows.fill(fiberAcceptance_.front());
    rows[0].FiberName = Res(6773);
    rows[1].FiberName = Res(6774);
    rows[2].FiberName = Res(6772);
    // Lists the row's double fields. A new one has to be added here too, or the three rows would
    // show the first fibre's value for it.
    double FiberAcceptanceRow::*const fields[] = {
        &FiberAcceptanceRow::LossAvg,     &FiberAcceptanceRow::LossAtoB,    &FiberAcceptanceRow::LossBtoA,
        &FiberAcceptanceRow::LossAvsDiff, &FiberAcceptanceRow::AvgLength,   &FiberAcceptanceRow::AvgLoss,
        &FiberAcceptanceRow::LossBiAvg,   &FiberAcceptanceRow::LossAvgAtoB, &FiberAcceptanceRow::LossAvgBtoA};
    const auto n = static_cast<std::int16_t>(fiberAcceptance_.size());
    for (double FiberAcceptanceRow::*f : fields) {
        // The column is 1-based to match first = 1 below; element 0 is only a filler.
        std::vector<double> column(static_cast<std::size_t>(n) + 1, kNoValueD);
        double mx = kNoValueD, mn = kNoValueD;
        for (int i = 1; i <= n; ++i) {
            const double v = fiberAcceptance_[static_cast<std::size_t>(i - 1)].*f;
            column[static_cast<std::size_t>(i)] = v;
            mx = MaxValue(mx, v);
            mn = MinValue(mn, v);
        }
        std::int16_t first = 1;
        rows[0].*f = mx;
        rows[1].*f = mn;
        rows[2].*f = AverageValue(column, n, first);
    }
    out = rows;
}

void ReportState::GetFiberAcceptanceHeadings(std::array<QString, 35>& h) const {
    h.fill(QString());
    const QString dB = QStringLiteral("(dB)");
    h[1] = GetFiberNameHeading();
    const bool japanese = Ws.LangOffset == platform::kLangJapanese;
    const QString lines[9][3] = {
        {Res(6748), Res(6763), dB},
        {Res(6748), Res(6764), dB},
        {Res(6748), Res(6765), dB},
        {Res(6767), Res(6768), dB},
        {Res(6763), Res(6781), QLatin1Char('(') + GetReportDistUnit() + QLatin1Char(')')},
        {Res(6763), Res(6769) + Res(6748), QStringLiteral("(dB/") + GetLossDistUnit() + QLatin1Char(')')},
        {Res(6748), Res(6770) + Res(6763), dB},
        {Res(6748), Res(6764), dB},
        {Res(6748), Res(6765), dB},
    };
    // Column c fills the cells 4 + 3c to 6 + 3c, so the last column, c = 8, ends at cell 30 and
    // the headings set separately begin at 31.
    for (int c = 0; c < 9; ++c)
        for (int l = 0; l < 3; ++l) h[static_cast<std::size_t>(4 + 3 * c + l)] = lines[c][l];
    // Swaps the first two lines of columns 0 and 6; cell 22 is 4 + 3 * 6.
    if (japanese) {
        std::swap(h[4], h[5]);
        std::swap(h[22], h[23]);
    }
    h[31] = Res(6777);
    h[34] = Res(6778);
}

void ReportState::GetFiberAcceptanceReportHeader(ReportHeader& header) const {
    std::int16_t s = ReportWaveNo;
    if (s < 0 || s > 3) return;
    SiteNames names;
    GetSiteNames(s, names);
    PickNear(names, 1, header.SiteA);
    PickFar(names, 2, header.SiteB);
    // The file's near name is the default that remains when PickNear finds a setting outside 0..2.
    header.ForwardFrom = names.FileNear;
    SiteNames fresh;
    GetSiteNames(s, fresh);
    PickNear(fresh, 1, header.ForwardFrom);
    // The backward trace lies four slots higher, slot 5 for slot 1. Its near end is the far site,
    // hence site setting 2 below.
    std::int16_t back = static_cast<std::int16_t>(s + 4);
    SiteNames backward;
    GetSiteNames(back, backward);
    PickNear(backward, 2, header.BackwardFrom);
    header.Wavelength = static_cast<std::int16_t>(Ws.WaveRec(s).Wavelength);
}

}  // namespace report
