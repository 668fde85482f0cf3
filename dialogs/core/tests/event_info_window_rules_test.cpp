// The event information window's arithmetic: rows shown, column widths by
// the number of rows and the size mode, heights, and the rows scrolled into
// view when another event becomes current.
#include <gtest/gtest.h>

#include "dialogs/core/event_info_window_rules.h"

namespace {

TEST(EventWinRules, VisibleRowsAreTheHeaderAndAtMostSixEvents) {
    const struct { int shown, rows; } cases[] = {{1, 2}, {5, 6}, {6, 7}, {7, 7}, {40, 7}};
    for (const auto& c : cases) EXPECT_EQ(dialogs::EventWinVisibleRows(c.shown), c.rows) << c.shown;
}

TEST(EventWinRules, CommentColumnTakesTheScrollBarsRoomUpToSevenRows) {
    const struct {
        int rows;
        double factor;
        int mode;
        std::array<std::int32_t, 3> widths;
        int gridExtra;
    } cases[] = {
        {2, 1.0, 0, {360, 1100, 7725}, 0},  // 1 event
        {7, 1.0, 0, {360, 1100, 7725}, 0},  // 6 events: still wider
        {8, 1.0, 0, {360, 1100, 7485}, 0},  // 7 events: the grid scrolls
        {8, 1.25, 1, {450, 1375, 9356 + 60}, 0},  {3, 1.25, 1, {450, 1375, 9596 + 60}, 0},
        {8, 1.6, 2, {576, 1760, 11976 + 230}, 5},
    };
    for (const auto& c : cases) {
        const dialogs::EventWinColumns got = dialogs::EventWinColumnWidths(c.rows, c.factor, c.mode);
        EXPECT_EQ(got.Width, c.widths) << c.rows << " rows, mode " << c.mode;
        EXPECT_EQ(got.GridExtraPixels, c.gridExtra);
    }
}

TEST(EventWinRules, WindowEndsAtTheGridsBottomEdge) {
    const dialogs::EventWinGeomValues geom{17, 2000, 114};  // frame of 19 pixels
    EXPECT_EQ(dialogs::EventWinGridHeight(1, 7, geom), 2 + 7 * 17);
    EXPECT_EQ(dialogs::EventWinGridHeight(1, 2, geom), 2 + 2 * 17);
    // Outer height = the grid's height plus the frame taken at load.
    EXPECT_DOUBLE_EQ(dialogs::EventWinHeightTwips(geom, 121), 2000 - (114 - 121) * 15.0);
}

TEST(EventWinRules, CurrentRowScrollsIntoViewAsTheLastOrFirstOfSix) {
    const struct {
        int r, rows, top, expected;
    } cases[] = {
        {9, 20, 1, 4},                // the 9th below the view: it becomes the last of six
        {2, 20, 4, 2},                // the 2nd above the view: it becomes the first
        {6, 20, 1, 1},                // in view: nothing moves
        {7, 20, 2, 2}, {7, 7, 1, 1},  // six events all visible: never scrolls
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialogs::EventWinTopRow(c.r, c.rows, c.top), c.expected) << "row " << c.r << " top " << c.top;
}

TEST(EventWinRules, CurrentRowIsTheShownNumberOrNone) {
    std::array<std::int16_t, 100> no{};
    no[0] = 0;  // hidden before the zero offset
    no[1] = 1;
    no[2] = 2;
    EXPECT_EQ(dialogs::EventWinCurrentRow(3, no), 2);
    EXPECT_EQ(dialogs::EventWinCurrentRow(1, no), 0);
    EXPECT_EQ(dialogs::EventWinCurrentRow(0, no), 0);
    EXPECT_EQ(dialogs::EventWinCurrentRow(101, no), 0);
}

}  // namespace
