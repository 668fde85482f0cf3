// The report workbooks of the sample pair as other programs read them:
// python3-openpyxl finds the cells, page breaks and pictures the component
// wrote (skipped with a message where it is missing), LibreOffice converts
// them to PDF.
#include <QJsonArray>
#include <QJsonObject>

#include "excel/core/report_divide.h"
#include "excel/core/tests/readers_fixture.h"
#include "excel/core/tests/sheet_writer_fixture.h"

namespace {

using excel::kTrue;

class ReportReadersTest : public excel_testing::SamplePairTest {
protected:
    void SetUp() override {
        SamplePairTest::SetUp();
        state->Job.ReportOutFile = QStringLiteral("/r/report.xlsx");
        state->ReportOutputParam.NumOfWave = 1;
        state->ReportOutputParam.OutputReportOn = -1;
        excel::ReportDivide divide(*link, *state);

        // An Event Table of both directions, and a Trace Summary of 50
        // fibres: two pages.
        state->Job.ReportKind = report::kKindEventTable;
        state->ReportOutputParam.Direction = 1;
        std::int16_t n = 1;
        ASSERT_EQ(excel::EventTableSheet(reports->Context).Write(n, 0), kTrue);
        ASSERT_EQ(divide.ExecReportDivideExcel(report::kKindEventTable), kTrue);
        state->Job.ReportKind = report::kKindTraceSummary;
        for (int i = 0; i < 50; ++i) state->AddTraceSummaryRow(i % 2 == 0 ? 0 : 4);
        ASSERT_EQ(excel::TraceSummarySheet(reports->Context).Write(1, 0), kTrue);
        ASSERT_EQ(divide.ExecReportDivideExcel(report::kKindTraceSummary), kTrue);
        const QString prefix = link->Folder.GetWorkFolder() + link->Folder.WorkFolderName;
        eventTable = prefix + QStringLiteral("_report.xlsx");
        traceSummary = prefix + QStringLiteral("_report_0002.xlsx");
    }

    // The cells B..P of the rows, the breaks and the picture count as the
    // component reads them.
    static QJsonObject Read(const QString& path, int lastRow) {
        workbook::Application app;
        workbook::Workbook book = app.Open(path);
        const workbook::Worksheet s = book.Worksheets(1);
        QJsonObject read = excel_testing::SheetCells(s, {}, 1, lastRow, 16);
        QJsonArray breaks;
        for (int r = 1; r <= lastRow; ++r)
            if (s.Rows(QStringLiteral("%1:%1").arg(r)).PageBreak() == workbook::kPageBreakManual) breaks.append(r);
        read["breaks"] = breaks;
        read["pictures"] = s.PictureCount();
        return read;
    }

    QString eventTable, traceSummary;
};

TEST_F(ReportReadersTest, OpenpyxlFindsTheCellsPageBreaksAndPictures) {
    if (!excel_testing::HaveOpenpyxl()) GTEST_SKIP() << excel_testing::kNoOpenpyxl;
    const QJsonObject events = Read(eventTable, 30);
    const QJsonObject summary = Read(traceSummary, 100);
    // What was assembled, before comparing readers.
    EXPECT_EQ(events["cells"].toObject()["D3"].toString(), "ql__pair_A_to_B_1550.sor");
    EXPECT_EQ(events["cells"].toObject()["L3"].toString(), "ql__pair_B_to_A_1550.sor");
    EXPECT_EQ(events["cells"].toObject()["B16"].toString(), "01");
    EXPECT_EQ(events["cells"].toObject()["J16"].toString(), "01");
    EXPECT_EQ(summary["cells"].toObject()["B7"].toString(), "ql__pair_A_to_B_1550.sor");
    EXPECT_EQ(summary["cells"].toObject()["B52"].toString(), "ql__pair_B_to_A_1550.sor");
    EXPECT_EQ(summary["breaks"].toArray(), QJsonArray{46});

    excel_testing::ExpectOpenpyxlReads(dir.path(), QJsonObject{{eventTable, events}, {traceSummary, summary}});
}

TEST_F(ReportReadersTest, LibreOfficeConvertsTheReportWorkbooksToPdf) {
    excel_testing::ExpectLibreOfficeConverts(dir.path(), {eventTable, traceSummary});
}

}  // namespace
