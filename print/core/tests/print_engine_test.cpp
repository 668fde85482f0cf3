// The print engine and the printer object on the recording back end, whose
// text is CharWidth twips a character and point wide.
#include <gtest/gtest.h>

#include "platform/printer.h"
#include "print/core/print_engine.h"
#include "print/core/tests/scripted_print_host.h"

namespace {

using platform::RecordingPrinterBackend;
using print::PrintEngine;
using print::PrintRowEntry;
using print::PrintSampleText;

// Ties an engine to a recording printer and a scripted host, so tests can read back what was
// printed, where and in which font. The host is declared before the engine because the engine is
// constructed from it.
class PrintEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingPrinterBackend>();
        // Taken before the move, since the printer then owns the back end; the pointer is good
        // only while prn lives.
        rec = backend.get();
        prn = std::make_unique<platform::Printer>(std::move(backend));
        engine.Prn = prn.get();
        // The host calls through to onEvents, so a test can set or replace its reaction at any
        // time.
        host.OnEvents = [this] {
            if (onEvents) onEvents();
        };
    }
    // Set-up, font and size as every job starts.
    void Start() {
        ASSERT_TRUE(engine.StartJob());
        // Drops the output of the set-up itself, so the recorded calls begin with the test's own.
        // A failed assertion here leaves only this helper, not the test.
        rec->Calls.clear();
    }
    const RecordingPrinterBackend::Call& LastText() const {
        for (auto it = rec->Calls.rbegin(); it != rec->Calls.rend(); ++it)
            if (it->What == QLatin1String("Text")) return *it;
        throw std::runtime_error("no text");
    }

    RecordingPrinterBackend* rec = nullptr;
    std::unique_ptr<platform::Printer> prn;
    testing_print::ScriptedPrintHost host;
    PrintEngine engine{host};
    std::function<void()> onEvents;
};

// The size is raised in whole points until the text is too wide, then interpolated. For 90
// characters and a width of 9026 that is 10 + (9026 - 9000) / 900 = 10.0289. The results stay
// within 3 and 64 points.
TEST_F(PrintEngineTest, FitFontSizeInterpolatesBetweenWholeSizes) {
    engine.PrinterInit();
    struct Case {
        int Chars;  // 10 twips a character and point
        std::int16_t Width;
        double Low, High;
    } cases[] = {
        {90, 9026, 10.02888, 10.02890},  // 9000 at 10 pt, 9900 at 11 pt
        {90, 100, 3.0, 4.0},             // too wide already at 4 pt
        {40, 32000, 64.0, 64.0},         // still fits at 64 pt
    };
    for (const Case& c : cases) {
        engine.FitFontSize(QString(c.Chars, QLatin1Char('x')), c.Width);
        EXPECT_GE(engine.PrinterFontSize, c.Low) << c.Width;
        EXPECT_LE(engine.PrinterFontSize, c.High) << c.Width;
        EXPECT_FLOAT_EQ(static_cast<float>(prn->FontSize()), engine.PrinterFontSize);
        // The column width has to follow the font size, as the column positions of rows are
        // computed from it.
        EXPECT_FLOAT_EQ(engine.PrintColWidth, static_cast<float>(10 * prn->FontSize()));
    }
}

