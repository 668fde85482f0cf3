// The report workbooks assembled from small work workbooks written here:
// names, work-file lists, the page model and the table copies of each kind,
// the division past row 10000 and the job's slots.
#include <QDir>
#include <QFileInfo>
#include <map>

#include "excel/core/job_workbooks.h"
#include "excel/core/report_divide.h"
#include "excel/core/tests/sheet_writer_fixture.h"
#include "report/core/tests/trace_builders.h"
#include "print/core/print_engine.h"
#include "reportrun/core/report_job.h"

namespace {

using excel::kFalse;
using excel::kTrue;

// What a report sheet shows: column B's texts by row, the rows with a manual
// break above them, and the texts of any column asked for.
struct Shown {
    std::map<int, QString> B;
    std::vector<int> Breaks;
    workbook::Worksheet* Sheet = nullptr;
};

class DivideTest : public excel_testing::SheetWriterTest {
protected:
    void SetUp() override {
        SheetWriterTest::SetUp();
        divide = std::make_unique<excel::ReportDivide>(*link, *state, divideProgress);
        folder = link->Folder.GetWorkFolder();
        state->Job.ReportOutFile = QStringLiteral("/r/a.xlsx");
        // Tables only: the graph steps do nothing.
        state->ReportOutputParam.OutputWaveOn = 0;
        state->ReportOutputParam.OutputReportOn = -1;
        state->ReportOutputParam.NumOfWave = 1;
    }
    void TearDown() override {
        book.reset();
        SheetWriterTest::TearDown();
    }

    // A work workbook of the work folder: header rows "H1".."H<header>" in
    // columns A and B, then the table rows, each text in column B (an empty
    // text is a blank row).
    void Work(const QString& name, int header, const QStringList& rows) {
        workbook::Workbook w = app.Add();
        workbook::Worksheet s = w.Worksheets(1);
        for (int r = 1; r <= header; ++r) {
            s.Cells(r, 1).SetValue(QStringLiteral("H%1").arg(r));
            s.Cells(r, 2).SetValue(QStringLiteral("H%1").arg(r));
        }
        for (int i = 0; i < rows.size(); ++i)
            if (!rows[i].isEmpty()) s.Cells(header + 1 + i, 2).SetValue(rows[i]);
        w.SaveAs(folder + name);
    }
    static QStringList Rows(const QString& prefix, int n) {
        QStringList rows;
        for (int i = 1; i <= n; ++i) rows << prefix + QString::number(i);
        return rows;
    }

    // The report workbook of the work folder with that name ending.
    Shown Report(const QString& ending, int lastRow = 200) {
        book = app.Open(folder + link->Folder.WorkFolderName + ending);
        sheet = book->Worksheets(1);
        Shown shown;
        shown.Sheet = &*sheet;
        for (int r = 1; r <= lastRow; ++r) {
            const QString text = sheet->Cells(r, 2).Text();
            if (!text.isEmpty()) shown.B[r] = text;
            if (sheet->Rows(QStringLiteral("%1:%1").arg(r)).PageBreak() == workbook::kPageBreakManual)
                shown.Breaks.push_back(r);
        }
        return shown;
    }

    QStringList WorkFilesLeft() const {
        return QDir(folder).entryList({QStringLiteral("*.tmp"), QStringLiteral("*.png")}, QDir::Files);
    }

