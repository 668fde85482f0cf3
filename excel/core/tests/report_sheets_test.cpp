// The Event Table and Trace Summary sheets written from report state into
// work workbooks, read back with the workbook component.
#include <cstring>

#include "excel/core/job_workbooks.h"
#include "excel/core/report_divide.h"
#include "print/core/print_engine.h"
#include "excel/core/tests/sheet_writer_fixture.h"
#include "report/core/tests/trace_builders.h"
#include "reportrun/core/report_job.h"

namespace {

using excel::kFalse;
using excel::kTrue;
using report_testing::Ev;
using report_testing::SetTrace;

// Checks report sheets by a round trip: traces go into slots of ws, options into state, a writer
// saves a numbered work workbook, and the saved sheet is read back cell by cell. The kind in
// state->Job.ReportKind chooses the writer that ExcelOutReport runs, so the derived fixtures set
// it before a test begins. Slots, options and the open book are shared through the fixture, so
// traces and settings must be in place before the write. The last test drives the same writers
// through a whole job, from its start to the copied result and the removed work folder.
class ReportSheetsTest : public excel_testing::SheetWriterTest {
protected:
    // A trace of slot with its header fields and events.
    model::TraceRecord& Trace(int slot, std::initializer_list<Ev> events, const char* name) {
        // The record itself is returned by reference, so a test can still change fields such as
        // Wavelength or TotalLoss after this call, as long as it does so before the write.
        model::TraceRecord& r = ws->WaveRec(slot);
        // The 1.5 is what the tests later read as total loss: "1.500 dB" in the Event Table and
        // the number 1.5 in the Trace Summary.
        SetTrace(r, events, 3.0, 1.5);
        model::StrToByte(QString::fromLatin1(name), r.FileName);
        r.AcqRange = 2000000;
        r.PulseWidth = 100;
        r.Averages = 1024;
        r.AverageTime = 30;
        // The last two values, 9 and 5, come back as "09 : 05" in RP07.A.TIME. The copy is of raw
        // bytes, so the element type must stay 16 bits wide to match DateTime.
        const std::int16_t date[6] = {9, 12, 2025, 0, 9, 5};
        std::memcpy(r.DateTime, date, sizeof date);
        // Held in thousandths: 45123 is shown as 45.123. With TORLFlag 1 the value is shown
        // plainly; tests that set the flag to 2 expect a "<" before it.
        r.TotalReturnLoss = 45123;
        r.TORLFlag = 1;
        return r;
    }
};

class EventTableSheetTest : public ReportSheetsTest {
protected:
    void SetUp() override {
        ReportSheetsTest::SetUp();
        state->Job.ReportKind = report::kKindEventTable;
    }
    // The same n numbers the workbook written and the one reopened, for the first wave. A failed
    // write is recorded without stopping here, so a following error in Saved may only be its
    // consequence.
    workbook::Worksheet Write(std::int16_t n = 1) {
        EXPECT_EQ(reports->ExcelOutReport(n, 0), kTrue);
        return Saved(n);
    }
};

// Events at 0.0, 1.0, 2.0 and 3.0 give three rows, 16 to 18, since the one at the start is not
// listed. In an event's braces the third value reaches column E and the fourth column F; a second
// value of 4 is shown as "End".
TEST_F(EventTableSheetTest, OneWayFillsBlockAAndRemovesTheBArea) {
    Trace(0, {{0.0, 0}, {1.0, 0, 0.25, 45.0}, {2.0, 0, 0.5}, {3.0, 4}}, "a_to_b.sor");
    NameSites("North", "South");
    state->ReportOutputParam.Direction = 0;
    const workbook::Worksheet s = Write(2);
    // The count stands at 2 after one saved workbook; the cancel test below finds it still at 1
    // when nothing was saved.
    EXPECT_EQ(link->Folder.WorkFileNo, 2);
    EXPECT_EQ(s.Name(), "EventTable");
    EXPECT_EQ(s.GetRange("RP07.CABLE").Text(), "North - South");
    EXPECT_EQ(s.GetRange("RP07.A.FILENAME").Text(), "a_to_b.sor");
    EXPECT_EQ(s.GetRange("RP07.A.WL").Text(), "1550 nm");
    EXPECT_EQ(s.GetRange("RP07.A.PULSE").Text(), "100ns");
    EXPECT_EQ(s.GetRange("RP07.A.TIME").Text(), "09 : 05");
    EXPECT_EQ(s.GetRange("RP07.A.AVG").Text(), "1024(30s)");
    EXPECT_EQ(s.GetRange("RP07.A.TOTALLOSS").Text(), "1.500 dB");
    EXPECT_EQ(s.GetRange("RP07.A.TR").Text(), "45.123 dB");
    EXPECT_EQ(s.GetRange("RP07.A.EVTPOS.UNIT").Text(), "(km)");
    // The B block's area J3:P65536 is gone with its names.
    EXPECT_EQ(s.GetRange("J3").Text(), "");
    // A name whose cells were deleted throws when it is read, whereas the plain address J3 is
    // still valid and merely empty.
    EXPECT_THROW(s.GetRange("RP07.B.FILENAME").Text(), workbook::Error);

    // Rows from the first event beyond the start: 01, 02, 03; the end event's
    // splice loss is left out; splice losses are numbers.
    EXPECT_EQ(s.Cells(16, 2).Text(), "01");
    EXPECT_EQ(s.Cells(18, 2).Text(), "03");
    EXPECT_EQ(s.Cells(16, 4).Text(), "Connect");
    EXPECT_TRUE(s.Cells(16, 5).IsNumber());
    EXPECT_DOUBLE_EQ(s.Cells(16, 5).Number(), 0.25);
    EXPECT_DOUBLE_EQ(s.Cells(16, 6).Number(), 45.0);
    EXPECT_EQ(s.Cells(18, 4).Text(), "End");
    EXPECT_EQ(s.Cells(18, 5).Text(), "");
    EXPECT_EQ(s.Cells(19, 2).Text(), "");
    // Borders by position: first row thin on top, last thin below.
    EXPECT_EQ(s.GetRange("B16:H16").Borders(workbook::kEdgeTop).Weight(), workbook::kThin);
    EXPECT_EQ(s.GetRange("B17:H17").Borders(workbook::kEdgeTop).Weight(), workbook::kHairline);
    EXPECT_EQ(s.GetRange("B18:H18").Borders(workbook::kEdgeBottom).Weight(), workbook::kThin);
}

// Slot 0 supplies block A and slot 4 block B. The B trace gets its own flag and return loss, so
// the "<" must appear on its side only.
TEST_F(EventTableSheetTest, BothWaysFillBlockBFromTheSlotFourHigher) {
    Trace(0, {{0.0}, {1.0}, {3.0, 4}}, "ab.sor");
    model::TraceRecord& b = Trace(4, {{0.0}, {2.0}, {3.0, 4}}, "ba.sor");
    b.TORLFlag = 2;
    b.TotalReturnLoss = 123;
    state->ReportOutputParam.Direction = 1;
    const workbook::Worksheet s = Write();
    EXPECT_EQ(s.GetRange("RP07.B.FILENAME").Text(), "ba.sor");
    EXPECT_EQ(s.GetRange("RP07.B.TRL").Text(), "<0.123 dB");
    EXPECT_EQ(s.GetRange("RP07.A.TR").Text(), "45.123 dB");
    // Block B lies eight columns to the right of block A: the event number moves from column 2 to
    // 10 and the event type from 4 to 12.
    EXPECT_EQ(s.Cells(16, 10).Text(), "01");
    EXPECT_EQ(s.Cells(17, 12).Text(), "End");
}

// The writer reports the wave it is given: its traces, its wavelength's work
// workbook name and its header.
TEST_F(EventTableSheetTest, TheWaveGivenChoosesTheTracesAndTheWorkWorkbook) {
    Trace(0, {{0.0}, {1.0}, {3.0, 4}}, "first_ab.sor");
    Trace(4, {{0.0}, {1.0}, {3.0, 4}}, "first_ba.sor");
    // The second wave's pair sits one slot above the first's, in 1 and 5. Both need the other
    // wavelength, so that the header proves which pair was read.
    Trace(1, {{0.0}, {2.0}, {3.0, 4}}, "second_ab.sor").Wavelength = 1310;
    Trace(5, {{0.0}, {2.0}, {3.0, 4}}, "second_ba.sor").Wavelength = 1310;
    state->ReportOutputParam.Direction = 1;
    // The wave argument counts from 0 while workbook names count from 1, so wave 1 is looked up as
    // wave 2 below and no workbook of wave 1 may exist.
    EXPECT_EQ(reports->ExcelOutReport(1, 1), kTrue);
    EXPECT_FALSE(QFileInfo::exists(link->Folder.GetWorkFileName(1, 1)));
    const workbook::Worksheet s = Saved(1, 2);
    EXPECT_EQ(s.GetRange("RP07.A.FILENAME").Text(), "second_ab.sor");
    EXPECT_EQ(s.GetRange("RP07.B.FILENAME").Text(), "second_ba.sor");
    EXPECT_EQ(s.GetRange("RP07.A.WL").Text(), "1310 nm");
}

TEST_F(EventTableSheetTest, OneEventInsertsNoRowAndNoneAfterTheStartClearsTheSampleRows) {
    // One event beyond the start: no row inserted, style 1.
    Trace(0, {{0.0}, {3.0, 4}}, "one.sor");
    state->ReportOutputParam.Direction = 0;
    workbook::Worksheet s = Write(1);
    EXPECT_EQ(s.Cells(16, 2).Text(), "01");
    EXPECT_EQ(s.GetRange("B16:H16").Borders(workbook::kEdgeTop).Weight(), workbook::kThin);
    EXPECT_EQ(s.GetRange("B16:H16").Borders(workbook::kEdgeBottom).Weight(), workbook::kHairline);
    // With no row inserted the block still ends at row 18, so row 19 has no border.
    EXPECT_EQ(s.GetRange("B18").Borders(workbook::kEdgeBottom).LineStyle(), workbook::kContinuous);
    EXPECT_EQ(s.GetRange("B19").Borders(workbook::kEdgeBottom).LineStyle(), workbook::kLineStyleNone);
    book->Close();

    // Two events: a row is inserted below each.
    Trace(0, {{0.0}, {1.0}, {3.0, 4}}, "two.sor");
    s = Write(2);
    // Two inserted rows move the end of the block from row 18 to 18 + 2 = 20.
    EXPECT_EQ(s.GetRange("B20").Borders(workbook::kEdgeBottom).LineStyle(), workbook::kContinuous);
    book->Close();

    // Every event before the start: B16:H18 cleared, no row written.
    model::TraceRecord& r = Trace(0, {{0.0}, {1.0}}, "none.sor");
    // Moving the start to 2.0 leaves the events at 0.0 and 1.0 before it, so none qualifies for a
    // row; the header cells are filled all the same.
    r.ZeroOffset = report_testing::Pos(2.0);
    s = Write(3);
    EXPECT_EQ(s.Cells(16, 2).Text(), "");
    EXPECT_EQ(s.GetRange("B16").Borders(workbook::kEdgeLeft).LineStyle(), workbook::kLineStyleNone);
    EXPECT_EQ(s.GetRange("RP07.A.FILENAME").Text(), "none.sor");
}

// Both warnings are on, with values above their limits: 45.0 against 30.0 and 0.5 against 0.3.
// Only MeasMethod and the language differ between the cases.
TEST_F(EventTableSheetTest, ReflectanceHeadingComesFromRowOneAndIsNeverBold) {
    report::WarningSetting& w = state->ReportWaveSetting(1).Warning;
    w.ReturnLossOn = -1;
    w.ReturnLossValue = 30.0;
    w.SpliceLossOn = -1;
    w.SpliceLossValue = 0.3;
    state->ReportOutputParam.Direction = 0;
    // The printed report's headings: the English texts of rows 1 and 2 are
    // the same, the Japanese ones name reflectance and return loss.
    struct Case {
        int lang;
        std::int16_t method;
        const char* heading;
        bool bold;
    };
    // Method 1 takes the reflectance heading and method 0 the return loss heading. In English both
    // read alike, so there only the bold value tells the methods apart.
    const Case cases[] = {{20000, 1, "Return\nLoss", false},
                          {20000, 0, "Return\nLoss", true},
                          {10000, 1, "反射\n率", false},
                          {10000, 0, "反射\n減衰量", true}};
    std::int16_t n = 1;
    for (const Case& c : cases) {
        // The template of the case's language.
        QFile::remove(services.SettingsPath);
        lang = c.lang;
        model::TraceRecord& r = Trace(0, {{0.0}, {1.0, 1, 0.5, 45.0}, {3.0, 4}}, "rl.sor");
        r.MeasMethod = c.method;
        r.Events[1].Height = -45000;
        // Counting n up gives each case its own work workbook, numbered 1 to 4.
        const workbook::Worksheet s = Write(n++);
        EXPECT_EQ(s.GetRange("RP07.A.RETURNLOSS.ITEM").Text(), QString::fromUtf8(c.heading)) << c.lang;
        EXPECT_FALSE(s.GetRange("RP07.A.RETURNLOSS.ITEM").Bold());
        EXPECT_EQ(s.Cells(16, 6).Bold(), c.bold) << c.method;
        // Bold in all four cases, which shows that a plain value in column F comes from the method
        // and not from warnings being off.
        EXPECT_TRUE(s.Cells(16, 5).Bold());  // splice loss 0.5 above 0.3
        book->Close();
    }
}

// The writer is called directly with a cancel test that is true from its first call. It must
// return kFalse, leave no file and not advance the workbook count.
TEST_F(EventTableSheetTest, CancelBeforeOpeningWritesNothing) {
    Trace(0, {{0.0}, {1.0}}, "c.sor");
    jobProgress.CancelStep = [] { return true; };
    std::int16_t n = 1;
    EXPECT_EQ(excel::EventTableSheet(reports->Context).Write(n, 0), kFalse);
    EXPECT_FALSE(QFileInfo::exists(link->Folder.GetWorkFileName(1, 1)));
    EXPECT_EQ(link->Folder.WorkFileNo, 1);
}

TEST_F(EventTableSheetTest, TemplateCheckOfTheSheet) {
    ASSERT_EQ(link->Sheets.OpenExcelSheet(Template(), ""), kTrue);
    EXPECT_EQ(excel::EventTableSheet(reports->Context).CheckTemplate(), kTrue);
    EXPECT_EQ(excel::TraceSummarySheet(reports->Context).CheckTemplate(), kTrue);
    // With only the Event Table sheet left in the open workbook, the Trace Summary check has to
    // fail.
    link->Sheets.DeleteOtherSheets("EventTable");
    EXPECT_EQ(excel::TraceSummarySheet(reports->Context).CheckTemplate(), kFalse);
    link->Sheets.CloseWorkbook();
    // A kind without a writer gives 0.
    state->Job.ReportKind = 0;
    EXPECT_EQ(reports->ExcelOutReport(1, 0), kFalse);
}

class TraceSummarySheetTest : public ReportSheetsTest {
protected:
    void SetUp() override {
        ReportSheetsTest::SetUp();
        state->Job.ReportKind = report::kKindTraceSummary;
    }
};

// The list decides the order of the rows, whatever slots it names: 0, 4, 5 and 6 fill rows 7 to
// 10. The four traces cover a plain value, a bound with a missing total loss, a zero and a value
// ending in zeros.
TEST_F(TraceSummarySheetTest, EachEntryIsARowFollowedByAnInsertedRow) {
    model::TraceRecord& a = Trace(0, {{0.0}, {3.0, 4}}, "first.sor");
    a.IOR = 1468200;
    model::TraceRecord& b = Trace(4, {{0.0}, {3.0, 4}}, "second.sor");
    b.TORLFlag = 2;
    b.TotalReturnLoss = 123;
    b.TotalLoss = model::kNoValue;
    Trace(5, {{0.0}, {3.0, 4}}, "third.sor").TotalReturnLoss = 0;
    Trace(6, {{0.0}, {3.0, 4}}, "fourth.sor").TotalReturnLoss = 45100;
    // The limit of 1.0 lies below the 1.5 that each trace starts with, so the total loss in row 7
    // turns bold.
    state->ReportWaveSetting(1).Warning.TotalLossOn = -1;
    state->ReportWaveSetting(1).Warning.TotalLossValue = 1.0;
    for (const int slot : {0, 4, 5, 6}) state->AddTraceSummaryRow(slot);
    EXPECT_EQ(reports->ExcelOutReport(1, 0), kTrue);
    // Writing empties the list, so rows for a further report have to be added anew.
    EXPECT_EQ(state->GetTraceSummaryRowCount(), 0);
    EXPECT_EQ(progress, (QStringList{"(0001/0004)", "(0002/0004)", "(0003/0004)", "(0004/0004)"}));
    const workbook::Worksheet s = Saved(1);
    EXPECT_EQ(s.Name(), "TraceSummary");
    EXPECT_EQ(s.GetRange("RP02.RANGE.UNIT").Text(), "(km)");
    EXPECT_EQ(s.GetRange("RP02.FIBERLEN.UNIT").Text(), "(km)");
    // Rows 7 and 8, then the inserted empty row.
    EXPECT_EQ(s.Cells(7, 2).Text(), "first.sor");
    EXPECT_EQ(s.Cells(8, 2).Text(), "second.sor");
    EXPECT_EQ(s.Cells(11, 2).Text(), "");
    EXPECT_EQ(s.Cells(7, 3).Text(), "1550");
    EXPECT_EQ(s.Cells(7, 5).Text(), "100");
    // 1468200 is shown divided by a million, with six decimals and a leading blank.
    EXPECT_EQ(s.Cells(7, 6).Text(), " 1.468200");
    EXPECT_EQ(s.Cells(7, 7).Text(), "1024(30s)");
    // Total loss: a number, bold over its limit; missing: the empty text.
    EXPECT_TRUE(s.Cells(7, 10).IsNumber());
    EXPECT_DOUBLE_EQ(s.Cells(7, 10).Number(), 1.5);
    EXPECT_TRUE(s.Cells(7, 10).Bold());
    EXPECT_EQ(s.Cells(8, 10).Text(), "");
    // Total return loss: text of three decimals as printed, "<" form for a
    // bound.
    EXPECT_FALSE(s.Cells(7, 11).IsNumber());
    EXPECT_EQ(s.Cells(7, 11).Text(), "45.123");
    EXPECT_EQ(s.Cells(8, 11).Text(), "<0.123");
    // Zero is a value and is printed; only kNoValue, tried on the total loss above, leaves a cell
    // empty.
    EXPECT_EQ(s.Cells(9, 11).Text(), "0.000");
    EXPECT_EQ(s.Cells(10, 11).Text(), "45.100");
    // The losses, set to the right, keep a blank's width from the rule at
    // their right edge, in the inserted rows too.
    for (int r = 7; r <= 10; ++r) {
        // In a number format an underscore leaves the width of the character after it, here a
        // blank, and @ stands for the cell's text.
        EXPECT_EQ(s.Cells(r, 10).NumberFormat(), "0.000_ ") << r;
        EXPECT_EQ(s.Cells(r, 11).NumberFormat(), "@_ ") << r;
    }
    EXPECT_EQ(s.GetRange("B7:K7").Borders(workbook::kEdgeTop).Weight(), workbook::kThin);
    EXPECT_EQ(s.GetRange("B10:K10").Borders(workbook::kEdgeBottom).Weight(), workbook::kThin);
}

// An empty list is no failure: unlike a cancelled write, it saves a workbook and advances the
// count, but shows no progress.
TEST_F(TraceSummarySheetTest, AnEmptyListSavesTheHeaderCells) {
    EXPECT_EQ(excel::TraceSummarySheet(reports->Context).Write(1, 0), kTrue);
    EXPECT_EQ(link->Folder.WorkFileNo, 2);
    const workbook::Worksheet s = Saved(1);
    EXPECT_EQ(s.GetRange("RP02.RANGE.UNIT").Text(), "(km)");
    // The date depends on the day of the run, so only its presence is checked.
    EXPECT_FALSE(s.GetRange("RP02.OUTPUTDATE").Text().isEmpty());
    EXPECT_EQ(s.Cells(7, 2).Text(), "");
    EXPECT_TRUE(progress.isEmpty());
}

}  // namespace

