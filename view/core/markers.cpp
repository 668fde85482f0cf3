#include "view/core/markers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "libs/analysis/analysis.h"
#include "libs/lossmeter/lossmeter.h"
#include "model/marker_grid.h"
#include "model/point_rows.h"
#include "model/workspace.h"
#include "view/core/view_refs.h"

namespace view {

using detail::Nearest;
using model::TraceRecord;
using model::Workspace;

namespace {

// Left-to-right order of the six markers, and each marker's place in it.
constexpr std::array<int, 6> kSixOrder = {1, 2, 0, 5, 3, 4};
constexpr std::array<int, 6> kSixPlace = {2, 0, 1, 4, 5, 3};
constexpr int kStar = 2;  // place of "*" in the six-marker list

using MarkerList = std::array<std::int32_t, 6>;

MarkerList ReadList(const TraceRecord& r) {
    MarkerList l{};
    for (int j = 0; j < MarkerListLength(r); ++j) l[j] = r.Markers[MarkerAtListPos(r, j)];
    return l;
}

void WriteList(TraceRecord& r, const MarkerList& l) {
    for (int j = 0; j < MarkerListLength(r); ++j) r.Markers[MarkerAtListPos(r, j)] = l[j];
    if (IsLossMarkerMode(r))
        for (int k = 2; k < 6; ++k) r.Markers[k] = model::kNoValue;
}

// Place of the selected marker in the list; an out-of-range selection counts
// as marker 0.
int SelectedPlace(const TraceRecord& r) {
    if (IsLossMarkerMode(r)) return r.CurMarker == 0 ? 1 : 0;
    const int k = r.CurMarker >= 0 && r.CurMarker < 6 ? r.CurMarker : 0;
    return kSixPlace[static_cast<std::size_t>(k)];
}

void PushLeft(MarkerList& l, int from, double snap) {
    for (int j = from; j >= 1; --j)
        if (l[j - 1] >= l[j]) l[j - 1] = Nearest(l[j] - snap);
}

void PushRight(MarkerList& l, int from, int last, double snap) {
    for (int j = from; j < last; ++j)
        if (l[j] >= l[j + 1]) l[j + 1] = Nearest(l[j] + snap);
}

// Marker spacing where the display and the data grids differ: the coarser.
double GridStep(const TraceRecord& r, const ScaleStateBlock& s) { return std::max<double>(s.SnapDist, r.PointStep); }

// X1 and X2 of the loss mode (list places 0 and 1) stand from the zero
// offset on: X1 on the first grid point there, or on the first data point
// where that grid point is not before X2, and X2 after X1.
void KeepLossFromZeroOffset(const TraceRecord& r, const ScaleStateBlock& s, MarkerList& l) {
    const std::int32_t zero = std::max(r.StartPos, r.ZeroOffset);
    if (l[0] >= zero || zero >= r.EndPos) return;
    const double step = GridStep(r, s);
    std::int32_t x1 = SnapMarkerPosition(zero, s.SnapDist, r.PointStep);
    for (int i = 0; i < 3 && x1 < zero; ++i) x1 = SnapMarkerPosition(x1 + step, s.SnapDist, r.PointStep);
    if ((x1 < zero || x1 >= l[1]) && r.PointStep > 0) {
        const double point = r.PointStep;
        x1 = Nearest(std::ceil(zero / point) * point);
    }
    if (x1 < zero || x1 >= r.EndPos) return;
    l[0] = x1;
    if (l[1] <= x1) l[1] = std::min(r.EndPos, SnapMarkerPosition(x1 + step, s.SnapDist, r.PointStep));
}

// The same for the markers of the current trace as a placing leaves them
// (the pattern, entering the loss measurement); nothing in the six-marker
// mode.
void PlaceLossFromZeroOffset(Workspace& ws, const ScaleStateBlock& s) {
    TraceRecord& r = ws.CurWaveRec();
    if (!IsLossMarkerMode(r)) return;
    MarkerList l = ReadList(r);
    KeepLossFromZeroOffset(r, s, l);
    WriteList(r, l);
}

// The pattern around b: "*" = b, X1 = b - 2H, X2 = b - H/2, X3 = b + H,
// X4 = b + 3H, V = b + H/5, H one division; kept within the stretch around
// it (KeepPatternInStretch). "*" at an event's start (`eventStart`) stays
// there where the grid would take it forward (NormalizeMarker), but not at
// the zero offset itself, where X1 and X2 need room after it; elsewhere it
// goes onto the grid point nearest b.
void PlacePattern(Workspace& ws, const ScaleStateBlock& s, MarkerState& ms, std::int32_t b, bool eventStart) {
    TraceRecord& r = ws.CurWaveRec();
    const double h = r.HScale;
    const bool onGrid = (!eventStart || b == r.ZeroOffset) && b > r.StartPos && b < r.EndPos;
    r.Markers[0] = onGrid ? SnapMarkerPosition(b, s.SnapDist, r.PointStep) : b;
    r.Markers[1] = Nearest(b - 2.0 * h);
    r.Markers[2] = Nearest(b - h / 2.0);
    r.Markers[3] = Nearest(b + h);
    r.Markers[4] = Nearest(b + 3.0 * h);
    r.Markers[5] = Nearest(h / 5.0 + b);
    r.CurMarker = 0;
    ms.MarkerOffsetFlag = 0;
    NormalizeMarker(ws, s);
    // "*" of an event at or after the zero offset stays right of it: where
    // the grid put it before, on the first grid point from there.
    const std::int32_t zero = std::max(r.StartPos, r.ZeroOffset);
    if (!IsLossMarkerMode(r) && b >= zero && r.Markers[0] < zero) {
        std::int32_t star = r.Markers[0];
        for (int i = 0; i < 3 && star < zero; ++i)
            star = SnapMarkerPosition(star + GridStep(r, s), s.SnapDist, r.PointStep);
        if (star >= zero && star < r.EndPos) {
            r.Markers[0] = star;
            NormalizeMarker(ws, s);
        }
    }
    PlaceLossFromZeroOffset(ws, s);
    KeepPatternInStretch(ws, s, ms);
}

// The fibre end, within the data.
std::int32_t FiberEnd(const TraceRecord& r) { return std::min(r.FiberEndPos, r.EndPos); }

// The farthest place of X4 with "*" at `star` in the six-marker mode: the
// last grid point at or before `bound`, where V, X3 and X4 fit between "*"
// and it a grid step apart. No value in the loss mode, or with "*" too near
// the bound or past it.
std::int32_t LastX4(const TraceRecord& r, const ScaleStateBlock& s, std::int32_t star, std::int32_t bound) {
    if (IsLossMarkerMode(r) || star >= bound) return model::kNoValue;
    const double step = GridStep(r, s);
    std::int32_t x4 = SnapMarkerPosition(bound, s.SnapDist, r.PointStep);
    for (int i = 0; i < 3 && x4 > bound; ++i) x4 = SnapMarkerPosition(x4 - step, s.SnapDist, r.PointStep);
    if (x4 > bound || x4 - star < 3.0 * step) return model::kNoValue;
    return x4;
}

// The same up to the fibre end; no value without one, or with "*" at or
// past it (an event at the end itself, whose reflection lies beyond it).
std::int32_t FiberEndLimit(const TraceRecord& r, const ScaleStateBlock& s, std::int32_t star) {
    if (r.FiberEndPos == model::kNoValue) return model::kNoValue;
    return LastX4(r, s, star, FiberEnd(r));
}

// Where the fibre of the current trace begins: at the zero offset, or where
// the backscatter begins behind the front panel's fall or reflection at the
// start of the trace when that lies after it. No value in the loss mode or
// without trace points.
std::int32_t FiberStart(const Workspace& ws, TraceFacts* facts) {
    const TraceRecord& r = ws.CurWaveRec();
    if (IsLossMarkerMode(r)) return model::kNoValue;
    const std::int32_t start =
        facts ? facts->BackscatterStart(ws) : analysis::BackscatterStart(r, ws.Cur().Data16.data());
    if (start == model::kNoValue) return model::kNoValue;
    return std::max(start, r.ZeroOffset);
}

// The nearest place of X1 with "*" at `star`: the first grid point at or
// after `start`, where X1 and X2 fit between it and "*" a grid step apart.
// No value without a start, or with "*" too near it or before it (an event
// within the front panel's fall).
std::int32_t FirstX1(const TraceRecord& r, const ScaleStateBlock& s, std::int32_t start, std::int32_t star) {
    if (start == model::kNoValue || star <= start) return model::kNoValue;
    const double step = GridStep(r, s);
    std::int32_t x1 = SnapMarkerPosition(start, s.SnapDist, r.PointStep);
    for (int i = 0; i < 3 && x1 < start; ++i) x1 = SnapMarkerPosition(x1 + step, s.SnapDist, r.PointStep);
    if (x1 < start || star - x1 < 2.0 * step) return model::kNoValue;
    return x1;
}

// X1 and X2 of a pattern without room before "*" even within the fibre,
// where they lie before the zero offset: on the data points from the zero
// offset, X2 a quarter of the way back from "*", so that no marker stands
// left of the zero line (an event at the zero offset). Left where "*" lies
// within two data points of it.
void KeepFromZeroOffset(TraceRecord& r, std::int32_t star) {
    const std::int32_t zero = std::max(r.StartPos, r.ZeroOffset);
    if (r.Markers[1] >= zero || r.PointStep <= 0) return;
    const double step = r.PointStep;
    const std::int32_t x1 = Nearest(std::ceil(zero / step) * step);
    const std::int32_t x2 = Nearest(std::floor((star - (star - x1) / 4.0) / step) * step);
    if (!(x1 < x2 && x2 < star)) return;
    r.Markers[1] = x1;
    r.Markers[2] = x2;
}

// Each marker a move changed from where it was `settled` (snapped and
// ordered as NormalizeMarker leaves it: the one moved, those it pushed, or
// the whole set) and took past the fibre end is held on the last grid points up to
// it, V, X3 and X4 on the last three, and each it took before the fibre
// begins on the first two from there, X1 and X2; markers the move left
// alone stay where they are, unless the held ones reach them, when they
// keep their order a grid step apart.
void KeepMovedMarkersInFiber(Workspace& ws, const ScaleStateBlock& s, const std::array<std::int32_t, 6>& settled,
                             TraceFacts* facts) {
    TraceRecord& r = ws.CurWaveRec();
    const double step = GridStep(r, s);
    auto moved = [&](int k) { return r.Markers[k] != settled[static_cast<std::size_t>(k)]; };
    bool held = false;
    std::int32_t limit = FiberEndLimit(r, s, r.Markers[0]);
    for (int k : {4, 3, 5}) {  // X4, X3, V: right to left
        if (limit == model::kNoValue) break;
        if (moved(k) && r.Markers[k] > limit) {
            r.Markers[k] = limit;
            held = true;
        }
        limit = SnapMarkerPosition(limit - step, s.SnapDist, r.PointStep);
    }
    limit = FirstX1(r, s, FiberStart(ws, facts), r.Markers[0]);
    for (int k : {1, 2}) {  // X1, X2: left to right
        if (limit == model::kNoValue) break;
        if (moved(k) && r.Markers[k] < limit) {
            r.Markers[k] = limit;
            held = true;
        }
        limit = SnapMarkerPosition(limit + step, s.SnapDist, r.PointStep);
    }
    if (!held) return;
    MarkerList l = ReadList(r);
    PushLeft(l, MarkerListLength(r) - 1, s.SnapDist);
    PushRight(l, 0, MarkerListLength(r) - 1, s.SnapDist);
    WriteList(r, l);
}

// Where the pattern's ranges around "*" at `star` may lie: after `lo` and
// up to `hi`.
struct Stretch {
    std::int32_t lo, hi;
};

// The fibre around "*": from where it begins (FiberStart, else the zero
// offset) to its end where "*" lies before it, within the data.
Stretch FiberAround(const Workspace& ws, std::int32_t star, TraceFacts* facts) {
    const TraceRecord& r = ws.CurWaveRec();
    Stretch st{std::max(r.StartPos, r.ZeroOffset), r.EndPos};
    const std::int32_t start = FiberStart(ws, facts);
    if (start != model::kNoValue) st.lo = std::max(st.lo, start);
    if (r.FiberEndPos != model::kNoValue && star < FiberEnd(r)) st.hi = FiberEnd(r);
    return st;
}

// The stretch of that fibre between the event before "*" and the event
// after it: from the end of the one before (its X3 where that lies between
// it and "*", else where the backscatter begins again behind it) to the
// start of the one after (its X2 where that lies between "*" and it, else
// just before it). An event within a grid step of "*" is the one at "*",
// which the grid moved a little; the event being moved (Editing Events'
// Move) is no neighbour, as it leaves its place.
Stretch StretchAround(const Workspace& ws, double step, std::int32_t star, Stretch st, TraceFacts* facts) {
    const TraceRecord& r = ws.CurWaveRec();
    const int count = std::clamp<int>(r.EventCount, 0, model::kMaxEvents);
    const int moving =
        detail::CurMeasMode(ws) == model::StepEditEvents && r.EditOp == analysis::kEditMove ? r.CurEvent - 1 : -1;
    const std::int32_t* before = nullptr;
    const std::int32_t* after = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i == moving) continue;
        const std::int32_t* m = r.Events[i].Position;
        if (m[0] <= star - step && (!before || m[0] > before[0])) before = m;
        if (m[0] >= star + step && (!after || m[0] < after[0])) after = m;
    }
    if (before) {
        std::int32_t end = before[3];
        if (!(end > before[0] && end < star)) {
            end = facts ? facts->BackscatterAfter(ws, before[0])
                        : analysis::BackscatterAfter(r, ws.Cur().Data16.data(), before[0]);
            if (end == model::kNoValue) end = before[0];
        }
        st.lo = std::max(st.lo, end);
    }
    if (after) st.hi = std::min(st.hi, after[2] < after[0] && after[2] > star ? after[2] : after[0] - 1);
    return st;
}