// The order of the engine's own table decides, not that of the printer's list: Times New Roman
// wins although it is listed last. Names with a leading @ are not taken, and without a match the
// name stays as it was.
TEST_F(PrintEngineTest, SelectPrinterFontTakesTheFirstCandidateInTableOrder) {
    const QString vertical = QString::fromUtf8("@ＭＳ 明朝");
    const QString mincho = QString::fromUtf8("ＭＳ 明朝");
    struct Case {
        int Lang;
        QStringList Fonts;
        QString Expected;
    } cases[] = {
        {20000, {"Courier New", "Arial", "Times New Roman"}, "Times New Roman"},
        {10000, {vertical, mincho}, mincho},
        {20000, {vertical, "Helvetica"}, "kept"},  // the Japanese entries are not searched
    };
    for (const Case& c : cases) {
        rec->FontList = c.Fonts;
        engine.LangOffset = c.Lang;
        engine.PrinterFontName = QStringLiteral("kept");
        engine.PrinterInit();
        // Drops the calls of PrinterInit, so the first call recorded is the one SelectPrinterFont
        // makes.
        rec->Calls.clear();
        engine.SelectPrinterFont();
        EXPECT_EQ(engine.PrinterFontName, c.Expected);
        // The document's first output: a white space in the printer's first
        // font at 10 points, with a line end; then black, back at the top.
        ASSERT_FALSE(rec->Calls.empty());
        EXPECT_EQ(rec->Calls[0].Text, QStringLiteral(" "));
        EXPECT_EQ(rec->Calls[0].Face, c.Fonts[0]);
        EXPECT_EQ(rec->Calls[0].Color, 0xFFFFFFu);
        EXPECT_EQ(prn->ForeColor, 0u);
        EXPECT_EQ(prn->CurrentY, 0);
    }
}

TEST_F(PrintEngineTest, PrinterInitSetsTheMarginsOrReportsAFailedSetUp) {
    // References, so the checks below see the host's counts as they change.
    const int& messages = host.Errors;
    const int& closes = host.Closes;
    engine.PrinterInit();
    // The A4 width in twips less a margin of one inch, 1440 twips, on both sides. The negative
    // left scale below puts x = 0 at the inner edge of the margin.
    EXPECT_EQ(engine.PrintWidth, 11906 - 2880);
    EXPECT_EQ(engine.PrintFontTable.size(), 16);
    EXPECT_EQ(engine.PrintFontTable[7], QStringLiteral("Times New Roman"));
    EXPECT_EQ(prn->ScaleLeft(), -1440);
    EXPECT_EQ(messages, 0);

    auto failing = std::make_unique<RecordingPrinterBackend>();
    failing->StartFails = true;
    platform::Printer bad(std::move(failing));
    engine.Prn = &bad;
    // A failed start is not thrown to the caller: StartJob returns false after one message and one
    // close, and leaves the job cancelled.
    EXPECT_FALSE(engine.StartJob());
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(engine.CancelFlag, 1);
}

TEST_F(PrintEngineTest, RowsArePlacedByTheirAlignRule) {
    Start();
    const float cw = engine.PrintColWidth;
    const double x0 = 1440;  // column 0 lies one inch into the printable area
    // Column 10 with align 5 puts the right edge of the text at column 15.
    PrintRowEntry right{10, QStringLiteral("abc"), 0, 5};
    engine.PrintLineOut(right);
    EXPECT_NEAR(LastText().X + LastText().W, x0 + 15 * cw, 0.01);

    PrintRowEntry colon{2, QStringLiteral("Loss"), 0, -12};
    // A negative align prints twice: the text at its column, then a colon 12 columns further on,
    // at 14.
    engine.PrintLineOut(colon);
    EXPECT_EQ(LastText().Text, QStringLiteral(":"));
    EXPECT_NEAR(LastText().X, x0 + 14 * cw, 0.01);
    EXPECT_EQ(rec->Calls[rec->Calls.size() - 2].Text, QStringLiteral("Loss"));
    EXPECT_NEAR(rec->Calls[rec->Calls.size() - 2].X, x0 + 2 * cw, 0.01);

    // Align 1 shrinks a text only when it is wider than PrintWidth + 1440.
    const double pageSize = engine.PrinterFontSize;
    const double charW = 10 * pageSize;
    // The two lengths lie just on either side of the limit. At 10 points, for example, 104
    // characters take 10400 twips and 106 take 10600, with the limit at 9026 + 1440 = 10466.
    const auto fitting = static_cast<int>((engine.PrintWidth + 1400) / charW);
    const auto tooWide = static_cast<int>((engine.PrintWidth + 1500) / charW) + 1;
    engine.PrintLineOut({0, QString(fitting, QLatin1Char('m')), 0, 1});
    EXPECT_DOUBLE_EQ(LastText().Size, pageSize);
    engine.PrintLineOut({0, QString(tooWide, QLatin1Char('m')), 0, 1});
    EXPECT_LT(LastText().Size, pageSize);
    EXPECT_LE(LastText().W, engine.PrintWidth + 1140 + 1);
    // The shrinking holds for that one row. Size and column width must come back, or the rows
    // after it would be misplaced.
    EXPECT_FLOAT_EQ(engine.PrinterFontSize, static_cast<float>(pageSize));
    EXPECT_FLOAT_EQ(engine.PrintColWidth, cw);
}

