// The splice-loss summary sheets copied onto the report sheet in column
// chunks. The work sheet made here holds in every used cell its own address,
// so each report cell shows where it was copied from.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "excel/core/tests/divide_fixture.h"
#include "excel/core/tests/excel_fixture.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "testsupport/qt_app.h"

namespace {

using excel::ReportDivide;
using excel_testing::Address;

// A work sheet of `splices` splice columns from C and `fibres` rows from row
// 10: header rows 1-6, headings in rows 7-9 (row 7 blank right of the
// splices), four heading and five table columns right of the splices, one
// blank row under the table and five closing rows. Each used cell holds the
// mark and its own address.
void MakeSpliceWorkSheet(workbook::Application& app, const QString& path, int splices, int fibres,
                         const QString& mark = QString()) {
    workbook::Workbook book = app.Add();
    workbook::Worksheet s = book.Worksheets(1);
    const int last = 2 + splices;
    const auto put = [&](int r, int c) { s.Cells(r, c).SetValue(mark + Address(r, c)); };
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 15; ++c) put(r, c);
    for (int c = 3; c <= last; ++c) put(7, c);
    put(8, 2);
    for (int r = 8; r <= 9; ++r)
        for (int c = 3; c <= last + 4; ++c) put(r, c);
    for (int r = 10; r < 10 + fibres; ++r)
        for (int c = 1; c <= last + 5; ++c) put(r, c);
    for (int r = 10 + fibres + 1; r <= 10 + fibres + 5; ++r)
        for (int c = 1; c <= last + 4; ++c) put(r, c);
    book.SaveAs(path);
}

class SpliceChunksTest : public excel_testing::DivideSheetTest {
protected:
    SpliceChunksTest() {
        d.DivideKind = 5;
        d.HeaderBlock = {1, 1, 6, 15};
        d.RowsPerPage = 45;
        d.LineLimit = 28;
        d.SpecialRowOffset = 1;
        d.SpecialRowHeight = 13;
        d.ContentMode = 1;
    }

    void WorkSheet(int splices, int fibres) {
        const QString path =
            dir.filePath(QStringLiteral("WorkFile1_%1.tmp").arg(d.TableFileCount + 1, 4, 10, QChar('0')));
        MakeSpliceWorkSheet(*link.Sheets.ExcelApp, path, splices, fibres);
        d.TableFiles.push_back(path);
        d.TableFileCount = static_cast<int>(d.TableFiles.size());
    }

    QString At(int row, int column) { return d.DstSheet->Cells(row, column).Text(); }
    // Report cells and the source addresses they must show ("" blank).
    void Expect(const std::vector<std::tuple<int, int, QString>>& cells) {
        for (const auto& [row, column, text] : cells)
            EXPECT_EQ(At(row, column), text) << "report cell " << Address(row, column).toStdString();
    }
};

TEST_F(SpliceChunksTest, FifteenSplicesGoInChunksOfSevenSevenAndOne) {
    WorkSheet(15, 3);
    divide.Chunks.CopySpliceTable(1);
    // clang-format off
    Expect({
        // Page header, then chunk 1 (C..I): headings, the row titles' title,
        // rows, and its closing rows; nothing of the columns right of Q.
        {1, 1, "A1"}, {6, 15, "O6"}, {7, 3, "C7"}, {7, 9, "I7"}, {7, 10, ""}, {8, 2, "B8"}, {10, 1, "A10"},
        {12, 9, "I12"}, {12, 10, ""}, {13, 3, ""}, {14, 3, "C14"}, {16, 9, "I16"}, {14, 2, "B14"}, {18, 2, "B18"},
        // Chunk 2 (J..P) one empty row below, without a page header.
        {17, 3, ""}, {18, 3, "J7"}, {18, 9, "P7"}, {19, 2, "B8"}, {21, 3, "J10"}, {23, 1, "A12"},
        {25, 3, "J14"}, {25, 10, ""},
        // Chunk 3 (Q) with the columns right of it: four heading, five table
        // and four closing columns.
        {29, 3, "Q7"}, {30, 4, "R8"}, {30, 7, "U8"}, {30, 8, ""}, {32, 3, "Q10"}, {32, 8, "V10"}, {34, 8, "V12"},
        {36, 3, "Q14"}, {36, 4, "R14"}, {38, 7, "U16"}, {40, 2, "B18"},
    });
    // clang-format on
    EXPECT_EQ(d.DstRow, 46);
    EXPECT_TRUE(BreakAbove(46));
    EXPECT_EQ(d.DividePageNo, 2);
    EXPECT_EQ(d.LineCounter, 1);
    EXPECT_EQ(link.Sheets.ExcelApp->WorkbookCount(), 1) << "the work workbook is closed";
}

