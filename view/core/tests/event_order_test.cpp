#include "view/core/event_order.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/settings_block.h"
#include "model/workspace.h"
#include "view/core/total_loss.h"
#include "fake_mix_table.h"

namespace {

using model::EventEntry;
using model::kNoValue;
using model::Workspace;
using namespace view;
using viewtest::FakeMixTable;

constexpr std::int32_t NV = kNoValue;

std::vector<int> Order(const EventOrderState& ev) {
    return {ev.EventDispOrder.begin(), ev.EventDispOrder.begin() + ev.EventDispRange[1]};
}
std::vector<int> Numbers(const EventOrderState& ev, int n) {
    return {ev.EventDispNo.begin(), ev.EventDispNo.begin() + n};
}

class EventOrderTest : public ::testing::Test {
protected:
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    EventOrderState ev;
    FakeMixTable lib;

    model::TraceRecord& Cur() { return ws->CurWaveRec(); }

    void SetEvents(const std::vector<std::int32_t>& positions, const std::vector<std::int32_t>& losses = {}) {
        Cur().EventCount = static_cast<std::int16_t>(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            Cur().Events[i].EventNo = static_cast<std::int16_t>(i + 1);
            Cur().Events[i].Position[0] = positions[i];
            Cur().Events[i].SpliceLoss = i < losses.size() ? losses[i] : 0;
        }
    }
};

TEST_F(EventOrderTest, HiddenEventsSortingAndRenumbering) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> positions, losses;
        std::int32_t zeroOffset;
        std::int16_t sortFlag, curEvent;
        std::vector<int> order, numbers;
        int hidden;
        std::int16_t curAfter;
    };
    const std::vector<Case> cases = {
        {"event at the zero offset is hidden", {0, 100, 200, 300}, {}, 0, 0, 1, {1, 2, 3}, {0, 1, 2, 3}, 1, 2},
        {"current event beyond the hidden ones stays", {0, 100, 200, 300}, {}, 0, 0, 3, {1, 2, 3}, {0, 1, 2, 3}, 1, 3},
        {"nothing hidden", {10, 100, 200}, {}, 0, 0, 2, {0, 1, 2}, {1, 2, 3}, 0, 2},
        // Exchanges give 1, 3, 2, 0, 4 (the two 300s keep their order);
        // dropping hidden event 0 renumbers the others from 1.
        {"sorted by splice loss, then hidden removed",
         {0, 100, 200, 300, 400},
         {50, 300, 100, 300, 20},
         0,
         1,
         1,
         {1, 3, 2, 4},
         {0, 1, 3, 2, 4},
         1,
         2},
        {"sorted, nothing hidden", {5, 100, 200}, {10, -20, 30}, 0, 1, 1, {2, 0, 1}, {2, 3, 1}, 0, 1},
        {"zero offset beyond every event", {0, 100, 200}, {}, 500, 0, 2, {}, {0, 0, 0}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEvents(c.positions, c.losses);
        Cur().ZeroOffset = c.zeroOffset;
        Cur().CurEvent = c.curEvent;
        MakeEventList(*ws, ev, c.sortFlag, lib);
        EXPECT_EQ(ev.EventDispRange[0], c.hidden);
        EXPECT_EQ(ev.EventDispRange[1], static_cast<int>(c.positions.size()) - c.hidden);
        EXPECT_EQ(Order(ev), c.order);
        EXPECT_EQ(Numbers(ev, static_cast<int>(c.positions.size())), c.numbers);
        EXPECT_EQ(Cur().CurEvent, c.curAfter);
    }
}

TEST_F(EventOrderTest, EmptyTableShowsNothing) {
    SetEvents({});
    ev.EventDispRange = {3, 4};
    MakeEventList(*ws, ev, 0, lib);
    EXPECT_EQ(ev.EventDispRange[0], 0);
    EXPECT_EQ(ev.EventDispRange[1], 0);
}

TEST_F(EventOrderTest, BoundsAndPositionToEvent) {
    SetEvents({100, 201, 500});
    Cur().EndPos = 900;
    MakeEventList(*ws, ev, 0, lib);
    // Halfway between neighbours, rounded down; the last bound is the trace end.
    EXPECT_EQ(ev.EventBounds[0], 0);
    EXPECT_EQ(ev.EventBounds[1], 150);
    EXPECT_EQ(ev.EventBounds[2], 350);
    EXPECT_EQ(ev.EventBounds[3], 900);

    struct Case {
        std::int16_t lo, hi;
        std::int32_t position;
        int event;
    };
    const Case cases[] = {
        {0, 2, 10, 0},  {0, 2, 150, 0},    {0, 2, 151, 1},
        {0, 2, 351, 2}, {0, 2, 5000, 2},  // beyond the last bound: the last drawn event
        {1, 1, 10, 1},                    // left of the first drawn event's bound: that event
        {1, 2, 10, 1},  {100, -1, 10, -1},
    };
    for (const Case& c : cases) {
        ev.ViewEventRange = {c.lo, c.hi};
        EXPECT_EQ(EventAtPosition(ev, c.position), c.event) << c.lo << ".." << c.hi << " at " << c.position;
    }
}

