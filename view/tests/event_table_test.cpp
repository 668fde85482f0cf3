// The event table, the mix event table and the selection of an event.
#include <QHeaderView>
#include <QScrollBar>

#include <utility>
#include <vector>

#include "slots/slot_ops.h"
#include "view/event_pictures.h"
#include "view/tests/event_grid_fixture.h"
#include "libs/tracestore/tracestore.h"
#include "platform/widgets/msg_box.h"

namespace {

using namespace viewtest;
using view::EventTableEnv;

// The blanks on both sides keep the place that parentheses take around a small loss or a high
// return loss.
const QString kNoValue = QStringLiteral("  **.** ");

// Eight events give seven rows, since the one at the zero offset is hidden but still opens its
// group. The rows cover both sides of each threshold, groups, an edited event, the fibre end and
// missing values.
TEST_F(EventGridTest, CellTextsOfTheTracesTable) {
    SetEvents({
        {.pos = 0, .group = 2},  // hidden, opens group 2
        {.pos = 1000, .spl = 30, .rl = 65000, .cum = 1234, .secLoss = 500, .secLen = 100000, .err = 15},
        {.pos = 2000, .spl = 50, .rl = 60000, .secLoss = 100, .secLen = 0},
        {.pos = 3000, .spl = 400, .group = 2, .edit = 1},
        {.pos = 4000, .spl = 200, .type = 1, .group = 3},
        {.pos = 5000, .spl = 300, .group = 3},
        {.pos = 6000, .spl = 123, .type = 4},
        {.pos = 7000, .spl = NV, .rl = NV, .cum = NV},
    });
    // Event 2 is row 1, so the highlight lies there; it changes colours but not the texts compared
    // below.
    Cur().CurEvent = 2;
    Fill();

    EXPECT_EQ(grid->Cols(), 8);
    EXPECT_EQ(Row(0), (std::vector<QString>{"", "Position(km)", "", "", "R.Loss(dB)", "dB/km", "T.Loss(dB)", ""}));
    const std::vector<std::vector<QString>> rows = {
        // Below the splice threshold in parentheses, above the reflection threshold too.
        {"01", "  0.01000", "", "( 0.03)", "(65.00)", " 0.50", " 1.23", "+/- 0.02"},
        // Equal to either threshold: between blanks; a section of length 0 has no attenuation.
        {"02", "  0.02000", "", "  0.05 ", " 60.00 ", kNoValue, "0.00", kNoValue},
        // Group 2 was opened by the hidden event: every shown member follows.
        {"*03", "  0.03000", "", "-----", "-----", "-----", "-----", "-----"},
        {"04", "  0.04000", "", "  0.20 ", kNoValue, kNoValue, "0.00", kNoValue},
        {"05", "  0.05000", "", "-----", "-----", "-----", "-----", "-----"},
        {"06", "  0.06000", "", "  END  ", kNoValue, kNoValue, "0.00", kNoValue},
        {"07", "  0.07000", "", kNoValue, kNoValue, kNoValue, kNoValue, kNoValue},
    };
    // Row 1 traces the scales: 500 over 1 km is 0.50 dB/km, a total of 1234 is 1.23, and an error
    // of 15 rounds to 0.02. A group member keeps its number and position and has dashes in the
    // remaining text columns.
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(Row(static_cast<int>(r + 1)), rows[r]) << "row " << r + 1;

    // Pictures: a step, a group, a pulse, the end.
    EXPECT_EQ(Picture(1, 2).toImage(), view::EventPicture(3).toImage());
    EXPECT_EQ(Picture(3, 2).toImage(), view::EventPicture(1).toImage());
    // The group flag outranks the event type: this event has type 1, which alone would give
    // picture 4.
    EXPECT_EQ(Picture(4, 2).toImage(), view::EventPicture(1).toImage());
    EXPECT_EQ(Picture(6, 2).toImage(), view::EventPicture(6).toImage());
    EXPECT_EQ(Picture(6, 2).size(), QSize(28, 16));
}

// Covers two settings that change what a column means: the measuring method turns column 4 from
// return loss into height, and TLossStart moves the point from which total loss is counted.
TEST_F(EventGridTest, HeightColumnAndTLossSettings) {
    SetEvents({{.pos = 0, .cum = 0},
               {.pos = 1000, .spl = 100, .cum = 500, .height = 12345},
               {.pos = 2000, .spl = 200, .cum = 900, .height = NV}});
    Cur().MeasMethod = 1;
    ini.TLossStart = 1;  // from the first shown event
    Cur().CurEvent = 3;
    Fill();
    EXPECT_EQ(grid->TextMatrix(0, 4), "Height[dB]");
    // 12345 is 12.345 dB, rounded to two decimals.
    EXPECT_EQ(grid->TextMatrix(1, 4), " 12.35 ");
    EXPECT_EQ(grid->TextMatrix(2, 4), kNoValue);
    EXPECT_EQ(grid->TextMatrix(1, 6), kNoValue);  // the first shown event has none
    EXPECT_EQ(grid->TextMatrix(2, 6), " 0.30");   // 0.9 - 0.5 - its splice loss 0.1
}

// The cases fix the precedence: a group flag beats a ghost flag, which beats the type. Types 0 and
// 3 share picture 3, and type 5 has no picture, number 0.
TEST(EventPictureTest, NumberByFlagsAndKind) {
    struct Case {
        std::int16_t group, ghost, type;
        int picture;
    };
    const Case cases[] = {{1, 1, 4, 1}, {0, 1, 4, 2}, {0, 0, 0, 3}, {0, 0, 3, 3},
                          {0, 0, 1, 4}, {0, 0, 2, 5}, {0, 0, 4, 6}, {0, 0, 5, 0}};
    for (const Case& c : cases) {
        model::EventEntry e{};
        e.GroupFlag = c.group;
        e.GhostFlag = c.ghost;
        e.EventType = c.type;
        EXPECT_EQ(view::EventPictureNo(e), c.picture) << c.group << c.ghost << c.type;
    }
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(view::EventPicture(n).size(), QSize(28, 16)) << n;
        // One pixmap for every fill: the view caches what it draws of a
        // pixmap under the pixmap's key.
        EXPECT_EQ(view::EventPicture(n).cacheKey(), view::EventPicture(n).cacheKey()) << n;
    }
    // A number past the last picture yields a null pixmap, not an error.
    EXPECT_TRUE(view::EventPicture(7).isNull());
}

