// The vertical adjust of the fibres over a set built in memory: fibre A (0)
// is current, fibre B (1) is A shifted by a level that may depend on the
// point index.
#include "filesets/core/tests/fiber_set_fixture.h"
#include <string_view>

#include "model/rounding.h"
#include "model/trace_slots.h"

namespace {

using testing_filesets::FiberSetFixture;

constexpr std::int32_t kStep = 100;
constexpr int kPoints = 1000;

class VerticalAdjust : public FiberSetFixture {
protected:
    void SetUp() override {
        FiberSetFixture::SetUp();
        model::RenewFiberSet(*ws, 2);
        ws->FiberNum = 2;
        for (int i = 0; i < 2; ++i) {
            Fiber(i).PointStep = kStep;
            Fiber(i).PointCount = kPoints;
        }
        for (int k = 0; k < kPoints; ++k) A(k) = static_cast<std::uint16_t>(20000 - 3 * k);
        model::CopyWaveInfo(Cur(), Fiber(0));
        State().Mode = model::StepEventTable;
        multiView.Events.EventDispRange = {0, 3};
        AtPoint(500);
    }
    std::uint16_t& A(int k) { return ws->Fiber(0).Data16[static_cast<std::size_t>(k)]; }
    std::uint16_t& B(int k) { return ws->Fiber(1).Data16[static_cast<std::size_t>(k)]; }
    // B = A + f(k).
    template <typename F>
    void ShiftB(F f) {
        for (int k = 0; k < kPoints; ++k) B(k) = static_cast<std::uint16_t>(A(k) + f(k));
    }
    // The current event at point index k of A.
    void AtPoint(int k) {
        Cur().CurEvent = 2;
        Cur().Events[1].Position[0] = k * kStep;
    }
};

TEST_F(VerticalAdjust, FibreTwoDecibelsAboveGetsPlusTwoThousandAndTheRebaseFollows) {
    ShiftB([](int) { return 2000; });
    set.VerticalAdjust();
    EXPECT_EQ(Fiber(0).VOffset, 0);
    EXPECT_EQ(Fiber(1).VOffset, 2000);
    set.SetCurrentFiber(1);
    EXPECT_EQ(Fiber(1).VOffset, 0);
    EXPECT_EQ(Fiber(0).VOffset, -2000);
}

TEST_F(VerticalAdjust, WindowShrinksNearTheCurrentFibresFirstPoint) {
    // 1.000 dB more over points 0..3, 5.000 dB more beyond: only a window of
    // the four points 3, 2, 1, 0 gives +1000.
    ShiftB([](int k) { return k <= 3 ? 1000 : 5000; });
    ini.AdjustWidth = 8;
    AtPoint(3);
    set.VerticalAdjust();
    EXPECT_EQ(Fiber(1).VOffset, 1000);
    // The mean over the window, halves to even: (2 x 1000 + 2 x 1001) / 4.
    ShiftB([](int k) { return k <= 1 ? 1000 : k <= 3 ? 1001 : 5000; });
    set.VerticalAdjust();
    EXPECT_EQ(Fiber(1).VOffset, 1000);
}

// Where B has no points for the whole window it is drawn unshifted; the
// rows are never read outside B's points.
TEST_F(VerticalAdjust, FibreWithoutPointsForTheWindowGetsZero) {
    ShiftB([](int) { return 2000; });
    struct Case {
        const char* what;
        std::int32_t startPos;
        std::int32_t pointCount;
    };
    for (const Case c :
         {Case{"ends before the position", 0, 400}, Case{"ends at the position", 0, 500},
          Case{"begins after the position", 600 * kStep, kPoints},
          Case{"window would reach before its first point", 495 * kStep, kPoints}, Case{"no step", 0, kPoints}}) {
        SCOPED_TRACE(c.what);
        Fiber(1).StartPos = c.startPos;
        Fiber(1).PointCount = c.pointCount;
        Fiber(1).PointStep = std::string_view(c.what) == "no step" ? 0 : kStep;
        Fiber(1).VOffset = 777;
        set.VerticalAdjust();
        EXPECT_EQ(Fiber(1).VOffset, 0);
    }
    // Just inside: point index 7 of B is the newest of eight points.
    Fiber(1).StartPos = 493 * kStep;
    Fiber(1).PointStep = kStep;
    ShiftB([](int) { return 0; });
    set.VerticalAdjust();
    std::int64_t t = 0, s = 0;
    for (int k = 0; k < 8; ++k) t += B(k), s += A(500 - k);
    EXPECT_EQ(Fiber(1).VOffset, model::RoundToInt32(static_cast<double>(t - s) / 8));
}

TEST_F(VerticalAdjust, PositionOutsideTheCurrentFibreChangesNothing) {
    ShiftB([](int) { return 2000; });
    for (int k : {-3, kPoints, kPoints + 10}) {
        Fiber(1).VOffset = 555;
        AtPoint(k);
        set.VerticalAdjust();
        EXPECT_EQ(Fiber(1).VOffset, 555) << k;
    }
}

// The adjust position by the state: with one point averaged and B = A +
// 10 x index, B's offset is ten times the point index used.
TEST_F(VerticalAdjust, PositionFollowsTheMeasurementState) {
    ShiftB([](int k) { return 10 * k; });
    ini.AdjustWidth = 1;
    Cur().Events[1].Position[0] = 300 * kStep;
    Cur().ViewStart = 100 * kStep;
    multiView.DistWidth = 250 * kStep;
    Cur().Markers[5] = 123 * kStep;
    Cur().ZeroOffset = 45 * kStep;
    struct Case {
        std::int16_t mode;
        std::int16_t rows;
        std::int16_t curMarker;
        int index;
    };
    for (const Case c : {Case{model::StepEventTable, 3, 0, 300}, Case{model::StepAutoZoom, 3, 0, 300},
                         Case{model::StepEventTable, 0, 0, 225}, Case{model::StepMarker, 3, 5, 123},
                         Case{model::StepEditEvents, 3, 6, 0}, Case{model::StepHorizontalOffset, 3, 0, 45},
                         Case{model::StepMixTable, 3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " rows " << c.rows);
        State().Mode = c.mode;
        multiView.Events.EventDispRange[1] = c.rows;
        Cur().CurMarker = c.curMarker;
        set.VerticalAdjust();
        EXPECT_EQ(Fiber(1).VOffset, 10 * c.index);
    }
}

}  // namespace
