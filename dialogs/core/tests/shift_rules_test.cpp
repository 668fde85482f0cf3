// The shift dialog's ranges, messages and shifts, with plain data.
#include <gtest/gtest.h>

#include "dialogs/core/shift_rules.h"
#include "dialogs/core/tests/dialog_ws.h"
#include "view/core/view_scale.h"

namespace {

using namespace dialogs;

TEST(ShiftBounds, OntoTheGridInwards) {
    const struct {
        double value;
        int decimals;
        double up, down;
    } cases[] = {
        {12.3456789, 5, 12.34568, 12.34567},
        {-0.123456, 5, -0.12345, -0.12346},
        {0.12345, 5, 0.12345, 0.12345},
        {2.5, 0, 3.0, 2.0},
        {-2.5, 0, -2.0, -3.0},
        {1.005, 2, 1.01, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(BoundUp(c.value, c.decimals), c.up) << c.value;
        EXPECT_DOUBLE_EQ(BoundDown(c.value, c.decimals), c.down) << c.value;
        // EXPECT_DOUBLE_EQ tolerates a few units in the last place, so these two lines check
        // separately that a bound never lands on the wrong side of the value.
        EXPECT_GE(BoundUp(c.value, c.decimals), c.value);
        EXPECT_LE(BoundDown(c.value, c.decimals), c.value);
    }
}

// IOR 3.0: one position is 0.000005 km, so the range ends lie off the
// five-decimal grid: -0.123455 km and 12.345675 km from the zero offset.
class ShiftTest : public ::testing::Test {
protected:
    // The view starts at the zero offset, so the horizontal box opens at 0. The range ends are
    // 24691 positions below it and 2469135 above, at 0.000005 km each. Levels are in thousandths
    // of a dB, so 2000 reads 2.000.
    void SetUp() override {
        ws = testing_dialogs::MakeDialogWorkspace(3000000);
        model::TraceRecord& cur = ws->CurWaveRec();
        cur.ZeroOffset = kZero;
        cur.ViewStart = kZero;
        cur.VOffset = 2000;
        view::ScaleStateBlock& s = vs.ScaleState;
        s.MinDistStart = kZero - 24691;
        s.MaxDistStart = kZero + 2469135;
        // Ten positions are 0.00005 km, a coarser step than the five decimals of the box.
        s.SnapDist = 10.0;
        s.DistWidth = 100000;
        s.LevelSnap = 10.0;
        s.MinLevelOffset = -5000;
        s.MaxLevelOffset = 60000;
        s.LevelHeight = 20000;
    }
    // Takes a new setup from the present state and confirms it with the two texts, like opening
    // the dialog, typing and pressing OK.
    ShiftDlgResult Ok(const char* h, const char* v) {
        return ShiftDlgOk(*ws, vs, SetUpShiftDlg(*ws, vs), QString::fromLatin1(h), QString::fromLatin1(v));
    }

    static constexpr std::int32_t kZero = 100000;
    std::unique_ptr<model::Workspace> ws;
    view::ViewScales vs;
};

TEST_F(ShiftTest, SetupByState) {
    ShiftDlgSetup s = SetUpShiftDlg(*ws, vs);
    EXPECT_EQ(s.Horizontal, QStringLiteral("0.00000"));
    EXPECT_EQ(s.Vertical, QStringLiteral("2.000"));
    EXPECT_TRUE(s.HorizontalInUse);
    EXPECT_EQ(s.KeyMode, 3) << "a sign may be typed from a zero offset";
    EXPECT_EQ(s.MaxLength, 8);
    EXPECT_EQ(s.VerticalMaxLength, 6);

    // In this mode the distance counts from the trace start: the view start of 100000 positions
    // times 0.000005 km is 0.5 km. The key mode changes and the longest text is one character
    // shorter.
    ws->MeasState[0].Mode = model::StepHorizontalOffset;
    s = SetUpShiftDlg(*ws, vs);
    EXPECT_EQ(s.Horizontal, QStringLiteral("0.50000")) << "from the trace start";
    EXPECT_EQ(s.KeyMode, 1);
    EXPECT_EQ(s.MaxLength, 7);
}

TEST_F(ShiftTest, ChecksAndShifts) {
    // Both ends are rounded inwards: -0.123455 up to -0.12345 and 12.345675 down to 12.34567. A
    // user who types an end exactly as the message gives it is therefore still within the range.
    const QString hMsg = QStringLiteral("Horizontal Shift extent -0.12345 to 12.34567km.");
    const QString vMsg = QStringLiteral("Vertical Shift A extent -5.000 to 60.000 dB");
    struct Case {
        const char* name;
        const char* h;
        const char* v;
        ShiftBox failed;
        QString message;
        bool moved;
        std::int32_t viewStart, vOffset;
    } cases[] = {
        {"beyond the upper end: cut down", "13", "2", ShiftBox::Horizontal, hMsg, false, kZero, 2000},
        {"the lower end the message names", "-0.12345", "2", ShiftBox::None, {}, true, kZero - 24690, 2000},
        {"the upper end the message names", "12.34567", "2", ShiftBox::None, {}, true, kZero + 2469130, 2000},
        {"below the lower end", "-0.12346", "2", ShiftBox::Horizontal, hMsg, false, kZero, 2000},
        {"empty horizontal", "", "2", ShiftBox::Horizontal, hMsg, false, kZero, 2000},
        {"an invalid level blocks the distance", "1", "61", ShiftBox::Vertical, vMsg, false, kZero, 2000},
        {"an empty level", "1", "", ShiftBox::Vertical, vMsg, false, kZero, 2000},
        {"back to the present starts", "0.00000", "2.000", ShiftBox::None, {}, false, kZero, 2000},
        {"snaps back onto the start", "0.00002", "2,0009", ShiftBox::None, {}, false, kZero, 2000},
        {"both move", "1,5", "10.5", ShiftBox::None, {}, true, kZero + 300000, 10500},
    };
    // Typed distances snap to ten positions: 12.34567 km is 2469134 positions and lands on
    // 2469130, while 0.00002 km is 4 and falls back to 0, which counts as no move. A comma serves
    // as the decimal point, so "1,5" is 300000 positions. If either box fails, neither value is
    // stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new workspace for each case; otherwise a shift made by one case would be the
        // starting point of the next.
        SetUp();
        const ShiftDlgResult r = Ok(c.h, c.v);
        EXPECT_EQ(r.Failed, c.failed);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_EQ(r.Moved, c.moved);
        EXPECT_EQ(ws->CurWaveRec().ViewStart, c.viewStart);
        EXPECT_EQ(ws->CurWaveRec().VOffset, c.vOffset);
    }
}

// With equal range ends there is nowhere to shift to, so the horizontal box is out of use and its
// empty text must not fail the check. The level is still read and stored.
TEST_F(ShiftTest, WholeAxisInViewLeavesTheLevelAlone) {
    vs.ScaleState.MaxDistStart = vs.ScaleState.MinDistStart;
    EXPECT_FALSE(SetUpShiftDlg(*ws, vs).HorizontalInUse);
    const ShiftDlgResult r = Ok("", "3");
    EXPECT_EQ(r.Failed, ShiftBox::None);
    EXPECT_TRUE(r.Moved);
    EXPECT_EQ(ws->CurWaveRec().VOffset, 3000);
    EXPECT_EQ(ws->CurWaveRec().ViewStart, kZero);
}

}  // namespace
