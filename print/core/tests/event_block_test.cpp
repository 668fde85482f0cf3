// The event table of the printed trace page as golden row lists: each row as
// "column|text|feeds|align" in table order; page breaks on the recording
// printer.
#include <gtest/gtest.h>

#include <cstring>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "print/core/page_head.h"
#include "testsupport/qstring_print.h"

// Lists of rows read as text in failure messages.

namespace {

// Runs the event table code against a workspace, settings and caption texts filled by hand and
// reads back what it put in the engine's row table. Block() needs no printer while the rows fit on
// one page; tests that reach a page break call StartPrinter first, because the rows are then
// flushed to it.
class EventBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The member ini has no initialiser; zeroing it means an option is off unless a test sets
        // it.
        std::memset(&ini, 0, sizeof ini);
        model::SetUnitFormat(ws);
        model::TraceRecord& cur = ws.CurWaveRec();
        std::strcpy(cur.FileName, "a.sor");
        std::strcpy(cur.Title, "Span 1");
        std::strcpy(ini.TLossName, "T.Loss(dB)");
        ini.PrintFileName = 1;
        ws.MeasState[0].Loaded = -1;
        ws.WaveRec(0).DispOn = 1;
        std::strcpy(ws.WaveRec(0).FileName, "a.sor");
        texts.Texts.insert("DateLabel", "25-Jun-2020");
        engine.PrintRowsPerPage = 60;
    }
    // n events of the table view, shown in reverse order of their index.
    void TableEvents(int n) {
        events.EventDispRange[1] = static_cast<std::int16_t>(n);
        for (int i = 0; i < n; ++i) {
            // Row 1 of the grid shows the last event: with n = 2, row 1 is Events[1] and row 2 is
            // Events[0]. A mix-up of row and event numbers therefore shows in the results.
            events.EventDispOrder[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(n - 1 - i);
            // Nine cells are filled, more than the plain line uses, so that cells 7 and 8 are
            // there for the splice-error and mix columns. The text c10 is row 1, cell 0, and c400
            // is row 40, cell 0.
            for (int k = 0; k < 9; ++k)
                texts.Texts.insert(QStringLiteral("EventTbl(%1,%2)").arg(i + 1).arg(k),
                                   QStringLiteral("c%1%2").arg(i + 1).arg(k));
        }
    }
    static QString RowText(const print::PrintRowEntry& r) {
        return QStringLiteral("%1|%2|%3|%4").arg(r.Column).arg(r.Text).arg(r.Feeds).arg(r.Align);
    }
    QStringList Rows(int from = 0) {
        QStringList out;
        for (int i = from; i < engine.PrintRowCount; ++i) out << RowText(engine.PrintRow[static_cast<std::size_t>(i)]);
        return out;
    }
    QStringList Block() {
        // A new content object and zeroed counters let a test call this again after changing a
        // setting. The old rows are overwritten, not cleared, which the count hides.
        print::TracePageContent content(engine, ws, ini, texts, &events);
        engine.PrintRowCount = 0;
        engine.PrintPageLines = 0;
        content.PrintEventBlock();
        return Rows();
    }
    // The heading line of the table view of a km trace.
    QStringList Heading() const {
        return {"2|No.|0|0",
                "7|Position(km)|0|0",
                "19|Type|0|0",
                "25|Splice Loss(dB)|0|0",
                "37|Return Loss(dB)|0|0",
                QStringLiteral("49|dB/%1|0|0").arg(ws.Units.BaseUnitText),
                "57|T.Loss(dB)|1|0"};
    }
    // The event line of grid row i.
    static QStringList EventLine(int i, const QString& type, int feeds) {
        auto c = [i](int k) { return QStringLiteral("c%1%2").arg(i).arg(k); };
        // Cell 2 is not used: the type column comes from the event's flags and type, not from the
        // grid. Cells right-aligned by Align end at Column + Align, so cell 1 ends at column 16.
        return {QStringLiteral("2|%1|0|2").arg(c(0)),
                QStringLiteral("7|%1|0|9").arg(c(1)),
                QStringLiteral("19|%1|0|0").arg(type),
                QStringLiteral("25|%1|0|10").arg(c(3)),
                QStringLiteral("37|%1|0|9").arg(c(4)),
                QStringLiteral("45|%1|0|9").arg(c(5)),
                QStringLiteral("56|%1|%2|9").arg(c(6)).arg(feeds)};
    }
    void StartPrinter() {
        auto backend = std::make_unique<platform::RecordingPrinterBackend>();
        // The raw pointer is taken before the backend moves into the printer, which owns it from
        // then on; recorder is valid as long as prn lives.
        recorder = backend.get();
        prn = std::make_unique<platform::Printer>(std::move(backend));
        engine.Prn = prn.get();
        ASSERT_TRUE(engine.StartJob());
    }

    model::Workspace ws;
    model::SettingsBlock ini;
    print::CaptionTable texts;
    print::PrintEngine engine;
    view::EventOrderState events;
    std::unique_ptr<platform::Printer> prn;
    platform::RecordingPrinterBackend* recorder = nullptr;
};