// Dark runs of pixels along a row or a column of a picture: (start, length).
std::vector<std::pair<int, int>> DarkRuns(const QImage& img, bool row, int at) {
    // With row set, at is a y coordinate and the scan goes along x; otherwise the reverse. Both
    // are in image pixels, so callers scale window coordinates first.
    std::vector<std::pair<int, int>> runs;
    const int n = row ? img.width() : img.height();
    for (int k = 0; k < n; ++k) {
        const bool dark = qGray(row ? img.pixel(k, at) : img.pixel(at, k)) < 128;
        if (!dark) continue;
        // A dark pixel directly after the last run lengthens it; after a gap it starts a new one.
        // Dark pixels 18, 19, 21 and 22 give (18, 2) and (21, 2).
        if (!runs.empty() && runs.back().first + runs.back().second == k)
            ++runs.back().second;
        else
            runs.emplace_back(k, 1);
    }
    return runs;
}

// On a scaled screen the pictures are drawn at its pixels, every stroke of
// one window pixel the same whole number of screen pixels wide; at the
// window's pixels the drawing is the bitmap.
TEST(EventPictureTest, DrawnAtTheScreensPixels) {
    for (int n = 1; n <= 6; ++n) {
        // Comparing two images takes their pixel format into account, so the bitmap is converted
        // to the format expected of the drawing.
        const QImage bitmap =
            QImage(QStringLiteral(":/event_pictures/event_%1.png").arg(n)).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(view::DrawEventPicture(n, 1.0), bitmap) << n;
    }
    struct Case {
        double ratio;
        QSize pixels;
        int stroke;
    };
    // The pixel size is 28 x 16 times the ratio, 42 x 24 at 1.5. Strokes stay whole: at 1.5 they
    // are 2 pixels wide.
    for (const Case& c : {Case{1.5, {42, 24}, 2}, Case{2.0, {56, 32}, 2}, Case{3.0, {84, 48}, 3}}) {
        const QPixmap p = view::EventPicture(4, c.ratio);
        EXPECT_EQ(p.size(), c.pixels) << c.ratio;
        EXPECT_EQ(p.devicePixelRatio(), c.ratio);
        // The size in window pixels must not change with the ratio, or the picture would take up a
        // different part of its cell.
        EXPECT_EQ(p.deviceIndependentSize(), QSizeF(28, 16));
        // The cache has to work for each ratio too, so a second request returns the same pixmap.
        EXPECT_EQ(p.cacheKey(), view::EventPicture(4, c.ratio).cacheKey()) << c.ratio;
        // Picture 4's pulse: two uprights at window columns 12 and 14 through
        // window row 5, its top at row 0 and the trace at column 3 (row 8).
        const QImage img = p.toImage();
        // Adding a half aims at the middle of a window pixel: row 5 at ratio 1.5 is 8.25, so image
        // row 8 is scanned.
        const auto across = DarkRuns(img, true, static_cast<int>(5.5 * c.ratio));
        // Stops the test here on a wrong count, since the lines below index both runs.
        ASSERT_EQ(across.size(), 2u) << c.ratio;
        for (const auto& run : across) EXPECT_EQ(run.second, c.stroke) << c.ratio;
        // The middle of window column 12 is 12.5, or 18.75 at ratio 1.5. Rounding to whole pixels
        // may move the stroke, hence the tolerance of one screen pixel.
        EXPECT_NEAR(across[0].first + c.stroke / 2.0, 12.5 * c.ratio, 1.0) << c.ratio;
        EXPECT_NEAR(across[1].first + c.stroke / 2.0, 14.5 * c.ratio, 1.0) << c.ratio;
        // Column 13 lies between the two uprights, so its first dark run is the pulse's top, which
        // must start at the image's edge.
        const auto top = DarkRuns(img, false, static_cast<int>(13.5 * c.ratio));
        ASSERT_FALSE(top.empty());
        EXPECT_EQ(top.front(), std::make_pair(0, c.stroke)) << c.ratio;
        const auto trace = DarkRuns(img, false, static_cast<int>(3.5 * c.ratio));
        ASSERT_EQ(trace.size(), 1u) << c.ratio;
        EXPECT_EQ(trace[0].second, c.stroke) << c.ratio;
        EXPECT_NEAR(trace[0].first + c.stroke / 2.0, 8.7 * c.ratio, 1.0) << c.ratio;
    }
}

