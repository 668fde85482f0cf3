// The Both Ends Measurement sheet of one fibre and the Both Ends Measurement
// Splice Loss sheets of every splice, written from hand-made traces and read
// back from the saved work workbooks.
#include <QFileInfo>
#include <algorithm>
#include <functional>

#include "excel/core/tests/sheet_writer_fixture.h"
#include "report/core/tests/trace_builders.h"

namespace {

using excel::kFalse;
using excel::kTrue;
using report_testing::Pos;
using report_testing::SetTrace;

class BothEndsSheetTest : public excel_testing::SheetWriterTest {
protected:
    void SetUp() override {
        SheetWriterTest::SetUp();
        state->Job.ReportKind = report::kKindBothEnds;
        state->ReportFiberName[0] = QStringLiteral("fibre 7");
        NameSites("North", "South");
    }
    model::TraceRecord& AB() { return ws->WaveRec(0); }
    model::TraceRecord& BA() { return ws->WaveRec(4); }
    model::TraceRecord& Combined() { return state->Job.RepBothMeasRec[1]; }
    void Files() {
        model::StrToByte(QStringLiteral("ab.sor"), AB().FileName);
        model::StrToByte(QStringLiteral("ba.sor"), BA().FileName);
    }
    // A 10 km fibre with lines at 2 and 5 km: Count 3.
    void ThreeLines() {
        SetTrace(Combined(), {{0.0, 0, 0.05}, {2.0, 0, 0.15}, {5.0, 1, 0.25}, {10.0, 4, 0.5}}, 10.0);
        SetTrace(AB(), {{0.0}, {2.0, 0, 0.10}, {5.0, 1, 0.20, 45.0}, {10.0, 4, 0.7, 14.0}}, 10.0, 3.5);
        SetTrace(BA(), {{0.0}, {5.0, 1, 0.30, 44.0}, {8.0, 0, 0.18}, {10.0, 4, 0.6, 15.0}}, 10.0, 3.6);
        AB().Events[1].SectionLength = Pos(2.0);
        AB().Events[1].SectionLoss = 400;
        // The A->B trace was measured as reflectance: its column is never bold.
        AB().MeasMethod = 1;
        AB().Events[1].Height = model::kNoValue;
        AB().Events[2].Height = -45000;
        AB().TORLFlag = 2;
        AB().TotalReturnLoss = 33000;
        BA().TotalReturnLoss = 34123;
        Files();
    }
};

TEST_F(BothEndsSheetTest, ThreeLinesInsertTwoRowsBetweenTheEndRows) {
    ThreeLines();
    report::WarningSetting& w = state->ReportWaveSetting(1).Warning;
    w.SpliceLossOn = -1;
    w.SpliceLossValue = 0.15;
    w.ReturnLossOn = -1;
    w.ReturnLossValue = 30.0;
    EXPECT_EQ(reports->ExcelOutReport(2, 0), kTrue);
    EXPECT_EQ(link->Folder.WorkFileNo, 1);  // numbered by the caller
    const workbook::Worksheet s = Saved(2);
    EXPECT_EQ(s.Name(), "BothEndsMeasurement");

    EXPECT_EQ(s.GetRange("RP01.FIBERNAME").Text(), "File:fibre 7");
    EXPECT_EQ(s.GetRange("RP01.CABLE").Text(), "North - South");
    EXPECT_EQ(s.GetRange("RP01.WL").Text(), "1550");
    EXPECT_EQ(s.GetRange("RP01.FILENAME.A_B").Text(), "ab.sor");
    EXPECT_EQ(s.GetRange("RP01.FILENAME.B_A").Text(), "ba.sor");
    EXPECT_EQ(s.GetRange("RP01.SITE.A_B").Text(), "North->South");
    EXPECT_EQ(s.GetRange("RP01.SITE.B_A").Text(), "South->North");
    // Blanks 4 right of FIBERNO (D2), 11 right of CABLE (C3), 4 right of the sites (H5, H6).
    for (const char* cell : {"H2", "N3", "L5", "L6"}) EXPECT_EQ(s.GetRange(cell).Text(), " ") << cell;
    EXPECT_EQ(s.GetRange("RP01.A.EVTPOS.UNIT").Text(), "(km)");
    EXPECT_EQ(s.GetRange("RP01.B.FIBERLOSS.UNIT").Text(), "(dB/km)");
    // The English texts of reflectance and return loss are the same.
    EXPECT_EQ(s.GetRange("RP01.A.RETURNLOSS.ITEM").Text(), "Return\nLoss");
    EXPECT_EQ(s.GetRange("RP01.B.RETURNLOSS.ITEM").Text(), "Return\nLoss");

    // Row 0 (sheet row 10): only the B->A end, no number, no average.
    EXPECT_EQ(s.Cells(10, 2).Text(), "");
    EXPECT_EQ(s.Cells(10, 3).Text(), "");
    EXPECT_EQ(s.Cells(10, 8).Text(), "End");
    EXPECT_EQ(s.Cells(10, 9).Text(), "10.00000");
    EXPECT_EQ(s.Cells(10, 10).Text(), " ");  // an end has no splice loss
    EXPECT_EQ(s.Cells(10, 13).Text(), "");
    // Lines 1 and 2 (rows 11, 12): plain numbers, both groups and the average.
    EXPECT_EQ(s.Cells(11, 2).Text(), "1");
    EXPECT_EQ(s.Cells(12, 2).Text(), "2");
    EXPECT_EQ(s.Cells(11, 4).Text(), "2.00000");  // no aligning blank
    EXPECT_TRUE(s.Cells(11, 5).IsNumber());
    EXPECT_DOUBLE_EQ(s.Cells(11, 5).Number(), 0.10);
    EXPECT_FALSE(s.Cells(11, 5).Bold());
    EXPECT_NEAR(s.Cells(11, 6).Number(), 0.2, 1e-4);  // 0.4 dB over 2 km
    EXPECT_EQ(s.Cells(11, 7).Text(), " ");            // no reflectance
    EXPECT_EQ(s.Cells(11, 9).Text(), "8.00000");
    EXPECT_DOUBLE_EQ(s.Cells(11, 10).Number(), 0.18);
    EXPECT_TRUE(s.Cells(11, 10).Bold());
    EXPECT_EQ(s.Cells(11, 11).Text(), " ");  // no section before the event
    EXPECT_DOUBLE_EQ(s.Cells(11, 13).Number(), 0.15);
    EXPECT_FALSE(s.Cells(11, 13).Bold());  // at the limit
    EXPECT_DOUBLE_EQ(s.Cells(12, 7).Number(), -45.0);
    EXPECT_FALSE(s.Cells(12, 7).Bold());  // a reflectance
    EXPECT_DOUBLE_EQ(s.Cells(12, 12).Number(), 44.0);
    EXPECT_TRUE(s.Cells(12, 12).Bold());
    EXPECT_EQ(s.Cells(11, 2).Borders(workbook::kEdgeTop).Weight(), workbook::kHairline);
    // The B end (row 13, the template's last table row): number and A->B only.
    EXPECT_EQ(s.Cells(13, 2).Text(), "3");
    EXPECT_EQ(s.Cells(13, 3).Text(), "End");
    EXPECT_EQ(s.Cells(13, 8).Text(), "");
    EXPECT_EQ(s.Cells(13, 13).Text(), "");

    // Totals two rows lower than in the template.
    EXPECT_EQ(s.Cells(14, 2).Text(), "Column Average");
    EXPECT_EQ(s.GetRange("RP01.A.CAVG.SPLICE").Row(), 14);
    EXPECT_NEAR(s.GetRange("RP01.A.CAVG.SPLICE").Number(), 0.15, 1e-12);
    EXPECT_DOUBLE_EQ(s.GetRange("RP01.A.TOTALLOSS").Number(), 3.5);
    EXPECT_DOUBLE_EQ(s.GetRange("RP01.B.TOTALLOSS").Number(), 3.6);
    EXPECT_NEAR(s.GetRange("RP01.AB.CAVG.SPLICE").Number(), 0.2, 1e-12);
    EXPECT_EQ(s.GetRange("RP01.A.TRL").Text(), "<33.000");
    EXPECT_EQ(s.GetRange("RP01.B.TRL").Text(), "34.123");
    EXPECT_FALSE(s.GetRange("RP01.B.TRL").IsNumber());

    // The Japanese headings tell the reflectance column from the return loss.
    QFile::remove(services.SettingsPath);
    lang = 10000;
    EXPECT_EQ(reports->ExcelOutReport(3, 0), kTrue);
    const workbook::Worksheet j = Saved(3);
    EXPECT_EQ(j.GetRange("RP01.A.RETURNLOSS.ITEM").Text(), QString::fromUtf8("反射\n率"));
    EXPECT_EQ(j.GetRange("RP01.B.RETURNLOSS.ITEM").Text(), QString::fromUtf8("反射\n減衰量"));
}

TEST_F(BothEndsSheetTest, OneLineAndNoLine) {
    // Count 1: the two end rows without an inserted row. The B->A row 1 is
    // an empty end cell; its heading follows the trace (return loss).
    SetTrace(Combined(), {{0.0}, {10.0, 4}}, 10.0);
    SetTrace(AB(), {{0.0}, {10.0, 4, 0.7, 14.0}}, 10.0, 3.0);
    SetTrace(BA(), {{0.0}, {10.0, 4, 0.6, 15.0}}, 10.0, 3.1);
    Files();
    EXPECT_EQ(excel::BothEndsSheet(reports->Context).Write(1, 0), kTrue);
    workbook::Worksheet s = Saved(1);
    EXPECT_EQ(s.GetRange("RP01.B.RETURNLOSS.ITEM").Text(), "Return\nLoss");
    EXPECT_EQ(s.Cells(10, 8).Text(), "End");
    EXPECT_EQ(s.Cells(11, 2).Text(), "1");
    EXPECT_EQ(s.Cells(11, 3).Text(), "End");
    EXPECT_EQ(s.GetRange("RP01.A.TOTALLOSS").Row(), 13);
    EXPECT_DOUBLE_EQ(s.GetRange("RP01.A.TOTALLOSS").Number(), 3.0);

    // A B->A trace without events leaves the A end's cells empty, not zeros.
    BA().EventCount = 0;
    EXPECT_EQ(excel::BothEndsSheet(reports->Context).Write(3, 0), kTrue);
    s = Saved(3);
    for (int column = 8; column <= 12; ++column) EXPECT_EQ(s.Cells(10, column).Text(), "") << column;
    EXPECT_EQ(s.Cells(11, 3).Text(), "End");

    // Count 0: header cells only, rows 7 to 14 cleared, no totals.
    Combined().ZeroOffset = Pos(11.0);
    EXPECT_EQ(excel::BothEndsSheet(reports->Context).Write(2, 0), kTrue);
    s = Saved(2);
    EXPECT_EQ(s.GetRange("RP01.FILENAME.A_B").Text(), "ab.sor");
    for (int row = 7; row <= 14; ++row)
        for (int column = 2; column <= 13; ++column) EXPECT_EQ(s.Cells(row, column).Text(), "") << row << "," << column;
    EXPECT_EQ(s.Cells(7, 2).Borders(workbook::kEdgeTop).LineStyle(), workbook::kLineStyleNone);
}

TEST_F(BothEndsSheetTest, CancelBeforeStartWritesNothingAndDuringTheTableSavesWithoutTotals) {
    ThreeLines();
    jobProgress.CancelStep = [] { return true; };
    EXPECT_EQ(excel::BothEndsSheet(reports->Context).Write(1, 0), kFalse);
    EXPECT_FALSE(QFileInfo::exists(link->Folder.GetWorkFileName(1, 1)));

    // Cancelled at the second table row: the end row stays, the rest and the
    // totals are not written, the sheet is saved.
    int tests = 0;
    jobProgress.CancelStep = [&] { return ++tests > 3; };
    EXPECT_EQ(excel::BothEndsSheet(reports->Context).Write(1, 0), kTrue);
    const workbook::Worksheet s = Saved(1);
    EXPECT_EQ(s.Cells(10, 8).Text(), "End");
    EXPECT_EQ(s.Cells(11, 2).Text(), "");
    EXPECT_EQ(s.GetRange("RP01.A.TOTALLOSS").Text(), "");
}

class BothEndsSpliceSheetTest : public excel_testing::SheetWriterTest {
protected:
    void SetUp() override {
        SheetWriterTest::SetUp();
        state->Job.ReportKind = report::kKindBothEndsSpliceLoss;
        NameSites("North", "South");
        jobProgress.SpliceStep = [this](const QString& t) { splices << t; };
    }
    // A fibre of the 10 km cable with splices at 2, 5 and 7 km; without an
    // A->B event at 5 km when asked.
    void Fiber(const char* name, double lossAB, bool gapAt5 = false) {
        state->ReportFiberName[0] = QString::fromLatin1(name);
        SetTrace(state->Job.RepBothSpliceRec[1], {{2.0}, {5.0}, {7.0}, {10.0, 4}}, 10.0);
        if (gapAt5)
            SetTrace(ws->WaveRec(0), {{2.0, 0, lossAB}, {7.0, 0, lossAB}, {10.0, 4}}, 10.0);
        else
            SetTrace(ws->WaveRec(0), {{2.0, 0, lossAB}, {5.0, 0, lossAB}, {7.0, 0, lossAB}, {10.0, 4}}, 10.0);
        SetTrace(ws->WaveRec(4), {{3.0, 0, 0.2}, {5.0, 0, 0.2}, {8.0, 0, 0.2}, {10.0, 4}}, 10.0);
        SetTrace(state->Job.RepBothMeasRec[1], {{2.0, 0, 0.15}, {5.0, 0, 0.15}, {7.0, 0, 0.15}, {10.0, 4}}, 10.0);
        state->AddBothEndsMeasSpliceLossRow(0);
    }
    QStringList splices;
};

TEST_F(BothEndsSpliceSheetTest, OneWorkbookPerSpliceWithTheFibresAndStatistics) {
    report::WarningSetting& w = state->ReportWaveSetting(1).Warning;
    w.SpliceLossOn = -1;
    w.SpliceLossValue = 0.25;
    Fiber("A", 0.1);
    Fiber("B", 0.3, true);
    ASSERT_EQ(state->GetBothEndsMeasSpliceLossSpliceCount(), 3);
    EXPECT_EQ(reports->ExcelOutReport(1, 0), kTrue);
    EXPECT_EQ(splices, (QStringList{"No. 01 /  03        ", "No. 02 /  03        ", "No. 03 /  03        "}));
    EXPECT_EQ(progress,
              (QStringList{"(0001/0002)", "(0002/0002)", "(0001/0002)", "(0002/0002)", "(0001/0002)", "(0002/0002)"}));

    // Five decimals and the unit; the distance from Site B comes from
    // positions in whole units, so its last digit is not compared.
    const char* distA[] = {"2.00000 km", "5.00000 km", "7.00000 km"};
    const char* distB[] = {"8.0000", "5.0000", "3.0000"};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const workbook::Worksheet s = Saved(n);
        EXPECT_EQ(s.Name(), "B-SpliceLossReport");
        EXPECT_EQ(s.GetRange("RP06.SPLICENO").Text(), QString::number(n));
        EXPECT_EQ(s.GetRange("RP06.WL").Text(), "1550");
        EXPECT_EQ(s.GetRange("RP06.CABLE").Text(), "North-South");
        EXPECT_EQ(s.GetRange("RP06.SITE.A").Text(), "North");
        EXPECT_EQ(s.GetRange("RP06.SITE.B").Text(), "South");
        EXPECT_EQ(s.GetRange("RP06.SPLICE_AITEA").Text(), distA[n - 1]);
        const QString siteB = s.GetRange("RP06.SPLICE_SITEB").Text();
        EXPECT_TRUE(siteB.startsWith(distB[n - 1]) && siteB.endsWith(" km") && siteB.size() == 10)
            << siteB.toStdString();
        // Blanks 8 right of CABLE (C4) and the distances (F6, F7).
        for (const char* cell : {"K4", "N6", "N7"}) EXPECT_EQ(s.GetRange(cell).Text(), " ") << cell;
        EXPECT_EQ(s.GetRange("RP06.A.FIBERNAME").Text(), "File");

        // Fibre rows 11 and 12 (one inserted), an empty row, then Average, Min, Max.
        EXPECT_EQ(s.Cells(11, 2).Text(), "A");
        EXPECT_EQ(s.Cells(12, 2).Text(), "B");
        EXPECT_DOUBLE_EQ(s.Cells(11, 3).Number(), 0.1);
        EXPECT_FALSE(s.Cells(11, 3).Bold());
        EXPECT_DOUBLE_EQ(s.Cells(11, 4).Number(), 0.2);
        EXPECT_NEAR(s.Cells(11, 5).Number(), 0.15, 1e-12);
        if (n == 2) {
            EXPECT_EQ(s.Cells(12, 3).Text(), " ");  // no A->B event at this splice
            EXPECT_FALSE(s.Cells(12, 3).Bold());
        } else {
            EXPECT_DOUBLE_EQ(s.Cells(12, 3).Number(), 0.3);
            EXPECT_TRUE(s.Cells(12, 3).Bold());
        }
        EXPECT_EQ(s.Cells(13, 2).Text(), "");
        EXPECT_EQ(s.Cells(13, 3).Text(), "");
        EXPECT_EQ(s.Cells(14, 2).Text(), "Average");
        EXPECT_EQ(s.Cells(16, 2).Text(), "Max");
        EXPECT_NEAR(s.Cells(14, 4).Number(), 0.2, 1e-12);
        EXPECT_DOUBLE_EQ(s.Cells(15, 3).Number(), 0.1);
        EXPECT_DOUBLE_EQ(s.Cells(16, 3).Number(), n == 2 ? 0.1 : 0.3);
        // The last fibre row carries the model row's thin bottom rule.
        EXPECT_EQ(s.Cells(12, 3).Borders(workbook::kEdgeBottom).Weight(), workbook::kThin);
        EXPECT_EQ(s.Cells(11, 3).Borders(workbook::kEdgeBottom).Weight(), workbook::kHairline);
    }
    EXPECT_FALSE(QFileInfo::exists(link->Folder.GetWorkFileName(1, 4)));
}