// The trace a pattern's mark belongs to: the current one, or in the
// multi-fibre mode the set (its first fibre), whose fibres share one set of
// markers.
const model::TraceSlot& MarkedTrace(const Workspace& ws) {
    if (ws.SelState.DispMode[0] == model::ModeMultiFiber && ws.FiberCount() > 0) return ws.Fiber(0);
    return ws.Cur();
}

// The mark of the marked trace at the current markers; null where none.
template <class Mark>
const Mark* MarkAtMarkers(const std::vector<Mark>& marks, const Workspace& ws) {
    const std::array<std::int32_t, 6> markers = MarkerPositions(ws.CurWaveRec());
    const model::TraceSlot& t = MarkedTrace(ws);
    for (const Mark& m : marks)
        if (m.Markers == markers && m.Trace.Matches(t.Rec, t.Data16.data())) return &m;
    return nullptr;
}

// Forgets the marks of the marked trace: those at the current markers, or
// (anyMarkers) all of them.
template <class Mark>
void ForgetMarks(std::vector<Mark>& marks, const Workspace& ws, bool anyMarkers) {
    const std::array<std::int32_t, 6> markers = MarkerPositions(ws.CurWaveRec());
    const model::TraceSlot& t = MarkedTrace(ws);
    std::erase_if(marks, [&](const Mark& m) {
        return (anyMarkers || m.Markers == markers) && m.Trace.Matches(t.Rec, t.Data16.data());
    });
}