// Limit and switch 0 belong to return loss, 1 to the splice loss of kinds 0 and 1, 2 to that of
// kind 2, and 3 to attenuation. Splice loss and attenuation are coloured above their limit, return
// loss below it. A switch counts as on at 1; the value 2 leaves it off.
TEST_F(EventGridTest, WarningColoursFollowLimitsAndSwitches) {
    struct Case {
        const char* name;
        Ev e;
        std::array<std::int32_t, 4> limits;
        std::array<std::int32_t, 4> switches;
        std::int16_t method;
        bool splice, reflection, attenuation;
    };
    const Case cases[] = {
        {"splice over limit 1", {.pos = 1000, .spl = 600}, {0, 500, 0, 0}, {0, 1, 0, 0}, 0, true, false, false},
        {"switch 2 is off", {.pos = 1000, .spl = 600}, {0, 500, 0, 0}, {0, 2, 0, 0}, 0, false, false, false},
        {"|loss| counts", {.pos = 1000, .spl = -600, .type = 1}, {0, 500, 0, 0}, {0, 1, 0, 0}, 0, true, false, false},
        {"kind 2, under", {.pos = 1000, .spl = 600, .type = 2}, {0, 0, 700, 0}, {0, 1, 1, 0}, 0, false, false, false},
        {"kind 2, over", {.pos = 1000, .spl = 600, .type = 2}, {0, 0, 500, 0}, {0, 0, 1, 0}, 0, true, false, false},
        {"kind 3 never", {.pos = 1000, .spl = 600, .type = 3}, {0, 0, 0, 0}, {0, 1, 1, 0}, 0, false, false, false},
        {"parenthesised never", {.pos = 1000, .spl = 30}, {0, 10, 0, 0}, {0, 1, 0, 0}, 0, false, false, false},
        {"return loss in parentheses still coloured",
         {.pos = 1000, .rl = 65000},
         {70000, 0, 0, 0},
         {1, 0, 0, 0},
         0,
         false,
         true,
         false},
        {"RL above limit", {.pos = 1000, .rl = 75000}, {70000, 0, 0, 0}, {1, 0, 0, 0}, 0, false, false, false},
        {"height never",
         {.pos = 1000, .rl = 65000, .height = 1},
         {70000, 0, 0, 0},
         {1, 0, 0, 0},
         1,
         false,
         false,
         false},
        // 0.5 dB/km against the Long limit 0, compared unscaled.
        {"attenuation over limit 3",
         {.pos = 1000, .secLoss = 500, .secLen = 100000},
         {0, 0, 0, 0},
         {0, 0, 0, 1},
         0,
         false,
         false,
         true},
        {"attenuation under limit 3",
         {.pos = 1000, .secLoss = 500, .secLen = 100000},
         {0, 0, 0, 1},
         {0, 0, 0, 1},
         0,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second event gives the highlight a row of its own, because the highlight would cover
        // the warning colours in row 1.
        SetEvents({c.e, {.pos = 2000}});
        Cur().CurEvent = 2;  // the highlight stays off the row under test
        Cur().MeasMethod = c.method;
        // All four limits and switches are written for each case, so none carries over from the
        // case before.
        for (int k = 0; k < 4; ++k) {
            Cur().WarnLimits[k] = c.limits[static_cast<std::size_t>(k)];
            Cur().WarnSwitches[k] = c.switches[static_cast<std::size_t>(k)];
        }
        Fill();
        const std::uint32_t normal = grid->BackColor();
        // 255 is the OverThresholdColor set by the fixture.
        EXPECT_EQ(grid->CellBackColorAt(1, 3), c.splice ? 255u : normal);
        EXPECT_EQ(grid->CellBackColorAt(1, 4), c.reflection ? 255u : normal);
        EXPECT_EQ(grid->CellBackColorAt(1, 5), c.attenuation ? 255u : normal);
    }
}

// The table scrolls just far enough to show the current row and stays put when that row is already
// visible.
TEST_F(EventGridTest, HighlightKeepsTheCurrentRowInView) {
    std::vector<Ev> events;
    for (int i = 0; i < 19; ++i) events.push_back({.pos = 100 * (i + 1)});
    SetEvents(events);
    // The list is made and the grid sized once, without Fill, so that each case changes just the
    // top row and the current event.
    view::MakeEventList(*ws, ev, 0, lib);
    grid->SetRows(20);
    // Leaves room for the heading and exactly six rows. The cases below depend on this height.
    grid->resize(600, grid->horizontalHeader()->height() + 6 * grid->rowHeight(0) + 2 * grid->frameWidth());

    struct Case {
        int top, row, expectedTop;
    };
    // With six rows in view, row 9 from top 1 needs top 4 (rows 4 to 9), and row 7 needs top 2.
    // Row 3 above top 5 becomes the top itself, while row 6 is visible from tops 1 and 2, so
    // nothing moves.
    const Case cases[] = {{1, 9, 4}, {5, 3, 3}, {2, 6, 2}, {1, 6, 1}, {1, 7, 2}};
    for (const Case& c : cases) {
        grid->SetTopRow(c.top);
        // Makes sure that the grid accepted the starting position, without which the expected top
        // would mean nothing.
        ASSERT_EQ(grid->TopRow(), c.top);
        Cur().CurEvent = static_cast<std::int16_t>(c.row);
        EventTableEnv e = Env();
        view::DispEventTable(e);
        EXPECT_EQ(grid->TopRow(), c.expectedTop) << "row " << c.row << " from top " << c.top;
        EXPECT_EQ(ev.MarkerOutFlag[1], c.row);
        EXPECT_EQ(grid->Row(), c.row);
        for (int col = 1; col < 8; ++col) {
            EXPECT_EQ(grid->CellBackColorAt(c.row, col), grid->BackColorSel());
            EXPECT_EQ(grid->CellForeColorAt(c.row, col), 0xFFFFFFu);
        }
        // The number column stays out of the highlight.
        EXPECT_NE(grid->CellBackColorAt(c.row, 0), grid->BackColorSel());
    }
    // A refill gives the rows highlighted before their own colours back.
    EXPECT_EQ(grid->CellForeColorAt(9, 3), grid->ForeColor());
    EXPECT_EQ(grid->CellBackColorAt(9, 3), grid->BackColor());
}

// Sorting separates row numbers from event numbers, so a mix-up of the two would show: row 1 is
// event 3 and row 3 is event 2.
TEST_F(EventGridTest, SelectingARowMovesTheHighlightAndTheCurrentEvent) {
    SetEvents({{.pos = 0}, {.pos = 1000, .spl = 100}, {.pos = 2000, .spl = 300}, {.pos = 3000, .spl = 200}});
    Cur().WarnLimits[1] = 50;
    Cur().WarnSwitches[1] = 1;
    Cur().CurEvent = 2;
    // The largest splice loss comes first: 300, 200, 100.
    Fill(1);  // by splice loss: events 3, 4, 2
    ASSERT_EQ(grid->TextMatrix(3, 3), "  0.10 ");
    EXPECT_EQ(ev.MarkerOutFlag[1], 3);
    // The saved colours start at column 1, so index 2 is column 3, the splice loss.
    EXPECT_EQ(ev.SelRowBackColors[2], 255u);  // its red splice cell, kept

    EventTableEnv e = Env();
    // SelectEventRow takes the row from the grid, so the row has to be set before the call.
    grid->SetRow(1);
    view::SelectEventRow(e);
    EXPECT_EQ(Cur().CurEvent, 3);
    EXPECT_EQ(ev.MarkerOutFlag[1], 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"prior", "marker", "position", "eventwin 4"}));
    // Leaving the row restores each cell's saved colour: the warning returns in column 3, the
    // plain background in column 4.
    EXPECT_EQ(grid->CellBackColorAt(3, 3), 255u);
    EXPECT_EQ(grid->CellBackColorAt(3, 4), grid->BackColor());
    EXPECT_EQ(grid->CellForeColorAt(3, 3), grid->ForeColor());
    EXPECT_EQ(grid->CellBackColorAt(1, 2), grid->BackColorSel());
    EXPECT_EQ(grid->CellForeColorAt(1, 2), 0xFFFFFFu);

    // The same row again changes nothing else.
    calls.clear();
    view::SelectEventRow(e);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(grid->CellBackColorAt(1, 2), grid->BackColorSel());
}