    excel_testing::ScriptedProgress divideProgress;
    std::unique_ptr<excel::ReportDivide> divide;
    QString folder;
    std::optional<workbook::Worksheet> sheet;
};

TEST_F(DivideTest, BookNamesTakeTheFileStemAndAreNumberedFromTheSecond) {
    const QString prefix = folder + link->Folder.WorkFolderName;
    EXPECT_EQ(divide->Books.MakeDivideBookName(QStringLiteral("/r/a.xlsx")), prefix + QStringLiteral("_a.xlsx"));
    EXPECT_EQ(divide->Books.MakeDivideBookName(QStringLiteral("/r/a.xlsx")), prefix + QStringLiteral("_a_0002.xlsx"));
    EXPECT_EQ(divide->Books.MakeDivideBookName(QStringLiteral("/r/a.xlsx")), prefix + QStringLiteral("_a_0003.xlsx"));
    divide->ResetDivideFileNo();
    // A folder with a "." and a name without extension; a second "." in the
    // name; the extension is always .xlsx.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("/plantdata/my.reports/plant"), QStringLiteral("_plant.xlsx")},
        {QStringLiteral("/plantdata/plant.2025.xls"), QStringLiteral("_plant.2025.xlsx")},
    };
    for (const auto& [out, name] : cases) {
        divide->ResetDivideFileNo();
        EXPECT_EQ(divide->Books.MakeDivideBookName(out), prefix + name) << out.toStdString();
    }
}

