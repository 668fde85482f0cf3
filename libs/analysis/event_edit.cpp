// Event edits: add, delete, move and change the kind of an event.
//
// Adding an event splits the section it falls into: both parts are
// measured as a search of the same events measures them (the next event
// keeps the rest of the stored loss only where its part cannot be measured
// or shared), and deleting an event joins the two sections' losses.
// Cumulative losses after the edit move by the change at the next event.
// Moving an event leaves its old step in the fibre: the sections beside
// both places are measured on the trace again.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "model/rounding.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/analysis_internal.h"
#include "libs/analysis/event_search.h"
#include "libs/analysis/table_marks.h"

namespace analysis {
namespace {

using detail::Event;
using detail::kMarkCount;
using detail::kMarkX1;
using detail::kMarkX3;
using detail::Trace;
using model::kNoValue;

bool Valid(std::int32_t v) { return v != kNoValue; }

std::int32_t Sum(std::int32_t a, std::int32_t b) { return Valid(a) && Valid(b) ? a + b : kNoValue; }

// Cumulative loss of event i from the one before it and its own section;
// unset when either is not known.
std::int32_t CumFromPrevious(const model::TraceRecord& rec, int i) {
    double cum = 0;
    if (i > 0) {
        const model::EventEntry& p = rec.Events[i - 1];
        if (!Valid(p.CumLoss)) return kNoValue;
        cum = p.CumLoss + (Valid(p.SpliceLoss) ? p.SpliceLoss : 0);
    }
    const model::EventEntry& e = rec.Events[i];
    if (Valid(e.SectionLength) && e.SectionLength > 0 && !Valid(e.SectionLoss)) return kNoValue;
    if (Valid(e.SectionLoss) && Valid(e.SectionLength)) cum += e.SectionLoss;
    return model::RoundToInt32(cum);
}

std::int32_t Or0(std::int32_t v) { return Valid(v) ? v : 0; }

void ShiftCum(model::TraceRecord& rec, int from, std::int32_t delta) {
    for (int i = from; i < rec.EventCount; ++i)
        if (Valid(rec.Events[i].CumLoss)) rec.Events[i].CumLoss += delta;
}

std::int32_t LengthTo(Trace& t, int i) {
    model::TraceRecord& rec = t.Rec();
    const double prev = i > 0 ? rec.Events[i - 1].Position[0] : t.PosAt(0);
    const double len = rec.Events[i].Position[0] - prev;
    return len > 0 ? model::RoundToInt32(len) : 0;
}

void Renumber(model::TraceRecord& rec) {
    for (int k = 0; k < rec.EventCount; ++k) rec.Events[k].EventNo = static_cast<std::int16_t>(k + 1);
}

std::int16_t KindOfCode(int code) { return static_cast<std::int16_t>(code); }

// The table's events on the ranges a fresh search places at their
// positions, for measuring sections as such a search does: not on the
// ranges stored with them (a table read from a file stores none, each range
// at its event, so that the fibre's line before a moved event started on
// the reflection before it; and an edit changes the room between
// neighbours). The event just placed, `own` (-1: none), keeps the ranges its
// loss was measured on: a step its ranges take in is its loss, not the
// section's too. The stored ranges are put back when it goes.
class SearchedTable {
public:
    SearchedTable(Trace& t, int own) : t_(t) {
        model::TraceRecord& rec = t.Rec();
        const int count = rec.EventCount;
        if (!t.HasPoints() || !s_.Open(&rec, t.Levels(), true)) return;
        s_.LeaveOutTrailingPadding();
        if (s_.Count() < detail::kMinSearchPoints) return;
        std::vector<int> starts(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            if (k > 0 && rec.Events[k].Position[0] < rec.Events[k - 1].Position[0]) return;
            starts[static_cast<std::size_t>(k)] = s_.NearestIndex(rec.Events[k].Position[0]);
        }
        kept_.assign(rec.Events, rec.Events + count);
        const std::vector<Event> ev = detail::MeasureAtPoints(s_, starts);
        for (int k = 0; k < count; ++k) {
            if (k == own) continue;
            model::EventEntry& e = rec.Events[k];
            const std::int32_t pos = e.Position[0];
            if (!s_.PosInside(pos)) {
                e.SpliceLoss = e.ReturnLoss = e.SpliceError = e.Height = kNoValue;
                continue;
            }
            Event x = ev[static_cast<std::size_t>(k)];
            x.kind = e.EventType;
            detail::FillEntry(s_, x, e);
            e.Position[0] = pos;
        }
        searched_ = true;
    }
    ~SearchedTable() {
        if (searched_) std::copy(kept_.begin(), kept_.end(), t_.Rec().Events);
    }
    SearchedTable(const SearchedTable&) = delete;
    SearchedTable& operator=(const SearchedTable&) = delete;