TEST_F(EventBlockTest, TableOfAKmTraceEndsWithTwoFeeds) {
    TableEvents(2);
    ws.CurWaveRec().Events[1].EventType = 1;
    ws.CurWaveRec().Events[0].EventType = 4;
    EXPECT_EQ(Block(), Heading() + EventLine(1, "Reflect", 1) + EventLine(2, "End", 2));
    // One line for the heading, one for the first event and two for the last.
    EXPECT_EQ(engine.PrintPageLines, 4);

    TableEvents(0);
    EXPECT_TRUE(Block().isEmpty());
}

TEST_F(EventBlockTest, TypeTextsByFlagsAndType) {
    const struct {
        std::int16_t Group, Ghost, Type;
        const char* Text;
    } cases[] = {{0, 0, 0, "Connect"}, {0, 0, 3, "Connect"}, {0, 0, 1, "Reflect"}, {0, 0, 2, "Group"},
                 {0, 0, 4, "End"},     {0, 0, 5, ""},        {0, 1, 1, "Ghost"},   {1, 1, 1, "Group"}};
    TableEvents(1);
    for (const auto& c : cases) {
        model::EventEntry& e = ws.CurWaveRec().Events[0];
        e.GroupFlag = c.Group;
        e.GhostFlag = c.Ghost;
        e.EventType = c.Type;
        // Row 9 is the type: seven heading rows, then the number and the position of the event.
        // The group flag wins over the ghost flag, and both over the type.
        EXPECT_EQ(Block().value(9), QStringLiteral("19|%1|0|0").arg(c.Text)) << c.Group << c.Ghost << c.Type;
    }
}

TEST_F(EventBlockTest, SpliceErrorAndMixColumns) {
    TableEvents(1);
    const struct {
        std::int16_t SplError, Mode;
        // Whichever column comes last carries the two closing line ends. With both present, cell 8
        // moves from column 68 to 78 to make room for cell 7.
        QStringList Tail;  // the rows after cell 6
    } cases[] = {
        {1, 0, {"67|c17|2|9"}},
        {0, 5, {"68|c18|2|5"}},
        {1, 5, {"67|c17|0|9", "78|c18|2|5"}},
    };
    for (const auto& c : cases) {
        ini.SpliceErrorOut = c.SplError;
        ws.CurMeasState().Mode = c.Mode;
        if (c.Mode == 5) {
            events.MixDispCount = 1;
            events.MixEvents.assign(1, model::EventEntry{});
            events.MixWavelength.assign(1, 1310);
        }
        const QStringList rows = Block();
        const int line = rows.indexOf(QStringLiteral("2|c10|0|2"));
        ASSERT_GE(line, 0);
        EXPECT_EQ(rows.mid(line + 7), c.Tail) << c.SplError << c.Mode;
    }
}

