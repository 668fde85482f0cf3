#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "model/units.h"
#include "report/core/report_headers.h"
#include "report/core/tests/trace_builders.h"
#include "reportrun/core/printed_report.h"
#include "reportrun/core/printed_splice_summary.h"
#include "reportrun/core/tests/report_page_fixture.h"

namespace {

using report_testing::Ev;
using report_testing::SetTrace;
using Call = platform::RecordingPrinterBackend::Call;

// The loss of fibre f at splice k (1-based): two decimals, unique enough to
// tell the cells of a row apart.
double LossOf(int f, int k) { return ((f * 7 + k * 13) % 89 + 1) / 100.0; }

class SpliceSummaryReportTest : public reportrun_testing::ReportPageTest {
protected:
    explicit SpliceSummaryReportTest(double printableHeight = 16438) : ReportPageTest(printableHeight) {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
    }

    // Fibres F01.. against a reference with splices at 1..splices km.
    void AddFibres(int fibres, int splices, bool bothEnds = false) {
        state->Job.ReportKind = bothEnds ? report::kKindBothEndsSpliceSummary : report::kKindSpliceSummary;
        const double end = splices + 1.0;
        model::TraceRecord& ref = bothEnds ? state->Job.RepBothSpliceRec[1] : state->Job.RepWaveRec[0];
        SetTrace(ref, {{0.0}}, end);
        for (int k = 1; k <= splices; ++k) ref.Events[k] = ref.Events[0];
        for (int k = 1; k <= splices; ++k) ref.Events[k].Position[0] = report_testing::Pos(k);
        ref.Events[splices + 1] = ref.Events[0];
        ref.Events[splices + 1].Position[0] = report_testing::Pos(end);
        ref.Events[splices + 1].EventType = 4;
        ref.EventCount = static_cast<std::int16_t>(splices + 2);
        for (int f = 1; f <= fibres; ++f) {
            model::TraceRecord& fiber = bothEnds ? state->Job.RepBothMeasRec[1] : ws->WaveRec(0);
            SetTrace(fiber, {{0.0}}, end, 5.0);
            for (int k = 1; k <= splices; ++k) {
                model::EventEntry& e = fiber.Events[k];
                e = fiber.Events[0];
                e.Position[0] = report_testing::Pos(k);
                e.SpliceLoss = static_cast<std::int32_t>(LossOf(f, k) * 1000.0 + 0.5);
            }
            fiber.Events[splices + 1] = fiber.Events[0];
            fiber.Events[splices + 1].Position[0] = report_testing::Pos(end);
            fiber.Events[splices + 1].EventType = 4;
            fiber.EventCount = static_cast<std::int16_t>(splices + 2);
            if (bothEnds) {
                SetTrace(ws->WaveRec(0), {}, end);
                SetTrace(ws->WaveRec(4), {}, end);
            }
            state->ReportFiberName[0] = QStringLiteral("F%1").arg(f, 2, 10, QLatin1Char('0'));
            if (bothEnds)
                state->AddBothEndsMeasSpliceLossSummaryRow(0);
            else
                state->AddSpliceLossSummaryRow(0);
        }
    }

    void Print() { reportrun::PrintReport(*page, 0); }

    // The splice numbers of each heading band, in page order.
    std::vector<std::vector<int>> Groups() const {
        static const QRegularExpression number(QStringLiteral("^\\s*\\d\\d$"));
        std::vector<std::vector<int>> out;
        for (const auto& [key, line] : Lines()) {
            std::vector<int> nos;
            for (const Call& c : line)
                if (number.match(c.Text).hasMatch()) nos.push_back(c.Text.trimmed().toInt());
            if (!nos.empty()) out.push_back(nos);
        }
        return out;
    }
    int Count(const QString& text) const {
        int n = 0;
        for (const Call& c : Calls(QStringLiteral("Text")))
            if (c.Text.trimmed() == text && !c.Bold) ++n;
        return n;
    }
};

TEST_F(SpliceSummaryReportTest, ColumnGroupsOfTenAndTheStatisticColumnsWithTheLast) {
    struct Case {
        int splices;
        std::vector<std::size_t> sizes;
    };
    for (const Case& c : {Case{1, {1}}, Case{10, {10}}, Case{11, {10, 1}}, Case{21, {10, 10, 1}}}) {
        SCOPED_TRACE(c.splices);
        rec->Calls.clear();
        state->ClearSpliceLossSummaryRows();
        page->InitReportPage();
        AddFibres(2, c.splices);
        Print();
        const auto groups = Groups();
        ASSERT_EQ(groups.size(), c.sizes.size());
        int next = 1;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            ASSERT_EQ(groups[g].size(), c.sizes[g]);
            for (int no : groups[g]) EXPECT_EQ(no, next++);
        }
        // Only the last group carries AVG and the loss column, and the
        // statistic rows end every group.
        EXPECT_EQ(Count(QStringLiteral("AVG")), 1);
        EXPECT_EQ(Count(QStringLiteral("A->B")), 1);
        EXPECT_EQ(Count(QStringLiteral("Max")), static_cast<int>(1 + c.sizes.size()));
    }
}

TEST_F(SpliceSummaryReportTest, NoRowsPrintNothingAndNoSpliceColumnsOnlyTheHeader) {
    state->Job.ReportKind = report::kKindSpliceSummary;
    Print();
    EXPECT_TRUE(Calls(QStringLiteral("Text")).empty());
    EXPECT_TRUE(Calls(QStringLiteral("Line")).empty());

    AddFibres(3, 0);
    Print();
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Splice Loss Summary Report")));
    for (const QString& t : pages[0]) {
        EXPECT_FALSE(t.startsWith(QStringLiteral("Splice No."))) << t.toStdString();
        EXPECT_NE(t, QStringLiteral("F01"));
    }
}