// A positive feed gives that many line ends, -1 a page break and -2 neither, so the next row goes
// on in the same line.
TEST_F(PrintEngineTest, FeedsGiveLineEndsOrAPageBreak) {
    Start();
    const double h = prn->TextHeight();
    engine.PrintLineOut({0, QStringLiteral("a"), -2, 0});
    EXPECT_EQ(prn->CurrentY, 0);
    engine.PrintLineOut({0, QStringLiteral("b"), 3, 0});
    EXPECT_DOUBLE_EQ(prn->CurrentY, 3 * h);

    // Set before the break to show that the colour, like the font name and size, carries over to
    // the new page.
    prn->ForeColor = 0x0000FF;
    engine.PrintLineOut({0, QStringLiteral("c"), -1, 0});
    engine.PrintLineOut({4, QStringLiteral("d"), 0, 0});
    EXPECT_EQ(rec->Texts(), (QStringList{"a", "b", "c", "|", "d"}));
    const auto& d = LastText();
    EXPECT_DOUBLE_EQ(d.Y, h);  // the second line of the new page
    EXPECT_EQ(d.Face, engine.PrinterFontName);
    EXPECT_DOUBLE_EQ(d.Size, engine.PrinterFontSize);
    EXPECT_EQ(d.Color, 0x0000FFu);
}

// With no candidate font on the printer the engine's font name stays empty, and a break must not
// apply that empty name. Courier is second in the list, so falling back to the first font would be
// noticed.
TEST_F(PrintEngineTest, PageBreakWithoutAChosenFontKeepsTheFontInUse) {
    rec->FontList = {QStringLiteral("Helvetica"), QStringLiteral("Courier")};
    Start();
    ASSERT_TRUE(engine.PrinterFontName.isEmpty());
    prn->SetFontName(QStringLiteral("Courier"));
    engine.PrintLineOut({0, QStringLiteral("a"), -1, 0});
    engine.PrintLineOut({0, QStringLiteral("b"), 0, 0});
    EXPECT_EQ(LastText().Face, QStringLiteral("Courier"));
}

TEST_F(PrintEngineTest, FlushPrintsAndClearsTheRowsUntilCancel) {
    Start();
    for (int i = 0; i < 40; ++i) engine.AddRow(0, QStringLiteral("row %1").arg(i), 1);
    EXPECT_EQ(engine.PrintPageLines, 40);
    int rows = 0;
    onEvents = [&] {
        // Events are passed after each row here, so the sixth pass belongs to row 5, counted from
        // 0. That row is finished and cleared; the count and the rows after it stay as they were.
        if (++rows == 6) engine.CancelFlag = 1;  // while row 5 prints
    };
    engine.PrintLineFlush();
    EXPECT_EQ(engine.PrintRowCount, 40);
    EXPECT_TRUE(engine.PrintRow[5].Text.isEmpty());
    EXPECT_EQ(engine.PrintRow[6].Text, QStringLiteral("row 6"));
    EXPECT_EQ(engine.PrintRow[39].Text, QStringLiteral("row 39"));
    EXPECT_EQ(rec->Texts().last(), QStringLiteral("row 5"));

    engine.CancelFlag = 0;
    // A flush with no rows prints nothing but still sets the page's line count back to 0.
    engine.PrintRowCount = 0;
    engine.PrintPageLines = 7;
    engine.PrintLineFlush();
    EXPECT_EQ(engine.PrintRowCount, 0);
    EXPECT_EQ(engine.PrintPageLines, 0);
}