namespace {

TEST_F(EventTableSheetTest, TheJobsWorkbookReportsRunTheLinkAndTheWriters) {
    link->ExcelOutputEnd();  // the fixture's job; the workbook reports start their own
    print::PrintEngine engine;
    reportrun::ReportJob job(*ws, *state, engine);
    excel::ReportDivide divide(*link, *state);
    excel::JobWorkbooks outputs(*reports, divide, job);
    // A reference, so the assignments below change the very path that CopyResultFiles works with.
    QString& outFile = state->Job.ReportOutFile;
    outFile = dir.filePath("gone/plant.xlsx");
    ASSERT_EQ(outputs.ExcelOutputStart(), kTrue);
    // Kept in a variable because the folder is looked for again after the job has ended.
    const QString work = link->Folder.GetWorkFolder();
    Trace(0, {{0.0}, {1.0}, {3.0, 4}}, "slot.sor");
    EXPECT_EQ(outputs.ExcelOutReport(1, 0), kTrue);
    EXPECT_TRUE(QFileInfo::exists(work + "WorkFile1_0001.tmp"));

    // Starts as true so that the first call has to clear it; it becomes true only when the result
    // exists but cannot be copied to its target.
    bool ownMessage = true;
    EXPECT_EQ(outputs.CopyResultFiles(ownMessage), kFalse);  // no result workbook yet
    EXPECT_FALSE(ownMessage);
    // The result is the work folder's name followed by the output file's name. An empty file is
    // enough, as only the copying is tested.
    QFile result(work + link->Folder.WorkFolderName + "_plant.xlsx");
    ASSERT_TRUE(result.open(QIODevice::WriteOnly));
    result.close();
    EXPECT_EQ(outputs.CopyResultFiles(ownMessage), kFalse);  // its folder is missing
    EXPECT_TRUE(ownMessage);
    // The file name stays plant.xlsx, so the result made above still matches; only the missing
    // folder is dropped from the path.
    outFile = dir.filePath("plant.xlsx");
    EXPECT_EQ(outputs.CopyResultFiles(ownMessage), kTrue);
    EXPECT_FALSE(ownMessage);
    EXPECT_TRUE(QFileInfo::exists(outFile));

    // Ending the job removes the work folder, while the copy outside it was already made.
    outputs.ExcelOutputEnd();
    EXPECT_FALSE(QFileInfo::exists(work));
}

}  // namespace