// A new mark of the marked trace at the current markers, the oldest mark
// given up where kNoRoomMarks are kept.
template <class Mark>
Mark& AddMark(std::vector<Mark>& marks, const Workspace& ws) {
    if (marks.size() >= kNoRoomMarks) marks.erase(marks.begin());
    const model::TraceSlot& t = MarkedTrace(ws);
    Mark& m = marks.emplace_back();
    m.Trace.Take(t.Rec, t.Data16.data());
    m.Markers = MarkerPositions(ws.CurWaveRec());
    return m;
}

// Notes the sides without room of the pattern just placed on the current
// trace, in place of any mark of that trace at the same markers.
void NoteRoom(MarkerState& ms, const Workspace& ws, std::int16_t sides) {
    ForgetMarks(ms.NoRoom, ws, false);
    if (sides != 0) AddMark(ms.NoRoom, ws).Sides = sides;
}

}  // namespace

void TracePoints::Take(const TraceRecord& r, const std::uint16_t* levels) {
    row_ = levels;
    rowWrites_ = model::RowWrites();
    pointCount_ = r.PointCount;
    startPos_ = r.StartPos;
    pointStep_ = r.PointStep;
    pulseWidth_ = r.PulseWidth;
    hasWaveData_ = r.HasWaveData;
    const int used = std::clamp<int>(r.Sampling.SegmentCount, 0, model::kMaxSegments);
    const auto* from = reinterpret_cast<const std::uint8_t*>(&r.Sampling);
    sampling_.assign(from, from + offsetof(model::SamplingTable, Segments) + used * sizeof(model::SamplingSegment));
    const int points = std::clamp<int>(r.PointCount, 0, model::kPointRowLength);
    levels_.assign(levels, levels + points);
}

