#include <gtest/gtest.h>

#include <cstring>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"

using analysis_test::RecordCopy;
using model::kNoValue;
using testsupport::KmToPosition;
using testsupport::SynthSpec;

namespace {

constexpr int kEditSlot = 200;

class Edit : public analysis_test::RegisteredTraceTest<kEditSlot> {
protected:
    void SetUp() override {
        RegisteredTraceTest::SetUp();
        SynthSpec s;
        s.startLevelDb = 40.0;
        s.noiseFloorDb = 10.0;
        s.events = {{2.0, 0.30, 0.0}, {4.0, 0.40, -48.0}, {6.0, 0.25, 0.0}, {8.0, 0.50, 0.0}};
        spec = s;
        trace.Build(spec);
        ASSERT_EQ(trace.Search(), analysis::kOk);
        ASSERT_EQ(Rec().EventCount, 5);  // four events and the end
    }

    // The edit record the program builds from the current event and markers.
    analysis::EditEventRec Event(int eventNo, int code, std::int32_t star) {
        analysis::EditEventRec e{};
        e.Slot = kEditSlot;
        e.EventNo = static_cast<std::int16_t>(eventNo);
        e.EventCode = static_cast<std::int16_t>(code);
        const std::int32_t step = Rec().PointStep;
        const std::int32_t m[6] = {
            star, star - 200 * step, star - 3 * step, star + 20 * step, star + 200 * step, star + 5 * step};
        std::memcpy(e.Markers, m, sizeof m);
        return e;
    }

    int Apply(const analysis::EditEventRec& e, int op) {
        const analysis::EditTargetRec target{1, kEditSlot, {}};
        return analysis::a_Edit(target, e, op);
    }

    // Comments on events 1 and 3; landmark 1 on event 3, landmark 2 on event 4.
    void Annotate() {
        model::TraceRecord& r = Rec();
        std::strcpy(r.Events[0].Comment, "first");
        r.Events[0].CommentFlag = 1;
        std::strcpy(r.Events[2].Comment, "third");
        r.Events[2].CommentFlag = 1;
        r.LandmarkCount = 2;
        for (int k = 0; k < 2; ++k) {
            model::LandmarkEntry& lm = r.Landmarks[k];
            const int ev = k == 0 ? 2 : 3;
            lm.LandmarkNo = static_cast<std::int16_t>(k + 1);
            lm.EventNo = static_cast<std::int16_t>(ev + 1);
            lm.Position = r.Events[ev].Position[0];
            r.Events[ev].LandmarkNo = lm.LandmarkNo;
            r.Events[ev].LandmarkPos = lm.Position;
        }
    }

