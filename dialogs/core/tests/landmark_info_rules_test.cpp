// The landmark window's texts and sizes: coordinates, factors and numbers as
// shown, the landmark following its event (and not following a number that
// names no event), the count limit and the window's size by landmark count.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "dialogs/core/landmark_info_rules.h"
#include "model/trace_record.h"
#include "model/units.h"
#include "model/workspace.h"

namespace {

// The digits are degrees, two of minutes and four of seconds with hundredths: 5030720 splits into
// 5, 03 and 07.20. Division in C++ keeps the sign in the remainder, so a negative value split
// directly would show a minus in each part.
TEST(LMinfoRules, CoordinatesWithoutLeadingZerosAndSecondsToTwoDecimals) {
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {139451234, "139:45:12.34"},
        {5030720, "5:3:7.20"},
        {0, "0:0:0.00"},
        {-139451234, "-139:45:12.34"},  // west or south: the sign once
    };
    for (const auto& c : cases) EXPECT_EQ(dialogs::LandmarkAngleText(c.value), QLatin1String(c.text)) << c.value;
}

class LMinfoRowTest : public ::testing::Test {
protected:
    LMinfoRowTest() {
        // The unit is chosen before SetUnitFormat is called, since the cell test formats its
        // expected distance with the resulting DistFormat.
        ws.Units.DistUnit = 1;  // m
        model::SetUnitFormat(ws);
        model::TraceRecord& r = ws.CurWaveRec();
        r.IOR = 1500000;
        r.ZeroOffset = 0;
        r.EventCount = 2;
        r.Events[0].Position[0] = 20000;  // 200 m
        r.Events[1].Position[0] = 50000;  // 500 m
        r.LandmarkCount = 1;
        model::LandmarkEntry& lm = r.Landmarks[0];
        lm.LandmarkNo = 7;
        std::memcpy(lm.Code, "MH", 2);
        // Event numbers count from 1, so 2 means Events[1] at 50000. The landmark's own position
        // is 40000 on purpose, so that following the event is visible.
        lm.EventNo = 2;
        lm.Position = 40000;
        lm.Longitude = 139451234;
        lm.Latitude = 5030720;
        lm.CorrFactor = 150;
        lm.SheathIn = 1234;
        lm.SheathOut = 1250;
        lm.MFD = 92;
        std::strcpy(lm.Comment, "manhole 3");
    }
    model::Workspace ws;
};

TEST_F(LMinfoRowTest, CellsAndCommentLineAsShown) {
    model::LandmarkEntry& lm = ws.CurWaveRec().Landmarks[0];
    const dialogs::LMinfoRowTexts t = dialogs::LMinfoRowText(ws, lm, QStringLiteral("Comment :"));
    EXPECT_EQ(t.Cells[0], QStringLiteral("07"));
    // The expected text is built with the workspace's own format, so the check does not depend on
    // its number of decimals. 40000 positions are 400 m.
    EXPECT_EQ(t.Cells[1], model::FormatValue(400.0, ws.Units.DistFormat).trimmed());
    EXPECT_EQ(t.Cells[2], QStringLiteral("MH"));
    EXPECT_EQ(t.Cells[3], QStringLiteral("139:45:12.34"));
    EXPECT_EQ(t.Cells[4], QStringLiteral("5:3:7.20"));
    EXPECT_EQ(t.Cells[5], QStringLiteral("1.50"));
    EXPECT_EQ(t.Cells[6], QStringLiteral("1234"));
    EXPECT_EQ(t.Cells[7], QStringLiteral("1250"));
    EXPECT_EQ(t.Cells[8], QStringLiteral("9.2"));
    EXPECT_EQ(t.Comment, QStringLiteral("Comment :manhole 3"));
}

TEST_F(LMinfoRowTest, LandmarkTakesItsEventsPositionUnlessTheNumberNamesNoEvent) {
    model::TraceRecord& r = ws.CurWaveRec();
    EXPECT_TRUE(dialogs::LandmarkFollowEvent(r, 0));
    EXPECT_EQ(r.Landmarks[0].Position, 50000);
    // With two events, 3 is the first number past the end. The position is put back to 40000 each
    // time, because the successful call above has moved it to 50000.
    for (const std::int16_t bad : {std::int16_t{0}, std::int16_t{3}, std::int16_t{-1}, std::int16_t{200}}) {
        r.Landmarks[0].EventNo = bad;
        r.Landmarks[0].Position = 40000;
        EXPECT_FALSE(dialogs::LandmarkFollowEvent(r, 0)) << bad;
        EXPECT_EQ(r.Landmarks[0].Position, 40000) << bad;
    }
}

TEST(LMinfoRules, CountAbove99Becomes99) {
    for (const auto& [in, out] : {std::pair{120, 99}, std::pair{99, 99}, std::pair{5, 5}}) {
        // The count is limited in place through a reference, so it needs a variable of its own.
        std::int32_t n = in;
        dialogs::LMinfoClampCount(n);
        EXPECT_EQ(n, out);
    }
}

TEST(LMinfoRules, WindowSizeByLandmarkCountAndSizeMode) {
    // The first row takes 72 pixels and each further one 31, up to ten rows: 72 + 9 * 31. From 11
    // landmarks on the height stays, the bar adds 255 twips of width before scaling, and its
    // maximum is the count less ten, 89 for 99. The factor applies to the width alone: 9415 * 1.25
    // = 11768.75 rounds to 11769.
    const int pitch = dialogs::LMinfoRowPitch(17, 17);
    EXPECT_EQ(pitch, 31);
    const struct {
        int count, mode;
        double factor;
        int height;
        std::int32_t width;
        bool bar;
        int max;
    } cases[] = {
        {1, 0, 1.0, 72, 9160, false, 0},
        {10, 0, 1.0, 72 + 9 * 31, 9160, false, 0},
        {11, 0, 1.0, 72 + 9 * 31, 9415, true, 1},
        {99, 0, 1.0, 72 + 9 * 31, 9415, true, 89},
        {1, 1, 1.25, 72 - 7, 11450, false, 0},       // less 100 twips
        {3, 2, 1.6, 72 + 62 - 14, 14656, false, 0},  // less 210 twips
        {11, 1, 1.25, 72 + 9 * 31 - 6, 11769, true, 1},
        {11, 2, 1.6, 72 + 9 * 31 - 14, 15064, true, 1},
    };
    for (const auto& c : cases) {
        const dialogs::LMinfoSize s = dialogs::LMinfoLayout(c.count, 72, pitch, c.mode, c.factor);
        EXPECT_EQ(s.HeightPixels, c.height) << c.count << " mode " << c.mode;
        EXPECT_EQ(s.WidthTwips, c.width) << c.count << " mode " << c.mode;
        EXPECT_EQ(s.ScrollShown, c.bar);
        // The maximum and the bar's height count only when the bar is shown; the 0 in the other
        // rows is never compared.
        if (c.bar) {
            EXPECT_EQ(s.ScrollMax, c.max);
            EXPECT_EQ(s.ScrollHeightPixels, 10 * pitch + 1);
        }
    }
}

// With the scroll value at 9, rows 9 to 19 are in view, both ends included. That is one row more
// than the ten the window's height is made for.
TEST(LMinfoRules, ElevenRowsFromTheScrollValueAreInView) {
    EXPECT_TRUE(dialogs::LMinfoRowInView(9, 9));
    EXPECT_TRUE(dialogs::LMinfoRowInView(19, 9));
    EXPECT_FALSE(dialogs::LMinfoRowInView(8, 9));
    EXPECT_FALSE(dialogs::LMinfoRowInView(20, 9));
}

}  // namespace
