// Sheet and cell operations on a copy of the shipped template.
#include <QFileInfo>

#include "excel/core/tests/excel_fixture.h"

namespace {

using excel::kFalse;
using excel::kTrue;
using excel_testing::ExcelTest;
using workbook::Border;

// Drives the sheet operations of the fixture's link on the template and checks the outcome in the
// cells, borders, sheet lists and saved file. SetUp opens EventTable before each test, and Ws()
// reaches whichever sheet the link currently holds, so a call that opens or selects another sheet
// also redirects later checks. Tests that need another starting point close the workbook first and
// then open the template again. Failures are seen through return values, thrown workbook::Error,
// or the messages collected in shown.
class SheetOpsTest : public ExcelTest {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs Ws() without an
    // open sheet.
    void SetUp() override { ASSERT_EQ(link->Sheets.OpenExcelSheet(Template(), "EventTable"), kTrue); }
    // Looked up anew on each call, so it follows SelectSheet and a reopened workbook; a sheet must
    // be open.
    workbook::Worksheet& Ws() { return *link->Sheets.ExcelSheet; }
};

TEST_F(SheetOpsTest, OpeningPicksTheSheetOrTheFirstAndFailureShowsTheComponentsText) {
    EXPECT_EQ(Ws().Name(), "EventTable");
    link->Sheets.CloseWorkbook();
    ASSERT_EQ(link->Sheets.OpenExcelSheet(Template(), ""), kTrue);
    EXPECT_EQ(Ws().Name(), "BothEndsMeasurement");
    link->Sheets.CloseWorkbook();
    // An unknown sheet name fails the whole open: no workbook is left behind, although the file
    // itself exists.
    EXPECT_EQ(link->Sheets.OpenExcelSheet(Template(), "NoSuchSheet"), kFalse);
    EXPECT_FALSE(link->Sheets.ExcelBook);
    EXPECT_EQ(link->Sheets.OpenExcelSheet(dir.filePath("missing.xltx"), ""), kFalse);
    // One message for each of the two failed opens. The assertion is fatal because shown[1] is
    // read next.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].Icon, excel::BoxIcon::None);
    EXPECT_FALSE(shown[1].Text.isEmpty());
}

TEST_F(SheetOpsTest, ValueSettersWriteBlanksAsTextAndOtherTextsAsNumbers) {
    struct Case {
        const char* text;
        bool number;
        const char* read;
    };
    // The order matters: the last case leaves -0.125 in row 30, column 3, which is read again
    // after the loop.
    const Case cases[] = {{" ", false, " "}, {"", false, ""}, {"12.5", true, "12.5"}, {"-0.125", true, "-0.125"}};
    for (const Case& c : cases) {
        link->Sheets.SetCellValue("RP07.A.IOR", c.text);
        EXPECT_EQ(Ws().GetRange("RP07.A.IOR").IsNumber(), c.number) << c.text;
        EXPECT_EQ(Ws().GetRange("RP07.A.IOR").Text(), c.read) << c.text;
        link->Sheets.SetCellsValue(30, 3, c.text);
        EXPECT_EQ(Ws().Cells(30, 3).IsNumber(), c.number) << c.text;
        EXPECT_EQ(Ws().Cells(30, 3).Text(), c.read) << c.text;
    }
    EXPECT_DOUBLE_EQ(Ws().Cells(30, 3).Number(), -0.125);
    // Text that is neither blank nor a number throws instead of being stored as text.
    EXPECT_THROW(link->Sheets.SetCellsValue(30, 3, "12,5 dB"), workbook::Error);
    EXPECT_THROW(link->Sheets.SetCellText("RP09.NOTHERE", "x"), workbook::Error);
    // Texts stay texts, even when they read as numbers.
    link->Sheets.SetCellsText(31, 3, "0012");
    // Stored as a number, "0012" would lose its leading zeros.
    EXPECT_FALSE(Ws().Cells(31, 3).IsNumber());
    link->Sheets.SetCellPair("RP07.CABLE", "North", "South");
    EXPECT_EQ(Ws().GetRange("RP07.CABLE").Text(), "North - South");
}

TEST_F(SheetOpsTest, ValueWithWarningGivesTheTextAndBoldsOnlyAWarnedValue) {
    struct Case {
        double value;
        std::int16_t on;
        const char* text;
        bool bold;
    };
    // With the limit 0.3, -0.5 is bold because its size 0.5 counts, not its sign, while 0.25 stays
    // below. The switch is on at -1 and off at 0.
    const Case cases[] = {
        {2147483647.0, -1, " ", false},  // the no-value: the fallback, never bold
        {-0.5, -1, "-0.5", true},
        {-0.5, 0, "-0.5", false},
        {0.25, -1, "0.25", false},
    };
    // Each case gets its own row, 40 to 43, so bold set by one case can't show up in the next.
    int row = 40;
    for (const Case& c : cases) {
        EXPECT_EQ(link->Sheets.SetValueWithWarning(c.value, row, 4, 0.3, c.on, " "), c.text) << c.value;
        EXPECT_EQ(Ws().Cells(row, 4).Bold(), c.bold) << c.value << " " << c.on;
        ++row;
    }
    EXPECT_EQ(excel::SheetOps::ValueOrBlank("2147483647", " "), " ");
    EXPECT_EQ(excel::SheetOps::ValueOrBlank("12.5", " "), "12.5");
}

TEST_F(SheetOpsTest, TemplateTextsByGroupAndIndex) {
    // Expected texts come from column A of the Template sheet, so the checks pin the row that a
    // group and index lead to: group 2 begins at row 4, group 3 at row 14.
    const auto row = [&](int r) { return link->Sheets.ExcelBook->Worksheets("Template").Cells(r, 1).Text(); };
    EXPECT_EQ(link->Sheets.GetTemplateText(2, 1), row(4));
    EXPECT_EQ(link->Sheets.GetTemplateText(3, 1), row(14));
    EXPECT_EQ(link->Sheets.GetTemplateText(1, 2), row(2));
    // Literal texts are needed as well, since two blank cells would also compare equal.
    EXPECT_EQ(link->Sheets.GetTemplateText(1, 1), "Return\nLoss");
    EXPECT_EQ(link->Sheets.GetTemplateText(3, 6), "End");
}

TEST_F(SheetOpsTest, CopyTemplateRowTakesTheModelRowOfItsStyle) {
    // Row 22 is the model for style 2 at column 7. Columns 7 to 10 get 107 to 110, so a copy
    // shifted by a column would show.
    for (int c = 7; c <= 10; ++c) Ws().Cells(22, c).SetValue(100.0 + c);
    Ws().Cells(22, 7).SetBold(true);
    link->Sheets.CopyTemplateRow(2, 20, 7);
    for (int c = 7; c <= 10; ++c) EXPECT_EQ(Ws().Cells(20, c).Text(), QString::number(100 + c)) << c;
    // The copy carries the format along with the values.
    EXPECT_TRUE(Ws().Cells(20, 7).Bold());
    link->Sheets.CopyTemplateRow(9, 25, 7);  // no such style
    EXPECT_EQ(Ws().Cells(25, 7).Text(), "");
}

TEST_F(SheetOpsTest, EventRowBorderOfSideBLastRow) {
    link->Sheets.SetEventRowBorder(1, 3, 7);
    const auto edge = [&](const char* range, int e) { return Ws().GetRange(range).Borders(e); };
    // M7:O7: hairline sides.
    EXPECT_EQ(edge("M7:O7", workbook::kEdgeLeft).Weight(), workbook::kHairline);
    EXPECT_EQ(edge("M7:O7", workbook::kEdgeRight).Weight(), workbook::kHairline);
    EXPECT_EQ(edge("M7:O7", workbook::kEdgeLeft).ColorIndex(), workbook::kColorIndexAutomatic);
    // K7: thin left, hairline right.
    EXPECT_EQ(edge("K7", workbook::kEdgeLeft).Weight(), workbook::kThin);
    EXPECT_EQ(edge("K7", workbook::kEdgeLeft).LineStyle(), workbook::kContinuous);
    EXPECT_EQ(edge("K7", workbook::kEdgeRight).Weight(), workbook::kHairline);
    // J7:P7: hairline top, thin bottom.
    EXPECT_EQ(edge("J7:P7", workbook::kEdgeTop).Weight(), workbook::kHairline);
    // The thin bottom closes the table under its last row, where the top edge stays hairline.
    EXPECT_EQ(edge("J7:P7", workbook::kEdgeBottom).Weight(), workbook::kThin);
    EXPECT_EQ(edge("J7:P7", workbook::kEdgeBottom).LineStyle(), workbook::kContinuous);
    // Side A is untouched.
    EXPECT_EQ(edge("C7", workbook::kEdgeLeft).LineStyle(), workbook::kLineStyleNone);

    // Styles 1 and 2 on side A; another style draws nothing.
    link->Sheets.SetRowBorder(1, 30);
    EXPECT_EQ(edge("B30:K30", workbook::kEdgeTop).Weight(), workbook::kThin);
    EXPECT_EQ(edge("B30:K30", workbook::kEdgeBottom).Weight(), workbook::kHairline);
    EXPECT_EQ(edge("J30", workbook::kEdgeRight).Weight(), workbook::kHairline);
    link->Sheets.SetEventRowBorder(0, 2, 31);
    EXPECT_EQ(edge("B31:H31", workbook::kEdgeTop).Weight(), workbook::kHairline);
    EXPECT_EQ(edge("G31", workbook::kEdgeRight).Weight(), workbook::kHairline);
    link->Sheets.SetEventRowBorder(0, 4, 33);
    // Row 33 has had no border call before, so a line here could only come from style 4.
    EXPECT_EQ(edge("C33", workbook::kEdgeLeft).LineStyle(), workbook::kLineStyleNone);
}

TEST_F(SheetOpsTest, SelectSheetIsCaseSensitiveAndFindsTheLastSheet) {
    EXPECT_EQ(link->Sheets.SelectSheet("ErrorFileList"), kTrue);  // the last of eleven
    EXPECT_EQ(Ws().Name(), "ErrorFileList");
    // A failed selection leaves the current sheet as it was.
    EXPECT_EQ(link->Sheets.SelectSheet("eventtable"), kFalse);
    EXPECT_EQ(Ws().Name(), "ErrorFileList");
    EXPECT_EQ(link->Sheets.ExistCellName("RP07.A.TR"), kFalse);  // on another sheet
    ASSERT_EQ(link->Sheets.SelectSheet("EventTable"), kTrue);
    EXPECT_EQ(link->Sheets.ExistCellName("RP07.A.TR"), kTrue);

    // The only sheet of its workbook.
    ASSERT_EQ(link->Sheets.DeleteOtherSheets("TraceSummary"), kTrue);
    // With one sheet left, the first and the last sheet are the same, the smallest case for the
    // search.
    EXPECT_EQ(link->Sheets.SelectSheet("TraceSummary"), kTrue);
}

TEST_F(SheetOpsTest, DeleteOtherSheetsKeepsTheNamedSheetOrTheLastOne) {
    ASSERT_EQ(link->Sheets.ExcelBook->SheetCount(), 11);
    EXPECT_EQ(link->Sheets.DeleteOtherSheets("FiberAcceptance"), kTrue);
    ASSERT_EQ(link->Sheets.ExcelBook->SheetCount(), 1);
    EXPECT_EQ(link->Sheets.ExcelBook->Worksheets(1).Name(), "FiberAcceptance");
    link->Sheets.CloseWorkbook();
    ASSERT_EQ(link->Sheets.OpenExcelSheet(Template(), ""), kTrue);
    // An unknown name still succeeds and leaves the last sheet, as a workbook can't be without
    // sheets.
    EXPECT_EQ(link->Sheets.DeleteOtherSheets("Nothing"), kTrue);
    ASSERT_EQ(link->Sheets.ExcelBook->SheetCount(), 1);
    EXPECT_EQ(link->Sheets.ExcelBook->Worksheets(1).Name(), "ErrorFileList");
}

TEST_F(SheetOpsTest, SavingWritesTheSheetAloneAndEndsTheInstance) {
    link->Sheets.SetCellText("RP07.A.FILENAME", "trace.sor");
    const QString path = dir.filePath("WorkFile1_0001.tmp");
    EXPECT_EQ(link->Sheets.SaveExcelSheetAs("EventTable", path), kTrue);
    EXPECT_FALSE(link->Sheets.ExcelBook);
    EXPECT_FALSE(link->Sheets.ExcelApp);
    // The link's own instance ended with the save, so the file is read back through a separate
    // one.
    workbook::Application app;
    workbook::Workbook saved = app.Open(path);
    EXPECT_EQ(saved.SheetCount(), 1);
    EXPECT_EQ(saved.Worksheets(1).GetRange("RP07.A.FILENAME").Text(), "trace.sor");
    EXPECT_TRUE(shown.empty());
}

TEST_F(SheetOpsTest, SavingWithoutAPathShows6912AndKeepsTheInstance) {
    EXPECT_EQ(link->Sheets.SaveExcelSheetAs("EventTable", ""), kFalse);
    // The workbook is closed even though the save failed; unlike after a successful save, the
    // application stays.
    EXPECT_FALSE(link->Sheets.ExcelBook);
    EXPECT_TRUE(link->Sheets.ExcelApp);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, Res(6912));
    EXPECT_EQ(shown[0].Icon, excel::BoxIcon::Warning);
}

