// Switching the current fibre and storing the working record's state into a
// fibre entry, over a set built in memory.
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "filesets/core/tests/fiber_set_fixture.h"
#include "model/trace_slots.h"

namespace {

using testing_filesets::FiberSetFixture;

class FiberSwitch : public FiberSetFixture {
protected:
    void SetUp() override {
        FiberSetFixture::SetUp();
        model::RenewFiberSet(*ws, kFibers);
        ws->FiberNum = kFibers;
        for (int i = 0; i < kFibers; ++i) {
            Fiber(i).Wavelength = 1300 + i;
            Fiber(i).PointStep = 100;
            Fiber(i).PointCount = 100;
            // Each fibre's samples hold one constant, 1000 for fibre 0 up to 5000 for fibre 4, so
            // a single sample tells whose data was copied.
            ws->Fiber(i).Data16.fill(static_cast<std::uint16_t>(1000 * (i + 1)));
        }
        // The set starts on fibre 0, so the working record must match that entry before the first
        // switch.
        model::CopyWaveInfo(Cur(), Fiber(0));
        model::CopyWaveData(ws->Cur(), ws->Fiber(0));
    }
    static constexpr int kFibers = 5;
};

TEST_F(FiberSwitch, OffsetsAreRebasedOnTheNewFibreAndTheViewFollowsIt) {
    const std::int32_t before[kFibers] = {0, 200, -300, 1500, 0};
    for (int i = 0; i < kFibers; ++i) Fiber(i).VOffset = before[i];
    Cur().VOffset = 700;  // the view's vertical start

    set.SetCurrentFiber(3);

    EXPECT_EQ(set.CurFiber, 3);
    // Fibre 3's offset of 1500 is taken off every fibre: the new current one lands at 0 and fibre
    // 1 goes from 200 to -1300.
    const std::int32_t after[kFibers] = {-1500, 200 - 1500, -300 - 1500, 0, -1500};
    for (int i = 0; i < kFibers; ++i) EXPECT_EQ(Fiber(i).VOffset, after[i]) << i;
    // The view's start moves the opposite way, so its sum with a fibre's offset stays the same:
    // for fibre 1, 200 + 700 = -1300 + 2200 = 900.
    EXPECT_EQ(Cur().VOffset, 700 + 1500);
    EXPECT_EQ(Cur().Wavelength, 1303);
    EXPECT_EQ(ws->Cur().Data16[50], 4000);
    EXPECT_EQ(ws->WaveRec(0).Wavelength, 1303);
    EXPECT_EQ(ws->Wave(0).Data16[50], 4000);
    // The window's refresh follows the new fibre and redraws the one before.
    EXPECT_EQ(calls,
              QStringList({QStringLiteral("Files100Select(3,SetCurrent)"), QStringLiteral("ShowSwitchedFiber(0)")}));
}

TEST_F(FiberSwitch, ToTheCurrentFibreRedrawsWithoutMovingAnything) {
    const std::int32_t before[kFibers] = {0, 200, -300, 1500, 0};
    for (int i = 0; i < kFibers; ++i) Fiber(i).VOffset = before[i];
    Cur().VOffset = 700;
    set.SetCurrentFiber(0);
    for (int i = 0; i < kFibers; ++i) EXPECT_EQ(Fiber(i).VOffset, before[i]) << i;
    EXPECT_EQ(Cur().VOffset, 700);
    EXPECT_TRUE(calls.contains(QStringLiteral("ShowSwitchedFiber(0)")));
}

TEST_F(FiberSwitch, IndexOutsideTheSetChangesNothing) {
    // -1 and 5 lie just outside the valid indexes 0 to 4.
    for (int index : {-1, kFibers}) set.SetCurrentFiber(index);
    EXPECT_EQ(set.CurFiber, 0);
    EXPECT_TRUE(calls.isEmpty());
}

// The edits exist only in the working record, so they survive only if switching writes it back to
// fibre 0 before loading fibre 2.
TEST_F(FiberSwitch, EditsOfTheWorkingRecordSurviveSwitchingAwayAndBack) {
    Cur().EventCount = 2;
    Cur().Events[1].SpliceLoss = 1234;
    Cur().Events[1].Position[0] = 4321;
    set.SetCurrentFiber(2);
    EXPECT_EQ(Fiber(0).Events[1].SpliceLoss, 1234);
    set.SetCurrentFiber(0);
    EXPECT_EQ(Cur().Events[1].SpliceLoss, 1234);
    EXPECT_EQ(Cur().Events[1].Position[0], 4321);
}

// Byte ranges of the record: offset and length.
using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
#define QL_FIELD(f) Ranges::value_type(offsetof(model::TraceRecord, f), sizeof(model::TraceRecord::f))

Ranges AlwaysStored() {
    return {QL_FIELD(AcqRangeMode),     QL_FIELD(HScale),       QL_FIELD(VScale),      QL_FIELD(ViewStart),
            QL_FIELD(ZeroOffset),       QL_FIELD(AnalysisMode), QL_FIELD(MarkerMode),  QL_FIELD(LossMethod),
            QL_FIELD(SingleReflColumn), QL_FIELD(MeasMethod),   QL_FIELD(FixedEvents), QL_FIELD(SpliceThreshold),
            QL_FIELD(ReflThreshold),    QL_FIELD(EndThreshold), QL_FIELD(IOR),         QL_FIELD(SavedAnalysis),
            QL_FIELD(CurEvent),         QL_FIELD(CurMarker),    QL_FIELD(Markers)};
}

// The event count, the annotations of events 0 .. events - 1 and the
// landmarks.
Ranges Annotations(int events, int landmarks) {
    Ranges r{QL_FIELD(EventCount)};
    for (int i = 0; i < events; ++i) {
        // The sizes 152 and 104 are written out as numbers, so the expected ranges stop fitting if
        // an event or landmark entry changes size.
        const std::size_t e = offsetof(model::TraceRecord, Events) + static_cast<std::size_t>(i) * 152;
        r.emplace_back(e + offsetof(model::EventEntry, Comment), 62);
        r.emplace_back(e + offsetof(model::EventEntry, LandmarkPos), 8);  // position, code, number
    }
    r.push_back(QL_FIELD(LandmarkCount));
    r.emplace_back(offsetof(model::TraceRecord, Landmarks), static_cast<std::size_t>(landmarks) * 104);
    return r;
}

// The offsets at which two records differ.
std::set<std::size_t> Changed(const model::TraceRecord& a, const model::TraceRecord& b) {
    // Raw bytes are compared, so a copy that runs past the expected fields shows up too.
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    std::set<std::size_t> out;
    for (std::size_t i = 0; i < sizeof a; ++i)
        if (x[i] != y[i]) out.insert(i);
    return out;
}

std::set<std::size_t> Offsets(const Ranges& ranges) {
    std::set<std::size_t> out;
    for (const auto& [at, n] : ranges)
        for (std::size_t i = 0; i < n; ++i) out.insert(at + i);
    return out;
}

TEST_F(FiberSwitch, StoreFiberDataCopiesExactlyTheViewAndAnalysisState) {
    struct Case {
        std::int16_t mode;
        bool annotations;
    };
    // The measurement state's mode decides whether annotations are stored along with the fields
    // that go in every case.
    for (const Case c :
         {Case{model::StepEventTable, true}, Case{model::StepAutoZoom, true}, Case{model::StepMarker, false},
          Case{model::StepEditEvents, false}, Case{model::StepHorizontalOffset, false}}) {
        SCOPED_TRACE(c.mode);
        State().Mode = c.mode;
        // The two fill patterns differ in every byte, so each byte copied into fibre 1 counts as
        // changed.
        std::memset(static_cast<model::TraceRecordFields*>(&Cur()), 0xAB, sizeof(model::TraceRecordFields));
        // Set after the fill, since the counts decide how many events and landmarks are copied.
        Cur().EventCount = 3;
        Cur().LandmarkCount = 2;
        std::memset(static_cast<model::TraceRecordFields*>(&Fiber(1)), 0x11, sizeof(model::TraceRecordFields));
        const model::TraceRecord before = Fiber(1);

        set.StoreFiberData(1);

        Ranges expected = AlwaysStored();
        if (c.annotations) {
            const Ranges more = Annotations(3, 2);
            expected.insert(expected.end(), more.begin(), more.end());
        }
        EXPECT_EQ(Changed(before, Fiber(1)), Offsets(expected));
    }
}

TEST_F(FiberSwitch, StoredCommentsLoseTrailingBlanksAndEndInZeros) {
    Cur().EventCount = 1;
    // The source text has no terminator: eight characters, then blanks to the end of the field.
    std::memset(Cur().Events[0].Comment, ' ', sizeof Cur().Events[0].Comment);
    std::memcpy(Cur().Events[0].Comment, "splice 3", 8);
    // Old characters in the target would show if the zeros stopped short of its 62 bytes.
    std::memset(Fiber(1).Events[0].Comment, 'x', sizeof Fiber(1).Events[0].Comment);
    set.StoreFiberData(1);
    const char* c = Fiber(1).Events[0].Comment;
    EXPECT_STREQ(c, "splice 3");
    EXPECT_TRUE(std::all_of(c + 8, c + 62, [](char b) { return b == 0; }));
}

}  // namespace