bool TracePoints::Matches(const TraceRecord& r, const std::uint16_t* levels) const {
    if (r.PointCount != pointCount_ || r.StartPos != startPos_ || r.PointStep != pointStep_ ||
        r.PulseWidth != pulseWidth_ || r.HasWaveData != hasWaveData_)
        return false;
    const int used = std::clamp<int>(r.Sampling.SegmentCount, 0, model::kMaxSegments);
    const std::size_t bytes = offsetof(model::SamplingTable, Segments) + used * sizeof(model::SamplingSegment);
    if (bytes != sampling_.size() || std::memcmp(&r.Sampling, sampling_.data(), bytes) != 0) return false;
    const std::uint64_t writes = model::RowWrites();
    if (levels == row_ && writes == rowWrites_) return true;
    if (!std::equal(levels_.begin(), levels_.end(), levels)) return false;
    row_ = levels;
    rowWrites_ = writes;
    return true;
}

void TraceFacts::Clear() {
    valid_ = false;
    haveStart_ = false;
    after_.clear();
}

void TraceFacts::Follow(const Workspace& ws) {
    const model::TraceSlot& cur = ws.Cur();
    if (valid_ && key_.Matches(cur.Rec, cur.Data16.data())) return;
    Clear();
    key_.Take(cur.Rec, cur.Data16.data());
    valid_ = true;
}

std::int32_t TraceFacts::BackscatterStart(const Workspace& ws) {
    Follow(ws);
    if (!haveStart_) {
        start_ = analysis::BackscatterStart(ws.CurWaveRec(), ws.Cur().Data16.data());
        haveStart_ = true;
    }
    return start_;
}

std::int32_t TraceFacts::BackscatterAfter(const Workspace& ws, std::int32_t position) {
    Follow(ws);
    for (const auto& [p, answer] : after_)
        if (p == position) return answer;
    const std::int32_t answer = analysis::BackscatterAfter(ws.CurWaveRec(), ws.Cur().Data16.data(), position);
    // Edits bring events at new places; the list stays short.
    if (after_.size() >= 2 * model::kMaxEvents) after_.clear();
    after_.emplace_back(position, answer);
    return answer;
}

bool IsLossMarkerMode(const TraceRecord& r) { return r.MarkerMode == 2; }

int MarkerListLength(const TraceRecord& r) { return IsLossMarkerMode(r) ? 2 : 6; }

std::array<std::int32_t, 6> MarkerPositions(const TraceRecord& r) {
    std::array<std::int32_t, 6> m{};
    std::copy(std::begin(r.Markers), std::end(r.Markers), m.begin());
    return m;
}

int MarkerAtListPos(const TraceRecord& r, int j) {
    if (IsLossMarkerMode(r)) return j == 0 ? 1 : 0;
    return kSixOrder[static_cast<std::size_t>(j)];
}

int ListPosOfMarker(const TraceRecord& r, int k) {
    if (k < 0 || k > 5) return -1;
    if (IsLossMarkerMode(r)) return k == 0 ? 1 : k == 1 ? 0 : -1;
    return kSixPlace[static_cast<std::size_t>(k)];
}

std::int32_t SnapMarkerPosition(double position, double snapDist, std::int32_t pointStep) {
    return model::SnapToMarkerGrid(position, snapDist, pointStep);
}

namespace {

// "*" snapped onto the grids, unless that takes it forward: where it stands
// at an event's start, the event's reflection begins right after it, and a
// coarse grid would put it there.
std::int32_t SnapStar(std::int32_t p, double snapDist, std::int32_t pointStep) {
    const std::int32_t g = SnapMarkerPosition(p, snapDist, pointStep);
    return g > p ? p : g;
}

// The loss mode reads the level at "*": "*" at an event's start stays
// there, where the loss up to the event is read (a grid point before it
// would read another place at every move of X1).
bool LossStarAtEvent(const TraceRecord& r, std::int32_t p) {
    if (!IsLossMarkerMode(r)) return false;
    for (int i = 0; i < std::min<int>(r.EventCount, model::kMaxEvents); ++i)
        if (r.Events[i].Position[0] == p) return true;
    return false;
}

}  // namespace

