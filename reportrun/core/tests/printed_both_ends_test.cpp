/*
 * Checks the printed both-ends measurement report by what reaches a recording printer, either
 * through the whole report or by handing a hand-made table straight to the row printer. The
 * fixture writes matching traces for the both-ends record and the two directions, and the tests
 * then change single fields before printing. Recorded texts are regrouped by page and height, so a
 * table row can be read back as a line and its cells told apart by x. Where one test prints
 * repeatedly, the record is cleared and the page set up again for the new height first.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "model/text_fields.h"
#include "model/units.h"
#include "report/core/tests/trace_builders.h"
#include "reportrun/core/printed_both_ends.h"
#include "reportrun/core/printed_report.h"
#include "reportrun/core/tests/report_page_fixture.h"

namespace {

using report::kNoValueD;
using report_testing::SetTrace;
using Call = platform::RecordingPrinterBackend::Call;

using reportrun_testing::S;

class BothEndsReportTest : public reportrun_testing::ReportPageTest {
protected:
    explicit BothEndsReportTest(double printableHeight = 16438) : ReportPageTest(printableHeight) {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        state->Job.ReportKind = report::kKindBothEnds;
        state->ReportOutputParam.Direction = 1;
    }

    // A fibre of n km seen from both ends with splices every km.
    void Fibre(int n) {
        // The three records get the same events, so a value on paper does not tell which direction
        // it came from; the file names do that.
        model::TraceRecord* traces[] = {&state->Job.RepBothMeasRec[1], &ws->WaveRec(0), &ws->WaveRec(4)};
        for (model::TraceRecord* r : traces) {
            // Event 0 at 0 km is the template for the others and stays in place as the start.
            // Fibre(3) thus ends with events at 0, 1, 2 and 3 km and an EventCount of 4.
            SetTrace(*r, {{0.0}}, n, 3.5);
            for (int k = 1; k <= n; ++k) {
                r->Events[k] = r->Events[0];
                r->Events[k].Position[0] = report_testing::Pos(k);
                // Losses are stored in thousandths, so event 1 holds 101 for 0.101. The last event
                // gets type 4, which makes it the fibre end.
                r->Events[k].SpliceLoss = 100 + k;
                r->Events[k].EventType = static_cast<std::int16_t>(k == n ? 4 : 0);
            }
            r->EventCount = static_cast<std::int16_t>(n + 1);
        }
        model::StrToByte(QStringLiteral("ab.sor"), ws->WaveRec(0).FileName);
        model::StrToByte(QStringLiteral("ba.sor"), ws->WaveRec(4).FileName);
    }

    void Print() { reportrun::PrintReport(*page, 0); }

    // The row numbers printed on each page.
    std::vector<QStringList> RowNumbers() const {
        // Exactly two digits match, which separates row numbers from the measured values with
        // their decimals.
        static const QRegularExpression no(QStringLiteral("^\\d\\d$"));
        // One list is made per page in advance, so a page without rows keeps an empty list and the
        // indices still match Pages().
        std::vector<QStringList> out(Pages().size());
        for (const auto& [key, line] : Lines())
            for (const Call& c : line)
                if (no.match(c.Text).hasMatch()) out[static_cast<std::size_t>(key.first)] << c.Text;
        return out;
    }
};

TEST_F(BothEndsReportTest, NoLinesPrintTheHeaderAndFibreBlockOnlyWithNamesCut) {
    Fibre(3);
    // This has to follow Fibre(), which sets the count itself. With no events in the both-ends
    // record there are no table lines.
    state->Job.RepBothMeasRec[1].EventCount = 0;
    // 40 characters, of which the expected text keeps 32: the 20 f and the first 12 g. Two letters
    // make the place of the cut visible.
    state->ReportFiberName[0] = QString(20, QLatin1Char('f')) + QString(20, QLatin1Char('g'));
    for (int site : {1, 2}) {
        // The 20-letter site names are expected with 16 letters on either side of the arrow.
        state->Settings.ReportSiteSetting[static_cast<std::size_t>(site)].UseSiteInfo = 2;
        state->Settings.ReportSiteSetting[static_cast<std::size_t>(site)].SiteAsName =
            QString(20, site == 1 ? QLatin1Char('a') : QLatin1Char('b'));
    }
    Print();
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    const QStringList& p = pages[0];
    EXPECT_TRUE(p.contains(QStringLiteral("Both Ends Measurement Report")));
    EXPECT_TRUE(p.contains(QString(20, QLatin1Char('f')) + QString(12, QLatin1Char('g'))));
    EXPECT_TRUE(p.contains(QStringLiteral("1550nm")));
    EXPECT_TRUE(p.contains(QStringLiteral("ab.sor")));
    EXPECT_TRUE(p.contains(QStringLiteral("ba.sor")));
    const QString a(16, QLatin1Char('a')), b(16, QLatin1Char('b'));
    EXPECT_TRUE(p.contains(a + QStringLiteral(" -> ") + b));
    EXPECT_TRUE(p.contains(b + QStringLiteral(" -> ") + a));
    EXPECT_FALSE(p.contains(QStringLiteral("Event")));
    EXPECT_FALSE(p.contains(QStringLiteral("Column Average")));
    // The file names sit centred in their halves of the page.
    for (const Call& c : Calls(QStringLiteral("Text"))) {
        if (c.Text == QLatin1String("ab.sor")) {
            // The check goes by the x where the text starts, which is enough to tell the halves
            // apart.
            EXPECT_LT(c.X, page->ReportPageCentre);
        }
        if (c.Text == QLatin1String("ba.sor")) {
            EXPECT_GT(c.X, page->ReportPageCentre);
        }
    }
}

// Row 0 holds the B->A far end, row Count the A->B far end; an unmatched
// event leaves its group empty; missing values print "-----" except the
// end event's splice loss.
TEST_F(BothEndsReportTest, RowCellsByGroup) {
    report::BothEndsMeasTable t;
    t.WaveNo = 1;
    // Count is the index of the last row, not the number of rows: rows 0 to 3 are printed, so both
    // sides need four entries.
    t.Count = 3;
    t.RowsAB.assign(4, {});
    t.RowsBA.assign(4, {});
    // Indexed by table row. 0.25 prints in row 1 and the missing value in row 2 as dashes, while
    // 0.9 and 0.5 must not appear, because rows 0 and 3 hold fibre ends.
    t.AveSpliceLoss = {0.9, 0.25, kNoValueD, 0.5};
    auto cell = [](std::int16_t no, const char* type, std::int16_t eventType, double splice, double rl) {
        report::BothEndsMeasRow r;
        // Marks the event as matched. A row that merely gets an EventNo, as the A->B side of row 1
        // does, leaves its group blank.
        r.DataValid = -1;
        r.EventNo = no;
        r.TypeName = QString::fromLatin1(type);
        r.EventType = eventType;
        r.Position = 1.5;
        r.SpliceLoss = splice;
        r.RLKind = 1;
        r.RLValue = rl;
        return r;
    };
    // Number 9 must not show up in column 1, since row 0 lies before the first numbered event.
    t.RowsBA[0] = cell(9, "End", 4, kNoValueD, 14.0);
    t.RowsAB[1].EventNo = 1;  // not matched
    t.RowsBA[1] = cell(1, "Connect", 0, 0.2, kNoValueD);
    // A valid fibre loss without a value adds a cell of dashes. This is why the group has five
    // cells in row 1, while the A->B group in row 2, without the flag, has four.
    t.RowsBA[1].FiberLossValid = -1;
    t.RowsBA[1].FiberLoss = kNoValueD;
    t.RowsAB[2] = cell(2, "Reflect", 0, kNoValueD, 40.0);
    t.RowsAB[3] = cell(3, "End", 4, kNoValueD, 15.0);
    t.RowsBA[3] = cell(7, "Group", 0, 0.3, 20.0);  // never shown
    state->Settings.ReportWaveSetting[1].Warning.ReturnLossOn = -1;
    // Of the return losses that are shown, 14, 15 and 40, the last alone lies over the limit of
    // 30.
    state->Settings.ReportWaveSetting[1].Warning.ReturnLossValue = 30.0;

    const reportrun::BothEndsMeasColumns cols = reportrun::InitBothEndsMeasColumns(*page);
    // Taken before printing, as the row positions below are worked out from where the table
    // starts.
    const std::int32_t top = page->ReportCurY;
    std::int32_t r = 0;
    reportrun::PrintBothEndsMeasRows(*page, 0, r, t, cols);
    // The row index is advanced by the printer and ends one past the last row, 3 + 1 = 4, which is
    // how a caller can tell that the table is finished.
    EXPECT_EQ(r, 4);

    // Texts of row k by part: 0 column 1, 1 A->B, 2 B->A, 3 column 7.
    const auto lines = Lines();
    auto row = [&](int k) {
        std::array<QStringList, 4> parts;
        // Row 0 stands two line heights below the start of the table, hence k + 2. A height
        // without any text gives four empty parts, the same as a row of empty groups.
        const auto it = lines.find({0, static_cast<double>(top + (k + 2) * cols.LineHeight)});
        if (it == lines.end()) return parts;
        for (const Call& c : it->second) {
            // Cells carry no column number, so the part is found from x: left of the first group,
            // of the second group, or of the last column, whose edge is moved by one unit to allow
            // for rounding.
            const int part = c.X < cols.GroupX(0)                   ? 0
                             : c.X < cols.GroupX(1)                 ? 1
                             : c.X < cols.Right - cols.Width[7] - 1 ? 2
                                                                    : 3;
            parts[static_cast<std::size_t>(part)] << c.Text.trimmed();
        }
        return parts;
    };
    using L = QStringList;
    const std::array<L, 4> want[4] = {
        {L{}, L{}, L{QStringLiteral("End"), QStringLiteral("1.50000"), QStringLiteral("14.000")}, L{}},
        {L{QStringLiteral("01")}, L{},
         L{QStringLiteral("Connect"), QStringLiteral("1.50000"), QStringLiteral("0.200"), QStringLiteral("-----"),
           QStringLiteral("-----")},
         L{QStringLiteral("0.250")}},
        {L{QStringLiteral("02")},
         L{QStringLiteral("Reflect"), QStringLiteral("1.50000"), QStringLiteral("-----"), QStringLiteral("40.000")},
         L{}, L{QStringLiteral("-----")}},
        {L{QStringLiteral("03")}, L{QStringLiteral("End"), QStringLiteral("1.50000"), QStringLiteral("15.000")}, L{},
         L{}},
    };
    for (int k = 0; k < 4; ++k)
        for (std::size_t part = 0; part < 4; ++part)
            EXPECT_EQ(row(k)[part], want[k][part])
                << "row " << k << " part " << part << ": " << S(row(k)[part].join(QLatin1Char('|')));
    // The return loss over the limit prints bold.
    bool bold = false;
    for (const Call& c : Calls(QStringLiteral("Text")))
        if (c.Text.trimmed() == QLatin1String("40.000")) bold = bold || c.Bold;
    EXPECT_TRUE(bold);
}

TEST_F(BothEndsReportTest, TotalsWithABoundTotalReturnLoss) {
    Fibre(3);
    // Flag 2 marks the total as a bound and puts "<" before the value, while flag 1 prints it
    // plain: 33000 gives "<33.000" and 34000 gives "34.000".
    ws->WaveRec(0).TORLFlag = 2;
    ws->WaveRec(0).TotalReturnLoss = 33000;
    ws->WaveRec(4).TORLFlag = 1;
    ws->WaveRec(4).TotalReturnLoss = 34000;
    Print();
    ASSERT_EQ(Pages().size(), 1u);
    const QStringList rows = RowNumbers()[0];
    // The event at 0 km gets no number, so the three events at 1 to 3 km are rows 01 to 03.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
    QStringList totals;
    // The totals line is recognised by its leftmost text; the other texts at that height are the
    // values of the two directions.
    for (const auto& [key, line] : Lines())
        if (line.front().Text == QLatin1String("Total Return Loss"))
            for (const Call& c : line) totals << c.Text.trimmed();
    EXPECT_EQ(totals,
              (QStringList{QStringLiteral("Total Return Loss"), QStringLiteral("<33.000"), QStringLiteral("34.000")}));
    const QStringList p = Pages()[0];
    EXPECT_LT(p.indexOf(QStringLiteral("Column Average")), p.indexOf(QStringLiteral("Total Loss")));
    EXPECT_LT(p.indexOf(QStringLiteral("Total Loss")), p.indexOf(QStringLiteral("Total Return Loss")));
}

// A full page goes on with the next row under the repeated header, fibre
// block and headings; totals that do not fit follow on a page of their own
// under them.
TEST_F(BothEndsReportTest, PagesRepeatHeaderFibreBlockAndHeadings) {
    Fibre(12);
    int totalsAlone = 0;
    // The steps of 25 give 121 page heights. Somewhere among them the rows just fit while the
    // totals below them do not, without the test having to know the line height.
    for (double height = 5000; height <= 8000; height += 25) {
        rec->Calls.clear();
        // The height must be in place before InitReportPage sets the page up, and the old calls
        // must be gone, or pages of the previous height would be counted again.
        rec->PrintableHeight = height;
        page->InitReportPage();
        Print();
        const auto pages = Pages();
        const auto numbers = RowNumbers();
        QStringList all;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            all << numbers[p];
            EXPECT_TRUE(pages[p].contains(QStringLiteral("Both Ends Measurement Report"))) << height;
            EXPECT_TRUE(pages[p].contains(QStringLiteral("ab.sor"))) << height;
            EXPECT_TRUE(pages[p].contains(QStringLiteral("Event"))) << height;
            // Totals on a page without row numbers are the case where they had to move on alone.
            if (pages[p].contains(QStringLiteral("Column Average")) && numbers[p].isEmpty()) ++totalsAlone;
        }
        QStringList want;
        for (int k = 1; k <= 12; ++k) want << QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        // Joined over the pages, the numbers must run from 01 to 12, so a row lost or printed
        // twice at a break shows up here.
        EXPECT_EQ(all, want) << height;
        EXPECT_EQ(Pages().back().filter(QStringLiteral("Column Average")).size(), 1) << height;
    }
    // Makes sure the sweep really met the case; otherwise the checks above could pass without ever
    // seeing it.
    EXPECT_GT(totalsAlone, 0);
}

}  // namespace