// Mix rows take their comment from the k-th event of the trace of their
// wavelength in the current group; an unknown wavelength keeps the slot.
TEST_F(EventBlockTest, MixRowsReadTheCommentOfTheirTrace) {
    ws.CurMeasState().Mode = 5;
    ini.PrintEventComments = 1;
    const std::int32_t lambda[] = {1310, 1550};
    for (int g = 0; g < 2; ++g) {
        ws.MeasState[static_cast<std::size_t>(g)].Loaded = -1;
        ws.WaveRec(g).Wavelength = lambda[g];
        for (int k = 0; k < 3; ++k)
            std::strcpy(ws.WaveRec(g).Events[k].Comment,
                        QStringLiteral("w%1e%2").arg(lambda[g]).arg(k).toLatin1().data());
    }
    ws.MeasState[2].Loaded = -1;
    ws.MeasState[2].Group = 1;  // another group: never read
    ws.WaveRec(2).Wavelength = 1625;
    const std::int32_t rows[] = {1310, 1550, 1310, 1625, 1550};
    // The lists are read from index 1 on, so index 0 is a filler and six entries hold the five
    // rows.
    events.MixDispStart = 1;
    events.MixDispCount = 5;
    events.MixEvents.assign(6, model::EventEntry{});
    events.MixWavelength = {0, rows[0], rows[1], rows[2], rows[3], rows[4]};
    const QStringList out = Block();
    QStringList comments;
    for (const QString& r : out)
        if (r.startsWith(QLatin1String("7|w"))) comments << r.section('|', 1, 1);
    // The event number counts per wavelength: the third row is the second one of 1310 and reads
    // e1, the fifth the second one of 1550. The 1625 trace is in group 1, so the fourth row finds
    // no match and shows w1310e0.
    EXPECT_EQ(comments, QStringList({"w1310e0", "w1550e0", "w1310e1", "w1310e0", "w1550e1"}));
}

TEST_F(EventBlockTest, CommentAndLandmarkLines) {
    TableEvents(2);
    ini.PrintEventComments = 1;
    ini.PrintLandmark = 1;
    model::TraceRecord& cur = ws.CurWaveRec();
    model::EventEntry& first = cur.Events[1];  // grid row 1
    // Landmark numbers start at 1, so 2 refers to Landmarks[1], and 0 means no landmark.
    first.LandmarkNo = 2;
    model::LandmarkEntry& mark = cur.Landmarks[1];
    mark.Position = 0;
    std::memcpy(mark.Code, "MH", 2);
    // Angles are packed in decimal digits as degrees, minutes, seconds and hundredths: 139451234
    // prints as 139:45:12.34, and 35010500 as 35:1:5.00 without leading zeros.
    mark.Longitude = 139451234;
    mark.Latitude = 35010500;
    mark.SheathIn = 120;
    mark.SheathOut = -3;
    // Held in tenths, so 92 prints as 9.2; CorrFactor is in hundredths, and 120 prints as 1.2.
    mark.MFD = 92;
    mark.CorrFactor = 120;
    // The text is cut at the control character and its trailing blanks go, which leaves Manhole 4.
    std::strcpy(mark.Comment, "Manhole 4  \x01rest");
    std::strcpy(cur.Events[0].Comment, "");
    const QStringList rows = Block();
    const int h = Heading().size() + 10;  // heading plus the rows of the four landmark heading lines
    EXPECT_EQ(rows.mid(h + 7),
              QStringList({"7||1|0", "7|0.00|0|0", "21|MH|0|0", "39|139:45:12.34|0|0", "56|35:1:5.00|1|0", "7|120|0|0",
                           "21|-3|0|0", "39|9.2|0|0", "57|1.2|1|0", "7|Manhole 4|1|0"}) +
                  EventLine(2, "Connect", 1) + QStringList{"7||2|0"});
    // The last event had three blank lines for its missing landmark; one stays.
    EXPECT_EQ(engine.PrintPageLines, 5 + 5 + 5 + 1);

    ini.PrintEventComments = 0;
    EXPECT_EQ(Block().last(), EventLine(2, "Connect", 2).last());
    cur.Events[1].LandmarkNo = 0;
    EXPECT_EQ(Block().value(h + 6), EventLine(1, "Connect", 4).last());
}

TEST_F(EventBlockTest, MultiFiberEventLine) {
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    TableEvents(1);
    const QStringList rows = Block();
    EXPECT_EQ(rows.mid(rows.indexOf("2|c10|0|2")),
              QStringList({"2|c10|0|2", "7|c11|0|9", "21|c12|0|10", "39|c13|0|9", "55|c14|0|9", "68|c15|2|9"}));
}