void NormalizeMarker(Workspace& ws, const ScaleStateBlock& s) {
    TraceRecord& r = ws.CurWaveRec();
    const int last = MarkerListLength(r) - 1;
    const int m = SelectedPlace(r);
    const double snap = s.SnapDist;
    MarkerList l = ReadList(r);
    // The grid does not take the loss mode's X1 from the fibre onto the
    // launch cable; a user's move may put it there.
    const bool lossX1OnFiber = IsLossMarkerMode(r) && l[0] >= std::max(r.StartPos, r.ZeroOffset);

    const int star = ListPosOfMarker(r, 0);
    for (int j = 0; j <= last; ++j) {
        if (l[j] <= r.StartPos)
            l[j] = r.StartPos;
        else if (l[j] >= r.EndPos)
            l[j] = r.EndPos;
        else if (j == star && LossStarAtEvent(r, l[j]))
            continue;
        else if (j == star)
            l[j] = SnapStar(l[j], snap, r.PointStep);
        else
            l[j] = SnapMarkerPosition(l[j], snap, r.PointStep);
    }
    PushLeft(l, m, snap);
    PushRight(l, m, last, snap);
    // Room for the markers beyond each one at the ends; the upper bound wins.
    for (int j = 0; j <= last; ++j) {
        const std::int32_t hi = Nearest(r.EndPos - (last - j) * snap);
        const std::int32_t lo = Nearest(j * snap + r.StartPos);
        if (l[j] > hi)
            l[j] = hi;
        else if (l[j] < lo)
            l[j] = lo;
    }
    if (lossX1OnFiber) KeepLossFromZeroOffset(r, s, l);
    WriteList(r, l);
}

void SetMarkerFromEvent(Workspace& ws, MarkerState& ms) {
    TraceRecord& r = ws.CurWaveRec();
    const int cur = r.CurEvent;
    if (cur < 1 || cur > r.EventCount || cur > model::kMaxEvents) return;
    const model::EventEntry& e = r.Events[cur - 1];
    for (int k = 0; k < 6; ++k) r.Markers[k] = e.Position[k];
    ms.MarkerOffsetFlag = 0;
    r.CurMarker = 0;
}

namespace {

// An event's marker set stored in its order (a file's table without sets
// leaves them on one place).
bool StoresMarkerSet(const std::int32_t* m) {
    return m[1] < m[2] && m[2] < m[0] && m[0] < m[5] && m[5] < m[3] && m[3] < m[4];
}

// The loss mode's markers on event `index`, as Auto Zoom of the event
// after a measurement of the table's events reads it: "*" at its start and
// X1 where that measurement begins the fibre's range before it, noted in
// ms.LossOnEvents so that it reads there even within a grid step of "*".
// The pattern's b - 2H would read the fall of the front panel or a
// reflection before the event with it. X1 stays from where the backscatter
// begins behind the front panel and the event before on. An event without
// fibre before it to read its loss from (within the front panel's fall,
// right behind another event, at or before the zero offset) has X1 on the
// data point before "*", which reads no loss on a grid coarser than the
// data; "*" stays as the pattern placed it where the event lies before the
// zero offset's first data point. Nothing changes where the event cannot
// be measured.
void PlaceLossAtEvent(Workspace& ws, MarkerState& ms, int index) {
    TraceRecord& r = ws.CurWaveRec();
    if (index < 0 || index >= std::min<int>(r.EventCount, model::kMaxEvents) || r.PointStep <= 0) return;
    const std::uint16_t* levels = ws.Cur().Data16.data();
    std::int32_t set[6];
    if (!analysis::MeasuredMarkerSet(r, levels, index + 1, set)) return;
    const std::int32_t zero = std::max(r.StartPos, r.ZeroOffset);
    const double point = r.PointStep;
    auto pointBefore = [&](std::int32_t p) { return Nearest((std::ceil(p / point) - 1.0) * point); };
    std::int32_t star = set[0];
    std::int32_t lo = zero;
    const std::int32_t start = analysis::BackscatterStart(r, levels);
    if (start != model::kNoValue && start < star) lo = std::max(lo, start);
    const std::int32_t* before = nullptr;
    for (int i = 0; i < std::min<int>(r.EventCount, model::kMaxEvents); ++i) {
        const std::int32_t* p = r.Events[i].Position;
        if (i != index && p[0] < star && (!before || p[0] > before[0])) before = p;
    }
    if (before) {
        const std::int32_t end = analysis::BackscatterAfter(r, levels, before[0]);
        if (end != model::kNoValue && end < star) lo = std::max(lo, end);
    }
    std::int32_t x1 = set[1] == model::kNoValue || star <= zero ? star : std::max(set[1], lo);
    const bool room = x1 < star;
    if (!room) {
        if (pointBefore(star) < zero) star = r.Markers[0];
        x1 = pointBefore(star);
    }
    if (x1 < zero || x1 >= star) return;
    r.Markers[0] = star;
    r.Markers[1] = x1;
    if (!room) return;
    ForgetMarks(ms.LossOnEvents, ws, true);
    AddMark(ms.LossOnEvents, ws);
}

// Notes the six-marker pattern just placed around event `event` (1-based)
// on the current trace, in place of any mark of that trace.
void NoteEventPattern(MarkerState& ms, const Workspace& ws, std::int16_t event) {
    ForgetMarks(ms.EventPatterns, ws, true);
    EventPatternMark& m = AddMark(ms.EventPatterns, ws);
    m.Event = event;
    m.EventPos = ws.CurWaveRec().Events[event - 1].Position[0];
}

// The event (1-based) whose pattern the current trace's markers still stand
// as; 0 where they were moved since or stand as no such pattern.
int EventOfPattern(const MarkerState& ms, const Workspace& ws) {
    const TraceRecord& r = ws.CurWaveRec();
    const EventPatternMark* m = MarkAtMarkers(ms.EventPatterns, ws);
    const bool same = m && m->Event == r.CurEvent && m->Event >= 1 &&
                      m->Event <= std::min<int>(r.EventCount, model::kMaxEvents) &&
                      r.Events[m->Event - 1].Position[0] == m->EventPos;
    return same ? m->Event : 0;
}

}  // namespace