    SynthSpec spec;
};

TEST_F(Edit, AddThenDeleteGivesTheOriginalRecord) {
    Annotate();
    const RecordCopy original(Rec());
    const std::int32_t star = KmToPosition(3.0, spec.ior);
    ASSERT_EQ(Apply(Event(Rec().CurEvent, 0, star), analysis::kEditAdd), analysis::kOk);

    // The new event sits in position order, measured at the "*" marker.
    const model::TraceRecord& r = Rec();
    ASSERT_EQ(r.EventCount, 6);
    const model::EventEntry& added = r.Events[1];
    EXPECT_EQ(added.EventNo, 2);
    EXPECT_NEAR(added.Position[0], star, r.PointStep);
    EXPECT_EQ(added.EventType, 0);
    EXPECT_NE(added.EditMark, 0);
    EXPECT_NEAR(added.SpliceLoss, 0, 10);  // plain fibre there
    EXPECT_STREQ(r.Events[3].Comment, "third");
    EXPECT_EQ(r.Landmarks[0].EventNo, 4);
    EXPECT_EQ(r.Landmarks[1].EventNo, 5);
    EXPECT_EQ(added.SectionLoss + r.Events[2].SectionLoss,
              reinterpret_cast<const model::TraceRecord*>(original.bytes.get())->Events[1].SectionLoss);

    ASSERT_EQ(Apply(Event(2, 0, 0), analysis::kEditDelete), analysis::kOk);
    EXPECT_TRUE(original.Same(Rec()));
}

TEST_F(Edit, DeleteKeepsCommentsAndLandmarkLinksOfTheOtherEvents) {
    Annotate();
    const model::EventEntry third = Rec().Events[2];
    const std::int32_t cumAfter = Rec().Events[3].CumLoss;
    const std::int32_t deletedLoss = Rec().Events[1].SpliceLoss;  // the 0.4 dB connector
    const std::int32_t goneSection = Rec().Events[1].SectionLoss;
    ASSERT_EQ(Apply(Event(2, 0, 0), analysis::kEditDelete), analysis::kOk);
    const model::TraceRecord& r = Rec();
    ASSERT_EQ(r.EventCount, 4);
    for (int i = 0; i < r.EventCount; ++i) EXPECT_EQ(r.Events[i].EventNo, i + 1);
    EXPECT_STREQ(r.Events[0].Comment, "first");
    EXPECT_EQ(r.Events[1].Position[0], third.Position[0]);
    EXPECT_STREQ(r.Events[1].Comment, "third");
    EXPECT_EQ(r.Events[1].CommentFlag, 1);
    EXPECT_EQ(r.Events[1].LandmarkNo, 1);
    EXPECT_EQ(r.Landmarks[0].EventNo, 2);
    EXPECT_EQ(r.Landmarks[1].EventNo, 3);
    // The deleted event's step stays in the fibre: the section joined over
    // it reads it, as a search of the remaining events does, and the later
    // events' cumulative losses stay.
    EXPECT_NEAR(deletedLoss, 400, 20);
    EXPECT_NEAR(r.Events[1].SectionLoss, goneSection + deletedLoss + third.SectionLoss, 50);
    EXPECT_NEAR(r.Events[2].CumLoss, cumAfter, 50);
    EXPECT_EQ(r.Events[r.EventCount - 1].CumLoss, r.TotalLoss);

    // Deleting an event with a landmark detaches the landmark.
    ASSERT_EQ(Apply(Event(2, 0, 0), analysis::kEditDelete), analysis::kOk);
    EXPECT_EQ(r.Landmarks[0].EventNo, 0);
    EXPECT_EQ(r.Landmarks[1].EventNo, 2);
}

TEST_F(Edit, MoveTakesTheEventWithItsAnnotationsToTheMarker) {
    Annotate();
    const std::int32_t star = KmToPosition(8.0, spec.ior) + 40 * Rec().PointStep;
    // Event 3 (at 6 km) moves past event 4 (8 km).
    ASSERT_EQ(Apply(Event(3, 0, star), analysis::kEditMove), analysis::kOk);
    const model::TraceRecord& r = Rec();
    ASSERT_EQ(r.EventCount, 5);
    EXPECT_EQ(r.Events[2].LandmarkNo, 2);  // the former event 4 moved up
    EXPECT_EQ(r.Landmarks[1].EventNo, 3);
    const model::EventEntry& moved = r.Events[3];
    EXPECT_NEAR(moved.Position[0], star, r.PointStep);
    EXPECT_STREQ(moved.Comment, "third");
    EXPECT_EQ(moved.LandmarkNo, 1);
    EXPECT_EQ(r.Landmarks[0].EventNo, 4);
    EXPECT_EQ(r.Landmarks[0].Position, moved.Position[0]);
    EXPECT_EQ(moved.EventType, 0);
    EXPECT_NE(moved.EditMark, 0);
}

// Moving the 0.25 dB splice at 6 km onto plain fibre leaves its step in a
// section: the sections either side of the old and new places are what
// the fibre falls there, none gains, and the total keeps the trace's fall.
TEST_F(Edit, MoveKeepsTheStepItLeavesInTheSections) {
    const std::int32_t total = Rec().TotalLoss;
    for (const double km : {7.0, 8.3}) {
        SCOPED_TRACE(km);
        trace.Build(spec);
        ASSERT_EQ(trace.Search(), analysis::kOk);
        ASSERT_EQ(Apply(Event(3, 0, KmToPosition(km, spec.ior)), analysis::kEditMove), analysis::kOk);
        const model::TraceRecord& r = Rec();
        EXPECT_NEAR(r.TotalLoss, total, 20);
        for (int i = 0; i < r.EventCount; ++i) {
            const model::EventEntry& e = r.Events[i];
            const double length = (e.Position[0] - (i > 0 ? r.Events[i - 1].Position[0] : 0)) * 1.5e-5 / spec.ior;
            // 0.2 dB/km of fibre, and the 0.25 dB step where it lies inside.
            const bool holdsStep = e.Position[0] > KmToPosition(6.0, spec.ior) &&
                                   (i == 0 || r.Events[i - 1].Position[0] < KmToPosition(6.0, spec.ior));
            EXPECT_NEAR(e.SectionLoss, 200.0 * length + (holdsStep ? 250 : 0), 30) << "section of event " << i + 1;
        }
    }
}

// A table as a file brings it, its events without marker sets, and an event
// moved between the reflective event at 4 km and the splice at 8 km with no
// markers to measure on: its ranges lie between the two, X1 behind the
// reflection's end as the search's own set of the next event puts it, not
// on the reflection; so again with the sets the search leaves.
TEST_F(Edit, MovedEventWithoutMarkersMeasuresBetweenItsNeighbours) {
    model::TraceRecord& r = Rec();
    const model::EventEntry reflective = r.Events[1];  // 4 km, as searched
    ASSERT_NEAR(reflective.Position[0], KmToPosition(4.0, spec.ior), 20 * r.PointStep);
    ASSERT_GT(reflective.Position[3], reflective.Position[0]);
    const std::int32_t splice = r.Events[3].Position[0];  // 8 km
    const std::int32_t star = KmToPosition(5.0, spec.ior);
    for (const bool sets : {false, true}) {
        SCOPED_TRACE(sets ? "searched sets" : "no sets");
        trace.Build(spec);
        ASSERT_EQ(trace.Search(), analysis::kOk);
        if (!sets)
            for (int i = 0; i < r.EventCount; ++i)
                for (int k = 1; k < 6; ++k) r.Events[i].Position[k] = r.Events[i].Position[0];
        analysis::EditEventRec ev = Event(3, 0, star);  // the splice at 6 km
        for (int k = 1; k < 6; ++k) ev.Markers[k] = star;
        ASSERT_EQ(Apply(ev, analysis::kEditMove), analysis::kOk);
        const model::EventEntry& moved = r.Events[2];
        ASSERT_NEAR(moved.Position[0], star, r.PointStep);
        const std::int32_t* m = moved.Position;
        EXPECT_GE(m[1], reflective.Position[3]) << "X1";
        EXPECT_TRUE(m[1] < m[2] && m[2] < m[0] && m[0] < m[5] && m[5] < m[3] && m[3] < m[4]);
        EXPECT_LT(m[4], splice) << "X4";
    }
}

// The public M200 trace as its file brings it, its events without marker
// sets: the splice at 0.797 km moved back to 0.723 km, onto the fibre behind
// the reflective event at 0.395 km, with the set the window places there
// (X1 behind that reflection, X3 and X4 over the old place) or with none
// (no room, measured between the neighbours). The moved event's section
// reads as a fresh measurement of the same events does, not the reflection
// and its recovery (1.11 dB for 0.11); with the window's set the total keeps
// the trace's fall: the old step lies in the moved event's right range and
// counts there once.
TEST(EditOnAFileTable, MovedEventsSectionReadsAsAFreshMeasurement) {
    tracestore::d_ini_commem();
    analysis_test::RegisteredTrace t(0), fresh(1);
    const auto file = testsupport::SamplesDir() / "sid5432__M200_Sample_005_S13.sor";
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room ? "the window's set" : "no set");
        ASSERT_EQ(analysis_test::ReadThroughCopy(t, file, "edit"), 0);
        ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
        model::TraceRecord& r = t.Rec();
        ASSERT_EQ(r.EventCount, 5);
        ASSERT_EQ(r.Events[3].Position[1], r.Events[3].Position[0]) << "no marker sets";
        const std::int32_t total = r.TotalLoss;
        const double ior = r.IOR / 1e6;
        const std::int32_t star = r.ZeroOffset + KmToPosition(0.723, ior);
        const std::int32_t x1 = analysis::BackscatterAfter(r, t.slot->Data16.data(), r.Events[2].Position[0]);
        ASSERT_NE(x1, kNoValue);
        analysis::EditEventRec ev{};
        ev.EventNo = 4;
        const std::int32_t set[6] = {star,
                                     x1 + KmToPosition(0.02, ior),
                                     star - KmToPosition(0.08, ior),
                                     star + KmToPosition(1.0, ior),
                                     star + KmToPosition(3.0, ior),
                                     star + KmToPosition(0.2, ior)};
        for (int k = 0; k < 6; ++k) ev.Markers[k] = room ? set[k] : star;
        ASSERT_EQ(analysis::a_Edit({1, 0, {}}, ev, analysis::kEditMove), analysis::kOk);
        ASSERT_EQ(r.EventCount, 5);
        ASSERT_NEAR(r.Events[3].Position[0], star, 2 * r.PointStep);

