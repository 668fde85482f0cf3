// The printed Trace Summary on the recording printer: pages, headings, cell
// texts and bold marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "report/core/tests/trace_builders.h"
#include "reportrun/core/printed_trace_summary.h"
#include "reportrun/core/tests/report_page_fixture.h"

namespace {

using Call = platform::RecordingPrinterBackend::Call;

class TraceSummaryReportTest : public reportrun_testing::ReportPageTest {
protected:
    TraceSummaryReportTest() {
        ws->Units.DistUnit = 1;  // m: the range format depends on the acquisition range
        model::SetUnitFormat(*ws);
        state->Job.ReportKind = report::kKindTraceSummary;
        report::WarningSetting& w = state->Settings.ReportWaveSetting[1].Warning;
        w.TotalLossOn = -1;
        w.TotalLossValue = 5.0;
        w.TotalReturnLossOn = -1;
        w.TotalReturnLossValue = 40.0;
    }

    struct Trace {
        QString name = QStringLiteral("a.sor");
        double lossDb = 3.0;   // < 0: none
        double torlDb = 30.0;  // < 0: none
        std::int16_t torlFlag = 1;
        std::int32_t acqRange = 30000000;
    };
    // A row from the trace in slot 0 (wavelength 1).
    void AddRow(const Trace& t) {
        model::TraceRecord& r = ws->WaveRec(0);
        report_testing::SetTrace(r, {}, 4.0, t.lossDb, 1550);
        r.AcqRange = t.acqRange;
        r.PulseWidth = 1000;
        r.Averages = 64;
        r.AverageTime = 30;
        r.DateTime[0] = 14;
        r.DateTime[1] = 12;
        r.DateTime[2] = 2026;
        r.TotalReturnLoss = t.torlDb < 0 ? model::kNoValue : static_cast<std::int32_t>(t.torlDb * 1000 + 0.5);
        r.TORLFlag = t.torlFlag;
        model::StrToByte(t.name, r.FileName);
        state->AddTraceSummaryRow(0);
    }
    void AddRows(int n) {
        for (int i = 1; i <= n; ++i) AddRow({QStringLiteral("f%1.sor").arg(i, 3, 10, QLatin1Char('0'))});
    }
    // Prints the report and ends its last page as the job does.
    void Print() {
        EXPECT_EQ(reportrun::PrintTraceSummaryReport(*page, 0), 0);
        page->ReportNewPage();
    }
    std::vector<Call> TextsTrimmed(const QString& text) const {
        std::vector<Call> out;
        for (const Call& c : Calls(QStringLiteral("Text")))
            if (c.Text.trimmed() == text) out.push_back(c);
        return out;
    }
    // The texts of the row whose first text is name, left to right.
    QStringList RowTexts(const QString& name) const {
        const auto first = TextsTrimmed(name);
        if (first.empty()) return {};
        std::vector<Call> row;
        for (const Call& c : Calls(QStringLiteral("Text")))
            if (c.Y == first[0].Y && !(c.Bold && !row.empty() && row.back().Text == c.Text)) row.push_back(c);
        std::stable_sort(row.begin(), row.end(), [](const Call& a, const Call& b) { return a.X < b.X; });
        QStringList out;
        for (const Call& c : row) out << c.Text;
        return out;
    }
    // File names of the rows on a page.
    static QStringList RowNames(const QStringList& texts) {
        QStringList names;
        for (const QString& t : texts)
            if (t.startsWith(QLatin1Char('f')) && t.endsWith(QLatin1String(".sor"))) names << t;
        return names;
    }
};

TEST_F(TraceSummaryReportTest, EmptyListPrintsNothing) {
    Print();
    EXPECT_TRUE(Calls(QStringLiteral("Text")).empty());
    EXPECT_TRUE(Calls(QStringLiteral("Line")).empty());
    EXPECT_TRUE(Calls(QStringLiteral("NewPage")).empty());
}

TEST_F(TraceSummaryReportTest, LongListRepeatsHeaderAndHeadingsOnEveryPage) {
    AddRows(150);
    Print();
    const auto pages = Pages();
    ASSERT_GE(pages.size(), 3u);
    QStringList all;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].first(), QStringLiteral("Trace Summary Report")) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("File"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page%1").arg(p + 1))) << p;
        all << RowNames(pages[p]);
    }
    ASSERT_EQ(all.size(), 150);
    EXPECT_EQ(all.first(), QStringLiteral("f001.sor"));
    EXPECT_EQ(all.last(), QStringLiteral("f150.sor"));
    EXPECT_EQ(all.removeDuplicates(), 0);
    EXPECT_EQ(state->GetTraceSummaryRowCount(), 0);
}