// Between lines the flush passes events once the yield interval has gone by
// since the last pass, not after every line; a Cancel given in such a pass
// still stops it after the line it followed. Each printed line takes 10 ms
// of the test's clock.
TEST_F(PrintEngineTest, FlushPassesEventsByTimeAndCancelStillAnswers) {
    std::int64_t now = 0;
    host.Clock = [&] { return now; };
    Start();
    ASSERT_EQ(PrintEngine::kYieldMilliseconds, 50);
    // Five lines of 10 ms make up the interval of 50 ms, so the passes come after rows 4, 9 and so
    // on up to 39, eight in all.
    rec->OnText = [&](const RecordingPrinterBackend::Call&) { now += 10; };
    auto fill = [&] {
        engine.PrintRowCount = 0;
        for (int i = 0; i < 40; ++i) engine.AddRow(0, QStringLiteral("row %1").arg(i), 1);
    };
    fill();
    QStringList printedAtPasses;
    onEvents = [&] { printedAtPasses << rec->Texts().last(); };
    engine.PrintLineFlush();
    EXPECT_EQ(printedAtPasses,
              QStringList({"row 4", "row 9", "row 14", "row 19", "row 24", "row 29", "row 34", "row 39"}));
    EXPECT_EQ(engine.PrintRowCount, 0);

    // Long after the last pass the first line is followed by one; a Cancel in
    // the second pass stops the flush after row 5.
    now += 1000;
    fill();
    int passes = 0;
    onEvents = [&] {
        if (++passes == 2) engine.CancelFlag = 1;
    };
    engine.PrintLineFlush();
    EXPECT_EQ(engine.CancelFlag, 1);
    EXPECT_EQ(rec->Texts().last(), QStringLiteral("row 5"));
    EXPECT_TRUE(engine.PrintRow[5].Text.isEmpty());
    EXPECT_EQ(engine.PrintRow[6].Text, QStringLiteral("row 6"));
    EXPECT_EQ(engine.PrintRowCount, 40);
}

// The table is made at the first row written: before, every row reads as
// empty and a clear makes nothing; after, rows read as written until cleared.
TEST_F(PrintEngineTest, TheRowTableIsMadeAtTheFirstRowWritten) {
    PrintEngine fresh(host);
    // The checks read through a const reference, so that looking at a row uses the read-only
    // access and does not make the table.
    const PrintEngine& reading = fresh;
    EXPECT_FALSE(fresh.PrintRow.Made());
    EXPECT_TRUE(reading.PrintRow[999].Text.isNull());
    EXPECT_EQ(reading.PrintRow[0].Feeds, 0);
    fresh.PrintLineClear();
    EXPECT_FALSE(fresh.PrintRow.Made());
    fresh.SetRow(3, 8, QStringLiteral("Position"), 1, 2);
    EXPECT_TRUE(fresh.PrintRow.Made());
    EXPECT_EQ(reading.PrintRow[3].Text, QStringLiteral("Position"));
    EXPECT_EQ(reading.PrintRow[3].Column, 8);
    EXPECT_TRUE(reading.PrintRow[4].Text.isNull());
    fresh.PrintLineClear();
    EXPECT_TRUE(reading.PrintRow[3].Text.isNull());
    EXPECT_EQ(reading.PrintRow[3].Align, 0);
}

// The table holds 1000 rows, with 999 as the last index. A refused row throws and leaves the count
// at 1000, and a negative index is refused in the same way.
TEST_F(PrintEngineTest, ARowBeyondTheTableIsRefused) {
    engine.PrintRowCount = 999;
    engine.AddRow(0, QStringLiteral("last"));
    EXPECT_EQ(engine.PrintRow[999].Text, QStringLiteral("last"));
    EXPECT_THROW(engine.AddRow(0, QStringLiteral("beyond")), platform::PrinterError);
    EXPECT_EQ(engine.PrintRowCount, 1000);
    EXPECT_THROW(engine.SetRow(-1, 0, QString(), 0, 0), platform::PrinterError);
}