        *fresh.slot = *t.slot;
        fresh.Register();
        fresh.Rec().FixedEvents = 1;
        ASSERT_EQ(fresh.Search(), analysis::kOk);
        const std::int32_t want = fresh.Rec().Events[3].SectionLoss;
        ASSERT_NE(want, kNoValue);
        EXPECT_LT(want, 200) << "0.33 km of fibre";
        EXPECT_NEAR(r.Events[3].SectionLoss, want, 50);
        if (room) {
            EXPECT_NEAR(r.TotalLoss, total, 50);
        }
        EXPECT_EQ(r.Events[4].CumLoss, r.TotalLoss);
    }
}

TEST_F(Edit, ChangeKindKeepsOneFibreEnd) {
    model::TraceRecord& r = Rec();
    const std::int32_t oldEnd = r.FiberEndPos;
    ASSERT_EQ(Apply(Event(4, 4, 0), analysis::kEditChangeKind), analysis::kOk);
    EXPECT_EQ(r.Events[3].EventType, 4);
    EXPECT_EQ(r.FiberEndPos, r.Events[3].Position[0]);
    EXPECT_EQ(r.TotalLoss, r.Events[3].CumLoss);
    // The former end keeps its reflection as an ordinary reflective event.
    EXPECT_EQ(r.Events[4].Position[0], oldEnd);
    EXPECT_EQ(r.Events[4].EventType, 1);

    // Reflective to non-reflective drops the reflection values.
    ASSERT_EQ(Apply(Event(2, 0, 0), analysis::kEditChangeKind), analysis::kOk);
    EXPECT_EQ(r.Events[1].EventType, 0);
    EXPECT_EQ(r.Events[1].ReturnLoss, kNoValue);
    ASSERT_EQ(Apply(Event(2, 1, 0), analysis::kEditChangeKind), analysis::kOk);
    EXPECT_EQ(r.Events[1].EventType, 1);
    EXPECT_NEAR(-r.Events[1].ReturnLoss / 1000.0, -48.0, 1.0);
}

