/*
 * Tests the printed event table, with one trace on the left half of the page and, when both ways
 * are asked for, a second on the right. Traces are built in workspace slots 0 and 4, the report is
 * printed to a recording printer, and rows are assigned to a side by comparing their x with the
 * page centre. Most tests run the whole report, while two call the trace information block
 * directly to measure its layout. A print leaves its last page open, so tests that need the footer
 * of that page end it themselves.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <initializer_list>

#include "model/text_fields.h"
#include "model/units.h"
#include "platform/strings.h"
#include "report/core/tests/trace_builders.h"
#include "reportrun/core/printed_event_table.h"
#include "reportrun/core/printed_pages.h"
#include "reportrun/core/printed_report.h"
#include "reportrun/core/tests/report_page_fixture.h"

namespace {

using report_testing::Ev;
using report_testing::Pos;
using report_testing::SetTrace;
using Call = platform::RecordingPrinterBackend::Call;

class EventTableReportTest : public reportrun_testing::ReportPageTest {
protected:
    explicit EventTableReportTest(double printableHeight = 16438) : ReportPageTest(printableHeight) {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        state->Job.ReportKind = report::kKindEventTable;
    }

    // A trace in the slot whose fibre starts at 0.5 km: two events before the
    // start, then n events 1 km apart, the last an end event. Splice losses
    // are 0.101, 0.102, ... in event order after the start.
    void Trace(int slot, int n, const char* name = "trace.sor") {
        model::TraceRecord& r = ws->WaveRec(slot);
        // These two events lie before the 0.5 km start set below and must not become rows. With n
        // = 0 they are all the trace has, which gives a side without a table.
        SetTrace(r, {{0.0, 3}, {0.2, 3}});
        for (int i = 0; i < n; ++i) {
            model::EventEntry& e = r.Events[2 + i];
            // The numbers go on from the two leading events, so the first event after the start is
            // number 3 in the trace but must print as row 01.
            e.EventNo = static_cast<std::int16_t>(3 + i);
            e.Position[0] = Pos(1.0 + i);
            e.EventType = static_cast<std::int16_t>(i == n - 1 ? 4 : 3);
            // In thousandths: 101 prints as 0.101. The losses rise by one per event, so a printed
            // loss identifies its event.
            e.SpliceLoss = 101 + i;
            e.ReturnLoss = model::kNoValue;
        }
        r.EventCount = static_cast<std::int16_t>(2 + n);
        // Printed positions are counted from here, so the event at 1.0 km appears as 0.500.
        r.ZeroOffset = Pos(0.5);
        r.TotalLoss = model::kNoValue;
        r.TotalReturnLoss = model::kNoValue;
        model::StrToByte(QString::fromLatin1(name), r.FileName);
    }

    void Print() { reportrun::PrintReport(*page, 0); }

    static bool IsRowNo(const QString& t) {
        // Spaces around the two digits are allowed because cells may be padded; values with
        // decimals do not match.
        static const QRegularExpression re(QStringLiteral("^\\s*\\d\\d\\s*$"));
        return re.match(t).hasMatch();
    }
    // The row numbers printed on a page, with their x.
    std::vector<std::pair<QString, double>> RowNumbers(int pageIndex) const {
        // The x is kept with the number because both sides use the same numbers, and the place
        // alone tells them apart.
        std::vector<std::pair<QString, double>> out;
        int p = 0;
        for (const Call& c : rec->Calls) {
            if (c.What == QLatin1String("NewPage")) ++p;
            if (p == pageIndex && c.What == QLatin1String("Text") && IsRowNo(c.Text))
                out.emplace_back(c.Text.trimmed(), c.X);
        }
        return out;
    }
    std::vector<Call> TextsStarting(const QString& prefix) const {
        std::vector<Call> out;
        for (const Call& c : Calls(QStringLiteral("Text")))
            if (c.Text.trimmed().startsWith(prefix)) out.push_back(c);
        return out;
    }
};

class SmallPageEventTableTest : public EventTableReportTest {
protected:
    // Short enough that 40 rows need a second page, while 5 rows still fit on the first.
    SmallPageEventTableTest() : EventTableReportTest(9000) {}
};

TEST_F(EventTableReportTest, OneWayPrintsTheLeftTableNumberedFromTheFibreStart) {
    Trace(0, 5, "left.sor");
    Trace(4, 5, "right.sor");  // not printed one way
    state->ReportOutputParam.Direction = 0;
    Print();

    EXPECT_EQ(Pages().size(), 1u);
    const auto rows = RowNumbers(0);
    ASSERT_EQ(rows.size(), 5u);
    // The numbering restarts at the fibre start, and no row may stand in the right half when
    // printing one way.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i].first, QStringLiteral("0%1").arg(i + 1));
        EXPECT_LT(rows[i].second, page->ReportPageCentre);
    }
    EXPECT_EQ(TextsStarting(QStringLiteral("File:")).size(), 1u);
    EXPECT_EQ(TextsStarting(QStringLiteral("File:"))[0].Text, "File:left.sor");
    EXPECT_EQ(Pages()[0].filter(QRegularExpression(QStringLiteral("^Event$"))).size(), 1);
    // Positions from the fibre start; the end event (the fifth) has no
    // splice cell.
    EXPECT_EQ(TextsStarting(QStringLiteral("0.500")).size(), 1u);
    // The fifth event lies at 5.0 km, less the 0.5 km start. Its loss would be 105 thousandths, so
    // the missing 0.105 below proves that its splice cell is blank.
    EXPECT_EQ(TextsStarting(QStringLiteral("4.500")).size(), 1u);
    EXPECT_EQ(TextsStarting(QStringLiteral("0.104")).size(), 1u);
    EXPECT_TRUE(TextsStarting(QStringLiteral("0.105")).empty());
    // The report does not close its last page itself; the caller has to do that.
    EXPECT_TRUE(page->PageHasContent);
}

TEST_F(SmallPageEventTableTest, BothWaysContinuesTheLongerTableAloneUnderRepeatedHeadings) {
    Trace(0, 40);
    Trace(4, 5);
    state->ReportOutputParam.Direction = 1;
    Print();
    // Ends the open second page, without which its footer "Page2" would not be in the record.
    page->ReportNewPage();

    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    const auto first = RowNumbers(0);
    const auto second = RowNumbers(1);
    int rightRows = 0;
    // Each comparison adds 1 for a row in the right half, which must come to the 5 events of the
    // shorter trace.
    for (const auto& r : first) rightRows += r.second >= page->ReportPageCentre;
    EXPECT_EQ(rightRows, 5);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first.size() - 5 + second.size(), 40u);
    // The rows of the right table are taken off first: with 30 numbers on page 1, of which 5 on
    // the right, the left table would have reached 25 and page 2 would start at 26.
    EXPECT_EQ(second.front().first, QString::number(first.size() - 5 + 1));
    EXPECT_EQ(second.back().first, "40");
    for (const auto& r : second) EXPECT_LT(r.second, page->ReportPageCentre);
    // Information blocks only on page 1, headings of one table on page 2.
    EXPECT_EQ(pages[0].filter(QStringLiteral("File:")).size(), 2);
    EXPECT_EQ(pages[1].filter(QStringLiteral("File:")).size(), 0);
    // A single "Event" heading shows that the finished right table is not opened again on page 2.
    EXPECT_EQ(pages[1].filter(QRegularExpression(QStringLiteral("^Event$"))).size(), 1);
    EXPECT_EQ(pages[1].front(), pages[0].front());  // the title again
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page1")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page2")));
}

TEST_F(EventTableReportTest, ASideWithoutEventsAfterTheStartPrintsNoTable) {
    Trace(0, 3);
    // Slot 4 keeps the two events before the start and nothing after it.
    Trace(4, 0);
    state->ReportOutputParam.Direction = 1;
    Print();
    EXPECT_EQ(Pages().size(), 1u);
    // Both information blocks are printed even so; the empty side lacks just the headings and
    // rows.
    EXPECT_EQ(TextsStarting(QStringLiteral("File:")).size(), 2u);
    EXPECT_EQ(Pages()[0].filter(QRegularExpression(QStringLiteral("^Event$"))).size(), 1);
    EXPECT_EQ(RowNumbers(0).size(), 3u);
}

TEST_F(EventTableReportTest, WarningsReflectanceAndTotals) {
    Trace(0, 3);
    model::TraceRecord& r = ws->WaveRec(0);
    r.MeasMethod = 1;  // reflectance
    // With a limit of 0.5, -0.600 is expected bold and 0.500 plain: the size counts without its
    // sign, and a value equal to the limit is not over it.
    r.Events[2].SpliceLoss = -600;
    r.Events[3].SpliceLoss = 500;
    // With reflectance selected the cell shows this field, -40000 printing as -40.000, rather than
    // the return loss, which has no value in this trace.
    r.Events[2].Height = -40000;
    r.TotalReturnLoss = 45000;
    r.TORLFlag = 2;
    report::WarningSetting& w = state->Settings.ReportWaveSetting[1].Warning;
    w.SpliceLossOn = -1;
    w.SpliceLossValue = 0.5;
    w.ReturnLossOn = -1;
    w.ReturnLossValue = 0.5;
    ws->LangOffset = 10000;  // the reflectance heading differs in Japanese
    Print();

    const auto texts = Calls(QStringLiteral("Text"));
    // Counts plain and bold prints of the same text separately, so a value printed once bold and
    // once plain would be noticed.
    auto boldOf = [&](const QString& trimmed) {
        int plain = 0, bold = 0;
        for (const Call& c : texts)
            if (c.Text.trimmed() == trimmed) (c.Bold ? bold : plain)++;
        return std::make_pair(plain, bold);
    };
    EXPECT_EQ(boldOf(QStringLiteral("-0.600")), std::make_pair(0, 2));  // printed twice, bold
    EXPECT_EQ(boldOf(QStringLiteral("0.500")), std::make_pair(1, 0));
    EXPECT_EQ(boldOf(QStringLiteral("-40.000")), std::make_pair(1, 0));  // a reflectance is never bold
    const QString reflectance = platform::LoadResString(10000 + 6750) + QStringLiteral("(dB)");
    EXPECT_FALSE(TextsStarting(reflectance).empty());
    EXPECT_EQ(TextsStarting(QStringLiteral("<")).size(), 1u);
    // Spaces are removed since padding may stand between the "<" of flag 2 and the value.
    EXPECT_EQ(TextsStarting(QStringLiteral("<"))[0].Text.remove(QLatin1Char(' ')), "<45.000");
}

TEST_F(EventTableReportTest, PairedFibresCarryTwoCableLinesAndCancelStopsAtOnce) {
    Trace(0, 2);
    Trace(4, 2);
    state->ReportOutputParam.Direction = 1;
    // With paired fibres each side has its own cable line, and the second starts at the page
    // centre.
    state->Job.EventTablePairFibers = -1;
    Print();
    const auto cables = TextsStarting(QStringLiteral("Cable:"));
    ASSERT_EQ(cables.size(), 2u);
    EXPECT_EQ(cables[1].X, page->ReportPageCentre);

    rec->Calls.clear();
    // The record is cleared first, so that the texts of the earlier print do not hide whether the
    // cancelled one printed something.
    engine.CancelFlag = 1;
    Print();
    EXPECT_TRUE(Calls(QStringLiteral("Text")).empty());
}

TEST_F(EventTableReportTest, TheJobsPrintedOutputsRunThePageAndOnlyTheEventTableKindPrints) {
    Trace(0, 2);
    reportrun::PrintedPages outputs(*page);
    // A kind without a layout must leave no text and use up no page number: the event table
    // printed after it still ends as "Page1".
    state->Job.ReportKind = report::kKindTraceSummary;  // no printed layout yet
    EXPECT_TRUE(outputs.InitReportPage());
    outputs.ResetPageNo();
    outputs.PrintReport(0);
    EXPECT_TRUE(Calls(QStringLiteral("Text")).empty());
    state->Job.ReportKind = report::kKindEventTable;
    outputs.PrintReport(0);
    // Ends the page, which puts out the footer as its last text.
    outputs.ReportNewPage();
    EXPECT_EQ(RowNumbers(0).size(), 2u);
    EXPECT_EQ(Pages().back().back(), "Page1");
}

TEST_F(EventTableReportTest, LongFileNameIsCutToHalfThePage) {
    Trace(0, 1, "a-very-long-file-name-that-does-not-fit-half-of-the-page-at-all.sor");
    reportrun::PrintEventTableTraceInfo(*page, reportrun::kLeftSide, 0);
    const auto file = TextsStarting(QStringLiteral("File:"));
    ASSERT_EQ(file.size(), 1u);
    // The 26 characters are "File:" and the first 21 of the name, so the cut has to come later
    // than that and take from the end.
    EXPECT_TRUE(QStringLiteral("File:a-very-long-file-name").startsWith(file[0].Text.left(26)));
    // The room is half the printable width less three digits, which keeps the text clear of the
    // other side.
    EXPECT_LE(file[0].W, page->ReportPageCentre - page->ReportLeftMargin - prn->TextWidth(QStringLiteral("000")));
    // One more digit width would pass the limit, give or take one unit, so the name is not cut
    // shorter than needed.
    EXPECT_GT(file[0].W + prn->TextWidth(QStringLiteral("0")),
              page->ReportPageCentre - page->ReportLeftMargin - prn->TextWidth(QStringLiteral("000")) - 1);
}

// The count ends where the values above it end, a space or more clear of the
// colon, and its time follows it as their units do.
TEST_F(EventTableReportTest, TheAveragesCountEndsWithTheValuesAboveItInBothLanguages) {
    struct Case {
        std::int32_t Averages, Time;
        const char *Count, *Time_;
    };
    // Counts of four and five digits and times of one to three digits move the start of the count
    // and the end of the time, while the edge where they meet must stay put.
    const Case cases[] = {
        {1024, 1, "1024", "(1s)"},
        {16384, 30, "16384", "(30s)"},
        {65535, 999, "65535", "(999s)"},
    };
    for (const int lang : {20000, 10000}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Count) + " in " + std::to_string(lang));
            rec->Calls.clear();
            ws->LangOffset = lang;
            // Builds the trace anew before the two averaging fields are set on it.
            Trace(0, 1);
            ws->WaveRec(0).Averages = c.Averages;
            ws->WaveRec(0).AverageTime = c.Time;
            reportrun::PrintEventTableTraceInfo(*page, reportrun::kLeftSide, 0);

            // The pointers below refer to calls inside this copy, so it has to live until the last
            // check of the round.
            const auto lines = Lines();
            const Call* value = nullptr;
            const Call* time = nullptr;
            const Call* colon = nullptr;
            const Call* above = nullptr;  // the right-hand value of the line before
            for (auto it = lines.begin(); it != lines.end(); ++it)
                for (const Call& t : it->second)
                    if (t.Text == QLatin1String(c.Count)) {
                        value = &t;
                        // The count is not on the first line of the block, so there is a line
                        // before it to step back to.
                        above = &std::prev(it)->second.back();
                        for (const Call& o : it->second) {
                            // A later match replaces an earlier one, so of several colons on the
                            // line the last one before the end of the count is kept.
                            if (o.Text == QLatin1String(":") && o.X < value->X + value->W) colon = &o;
                            if (o.Text == QLatin1String(c.Time_)) time = &o;
                        }
                    }
            // The asserts stop the test when a text was not found, before the pointers are used.
            ASSERT_NE(value, nullptr);
            ASSERT_NE(colon, nullptr);
            ASSERT_NE(time, nullptr);
            // Positions pass through the printer's scale: within half a twip.
            EXPECT_GE(value->X + 0.5, colon->X + colon->W + prn->TextWidth(QStringLiteral(" ")));
            // Right edges are compared, since counts of different lengths start at different x.
            // The time has to start at that same edge, whatever its own width.
            EXPECT_NEAR(value->X + value->W, above->X + above->W, 0.5);
            EXPECT_NEAR(time->X, value->X + value->W, 0.5);
        }
    }
}

}  // namespace