TEST_F(SpliceChunksTest, PageTakesNoFurtherChunkOnceTwelveLinesAreUsed) {
    struct Case {
        int fibres, secondChunkRow;
    };
    // 11 rows: 2 x 11 + 5 fits in 28 lines; 12 rows do not.
    for (const Case c : {Case{11, 26}, Case{12, 52}}) {
        SCOPED_TRACE(c.fibres);
        d.DstBook = link.Sheets.ExcelApp->Add();
        d.DstSheet = d.DstBook->Worksheets(1);
        d.DstRow = 1;
        d.DividePageNo = 1;
        d.LineCounter = 1;
        d.TableFiles.clear();
        d.TableFileCount = 0;
        WorkSheet(8, c.fibres);
        divide.Chunks.CopySpliceTable(1);
        EXPECT_EQ(At(c.secondChunkRow, 3), "J7");
        EXPECT_EQ(At(46, 1), c.fibres == 12 ? "A1" : "");
        EXPECT_EQ(BreakAbove(46), true);
        EXPECT_EQ(d.DstRow, c.fibres == 11 ? 46 : 91);
    }
}

TEST_F(SpliceChunksTest, RowsPastThePageLimitGoOnWithAllChunksFromColumnC) {
    // 40 rows, 8 splices: rows 10-37 in chunks C..I and J on pages 1 and 2,
    // rows 38-49 in both chunks on pages 3 and 4 (12 rows fill a page).
    WorkSheet(8, 40);
    divide.Chunks.CopySpliceTable(1);
    // clang-format off
    Expect({
        {7, 3, "C7"},    {10, 3, "C10"},   {37, 9, "I37"},  {38, 3, ""},                        // page 1
        {46, 1, "A1"},   {52, 3, "J7"},    {55, 3, "J10"},  {82, 4, "K37"},                     // page 2
        {91, 1, "A1"},   {100, 3, "C38"},  {111, 9, "I49"}, {113, 3, "C51"}, {113, 2, "B51"},   // page 3
        {136, 1, "A1"},  {145, 3, "J38"},  {145, 4, "K38"},                                     // page 4
        {156, 1, "A49"},   {158, 3, "J51"},   {158, 4, "K51"},  {160, 7, "N53"},
    });
    // clang-format on
    for (int row : {46, 91, 136, 181}) EXPECT_TRUE(BreakAbove(row)) << row;
    EXPECT_EQ(d.DstRow, 181);
    EXPECT_EQ(d.DividePageNo, 5);
}

TEST_F(SpliceChunksTest, RowsEndingAtThePageLimitKeepTheirClosingRows) {
    // 28 rows fill the page exactly; the closing rows follow under the
    // header of the next page, with the headings of their columns.
    WorkSheet(3, 28);
    divide.Chunks.CopySpliceTable(1);
    // clang-format off
    Expect({
        {37, 3, "C37"}, {38, 3, ""},                                     // page 1
        {46, 1, "A1"}, {52, 3, "C7"}, {52, 6, ""}, {53, 6, "F8"},         // page 2
        {53, 2, "B8"}, {55, 3, ""}, {56, 2, "B39"}, {56, 5, "E39"}, {56, 6, "F39"}, {58, 9, "I41"},
    });
    // clang-format on
    EXPECT_TRUE(BreakAbove(91));
    EXPECT_EQ(d.DstRow, 91);
    EXPECT_EQ(d.DividePageNo, 3);

    // The first of two chunks keeps its closing rows the same way, before
    // the second chunk's page.
    WorkSheet(8, 28);
    divide.Chunks.CopySpliceTable(2);
    // clang-format off
    Expect({{91, 1, "A1"}, {97, 3, "C7"}, {136, 1, "A1"}, {146, 3, "C39"}, {143, 10, ""}, {181, 1, "A1"},
            {187, 3, "J7"}, {190, 3, "J10"}, {226, 1, "A1"}, {236, 3, "J39"}, {236, 4, "K39"}});
    // clang-format on
    EXPECT_EQ(d.DstRow, 271);
}

TEST_F(SpliceChunksTest, TableEndingOnALaterPageIsFollowedByOneBreak) {
    // The second wavelength's table begins on page 2 and ends on page 2: one
    // break, the page counted once.
    WorkSheet(3, 2);
    WorkSheet(3, 13);
    divide.Chunks.CopySpliceTable(1);
    ASSERT_EQ(d.DstRow, 46);
    divide.Chunks.CopySpliceTable(2);
    EXPECT_EQ(At(46, 1), "A1");
    EXPECT_EQ(At(55, 3), "C10");
    EXPECT_EQ(d.DstRow, 91);
    EXPECT_EQ(d.DividePageNo, 3);
    EXPECT_FALSE(BreakAbove(136));
}

