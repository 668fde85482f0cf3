// The full waveform window's arithmetic with plain numbers: grid, region
// rectangle, cursor line, the pan by drag and the placement.
#include <gtest/gtest.h>

#include <set>

#include "dialogs/core/full_wave_rules.h"
#include "model/sel_state.h"

namespace {

using dialogs::FullWaveDropResult;
using dialogs::FullWaveDropView;

// The order of the dots matters here: the 7 x 51 = 357 dots of the rows come first and the 11 x 33
// = 363 of the columns after them, so index 357 separates the two loops. The sets drop repeated
// values, which makes a size of 51 or 33 prove that the rows share their x positions and the
// columns their y positions.
TEST(FullWaveGrid, SevenRowsOf51AndElevenColumnsOf33Dots) {
    const std::vector<QPoint> dots = dialogs::FullWaveGridDots();
    ASSERT_EQ(dots.size(), 7u * 51u + 11u * 33u);
    std::set<int> rowYs, rowXs, colXs, colYs;
    for (std::size_t i = 0; i < 7 * 51; ++i) {
        rowYs.insert(dots[i].y());
        rowXs.insert(dots[i].x());
    }
    for (std::size_t i = 7 * 51; i < dots.size(); ++i) {
        colXs.insert(dots[i].x());
        colYs.insert(dots[i].y());
    }
    EXPECT_EQ(rowYs, (std::set<int>{50, 150, 250, 350, 450, 550, 650}));
    EXPECT_EQ(rowXs.size(), 51u);
    EXPECT_EQ(*rowXs.rbegin(), 500);
    EXPECT_EQ(colXs, (std::set<int>{0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500}));
    EXPECT_EQ(colYs.size(), 33u);
    EXPECT_EQ(*colYs.begin(), 10);
    EXPECT_EQ(*colYs.rbegin(), 650);
}

TEST(FullWaveDispReg, RectangleFollowsTheViewOverTheWholeAxisAndLevels) {
    struct Case {
        const char* name;
        dialogs::FullWaveView view;
        QRectF user;
    };
    // The axis of 10,000,000 positions spans 500 units, 20,000 to a unit, and the 65,000 levels
    // span 650 units, 100 to a unit, counted down from the top. The zoomed case gives left
    // 2,500,000 / 20,000 = 125 and top (65,000 - 30,000) / 100 = 350. Width and height each get
    // one more unit, 50 + 1 and 100 + 1, so that both edges are included.
    const std::int32_t t = 1000000;  // DistScaleTbl(0): F = 10,000,000
    const Case cases[] = {
        {"whole axis", {0, 10 * t, 65000, 65000, t}, {0, 0, 501, 651}},
        {"zoomed", {2500000, 1000000, 30000, 10000, t}, {125, 350, 51, 101}},
        {"zoomed further", {5000000, 100000, 8000, 2000, t}, {250, 570, 6, 21}},
    };
    for (const Case& c : cases) {
        const QRectF r = dialogs::DispRegRect(c.view);
        EXPECT_DOUBLE_EQ(r.left(), c.user.left()) << c.name;
        EXPECT_DOUBLE_EQ(r.top(), c.user.top()) << c.name;
        EXPECT_DOUBLE_EQ(r.width(), c.user.width()) << c.name;
        EXPECT_DOUBLE_EQ(r.height(), c.user.height()) << c.name;
    }
    // No distance table yet: no rectangle.
    EXPECT_TRUE(dialogs::DispRegRect({0, 0, 0, 0, 0}).isEmpty());
}

// A picture of 501 x 651 pixels has one pixel to a unit; 334 x 434 is two thirds of that and 1002
// x 1302 twice it. The handle lies outside the rectangle by the given border on each side: with
// 1.0 the left goes from 250 to 249 and the width from 102 to 104; with 1.6 they are 248.4 and
// 105.2, taken to whole pixels.
TEST(FullWaveDispReg, PixelsScaleWithThePictureAndTheHandleFramesTheRectangle) {
    const QRectF user(125, 350, 51, 101);
    EXPECT_EQ(dialogs::DispRegPixels(user, QSize(501, 651)), QRect(125, 350, 51, 101));
    EXPECT_EQ(dialogs::DispRegPixels(QRectF(0, 0, 501, 651), QSize(334, 434)), QRect(0, 0, 334, 434));
    const QRect half = dialogs::DispRegPixels(user, QSize(1002, 1302));
    EXPECT_EQ(half, QRect(250, 700, 102, 202));
    EXPECT_EQ(dialogs::ViewWindowPixels(half, 1.0, 1.0), QRect(249, 699, 104, 204));
    EXPECT_EQ(dialogs::ViewWindowPixels(half, 1.6, 1.6), QRect(248, 698, 105, 205));
}

// The result is in the picture's 500 units, not in pixels; the width in pixels only sets how far
// from the right edge the line must stop. 2,500,000 of 10,000,000 positions is 125 units.
TEST(FullWaveCursor, LineAtTheCursorStopsOnePixelInsideTheRightEdge) {
    const std::int32_t t = 1000000;
    EXPECT_EQ(dialogs::FullWaveCursorX(0, t, 501), 0);
    EXPECT_EQ(dialogs::FullWaveCursorX(2500000, t, 501), 125);
    EXPECT_EQ(dialogs::FullWaveCursorX(10 * t, t, 501), 499);  // at the end of the axis
    EXPECT_EQ(dialogs::FullWaveCursorX(30 * t, t, 501), 499);  // beyond it
    EXPECT_EQ(dialogs::FullWaveCursorX(30 * t, t, 250), 498);  // 500 - 2 units a pixel
}

// The second argument matters in the two table modes only: marker and auto zoom are given 0 as
// well and still have a line.
TEST(FullWaveCursor, NoLineInTheTablesWithoutAShownEvent) {
    EXPECT_FALSE(dialogs::FullWaveCursorShown(model::StepEventTable, 0));
    EXPECT_FALSE(dialogs::FullWaveCursorShown(model::StepMixTable, 0));
    EXPECT_TRUE(dialogs::FullWaveCursorShown(model::StepEventTable, 3));
    EXPECT_TRUE(dialogs::FullWaveCursorShown(model::StepMarker, 0));
    EXPECT_TRUE(dialogs::FullWaveCursorShown(model::StepAutoZoom, 0));
}

// A point outside is replaced by the handle's centre, counted with both edge units: 100 + (50 + 1)
// / 2 = 125.5 and 200 + (80 + 1) / 2 = 240.5.
TEST(FullWaveDrag, GrabPointInsideTheHandleOrItsCentre) {
    const QRectF handle(100, 200, 50, 80);
    EXPECT_EQ(dialogs::FullWaveGrabPoint(QPointF(120, 210), handle), QPointF(120, 210));
    EXPECT_EQ(dialogs::FullWaveGrabPoint(QPointF(150, 280), handle), QPointF(150, 280));  // edge included
    EXPECT_EQ(dialogs::FullWaveGrabPoint(QPointF(10, 10), handle), QPointF(125.5, 240.5));
}

// One unit of drag is 40,000 positions across or 100 levels up or down. Snap steps of 1.0 leave
// the round numbers of most cases as they are, so only the cases that set a larger step show
// snapping.
FullWaveDropView DropView() {
    FullWaveDropView v;
    v.ViewStart = 4000000;
    v.VOffset = 20000;
    v.StartPos = 0;
    v.DistScaleTbl0 = 2000000;  // 500 units = 20,000,000 positions
    v.SnapDist = 1.0;
    v.LevelSnap = 1.0;
    v.MinDistStart = -1000000;
    v.MaxDistStart = 15000000;
    v.MinLevelOffset = 0;
    v.MaxLevelOffset = 40000;
    return v;
}

TEST(FullWaveDrag, DropMovesTheViewByTheOffsetSnappedAndLimited) {
    struct Case {
        const char* name;
        QPointF grab, drop;
        // The start snaps to the nearest step counted from the trace start: 6,000,000 / 700,000 =
        // 8.57 becomes 9 steps, 6,300,000; with the trace starting at 100,000, 5,900,000 / 700,000
        // = 8.43 becomes 8 steps, 5,600,000 + 100,000. The level snaps downwards instead: 20,000 -
        // 250 = 19,750 is 493.75 steps of 40, and 493 steps give 19,720.
        double snapDist, levelSnap;
        std::int32_t startPos;
        // Each direction reports its change separately, so a purely horizontal drag must leave the
        // level flag false and the level at 20,000, and the other way round.
        bool h, v;
        std::int32_t viewStart, vOffset;
    };
    const Case cases[] = {
        {"50 units right", {200, 300}, {250, 300}, 1, 1, 0, true, false, 6000000, 20000},
        {"snapped to the nearest step", {200, 300}, {250, 300}, 700000, 1, 0, true, false, 6300000, 20000},
        {"snapped from the trace start", {200, 300}, {250, 300}, 700000, 1, 100000, true, false, 5700000, 20000},
        {"left beyond the edge", {200, 300}, {-300, 300}, 1, 1, 0, true, false, -1000000, 20000},
        {"right beyond the edge", {200, 300}, {700, 300}, 1, 1, 0, true, false, 15000000, 20000},
        {"up 10 units", {200, 300}, {200, 290}, 1, 1, 0, false, true, 4000000, 21000},
        {"down snapped towards minus infinity", {200, 300}, {200, 302.5}, 1, 40, 0, false, true, 4000000, 19720},
        {"up beyond the edge", {200, 300}, {200, 0}, 1, 1, 0, false, true, 4000000, 40000},
        {"down beyond the edge", {200, 300}, {200, 651}, 1, 1, 0, false, true, 4000000, 0},
        {"diagonal", {200, 300}, {225, 310}, 1, 1, 0, true, true, 5000000, 19000},
        {"at the grab point", {200, 300}, {200, 300}, 1, 1, 0, false, false, 4000000, 20000},
    };
    for (const Case& c : cases) {
        FullWaveDropView v = DropView();
        v.SnapDist = c.snapDist;
        v.LevelSnap = c.levelSnap;
        v.StartPos = c.startPos;
        const FullWaveDropResult r = dialogs::FullWaveDrop(c.grab, c.drop, v);
        EXPECT_EQ(r.HChanged, c.h) << c.name;
        EXPECT_EQ(r.VChanged, c.v) << c.name;
        EXPECT_EQ(r.ViewStart, c.viewStart) << c.name;
        EXPECT_EQ(r.VOffset, c.vOffset) << c.name;
    }
}

TEST(FullWaveDrag, AClickOutsideTheRectangleCentresItThere) {
    const QRectF handle(99, 199, 52, 82);  // centre 125, 240
    // The click has the height of the grab point, 199 + (82 + 1) / 2 = 240.5, so only the
    // horizontal position may change. Across, the grab point is 99 + (52 + 1) / 2 = 125.5, which
    // makes the drag 174.5 units.
    const QPointF click(300, 240.5);
    const QPointF grab = dialogs::FullWaveGrabPoint(click, handle);
    const FullWaveDropResult r = dialogs::FullWaveDrop(grab, click, DropView());
    // 174.5 units right: 174.5 / 500 x 20,000,000 positions.
    EXPECT_TRUE(r.HChanged);
    EXPECT_EQ(r.ViewStart, 4000000 + 6980000);
    EXPECT_FALSE(r.VChanged);
}

// The four stored numbers are twips, 15 to a pixel: 1500, 750, 6000 and 7500 become 100, 50, 400
// and 500. When the stored place is off the screens (-60000 twips is -4000 pixels), only the
// position is replaced and the stored size is kept. Without a stored place the left edge is 10 +
// 800 = 810, or 1920 - 340 = 1580 when there is no room to the right.
TEST(FullWavePlacement, StoredPlacementOrTheDesignedSizeBesideTheMainWindow) {
    const std::vector<QRect> screens{QRect(0, 0, 1920, 1080)};
    const QSize designed(340, 440);
    const QSize primary(1920, 1080);
    // Stored: as it is, in pixels.
    EXPECT_EQ(dialogs::FullWavePlacement(1500, 750, 6000, 7500, designed, QRect(0, 0, 800, 600), primary, screens),
              QRect(100, 50, 400, 500));
    // Nothing stored: beside the main window.
    EXPECT_EQ(dialogs::FullWavePlacement(0, 0, 0, 0, designed, QRect(10, 20, 800, 600), primary, screens),
              QRect(810, 20, 340, 440));
    // A main window filling the screen: inside its right edge.
    EXPECT_EQ(dialogs::FullWavePlacement(0, 0, 0, 0, designed, QRect(0, 0, 1920, 1080), primary, screens),
              QRect(1580, 0, 340, 440));
    // A stored place whose title bar is on no screen: at the corner.
    EXPECT_EQ(dialogs::FullWavePlacement(-60000, 1500, 6000, 7500, designed, QRect(0, 0, 800, 600), primary, screens),
              QRect(0, 0, 400, 500));
}

}  // namespace