TEST_F(DivideTest, WorkFilesAreListedByWavelengthThenByNumberOfAnyLength) {
    for (const char* name : {"WorkFile2_0001.tmp", "WorkFile1_10000.tmp", "WorkFile1_9999.tmp", "WorkFile4_0001.tmp",
                             "WorkFile1_0001.tmp.bak", "TmpMetaFile_1_10000.png", "TmpMetaFile_1_0002.png",
                             "TmpMetaFile_3_0001.png", "TmpMetaFile_1_x.png", "notes.txt"}) {
        QFile f(folder + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    divide->ListDivideWorkFiles();
    EXPECT_EQ(divide->D.TableFiles, (std::vector<QString>{folder + "WorkFile1_9999.tmp", folder + "WorkFile1_10000.tmp",
                                                          folder + "WorkFile2_0001.tmp"}));
    EXPECT_EQ(divide->D.MetaFiles,
              (std::vector<QString>{folder + "TmpMetaFile_1_0002.png", folder + "TmpMetaFile_1_10000.png",
                                    folder + "TmpMetaFile_3_0001.png"}));
    EXPECT_EQ(divide->D.TableFileCount, 3);
    EXPECT_EQ(divide->D.TableFile(4), QString());
}

TEST_F(DivideTest, SetUpTakesPicturesPerPageWavelengthsAndContent) {
    struct Case {
        int kind, direction, waveNumber, waves;
        std::int16_t graphs, tables;
        std::int16_t pics, waveCount, content, graphPage, breakAfter;
    };
    const Case cases[] = {
        {2, 0, 0, 0, -1, -1, 1, 1, 1, 1, 1},  // no wavelength count: one
        {2, 0, 5, 3, -1, 0, 8, 3, 3, 1, 1},  {2, 0, 4, 2, 0, -1, 6, 2, 2, 1, 1},  {2, 0, 1, 1, 0, 0, 2, 1, 0, 1, 1},
        {1, 0, 3, 2, -1, -1, 4, 2, 1, 0, 0}, {7, 1, 0, 1, -1, -1, 1, 1, 1, 0, 1}, {7, 1, 1, 1, -1, -1, 2, 1, 1, 2, 0},
        {7, 0, 1, 1, -1, -1, 2, 1, 1, 0, 0}, {7, 1, 1, 1, 0, -1, 2, 1, 2, 1, 0},
    };
    for (const Case& c : cases) {
        state->ReportOutputParam.Direction = c.direction;
        state->ReportOutputParam.OutputWaveNumber = c.waveNumber;
        state->ReportOutputParam.NumOfWave = c.waves;
        state->ReportOutputParam.OutputWaveOn = c.graphs;
        state->ReportOutputParam.OutputReportOn = c.tables;
        divide->D.DivideKind = static_cast<std::int16_t>(c.kind);
        ASSERT_EQ(divide->InitDivideJob(), kTrue);
        const excel::DivideState& d = divide->D;
        EXPECT_EQ(
            std::vector<int>({d.PicsPerPage, d.DivideWaveCount, d.ContentMode, d.GraphPageState, d.BreakAfterGraphs}),
            std::vector<int>({c.pics, c.waveCount, c.content, c.graphPage, c.breakAfter}))
            << "kind " << c.kind << " direction " << c.direction << " per page " << c.waveNumber;
    }
}

// The page model on an open report sheet of the kind.
class DividePageTest : public DivideTest {
protected:
    void Open(int kind) {
        excel::DivideState& d = divide->D;
        d.DivideKind = static_cast<std::int16_t>(kind);
        const excel::DivideKindConstants& k = excel::kDivideKinds[static_cast<std::size_t>(kind)];
        d.DivideSheetName = QString::fromLatin1(k.SheetName);
        d.HeaderBlock = {1, 1, static_cast<double>(k.HeaderRows), static_cast<double>(k.HeaderColumns)};
        d.RowsPerPage = static_cast<std::int16_t>(k.RowsPerPage);
        d.LineLimit = static_cast<std::int16_t>(k.LineLimit);
        d.FirstBlankMode = static_cast<std::int16_t>(k.FirstBlankMode);
        d.TemplatePath = link->Template.GetTemplatePath();
        d.OutBookName = divide->Books.MakeDivideBookName(state->Job.ReportOutFile);
        d.ContentMode = 2;
        d.LineCounter = 1;
        d.DstRow = d.DstCol = 1;
        divide->Books.OpenDivideBook(1, d.TemplatePath, d.DivideSheetName);
        divide->Pages.CalcDividePageHeight(1);
    }
};

TEST_F(DividePageTest, NewPageMovesToTheNextPageStartAndSetsItsBreak) {
    Open(2);
    struct Case {
        double row;
        std::int16_t shift;
        double expected;
    };
    // 45 rows per page: pages begin at 1, 46, 91; a shift of 1 moves them up.
    for (const Case& c : {Case{2, 0, 46}, Case{45, 0, 46}, Case{46, 0, 46}, Case{90, 0, 91}, Case{44, 1, 45},
                          Case{45, 1, 45}, Case{1, 0, 1}}) {
        excel::DivideState& d = divide->D;
        d.DstRow = c.row;
        d.RowShift = c.shift;
        d.DstCol = 7;
        const int pages = d.DividePageNo;
        divide->Pages.NewDividePage();
        EXPECT_EQ(d.DstRow, c.expected) << c.row << " shift " << c.shift;
        EXPECT_EQ(d.DstCol, 1);
        EXPECT_EQ(d.DividePageNo, pages + 1);
        // Row 1 has no break above it.
        EXPECT_EQ(divide->D.Dst().Rows(QStringLiteral("%1:%1").arg(c.expected)).PageBreak(),
                  c.expected == 1 ? workbook::kPageBreakNone : workbook::kPageBreakManual);
    }
    // Header fit ignores the shift: 6 header rows at row 44 do not fit.
    EXPECT_EQ(divide->Pages.HeaderFitsOnPage(44), 0);
    EXPECT_EQ(divide->Pages.HeaderFitsOnPage(38), 1);
    EXPECT_EQ(divide->Pages.HeaderFitsOnPage(39), 0);
}

TEST_F(DividePageTest, PageHeightCountsTheTallHeadingRows) {
    // Kind 1's two heading rows take the template's height, kind 3's one row
    // twice the first row's height; a page header placed at row 44 (kind 1)
    // or 45 (kind 3) gives them to its rows 7 (and 8), none to the next.
    const struct {
        int kind;
        int rowsPerPage;
        int tallRows;
        double headerRow;
    } cases[] = {{report::kKindBothEnds, 43, 2, 44}, {report::kKindFiberAcceptance, 44, 1, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Open(c.kind);
        const excel::DivideState& d = divide->D;
        EXPECT_EQ(d.SpecialRowOffset, 7);
        EXPECT_EQ(d.SpecialRowCount, c.tallRows);
        EXPECT_GT(d.BaseRowHeight, 0);
        EXPECT_EQ(d.SpecialRowHeight, c.kind == report::kKindBothEnds ? 30 : 2 * d.BaseRowHeight);
        EXPECT_EQ(d.PageHeight, (c.rowsPerPage - c.tallRows) * d.BaseRowHeight + c.tallRows * d.SpecialRowHeight);
        divide->Pages.SetSpecialRowHeight({c.headerRow, 1});
        const auto height = [&](double r) { return divide->D.Dst().Rows(QStringLiteral("%1:%1").arg(r)).RowHeight(); };
        for (int k = 0; k < c.tallRows; ++k) EXPECT_EQ(height(c.headerRow + 6 + k), d.SpecialRowHeight) << k;
        EXPECT_EQ(height(c.headerRow + 6 + c.tallRows), d.BaseRowHeight);
    }
}

TEST_F(DividePageTest, APagePastRow10000BeginsTheNextWorkbookWithTheTableHeader) {
    Open(2);
    excel::DivideState& d = divide->D;
    Work(QStringLiteral("WorkFile1_0001.tmp"), 6, Rows(QStringLiteral("r"), 50));
    d.DstRow = 9991;  // a page start
    d.RowShift = 3;
    d.PicIndex = 5;
    d.DividePageNo = 223;
    d.BlankState = 1;
    divide->Pages.CopyPlainTable(folder + QStringLiteral("WorkFile1_0001.tmp"));
    // 6 header rows and 39 table rows filled rows 9991 to 10035; the next
    // page start, 10078 with the shift of 3, is past the limit: the rest goes
    // on in a new workbook from its row 1 under the table's header.
    EXPECT_EQ(d.RowShift, 0);
    EXPECT_EQ(d.PicIndex, 1);
    EXPECT_EQ(d.DividePageNo, 1);
    EXPECT_EQ(d.OutBookNo, 3);
    EXPECT_EQ(d.DstRow, 18);
    divide->Books.CloseDivideBook(1, d.OutBookName);

    Report(QStringLiteral("_a.xlsx"), 0);
    EXPECT_EQ(sheet->Cells(9991, 2).Text(), QStringLiteral("H1"));
    EXPECT_EQ(sheet->Cells(9997, 2).Text(), QStringLiteral("r1"));
    EXPECT_EQ(sheet->Cells(10035, 2).Text(), QStringLiteral("r39"));
    EXPECT_EQ(sheet->Rows(QStringLiteral("10078:10078")).PageBreak(), workbook::kPageBreakManual);
    const Shown second = Report(QStringLiteral("_a_0002.xlsx"), 60);
    EXPECT_EQ(second.B.at(1), QStringLiteral("H1"));
    EXPECT_EQ(second.B.at(6), QStringLiteral("H6"));
    EXPECT_EQ(second.B.at(7), QStringLiteral("r40"));
    EXPECT_EQ(second.B.rbegin()->first, 17);
    EXPECT_TRUE(second.Breaks.empty());
}

// ---- The kinds assembled through the entry point

TEST_F(DivideTest, TraceSummaryTablesRunOnUnderEachOtherAndMoveAHeaderThatDoesNotFit) {
    // 37 rows bring the second header to row 44, where it does not fit.
    Work(QStringLiteral("WorkFile1_0001.tmp"), 6, Rows(QStringLiteral("a"), 37));
    // The first blank row ends a table.
    Work(QStringLiteral("WorkFile1_0002.tmp"), 6, QStringList{"b1", "b2", "", "b4"});
    Work(QStringLiteral("WorkFile1_0003.tmp"), 6, QStringList{"", "c2"});
    state->Job.ReportKind = report::kKindTraceSummary;
    ASSERT_EQ(divide->ExecReportDivideExcel(report::kKindTraceSummary), kTrue);
    const Shown s = Report(QStringLiteral("_a.xlsx"));
    EXPECT_EQ(s.B.at(1), QStringLiteral("H1"));
    EXPECT_EQ(s.B.at(7), QStringLiteral("a1"));
    EXPECT_EQ(s.B.at(43), QStringLiteral("a37"));
    EXPECT_EQ(s.B.count(44), 0u);
    EXPECT_EQ(s.B.at(46), QStringLiteral("H1"));
    EXPECT_EQ(s.B.at(52), QStringLiteral("b1"));
    EXPECT_EQ(s.B.at(53), QStringLiteral("b2"));
    EXPECT_EQ(s.B.size(), 43u + 6 + 2 + 6);
    EXPECT_EQ(s.Breaks, std::vector<int>{46});
    // A third table whose first row is blank: its header alone, its last row
    // not repeated.
    EXPECT_EQ(s.B.at(54), QStringLiteral("H1"));
    EXPECT_EQ(s.B.at(59), QStringLiteral("H6"));
    EXPECT_EQ(s.B.rbegin()->first, 59);
    // The call consumed its work files; the next one is numbered on.
    EXPECT_TRUE(WorkFilesLeft().isEmpty());
    EXPECT_EQ(divide->D.OutBookNo, 2);
}

TEST_F(DivideTest, ATraceSummaryLongerThanAPageRepeatsItsHeader) {
    Work(QStringLiteral("WorkFile1_0001.tmp"), 6, Rows(QStringLiteral("a"), 50));
    ASSERT_EQ(divide->ExecReportDivideExcel(report::kKindTraceSummary), kTrue);
    const Shown s = Report(QStringLiteral("_a.xlsx"));
    // 39 lines on the first page.
    EXPECT_EQ(s.B.at(45), QStringLiteral("a39"));
    EXPECT_EQ(s.B.at(46), QStringLiteral("H1"));
    EXPECT_EQ(s.B.at(52), QStringLiteral("a40"));
    EXPECT_EQ(s.B.at(62), QStringLiteral("a50"));
    EXPECT_EQ(s.Breaks, std::vector<int>{46});
}

TEST_F(DivideTest, BothEndsTableUnderAnotherLosesHeaderRowsTwoAndThreeAndOneBlankRowIsKept) {
    // One blank row is part of the table, the second ends it; a row counts
    // as blank when columns B, C and H are.
    Work(QStringLiteral("WorkFile1_0001.tmp"), 8, QStringList{"a1", "", "a3", "", "", "a6"});
    Work(QStringLiteral("WorkFile1_0002.tmp"), 8, Rows(QStringLiteral("b"), 5));
    ASSERT_EQ(divide->ExecReportDivideExcel(report::kKindBothEnds), kTrue);
    const Shown s = Report(QStringLiteral("_a.xlsx"));
    EXPECT_EQ(s.B.at(9), QStringLiteral("a1"));
    EXPECT_EQ(s.B.count(10), 0u);
    EXPECT_EQ(s.B.at(11), QStringLiteral("a3"));
    // The second table's header starts at 12 without its rows 2 and 3.
    EXPECT_EQ(s.B.at(12), QStringLiteral("H1"));
    EXPECT_EQ(s.B.at(13), QStringLiteral("H4"));
    EXPECT_EQ(s.B.at(17), QStringLiteral("H8"));
    EXPECT_EQ(s.B.at(18), QStringLiteral("b1"));
    EXPECT_EQ(s.B.rbegin()->first, 22);
    EXPECT_EQ(divide->D.RowShift, 1);
    EXPECT_EQ(divide->D.LineLimit, 41);
    EXPECT_TRUE(s.Breaks.empty());
}

TEST_F(DivideTest, EventTableOverThreePagesHasItsFullHeaderFirstAndSevenRowsAfter) {
    Work(QStringLiteral("WorkFile1_0001.tmp"), 17, Rows(QStringLiteral("e"), 80));
    state->ReportOutputParam.Direction = 0;
    ASSERT_EQ(divide->ExecReportDivideExcel(report::kKindEventTable), kTrue);
    const Shown s = Report(QStringLiteral("_a.xlsx"));
    // Page 1: 17 header rows and 27 lines.
    EXPECT_EQ(s.B.at(17), QStringLiteral("H17"));
    EXPECT_EQ(s.B.at(18), QStringLiteral("e1"));
    EXPECT_EQ(s.B.at(44), QStringLiteral("e27"));
    // Page 2: header rows 1-4 and 15-17, then 37 lines.
    EXPECT_EQ(s.B.at(46), QStringLiteral("H1"));
    EXPECT_EQ(s.B.at(49), QStringLiteral("H4"));
    EXPECT_EQ(s.B.at(50), QStringLiteral("H15"));
    EXPECT_EQ(s.B.at(53), QStringLiteral("e28"));
    EXPECT_EQ(s.B.at(89), QStringLiteral("e64"));
    // Page 3.
    EXPECT_EQ(s.B.at(91), QStringLiteral("H1"));
    EXPECT_EQ(s.B.at(98), QStringLiteral("e65"));
    EXPECT_EQ(s.B.rbegin()->second, QStringLiteral("e80"));
    EXPECT_EQ(s.Breaks, (std::vector<int>{46, 91}));
}

// Both directions with graphs, two per page: each fibre's table shares the
// page of its graphs, 21 rows under its start, and ends with a page break.
TEST_F(DivideTest, TwoWayEventTablesStartUnderTheirGraphsAndEndWithABreak) {
    state->ReportOutputParam.Direction = 1;
    state->ReportOutputParam.NumOfWave = 2;
    state->ReportOutputParam.OutputWaveOn = -1;
    state->ReportOutputParam.OutputWaveNumber = 1;
    Work(QStringLiteral("WorkFile1_0001.tmp"), 17, Rows(QStringLiteral("e"), 10));
    Work(QStringLiteral("WorkFile2_0001.tmp"), 17, Rows(QStringLiteral("f"), 3));
    ASSERT_EQ(divide->ExecReportDivideExcel(report::kKindEventTable), kTrue);
    const Shown s = Report(QStringLiteral("_a.xlsx"));
    EXPECT_EQ(s.B.at(22), QStringLiteral("H1"));
    // 27 lines less the 21 of the graphs.
    EXPECT_EQ(s.B.at(39), QStringLiteral("e1"));
    EXPECT_EQ(s.B.at(44), QStringLiteral("e6"));
    EXPECT_EQ(s.B.at(46), QStringLiteral("H1"));
    EXPECT_EQ(s.B.at(50), QStringLiteral("H15"));
    EXPECT_EQ(s.B.at(53), QStringLiteral("e7"));
    EXPECT_EQ(s.B.at(56), QStringLiteral("e10"));
    EXPECT_EQ(s.B.at(112), QStringLiteral("H1"));
    EXPECT_EQ(s.B.at(129), QStringLiteral("f1"));
    EXPECT_EQ(s.Breaks, (std::vector<int>{46, 91, 136}));
}

// The Event Table sheets of the writer begin their events at the origin row
// 16: the header ends above it, so no event is taken for a header row.
TEST_F(DivideTest, EventTableOfTheWriterKeepsEveryEventOnceUnderItsHeadings) {
    state->Job.ReportKind = report::kKindEventTable;
    state->ReportOutputParam.Direction = 0;
    const auto write = [&](int events) {
        model::TraceRecord& r = ws->WaveRec(0);
        report_testing::SetTrace(r, {{0.0}}, events + 1.0, 1.5);
        for (int i = 1; i <= events; ++i) {
            model::EventEntry& e = r.Events[i];
            e.EventNo = static_cast<std::int16_t>(i + 1);
            e.Position[0] = report_testing::Pos(i);
            e.EventType = static_cast<std::int16_t>(i == events ? 4 : 0);
            e.SpliceLoss = 100;
            e.ReturnLoss = model::kNoValue;
        }
        r.EventCount = static_cast<std::int16_t>(events + 1);
        model::StrToByte(QStringLiteral("t.sor"), r.FileName);
        ASSERT_EQ(reports->ExcelOutReport(1, 0), kTrue);
        ASSERT_EQ(divide->ExecReportDivideExcel(report::kKindEventTable), kTrue);
    };

    // One event: its row stays.
    write(1);
    Shown s = Report(QStringLiteral("_a.xlsx"), 60);
    EXPECT_EQ(s.B.at(13), QStringLiteral("Event"));
    EXPECT_EQ(s.B.at(14), QStringLiteral("No."));
    EXPECT_EQ(s.B.at(16), QStringLiteral("01"));
    EXPECT_EQ(s.B.rbegin()->first, 16);

    // 40 events: 27 on the first page, the rest on the second under the
    // title, the cable line and the column headings.
    write(40);
    s = Report(QStringLiteral("_a_0002.xlsx"), 120);
    EXPECT_EQ(s.B.at(16), QStringLiteral("01"));
    EXPECT_EQ(s.B.at(42), QStringLiteral("27"));
    EXPECT_EQ(s.Breaks, std::vector<int>{46});
    EXPECT_EQ(s.B.at(48), QStringLiteral("Event"));
    EXPECT_EQ(s.B.at(49), QStringLiteral("No."));
    EXPECT_EQ(s.B.at(51), QStringLiteral("28"));
    EXPECT_EQ(s.B.at(63), QStringLiteral("40"));
    int numbered = 0;
    for (const auto& [row, text] : s.B) numbered += text.size() == 2 && text[0].isDigit() ? 1 : 0;
    EXPECT_EQ(numbered, 40);
}

TEST_F(DivideTest, FiberAcceptanceEndsEveryWavelengthsTableWithABreak) {
    state->ReportOutputParam.NumOfWave = 2;
    Work(QStringLiteral("WorkFile1_0001.tmp"), 8, QStringList{"a1", "", "a3"});
    Work(QStringLiteral("WorkFile2_0001.tmp"), 8, Rows(QStringLiteral("b"), 2));
    ASSERT_EQ(divide->ExecReportDivideExcel(report::kKindFiberAcceptance), kTrue);
    const Shown s = Report(QStringLiteral("_a.xlsx"));
    EXPECT_EQ(s.B.at(11), QStringLiteral("a3"));
    // 44 rows per page.
    EXPECT_EQ(s.B.at(45), QStringLiteral("H1"));
    EXPECT_EQ(s.B.at(53), QStringLiteral("b1"));
    EXPECT_EQ(s.Breaks, (std::vector<int>{45, 89}));
}

TEST_F(DivideTest, SpliceReportGoesOnInColumnsFToJBeforeANewPage) {
    Work(QStringLiteral("WorkFile1_0001.tmp"), 10, Rows(QStringLiteral("s"), 50));
    ASSERT_EQ(divide->ExecReportDivideExcel(report::kKindBothEndsSpliceLoss), kTrue);
    const Shown s = Report(QStringLiteral("_a.xlsx"));
    // 35 lines on the left half, the rest on the right half under the
    // headings of rows 8 to 10.
    EXPECT_EQ(s.B.at(11), QStringLiteral("s1"));
    EXPECT_EQ(s.B.at(45), QStringLiteral("s35"));
    EXPECT_EQ(sheet->Cells(8, 7).Text(), QStringLiteral("H8"));
    EXPECT_EQ(sheet->Cells(10, 7).Text(), QStringLiteral("H10"));
    EXPECT_EQ(sheet->Cells(11, 7).Text(), QStringLiteral("s36"));
    EXPECT_EQ(sheet->Cells(25, 7).Text(), QStringLiteral("s50"));
    EXPECT_EQ(s.Breaks, std::vector<int>{46});
}

TEST_F(DivideTest, EventTableJobOverFiveFibresMakesFiveWorkbooks) {
    divide->ResetDivideFileNo();
    for (int fibre = 1; fibre <= 5; ++fibre) {
        Work(QStringLiteral("WorkFile1_%1.tmp").arg(fibre, 4, 10, QLatin1Char('0')), 17,
             {QStringLiteral("f%1").arg(fibre)});
        ASSERT_EQ(divide->ExecReportDivideExcel(report::kKindEventTable), kTrue);
    }
    for (int fibre = 1; fibre <= 5; ++fibre) {
        const QString ending =
            fibre == 1 ? QStringLiteral("_a.xlsx") : QStringLiteral("_a_%1.xlsx").arg(fibre, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(Report(ending, 20).B.at(18), QStringLiteral("f%1").arg(fibre));
    }
    // The job's copy takes them all.
    QTemporaryDir out;
    EXPECT_EQ(link->Folder.CopyResultFiles(out.filePath(QStringLiteral("a.xlsx"))), kTrue);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 5);
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("a_0001.xlsx"))));
}

