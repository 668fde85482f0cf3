// Event Table report data: the trace block, one row per event, the column
// headings, the event type texts and the loss per distance.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "model/file_name_field.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "mainwindow/core/settings.h"
#include "report/core/report_state.h"
#include "view/core/total_loss.h"
#include "view/core/event_order.h"

namespace report {

namespace {

// A dB total that counts only within 0..99.999.
double LimitedTotal(std::int32_t raw) {
    const double v = ScaleValue(raw, 1000.0);
    return v < 0.0 || v > 99.999 ? kNoValueD : v;
}

// The stored count is clamped so that loops over Events stay inside the array: a negative
// EventCount gives 0, one above kMaxEvents gives kMaxEvents.
int EventsHeld(const model::TraceRecord& r) { return std::clamp<int>(r.EventCount, 0, model::kMaxEvents); }

}  // namespace

std::int16_t GetEventTypeCode(const model::EventEntry& e) {
    // The codes are the event table's picture numbers.
    return static_cast<std::int16_t>(view::EventPictureNo(e));
}

QString EventTableBuilder::GetEventTypeName(const model::EventEntry& e) const {
    // Codes 1..6 stand for the texts 6710..6715.
    const std::int16_t code = GetEventTypeCode(e);
    // Code 0 has no text and gives an empty string. The other codes are added to 6709, so code 3
    // asks for text 6712.
    return code == 0 ? QString() : st_.Res(6709 + code);
}

// Divides the section's loss by its length, always converted with mode 1, whatever distance mode
// the report uses. A SectionLoss of 400 over a converted length of 2.0 gives 400 / 2.0 / 1000 =
// 0.2. Without a usable length or loss the result is kNoValueD.
double EventTableBuilder::CalcLossPerDistance(int slot, const model::EventEntry& e) const {
    if (!model::IsDisplaySlot(slot)) return kNoValueD;
    // The markers are tested on the raw fields, as a missing SectionLoss would otherwise be
    // divided like a measured one.
    if (e.SectionLength == model::kNoValue || e.SectionLength == 0 || e.SectionLoss == model::kNoValue)
        return kNoValueD;
    const double d = model::PosToDistRecord(st_.Ws, slot, 1, e.SectionLength);
    // Tested again after the conversion: the divisor is the converted length, and a 0 here would
    // turn the result into an infinity or NaN.
    if (d == 0.0 || !std::isfinite(d)) return kNoValueD;
    return (static_cast<double>(e.SectionLoss) / d) / 1000.0;
}

// Fills the trace block from the slot's record. For a slot that is not a display slot, info stays
// as the caller passed it.
void EventTableBuilder::GetEventTableTraceInfo(int slot, EventTableTraceInfo& info) const {
    if (!model::IsDisplaySlot(slot)) return;
    const model::TraceRecord& r = st_.Ws.WaveRec(slot);
    const int m = st_.GetReportDistMode();
    info.WaveNo = GetFiberNo(static_cast<std::int16_t>(slot));
    info.FileName = model::FileNameOf(r);
    // The stamp's first 16 bytes: the date, then the time and the bytes after it.
    const auto* stamp = reinterpret_cast<const unsigned char*>(&r) + offsetof(model::TraceRecord, DateTime);
    // The bytes are copied unconverted and the sizes come from the target arrays, so MeasTime
    // begins exactly where MeasDate ends in the stamp.
    std::memcpy(info.MeasDate.data(), stamp, sizeof info.MeasDate);
    std::memcpy(info.MeasTime.data(), stamp + sizeof info.MeasDate, sizeof info.MeasTime);
    info.Wavelength = static_cast<std::int16_t>(r.Wavelength);
    info.Range = model::PosToDistRecord(st_.Ws, slot, m, r.AcqRange);
    info.PulseWidth = r.PulseWidth;
    info.SpliceThreshold = ScaleValue(r.SpliceThreshold, 1000.0);
    info.ReturnThreshold = ScaleValue(r.ReflThreshold, 1000.0);
    info.FiberEndThreshold = ScaleValue(r.EndThreshold, 1000.0);
    info.SamplingStart = model::PosToDistRecord(st_.Ws, slot, m, r.StartPos);
    info.SamplingEnd = model::PosToDistRecord(st_.Ws, slot, m, r.EndPos);
    info.Resolution = model::PosToDistRecord(st_.Ws, slot, m, r.PointStep);
    info.IOR = r.IOR / 1000000.0;
    info.Averages = r.Averages;
    info.AverageTime = r.AverageTime;
    // The negative divisor turns the sign round: a stored 81500 is shown as -81.5.
    info.Backscatter = ScaleValue(r.BackscatterCoef, -1000.0);
    info.TotalLoss = LimitedTotal(r.TotalLoss);
    info.TotalReturnLoss = LimitedTotal(r.TotalReturnLoss);
    info.TRLFlag = r.TORLFlag;
}

void EventTableBuilder::GetEventTableTraceInfoLabels(EventTableTraceInfoLabels& labels) const {
    // The order here is the order of the labels, not of the text numbers: labels[8] is text 6725,
    // after 6740. The loop runs to labels.size(), so a longer label array needs more numbers here
    // as well.
    static const int numbers[17] = {6723, 6724, 6726, 6735, 6736, 6738, 6739, 6740, 6725,
                                    6727, 6728, 6729, 6730, 6731, 6732, 6733, 6734};
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = st_.Res(numbers[i]);
}

// The index is 0-based and is checked against the array size, not against the trace's EventCount,
// so the caller chooses which entries are real events. An index or slot out of range leaves the
// row unchanged.
void EventTableBuilder::GetEventTableRow(int slot, int index, EventTableRow& row) const {
    if (!model::IsDisplaySlot(slot) || index < 0 || index >= model::kMaxEvents) return;
    const model::TraceRecord& r = st_.Ws.WaveRec(slot);
    const model::EventEntry& e = r.Events[index];
    // The flag is 0 or -1, with -1 for true. An event exactly at ZeroOffset gets -1.
    row.AfterStart = e.Position[0] < r.ZeroOffset ? 0 : -1;
    row.WaveNo = GetFiberNo(static_cast<std::int16_t>(slot));
    row.EventNo = e.EventNo;
    // Event positions use the report's distance mode plus 2, while the trace block uses the mode
    // itself. RawPosition keeps the unconverted value.
    row.Position = model::PosToDistRecord(st_.Ws, slot, st_.GetReportDistMode() + 2, e.Position[0]);
    row.RawPosition = e.Position[0];
    row.TypeName = GetEventTypeName(e);
    row.TypeCode = GetEventTypeCode(e);
    row.SpliceLoss = ScaleValue(e.SpliceLoss, 1000.0);
    // One column serves two quantities. RLKind tells the reader which one RLValue holds: 2 for the
    // event's Height, 1 for its ReturnLoss.
    if (r.MeasMethod == 1) {
        row.RLKind = 2;
        row.RLValue = ScaleValue(e.Height, 1000.0);
    } else {
        row.RLKind = 1;
        row.RLValue = ScaleValue(e.ReturnLoss, 1000.0);
    }
    // The flag speaks for the raw fields only. LossPerDist can still be kNoValueD beside a -1, for
    // instance when the length converts to 0, so a reader has to test the value too.
    if (e.SectionLength != model::kNoValue && e.SectionLoss != model::kNoValue && e.SectionLength != 0) {
        row.LossPerDistValid = -1;
        row.LossPerDist = CalcLossPerDistance(slot, e);
    } else {
        row.LossPerDistValid = 0;
    }
    // The limit is on the size, whatever the sign: 100.0 stays, 100.5 and -100.5 become kNoValueD.
    if (std::fabs(row.LossPerDist) > 100.0) row.LossPerDist = kNoValueD;
    // T.Loss over the report trace's own shown events (those beyond its zero
    // offset), not over the current trace's.
    const int n = EventsHeld(r);
    // Counts the leading events at or before the offset, relying on Events being in order of
    // position. With ZeroOffset 500 and positions 0, 500, 900 and 1500, hidden is 2 and the call
    // below gets first event 2 and count 2. The index passed with them still counts from the start
    // of Events.
    int hidden = 0;
    while (hidden < n && r.Events[hidden].Position[0] <= r.ZeroOffset) ++hidden;
    const model::SettingsBlock& ini = st_.MainIni();
    row.TLoss =
        ScaleValue(view::CalcTLoss(r.Events, index, ini.TLossStart, ini.TLossConnection, hidden, n - hidden), 1000.0);
}

void EventTableBuilder::GetEventTableHeadings(int slot, EventTableHeadings& h) const {
    if (!model::IsDisplaySlot(slot)) return;
    const QString dB = QStringLiteral("(dB)");
    h[0] = st_.Res(6743);
    h[1] = QStringLiteral("No.");
    h[2] = st_.Res(6747);
    // The empty cells are assigned too, so that an array used before keeps no old heading.
    h[3] = QString();
    h[4] = st_.GetReportDistUnit();
    h[5] = st_.Res(6741);
    h[6] = QString();
    h[7] = st_.Res(6749);
    h[8] = st_.Res(6748);
    h[9] = dB;
    h[10] = st_.Res(6744);
    // The only heading that depends on the slot's own trace; the others come from fixed texts and
    // the report's units.
    h[11] = st_.Res(st_.Ws.WaveRec(slot).MeasMethod != 0 ? 6750 : 6745);
    h[12] = dB;
    h[13] = QStringLiteral("dB/") + st_.GetLossDistUnit();
    h[14] = QString();
    h[15] = st_.Res(6746);
    h[16] = st_.Res(6748);
    h[17] = dB;
}

void EventTableBuilder::GetEventTableReportHeader(int wave, ReportHeader& header) const {
    const int s = wave;
    // Slots 0..3 and 4..7 pair up four apart, so this bound also keeps partnerSlot within 0..7:
    // slot 2 goes with 6, and 6 with 2.
    if (s < 0 || s > 7) return;
    const bool bothEnds = st_.ReportOutputParam.Direction == 1;
    const bool pairPage = (st_.Job.EventTablePairWaves != 0 || st_.Job.EventTablePairFibers != 0) && bothEnds;
    // In a pairing mode each trace of the page is named as a one-way trace:
    // the names are looked up with the direction 0 given, the report
    // direction and the slot records left as they are.
    const int partnerSlot = s > 3 ? s - 4 : s + 4;
    SiteNames names;
    st_.SiteNamesOf(s, st_.Ws.WaveRec(s), st_.Ws.WaveRec(partnerSlot),
                    pairPage ? std::int16_t{0} : static_cast<std::int16_t>(st_.ReportOutputParam.Direction), names);
    st_.PickNear(names, 1, header.SiteA);
    st_.PickFar(names, 2, header.SiteB);
    // Only slots 0..3 have a second trace, as s + 4 would otherwise pass the last slot. In other
    // cases SiteA2 and SiteB2 are left alone.
    if (st_.Job.EventTablePairFibers != 0 && bothEnds && s <= 3) {
        // The next fibre's trace in slot s + 4, named as if it lay in slot s.
        SiteNames second;
        st_.SiteNamesOf(s, st_.Ws.WaveRec(s + 4), st_.Ws.WaveRec(s), 0, second);
        st_.PickNear(second, 1, header.SiteA2);
        st_.PickFar(second, 2, header.SiteB2);
    }
    header.Wavelength = static_cast<std::int16_t>(st_.Ws.WaveRec(s).Wavelength);
}

}  // namespace report
