// The printed Fiber Acceptance report on the recording printer: the
// statistics block after the rows or on a page of its own, no-value and bold
// cells, and the centred table.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/units.h"
#include "report/core/tests/trace_builders.h"
#include "reportrun/core/printed_fiber_acceptance.h"
#include "reportrun/core/tests/report_page_fixture.h"

namespace {

using Call = platform::RecordingPrinterBackend::Call;

class FiberAcceptanceReportTest : public reportrun_testing::ReportPageTest {
protected:
    FiberAcceptanceReportTest() {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        state->Job.ReportKind = report::kKindFiberAcceptance;
        state->ReportFiberName.assign(8, QString());
        report::WarningSetting& w = state->Settings.ReportWaveSetting[1].Warning;
        w.TotalLossOn = -1;
        w.TotalLossValue = 5.0;
    }

    // A fibre of wavelength 1 with the total losses of both ways in 0.001 dB
    // (model::kNoValue: none) and no events.
    void AddFiber(const QString& name, std::int32_t lossAB = 3000, std::int32_t lossBA = 3200) {
        report_testing::SetTrace(ws->WaveRec(0), {}, 10.0);
        report_testing::SetTrace(ws->WaveRec(4), {}, 10.0);
        ws->WaveRec(0).TotalLoss = lossAB;
        ws->WaveRec(4).TotalLoss = lossBA;
        state->ReportFiberName[0] = name;
        state->AddFiberAcceptanceRow(0);
    }
    void AddFibers(int n) {
        for (int i = 1; i <= n; ++i) AddFiber(QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    void Print() { EXPECT_EQ(reportrun::PrintFiberAcceptanceReport(*page, 0), 0); }

    // The texts of the row whose first text is label, left to right, bold
    // copies left out.
    std::vector<Call> Row(const QString& label) const {
        const auto texts = Calls(QStringLiteral("Text"));
        const auto first = std::find_if(texts.begin(), texts.end(), [&](const Call& c) { return c.Text == label; });
        if (first == texts.end()) return {};
        std::vector<Call> row;
        for (const Call& c : texts)
            if (c.Y == first->Y && !(c.Bold && !row.empty() && row.back().Text == c.Text)) row.push_back(c);
        std::stable_sort(row.begin(), row.end(), [](const Call& a, const Call& b) { return a.X < b.X; });
        return row;
    }
    static int CountFibres(const QStringList& texts) {
        return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                              [](const QString& t) { return t.startsWith(QLatin1String("F0")); }));
    }
};

TEST_F(FiberAcceptanceReportTest, StatisticsFollowTheRowsAfterOneLine) {
    AddFibers(3);
    Print();
    const auto last = Row(QStringLiteral("F003"));
    const auto average = Row(QStringLiteral("Average"));
    const auto min = Row(QStringLiteral("Min"));
    const auto max = Row(QStringLiteral("Max"));
    ASSERT_FALSE(last.empty());
    ASSERT_FALSE(average.empty());
    ASSERT_FALSE(min.empty());
    ASSERT_FALSE(max.empty());
    const double h = page->TextHeight();
    EXPECT_NEAR(average[0].Y - last[0].Y, 2 * h, 1);
    EXPECT_NEAR(min[0].Y - average[0].Y, h, 1);
    EXPECT_NEAR(max[0].Y - min[0].Y, h, 1);
    // Losses 3.0 and 3.2 dB: average 3.1 of every fibre.
    EXPECT_EQ(average[1].Text.trimmed(), QStringLiteral("3.100"));
    EXPECT_EQ(max[3].Text.trimmed(), QStringLiteral("3.200"));
    EXPECT_TRUE(Calls(QStringLiteral("NewPage")).empty());
    EXPECT_EQ(state->GetFiberAcceptanceRowCount(), 0);
}

TEST_F(FiberAcceptanceReportTest, StatisticsGoToANewPageWithHeaderAndHeadingsWhenThreeLinesDoNotFit) {
    AddFibers(200);
    Print();
    page->ReportNewPage();
    const int perPage = CountFibres(Pages().front());
    ASSERT_GT(perPage, 10);

    // A fresh report of exactly one page of rows.
    const std::size_t mark = rec->Calls.size();
    AddFibers(perPage);
    Print();
    std::vector<QStringList> pages(1);
    for (std::size_t i = mark; i < rec->Calls.size(); ++i) {
        const Call& c = rec->Calls[i];
        if (c.What == QLatin1String("NewPage") && !pages.back().isEmpty()) pages.emplace_back();
        if (c.What == QLatin1String("Text") && !c.Text.trimmed().isEmpty()) pages.back() << c.Text;
    }
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(CountFibres(pages[0]), perPage);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Average")));
    EXPECT_EQ(pages[1].first(), QStringLiteral("Fiber Acceptance Report"));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("End To End")));
    EXPECT_EQ(CountFibres(pages[1]), 0);
    const auto average = pages[1].indexOf(QStringLiteral("Average"));
    ASSERT_GE(average, 0);
    EXPECT_GT(pages[1].indexOf(QStringLiteral("Min")), average);
    EXPECT_GT(pages[1].indexOf(QStringLiteral("Max")), pages[1].indexOf(QStringLiteral("Min")));
}