// 40 events, one line each, on pages of 50 lines: the first page holds the
// head lines already written; the break follows the event that brings the
// page to 50 lines, and the new page starts with the title and the heading.
TEST_F(EventBlockTest, PageBreaksAfterTheEventThatFillsThePage) {
    StartPrinter();
    engine.PrintRowsPerPage = 50;
    for (const int before : {10, 48}) {
        recorder->Calls.clear();
        TableEvents(40);
        print::TracePageContent content(engine, ws, ini, texts, &events);
        engine.PrintRowCount = 0;
        engine.PrintPageLines = static_cast<std::int16_t>(before);
        content.PrintEventBlock();
        // Read before the flush, which empties the table. These are the rows of the new page; the
        // first page went out at the break.
        const QStringList rest = Rows();
        engine.PrintLineFlush();  // a new page shows once something is drawn on it
        const QStringList printed = recorder->Texts();
        ASSERT_EQ(printed.count("|"), 1) << before;
        const int page = printed.indexOf("|");
        // Lines before the break: before + heading + events up to 50.
        const int lastOnPage = 50 - before - 1;
        EXPECT_TRUE(printed.mid(0, page).contains(QStringLiteral("c%1").arg(lastOnPage) + "0")) << before;
        EXPECT_FALSE(printed.mid(0, page).contains(QStringLiteral("c%1").arg(lastOnPage + 1) + "0")) << before;
        EXPECT_EQ(rest.mid(0, 2), QStringList({"-1|*|0|2", "1|File1: a.sor|1|0"}));
        EXPECT_EQ(rest.mid(4, 7), Heading());
        EXPECT_EQ(rest.mid(11, 1), QStringList{QStringLiteral("2|c%1").arg(lastOnPage + 1) + "0|0|2"});
        EXPECT_TRUE(rest.last().endsWith(QLatin1String("|2|9")));
    }
    // 49 lines before: the single event fills the page and is the last, so no break.
    recorder->Calls.clear();
    TableEvents(1);
    print::TracePageContent content(engine, ws, ini, texts, &events);
    engine.PrintRowCount = 0;
    engine.PrintPageLines = 49;
    content.PrintEventBlock();
    EXPECT_TRUE(recorder->Calls.empty());
}

TEST_F(EventBlockTest, CancelAtABreakStopsTheBlock) {
    StartPrinter();
    engine.PrintRowsPerPage = 10;
    // Set after StartJob, so it is the first text of the flush at the page break that cancels, not
    // the start of the job.
    recorder->OnText = [this](const platform::RecordingPrinterBackend::Call&) { engine.CancelFlag = 1; };
    TableEvents(40);
    const QStringList rows = Block();
    EXPECT_EQ(engine.CancelFlag, 1);
    EXPECT_FALSE(rows.join(' ').contains(QLatin1String("c400")));
    // A cancelled flush leaves PrintRowCount as it was. Forty full event lines would take 280
    // rows, so a count below 100 shows that the block stopped early.
    EXPECT_LT(engine.PrintRowCount, 100);
}

// A page tall enough for 99 events with comments and landmarks needs more
// rows than the table holds: the rows are printed early and the page's line
// count carries on.
TEST_F(EventBlockTest, ALongPageIsFlushedBeforeTheTableOverruns) {
    StartPrinter();
    engine.PrintRowsPerPage = 30000;
    ini.PrintEventComments = 1;
    ini.PrintLandmark = 1;
    // An event takes 17 rows here: seven cells, its comment and nine for the landmark. 99 of them
    // make 1683, beyond the 1000 that AddRow accepts before it throws.
    TableEvents(99);
    for (int e = 0; e < 99; ++e) ws.CurWaveRec().Events[e].LandmarkNo = 1;
    EXPECT_NO_THROW(Block());
    EXPECT_EQ(recorder->Texts().count("|"), 0);
    EXPECT_EQ(Rows().last(), "7||2|0");
    EXPECT_TRUE(recorder->Texts().contains("c10"));
    // PrintLineFlush sets the count to 0, so the block has to carry it over an early flush: 5
    // heading lines, 99 events of 5 and one to close give 501.
    EXPECT_EQ(engine.PrintPageLines, 5 + 99 * 5 + 1);
}

