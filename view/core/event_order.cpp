/*
 * Derives from the current trace which events are shown, in what order and under what number, then
 * gathers the merged rows of its group. MakeEventList runs MakeOrder first, since it settles the
 * event counts and CurEvent that the mix step reads back through MixRowToEvent and GetMixRow.
 * MakeMixTable has the library build its table before GetMixRange and GetMixNoBase query it.
 * Results land in EventOrderState, which the lookup functions read. Event numbers and mix row
 * numbers are 1-based while array indices are 0-based, so several steps add or subtract one.
 */
#include "view/core/event_order.h"

#include <algorithm>

#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/core/view_refs.h"

namespace view {

using model::kMaxEvents;
using model::TraceRecord;
using model::Workspace;

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Events of a record that may be read.
int EventCountOf(const TraceRecord& r) { return std::clamp<int>(r.EventCount, 0, kMaxEvents); }

void MakeOrder(Workspace& ws, EventOrderState& ev, std::int16_t sortFlag) {
    TraceRecord& cur = ws.CurWaveRec();
    const int n = EventCountOf(cur);
    ev.EventDispOrder.fill(0);
    ev.EventDispNo.fill(0);
    if (n == 0) {
        ev.EventDispRange = {0, 0};
        return;
    }

    // Counts the leading events at or before the zero offset and stops at the first beyond it, so
    // events must stand in position order; from here on, an index below hidden means a hidden
    // event.
    int hidden = 0;
    while (hidden < n && cur.Events[hidden].Position[0] <= cur.ZeroOffset) ++hidden;
    ev.EventDispRange[0] = static_cast<std::int16_t>(hidden);

    auto& order = ev.EventDispOrder;
    auto& no = ev.EventDispNo;
    for (int i = 0; i < n; ++i) {
        order[U(i)] = static_cast<std::int16_t>(i);
        no[U(i)] = static_cast<std::int16_t>(i + 1);
    }

    if (sortFlag == 1) {
        // Exchange whenever a later entry has the greater loss; equal
        // losses stay where the exchanges leave them.
        for (int j = 0; j < n - 1; ++j)
            for (int k = j + 1; k < n; ++k)
                if (cur.Events[order[U(j)]].SpliceLoss < cur.Events[order[U(k)]].SpliceLoss)
                    std::swap(order[U(j)], order[U(k)]);
        // Inverts the order: losses 10, 30, 20 sort to events 1, 2, 0, which gives the numbers 3,
        // 1, 2 for events 0, 1, 2.
        for (int r = 0; r < n; ++r) no[U(order[U(r)])] = static_cast<std::int16_t>(r + 1);
    }

    if (hidden > 0) {
        // Drop the hidden events from the order, keeping the others' order.
        int removed = 0;
        // After a removal r stays, because the next entry has moved into its place. Stopping at
        // hidden removals matters: the zeros filled in at the end would otherwise pass for hidden
        // event 0.
        for (int r = 0; r < n && removed < hidden;) {
            if (order[U(r)] < hidden) {
                for (int q = r; q < n - 1; ++q) order[U(q)] = order[U(q + 1)];
                order[U(n - 1)] = 0;
                ++removed;
            } else {
                ++r;
            }
        }
        // Renumber the shown events 1 .. n - hidden in display order.
        for (int k = 0; k < hidden; ++k) {
            // Each number above the removed one drops by one, closing the gap: with event 0 hidden
            // and numbers 1, 3, 2, events 1 and 2 become 2 and 1.
            for (int l = k + 1; l < n; ++l)
                if (no[U(l)] > no[U(k)]) --no[U(l)];
            no[U(k)] = 0;
        }
        // CurEvent is 1-based, so hidden + 1 is the first shown event; with all events hidden that
        // would exceed n, hence the reset to 1.
        if (cur.CurEvent <= hidden) cur.CurEvent = static_cast<std::int16_t>(hidden + 1);
        if (hidden == n) cur.CurEvent = 1;
    }
    ev.EventDispRange[1] = static_cast<std::int16_t>(n - hidden);

    ev.EventBounds.fill(0);
    for (int j = 1; j < n; ++j) {
        const std::int64_t a = cur.Events[j - 1].Position[0];
        const std::int64_t b = cur.Events[j].Position[0];
        // Division truncates toward zero, so a negative gap is handled apart: 100 to 105 gives
        // 102, and 105 to 100 gives 105 - 3 = 102 as well.
        const std::int64_t half = (b - a) >= 0 ? (b - a) / 2 : -((a - b + 1) / 2);  // floor
        ev.EventBounds[U(j)] = static_cast<std::int32_t>(a + half);
    }
    ev.EventBounds[U(n)] = cur.EndPos;
}

void MakeMixTable(Workspace& ws, EventOrderState& ev, MixTableLibrary& lib) {
    const int stateNo = ws.SelState.MeasStateNo;
    if (stateNo < 0 || stateNo >= static_cast<int>(ws.MeasState.size())) return;
    const std::int16_t group = ws.MeasState[U(stateNo)].Group;
    if (ws.SelState.DispMode[0] != model::ModeNormal || group == 0) return;

    const int curSlot = ws.SelState.CurWave[0];
    if (model::IsDisplaySlot(curSlot)) model::StoreCurrentTrace(ws, curSlot);

    std::vector<std::int16_t> members;
    for (int i = 0; i < model::kDisplaySlots; ++i)
        if (ws.MeasState[U(i)].Loaded == -1 && ws.MeasState[U(i)].Group == group)
            members.push_back(static_cast<std::int16_t>(i));
    if (members.size() < 2) return;

    lib.MixTable(members);
    std::int16_t first = 0;
    std::int16_t last = 0;
    if (GetMixRange(ws, ev, lib, first, last) == -1) {
        ev.MixDispCount = 0;
    } else {
        ev.MixDispStart = first;
        ev.MixDispCount = static_cast<std::int16_t>(last - first + 1);
        // Rows before first are read too, so that MixDispStart can index the arrays directly:
        // first 2 and last 6 show 5 rows but store 7.
        const int rows = last + 1;
        ev.MixEvents.assign(U(rows), model::EventEntry{});
        ev.MixNo.assign(U(rows), 0);
        ev.MixWavelength.assign(U(rows), 0);
        lib.GetEventTable2(rows, ev.MixEvents.data(), ev.MixNo.data(), ev.MixWavelength.data());
    }
    ev.MixNoBase = GetMixNoBase(ws, lib);
}

}  // namespace

