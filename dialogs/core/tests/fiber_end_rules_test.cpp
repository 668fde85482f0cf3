// The fibre end dialog's range from trace A, key filter and storing.
#include <gtest/gtest.h>

#include "dialogs/core/fiber_end_rules.h"
#include "dialogs/core/tests/dialog_ws.h"

namespace {

using namespace dialogs;

// Trace A in slot 0 runs from position 0 in steps of 20 to 100000; the
// combined trace ends at 50000; the current trace's zero offset is 1000.
std::unique_ptr<model::Workspace> PairWorkspace(std::int16_t tab) {
    // The three ends differ (100000, 50000 and 77000), so a check can tell which record a limit
    // was read from or a new end was written to.
    auto ws = testing_dialogs::MakeDialogWorkspace();
    ws->SelState.DispMode[0] = model::ModeBothEnds;
    ws->SelState.WaveNoA = 0;
    ws->SelState.WaveNoB = 1;
    ws->SelState.CurWave[1] = tab;
    ws->SelState.MeasStateNo = model::kMeasStateBoth;
    model::TraceRecord& a = ws->WaveRec(0);
    a.StartPos = 0;
    a.PointStep = 20;
    a.EndPos = 100000;
    ws->BothWaveRec().EndPos = 50000;
    ws->CurWaveRec().ZeroOffset = 1000;
    ws->CurWaveRec().EndPos = 77000;
    return ws;
}

// Distances are in km from the zero offset, with 100000 positions to the km. The combined trace's
// end shows as (50000 - 1000) / 100000 = 0.49000, and 0.99 gives 99000 + 1000 = 100000, the last
// position accepted. A comma works as the decimal sign.
TEST(FiberEnd, RangeOfTraceAAndMessage) {
    const QString msg = QStringLiteral("Fiber end extent  0.00000 to 0.99000km.");
    struct Case {
        const char* name;
        const char* text;
        bool accepted, changed;
        std::int32_t endPos;
        QString message;
    } cases[] = {
        {"the distance shown", "0.49000", true, false, 50000, {}},
        {"exactly FiberEndMin", "0", true, true, 1000, {}},
        {"exactly FiberEndMax", "0,99", true, true, 100000, {}},
        {"one position beyond the end", "0.99001", false, false, 50000, msg},
        {"one position before the start", "-0.00001", false, false, 50000, msg},
        {"empty", "", false, false, 50000, msg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ws = PairWorkspace(2);
        const FiberDlgSetup s = SetUpFiberDlg(*ws);
        EXPECT_EQ(s.FiberEndMin, 1000);
        EXPECT_EQ(s.FiberEndMax, 100000);
        EXPECT_EQ(s.Text, QStringLiteral("0.49000"));
        // OK works with the limits and text taken at set-up. Text outside the limits, or none,
        // gives the message and leaves the end at 50000; the unchanged text is accepted but
        // reports no change.
        const FiberDlgResult r = FiberDlgOk(*ws, s, QString::fromLatin1(c.text));
        EXPECT_EQ(r.Accepted, c.accepted);
        EXPECT_EQ(r.Changed, c.changed);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_EQ(ws->BothWaveRec().EndPos, c.endPos);
    }
}

TEST(FiberEnd, OnlyTheBothTabMovesTheWorkingEnd) {
    for (std::int16_t tab = 0; tab <= 4; ++tab) {
        auto ws = PairWorkspace(tab);
        // 0.2 km is 20000 + 1000 = 21000. The combined trace takes it whatever the tab, while the
        // current record follows only on tab 4 and otherwise keeps its 77000.
        const FiberDlgResult r = FiberDlgOk(*ws, SetUpFiberDlg(*ws), QStringLiteral("0.2"));
        EXPECT_TRUE(r.Changed);
        EXPECT_EQ(ws->BothWaveRec().EndPos, 21000) << tab;
        EXPECT_EQ(ws->CurWaveRec().EndPos, tab == 4 ? 21000 : 77000) << tab;
    }
}

TEST(FiberEnd, SignOnlyFromAZeroOffsetOutsideHorizontalOffset) {
    const struct {
        std::int32_t zero;
        std::int16_t mode;
        int keyMode, maxLength;
    } cases[] = {{1000, 0, 3, 8}, {0, 0, 1, 7}, {1000, model::StepHorizontalOffset, 1, 7}};
    // Key mode 3 comes with one character more than key mode 1, the room a minus sign needs:
    // "-0.00001" has 8 characters, "0.49000" has 7. The last row shows that the mode overrules a
    // zero offset of 1000.
    for (const auto& c : cases) {
        auto ws = PairWorkspace(2);
        ws->CurWaveRec().ZeroOffset = c.zero;
        ws->CurMeasState().Mode = c.mode;
        const FiberDlgSetup s = SetUpFiberDlg(*ws);
        EXPECT_EQ(s.FiberEndKeyMode, c.keyMode) << c.zero << " " << c.mode;
        EXPECT_EQ(s.MaxLength, c.maxLength) << c.zero << " " << c.mode;
    }
}

}  // namespace
