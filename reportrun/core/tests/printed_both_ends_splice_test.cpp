/*
 * Drives the printed both-ends splice loss report through a recording printer and reads back the
 * texts, their places and the page breaks. A fibre is written into the job's report records and
 * two workspace traces and then taken over as a row, after which the same records are filled again
 * for the next fibre. Printing works from the rows gathered so far, so fibres have to be added
 * before the print. The helpers find pages by counting the recorded page breaks, which relies on
 * the calls staying in the order they were issued.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "model/units.h"
#include "report/core/tests/trace_builders.h"
#include "reportrun/core/printed_both_ends_splice.h"
#include "reportrun/core/printed_report.h"
#include "reportrun/core/tests/report_page_fixture.h"

namespace {

using report_testing::SetTrace;
using Call = platform::RecordingPrinterBackend::Call;

using reportrun_testing::S;

class BothEndsSpliceReportTest : public reportrun_testing::ReportPageTest {
protected:
    // The height is handed on to the base fixture so that a derived fixture can choose a shorter
    // page and force breaks. The expected distances below are kilometres with five decimals, so
    // the unit has to be set before the formats are made from it.
    explicit BothEndsSpliceReportTest(double printableHeight = 16438) : ReportPageTest(printableHeight) {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        state->Job.ReportKind = report::kKindBothEndsSpliceLoss;
    }

    // A 10 km fibre with splices at 1, 2 and 3 km (or none); the A->B loss
    // of the first splice is missing when asked.
    void AddFibre(const QString& name, bool splices = true, bool missingAB = false) {
        // Name slot 0 and the same four traces are reused by every call. The row must therefore be
        // added at the end of the call, before the next fibre overwrites them.
        state->ReportFiberName[0] = name;
        if (splices) {
            SetTrace(state->Job.RepBothSpliceRec[1], {{1.0}, {2.0}, {3.0}, {10.0, 4}}, 10.0);
            // 99.0 stands for a loss that was not measured: the cell is then left out of the
            // printed row.
            SetTrace(ws->WaveRec(0), {{1.0, 0, missingAB ? 99.0 : 0.11}, {2.0, 0, 0.12}, {3.0, 0, 0.13}, {10.0, 4}},
                     10.0);
            // These positions count from site B, so they run against the other traces: on the 10
            // km fibre, 9 km from B is the splice 1 km from A. Its B->A loss is thus 0.21, the
            // last of the three values.
            SetTrace(ws->WaveRec(4), {{7.0, 0, 0.23}, {8.0, 0, 0.22}, {9.0, 0, 0.21}, {10.0, 4}}, 10.0);
            SetTrace(state->Job.RepBothMeasRec[1], {{1.0, 0, 0.31}, {2.0, 0, 0.32}, {3.0, 0, 0.33}, {10.0, 4}}, 10.0);
        } else {
            // With the end event alone in all four traces the fibre has a length but no splice to
            // report.
            SetTrace(state->Job.RepBothSpliceRec[1], {{10.0, 4}}, 10.0);
            SetTrace(ws->WaveRec(0), {{10.0, 4}}, 10.0);
            SetTrace(ws->WaveRec(4), {{10.0, 4}}, 10.0);
            SetTrace(state->Job.RepBothMeasRec[1], {{10.0, 4}}, 10.0);
        }
        state->AddBothEndsMeasSpliceLossRow(0);
    }

    void Print() { reportrun::PrintReport(*page, 0); }

    // Texts of one page and y, in x order.
    std::vector<Call> Line(int pageIndex, double y) const {
        // The y is compared exactly, so pass the Y of a recorded call and not a computed height.
        // The sort is needed because the order of printing need not be the order across the page.
        std::vector<Call> out;
        int p = 0;
        for (const Call& c : rec->Calls) {
            // The break is counted before the page is compared, so index 0 means what was printed
            // before the first break.
            if (c.What == QLatin1String("NewPage")) ++p;
            if (p == pageIndex && c.What == QLatin1String("Text") && c.Y == y && !c.Text.trimmed().isEmpty())
                out.push_back(c);
        }
        std::sort(out.begin(), out.end(), [](const Call& a, const Call& b) { return a.X < b.X; });
        return out;
    }
    // The texts of a page that start with the prefix.
    std::vector<Call> Starting(int pageIndex, const QString& prefix) const {
        // Matches keep their printing order, which the callers use: front() is the first one
        // printed on the page and back() the last.
        std::vector<Call> out;
        int p = 0;
        for (const Call& c : rec->Calls) {
            if (c.What == QLatin1String("NewPage")) ++p;
            if (p == pageIndex && c.What == QLatin1String("Text") && c.Text.startsWith(prefix)) out.push_back(c);
        }
        return out;
    }
};

TEST_F(BothEndsSpliceReportTest, EachSpliceOnItsOwnPagesWithAverageMinMaxLast) {
    AddFibre(QStringLiteral("Fibre 1"));
    AddFibre(QStringLiteral("Fibre 2"), true, true);
    Print();
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 3u);
    static const QRegularExpression label(QStringLiteral("^(Fibre \\d|Average|Min|Max)$"));
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // filter() looks for the substring, so the one-element list also proves that no second
        // splice header shares the page.
        EXPECT_EQ(pages[static_cast<std::size_t>(s)].filter(QStringLiteral("Splice No.")),
                  QStringList{QStringLiteral("Splice No. 0%1").arg(s + 1)});
        // The distances of the splice from both sites: a one-digit km
        // distance keeps seven characters, its five decimals.
        EXPECT_EQ(S(Starting(s, QStringLiteral("Distance to Splice from Site A: ")).front().Text.simplified()),
                  S(QStringLiteral("Distance to Splice from Site A: %1.00000 km").arg(s + 1)));
        static const QRegularExpression fromB(QStringLiteral("^Distance to Splice from Site B: (\\d\\.\\d{5}) km$"));
        const QRegularExpressionMatch b =
            fromB.match(Starting(s, QStringLiteral("Distance to Splice from Site B: ")).front().Text.simplified());
        ASSERT_TRUE(b.hasMatch());
        // The fibre is 10 km long and splice s + 1 lies s + 1 km from A, which leaves 10 - (s + 1)
        // = 9 - s km from B. The tolerance allows two units of the fifth decimal.
        EXPECT_NEAR(b.captured(1).toDouble(), 9 - s, 2e-5);
        // The pattern is anchored at both ends, so whole cells match and longer texts holding the
        // same words do not.
        QStringList names = pages[static_cast<std::size_t>(s)].filter(label);
        names.removeAll(QStringLiteral("Average"));  // the column heading, kept once below
        EXPECT_EQ(names, (QStringList{QStringLiteral("Fibre 1"), QStringLiteral("Fibre 2"), QStringLiteral("Min"),
                                      QStringLiteral("Max")}));
    }
    // Fibre 2's missing A->B loss at splice 1 leaves only B->A and Average.
    const Call name = Starting(0, QStringLiteral("Fibre 2")).front();
    QStringList cells;
    for (const Call& c : Line(0, name.Y)) cells << c.Text.trimmed();
    // 0.210 is the loss recorded 9 km from B and 0.310 the one at 1 km in the both-ends
    // measurement record. The average is read from that record, so it still prints when one
    // direction is missing.
    EXPECT_EQ(cells, (QStringList{QStringLiteral("Fibre 2"), QStringLiteral("0.210"), QStringLiteral("0.310")}));
    // The statistics rows come last: Average, Min, Max by y.
    const double average = Starting(0, QStringLiteral("Average")).back().Y;
    // The column heading also starts with "Average" and is printed earlier, hence back() above to
    // reach the statistics row.
    EXPECT_LT(Starting(0, QStringLiteral("Fibre 2")).front().Y, average);
    EXPECT_LT(average, Starting(0, QStringLiteral("Min")).front().Y);
    EXPECT_LT(Starting(0, QStringLiteral("Min")).front().Y, Starting(0, QStringLiteral("Max")).front().Y);
}

TEST_F(BothEndsSpliceReportTest, NoSplicesGiveOneHeaderAndNoRowsNothing) {
    // Without any added row the print leaves no text, so the record needs no clearing before the
    // second print below.
    Print();
    EXPECT_TRUE(Calls(QStringLiteral("Text")).empty());

    AddFibre(QStringLiteral("Fibre 1"), false);
    Print();
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Splice No. 01")));
    EXPECT_TRUE(pages[0].filter(QStringLiteral("Site A:")).isEmpty());
    EXPECT_TRUE(pages[0].filter(QStringLiteral("Distance")).isEmpty());
    // A fibre without splices still opens a page with the header, but neither its name nor a
    // distance appears there.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Fibre 1")));
}

class SmallPageBothEndsSpliceTest : public BothEndsSpliceReportTest {
protected:
    // About half the default height, so that 40 fibres overflow both halves of a page.
    SmallPageBothEndsSpliceTest() : BothEndsSpliceReportTest(8000) {}
};

TEST_F(SmallPageBothEndsSpliceTest, FullLeftHalfGoesOnInTheRightHalfAtTheSameHeight) {
    for (int f = 1; f <= 40; ++f) AddFibre(QStringLiteral("F%1").arg(f, 2, 10, QLatin1Char('0')));
    Print();
    // Fibre names in the left half, then the right half of page 1, then
    // page 2 of the same splice.
    static const QRegularExpression fibre(QStringLiteral("^F\\d\\d$"));
    std::vector<Call> names;
    for (const Call& c : Starting(0, QStringLiteral("F")))
        if (fibre.match(c.Text).hasMatch()) names.push_back(c);
    ASSERT_GT(names.size(), 2u);
    const double leftX = names.front().X;
    // The first name further right than the first one starts the right half. Its index equals the
    // number of rows on the left, so after 12 rows there it would have to be F13.
    auto right = std::find_if(names.begin(), names.end(), [&](const Call& c) { return c.X > leftX; });
    ASSERT_NE(right, names.end());
    EXPECT_EQ(right->Y, names.front().Y);
    EXPECT_EQ(right->Text, QStringLiteral("F%1").arg(right - names.begin() + 1, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(Starting(0, QStringLiteral("A->B")).size(), 2u);  // each half has its headings
    // The next page of the same splice repeats its header.
    ASSERT_GT(Pages().size(), 3u);
    // Three splices on one page apiece would give three pages; the fourth page shows that a splice
    // ran over, and page index 1 must still belong to splice 1.
    EXPECT_TRUE(Pages()[1].contains(QStringLiteral("Splice No. 01")));
    std::vector<Call> p2;
    for (const Call& c : Starting(1, QStringLiteral("F")))
        if (fibre.match(c.Text).hasMatch()) p2.push_back(c);
    ASSERT_FALSE(p2.empty());
    // names holds both halves of the first page, so the next page has to go on with the following
    // fibre, without a gap or a repeat.
    EXPECT_EQ(p2.front().Text, QStringLiteral("F%1").arg(names.size() + 1, 2, 10, QLatin1Char('0')));
}

}  // namespace