TEST_F(BothEndsSpliceSheetTest, ADistanceFromSiteBWithoutFibreEndIsLeftEmpty) {
    state->ReportFiberName[0] = QStringLiteral("A");
    SetTrace(state->Job.RepBothSpliceRec[1], {{2.0}, {10.0, 4}}, 10.0);
    SetTrace(ws->WaveRec(0), {{2.0, 0, 0.1}, {10.0, 4}}, 10.0);
    SetTrace(ws->WaveRec(4), {{8.0, 0, 0.2}, {10.0, 4}}, 10.0);
    SetTrace(state->Job.RepBothMeasRec[1], {{2.0, 0, 0.15}, {10.0, 4}});  // no fibre end
    state->AddBothEndsMeasSpliceLossRow(0);
    EXPECT_EQ(excel::BothEndsSpliceSheet(reports->Context).Write(1, 0), kTrue);
    const workbook::Worksheet s = Saved(1);
    EXPECT_EQ(s.GetRange("RP06.SPLICE_AITEA").Text(), "2.00000 km");
    EXPECT_EQ(s.GetRange("RP06.SPLICE_SITEB").Text(), "");
}

TEST_F(BothEndsSpliceSheetTest, WithoutSplicesOrFibresOneWorkbookWithoutTable) {
    struct Case {
        const char* what;
        std::function<void()> fill;
    };
    const Case cases[] = {
        {"a reference without splices",
         [&] {
             state->ReportFiberName[0] = QStringLiteral("A");
             SetTrace(state->Job.RepBothSpliceRec[1], {{10.0, 4}}, 10.0);
             SetTrace(ws->WaveRec(0), {{10.0, 4}}, 10.0);
             SetTrace(ws->WaveRec(4), {{10.0, 4}}, 10.0);
             SetTrace(state->Job.RepBothMeasRec[1], {{10.0, 4}}, 10.0);
             state->AddBothEndsMeasSpliceLossRow(0);
         }},
        // Every fibre passed over: the splice count of the list stays.
        {"splices but no fibre row",
         [&] {
             Fiber("A", 0.1);
             state->ClearBothEndsMeasSpliceLossRows();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state->ClearBothEndsMeasSpliceLossRows();
        c.fill();
        EXPECT_EQ(excel::BothEndsSpliceSheet(reports->Context).Write(1, 0), kTrue);
        const workbook::Worksheet s = Saved(1);
        EXPECT_EQ(s.GetRange("RP06.SPLICENO").Text(), "1");
        EXPECT_EQ(s.GetRange("RP06.WL").Text(), "1550");
        // Rows 4 to 16 are gone with their names.
        EXPECT_THROW(s.GetRange("RP06.CABLE").Text(), workbook::Error);
        EXPECT_THROW(s.GetRange("RP06.A.TABULATE.ORIGIN").Text(), workbook::Error);
        for (int row = 4; row <= 16; ++row) EXPECT_EQ(s.Cells(row, 2).Text(), "") << row;
        EXPECT_FALSE(QFileInfo::exists(link->Folder.GetWorkFileName(1, 2)));
    }
}

TEST_F(BothEndsSpliceSheetTest, CancelBeforeASpliceStopsTheSeries) {
    Fiber("A", 0.1);
    int tests = 0;
    // The first splice's start and its four table rows pass; the second
    // splice's start sees the cancel.
    jobProgress.CancelStep = [&] { return ++tests > 5; };
    EXPECT_EQ(excel::BothEndsSpliceSheet(reports->Context).Write(1, 0), kFalse);
    EXPECT_TRUE(QFileInfo::exists(link->Folder.GetWorkFileName(1, 1)));
    EXPECT_FALSE(QFileInfo::exists(link->Folder.GetWorkFileName(1, 2)));
}

TEST_F(BothEndsSheetTest, TemplateChecksOfTheThreeSheets) {
    ASSERT_EQ(link->Sheets.OpenExcelSheet(Template(), ""), kTrue);
    EXPECT_EQ(excel::BothEndsSheet(reports->Context).CheckTemplate(), kTrue);
    EXPECT_EQ(excel::BothEndsSpliceSheet(reports->Context).CheckTemplate(), kTrue);
    EXPECT_EQ(excel::FiberAcceptanceSheet(reports->Context).CheckTemplate(), kTrue);
    link->Sheets.CloseWorkbook();
    // A template whose sheet lacks its last name fails the check.
    for (const char* name : {"RP01.AB.CAVG.SPLICE", "RP06.A.AVEMINMAX.ORIGIN", "RP03.2.TABULATE.ORIGIN"}) {
        SCOPED_TRACE(name);
        QTemporaryDir other;
        ASSERT_TRUE(excel_testing::MakeTemplates(other.path(), [name](const QString& line) {
            return line.startsWith(QStringLiteral("name %1 ").arg(QLatin1String(name)));
        }));
        ASSERT_EQ(link->Sheets.OpenExcelSheet(other.path() + "/Template_E.xltx", ""), kTrue);
        const std::int16_t checks[] = {excel::BothEndsSheet(reports->Context).CheckTemplate(),
                                       excel::BothEndsSpliceSheet(reports->Context).CheckTemplate(),
                                       excel::FiberAcceptanceSheet(reports->Context).CheckTemplate()};
        const int failed = static_cast<int>(std::count(std::begin(checks), std::end(checks), kFalse));
        EXPECT_EQ(failed, 1);
        link->Sheets.CloseWorkbook();
    }
}

}  // namespace
