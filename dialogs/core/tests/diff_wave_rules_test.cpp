// The difference window's arithmetic with plain numbers: the vertical zoom,
// the cursor it follows, the label texts, the layout and the placement.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dialogs/core/diff_wave_rules.h"
#include "model/sel_state.h"
#include "model/trace_record.h"
#include "model/units.h"
#include "model/workspace.h"

namespace {

using dialogs::DiffCursor;
using dialogs::DiffScale;

TEST(DiffWaveZoom, EightStepsOutFromOneDbToTwoHundredFiftySix) {
    DiffScale s;
    s.CenterLevel = 4000;
    dialogs::DiffWaveScaleInit(s);
    EXPECT_EQ(s.RangeHigh, 1000);
    EXPECT_EQ(s.RangeLow, -1000);
    EXPECT_EQ(s.CenterLevel, 0);
    EXPECT_FALSE(dialogs::DiffWaveZoomButtons(s.ZoomStep).In);
    EXPECT_TRUE(dialogs::DiffWaveZoomButtons(s.ZoomStep).Out);
    EXPECT_FALSE(dialogs::DiffWaveVIn(s)) << "nothing below step 0";
    EXPECT_EQ(s.RangeHigh, 1000);

    for (int i = 0; i < 7; ++i) ASSERT_TRUE(dialogs::DiffWaveVOut(s));
    EXPECT_EQ(s.RangeHigh, 128000);
    EXPECT_EQ(s.RangeLow, -128000);
    EXPECT_TRUE(dialogs::DiffWaveZoomButtons(s.ZoomStep).In);
    EXPECT_TRUE(dialogs::DiffWaveZoomButtons(s.ZoomStep).Out);
    ASSERT_TRUE(dialogs::DiffWaveVOut(s));
    EXPECT_EQ(s.RangeHigh, 256000);
    EXPECT_EQ(s.ZoomStep, 8);
    EXPECT_FALSE(dialogs::DiffWaveZoomButtons(s.ZoomStep).Out);
    EXPECT_FALSE(dialogs::DiffWaveVOut(s)) << "nothing above step 8";
    EXPECT_EQ(s.RangeHigh, 256000);
    ASSERT_TRUE(dialogs::DiffWaveVIn(s));
    EXPECT_EQ(s.RangeLow, -128000);
}

// A current trace viewed from position 0 over 10 divisions of 10,000, with
// three events (the first at the zero offset), and a difference of 100
// points 1,000 positions apart whose value at point i is -10 x i.
struct CursorFixture {
    CursorFixture() {
        cur->EventCount = 3;
        cur->Events[0].Position[0] = 0;
        cur->Events[1].Position[0] = 30000;
        cur->Events[2].Position[0] = 95000;
        cur->ZeroOffset = 0;
        cur->ViewStart = 0;
        cur->HScale = 5000;  // the view ends at 50,000
        cur->PointCount = 100;
        cur->CurEvent = 2;
        cur->CurMarker = 2;
        for (int k = 0; k < 6; ++k) cur->Markers[k] = 10000 * (k + 1);
        diff->StartPos = 0;
        diff->PointStep = 1000;
        diff->PointCount = 100;
        diff->EndPos = 99000;
        for (int i = 0; i < 100; ++i) row[static_cast<std::size_t>(i)] = -10 * i;
    }
    DiffCursor Run(std::int16_t mode) {
        dialogs::DiffWaveCursor(*cur, mode, *diff, row.data(), c, s);
        return c;
    }
    std::unique_ptr<model::TraceRecord> cur = std::make_unique<model::TraceRecord>();
    std::unique_ptr<model::TraceRecord> diff = std::make_unique<model::TraceRecord>();
    std::vector<std::int32_t> row = std::vector<std::int32_t>(100);
    DiffCursor c;
    DiffScale s{1000, -1000, 777, 0};
};

TEST(DiffWaveCursor, FollowsTheMarkerTheZeroOffsetOrTheEventByState) {
    struct Case {
        std::int16_t mode;
        std::int32_t pos;
    } cases[] = {
        {model::StepMarker, 30000},           // marker 2
        {model::StepEditEvents, 30000},       // marker 2
        {model::StepHorizontalOffset, 4000},  // the zero offset
        {model::StepEventTable, 30000},       // event 2
        {model::StepAutoZoom, 30000},         // event 2
        {model::StepMixTable, 30000},         // event 2
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        CursorFixture f;
        f.cur->ZeroOffset = 4000;
        f.cur->Events[1].Position[0] = 30000;
        const DiffCursor c = f.Run(k.mode);
        EXPECT_EQ(c.NoCursor, 0);
        EXPECT_EQ(c.Pos, k.pos);
        EXPECT_EQ(c.State, dialogs::DiffCursorInView);
        EXPECT_EQ(c.Level, -10 * (k.pos / 1000));
        EXPECT_EQ(f.s.CenterLevel, c.Level) << "the range centres on the value in view";
    }
}

TEST(DiffWaveCursor, OutOfViewKeepsTheRangeAndStillReadsTheValue) {
    CursorFixture f;
    f.cur->CurEvent = 3;  // 95,000: a point of the difference, beyond the view's end
    const DiffCursor c = f.Run(model::StepEventTable);
    EXPECT_EQ(c.State, dialogs::DiffCursorOutside);
    EXPECT_EQ(c.Level, -950);
    EXPECT_EQ(f.s.CenterLevel, 777);

    // Left of the view start as well.
    f.cur->ViewStart = 40000;
    f.cur->CurEvent = 2;
    EXPECT_EQ(f.Run(model::StepEventTable).State, dialogs::DiffCursorOutside);
    EXPECT_EQ(f.s.CenterLevel, 777);
}

TEST(DiffWaveCursor, NoValueOrNoCursor) {
    // No event after the zero offset in the event table: no cursor, centre 0.
    CursorFixture f;
    f.cur->ZeroOffset = 95000;
    DiffCursor c = f.Run(model::StepEventTable);
    EXPECT_EQ(c.NoCursor, 1);
    EXPECT_EQ(c.State, dialogs::DiffCursorNoValue);
    EXPECT_EQ(c.Pos, 95000);
    EXPECT_EQ(f.s.CenterLevel, 0);
    // In the marker state the same trace still has its cursor.
    EXPECT_EQ(f.Run(model::StepMarker).NoCursor, 0);

    // Auto zoom with no event selected: no cursor, never event -1.
    CursorFixture g;
    g.cur->CurEvent = 0;
    c = g.Run(model::StepAutoZoom);
    EXPECT_EQ(c.NoCursor, 1);
    EXPECT_EQ(c.State, dialogs::DiffCursorNoValue);
    EXPECT_EQ(g.s.CenterLevel, 777);
    g.cur->CurEvent = 4;  // beyond the table
    EXPECT_EQ(g.Run(model::StepEventTable).NoCursor, 1);

    // A cursor beyond the difference's points has no value.
    CursorFixture h;
    h.diff->PointCount = 20;
    h.diff->EndPos = 19000;
    c = h.Run(model::StepEventTable);
    EXPECT_EQ(c.NoCursor, 0);
    EXPECT_EQ(c.State, dialogs::DiffCursorNoValue);
    EXPECT_EQ(h.s.CenterLevel, 777);

    // An unknown marker keeps the last position.
    CursorFixture m;
    m.c.Pos = 20000;
    m.cur->CurMarker = 9;
    c = m.Run(model::StepMarker);
    EXPECT_EQ(c.Pos, 20000);
    EXPECT_EQ(c.Level, -200);
}

TEST(DiffWaveCursor, LineAcrossThePictureLessThreePixels) {
    EXPECT_EQ(dialogs::DiffCursorX(0, 0, 5000, 503), 0);
    EXPECT_EQ(dialogs::DiffCursorX(25000, 0, 5000, 503), 250);
    EXPECT_EQ(dialogs::DiffCursorX(60000, 10000, 5000, 503), 500);
}

struct LabelCase {
    const char* name;
    std::int16_t resolution;  // 1: 0.001 dB, 0: 0.01 dB
    std::int32_t offset;      // second trace's overlay offset less the first's
    std::int16_t step;
    const char* top;
    const char* centre;
    const char* bottom;
    const char* level;
};

TEST(DiffWaveLabels, RangeFollowsTheOverlayOffsetAndTheLevelDoesNot) {
    const LabelCase cases[] = {
        {"offset +2 dB", 1, 2000, 0, "-0.456dB", "-1.456dB", "-2.456dB", "-3.456dB"},
        {"equal offsets", 1, 0, 0, "-2.456dB", "-3.456dB", "-4.456dB", "-3.456dB"},
        {"0.01 dB", 0, 0, 0, "-2.46dB", "-3.46dB", "-4.46dB", "-3.46dB"},
        {"step 3", 1, 0, 3, " 4.544dB", "-3.456dB", "-11.456dB", "-3.456dB"},
    };
    for (const LabelCase& k : cases) {
        SCOPED_TRACE(k.name);
        model::Workspace ws;
        ws.Units.DistUnit = 0;
        ws.Units.LevelResolution = k.resolution;
        model::SetUnitFormat(ws);
        DiffScale s;
        dialogs::DiffWaveScaleInit(s);
        for (int i = 0; i < k.step; ++i) dialogs::DiffWaveVOut(s);
        s.CenterLevel = -3456;
        DiffCursor c{0, dialogs::DiffCursorInView, -3456, 1000};
        const auto t = dialogs::DiffWaveLabels(s, c, k.offset, 1.2345, ws.Units, "Position  :", "Level     :");
        EXPECT_EQ(t[0], QString::fromLatin1(k.top));
        EXPECT_EQ(t[2], QString::fromLatin1(k.centre));
        EXPECT_EQ(t[1], QString::fromLatin1(k.bottom));
        EXPECT_EQ(t[4], QStringLiteral("Level     :") + QString::fromLatin1(k.level));
        EXPECT_TRUE(t[3].startsWith(QStringLiteral("Position  :"))) << t[3].toStdString();
        EXPECT_TRUE(t[3].endsWith(QStringLiteral("km"))) << t[3].toStdString();
    }
}

TEST(DiffWaveLabels, NoCursorShowsStarsAndNoValue) {
    model::Workspace ws;
    ws.Units.LevelResolution = 1;
    model::SetUnitFormat(ws);
    DiffScale s;
    dialogs::DiffWaveScaleInit(s);
    const auto none =
        dialogs::DiffWaveLabels(s, DiffCursor{1, dialogs::DiffCursorNoValue, 0, 0}, 0, 0.0, ws.Units, "P:", "L:");
    EXPECT_EQ(none[3], QStringLiteral("P:******km"));
    EXPECT_EQ(none[4], QStringLiteral("L:") + ws.Units.NoValueText + QStringLiteral("dB"));
    EXPECT_EQ(none[2], QStringLiteral("0.000dB"));
    // A cursor without a value still shows its distance.
    const auto outside =
        dialogs::DiffWaveLabels(s, DiffCursor{0, dialogs::DiffCursorNoValue, 0, 0}, 0, 2.5, ws.Units, "P:", "L:");
    EXPECT_FALSE(outside[3].contains(QLatin1Char('*')));
    EXPECT_EQ(outside[4], none[4]);
}

TEST(DiffWaveLayout, NeverBelowTheDesignAndStretchedAboveIt) {
    const dialogs::DiffWaveGeometry design = dialogs::DiffWaveDesign();
    const dialogs::DiffLayoutValues layout = dialogs::DiffLayoutOf(dialogs::kDiffWaveDesignedClient, design);
    EXPECT_EQ(layout[0], 577);
    EXPECT_EQ(layout[1], 101);

    // Smaller: laid out as for the designed size (the window clips it).
    const dialogs::DiffWaveGeometry small = dialogs::DiffWaveLayout(QSize(300, 60), layout, design);
    const dialogs::DiffWaveGeometry designed = dialogs::DiffWaveLayout(QSize(577, 101), layout, design);
    EXPECT_EQ(small.Wave, designed.Wave);
    EXPECT_EQ(small.CmdOut, designed.CmdOut);
    EXPECT_EQ(designed.Wave, design.Wave);
    EXPECT_EQ(designed.CmdIn, design.CmdIn);
    EXPECT_EQ(designed.DataLabel[3], design.DataLabel[3]);

    // Larger by 200 x 100: the picture takes it all; the range labels follow
    // its right edge, middle and bottom; the lower row keeps its distance
    // from the right edge, centred in the band under the picture.
    const dialogs::DiffWaveGeometry big = dialogs::DiffWaveLayout(QSize(777, 201), layout, design);
    EXPECT_EQ(big.Wave, QRect(8, 8, 701, 153));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(big.DataLabel[static_cast<std::size_t>(i)].left(), 709) << i;
    EXPECT_EQ(big.DataLabel[0].top(), design.DataLabel[0].top());
    EXPECT_EQ(big.DataLabel[2].top(), 8 + 76 - 8);
    EXPECT_EQ(big.DataLabel[1].top(), 161 - 8);
    const int middle = 161 + 20;
    EXPECT_EQ(big.DataLabel[3].topLeft(), QPoint(design.DataLabel[3].left() + 200, middle - 8));
    EXPECT_EQ(big.DataLabel[4].topLeft(), QPoint(design.DataLabel[4].left() + 200, middle - 8));
    EXPECT_EQ(big.CmdIn.topLeft(), QPoint(design.CmdIn.left() + 200, middle - 12));
    EXPECT_EQ(big.CmdOut.topLeft(), QPoint(design.CmdOut.left() + 200, middle - 12));
    EXPECT_EQ(big.CmdOut.size(), design.CmdOut.size());
}

TEST(DiffWavePlacement, StoredPlaceOrUnderTheMainWindow) {
    const std::vector<QRect> screens{QRect(0, 0, 1920, 1080)};
    const QRect main(100, 50, 800, 600);
    EXPECT_EQ(
        dialogs::DiffWavePlacement(1500, 3000, 600 * 15, 120 * 15, QSize(577, 101), main, QSize(1920, 1080), screens),
        QRect(100, 200, 600, 120));
    EXPECT_EQ(dialogs::DiffWavePlacement(0, 0, 0, 0, QSize(577, 101), main, QSize(1920, 1080), screens),
              QRect(100, 650, 577, 101));
    // Kept on the screen when the main window reaches its bottom.
    EXPECT_EQ(
        dialogs::DiffWavePlacement(0, 0, 0, 0, QSize(577, 101), QRect(100, 400, 800, 680), QSize(1920, 1080), screens)
            .top(),
        1080 - 101);
}

}  // namespace