// The left button (1) selects at once, while the right button (2) asks before it moves the
// selection to another event.
TEST_F(EventGridTest, ClickOnTheWaveformSelectsTheEventThatOwnsThePosition) {
    SetEvents({{.pos = 0}, {.pos = 1000}, {.pos = 2000}, {.pos = 3000}});
    Cur().EndPos = 5000;
    Cur().CurEvent = 3;
    Fill();
    // The drawn range 1 to 3 covers events 2 to 4, since event 1 at the zero offset is not shown.
    ev.ViewEventRange = {1, 3};
    EventTableEnv e = Env();
    platform::MsgBoxScript script;

    view::SelectEventAtPos(e, 10, 1);  // left of the first drawn event's bound
    EXPECT_EQ(Cur().CurEvent, 2);
    EXPECT_EQ(ev.MarkerOutFlag[1], 1);
    EXPECT_TRUE(script.Shown().empty());

    // Answers are used in order: Cancel for the first right click, OK for the second.
    script.Answer(platform::MsgCancel).Answer(platform::MsgOK);
    view::SelectEventAtPos(e, 4900, 2);  // right button asks first; Cancel keeps all
    ASSERT_EQ(script.Shown().size(), 1u);
    // The message gives the shown number 3, not event number 4, and the event's own position
    // rather than the clicked 4900.
    EXPECT_EQ(script.Shown()[0].Text, "The selected event will be moved to No.3   0.03000km.");
    EXPECT_EQ(script.Shown()[0].Buttons, platform::MsgButtons::OKCancel);
    EXPECT_EQ(script.Shown()[0].Icon, platform::MsgIcon::Information);
    EXPECT_EQ(Cur().CurEvent, 2);
    view::SelectEventAtPos(e, 4900, 2);
    EXPECT_EQ(Cur().CurEvent, 4);
    EXPECT_EQ(ev.MarkerOutFlag[1], 3);

    calls.clear();
    view::SelectEventAtPos(e, 10, 4);    // another button
    // 2600 belongs to event 4 at 3000, although it lies before it; event 3 at 2000 is farther
    // away.
    view::SelectEventAtPos(e, 2600, 2);  // the current event: no question
    // A first index above the last stands for an empty range, so the click finds nothing to
    // select.
    ev.ViewEventRange = {100, -1};
    view::SelectEventAtPos(e, 10, 1);  // the view drew no event
    EXPECT_EQ(Cur().CurEvent, 4);
    EXPECT_EQ(script.Shown().size(), 2u);
    EXPECT_TRUE(calls.empty());
}