TEST_F(FiberAcceptanceReportTest, NoValuesAndWarningLimits) {
    // Limit 5 dB: 5.0 is not beyond it, -5.5 is; no B->A loss leaves the
    // average, the difference and the loss per distance without a value.
    AddFiber(QStringLiteral("F001"), 5000, -5500);
    AddFiber(QStringLiteral("F002"), 6000, model::kNoValue);
    Print();
    struct Case {
        QString label;
        int column;  // 1..10
        QString text;
        bool bold;
    };
    const Case cases[] = {
        {QStringLiteral("F001"), 3, QStringLiteral("5.000"), false},
        {QStringLiteral("F001"), 4, QStringLiteral("-5.500"), true},
        {QStringLiteral("F002"), 3, QStringLiteral("6.000"), true},
        {QStringLiteral("F002"), 4, QStringLiteral("------"), false},  // right after a bold cell
        {QStringLiteral("F002"), 2, QStringLiteral("------"), false},
        {QStringLiteral("F002"), 7, QStringLiteral("------"), false},
    };
    for (const Case& c : cases) {
        const auto row = Row(c.label);
        ASSERT_EQ(row.size(), 10u) << c.label.toStdString();
        const Call& cell = row[static_cast<std::size_t>(c.column - 1)];
        EXPECT_EQ(cell.Text.trimmed(), c.text) << c.label.toStdString() << " " << c.column;
        EXPECT_EQ(cell.Bold, c.bold) << c.label.toStdString() << " " << c.column;
    }
    // No events: the non-connector averages have no value in any row, so
    // none in the statistics either.
    for (const QString& label : {QStringLiteral("Average"), QStringLiteral("Min"), QStringLiteral("Max")}) {
        const auto row = Row(label);
        ASSERT_EQ(row.size(), 10u) << label.toStdString();
        for (int column = 8; column <= 10; ++column) {
            EXPECT_EQ(row[static_cast<std::size_t>(column - 1)].Text.trimmed(), QStringLiteral("------"));
            EXPECT_FALSE(row[static_cast<std::size_t>(column - 1)].Bold);
        }
    }
}

TEST_F(FiberAcceptanceReportTest, TableIsCentredBetweenTheMargins) {
    AddFibers(2);
    reportrun::PrintFiberAcceptance report(*page, 0);
    report.PrintFiberAcceptanceReport();
    EXPECT_NEAR((report.LeftEdge + report.RightEdge) / 2.0, page->ReportPageCentre, 1);
    EXPECT_GE(report.LeftEdge, page->ReportLeftMargin);
    EXPECT_LE(report.RightEdge, page->ReportRightEdge);
    // The full-width rules span exactly the table.
    int spanning = 0;
    for (const Call& c : Calls(QStringLiteral("Line")))
        if (c.Y == c.H && c.X == report.LeftEdge && c.W == report.RightEdge) ++spanning;
    EXPECT_GT(spanning, 4);
}

TEST_F(FiberAcceptanceReportTest, NoRowsPrintNothing) {
    Print();
    EXPECT_TRUE(Calls(QStringLiteral("Text")).empty());
    EXPECT_TRUE(Calls(QStringLiteral("Line")).empty());
}

}  // namespace