TEST_F(DivideTest, CancelAtTheStartLeavesEverythingAndAFailedSaveKeepsTheWorkFiles) {
    Work(QStringLiteral("WorkFile1_0001.tmp"), 6, Rows(QStringLiteral("a"), 3));
    divideProgress.CancelStep = [] { return true; };
    EXPECT_EQ(divide->ExecReportDivideExcel(report::kKindTraceSummary), kFalse);
    EXPECT_EQ(WorkFilesLeft().size(), 1);
    EXPECT_EQ(divide->D.OutBookNo, 1);
    EXPECT_TRUE(shown.empty());

    // A folder where the report workbook is to be saved.
    divideProgress.CancelStep = {};
    ASSERT_TRUE(QDir(folder).mkdir(link->Folder.WorkFolderName + QStringLiteral("_a.xlsx")));
    EXPECT_EQ(divide->ExecReportDivideExcel(report::kKindTraceSummary), kFalse);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, Res(6911));
    EXPECT_EQ(shown[0].Icon, excel::BoxIcon::Warning);
    EXPECT_EQ(WorkFilesLeft().size(), 1);

    // A template that cannot be opened is the job's error to report.
    QTemporaryDir empty;
    link->Services.TemplatesFolder = empty.path();
    EXPECT_THROW(divide->ExecReportDivideExcel(report::kKindTraceSummary), workbook::Error);
    EXPECT_EQ(WorkFilesLeft().size(), 1);
}