TEST_F(SpliceChunksTest, CancelStopsBeforeTheNextChunk) {
    WorkSheet(15, 3);
    int checks = 0;
    jobProgress.CancelStep = [&] { return ++checks > 1; };
    divide.Chunks.CopySpliceTable(1);
    EXPECT_EQ(At(7, 3), "C7");
    EXPECT_EQ(At(18, 3), "");
    EXPECT_EQ(link.Sheets.ExcelApp->WorkbookCount(), 1) << "the work workbook is closed";
}

// A splice-loss summary over two wavelengths assembled from the work folder
// on the template: each wavelength's graph on a page of its own, its table
// from the next page, and the second graph placed on the page it falls on.
class SpliceSummaryAssemblyTest : public excel_testing::ExcelTest {
protected:
    void SetUp() override {
        model::StrToByte(services.SettingsPath, settings.IniData.IniPath);
        state = std::make_unique<report::ReportState>(ws, settings);
        divide = std::make_unique<ReportDivide>(*link, *state);
        ASSERT_EQ(link->ExcelOutputStart(), excel::kTrue);
        state->Job.ReportOutFile = QStringLiteral("/r/splices.xlsx");
        state->ReportOutputParam.OutputWaveOn = -1;
        state->ReportOutputParam.OutputReportOn = -1;
        state->ReportOutputParam.NumOfWave = 2;
        state->ReportOutputParam.OutputWaveNumber = 0;  // one graph a page
    }
    void TearDown() override { link->ExcelOutputEnd(); }

    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    std::unique_ptr<report::ReportState> state;
    std::unique_ptr<ReportDivide> divide;
};

TEST_F(SpliceSummaryAssemblyTest, GraphsAndChunkedTablesFollowPageByPage) {
    const QString folder = link->Folder.GetWorkFolder();
    MakeSpliceWorkSheet(*link->Sheets.ExcelApp, folder + QStringLiteral("WorkFile1_0001.tmp"), 9, 3,
                        QStringLiteral("a"));
    MakeSpliceWorkSheet(*link->Sheets.ExcelApp, folder + QStringLiteral("WorkFile2_0002.tmp"), 2, 30,
                        QStringLiteral("b"));
    for (const char* name : {"TmpMetaFile_1_0001.png", "TmpMetaFile_2_0002.png"}) {
        QImage graph(300, 200, QImage::Format_RGB32);
        graph.fill(Qt::white);
        ASSERT_TRUE(graph.save(folder + QLatin1String(name)));
    }
    ASSERT_EQ(divide->ExecReportDivideExcel(5), excel::kTrue);

    workbook::Application reader;
    workbook::Workbook book = reader.Open(folder + link->Folder.WorkFolderName + QStringLiteral("_splices.xlsx"));
    workbook::Worksheet sheet = book.Worksheets(1);
    const auto at = [&](int row, int column) { return sheet.Cells(row, column).Text(); };
    const double page = divide->D.PageHeight;
    ASSERT_GT(page, 0);

    // Page 1: graph 1. Pages 2: table 1 in chunks of seven and two splices.
    // Page 3: graph 2. Pages 4 and 5: table 2, its rows past 28 on page 5.
    ASSERT_EQ(sheet.PictureCount(), 2);
    EXPECT_NEAR(sheet.PictureItem(1).Top(), 1 + 10 / 0.35, 0.01);
    EXPECT_NEAR(sheet.PictureItem(2).Top(), 2 * page + 1 + 10 / 0.35, 0.01);
    // clang-format off
    const std::vector<std::tuple<int, int, QString>> cells{
        {46, 1, "aA1"}, {52, 3, "aC7"}, {55, 9, "aI10"}, {63, 3, "aJ7"}, {66, 4, "aK10"}, {66, 5, "aL10"},
        {136, 1, "bA1"}, {142, 3, "bC7"}, {145, 3, "bC10"}, {172, 4, "bD37"}, {172, 5, "bE37"},
        {181, 1, "bA1"}, {190, 3, "bC38"}, {191, 3, "bC39"}, {194, 3, "bC42"}, {194, 2, "bB42"},
    };
    // clang-format on
    for (const auto& [row, column, text] : cells)
        EXPECT_EQ(at(row, column), text) << "report cell " << Address(row, column).toStdString();
    for (int row : {46, 91, 136, 181, 226})
        EXPECT_EQ(sheet.Rows(QStringLiteral("%1:%1").arg(row)).PageBreak(), workbook::kPageBreakManual) << row;
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.tmp"), QStringLiteral("*.png")}, QDir::Files).isEmpty());
}

}  // namespace