void MakeEventList(Workspace& ws, EventOrderState& ev, std::int16_t sortFlag, MixTableLibrary& lib) {
    MakeOrder(ws, ev, sortFlag);
    MakeMixTable(ws, ev, lib);
}

int GetMixRange(Workspace& ws, EventOrderState& ev, MixTableLibrary& lib, std::int16_t& first, std::int16_t& last) {
    const int rows = std::max(0, lib.Mixeventnum());
    ev.MixTrace.resize(U(rows));
    for (int k = 0; k < rows; ++k) ev.MixTrace[U(k)] = static_cast<std::int16_t>(lib.mixtracenum(k));
    if (rows == 0) return -1;

    std::vector<model::EventEntry> events(U(rows));
    std::vector<std::int16_t> mixNo(U(rows));
    std::vector<std::int32_t> wavelength(U(rows));
    lib.GetEventTable2(rows, events.data(), mixNo.data(), wavelength.data());

    TraceRecord& cur = ws.CurWaveRec();
    int firstShown = -1;
    for (int k = 0; k < rows; ++k)
        if (events[U(k)].Position[0] > cur.ZeroOffset) {
            firstShown = k;
            break;
        }
    if (firstShown < 0) return -1;
    first = static_cast<std::int16_t>(firstShown);
    last = static_cast<std::int16_t>(rows - 1);

    if (detail::CurMeasMode(ws) == model::StepMixTable) {
        // r is 1-based and first 0-based, so r <= first means a row before the first shown one. A
        // missing event yields rows + 1, which is pulled back to the last row.
        int r = GetMixRow(ws, ev, cur.CurEvent);
        if (r <= first)
            r = first + 1;
        else if (r > last + 1)
            r = last + 1;
        cur.CurEvent = static_cast<std::int16_t>(MixRowToEvent(ev, r));
    }
    return 0;
}

std::int16_t GetMixNoBase(const Workspace& ws, MixTableLibrary& lib) {
    const int rows = lib.Mixeventnum();
    const std::int32_t zero = ws.CurWaveRec().ZeroOffset;
    for (int k = 0; k < rows; ++k) {
        const int s = lib.mixtracenum(k);
        const int e = lib.mixeventnum(k);
        if (s < 0 || s >= model::kDisplaySlots || e < 1 || e > kMaxEvents) continue;
        if (ws.WaveRec(s).Events[e - 1].Position[0] > zero) return static_cast<std::int16_t>(lib.mixmixno(k) - 1);
    }
    return -1;
}

// With MixTrace 0, 1, 0 and current slot 0, event 2 is found in row 3; MixRowToEvent turns row 3
// back into 2.
int GetMixRow(const Workspace& ws, const EventOrderState& ev, int eventNo) {
    const int rows = static_cast<int>(ev.MixTrace.size());
    int seen = 0;
    for (int k = 0; k < rows; ++k) {
        if (ev.MixTrace[U(k)] != ws.SelState.CurWave[0]) continue;
        if (++seen == eventNo) return k + 1;
    }
    return rows + 1;
}

int MixRowToEvent(const EventOrderState& ev, int rowNo) {
    const int rows = static_cast<int>(ev.MixTrace.size());
    if (rowNo < 1 || rowNo > rows) return 0;
    const std::int16_t trace = ev.MixTrace[U(rowNo - 1)];
    int count = 0;
    for (int k = 0; k < rowNo; ++k)
        if (ev.MixTrace[U(k)] == trace) ++count;
    return std::min(count, ev.EventDispRange[0] + ev.EventDispRange[1]);
}

int EventAtPosition(const EventOrderState& ev, std::int32_t position) {
    const int lo = ev.ViewEventRange[0];
    const int hi = std::min<int>(ev.ViewEventRange[1], kMaxEvents - 1);
    if (lo < 0 || lo > hi) return -1;
    for (int i = lo; i <= hi; ++i)
        if (ev.EventBounds[U(i + 1)] >= position) return i;
    return hi;
}

// The flags outrank the type, and group outranks ghost.
int EventPictureNo(const model::EventEntry& e) {
    if (e.GroupFlag != 0) return 1;
    if (e.GhostFlag != 0) return 2;
    switch (e.EventType) {
    case 0:
    case 3: return 3;
    case 1: return 4;
    case 2: return 5;
    case 4: return 6;
    default: return 0;
    }
}

}  // namespace view