TEST_F(DivideTest, ACancelMidwayStillSavesTheWorkbookAndRemovesTheWorkFiles) {
    Work(QStringLiteral("WorkFile1_0001.tmp"), 6, Rows(QStringLiteral("a"), 100));
    // Cancelled while the work workbook is being copied: after its first page.
    divideProgress.CancelStep = [this] { return divide->D.SrcBook.has_value(); };
    EXPECT_EQ(divide->ExecReportDivideExcel(report::kKindTraceSummary), kTrue);
    const Shown s = Report(QStringLiteral("_a.xlsx"));
    EXPECT_EQ(s.B.at(7), QStringLiteral("a1"));
    EXPECT_EQ(s.B.at(45), QStringLiteral("a39"));
    EXPECT_EQ(s.B.count(46), 0u);
    EXPECT_TRUE(WorkFilesLeft().isEmpty());
}

TEST_F(DivideTest, TheJobsWorkbookReportsRunTheAssembly) {
    print::PrintEngine engine;
    reportrun::ReportJob job(*ws, *state, engine);
    excel::JobWorkbooks outputs(*reports, *divide, job);
    Work(QStringLiteral("WorkFile1_0001.tmp"), 6, Rows(QStringLiteral("a"), 2));
    divide->D.OutBookNo = 4;
    outputs.ResetDivideFileNo();
    EXPECT_EQ(outputs.ExecReportDivideExcel(report::kKindTraceSummary), kTrue);
    EXPECT_EQ(Report(QStringLiteral("_a.xlsx"), 10).B.at(7), QStringLiteral("a1"));
}

}  // namespace