// A page request takes effect only when something visible follows: two requests and a blank give
// one NewPage, sent just before the line. The request before EndDoc adds no empty page, and output
// after the end does not open a new document.
TEST(PrinterTest, PagesAreEjectedOnlyWhenDrawnOnAndNothingFollowsTheEnd) {
    auto backend = std::make_unique<RecordingPrinterBackend>();
    RecordingPrinterBackend* rec = backend.get();
    platform::Printer prn(std::move(backend));
    prn.StartDoc();
    prn.NewPage();  // nothing drawn yet
    prn.Print(QStringLiteral("one"), true);
    prn.NewPage();
    prn.NewPage();
    prn.Print(QStringLiteral(" "), true);  // blank: no page for it
    prn.Line(0, 0, 100, 100, 0);
    prn.NewPage();
    prn.EndDoc();
    prn.Print(QStringLiteral("late"), true);
    prn.SolidRect(0, 0, 10, 10, 0);
    prn.EndDoc();
    prn.KillDoc();
    QStringList what;
    for (const auto& c : rec->Calls) what << c.What;
    EXPECT_EQ(what, (QStringList{"Start", "Text", "NewPage", "Line", "EndDoc"}));
    EXPECT_EQ(prn.PagesEjected(), 2);
}

TEST(PrinterTest, UserScaleAndPixelsMapToTwips) {
    auto backend = std::make_unique<RecordingPrinterBackend>();
    RecordingPrinterBackend* rec = backend.get();
    rec->PrintableWidth = 10000;
    rec->PrintableHeight = 20000;
    platform::Printer prn(std::move(backend));
    // The y range runs from 200 at the top to 0 at the bottom. On 10000 by 20000 twips, x = 50
    // maps to 5000 and y = 200 to 0.
    prn.Scale(0, 200, 100, 0);  // y up, 0..200
    prn.Line(50, 200, 100, 0, 0xFF);
    prn.SetScaleMode(3);
    prn.SolidRect(10, 10, 70, 40, 0);
    ASSERT_EQ(rec->Calls.size(), 3u);
    const auto& line = rec->Calls[1];
    EXPECT_DOUBLE_EQ(line.X, 5000);
    EXPECT_DOUBLE_EQ(line.Y, 0);
    // For a line, W and H hold the end point, not an extent; for the picture below, W is the
    // width, 70 - 10 = 60 pixels.
    EXPECT_DOUBLE_EQ(line.W, 10000);
    EXPECT_DOUBLE_EQ(line.H, 20000);
    const auto& pic = rec->Calls[2];
    EXPECT_DOUBLE_EQ(pic.X, 10 * rec->PixelTwips);
    EXPECT_DOUBLE_EQ(pic.W, 60 * rec->PixelTwips);
}

TEST(PrinterTest, KillDocDiscardsAndAFailedStartIsAnError) {
    auto backend = std::make_unique<RecordingPrinterBackend>();
    RecordingPrinterBackend* rec = backend.get();
    platform::Printer prn(std::move(backend));
    prn.Print(QStringLiteral("x"), false);  // the first output opens the document
    prn.KillDoc();
    // Nothing is left to end after the discard, so the record stays at start, text and kill.
    prn.EndDoc();
    ASSERT_EQ(rec->Calls.size(), 3u);
    EXPECT_EQ(rec->Calls[2].What, QStringLiteral("KillDoc"));

    auto failing = std::make_unique<RecordingPrinterBackend>();
    failing->StartFails = true;
    platform::Printer bad(std::move(failing));
    EXPECT_THROW(bad.StartDoc(), platform::PrinterError);
}

}  // namespace