void SetMarkerAroundEvent(Workspace& ws, const ScaleStateBlock& s, MarkerState& ms) {
    const TraceRecord& r = ws.CurWaveRec();
    const int cur = r.CurEvent;
    if (cur < 1 || cur > model::kMaxEvents) return;  // callers ensure a current event
    PlacePattern(ws, s, ms, r.Events[cur - 1].Position[0], true);
    if (cur > r.EventCount) return;
    if (IsLossMarkerMode(r))
        PlaceLossAtEvent(ws, ms, cur - 1);
    else
        NoteEventPattern(ms, ws, static_cast<std::int16_t>(cur));
}

void SetMarkerOfEvent(Workspace& ws, const ScaleStateBlock& s, MarkerState& ms) {
    const TraceRecord& r = ws.CurWaveRec();
    const int cur = r.CurEvent;
    if (cur < 1 || cur > model::kMaxEvents) return;
    const std::int32_t* m = r.Events[cur - 1].Position;
    const bool stored = StoresMarkerSet(m);
    if (stored)
        SetMarkerFromEvent(ws, ms);
    else
        PlacePattern(ws, s, ms, m[0], true);
}

void SetDefaultMarker(Workspace& ws, const ScaleStateBlock& s, MarkerState& ms) {
    const TraceRecord& r = ws.CurWaveRec();
    std::int32_t b = Nearest(r.ViewStart + 5.0 * r.HScale);
    if (detail::CurMeasMode(ws) == model::StepEditEvents && r.ZeroOffset >= b && s.SnapDist > 0.0)
        b = Nearest((std::floor(r.ZeroOffset / s.SnapDist) + 1.0) * s.SnapDist);
    PlacePattern(ws, s, ms, b, false);
}

void KeepPatternInStretch(Workspace& ws, const ScaleStateBlock& s, MarkerState& ms, TraceFacts* facts) {
    TraceRecord& r = ws.CurWaveRec();
    if (IsLossMarkerMode(r)) {
        NoteRoom(ms, ws, 0);
        return;
    }
    const std::int32_t star = r.Markers[0];
    const double step = GridStep(r, s);
    auto snap = [&](double p) { return SnapMarkerPosition(p, s.SnapDist, r.PointStep); };

    // V and X3 keep their share of the way from "*" to X4 (a fifteenth and a
    // third), each at least a grid step after the one before; false where
    // they do not fit up to `bound`.
    auto fitAfter = [&](std::int32_t bound) {
        if (r.Markers[4] <= bound) return true;
        const std::int32_t x4 = LastX4(r, s, star, bound);
        if (x4 == model::kNoValue) return false;
        const double room = x4 - star;
        auto after = [&](double want, std::int32_t prev) {
            const std::int32_t p = snap(want);
            return p > prev ? p : snap(prev + step);
        };
        const std::int32_t v = after(star + room / 15.0, star);
        const std::int32_t x3 = after(star + room / 3.0, v);
        if (!(star < v && v < x3 && x3 < x4)) return false;
        r.Markers[5] = v;
        r.Markers[3] = x3;
        r.Markers[4] = x4;
        return true;
    };
    // X2 keeps its share of the way from "*" back to X1 (a quarter), at
    // least a grid step before "*"; false where they do not fit from `bound`.
    auto fitBefore = [&](std::int32_t bound) {
        if (r.Markers[1] >= bound) return true;
        const std::int32_t x1 = FirstX1(r, s, bound, star);
        if (x1 == model::kNoValue) return false;
        std::int32_t x2 = snap(star - (star - x1) / 4.0);
        if (x2 >= star) x2 = snap(star - step);
        if (!(x1 < x2 && x2 < star)) return false;
        r.Markers[1] = x1;
        r.Markers[2] = x2;
        return true;
    };

    // A side without room between the neighbours measures nothing; its
    // markers still keep within the fibre where they fit there.
    const Stretch fiber = FiberAround(ws, star, facts);
    const Stretch st = StretchAround(ws, step, star, fiber, facts);
    std::int16_t noRoom = 0;
    if (!fitAfter(st.hi)) {
        noRoom |= kNoRoomAfter;
        fitAfter(fiber.hi);
    }
    if (!fitBefore(st.lo)) {
        noRoom |= kNoRoomBefore;
        if (!fitBefore(fiber.lo)) KeepFromZeroOffset(r, star);
    }
    NoteRoom(ms, ws, noRoom);
}

std::int16_t SidesWithoutRoom(const MarkerState& ms, const Workspace& ws) {
    if (ms.NoRoom.empty() || IsLossMarkerMode(ws.CurWaveRec())) return 0;
    const NoRoomMark* m = MarkAtMarkers(ms.NoRoom, ws);
    return m ? m->Sides : 0;
}

