// The marker position dialog's cases, range check and snap, with plain data.
#include <gtest/gtest.h>

#include "dialogs/core/marker_pos_rules.h"
#include "dialogs/core/tests/dialog_ws.h"

namespace {

using namespace dialogs;

// Snapping rounds to the nearest grid step, with halves going up and not to the even step: 1245 on
// a grid of 10 gives 1250. Negative positions round to the nearest step too (-6 gives -10), and a
// grid of 0 leaves the position as it is, so it is not used as a divisor.
TEST(MarkerSnap, HalvesGoUpOntoTheGrid) {
    const struct {
        std::int32_t p;
        double snap;
        double out;
    } cases[] = {{1234, 10, 1230}, {1235, 10, 1240}, {1245, 10, 1250}, {-4, 10, 0}, {-6, 10, -10}, {1234, 0, 1234}};
    for (const auto& c : cases) EXPECT_EQ(SnapToGrid(c.p, c.snap), c.out) << c.p;
}

// SetUpMarkerDlg chooses between a marker, the zero cursor and the fibre-end view from the display
// mode and the measurement mode, then fills in the title, text and key limits. The zero cursor
// counts from the trace start; the other two count from the zero offset.
TEST(MarkerSetup, ThreeCases) {
    struct Case {
        const char* name;
        std::int16_t dispMode1, measMode, markerMode, curMarker;
        std::int32_t zero;
        MarkerCase kase;
        const char* title;
        const char* text;
        int keyMode, maxLength;
    } cases[] = {
        {"marker X1 of six", 0, 1, 1, 1, 0, MarkerCase::SelectedMarker, "X1", "0.02000", 1, 7},
        {"marker X of the loss mode", 0, 1, 2, 1, 0, MarkerCase::SelectedMarker, "X", "0.02000", 1, 7},
        {"marker from the zero offset", 0, 1, 1, 0, 1000, MarkerCase::SelectedMarker, "*", "0.29000", 3, 8},
        {"zero cursor from the trace start", 0, 4, 1, 0, 1000, MarkerCase::ZeroCursor, "", "0.01000", 1, 7},
        {"fibre-end view: the trace number", 1, 1, 1, 0, 1000, MarkerCase::FiberEnd, "3", "0.29000", 3, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new workspace for each row, so no mode or marker carries over from the row before.
        auto ws = testing_dialogs::MakeDialogWorkspace();
        ws->SelState.DispMode[1] = c.dispMode1;
        // Trace index 2 gives the title "3" in the fibre-end row, as titles count traces from 1.
        ws->SelState.CurWave[0] = 2;
        ws->MeasState[0].Mode = c.measMode;
        model::TraceRecord& cur = ws->CurWaveRec();
        cur.ZeroOffset = c.zero;
        cur.MarkerMode = c.markerMode;
        cur.CurMarker = c.curMarker;
        // The two markers differ so that the text reveals which one was read: CurMarker 0 shows
        // 30000 and CurMarker 1 shows 2000.
        cur.Markers[0] = 30000;
        cur.Markers[1] = 2000;
        const MarkerDlgSetup s = SetUpMarkerDlg(*ws);
        EXPECT_EQ(s.Case, c.kase);
        EXPECT_EQ(s.Title, QString::fromLatin1(c.title));
        EXPECT_EQ(s.Text, QString::fromLatin1(c.text));
        EXPECT_EQ(s.KeyMode, c.keyMode);
        EXPECT_EQ(s.MaxLength, c.maxLength);
    }
}

TEST(MarkerOk, RangeChangeAndSnap) {
    // Compared character by character, including the two blanks after "extent"; the zero cursor's
    // message has only one.
    const QString markerMsg = QStringLiteral("Marker Position extent  0.00000 to 0.50000km.");
    // Both ends of the range are accepted. The change test runs before the snap, so 0.30004 counts
    // as changed although it snaps back to 30000. A marker's result is counted from the trace
    // start ("-0,01" with zero offset 1000 gives 0), while the fibre-end result stays relative to
    // the zero offset and unsnapped (0.01234 gives 1234).
    struct Case {
        const char* name;
        std::int16_t dispMode1, measMode;
        std::int32_t zero;
        const char* text;
        bool accepted, changed;
        double pos;
        QString message;
    } cases[] = {
        {"EndPos is accepted", 0, 1, 0, "0.5", true, true, 50000, {}},
        {"one position beyond", 0, 1, 0, "0.50001", false, false, 0, markerMsg},
        {"empty box", 0, 1, 0, "", false, false, 0, markerMsg},
        {"the position at load", 0, 1, 0, "0.30000", true, false, 0, {}},
        {"snapped onto the grid", 0, 1, 0, "0.01234", true, true, 1230, {}},
        {"compared before snapping", 0, 1, 0, "0.30004", true, true, 30000, {}},
        {"negative from the zero offset", 0, 1, 1000, "-0,01", true, true, 0, {}},
        {"before the trace start", 0, 1, 1000, "-0.01001", false, false, 0,
         QStringLiteral("Marker Position extent  -0.01000 to 0.49000km.")},
        {"zero cursor from the start", 0, 4, 1000, "0.02", true, true, 2000, {}},
        {"zero cursor range", 0, 4, 1000, "0.6", false, false, 0,
         QStringLiteral("Zero Cursor Position extent 0.00000 to 0.50000km.")},
        {"fibre end: no snap, from the zero offset", 1, 1, 1000, "0.01234", true, true, 1234, {}},
        {"fibre end: top of the range", 1, 1, 1000, "0.49", true, true, 49000, {}},
        {"fibre end: beyond", 1, 1, 1000, "0.49001", false, false, 0,
         QStringLiteral("Marker Position extent  -0.01000 to 0.49000km.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ws = testing_dialogs::MakeDialogWorkspace();
        ws->SelState.DispMode[1] = c.dispMode1;
        ws->MeasState[0].Mode = c.measMode;
        model::TraceRecord& cur = ws->CurWaveRec();
        cur.ZeroOffset = c.zero;
        cur.MarkerMode = 1;
        cur.CurMarker = 0;
        cur.Markers[0] = 30000;
        // The setup has to come first: it records the case and the position at load that
        // MarkerDlgOk compares with.
        const MarkerDlgSetup s = SetUpMarkerDlg(*ws);
        const MarkerDlgResult r = MarkerDlgOk(*ws, s, QString::fromLatin1(c.text), 10.0);
        EXPECT_EQ(r.Accepted, c.accepted);
        EXPECT_EQ(r.Changed, c.changed);
        // An unchanged or refused entry has no position to check, so pos is only a filler in those
        // rows.
        if (r.Changed) {
            EXPECT_EQ(r.Position, c.pos);
        }
        EXPECT_EQ(r.Message, c.message);
    }
}

}  // namespace