TEST_F(Edit, InvalidRequestsChangeNothing) {
    Annotate();
    const RecordCopy before(Rec());
    const std::int32_t star = KmToPosition(3.0, spec.ior);
    struct Case {
        const char* what;
        analysis::EditEventRec ev;
        int op;
        int target;
    };
    analysis::EditEventRec otherSlot = Event(1, 0, star);
    otherSlot.Slot = 3;
    const Case cases[] = {
        {"event 0", Event(0, 0, 0), analysis::kEditDelete, kEditSlot},
        {"event past the count", Event(6, 0, 0), analysis::kEditDelete, kEditSlot},
        {"move of event past the count", Event(6, 0, star), analysis::kEditMove, kEditSlot},
        {"kind of event 0", Event(0, 1, 0), analysis::kEditChangeKind, kEditSlot},
        {"unknown kind", Event(1, 9, 0), analysis::kEditChangeKind, kEditSlot},
        {"unknown operation", Event(1, 0, star), 4, kEditSlot},
        {"add outside the trace", Event(1, 0, Rec().EndPos + 1000), analysis::kEditAdd, kEditSlot},
        {"event record for another slot", otherSlot, analysis::kEditAdd, kEditSlot},
        {"slot not registered", Event(1, 0, star), analysis::kEditAdd, 7},
    };
    for (const Case& c : cases) {
        analysis::EditEventRec ev = c.ev;
        if (c.target != kEditSlot) ev.Slot = static_cast<std::int16_t>(c.target);
        const analysis::EditTargetRec target{1, static_cast<std::int16_t>(c.target), {}};
        EXPECT_NE(analysis::a_Edit(target, ev, c.op), 0) << c.what;
        EXPECT_TRUE(before.Same(Rec())) << c.what;
    }
}

TEST_F(Edit, FullTableRefusesAnAdd) {
    model::TraceRecord& r = Rec();
    while (r.EventCount < model::kMaxEvents) {
        const std::int32_t star = KmToPosition(0.05 * r.EventCount + 0.02, spec.ior);
        ASSERT_EQ(Apply(Event(1, 0, star), analysis::kEditAdd), analysis::kOk);
    }
    const RecordCopy full(r);
    EXPECT_EQ(Apply(Event(1, 0, KmToPosition(9.0, spec.ior)), analysis::kEditAdd), analysis::kTableFull);
    EXPECT_TRUE(full.Same(r));
}

}  // namespace
