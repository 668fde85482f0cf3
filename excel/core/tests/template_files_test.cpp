// The generated report templates against the table the template check
// uses: every sheet in order, every name on one cell, and the fixed places
// the writers rely on.
#include <gtest/gtest.h>

#include "excel/core/template_names.h"
#include "excel/core/tests/excel_fixture.h"
#include "platform/workbook/workbook.h"

namespace {

using namespace workbook;
using TemplateFilesTest = excel_testing::ExcelTest;

// The sheet order is checked by index and the names by looking each up on the sheet the table
// gives for it, so a sheet the table leaves out is covered by the order check alone.
TEST_F(TemplateFilesTest, BothHoldEverySheetAndNameEachOnOneCell) {
    Application app;
    for (const bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Template_J.xltx" : "Template_E.xltx");
        Workbook wb = app.Open(Template(japanese));
        const QStringList expected = {
            "BothEndsMeasurement", "TraceSummary",       "FiberAcceptance", "B-SpliceLossSummary",
            "SpliceLossSummary",   "B-SpliceLossReport", "EventTable",      "Template",
            "FileNameMatchTable",  "WaveOnly",           "ErrorFileList"};
        // A wrong count ends the test here, because the loop below would otherwise ask the
        // workbook for sheets by an index it may not have.
        ASSERT_EQ(wb.SheetCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(wb.Worksheets(i + 1).Name(), expected[i]);
        int names = 0;
        for (const excel::TemplateSheetNames& s : excel::ReportSheetNames()) {
            Worksheet ws = wb.Worksheets(s.Sheet);
            for (const char* name : s.Names) {
                SCOPED_TRACE(name);
                Range r = ws.GetRange(name);
                EXPECT_EQ(r.Row(), r.LastRow());
                EXPECT_EQ(r.Column(), r.LastColumn());
                ++names;
            }
        }
        // This counts the entries of the table over its sheets, not the names defined in the
        // workbook. Adding a name to the table or removing one means changing this number.
        EXPECT_EQ(names, 116);
        wb.Close();
    }
}

TEST_F(TemplateFilesTest, FixedPlacesTheWritersRelyOn) {
    Application app;
    Workbook wb = app.Open(Template());
    Worksheet ev = wb.Worksheets("EventTable");
    EXPECT_EQ(ev.GetRange("RP07.A.TABULATE.ORIGIN").Row(), 16);
    EXPECT_EQ(ev.GetRange("RP07.A.TABULATE.ORIGIN").Column(), 2);
    EXPECT_EQ(ev.GetRange("RP07.B.TABULATE.ORIGIN").Column(), 10);
    // Block B lies inside J3:P65536, the header names outside it.
    for (const excel::TemplateSheetNames& s : excel::ReportSheetNames()) {
        if (QString(s.Sheet) != "EventTable") continue;
        for (const char* name : s.Names) {
            const Range r = ev.GetRange(name);
            // Columns 10 to 16 are J to P. The comparison works both ways: a block B name outside
            // these columns fails, and so does another name inside them. RP07.A.TABULATE.ORIGIN in
            // column 2 gives false and has no RP07.B. prefix, so it agrees.
            const bool inB = r.Row() >= 3 && r.Column() >= 10 && r.LastColumn() <= 16;
            EXPECT_EQ(inB, QString(name).startsWith("RP07.B.")) << name;
        }
    }
    Worksheet both = wb.Worksheets("BothEndsMeasurement");
    const int r0 = both.GetRange("RP01.A.TABULATE.ORIGIN").Row();
    // Only the two ends are held: block A starts no higher than row 7 and RP01.B.TRL lies no lower
    // than row 14.
    EXPECT_GE(r0, 7);
    EXPECT_LE(both.GetRange("RP01.B.TRL").Row(), 14);
    EXPECT_EQ(wb.Worksheets("TraceSummary").GetRange("RP02.TABULATE.ORIGIN").Row(), 7);
    EXPECT_EQ(wb.Worksheets("B-SpliceLossReport").GetRange("RP06.A.TABULATE.ORIGIN").Row(), 11);
    EXPECT_FALSE(wb.Worksheets("FileNameMatchTable").Cells(1, 3).Text().isEmpty());
}

}  // namespace