// The auto-zoom view: the grids EventZoom and ZoomResult and the marker panel.
class ZoomBlockTest : public EventBlockTest {
protected:
    void SetUp() override {
        EventBlockTest::SetUp();
        ws.CurMeasState().Mode = 2;
        model::TraceRecord& cur = ws.CurWaveRec();
        cur.EventCount = 3;
        // Counted from 1: event 2 of 3 is Events[1] and has a neighbour on both sides.
        cur.CurEvent = 2;
        cur.FiberEndPos = 5000;
        for (int k = 0; k < 5; ++k)
            texts.Texts.insert(QStringLiteral("EventZoom(1,%1)").arg(k), QStringLiteral("z%1").arg(k));
        for (int r = 1; r <= 2; ++r)
            for (int k = 0; k < 4; ++k)
                texts.Texts.insert(QStringLiteral("ZoomResult(%1,%2)").arg(r).arg(k),
                                   QStringLiteral("s%1%2").arg(r).arg(k));
        // Number 0 is the * marker, 1 to 4 are X1 to X4 and 5 is V; the number in the text shows
        // which one was printed.
        for (int m = 0; m < 6; ++m)
            texts.Texts.insert(QStringLiteral("MarkPosition(%1)").arg(m), QStringLiteral("%1.000").arg(m));
    }
    QStringList Zoom() {
        print::TracePageContent content(engine, ws, ini, texts, &events);
        engine.PrintRowCount = 0;
        engine.PrintPageLines = 0;
        content.PrintZoomBlock();
        return Rows();
    }
    QStringList Marker(const char* name, int index, int feeds) const {
        return {QStringLiteral("61|%1|0|-3").arg(QLatin1String(name)),
                QStringLiteral("65|%1.000%2|%3|10").arg(index).arg(ws.Units.UnitText).arg(feeds)};
    }
    static QStringList Section(int r) {
        const QString s = QStringLiteral("s%1").arg(r);
        return {"2|" + s + "0|0|0", "15|" + s + "1|0|7", "30|" + s + "2|0|5", "41|" + s + "3|0|7"};
    }
};

TEST_F(ZoomBlockTest, MiddleEventOfAKmTrace) {
    const QStringList expected =
        QStringList{"2|No.|0|0",
                    "7|Position(km)|0|0",
                    "19|Splice Loss(dB)|0|0",
                    "38|Return Loss(dB)|0|0",
                    "54|Total Loss(dB)|1|0",
                    "2|z0|0|0",
                    "7|z1|0|8",
                    "21|z2|0|8",
                    "39|z3|0|8",
                    "55|z4|2|8",
                    "60|Marker Position|1|0"} +
        Marker("X1", 1, 1) +
        QStringList{"2|Event|0|0", "15|Distance(km)|0|0", "30|Loss(dB)|0|0", "41|Loss/km(dB/km)|0|0"} +
        Marker("X2", 2, 1) + Section(1) + Marker("*", 0, 1) + Section(2) + Marker("V", 5, 1) + Marker("X3", 3, 1) +
        Marker("X4", 4, 2);
    EXPECT_EQ(Zoom(), expected);
    // The marker list shares lines with the results at its left: X2 ends their heading line, and *
    // and V end the two sections. With the double line ends after the event and after X4 this
    // makes 11.
    EXPECT_EQ(engine.PrintPageLines, 11);
}

TEST_F(ZoomBlockTest, SecondSectionByEventAndFibreEnd) {
    // Event 3 is the last of three, with no event after it. The second section then goes, unless
    // the fibre end holds the largest 32-bit value.
    const struct {
        std::int16_t CurEvent;
        std::int32_t FiberEnd;
        bool Section;
    } cases[] = {{2, 5000, true}, {3, 5000, false}, {3, 2147483647, true}};
    for (const auto& c : cases) {
        ws.CurWaveRec().CurEvent = c.CurEvent;
        ws.CurWaveRec().FiberEndPos = c.FiberEnd;
        const QStringList rows = Zoom();
        const int star = rows.indexOf(Marker("*", 0, 1).last());
        EXPECT_EQ(rows.mid(star + 1, c.Section ? 6 : 2), (c.Section ? Section(2) : QStringList()) + Marker("V", 5, 1))
            << c.CurEvent << " " << c.FiberEnd;
    }
}