    // The loss of the section before event i (on the stored ranges where
    // the trace cannot be searched).
    std::int32_t SectionLoss(int i) {
        return searched_ ? detail::MeasureSectionLoss(s_, i) : detail::MeasureSectionLoss(t_, i);
    }

private:
    Trace& t_;
    Trace s_;
    std::vector<model::EventEntry> kept_;
    bool searched_ = false;
};

// The section before event i measured as a search of the same events
// measures it; one too short (or otherwise unfit) to measure takes the
// attenuation of the nearest section such a search measures, as the search
// gives it (the neighbours' stored values are left as they are: a file's
// table may store none). kNoValue where no section measures.
std::int32_t MeasuredOrShared(Trace& t, int i, int own) {
    model::TraceRecord& rec = t.Rec();
    const std::int32_t len = rec.Events[i].SectionLength;
    SearchedTable table(t, own);
    const std::int32_t loss = table.SectionLoss(i);
    if (Valid(loss) || !Valid(len) || len <= 0) return loss;
    for (int d = 1; d < rec.EventCount; ++d)
        for (const int j : {i - d, i + d}) {
            if (j < 0 || j >= rec.EventCount) continue;
            const std::int32_t other = LengthTo(t, j);
            if (other <= 0) continue;
            const std::int32_t shared = table.SectionLoss(j);
            if (Valid(shared)) return model::RoundToInt32(static_cast<double>(shared) * len / other);
        }
    return kNoValue;
}

// Removes event i, joining its section with the next one's.
void RemoveAt(Trace& t, int i) {
    model::TraceRecord& rec = t.Rec();
    const int count = rec.EventCount;
    const model::EventEntry gone = rec.Events[i];
    std::memmove(&rec.Events[i], &rec.Events[i + 1],
                 sizeof(model::EventEntry) * static_cast<std::size_t>(count - i - 1));
    std::memset(&rec.Events[count - 1], 0, sizeof(model::EventEntry));
    rec.EventCount = static_cast<std::int16_t>(count - 1);
    Renumber(rec);
    if (i >= rec.EventCount) return;
    model::EventEntry& next = rec.Events[i];
    const std::int32_t oldLoss = next.SectionLoss;
    const std::int32_t len = Sum(gone.SectionLength, next.SectionLength);
    next.SectionLength = Valid(len) ? len : LengthTo(t, i);
    std::int32_t joined = t.HasPoints() ? MeasuredOrShared(t, i, -1) : kNoValue;
    if (!Valid(joined)) joined = Sum(gone.SectionLoss, next.SectionLoss);
    next.SectionLoss = joined;
    ShiftCum(rec, i, -Or0(gone.SpliceLoss) + Or0(joined) - Or0(gone.SectionLoss) - Or0(oldLoss));
}

// Measures the sections of the events at `at` on the trace again, and the
// cumulative losses from the first of them on; event `own` was just placed.
// A section too short to measure takes the attenuation of the nearest
// measured one, as the search gives it (one with none to take keeps its
// share).
void RemeasureSections(Trace& t, std::initializer_list<int> at, int own) {
    model::TraceRecord& rec = t.Rec();
    if (!t.HasPoints()) return;
    int from = rec.EventCount;
    for (const int i : at) {
        if (i < 0 || i >= rec.EventCount) continue;
        model::EventEntry& e = rec.Events[i];
        const std::int32_t share = e.SectionLoss;
        e.SectionLength = LengthTo(t, i);
        e.SectionLoss = e.SectionLength > 0 ? MeasuredOrShared(t, i, own) : 0;
        if (!Valid(e.SectionLoss)) e.SectionLoss = share;
        from = std::min(from, i);
    }
    for (int i = from; i < rec.EventCount; ++i) rec.Events[i].CumLoss = CumFromPrevious(rec, i);
}

// Inserts a measured event at its place; returns its index.
int InsertMeasured(Trace& t, const model::EventEntry& entry) {
    model::TraceRecord& rec = t.Rec();
    const int count = rec.EventCount;
    int i = 0;
    while (i < count && rec.Events[i].Position[0] <= entry.Position[0]) ++i;
    std::memmove(&rec.Events[i + 1], &rec.Events[i], sizeof(model::EventEntry) * static_cast<std::size_t>(count - i));
    rec.Events[i] = entry;
    rec.EventCount = static_cast<std::int16_t>(count + 1);
    Renumber(rec);

    model::EventEntry& e = rec.Events[i];
    e.SectionLength = LengthTo(t, i);
    e.SectionLoss = e.SectionLength > 0 ? MeasuredOrShared(t, i, i) : 0;
    if (i + 1 < rec.EventCount) {
        model::EventEntry& next = rec.Events[i + 1];
        const std::int32_t whole = next.SectionLoss, wholeLen = next.SectionLength;
        if (Valid(wholeLen) && wholeLen >= e.SectionLength)
            next.SectionLength = wholeLen - e.SectionLength;
        else
            next.SectionLength = LengthTo(t, i + 1);
        if (!Valid(e.SectionLoss) && Valid(whole) && Valid(wholeLen) && wholeLen > 0)
            e.SectionLoss = model::RoundToInt32(static_cast<double>(whole) * e.SectionLength / wholeLen);
        // The rest of the section is measured too, as a search of the same
        // events does: the stored whole need not be what the trace shows,
        // and what remains of it can read a gain where the fibre falls.
        const std::int32_t rest = next.SectionLength > 0 && t.HasPoints() ? MeasuredOrShared(t, i + 1, i) : kNoValue;
        if (Valid(rest))
            next.SectionLoss = rest;
        else if (Valid(whole) && Valid(e.SectionLoss))
            next.SectionLoss = whole - e.SectionLoss;
        e.CumLoss = CumFromPrevious(rec, i);
        ShiftCum(rec, i + 1, Or0(e.SpliceLoss) + Or0(e.SectionLoss) + Or0(next.SectionLoss) - Or0(whole));
    } else {
        e.CumLoss = CumFromPrevious(rec, i);
    }
    return i;
}

// A new entry for an event at the "*" marker, measured on the markers' ranges
// where they are usable and on the detected transition otherwise.
model::EventEntry MeasureNew(Trace& t, const EditEventRec& ev, std::int16_t kind) {
    model::TraceRecord& rec = t.Rec();
    model::EventEntry out{};
    out.Position[0] = ev.Markers[0];
    for (int k = kMarkX1; k < kMarkCount; ++k) out.Position[k] = ev.Markers[k];
    out.SpliceLoss = out.ReturnLoss = out.SpliceError = out.Height = kNoValue;
    out.AuxValue1 = out.AuxValue2 = kNoValue;
    out.EventType = kind;
    if (!t.HasPoints()) return out;

    const int n = t.Count();
    int idx[kMarkCount];
    for (int k = 0; k < kMarkCount; ++k) idx[k] = t.NearestIndex(ev.Markers[k]);
    Event e;
    e.kind = kind;
    if (!detail::MeasureWithMarkers(t, e, idx)) {
        // Between the neighbouring events of the table: from the end of the
        // one before (where its X3 begins, or, where it has no marker set,
        // as a file's table brings it, where its transition ends, as the
        // search ends its events) to the start of the one after.
        const std::vector<detail::Span>& regions = detail::DetectRegions(t);
        const int star = idx[0];
        int prevEnd = -1, nextStart = n;
        for (int i = 0; i < rec.EventCount; ++i) {
            const int p = t.NearestIndex(rec.Events[i].Position[0]);
            if (rec.Events[i].Position[0] <= ev.Markers[0]) {
                const int x3 = t.NearestIndex(rec.Events[i].Position[kMarkX3]);
                const int end = x3 > p ? x3 - 1 : detail::TransitionEnd(t, regions, p);
                prevEnd = std::min(star - 1, std::max(p, end));
            } else if (nextStart == n) {
                nextStart = std::max(star + 1, p);
            }
        }
        e.start = star;
        e.end = std::min(detail::TransitionEnd(t, regions, star), std::max(star, nextStart - 1));
        detail::MeasureEvent(t, e, prevEnd, nextStart);
    }
    if (kind == kReflective && e.saturated) e.kind = kSaturated;
    detail::FillEntry(t, e, out);
    out.Position[0] = t.PosOfIndex(e.start);
    return out;
}

// Landmark links of event number from become links of event number to (0
// detaches them); numbers above a removed or inserted event shift.
void RenumberLandmarks(model::TraceRecord& rec, int removedNo, int insertedNo) {
    for (int k = 0; k < rec.LandmarkCount; ++k) {
        model::LandmarkEntry& lm = rec.Landmarks[k];
        if (lm.EventNo <= 0) continue;
        if (removedNo > 0) {
            if (lm.EventNo == removedNo)
                lm.EventNo = 0;
            else if (lm.EventNo > removedNo)
                --lm.EventNo;
        }
        if (insertedNo > 0 && lm.EventNo >= insertedNo) ++lm.EventNo;
    }
}

bool Reflects(std::int16_t kind) {
    return kind == kReflective || kind == kSaturated || kind == kFiberEnd || kind == kGroup;
}

void ChangeKind(Trace& t, int i, int code) {
    model::TraceRecord& rec = t.Rec();
    model::EventEntry& e = rec.Events[i];
    const std::int16_t kind = KindOfCode(code);
    if (kind == kFiberEnd) {
        // One fibre end: a former end becomes an ordinary event.
        for (int k = 0; k < rec.EventCount; ++k)
            if (k != i && rec.Events[k].EventType == kFiberEnd)
                rec.Events[k].EventType = Valid(rec.Events[k].ReturnLoss) ? kReflective : kNonReflective;
    }
    if (!Reflects(kind)) {
        e.ReturnLoss = kNoValue;
        e.Height = kNoValue;
    } else if (!Valid(e.ReturnLoss) && t.HasPoints()) {
        int idx[kMarkCount];
        for (int k = 0; k < kMarkCount; ++k) idx[k] = t.NearestIndex(e.Position[k]);
        Event m;
        if (detail::MeasureWithMarkers(t, m, idx) && m.height > 0 && (kind != kFiberEnd || m.peakOk)) {
            e.Height = model::RoundToInt32(m.height);
            e.ReturnLoss = detail::ReturnLossOfHeight(t, m.height);
        }
    }
    e.EventType = kind;
    e.EditMark = 1;
}

}  // namespace

int a_Edit(const EditTargetRec& target, const EditEventRec& ev, int op) {
    if (ev.Slot != target.Slot) return kBadSlot;
    const detail::SlotRefs refs = detail::LookUpSlot(target.Slot);
    if (!refs.rec) return kBadSlot;
    model::TraceRecord& rec = *refs.rec;
    if (rec.EventCount < 0 || rec.EventCount > model::kMaxEvents || rec.LandmarkCount < 0 ||
        rec.LandmarkCount > model::kMaxLandmarks)
        return kBadTrace;
    if (op < kEditAdd || op > kEditChangeKind) return kBadEvent;
    if (op != kEditDelete && (ev.EventCode < kNonReflective || ev.EventCode > kGroup)) return kBadEvent;
    if (op != kEditAdd && (ev.EventNo < 1 || ev.EventNo > rec.EventCount)) return kBadEvent;
    Trace t;
    if (!t.Open(&rec, refs.data16, false)) return kBadTrace;
    if ((op == kEditAdd || op == kEditMove) && !t.PosInside(ev.Markers[0])) return kBadEvent;
    if (op == kEditAdd && rec.EventCount >= model::kMaxEvents) return kTableFull;

    const std::int16_t kind = KindOfCode(ev.EventCode);
    switch (op) {
    case kEditAdd: {
        model::EventEntry e = MeasureNew(t, ev, kind);
        e.EditMark = 1;
        const int i = InsertMeasured(t, e);
        RenumberLandmarks(rec, 0, i + 1);
        if (kind == kFiberEnd) ChangeKind(t, i, kFiberEnd);
        break;
    }
    case kEditDelete: {
        const int i = ev.EventNo - 1;
        RemoveAt(t, i);
        RenumberLandmarks(rec, ev.EventNo, 0);
        break;
    }
    case kEditMove: {
        const int i = ev.EventNo - 1;
        const model::EventEntry old = rec.Events[i];
        // The landmarks of the moved event wait under number -1.
        for (int k = 0; k < rec.LandmarkCount; ++k)
            if (rec.Landmarks[k].EventNo == ev.EventNo) rec.Landmarks[k].EventNo = -1;
        RemoveAt(t, i);
        RenumberLandmarks(rec, ev.EventNo, 0);
        model::EventEntry e = MeasureNew(t, ev, kind);
        detail::CarryAnnotations(old, e);
        e.GhostFlag = old.GhostFlag;
        e.GroupFlag = old.GroupFlag;
        e.LandmarkPos = old.LandmarkNo != 0 ? e.Position[0] : old.LandmarkPos;
        e.EditMark = 1;
        const int j = InsertMeasured(t, e);
        RenumberLandmarks(rec, 0, j + 1);
        // The moved event's old step now lies in a section of fibre: the
        // section that closed over it and the one behind the new place are
        // measured on the trace, not shared out from figures that left
        // the step out.
        const int joined = j <= i ? i + 1 : i;
        RemeasureSections(t, {joined, j + 1}, j);
        for (int k = 0; k < rec.LandmarkCount; ++k)
            if (rec.Landmarks[k].EventNo == -1) {
                rec.Landmarks[k].EventNo = static_cast<std::int16_t>(j + 1);
                rec.Landmarks[k].Position = e.Position[0];
            }
        if (kind == kFiberEnd) ChangeKind(t, j, kFiberEnd);
        break;
    }
    case kEditChangeKind: ChangeKind(t, ev.EventNo - 1, ev.EventCode); break;
    }
    detail::ComputeTotals(t);
    return kOk;
}

}  // namespace analysis