void MeasureSpliceAtMarkers(std::int16_t sides, TraceRecord& r) {
    lossmeter::MeasSpliceReturn(r.LossMethod, r.Markers, r, r.SpliceResult);
    if (sides == 0) return;
    model::SpliceResultBlock& out = r.SpliceResult;
    // The splice loss takes both sides, the reflection the line before "*"
    // and the peak up to V.
    out.SpliceLoss = model::kNoValue;
    out.ReturnLoss = model::kNoValue;
    out.Height = model::kNoValue;
    out.BoundFlag = 0;
    if (sides & kNoRoomBefore) out.LossX1X2 = model::kNoValue;
    if (sides & kNoRoomAfter) out.LossX3X4 = model::kNoValue;
}

bool LossPlacedOnEvent(const MarkerState& ms, const Workspace& ws) {
    return IsLossMarkerMode(ws.CurWaveRec()) && MarkAtMarkers(ms.LossOnEvents, ws) != nullptr;
}

void MeasureLossAtMarkers(const ScaleStateBlock& s, TraceRecord& r, bool placedOnEvent) {
    lossmeter::MeasLossTORL(r.LossMethod, r.Markers, r, r.LossResult, placedOnEvent ? 0.0 : s.SnapDist);
    if (r.LossResult.Loss == model::kNoValue) r.LossResult.LossPerDist = model::kNoValue;
}

bool MoveMarker(Workspace& ws, const ScaleStateBlock& s, MarkerState& ms, double position, TraceFacts* facts) {
    TraceRecord& r = ws.CurWaveRec();
    const double snap = s.SnapDist;
    const double a = std::floor(position);
    const std::int32_t g0 = SnapMarkerPosition(a, snap, r.PointStep);

    // The fibre-end view uses "*" only, with no range check.
    if (ws.SelState.DispMode[1] == 1) {
        if (g0 == r.Markers[0]) return false;
        r.Markers[0] = g0;
        return true;
    }
    if (a < r.StartPos || a > r.EndPos) return false;

    const std::array<std::int32_t, 6> before = MarkerPositions(r);
    // Where the markers stand without the move, snapped and ordered.
    NormalizeMarker(ws, s);
    const std::array<std::int32_t, 6> settled = MarkerPositions(r);
    std::copy(before.begin(), before.end(), std::begin(r.Markers));
    const int last = MarkerListLength(r) - 1;
    MarkerList l = ReadList(r);
    const bool editing = detail::CurMeasMode(ws) == model::StepEditEvents;

    const bool wholeSet = !IsLossMarkerMode(r) && r.CurMarker == 0;
    if (!wholeSet) {
        ms.MarkerOffsetFlag = 0;
        const int m = SelectedPlace(r);
        const int o = last - m;  // markers right of the selected one
        std::int32_t g = g0;
        if (g > l[m]) {
            if (l[m] == static_cast<double>(r.EndPos) - static_cast<double>(o) * r.PointStep) return false;
            if (g >= r.EndPos - o * snap) g = Nearest(r.EndPos - o * snap);
            l[m] = g;
            PushRight(l, m, last, snap);
        } else {
            if (l[m] == static_cast<double>(m) * r.PointStep + r.StartPos) return false;
            if (g <= m * snap + r.StartPos) g = Nearest(m * snap + r.StartPos);
            l[m] = g;
            // "*" and the markers after it stay right of the zero offset.
            if (editing && m > kStar && r.ZeroOffset != 0 && l[m] <= r.ZeroOffset)
                for (int j = kStar; j <= m; ++j) l[j] = Nearest((j - 1) * snap + r.ZeroOffset);
            PushLeft(l, m, snap);
        }
    } else {
        if (g0 == l[kStar]) return false;
        const bool left = g0 < l[kStar];
        if (left && l[kStar] == 2.0 * snap + r.StartPos) return false;
        if (!left && l[kStar] == r.EndPos - 3.0 * snap) return false;
        if (ms.MarkerOffsetFlag == 0) {
            NormalizeMarker(ws, s);
            l = ReadList(r);
            for (int j = 0; j <= last; ++j) ms.MarkerOffset[j] = l[j] - l[kStar];
            ms.MarkerOffsetFlag = 1;
        }
        std::int32_t g = g0;
        if (left) {
            const std::int32_t lim = Nearest(2.0 * snap + r.StartPos);
            if (g <= lim) g = lim;
        } else {
            const std::int32_t lim = Nearest(r.EndPos - 3.0 * snap);
            if (g >= lim) g = lim;
        }
        if (editing && r.ZeroOffset != 0 && g <= r.ZeroOffset) g = Nearest(r.ZeroOffset + snap);
        l[kStar] = g;
        for (int j = 0; j < kStar; ++j) {
            l[j] = Nearest(static_cast<double>(g) + ms.MarkerOffset[j]);
            const std::int32_t lo = Nearest(j * snap + r.StartPos);
            if (l[j] < lo) l[j] = lo;
        }
        for (int j = kStar + 1; j <= last; ++j) {
            l[j] = Nearest(static_cast<double>(g) + ms.MarkerOffset[j]);
            const std::int32_t hi = Nearest(r.EndPos - (5 - j) * snap);
            if (l[j] > hi) l[j] = hi;
        }
    }
    WriteList(r, l);
    NormalizeMarker(ws, s);
    // The set of an event being added or moved measures it on the stretch
    // around "*" wherever it goes, as the pattern is placed.
    if (wholeSet && editing)
        KeepPatternInStretch(ws, s, ms, facts);
    else
        KeepMovedMarkersInFiber(ws, s, settled, facts);
    // A move pressed against an end may leave every marker where it was.
    return !std::equal(before.begin(), before.end(), std::begin(r.Markers));
}