TEST(CalcTLossTest, RulesOverSettingsAndShownRange) {
    EventEntry events[model::kMaxEvents]{};
    const std::int32_t cum[] = {0, 1000, 2500, 4000, 6000};
    const std::int32_t spl[] = {100, 200, 300, 400, 500};
    for (int i = 0; i < 5; ++i) {
        events[i].CumLoss = cum[i];
        events[i].SpliceLoss = spl[i];
    }
    struct Case {
        std::int16_t start, conn;
        int first, count, index;
        std::int32_t expected;
    };
    // Event 0 hidden, events 1..4 shown unless the case says otherwise.
    const Case cases[] = {
        {0, 0, 1, 4, 2, 2500},                         // from 0: the cumulative loss
        {0, 1, 1, 4, 2, 2500},                         // front bit counts only with another start
        {0, 2, 1, 4, 2, 2800},                         // back: + its own splice loss
        {0, 2, 1, 4, 4, NV},                           // back: the last shown event has none
        {0, 0, 1, 4, 4, 6000}, {0, 0, 2, 3, 0, NV},    // before the last hidden event
        {0, 0, 2, 3, 1, 1000},                         // the last hidden event is computed
        {2, 0, 1, 4, 1, 1000},                         // each event: the first shown is its cumulative loss
        {2, 1, 1, 4, 1, 1000}, {2, 0, 1, 4, 3, 1200},  // section minus the previous splice
        {2, 1, 1, 4, 3, 1500},                         // front: the previous splice added back
        {2, 3, 1, 4, 3, 1900},                         // both ends
        {2, 0, 1, 4, 0, NV},                           // no event before index 0
        {1, 0, 1, 4, 1, NV},                           // from the first event: itself has none
        {1, 0, 1, 4, 3, 2800}, {1, 1, 1, 4, 3, 3000},
        {1, 2, 1, 4, 4, NV},   {1, 0, 1, 4, 0, -1200},  // the last hidden event, computed like a shown one
        {7, 0, 1, 4, 3, 4000},                          // any other start counts from 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcTLoss(events, c.index, c.start, c.conn, c.first, c.count), c.expected)
            << "start " << c.start << " conn " << c.conn << " range " << c.first << "+" << c.count << " index "
            << c.index;

    // A missing value the rule reads makes the result missing; one it does
    // not read does not.
    events[2].CumLoss = NV;
    EXPECT_EQ(CalcTLoss(events, 2, 0, 0, 1, 4), NV);
    EXPECT_EQ(CalcTLoss(events, 3, 2, 0, 1, 4), NV);
    EXPECT_EQ(CalcTLoss(events, 4, 2, 0, 1, 4), 6000 - 4000 - 400);
    events[3].SpliceLoss = NV;
    EXPECT_EQ(CalcTLoss(events, 4, 2, 1, 1, 4), 2000);
    EXPECT_EQ(CalcTLoss(events, 4, 2, 0, 1, 4), NV);
}

TEST_F(EventOrderTest, CalcTLossTakesTheRangeOfTheStateInForce) {
    SetEvents({0, 100, 200, 300, 400});
    for (int i = 0; i < 5; ++i) Cur().Events[i].CumLoss = 1000 * i;
    MakeEventList(*ws, ev, 0, lib);
    model::SettingsBlock ini{};
    ini.TLossStart = 1;
    ev.MixDispStart = 3;
    ev.MixDispCount = 2;
    EXPECT_EQ(CalcTLoss(*ws, ev, ini, Cur().Events, 1), NV);  // first shown event
    EXPECT_EQ(CalcTLoss(*ws, ev, ini, Cur().Events, 3), 2000);
    ws->MeasState[0].Mode = model::StepMixTable;
    EXPECT_EQ(CalcTLoss(*ws, ev, ini, Cur().Events, 3), NV);  // first shown mix row
    EXPECT_EQ(CalcTLoss(*ws, ev, ini, Cur().Events, 4), 1000);
}

// Two traces of one group (1310 nm in slot 0, 1550 nm in slot 1); the rows
// at position 0 lie at the zero offset.
class MixTableTest : public EventOrderTest {
protected:
    void SetUp() override {
        ws->SelState.CurWave[0] = 0;
        ws->SelState.MeasStateNo = 0;
        for (int s : {0, 1}) {
            ws->MeasState[static_cast<std::size_t>(s)].Loaded = -1;
            ws->MeasState[static_cast<std::size_t>(s)].Group = 1;
        }
        SetEvents({0, 1000, 3000});
        Cur().Wavelength = 1310;
        model::TraceRecord& other = ws->WaveRec(1);
        other.Wavelength = 1550;
        other.EventCount = 4;
        const std::int32_t pos[] = {0, 1000, 2000, 3000};
        for (int i = 0; i < 4; ++i) other.Events[i].Position[0] = pos[i];
        lib.Rows = {
            {0, 1, 1, 0, 1310},    {1, 1, 1, 0, 1550},    {0, 2, 2, 1000, 1310}, {1, 2, 2, 1000, 1550},
            {1, 3, 3, 2000, 1550}, {0, 3, 4, 3000, 1310}, {1, 4, 4, 3000, 1550},
        };
    }
};

TEST_F(MixTableTest, GroupOfTwoTracesBuildsTheMixTable) {
    Cur().CurEvent = 2;
    MakeEventList(*ws, ev, 0, lib);
    ASSERT_EQ(lib.Builds.size(), 1u);
    EXPECT_EQ(lib.Builds[0], (std::vector<std::int16_t>{0, 1}));
    // The working trace went back to its slot before the build.
    EXPECT_EQ(ws->WaveRec(0).Events[2].Position[0], 3000);
    EXPECT_EQ(ev.MixDispStart, 2);
    EXPECT_EQ(ev.MixDispCount, 5);
    EXPECT_EQ(ev.MixNoBase, 1);
    ASSERT_EQ(ev.MixEvents.size(), 7u);
    EXPECT_EQ(ev.MixNo, (std::vector<std::int16_t>{1, 1, 2, 2, 3, 4, 4}));
    EXPECT_EQ(ev.MixWavelength[4], 1550);
    EXPECT_EQ(ev.MixEvents[5].Position[0], 3000);
    EXPECT_EQ(ev.MixTrace, (std::vector<std::int16_t>{0, 1, 0, 1, 1, 0, 1}));

    // Rows of the current slot and back.
    EXPECT_EQ(GetMixRow(*ws, ev, 1), 1);
    EXPECT_EQ(GetMixRow(*ws, ev, 3), 6);
    EXPECT_EQ(GetMixRow(*ws, ev, 4), 8);  // none: rows + 1
    EXPECT_EQ(MixRowToEvent(ev, 6), 3);
    EXPECT_EQ(MixRowToEvent(ev, 5), 3);  // third row of slot 1, within this trace's 3 events
    EXPECT_EQ(MixRowToEvent(ev, 7), 3);  // fourth row of slot 1, cut to 3
}

TEST_F(MixTableTest, MixStateMovesTheCurrentEventOntoAShownRow) {
    ws->MeasState[0].Mode = model::StepMixTable;
    MakeEventList(*ws, ev, 0, lib);
    struct Case {
        std::int16_t curEvent, expected;
    };
    // Event 1 lies in a hidden row: the first shown row (a row of slot 0)
    // becomes current. An event past every row lands on the last row.
    const Case cases[] = {{1, 2}, {2, 2}, {3, 3}, {9, 3}};
    for (const Case& c : cases) {
        Cur().CurEvent = c.curEvent;
        std::int16_t first = -5, last = -5;
        ASSERT_EQ(GetMixRange(*ws, ev, lib, first, last), 0);
        EXPECT_EQ(first, 2);
        EXPECT_EQ(last, 6);
        EXPECT_EQ(Cur().CurEvent, c.expected) << "from " << c.curEvent;
    }
}

TEST_F(MixTableTest, NoBuildWithoutASecondTraceOrOutsideTheNormalMode) {
    ev.MixEvents.assign(2, EventEntry{});
    ev.MixDispCount = 2;
    ev.MixNoBase = 7;

    ws->MeasState[1].Loaded = 0;  // only one loaded trace in the group
    MakeEventList(*ws, ev, 0, lib);
    ws->MeasState[1].Loaded = -1;
    ws->SelState.DispMode[0] = model::ModeBothEnds;
    MakeEventList(*ws, ev, 0, lib);
    ws->SelState.DispMode[0] = model::ModeNormal;
    ws->MeasState[0].Group = 0;  // the current trace belongs to no group
    MakeEventList(*ws, ev, 0, lib);

    EXPECT_TRUE(lib.Builds.empty());
    EXPECT_EQ(ev.MixEvents.size(), 2u);
    EXPECT_EQ(ev.MixDispCount, 2);
    EXPECT_EQ(ev.MixNoBase, 7);
}

TEST_F(MixTableTest, TableWithNothingBeyondTheZeroOffsetShowsNoRows) {
    Cur().ZeroOffset = 5000;
    ws->WaveRec(0).ZeroOffset = 5000;
    MakeEventList(*ws, ev, 0, lib);
    EXPECT_EQ(ev.MixDispCount, 0);
    EXPECT_EQ(ev.MixNoBase, -1);

    lib.Rows.clear();
    ev.MixDispCount = 4;
    Cur().ZeroOffset = 0;
    MakeEventList(*ws, ev, 0, lib);
    EXPECT_EQ(ev.MixDispCount, 0);
    EXPECT_EQ(ev.MixNoBase, -1);
}

}  // namespace
