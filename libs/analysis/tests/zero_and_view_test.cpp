#include <gtest/gtest.h>

#include <algorithm>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"

using analysis_test::RecordCopy;
using model::kNoValue;
using testsupport::KmToPosition;
using testsupport::SynthSpec;

namespace {

constexpr int kZeroViewSlot = 3;

class Analysed : public analysis_test::RegisteredTraceTest<kZeroViewSlot> {
protected:
    void SetUp() override {
        RegisteredTraceTest::SetUp();
        spec.startLevelDb = 40.0;
        spec.noiseFloorDb = 10.0;
        spec.events = {{2.0, 0.30, 0.0}, {5.0, 0.40, -45.0}, {7.0, 0.20, 0.0}};
        trace.Build(spec);
        ASSERT_EQ(trace.Search(), analysis::kOk);
        ASSERT_EQ(Rec().EventCount, 4);
    }

    SynthSpec spec;
};

TEST_F(Analysed, LossFromTheZeroOffset) {
    model::TraceRecord& r = Rec();
    ASSERT_EQ(analysis::a_ZeroCurTable(trace.Request()), analysis::kOk);
    // From position 0 each event's cumulative loss; from an event, the loss
    // from it (its own loss counted, as in the total loss) up to the
    // position.
    for (int i = 0; i < r.EventCount; ++i)
        EXPECT_NEAR(analysis::a_ZeroTloss(kZeroViewSlot, 0, r.Events[i].Position[0]), r.Events[i].CumLoss, 2) << i;
    const model::EventEntry& a = r.Events[0];
    const model::EventEntry& c = r.Events[2];
    EXPECT_NEAR(analysis::a_ZeroTloss(kZeroViewSlot, a.Position[0], c.Position[0]), c.CumLoss - a.CumLoss, 2);
    // Half-way along a section, half its fibre loss.
    const std::int32_t mid = (a.Position[0] + r.Events[1].Position[0]) / 2;
    EXPECT_NEAR(analysis::a_ZeroTloss(kZeroViewSlot, a.Position[0], mid), a.SpliceLoss + r.Events[1].SectionLoss / 2,
                3);
    // The same with the table built for the record's own zero offset; the
    // event's loss lies just after it, so at the zero offset itself none.
    r.ZeroOffset = a.Position[0];
    ASSERT_EQ(analysis::a_ZeroCurTable(trace.Request()), analysis::kOk);
    EXPECT_NEAR(analysis::a_ZeroTloss(kZeroViewSlot, r.ZeroOffset, c.Position[0]), c.CumLoss - a.CumLoss, 2);
    EXPECT_EQ(analysis::a_ZeroTloss(kZeroViewSlot, r.ZeroOffset, r.ZeroOffset), 0);
    // Before the zero offset the loss counts back, negative.
    EXPECT_NEAR(analysis::a_ZeroTloss(kZeroViewSlot, r.ZeroOffset, 0), -a.CumLoss, 2);
}

// The loss from the zero offset to the fibre end is the total loss found for
// the same zero offset: at the connector behind a launch fibre (its loss
// counted, wherever within a point of it the offset lies), in plain fibre,
// and at the start. Both the record's own table and the direct computation
// for another zero offset agree.
TEST_F(Analysed, LossFromTheZeroOffsetToTheEndIsTheTotalLoss) {
    model::TraceRecord& r = Rec();
    const std::int32_t connector = r.Events[1].Position[0];
    const struct {
        const char* where;
        std::int32_t zero;
    } cases[] = {
        {"at the connector", connector},
        {"a point before it", connector - r.PointStep},
        {"a point after it", connector + r.PointStep},
        {"in plain fibre", KmToPosition(3.5, spec.ior)},
        {"at the start", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        r.ZeroOffset = c.zero;
        ASSERT_EQ(trace.Search(), analysis::kOk);
        ASSERT_NE(r.FiberEndPos, kNoValue);
        ASSERT_EQ(analysis::a_ZeroCurTable(trace.Request()), analysis::kOk);
        EXPECT_NEAR(analysis::a_ZeroTloss(kZeroViewSlot, c.zero, r.FiberEndPos), r.TotalLoss, 2);
        // Without a table, for a zero offset other than the record's.
        ASSERT_EQ(analysis::a_SearchRecallIni(trace.Request()), analysis::kOk);
        r.ZeroOffset = c.zero == 0 ? connector : 0;
        EXPECT_NEAR(analysis::a_ZeroTloss(kZeroViewSlot, c.zero, r.FiberEndPos), r.TotalLoss, 2);
    }
    // At the connector its loss is part of the total.
    r.ZeroOffset = connector;
    ASSERT_EQ(trace.Search(), analysis::kOk);
    const model::EventEntry& end = r.Events[r.EventCount - 1];
    EXPECT_NEAR(r.TotalLoss, end.CumLoss - r.Events[1].CumLoss, 2);
}

TEST_F(Analysed, LossFromTheZeroOffsetUnknownWhereItCannotBeKnown) {
    model::TraceRecord& r = Rec();
    EXPECT_EQ(analysis::a_ZeroTloss(kZeroViewSlot, 0, r.FiberEndPos + 50 * r.PointStep), kNoValue);  // past the end
    EXPECT_EQ(analysis::a_ZeroTloss(kZeroViewSlot, 0, r.EndPos + 1000), kNoValue);                   // past the trace
    EXPECT_EQ(analysis::a_ZeroTloss(kZeroViewSlot, 0, r.StartPos - 1000), kNoValue);
    EXPECT_EQ(analysis::a_ZeroTloss(9, 0, r.Events[1].Position[0]), kNoValue);  // not registered
    EXPECT_NE(analysis::a_ZeroCurTable({1, 9}), 0);
}

TEST_F(Analysed, ZeroTableFollowsEditsOfTheEventTable) {
    model::TraceRecord& r = Rec();
    ASSERT_EQ(analysis::a_ZeroCurTable(trace.Request()), analysis::kOk);
    const std::int32_t pos = r.Events[2].Position[0];
    const std::int32_t before = analysis::a_ZeroTloss(kZeroViewSlot, 0, pos);
    const std::int32_t removed = r.Events[1].SpliceLoss;
    analysis::EditEventRec ev{};
    ev.Slot = kZeroViewSlot;
    ev.EventNo = 2;
    ASSERT_EQ(analysis::a_Edit({1, kZeroViewSlot, {}}, ev, analysis::kEditDelete), analysis::kOk);
    // The deleted event's step stays in the fibre, read in the section
    // joined over it: the loss up to the event after it is the edited
    // table's, the step still in it.
    EXPECT_NEAR(analysis::a_ZeroTloss(kZeroViewSlot, 0, pos), r.Events[1].CumLoss, 2);
    EXPECT_NEAR(r.Events[1].CumLoss, before, 50);
    EXPECT_GT(removed, 100);
    // That event made the fibre end: past it the loss is no longer known.
    const std::int32_t past = pos + 20 * r.PointStep;
    ASSERT_NE(analysis::a_ZeroTloss(kZeroViewSlot, 0, past), kNoValue);
    ev.EventNo = 2;
    ev.EventCode = analysis::kFiberEnd;
    ASSERT_EQ(analysis::a_Edit({1, kZeroViewSlot, {}}, ev, analysis::kEditChangeKind), analysis::kOk);
    EXPECT_EQ(analysis::a_ZeroTloss(kZeroViewSlot, 0, past), kNoValue);
}

TEST_F(Analysed, AutoZoomFramesTheEventAndItsMarkers) {
    model::TraceRecord& r = Rec();
    for (int no = 1; no <= r.EventCount; ++no) {
        SCOPED_TRACE(testing::Message() << "event " << no);
        ASSERT_EQ(analysis::a_AutoZoom(no, kZeroViewSlot), analysis::kOk);
        const model::EventEntry& e = r.Events[no - 1];
        const std::int32_t steps[] = {8000000, 4000000, 2500000, 2000000, 1000000, 500000, 250000, 100000, 50000,
                                      25000,   10000,   5000,    2500,    1000,    500,    250,    100};
        EXPECT_NE(std::find(std::begin(steps), std::end(steps), r.HScale), std::end(steps));
        const std::int32_t levels[] = {15000, 10000, 5000, 2500, 1000, 500, 250};
        EXPECT_NE(std::find(std::begin(levels), std::end(levels), r.VScale), std::end(levels));
        // The event point, its peak marker and the inner ends of its ranges
        // are in view, and the view is no wider than needed for a handful of
        // pulses around them.
        for (int k : {0, 2, 3, 5}) {
            EXPECT_GE(e.Position[k], r.ViewStart);
            EXPECT_LE(e.Position[k], r.ViewStart + 10 * r.HScale);
        }
        EXPECT_LE(10 * r.HScale, 100000);
        // The event's levels, its peak among them, lie inside the view.
        const int i0 = model::PosToPointIndex(r, e.Position[2]), i1 = model::PosToPointIndex(r, e.Position[3]);
        for (int i = i0; i <= i1; ++i) {
            EXPECT_GE(trace.slot->Data16[static_cast<std::size_t>(i)], r.VOffset);
            EXPECT_LE(trace.slot->Data16[static_cast<std::size_t>(i)], r.VOffset + 4 * r.VScale);
        }
        EXPECT_EQ(r.VOffset % (r.VScale / 50), 0);
    }
    // Section rows: before the current event, and after it unless it is the
    // end.
    ASSERT_EQ(analysis::a_AutoZoom(2, kZeroViewSlot), analysis::kOk);
    EXPECT_EQ(r.AutoZoomResults[0].Length, r.Events[1].SectionLength);
    EXPECT_EQ(r.AutoZoomResults[0].Loss, r.Events[1].SectionLoss);
    EXPECT_EQ(r.AutoZoomResults[1].Length, r.Events[2].SectionLength);
    ASSERT_EQ(analysis::a_AutoZoom(r.EventCount, kZeroViewSlot), analysis::kOk);
    EXPECT_EQ(r.AutoZoomResults[1].Length, kNoValue);
}

TEST_F(Analysed, AutoZoomRefusesABadEventNumber) {
    const RecordCopy before(Rec());
    EXPECT_NE(analysis::a_AutoZoom(0, kZeroViewSlot), 0);
    EXPECT_NE(analysis::a_AutoZoom(Rec().EventCount + 1, kZeroViewSlot), 0);
    EXPECT_NE(analysis::a_AutoZoom(1, 9), 0);
    EXPECT_TRUE(before.Same(Rec()));
}

TEST_F(Analysed, AutoMarkersLieInOrderAroundTheStar) {
    model::TraceRecord& r = Rec();
    const std::int32_t places[] = {
        r.Events[1].Position[0],      // a reflective connector
        KmToPosition(3.5, spec.ior),  // plain fibre
        r.StartPos + r.PointStep,     // next to the start
        r.EndPos - 2 * r.PointStep,   // next to the end
    };
    for (std::int32_t star : places) {
        SCOPED_TRACE(testing::Message() << "star " << star);
        analysis::AutoMarkerRec mk{1, {}, {star, 0, 0, 0, 0, 0}};
        ASSERT_EQ(analysis::a_AutoMarker(mk, kZeroViewSlot), analysis::kOk);
        EXPECT_EQ(mk.Markers[0], star);
        const std::int32_t* m = mk.Markers;
        EXPECT_LE(m[1], m[2]);
        EXPECT_LE(m[2], m[0]);
        EXPECT_LE(m[0], m[5]);
        EXPECT_LE(m[5], m[3]);
        EXPECT_LE(m[3], m[4]);
        for (int k = 1; k < 6; ++k) {
            EXPECT_GE(m[k], r.StartPos);
            EXPECT_LE(m[k], r.EndPos);
        }
        if (star > r.StartPos + 100 * r.PointStep && star < r.EndPos - 100 * r.PointStep) {
            EXPECT_LT(m[1], m[2]);
            EXPECT_LT(m[2], m[0]);
            EXPECT_LT(m[0], m[5]);
            EXPECT_LT(m[5], m[3]);
            EXPECT_LT(m[3], m[4]);
        }
    }
    // At a reflection V is on its peak, and the right range starts after it.
    analysis::AutoMarkerRec mk{1, {}, {r.Events[1].Position[0], 0, 0, 0, 0, 0}};
    ASSERT_EQ(analysis::a_AutoMarker(mk, kZeroViewSlot), analysis::kOk);
    const int peak = model::PosToPointIndex(r, mk.Markers[5]);
    EXPECT_GT(trace.slot->Data16[static_cast<std::size_t>(peak)],
              trace.slot->Data16[static_cast<std::size_t>(model::PosToPointIndex(r, mk.Markers[2]))] + 5000);
    EXPECT_GE(mk.Markers[3], r.Events[1].Position[3] - r.PointStep);

    analysis::AutoMarkerRec outside{1, {}, {r.EndPos + 5000, 1, 2, 3, 4, 5}};
    const analysis::AutoMarkerRec copy = outside;
    EXPECT_NE(analysis::a_AutoMarker(outside, kZeroViewSlot), 0);
    EXPECT_EQ(std::memcmp(&copy, &outside, sizeof copy), 0);
}

}  // namespace