// A group of two traces: 1310 nm in slot 0 (current), 1550 nm in slot 1.
class MixEventTableTest : public EventGridTest {
protected:
    // The base SetUp prepares slot 0 and an eight-column grid; this one then adds slot 1 and swaps
    // in a grid with a ninth column for the wavelength.
    void SetUp() override {
        EventGridTest::SetUp();
        ws->SelState.CurWave[0] = 0;
        ws->SelState.MeasStateNo = 0;
        for (int s : {0, 1}) {
            ws->MeasState[static_cast<std::size_t>(s)].Loaded = -1;
            ws->MeasState[static_cast<std::size_t>(s)].Group = 1;
        }
        // Fill reads this mode to size the grid from the mix count instead of the event range.
        ws->MeasState[0].Mode = model::StepMixTable;
        SetEvents({{.pos = 0}, {.pos = 1000}, {.pos = 3000}});
        Cur().Wavelength = 1310;
        model::TraceRecord& other = ws->WaveRec(1);
        other.Wavelength = 1550;
        // A lower index of refraction puts the same position farther out: 1000 becomes 10 m x 1.5
        // / 1.47 = 10.20 m.
        other.IOR = 1470000;
        other.EventCount = 4;
        for (int i = 0; i < 4; ++i) SetEvent(other.Events[i], i, {.pos = 1000 * i});
        // Each row holds slot, event number, mix number, position and wavelength. Position 2000
        // exists in slot 1 alone, so event 3 of slot 0 gets mix number 4.
        lib.Rows = {
            {0, 1, 1, 0, 1310},    {1, 1, 1, 0, 1550},    {0, 2, 2, 1000, 1310}, {1, 2, 2, 1000, 1550},
            {1, 3, 3, 2000, 1550}, {0, 3, 4, 3000, 1310}, {1, 4, 4, 3000, 1550},
        };
        grid = MakeGrid(9, 2);
    }
};