TEST_F(SpliceSummaryReportTest, EveryFibreRowOnceInEachGroupCellByCell) {
    constexpr int kFibres = 60, kSplices = 15;
    AddFibres(kFibres, kSplices);
    Print();
    ASSERT_GT(Pages().size(), 2u);  // more than one row block
    std::map<QString, std::vector<std::vector<QString>>> rows;
    for (const auto& [key, line] : Lines()) {
        static const QRegularExpression fibre(QStringLiteral("^F\\d\\d$"));
        if (!fibre.match(line.front().Text).hasMatch()) continue;
        std::vector<QString> cells;
        for (std::size_t i = 1; i < line.size(); ++i) cells.push_back(line[i].Text.trimmed());
        rows[line.front().Text].push_back(cells);
    }
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kFibres));
    for (int f = 1; f <= kFibres; ++f) {
        const QString name = QStringLiteral("F%1").arg(f, 2, 10, QLatin1Char('0'));
        const auto& got = rows[name];
        ASSERT_EQ(got.size(), 2u) << name.toStdString();
        ASSERT_EQ(got[0].size(), 10u);
        ASSERT_EQ(got[1].size(), 5u + 4u);  // five splices, AVG, Min, Max, loss
        for (int k = 1; k <= kSplices; ++k) {
            const QString want = QString::number(LossOf(f, k), 'f', 2);
            const QString& cell =
                k <= 10 ? got[0][static_cast<std::size_t>(k - 1)] : got[1][static_cast<std::size_t>(k - 11)];
            EXPECT_EQ(cell, want) << name.toStdString() << " splice " << k;
        }
        EXPECT_EQ(got[1][8], QStringLiteral("5.00"));
    }
}

TEST_F(SpliceSummaryReportTest, StatisticsNeedFourLinesHereAndThreeForBothEnds) {
    for (bool bothEnds : {false, true}) {
        reportrun::SpliceSummaryReport report(*page, bothEnds, 0);
        report.SetupColumns();
        page->ReportCurY = page->ReportBottomLimit - 3 * report.LineHeight - report.LineHeight / 2;
        EXPECT_EQ(report.HasRoomForStats(), bothEnds);
    }
}

// Statistic rows moved off the page of the last fibre rows come under the
// header and the group's headings again.
TEST_F(SpliceSummaryReportTest, MovedStatisticRowsRepeatHeaderAndHeadings) {
    AddFibres(20, 3);
    int moved = 0;
    for (double height = 5000; height <= 9000; height += 50) {
        rec->Calls.clear();
        rec->PrintableHeight = height;
        page->InitReportPage();
        Print();
        static const QRegularExpression fibre(QStringLiteral("^F\\d\\d$"));
        for (const QStringList& p : Pages()) {
            if (!p.contains(QStringLiteral("Average")) || !p.filter(fibre).isEmpty()) continue;
            ++moved;
            EXPECT_TRUE(p.contains(QStringLiteral("Splice Loss Summary Report"))) << height;
            EXPECT_TRUE(p.contains(QStringLiteral("AVG"))) << height;
        }
    }
    EXPECT_GT(moved, 0);
}

TEST_F(SpliceSummaryReportTest, LabelLineIsCutInsideTheNamesAndEndsWithTheUnit) {
    report::ReportHeader header;
    header.ForwardFrom = QStringLiteral("North exchange");
    header.BackwardFrom = QStringLiteral("South exchange");
    header.ForwardTo = QStringLiteral("South exchange");
    header.BackwardTo = QStringLiteral("North exchange");
    struct Case {
        bool bothEnds;
        double width;  // of the page
        QString text;
    };
    const Case cases[] = {
        {false, 11506, QStringLiteral("Splice No./ North exchange -> South exchange (km)")},
        {true, 11506,
         QStringLiteral("Splice No./ North exchange -> South exchange (km) / South exchange - North exchange (km)")},
        // 4100 twips less the margins and the name column hold 22 characters
        // at 10 pt.
        {true, 4100, QStringLiteral("Splice No./ North (km)")},
    };
    for (const Case& c : cases) {
        rec->Calls.clear();
        rec->PrintableWidth = c.width;
        page->InitReportPage();
        reportrun::SpliceSummaryReport report(*page, c.bothEnds, 0);
        report.SetupColumns();
        page->SetReportFontSize(10.0f);
        report.PrintLabel(header);
        const auto texts = Calls(QStringLiteral("Text"));
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Text, c.text);
        EXPECT_EQ(texts[0].X, page->ReportLeftMargin + report.W0);
    }
}

TEST_F(SpliceSummaryReportTest, BothEndsHeadingsGiveTheDistanceFromEachSite) {
    AddFibres(2, 2, true);
    Print();
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Both Ends Measurement Splice Loss Summary Report")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("A<->B")));
    // Splice 1 lies 1 km from Site A and 2 km from Site B.
    int fromA = 0, fromB = 0;
    for (const QString& t : pages[0]) {
        if (t.trimmed() == QStringLiteral("1.00000")) ++fromA;
        if (t.trimmed() == QStringLiteral("2.00000")) ++fromB;
    }
    EXPECT_EQ(fromA, 2);  // splice 1 from A, splice 2 from B
    EXPECT_EQ(fromB, 2);
}

}  // namespace
