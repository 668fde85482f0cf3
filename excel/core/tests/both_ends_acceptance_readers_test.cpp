// The Both Ends Measurement, Both Ends Measurement Splice Loss and Fiber
// Acceptance work workbooks as other programs read them: python3-openpyxl
// reads the named cells and table rows back (skipped with a message where it
// is missing), LibreOffice converts them to PDF.
#include <QJsonObject>

#include "excel/core/tests/readers_fixture.h"
#include "excel/core/tests/sheet_writer_fixture.h"
#include "report/core/tests/trace_builders.h"

namespace {

using excel::kTrue;
using report_testing::SetTrace;

// Gives each test three work workbooks written through the sheet writers from one hand-made fibre.
// One test reads them back with the project's own reader, checks key figures, and then has
// openpyxl compared with that reading, so an error shared by both readers still shows. The other
// hands the same files to LibreOffice. SetUp asserts every write, so a failed one ends the test
// before its body runs.
class KindReadersTest : public excel_testing::SheetWriterTest {
protected:
    void SetUp() override {
        SheetWriterTest::SetUp();
        NameSites("North", "South");
        state->ReportFiberName[0] = QStringLiteral("fibre 1");
        // One 10 km fibre with splices at 2 and 5 km, seen from both ends.
        SetTrace(state->Job.RepBothSpliceRec[1], {{2.0}, {5.0}, {10.0, 4}}, 10.0);
        SetTrace(state->Job.RepBothMeasRec[1], {{0.0}, {2.0, 0, 0.15}, {5.0, 1, 0.25}, {10.0, 4}}, 10.0, 3.55);
        SetTrace(ws->WaveRec(0), {{0.0}, {2.0, 0, 0.10}, {5.0, 1, 0.20, 45.0}, {10.0, 4, 0.7, 14.0}}, 10.0, 3.5);
        // Positions of this direction count from the B end: 8 km here is the splice 2 km from A
        // (10 - 8), while 5 km is the middle from either side.
        SetTrace(ws->WaveRec(4), {{0.0}, {5.0, 1, 0.30, 44.0}, {8.0, 0, 0.18}, {10.0, 4, 0.6, 15.0}}, 10.0, 3.6);
        model::StrToByte(QStringLiteral("ab.sor"), ws->WaveRec(0).FileName);
        model::StrToByte(QStringLiteral("ba.sor"), ws->WaveRec(4).FileName);

        state->Job.ReportKind = report::kKindBothEnds;
        ASSERT_EQ(reports->ExcelOutReport(5, 0), kTrue);
        bothEnds = link->Folder.GetWorkFileName(1, 5);
        state->Job.ReportKind = report::kKindBothEndsSpliceLoss;
        // The splice loss and acceptance sheets take their fibres from rows gathered in the state,
        // so the row is added before the write.
        state->AddBothEndsMeasSpliceLossRow(0);
        ASSERT_EQ(reports->ExcelOutReport(1, 0), kTrue);
        spliceLoss = link->Folder.GetWorkFileName(1, 1);
        state->Job.ReportKind = report::kKindFiberAcceptance;
        state->AddFiberAcceptanceRow(0);
        // This kind takes its file number from WorkFileNo, not from the first argument. The splice
        // run writes one workbook per splice, here numbers 1 and 2, so 5 and 7 stay clear of them.
        link->Folder.WorkFileNo = 7;
        ASSERT_EQ(reports->ExcelOutReport(1, 0), kTrue);
        acceptance = link->Folder.GetWorkFileName(1, 7);
    }

    QString bothEnds, spliceLoss, acceptance;
};

TEST_F(KindReadersTest, OpenpyxlReadsTheFiguresAsWritten) {
    if (!excel_testing::HaveOpenpyxl()) GTEST_SKIP() << excel_testing::kNoOpenpyxl;
    using excel_testing::SheetCells;
    const QJsonObject both = SheetCells(bothEnds, {"RP01.A.TOTALLOSS", "RP01.B.TRL"}, 1, 16, 13);
    const QJsonObject splice = SheetCells(spliceLoss, {"RP06.SPLICE_AITEA"}, 1, 15, 5);
    const QJsonObject accept = SheetCells(acceptance, {"RP03.CABLE"}, 1, 13, 11);
    // The figures of the printed reports, before comparing readers.
    const auto cell = [](const QJsonObject& sheet, const char* address) -> QJsonValue {
        // An absent address yields an undefined value, read as an empty text or 0, which fails the
        // checks below.
        return sheet["cells"].toObject().value(QLatin1String(address));
    };
    EXPECT_EQ(cell(both, "C5").toString(), "ab.sor");
    EXPECT_EQ(cell(both, "B11").toString(), "1");
    EXPECT_DOUBLE_EQ(cell(both, "E11").toDouble(), 0.10);
    EXPECT_DOUBLE_EQ(cell(both, "J11").toDouble(), 0.18);
    // Three lines insert two rows, which moves the total loss from row 13 to 15.
    EXPECT_DOUBLE_EQ(cell(both, "E15").toDouble(), 3.5);
    EXPECT_EQ(cell(splice, "B11").toString(), "fibre 1");
    EXPECT_DOUBLE_EQ(cell(splice, "C11").toDouble(), 0.10);
    // A single fibre inserts no row: fibre in 11, blank 12, average in 13, equal to the fibre's
    // own 0.15.
    EXPECT_DOUBLE_EQ(cell(splice, "E13").toDouble(), 0.15);
    EXPECT_EQ(cell(accept, "B9").toString(), "fibre 1");
    EXPECT_NEAR(cell(accept, "C9").toDouble(), 3.55, 1e-12);
    EXPECT_DOUBLE_EQ(cell(accept, "D11").toDouble(), 3.5);

    excel_testing::ExpectOpenpyxlReads(dir.path(),
                                       QJsonObject{{bothEnds, both}, {spliceLoss, splice}, {acceptance, accept}});
}

TEST_F(KindReadersTest, LibreOfficeConvertsTheSheetsToPdf) {
    excel_testing::ExpectLibreOfficeConverts(dir.path(), {bothEnds, spliceLoss, acceptance});
}

}  // namespace