TEST_F(MixEventTableTest, ShowsMixNumbersWavelengthsAndZeroOffsetLoss) {
    ini.TLossStart = 1;  // plays no part in the mix table
    Cur().CurEvent = 2;
    Fill();
    // Seven mix rows less the two at the zero offset, plus the heading.
    ASSERT_EQ(grid->Rows(), 6);
    EXPECT_EQ(grid->Cols(), 9);
    EXPECT_EQ(grid->TextMatrix(0, 8), "nm");
    EXPECT_EQ(grid->ColWidth(8), 700);
    // The stored events have a CumLoss of 0, so the totals in the third text cannot come from
    // them.
    const std::vector<std::vector<QString>> rows = {
        {"01", "  0.01000", " 0.10", "1310 "},
        {"01", "  0.01020", "10.10", "1550 "},  // slot 1's own index of refraction
        {"02", "  0.02041", "10.20", "1550 "},
        {"03", "  0.03000", " 0.30", "1310 "},
        {"03", "  0.03061", "10.30", "1550 "},
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r + 1);
        EXPECT_EQ((std::vector<QString>{grid->TextMatrix(row, 0), grid->TextMatrix(row, 1), grid->TextMatrix(row, 6),
                                        grid->TextMatrix(row, 8)}),
                  rows[r])
            << "row " << row;
    }
    EXPECT_EQ(ev.MarkerOutFlag[1], 1);  // event 2 of slot 0 is mix row 3, the first shown

    // Column 8's width follows the window size.
    EventTableEnv e = Env();
    // 700 x 1.25 = 875.
    e.SizeFactorX = 1.25;
    view::DispEventTable(e);
    EXPECT_EQ(grid->ColWidth(8), 875);
}