TEST_F(SheetOpsTest, RowOperationsMoveAndClearCells) {
    // The marker's row tells each step: 20, then 21 after the inserted row, 22 after the cells
    // pushed down in columns 2 to 8, and 21 again once row 21 is deleted.
    Ws().Cells(20, 2).SetValue("below");
    link->Sheets.InsertRow(20);
    EXPECT_EQ(Ws().Cells(21, 2).Text(), "below");
    link->Sheets.InsertCellsDown(21, 2, 21, 8);
    EXPECT_EQ(Ws().Cells(22, 2).Text(), "below");
    link->Sheets.DeleteRows("21:21");
    EXPECT_EQ(Ws().Cells(21, 2).Text(), "below");
    Ws().Cells(16, 10).SetValue("b-side");
    Ws().Cells(17, 3).SetValue("a-side");
    // Side 1 clears column 10 but must leave side 0's column 3 alone, though both markers lie
    // within rows 16 to 18.
    link->Sheets.ClearColumns(1, 16, 18);
    EXPECT_EQ(Ws().Cells(16, 10).Text(), "");
    EXPECT_EQ(Ws().Cells(17, 3).Text(), "a-side");
    link->Sheets.ClearColumns(0, 16, 18);
    EXPECT_EQ(Ws().Cells(17, 3).Text(), "");
    double row = 0, column = 0;
    link->Sheets.GetCellPosition("RP07.B.TABULATE.ORIGIN", row, column);
    // The origin still reads row 16, since the rows inserted and deleted above all lay below it.
    EXPECT_EQ(row, 16);
    EXPECT_EQ(column, 10);
    link->Sheets.ClearEventArea();
    // Clearing the event area takes side B's name away while side A's remains.
    EXPECT_EQ(link->Sheets.ExistCellName("RP07.B.FILENAME"), kFalse);
    EXPECT_EQ(link->Sheets.ExistCellName("RP07.A.FILENAME"), kTrue);
}

}  // namespace