void ResetMarkerOffset(MarkerState& ms) { ms.MarkerOffsetFlag = 0; }

void ResetMarkerSplice(Workspace& ws, const ScaleStateBlock& s, MarkerState& ms) {
    ResetMarkerOffset(ms);
    // A pattern without room stays as it was placed.
    if (SidesWithoutRoom(ms, ws) == 0) NormalizeMarker(ws, s);
}

void PlacePatternAgain(Workspace& ws, const ScaleStateBlock& s, MarkerState& ms) {
    ResetMarkerOffset(ms);
    if (SidesWithoutRoom(ms, ws) != 0) return;
    PlacePattern(ws, s, ms, ws.CurWaveRec().Markers[0], true);
}

void ResetMarkerLoss(Workspace& ws, const ScaleStateBlock& s, MarkerState& ms) {
    TraceRecord& r = ws.CurWaveRec();
    if (r.CurMarker > 1) r.CurMarker = 0;
    const int event = EventOfPattern(ms, ws);
    NormalizeMarker(ws, s);
    PlaceLossFromZeroOffset(ws, s);
    // The pattern around an event, as placed, reads the event as the loss
    // mode placed on it does.
    if (event > 0) PlaceLossAtEvent(ws, ms, event - 1);
    ResetMarkerOffset(ms);
}

void CheckMarkerRange(const Workspace& ws, EventOrderState& ev) {
    const TraceRecord& r = ws.CurWaveRec();
    ev.MarkerOutFlag[0] = 0;
    const int used = MarkerListLength(r);
    for (int k = 0; k < used; ++k) {
        if (r.Markers[k] > r.SmpEnd || r.Markers[k] < r.SmpStart) {
            ev.MarkerOutFlag[0] = 1;
            return;
        }
    }
}

namespace {

// The pixel of a position inside the view on a trace: its record, its level
// row lifted by `shift` (0.001 dB), under the vertical offset `v` of the
// state in effect. The view start is the current trace's.
void WavePointOnTrace(const Workspace& ws, const ScaleStateBlock& s, const WaveGeometry& g, const TraceRecord& r,
                      const model::PointRow16& data, double shift, double v, std::int32_t position, std::int32_t& x,
                      std::int32_t& y) {
    const double p = position;
    const ViewMapping map(ws.CurWaveRec().ViewStart, s.DotDist, g.WaveWidth, g.WaveHeight);
    if (position < r.StartPos || position > r.EndPos) {
        const double dot = s.DotDist > 0.0 ? s.DotDist : 1.0;
        x = static_cast<std::int32_t>(std::floor(map.PixelsPerPoint() * Nearest((p - map.Left) / dot)));
        y = Nearest(g.WaveHeight);
        return;
    }

    x = map.ToPixel(p);
    const std::int32_t point = model::PosToPointIndex(r, position);
    const double o = data[static_cast<std::size_t>(point)] + shift;
    if (o < v + s.DispBottom) {
        y = Nearest(g.WaveHeight);
    } else if (o > v + s.DispTop) {
        y = 0;
    } else {
        const double snap = s.LevelSnap > 0.0 ? s.LevelSnap : 1.0;
        const double row = std::floor(Nearest(snap / 2.0 + (v + s.DispTop - o)) / snap);
        y = map.RowToPixel(row);
    }
}

double StateVOffset(const Workspace& ws, int n) {
    return n >= 0 && n < static_cast<int>(ws.MeasState.size()) ? ws.MeasState[static_cast<std::size_t>(n)].VOffset
                                                               : 0.0;
}

}  // namespace

std::int16_t PosToWavePoint(const Workspace& ws, const ScaleStateBlock& s, const WaveGeometry& g, std::int32_t position,
                            std::int32_t& x, std::int32_t& y) {
    const double p = position;
    if (position < s.DispLeft || position > s.DispRight) {
        // A place along the position bar.
        const double w = g.HBarWidth;
        const double per = w > 0.0 ? s.DistFullScale / w - 1.0 : 0.0;
        x = per > 0.0 ? Nearest(p / per) : 0;
        if (position < s.DispLeft) return WavePointLeft;
        if (x >= w) x = Nearest(w - 1.0);
        return WavePointRight;
    }
    WavePointOnTrace(ws, s, g, ws.CurWaveRec(), ws.Cur().Data16, 0.0, StateVOffset(ws, ws.SelState.MeasStateNo),
                     position, x, y);
    return WavePointInside;
}

std::int16_t PosToWavePointOf(const Workspace& ws, const ScaleStateBlock& s, const WaveGeometry& g,
                              std::int32_t position, std::int32_t& x, std::int32_t& y, int slot) {
    if (position < s.DispLeft) return WavePointLeft;
    if (position > s.DispRight) return WavePointRight;
    // Only the display slots have a trace to place the position on.
    if (!model::IsDisplaySlot(slot)) return WavePointLeft;
    const TraceRecord& r = ws.WaveRec(slot);
    // The slot's levels drawn with the current trace's offset instead of its own.
    const double shift = StateVOffset(ws, ws.SelState.CurWave[0]) - StateVOffset(ws, slot);
    WavePointOnTrace(ws, s, g, r, ws.Wave(slot).Data16, shift, StateVOffset(ws, ws.SelState.MeasStateNo), position, x,
                     y);
    // A trace without points has no level: the bottom edge.
    if (r.PointCount <= 0) y = Nearest(g.WaveHeight);
    return WavePointInside;
}

}  // namespace view