TEST_F(ZoomBlockTest, HeadingsByUnitAndTotalLossName) {
    std::strcpy(ini.TLossName, "Span(dB)");
    // The name from the settings is used when Start or Connection is 2; Connection 1 keeps Total
    // Loss(dB). Metres move the position and distance headings one column right, and their loss
    // stays per kilometre.
    const struct {
        std::int16_t Unit, Start, Connection;
        const char* Position;
        const char* Distance;
        const char* PerDist;
        const char* TLoss;
    } cases[] = {
        {3, 0, 0, "7|Position(ft)|0|0", "15|Distance(ft)|0|0", "41|Loss/kf(dB/kt)|0|0", "54|Total Loss(dB)|1|0"},
        {1, 2, 0, "8|Position(m)|0|0", "16|Distance(m)|0|0", "41|Loss/km(dB/km)|0|0", "54|Span(dB)|1|0"},
        {4, 0, 2, "7|Position(mi)|0|0", "15|Distance(mi)|0|0", "41|Loss/mi(dB/mi)|0|0", "54|Span(dB)|1|0"},
        {0, 0, 1, "7|Position(km)|0|0", "15|Distance(km)|0|0", "41|Loss/km(dB/km)|0|0", "54|Total Loss(dB)|1|0"},
    };
    for (const auto& c : cases) {
        ws.Units.DistUnit = c.Unit;
        ini.TLossStart = c.Start;
        ini.TLossConnection = c.Connection;
        const QStringList rows = Zoom();
        EXPECT_EQ(rows.value(1), c.Position) << c.Unit;
        EXPECT_EQ(rows.value(4), c.TLoss) << c.Unit;
        const int event = rows.indexOf("2|Event|0|0");
        EXPECT_EQ(rows.mid(event + 1, 3).value(0), c.Distance) << c.Unit;
        EXPECT_EQ(rows.value(event + 3), c.PerDist) << c.Unit;
    }
}

TEST_F(ZoomBlockTest, CommentAndLandmarkFollowTheEventLine) {
    ini.PrintEventComments = 1;
    std::strcpy(ws.CurWaveRec().Events[1].Comment, "splice tray");
    QStringList rows = Zoom();
    // The comment takes over the closing double line end and z4 drops to one, so the page grows
    // from 11 lines to 12.
    EXPECT_EQ(rows.mid(9, 3), QStringList({"55|z4|1|8", "7|splice tray|2|0", "60|Marker Position|1|0"}));
    EXPECT_EQ(engine.PrintPageLines, 12);

    // Landmarks on: three heading lines; no landmark gives three more blank lines.
    ini.PrintLandmark = 1;
    rows = Zoom();
    EXPECT_EQ(rows.value(5), "7|<Landmark information>|1|0");
    EXPECT_FALSE(rows.contains("7|Comment|1|0"));
    // Five headings, nine landmark heading rows and five event cells come first. The 5 feeds are
    // the comment's usual 2 plus 3.
    EXPECT_EQ(rows.value(5 + 9 + 5), "7|splice tray|5|0");
    EXPECT_EQ(engine.PrintPageLines, 12 + 3 + 3);

    ws.CurWaveRec().Events[1].LandmarkNo = 1;
    ws.CurWaveRec().Landmarks[0].MFD = 92;
    rows = Zoom();
    EXPECT_EQ(rows.mid(5 + 9 + 5, 3), QStringList({"7|splice tray|2|0", "7|0.00|0|0", "21||0|0"}));
    EXPECT_TRUE(rows.contains("39|9.2|0|0"));
}

TEST_F(ZoomBlockTest, MultiFiberSingleItemHasNoLandmarkHeading) {
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    ini.PrintLandmark = 1;
    ini.LimitOn = 1;
    texts.Texts.insert("EventItem.Tag", "0");
    // Item 0 brings the headings Max, Min and Limit; item 5 goes back to the three loss headings,
    // and the landmark heading follows them.
    EXPECT_EQ(Zoom().mid(0, 6), QStringList({"2|No.|0|0", "7|Position(km)|0|0", "21|Splice Loss(dB)|0|0", "42|Max|0|0",
                                             "58|Min|0|0", "72|Limit|1|0"}));
    texts.Texts.insert("EventItem.Tag", "5");
    const QStringList rows = Zoom();
    EXPECT_EQ(rows.mid(2, 4), QStringList({"21|Splice Loss(dB)|0|0", "39|Return Loss(dB)|0|0", "54|Total Loss(dB)|1|0",
                                           "7|<Landmark information>|1|0"}));
}

}  // namespace