// In the mix table a row can be selected if it belongs to the current trace. A row of the other
// trace puts the grid back on the old row and sends no requests.
TEST_F(MixEventTableTest, RowOfAnotherTraceLeavesTheSelection) {
    Cur().CurEvent = 2;
    Fill();
    EventTableEnv e = Env();

    grid->SetRow(2);  // a 1550 nm row
    view::SelectEventRow(e);
    EXPECT_EQ(Cur().CurEvent, 2);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(ev.MarkerOutFlag[1], 1);
    EXPECT_EQ(grid->CellBackColorAt(1, 8), grid->BackColorSel());
    EXPECT_EQ(grid->CellBackColorAt(2, 8), grid->BackColor());
    EXPECT_TRUE(calls.empty());

    // Row 4 is the sixth mix row because the two at the zero offset are not shown.
    grid->SetRow(4);  // event 3 of slot 0
    view::SelectEventRow(e);
    EXPECT_EQ(Cur().CurEvent, 3);
    EXPECT_EQ(ev.MarkerOutFlag[1], 4);
    EXPECT_EQ(grid->CellBackColorAt(1, 8), grid->BackColor());
    EXPECT_EQ(calls.size(), 4u);
}

// Builds the list with the default library instead of the fake one, which is why Fill is not used
// here.
TEST_F(MixEventTableTest, TableMadeByTheLibraries) {
    tracestore::d_ini_commem();
    model::RegisterDisplaySlots(*ws);
    ws->WaveRec(1).IOR = Cur().IOR;  // events at equal positions lie at one place
    Cur().CurEvent = 3;
    view::MakeEventList(*ws, ev, 0, view::DefaultMixTableLibrary());
    grid->SetRows(ev.MixDispCount + 1);
    EventTableEnv e = Env();
    view::DispEventTable(e);
    // Runs before the assertions, because a failing ASSERT returns from the test and would skip
    // it.
    tracestore::d_ini_commem();

    // The first two entries are the hidden zero-offset events, so the grid's five rows start at
    // the third.
    ASSERT_EQ(ev.MixTrace, (std::vector<std::int16_t>{0, 1, 0, 1, 1, 0, 1}));
    ASSERT_EQ(grid->Rows(), 6);
    const QString numbers[] = {"01", "01", "02", "03", "03"};
    const QString wavelengths[] = {"1310 ", "1550 ", "1550 ", "1310 ", "1550 "};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(grid->TextMatrix(r, 0), numbers[r - 1]) << "row " << r;
        EXPECT_EQ(grid->TextMatrix(r, 8), wavelengths[r - 1]) << "row " << r;
    }
    // Its mix row is the sixth, two of which are hidden.
    EXPECT_EQ(ev.MarkerOutFlag[1], 4);  // event 3 of slot 0
}

}  // namespace