TEST_F(TraceSummaryReportTest, PageFilledByTheLastRowGetsNoExtraPage) {
    AddRows(150);
    Print();
    const int perPage = static_cast<int>(RowNames(Pages().front()).size());
    ASSERT_GT(perPage, 10);

    // A fresh page, as after the previous report's last page; the printer
    // starts it with the first text.
    const std::size_t mark = rec->Calls.size();
    AddRows(perPage);
    EXPECT_EQ(reportrun::PrintTraceSummaryReport(*page, 0), 0);
    int newPages = 0, rows = 0;
    for (std::size_t i = mark; i < rec->Calls.size(); ++i) {
        const Call& c = rec->Calls[i];
        if (c.What == QLatin1String("NewPage")) {
            EXPECT_EQ(rows, 0) << "a page ended after row " << rows;
            ++newPages;
        }
        if (c.What == QLatin1String("Text") && c.Text.startsWith(QLatin1Char('f'))) ++rows;
        EXPECT_FALSE(c.What == QLatin1String("Text") && c.Text.startsWith(QLatin1String("Page")))
            << "footer of an ended page";
    }
    EXPECT_LE(newPages, 1);
    EXPECT_EQ(rows, perPage);
    EXPECT_TRUE(page->IsPageOver(page->ReportCurY + model::RoundToInt32(page->TextHeight())));
}

TEST_F(TraceSummaryReportTest, ColumnTenHeadingTakesLossAndUnitOnItsThirdLine) {
    AddRows(1);
    Print();
    const auto total = TextsTrimmed(QStringLiteral("Total"));
    const auto ret = TextsTrimmed(QStringLiteral("Return"));
    const auto loss = TextsTrimmed(QStringLiteral("Loss(dB)"));
    ASSERT_EQ(total.size(), 2u);  // total loss and total return loss
    ASSERT_EQ(ret.size(), 1u);
    ASSERT_EQ(loss.size(), 1u);
    EXPECT_GT(ret[0].Y, total[1].Y);
    EXPECT_GT(loss[0].Y, ret[0].Y);
    EXPECT_TRUE(TextsTrimmed(QStringLiteral("TotalReturn")).empty());
}

TEST_F(TraceSummaryReportTest, CellTextsAndBoldMarks) {
    AddRow({QStringLiteral("a_very_long_file_name_that_does_not_fit.sor"), 5.5, 12.345, 2, 300000});
    AddRow({QStringLiteral("b.sor"), 5.0, -1, 1, 200000});
    AddRow({QStringLiteral("c.sor"), -1, 45.0, 1, 30000000});
    Print();

    // The long name keeps as many leading characters as the column holds
    // ("MMMMMMMMMM.MMMMMMMMMM": 21 characters of equal width here).
    EXPECT_EQ(TextsTrimmed(QStringLiteral("a_very_long_file_name")).size(), 1u);

    // Beyond the limit bold, at the limit and missing values normal.
    struct Case {
        QString text;
        bool bold;
    };
    const Case cases[] = {
        {QStringLiteral("5.500"), true},  {QStringLiteral("<12.345"), false}, {QStringLiteral("5.000"), false},
        {QStringLiteral("45.000"), true}, {QStringLiteral("-----"), false},
    };
    for (const Case& c : cases) {
        const auto found = TextsTrimmed(c.text);
        ASSERT_FALSE(found.empty()) << c.text.toStdString();
        for (const Call& call : found) EXPECT_EQ(call.Bold, c.bold) << c.text.toStdString();
    }
    // "-----" for b's missing return loss and c's missing loss only.
    EXPECT_EQ(TextsTrimmed(QStringLiteral("-----")).size(), 2u);

    // Each row's range in the format of its own acquisition range: the
    // short range's pattern is two places narrower (m: "###0.00" against
    // "#####0.00").
    EXPECT_EQ(RowTexts(QStringLiteral("a_very_long_file_name")).at(2), QStringLiteral("  3066.02"));
    EXPECT_EQ(RowTexts(QStringLiteral("b.sor")).at(2), QStringLiteral("2044.01"));
}

}  // namespace
