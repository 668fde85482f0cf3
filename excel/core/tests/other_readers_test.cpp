// The Event Table and Trace Summary work workbooks of one fibre measured
// both ways, as other programs read them: python3-openpyxl reads the header
// cells and rows back, LibreOffice converts them to PDF. Each is skipped with
// a message where the program is missing.
#include <QJsonObject>

#include "excel/core/tests/readers_fixture.h"
#include "excel/core/tests/sheet_writer_fixture.h"

namespace {

using excel::kTrue;

class SheetReadersTest : public excel_testing::SamplePairTest {
protected:
    void SetUp() override {
        SamplePairTest::SetUp();
        state->ReportOutputParam.Direction = 1;
        state->Job.ReportKind = report::kKindEventTable;
        std::int16_t n = 1;
        ASSERT_EQ(excel::EventTableSheet(reports->Context).Write(n, 0), kTrue);
        state->Job.ReportKind = report::kKindTraceSummary;
        state->AddTraceSummaryRow(0);
        state->AddTraceSummaryRow(4);
        ASSERT_EQ(excel::TraceSummarySheet(reports->Context).Write(1, 0), kTrue);
        eventTable = link->Folder.GetWorkFileName(1, 1);
        traceSummary = link->Folder.GetWorkFileName(1, 2);
    }

    QString eventTable, traceSummary;
};

TEST_F(SheetReadersTest, OpenpyxlReadsTheHeaderCellsAndRowsAsWritten) {
    if (!excel_testing::HaveOpenpyxl()) GTEST_SKIP() << excel_testing::kNoOpenpyxl;
    QStringList eventNames{"RP07.OUTPUTDATE", "RP07.CABLE"};
    for (const char* n : {"FILENAME", "DATE", "WL", "RANGE", "PULSE", "TIME", "IOR", "AVG", "TOTALLOSS"}) {
        eventNames << QStringLiteral("RP07.A.") + n << QStringLiteral("RP07.B.") + n;
    }
    eventNames << "RP07.A.TR"
               << "RP07.B.TRL";
    const QJsonObject events = excel_testing::SheetCells(eventTable, eventNames, 16, 20, 16);
    const QJsonObject summary = excel_testing::SheetCells(
        traceSummary, {"RP02.OUTPUTDATE", "RP02.CABLE", "RP02.RANGE.UNIT", "RP02.FIBERLEN.UNIT"}, 7, 9, 11);
    // What was written, before comparing readers.
    EXPECT_EQ(events["cells"].toObject()["D3"].toString(), "ql__pair_A_to_B_1550.sor");
    EXPECT_EQ(events["cells"].toObject()["L3"].toString(), "ql__pair_B_to_A_1550.sor");
    EXPECT_EQ(events["cells"].toObject()["B16"].toString(), "01");
    EXPECT_EQ(summary["cells"].toObject()["B7"].toString(), "ql__pair_A_to_B_1550.sor");
    EXPECT_EQ(summary["cells"].toObject()["B8"].toString(), "ql__pair_B_to_A_1550.sor");
    EXPECT_EQ(summary["cells"].toObject()["B9"].toString(), "");

    excel_testing::ExpectOpenpyxlReads(dir.path(), QJsonObject{{eventTable, events}, {traceSummary, summary}});
}

TEST_F(SheetReadersTest, LibreOfficeConvertsBothSheetsToPdf) {
    excel_testing::ExpectLibreOfficeConverts(dir.path(), {eventTable, traceSummary});
}

}  // namespace
