// The Fiber Acceptance sheet of one wavelength, written from the rows of
// hand-made fibres and read back from the saved work workbook.
#include <QFileInfo>

#include "excel/core/tests/sheet_writer_fixture.h"
#include "report/core/tests/trace_builders.h"

namespace {

using excel::kFalse;
using excel::kTrue;
using report_testing::SetTrace;

class FiberAcceptanceSheetTest : public excel_testing::SheetWriterTest {
protected:
    void SetUp() override {
        SheetWriterTest::SetUp();
        state->Job.ReportKind = report::kKindFiberAcceptance;
        NameSites("North", "South");
    }
    // A 20 km fibre with one splice each way and the total losses given
    // (negative: none); endKm negative: no fibre end.
    void Fiber(const QString& name, double lossAB, double lossBA, double endKm = 20.0) {
        state->ReportFiberName[0] = name;
        SetTrace(ws->WaveRec(0), {{2.0, 0, 0.1}, {20.0, 4, 0.0}}, endKm, lossAB);
        SetTrace(ws->WaveRec(4), {{18.0, 0, 0.3}, {20.0, 4, 0.0}}, endKm, lossBA);
        state->AddFiberAcceptanceRow(0);
    }
    workbook::Worksheet Write() {
        EXPECT_EQ(reports->ExcelOutReport(1, 0), kTrue);
        EXPECT_EQ(state->GetFiberAcceptanceRowCount(), 0);
        return Saved(link->Folder.WorkFileNo - 1);
    }
};

TEST_F(FiberAcceptanceSheetTest, OneFibreHeaderRowAndStatistics) {
    report::WarningSetting& w = state->ReportWaveSetting(1).Warning;
    w.TotalLossOn = -1;
    w.TotalLossValue = 5.0;  // 5.0 itself is not over
    w.SpliceLossOn = -1;
    w.SpliceLossValue = 0.25;
    Fiber("F-01", 5.0, 5.4);
    const workbook::Worksheet s = Write();
    EXPECT_EQ(link->Folder.WorkFileNo, 2);
    EXPECT_EQ(progress, QStringList{"(0001/0001)"});
    EXPECT_EQ(s.Name(), "FiberAcceptance");
    EXPECT_EQ(s.GetRange("RP03.WL").Text(), "1550");
    EXPECT_EQ(s.GetRange("RP03.CABLE").Text(), "North - South");
    EXPECT_EQ(s.GetRange("RP03.SITE.A").Text(), "North");
    EXPECT_EQ(s.GetRange("RP03.SITE.B").Text(), "South");
    // Blanks nine columns right of CABLE (C2), SITE.A (C4) and SITE.B (G4).
    for (const char* cell : {"L2", "L4", "P4"}) EXPECT_EQ(s.GetRange(cell).Text(), " ") << cell;
    EXPECT_FALSE(s.GetRange("RP03.OUTPUTDATE").Text().isEmpty());
    EXPECT_EQ(s.GetRange("RP03.FIBERNAME").Text(), "File");
    EXPECT_EQ(s.GetRange("RP03.AVGLEN.UNIT").Text(), "(km)");
    EXPECT_EQ(s.GetRange("RP03.AVGLOSS.UNIT").Text(), "(dB/km)");

    // The data row: numbers in full precision, the length as text.
    EXPECT_EQ(s.Cells(9, 2).Text(), "F-01");
    EXPECT_DOUBLE_EQ(s.Cells(9, 3).Number(), 5.2);
    EXPECT_TRUE(s.Cells(9, 3).Bold());
    EXPECT_DOUBLE_EQ(s.Cells(9, 4).Number(), 5.0);
    EXPECT_FALSE(s.Cells(9, 4).Bold());
    EXPECT_TRUE(s.Cells(9, 5).Bold());
    EXPECT_NEAR(s.Cells(9, 6).Number(), 0.4, 1e-12);
    EXPECT_FALSE(s.Cells(9, 6).Bold());
    EXPECT_FALSE(s.Cells(9, 7).IsNumber());
    EXPECT_EQ(s.Cells(9, 7).Text(), "20.00000");
    EXPECT_NEAR(s.Cells(9, 8).Number(), 0.26, 1e-4);
    EXPECT_DOUBLE_EQ(s.Cells(9, 9).Number(), 0.2);
    EXPECT_FALSE(s.Cells(9, 9).Bold());
    EXPECT_DOUBLE_EQ(s.Cells(9, 10).Number(), 0.1);
    EXPECT_DOUBLE_EQ(s.Cells(9, 11).Number(), 0.3);
    EXPECT_TRUE(s.Cells(9, 11).Bold());
    // One fibre: style 3 (thin below) and no inserted row.
    EXPECT_EQ(s.GetRange("B9:K9").Borders(workbook::kEdgeBottom).Weight(), workbook::kThin);
    EXPECT_EQ(s.GetRange("B9:K9").Borders(workbook::kEdgeTop).Weight(), workbook::kHairline);
    EXPECT_EQ(s.Cells(10, 2).Text(), "");

    // Average, Min and Max of one fibre: its own values, from C11.
    EXPECT_EQ(s.Cells(11, 2).Text(), "Average");
    EXPECT_EQ(s.Cells(13, 2).Text(), "Max");
    for (int row = 11; row <= 13; ++row) {
        EXPECT_DOUBLE_EQ(s.Cells(row, 3).Number(), 5.2) << row;
        EXPECT_TRUE(s.Cells(row, 3).Bold()) << row;
        EXPECT_EQ(s.Cells(row, 7).Text(), "20.00000") << row;
        EXPECT_DOUBLE_EQ(s.Cells(row, 11).Number(), 0.3) << row;
    }
}

TEST_F(FiberAcceptanceSheetTest, EachFurtherFibreInsertsARowAboveTheStatistics) {
    state->ReportWaveSetting(1).Warning.TotalLossOn = -1;
    state->ReportWaveSetting(1).Warning.TotalLossValue = 1.0;
    for (int i = 1; i <= 12; ++i)
        Fiber(QStringLiteral("F-%1").arg(i, 2, 10, QLatin1Char('0')), i, i == 2 ? -1.0 : i, i == 2 ? -1.0 : 20.0);
    const workbook::Worksheet s = Write();
    ASSERT_EQ(progress.size(), 12);
    EXPECT_EQ(progress.front(), "(0001/0012)");
    EXPECT_EQ(progress.back(), "(0012/0012)");
    EXPECT_EQ(s.Cells(9, 2).Text(), "F-01");
    EXPECT_EQ(s.Cells(20, 2).Text(), "F-12");
    // The first row keeps the template's borders, the middle ones style 2,
    // the last style 3.
    EXPECT_EQ(s.GetRange("B9:K9").Borders(workbook::kEdgeBottom).LineStyle(), workbook::kLineStyleNone);
    EXPECT_EQ(s.GetRange("B10:K10").Borders(workbook::kEdgeBottom).Weight(), workbook::kHairline);
    EXPECT_EQ(s.GetRange("B20:K20").Borders(workbook::kEdgeBottom).Weight(), workbook::kThin);
    EXPECT_EQ(s.Cells(21, 2).Text(), "");

    // Fibre 2 without B->A loss and fibre end: " " in the warning cells,
    // empty difference and length, never bold.
    struct Cell {
        int column;
        const char* text;
    };
    for (const Cell& c : {Cell{3, " "}, Cell{5, " "}, Cell{6, ""}, Cell{7, ""}, Cell{8, " "}}) {
        EXPECT_EQ(s.Cells(10, c.column).Text(), c.text) << c.column;
        EXPECT_FALSE(s.Cells(10, c.column).IsNumber()) << c.column;
        EXPECT_FALSE(s.Cells(10, c.column).Bold()) << c.column;
    }
    EXPECT_DOUBLE_EQ(s.Cells(10, 4).Number(), 2.0);
    EXPECT_TRUE(s.Cells(10, 4).Bold());

    // The statistics below the last fibre: the A->B loss 1..12 averages 6.5.
    EXPECT_EQ(s.GetRange("RP03.2.TABULATE.ORIGIN").Row(), 22);
    EXPECT_EQ(s.Cells(22, 2).Text(), "Average");
    EXPECT_DOUBLE_EQ(s.Cells(22, 4).Number(), 6.5);
    EXPECT_DOUBLE_EQ(s.Cells(23, 4).Number(), 1.0);
    EXPECT_DOUBLE_EQ(s.Cells(24, 4).Number(), 12.0);
    EXPECT_TRUE(s.Cells(24, 4).Bold());
    EXPECT_FALSE(s.Cells(23, 4).Bold());
}

TEST_F(FiberAcceptanceSheetTest, WithoutRowsTheStatisticsStayAsTheTemplateHasThem) {
    const workbook::Worksheet s = Write();
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(s.GetRange("RP03.AVGLEN.UNIT").Text(), "(km)");
    EXPECT_EQ(s.Cells(9, 2).Text(), "");
    EXPECT_EQ(s.Cells(11, 2).Text(), "Average");
    EXPECT_EQ(s.Cells(11, 3).Text(), "");
}

TEST_F(FiberAcceptanceSheetTest, CancelBeforeStartOrInsideTheTable) {
    Fiber("F-01", 1.0, 1.0);
    Fiber("F-02", 2.0, 2.0);
    jobProgress.CancelStep = [] { return true; };
    EXPECT_EQ(excel::FiberAcceptanceSheet(reports->Context).Write(1, 0), kFalse);
    EXPECT_EQ(link->Folder.WorkFileNo, 1);
    EXPECT_EQ(state->GetFiberAcceptanceRowCount(), 2);

    // Cancelled at the second fibre: the first row stays, no statistics, the
    // sheet is saved and the rows cleared.
    int tests = 0;
    jobProgress.CancelStep = [&] { return ++tests > 2; };
    EXPECT_EQ(excel::FiberAcceptanceSheet(reports->Context).Write(1, 0), kTrue);
    EXPECT_EQ(state->GetFiberAcceptanceRowCount(), 0);
    const workbook::Worksheet s = Saved(1);
    EXPECT_EQ(s.Cells(9, 2).Text(), "F-01");
    EXPECT_EQ(s.Cells(10, 2).Text(), "");
    EXPECT_EQ(s.GetRange("RP03.2.TABULATE.ORIGIN").Text(), "");
}

}  // namespace
