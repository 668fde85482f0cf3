// The workbook component on small workbooks it builds itself: round trips,
// row and cell shifts, copy and paste, borders, breaks, pictures, and
// hostile packages.
#include "platform/workbook/workbook.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <pugixml.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <set>

#include "platform/workbook/builder.h"
#include "testsupport/qt_app.h"
#include "testsupport/zip_archives.h"
#include "one_sheet_package.h"
#include "zip_entry.h"

namespace {

using namespace workbook;

// Tests the workbook component from the outside: a test builds or damages a package in its own
// temporary folder, opens it through the fixture's Application, and checks the result through
// ranges, and often again after a save or in the XML of a saved part. MakeFixture supplies the
// common workbook, which later tests address by the cells and names it sets. SaveAs closes the
// workbook it saves, so a test reopens the file to look further. The tests for oversized and
// deeply nested packages open them in a child process, to measure its memory or survive a crash.
class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ASSERT_TRUE(tmp.isValid());
    }
    QString Path(const QString& name) const { return tmp.path() + "/" + name; }

    // Sheet "Data": a merged B5:D6 named "Block", a name "Cell" on F8, values
    // in column J rows 3..12, column Q, bold bordered B20:C20 of height 30.
    QString MakeFixture() {
        Workbook wb = app.Add();
        RenameSheet(wb, 1, "Data");
        AddSheet(wb, "Other");
        Worksheet ws = wb.Worksheets("Data");
        Range block = ws.GetRange("B5:D6");
        block.Merge();
        block.SetValue("merged");
        DefineName(wb, "Block", block);
        DefineName(wb, "Cell", ws.GetRange("F8"));
        for (int r = 3; r <= 12; ++r) {
            // A number here and texts in the two columns beside it, so that a shift is checked for
            // both kinds of value.
            ws.Cells(r, 10).SetValue(double(r));  // J
            ws.Cells(r, 9).SetValue(QString("I%1").arg(r));
            ws.Cells(r, 17).SetValue(QString("Q%1").arg(r));
        }
        Range src = ws.GetRange("B20:C20");
        src.SetValue(1.25);
        src.SetBold(true);
        src.BorderAround(kContinuous, kThin);
        src.SetRowHeight(30);
        SetColumnWidth(ws, 2, 3, 20);
        // This closes the workbook, so the fixture does not count among the application's open
        // workbooks when a test opens the file.
        wb.SaveAs(Path("fixture.xlsx"));
        return Path("fixture.xlsx");
    }

    Application app;
    QTemporaryDir tmp;
};

TEST_F(WorkbookTest, RoundTripKeepsValuesStylesNamesAndLayout) {
    Workbook wb = app.Add();
    RenameSheet(wb, 1, "First");
    Worksheet ws = wb.Worksheets(1);
    ws.Cells(1, 1).SetValue("text");
    // The sum is 0.30000000000000004 as a double, not 0.3, so it comes back equal only if the file
    // holds 17 significant digits.
    ws.Cells(1, 2).SetValue(0.1 + 0.2);
    // pugixml by default drops text that is only white space, so a cell of one space shows whether
    // such text is kept on reading.
    ws.Cells(1, 3).SetValue(" ");
    ws.Cells(1, 4).SetValue("");
    ws.Cells(1, 5).SetValue("=1+1");
    ws.Cells(1, 6).SetValue("12.5");
    // A string that looks like a number stays a text: the kind of a cell follows from the type
    // passed to SetValue, not from its content.
    ws.Cells(2, 1).SetBold(true);
    ws.GetRange("C3:E4").Merge();
    ws.Cells(3, 1).SetRowHeight(33);
    SetColumnWidth(ws, 2, 2, 17.5);
    DefineName(wb, "Here", ws.Cells(2, 2));
    ws.GetRange("A46").SetPageBreak(kPageBreakManual);
    CellFormat f;
    f.numberFormat = "0.000";
    Range g = ws.Cells(5, 1);
    SetFormat(g, f);
    wb.SaveAs(Path("a.xlsx"));
    // A successful save closes the workbook; a failed one leaves it open, as a later test checks.
    EXPECT_FALSE(wb.IsOpen());

    Workbook back = app.Open(Path("a.xlsx"));
    Worksheet s = back.Worksheets("First");
    EXPECT_EQ(s.Cells(1, 1).Text(), "text");
    // Compared for equality on purpose, without a tolerance, because no digit may be lost in the
    // file.
    EXPECT_EQ(s.Cells(1, 2).Number(), 0.1 + 0.2);
    EXPECT_EQ(s.Cells(1, 3).Text(), " ");
    EXPECT_FALSE(s.Cells(1, 4).IsNumber());
    EXPECT_EQ(s.Cells(1, 5).Text(), "=1+1");  // a text, never a formula
    EXPECT_FALSE(s.Cells(1, 6).IsNumber());
    EXPECT_TRUE(s.Cells(2, 1).Bold());
    // E4 is the last cell of C3:E4; each cell of a merge reports it, not just the top left one
    // that holds the value.
    EXPECT_TRUE(s.Cells(4, 5).MergeCells());
    EXPECT_DOUBLE_EQ(s.Cells(3, 1).RowHeight(), 33);
    EXPECT_EQ(s.GetRange("Here").Row(), 2);
    EXPECT_EQ(s.GetRange("A46").PageBreak(), kPageBreakManual);
    // The neighbouring row shows that the break was not written one row off.
    EXPECT_EQ(s.GetRange("A45").PageBreak(), kPageBreakNone);
    const QByteArray sheetXml = ZipEntry(Path("a.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheetXml.contains("width=\"17.5\"")) << sheetXml.constData();
    EXPECT_TRUE(sheetXml.contains("<f>") == false);
    // Saving an unchanged workbook gives the same parts.
    back.SaveAs(Path("b.xlsx"));
    // The parts are compared one by one, so a difference names the part it is in. Stable output
    // also means that styles and shared strings are not added again on each round.
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/styles.xml", "xl/workbook.xml", "xl/sharedStrings.xml"})
        EXPECT_EQ(ZipEntry(Path("a.xlsx"), part), ZipEntry(Path("b.xlsx"), part)) << part;
}

// A width set over columns that already have one replaces it there: the
// ranges are split, never overlap and stay in column order.
TEST_F(WorkbookTest, ALaterColumnWidthReplacesAnEarlierOne) {
    Workbook wb = app.Add();
    Worksheet ws = wb.Worksheets(1);
    SetColumnWidth(ws, 3, 11, 8.5);  // C:K
    SetColumnWidth(ws, 8, 8, 11);    // H
    SetColumnWidth(ws, 2, 4, 26);    // B:D
    wb.SaveAs(Path("widths.xlsx"));
    // The widths are read from the saved XML, since it is the split of the ranges that is tested.
    QByteArray cols = ZipEntry(Path("widths.xlsx"), "xl/worksheets/sheet1.xml");
    // Cuts out the text from the opening tag of the column list up to its closing tag.
    cols = cols.mid(cols.indexOf("<cols>"), cols.indexOf("</cols>") - cols.indexOf("<cols>"));
    QStringList ranges;
    // The first piece of the split is the opening tag of the list itself, which stands before the
    // first column, so mid(1) drops it.
    for (const QString& col : QString::fromUtf8(cols).split(QStringLiteral("<col "), Qt::SkipEmptyParts).mid(1)) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("min=\"(\\d+)\" max=\"(\\d+)\" width=\"([0-9.]+)\"")).match(col);
        ranges << m.captured(1) + "-" + m.captured(2) + ":" + m.captured(3);
    }
    // The first call gives 3-11 at 8.5. The second cuts out column 8, leaving 3-7, 8 and 9-11. The
    // third covers 2-4 and so takes columns 3 and 4 from the first piece, which leaves 5-7.
    EXPECT_EQ(ranges, QStringList({"2-4:26", "5-7:8.5", "8-8:11", "9-11:8.5"}));
}

TEST_F(WorkbookTest, UnknownPartsAreKeptByteForByte) {
    const QString path = MakeFixture();
    const QByteArray custom = "<?xml version=\"1.0\"?>\n<x:odd xmlns:x=\"urn:odd\">  keep\tme </x:odd>";
    // The length is passed because the data starts with a zero byte, at which a plain C string
    // would end. It counts four escaped bytes, seven characters and the closing zero of the
    // literal, 12 in all.
    const QByteArray binary("\x00\x01\xff\xfe binary", 12);
    {
        int err = 0;
        zip_t* z = zip_open(path.toUtf8().constData(), 0, &err);
        ASSERT_TRUE(z);
        // libzip reads the buffer when the archive is closed and does not copy it here, so both
        // arrays have to outlive zip_close. The last 0 of zip_source_buffer keeps it from freeing
        // them.
        zip_file_add(z, "customXml/item1.xml", zip_source_buffer(z, custom.constData(), custom.size(), 0), 0);
        zip_file_add(z, "xl/unknown/blob.bin", zip_source_buffer(z, binary.constData(), binary.size(), 0), 0);
        // The file is rewritten at this point, which has to happen before the component opens it.
        ASSERT_EQ(zip_close(z), 0);
    }
    Workbook wb = app.Open(path);
    // An edit makes sure that the save has a change to write while it carries the two unknown
    // parts along.
    wb.Worksheets(1).Cells(1, 1).SetValue("edited");
    wb.SaveAs(Path("edited.xlsx"));
    EXPECT_EQ(ZipEntry(Path("edited.xlsx"), "customXml/item1.xml"), custom);
    EXPECT_EQ(ZipEntry(Path("edited.xlsx"), "xl/unknown/blob.bin"), binary);
}

// One shift and what has to hold after it. The check runs twice, on the edited workbook and on the
// saved and reopened one, so it should read the sheet and not change it.
struct ShiftCase {
    const char* what;
    std::function<void(Worksheet&)> act;
    std::function<void(Worksheet&)> check;
};

TEST_F(WorkbookTest, InsertAndDeleteShiftContentsMergesAndNames) {
    const ShiftCase cases[] = {
        {"three rows inserted above the merge and the name", [](Worksheet& ws) { ws.Rows("4:6").Insert(kShiftDown); },
         [](Worksheet& ws) {
             // The three new rows stand above the old row 4, so the block B5:D6 becomes B8:D9, the
             // name on F8 moves to F11 and the height of row 20 goes to row 23.
             EXPECT_TRUE(ws.GetRange("C8").MergeCells());
             EXPECT_FALSE(ws.GetRange("C5").MergeCells());
             EXPECT_EQ(ws.GetRange("Block").Row(), 8);
             EXPECT_EQ(ws.GetRange("Block").LastRow(), 9);
             EXPECT_EQ(ws.GetRange("Cell").Row(), 11);
             EXPECT_EQ(ws.GetRange("B8").Text(), "merged");
             EXPECT_DOUBLE_EQ(ws.Cells(23, 2).RowHeight(), 30);
         }},
        {"J3:P10 deleted with shift up", [](Worksheet& ws) { ws.GetRange("J3:P10").Delete(kShiftUp); },
         [](Worksheet& ws) {
             EXPECT_EQ(ws.GetRange("J3").Number(), 11);
             EXPECT_EQ(ws.GetRange("J4").Number(), 12);
             EXPECT_EQ(ws.GetRange("J5").Text(), "");
             EXPECT_EQ(ws.GetRange("I3").Text(), "I3");
             EXPECT_EQ(ws.GetRange("Q3").Text(), "Q3");
             EXPECT_EQ(ws.GetRange("Q12").Text(), "Q12");
             EXPECT_EQ(ws.GetRange("Block").Row(), 5);
         }},
        {"cells inserted right on rows 3 to 4 only",
         [](Worksheet& ws) { ws.GetRange(ws.Cells(3, 9), ws.Cells(4, 10)).Insert(kShiftToRight); },
         [](Worksheet& ws) {
             EXPECT_EQ(ws.GetRange("K3").Text(), "I3");
             EXPECT_EQ(ws.GetRange("L4").Number(), 4);
             EXPECT_EQ(ws.GetRange("S3").Text(), "Q3");
             EXPECT_EQ(ws.GetRange("I5").Text(), "I5");
             EXPECT_EQ(ws.GetRange("Q5").Text(), "Q5");
         }},
        {"rows deleted through the merge shrink it", [](Worksheet& ws) { ws.Rows("6:7").Delete(kShiftUp); },
         [](Worksheet& ws) {
             // The block covers rows 5 and 6 and loses row 6, so its name ends on row 5. The value
             // of J8 moves up by the two deleted rows to J6.
             EXPECT_EQ(ws.GetRange("Block").Row(), 5);
             EXPECT_EQ(ws.GetRange("Block").LastRow(), 5);
             EXPECT_EQ(ws.GetRange("J6").Number(), 8);
         }},
        {"columns L:O deleted, whatever the shift", [](Worksheet& ws) { ws.Columns("L:O").Delete(kShiftUp); },
         [](Worksheet& ws) {
             // Whole columns can close up in one direction only, so kShiftUp still moves Q, column
             // 17, left by four to M, column 13.
             EXPECT_EQ(ws.GetRange("M3").Text(), "Q3");
             EXPECT_EQ(ws.GetRange("J3").Number(), 3);
         }},
        {"column A deleted moves merges and names left", [](Worksheet& ws) { ws.Columns("A").Delete(kShiftToLeft); },
         [](Worksheet& ws) {
             // B5:D6 becomes A5:C6: C6 is now the corner of the merge and D6 lies outside it.
             EXPECT_EQ(ws.GetRange("Block").Column(), 1);
             EXPECT_TRUE(ws.GetRange("C6").MergeCells());
             EXPECT_FALSE(ws.GetRange("D6").MergeCells());
         }},
        {"a named cell deleted leaves its name unusable", [](Worksheet& ws) { ws.Rows("8").Delete(kShiftUp); },
         [](Worksheet& ws) { EXPECT_THROW(ws.GetRange("Cell"), Error); }},
    };
    // The fixture is built once; each case opens it anew and saves to another file, so no case
    // sees the shift of the one before.
    const QString path = MakeFixture();
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook wb = app.Open(path);
        Worksheet ws = wb.Worksheets("Data");
        c.act(ws);
        c.check(ws);
        // And after a save.
        wb.SaveAs(Path("shifted.xlsx"));
        Workbook again = app.Open(Path("shifted.xlsx"));
        Worksheet ws2 = again.Worksheets("Data");
        c.check(ws2);
        // Closed by hand, since this workbook is not saved and would otherwise stay open in the
        // application into the next case.
        again.Close();
    }
}

TEST_F(WorkbookTest, DeletingCellsThroughPartOfAMergeIsRefused) {
    Workbook wb = app.Open(MakeFixture());
    Worksheet ws = wb.Worksheets("Data");
    // Closing up C1:C3 would move column C alone, and pull C5:C6 out of the merge B5:D6. The call
    // has to throw and leave the merge as it was.
    EXPECT_THROW(ws.GetRange("C1:C3").Delete(kShiftUp), Error);
    EXPECT_TRUE(ws.GetRange("B5").MergeCells());
}

TEST_F(WorkbookTest, CopyAndPasteCarryValuesFormatsAndMergesButNotHeights) {
    Workbook wb = app.Open(MakeFixture());
    Worksheet ws = wb.Worksheets("Data");
    ws.GetRange("B20:C20").Copy();
    // Paste puts the top left cell of the copy on the selected cell, so B20:C20 lands on E40:F40.
    ws.Cells(40, 5).Select();
    ws.Paste();
    EXPECT_EQ(ws.Cells(40, 5).Number(), 1.25);
    EXPECT_TRUE(ws.Cells(40, 6).Bold());
    // The source has an outline around two cells: the left edge belongs to the first and the right
    // edge to the second, with nothing between them. The three checks tell this apart from a
    // border drawn around each cell.
    EXPECT_EQ(ws.Cells(40, 5).Borders(kEdgeLeft).LineStyle(), kContinuous);
    EXPECT_EQ(ws.Cells(40, 6).Borders(kEdgeRight).Weight(), kThin);
    EXPECT_EQ(ws.Cells(40, 5).Borders(kEdgeRight).LineStyle(), kLineStyleNone);
    // The source row is 30 high; row 40 keeps the default of 15, because the height belongs to the
    // row and not to the copied cells.
    EXPECT_DOUBLE_EQ(ws.Cells(40, 5).RowHeight(), 15);
    // A merge pasted into another workbook, with its format.
    ws.GetRange("B5:D6").Copy();
    Workbook other = app.Add();
    Worksheet o = other.Worksheets(1);
    o.Cells(2, 2).Select();
    o.Paste();
    // The two by three block pasted at B2 covers B2:D3, so D3 is its last cell.
    EXPECT_TRUE(o.GetRange("D3").MergeCells());
    EXPECT_EQ(o.GetRange("B2").Text(), "merged");
    // Ends the copy, after which there is nothing left to paste and Paste throws.
    app.SetCutCopyMode(false);
    EXPECT_THROW(o.Paste(), Error);
}

TEST_F(WorkbookTest, BordersBoldAndReuseOfEqualFormats) {
    Workbook wb = app.Add();
    Worksheet ws = wb.Worksheets(1);
    ws.GetRange("B2:D4").BorderAround(kContinuous, kThin);
    struct Expect {
        const char* cell;
        int edge;
        int lineStyle;
    } expects[] = {
        {"B2", kEdgeLeft, kContinuous},     {"B2", kEdgeTop, kContinuous},       {"D4", kEdgeRight, kContinuous},
        {"D4", kEdgeBottom, kContinuous},   {"C3", kEdgeLeft, kLineStyleNone},   {"C3", kEdgeTop, kLineStyleNone},
        {"B3", kEdgeRight, kLineStyleNone}, {"C2", kEdgeBottom, kLineStyleNone},
    };
    // The corners B2 and D4 carry the outline; C3, the right edge of B3 and the lower edge of C2
    // are inside the range and have to stay without a line.
    for (const Expect& e : expects) EXPECT_EQ(ws.GetRange(e.cell).Borders(e.edge).LineStyle(), e.lineStyle) << e.cell;
    EXPECT_EQ(ws.GetRange("B2").Borders(kEdgeLeft).Weight(), kThin);
    // The left border of a range of one column is set on each of its cells, which the checks read
    // on the second cell, F3.
    Border b = ws.GetRange("F2:F3").Borders(kEdgeLeft);
    b.SetWeight(kHairline);
    b.SetColorIndex(kColorIndexAutomatic);
    EXPECT_EQ(ws.GetRange("F3").Borders(kEdgeLeft).Weight(), kHairline);
    EXPECT_EQ(ws.GetRange("F3").Borders(kEdgeLeft).ColorIndex(), kColorIndexAutomatic);
    // The same call with no line style takes the outline away again.
    ws.GetRange("B2:D4").BorderAround(kLineStyleNone);
    EXPECT_EQ(ws.GetRange("B2").Borders(kEdgeLeft).LineStyle(), kLineStyleNone);
    // Bold on a thousand cells adds one format, not a thousand.
    Workbook fresh = app.Add();
    // Ten columns by 100 rows make the thousand cells.
    Range many = fresh.Worksheets(1).GetRange("A10:J109");
    many.SetBold(true);
    many.SetBold(false);
    many.SetBold(true);
    fresh.SaveAs(Path("bold.xlsx"));
    // The count takes in the formats of the cell styles as well as those of the cells. The second
    // switch to bold has to find the format of the first one again, or there would be five.
    const QByteArray styles = ZipEntry(Path("bold.xlsx"), "xl/styles.xml");
    // The cell style's, the default, the bold one and the plain one derived back.
    EXPECT_EQ(styles.count("<xf "), 4) << styles.constData();
}

TEST_F(WorkbookTest, MissingNamesSheetsAndBadValuesThrow) {
    Workbook wb = app.Open(MakeFixture());
    Worksheet ws = wb.Worksheets("Data");
    EXPECT_THROW(ws.GetRange("NoSuchName").Text(), Error);
    EXPECT_THROW(wb.Worksheets("Other").GetRange("Block"), Error);  // the name is on another sheet
    // Sheet names, unlike defined names, are matched with their letter case.
    EXPECT_THROW(wb.Worksheets("data"), Error);
    // The fixture has two sheets and they count from 1, so 3 is the first index past the end.
    EXPECT_THROW(wb.Worksheets(3), Error);
    EXPECT_THROW(ws.Cells(0, 1), Error);
    // An empty cell is not read as zero.
    EXPECT_THROW(ws.Cells(1, 1).Number(), Error);
    EXPECT_THROW(ws.Cells(1, 1).Borders(7), Error);
    EXPECT_EQ(ws.GetRange("block").Row(), 5);  // names ignore letter case
    wb.Close();
    // The range comes from a sheet object taken before Close; such an object throws once its
    // workbook is closed.
    EXPECT_THROW(ws.Cells(1, 1).Text(), Error);
}

TEST_F(WorkbookTest, NamesAreFoundWhateverTheirLetterCaseInAnyScript) {
    Workbook wb = app.Open(MakeFixture());
    Worksheet ws = wb.Worksheets("Data");
    // The literal is cut in two because a hexadecimal escape takes in as many hex digits as
    // follow: without the cut, the letter e would be read as part of the escape before it.
    DefineName(wb,
               QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                                 "e"),
               ws.GetRange("A2"));  // Größe
    DefineName(wb,
               QString::fromUtf8("\xe2\x84\xaa"
                                 "ey"),
               ws.GetRange("A3"));  // Kelvin sign, "ey"
    // One name that starts with another one, so that a match on the beginning alone would be found
    // out.
    DefineName(wb, "Blocks", ws.GetRange("A4"));
    // "Bloc" and "Block_" are shorter and longer than a defined name and match neither. The
    // capital Ö finds the small one, while ß is not taken as ss, so "Grosse" is not found.
    const struct {
        const char* name;  // UTF-8
        int row;           // 0: no such name
    } cases[] = {
        {"Block", 5},
        {"bLOCK", 5},
        {"Blocks", 4},
        {"Bloc", 0},
        {"Block_", 0},
        {"GR\xc3\x96\xc3\x9f"
         "E",
         2},  // GRÖßE
        {"Grosse", 0},
        {"KEY", 3},  // the Kelvin sign is a capital K without case
        {"Cell", 8},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // Row 0 cannot be a real result, since rows count from 1, so it can stand for a name that
        // must throw.
        if (c.row)
            EXPECT_EQ(ws.GetRange(name).Row(), c.row);
        else
            EXPECT_THROW(ws.GetRange(name), Error);
    }
}

TEST_F(WorkbookTest, SheetsAreDeletedWithTheirNames) {
    Workbook wb = app.Open(MakeFixture());
    EXPECT_EQ(wb.SheetCount(), 2);
    // The sheets behind the deleted one move up, so "Other" becomes number 1.
    wb.DeleteSheet("Data");
    EXPECT_EQ(wb.SheetCount(), 1);
    EXPECT_EQ(wb.Worksheets(1).Name(), "Other");
    // A workbook keeps at least one sheet, so deleting the last one is refused.
    EXPECT_THROW(wb.DeleteSheet("Other"), Error);
    wb.SaveAs(Path("one.xlsx"));
    const QByteArray book = ZipEntry(Path("one.xlsx"), "xl/workbook.xml");
    // "Block" referred to the deleted sheet and must not remain in the saved list of names.
    EXPECT_FALSE(book.contains("Block"));
    Workbook back = app.Open(Path("one.xlsx"));
    EXPECT_EQ(back.SheetCount(), 1);
}

TEST_F(WorkbookTest, PicturesKeepTheirPixelSizeThenTheSetSize) {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(Path("p.png")));
    Workbook wb = app.Add();
    Worksheet ws = wb.Worksheets(1);
    // The selected cell gives the picture its place: above row 3 stand two rows of the default
    // height 15, hence the top of 30 checked below.
    ws.Cells(3, 1).Select();
    Picture p = ws.InsertPicture(Path("p.png"));
    // Sizes are in points and pixels count as 96 to the inch, so 40 by 20 pixels become 40 * 72 /
    // 96 = 30 by 15 points.
    EXPECT_DOUBLE_EQ(p.Width(), 30);
    EXPECT_DOUBLE_EQ(p.Height(), 15);
    EXPECT_DOUBLE_EQ(p.Top(), 30);
    EXPECT_DOUBLE_EQ(p.Left(), 0);
    p.SetWidth(200);
    p.SetHeight(100);
    p.SetLeft(12);
    ws.Rows("1:2").Insert(kShiftDown);  // pictures do not move with rows
    wb.SaveAs(Path("pic.xlsx"));
    Workbook back = app.Open(Path("pic.xlsx"));
    Worksheet s = back.Worksheets(1);
    ASSERT_EQ(s.PictureCount(), 1);
    Picture q = s.PictureItem(1);
    EXPECT_DOUBLE_EQ(q.Width(), 200);
    EXPECT_DOUBLE_EQ(q.Height(), 100);
    EXPECT_DOUBLE_EQ(q.Left(), 12);
    // Still 30, although two rows were inserted above the picture before the save.
    EXPECT_DOUBLE_EQ(q.Top(), 30);
    // Pictures count from 1 up to PictureCount.
    EXPECT_THROW(s.PictureItem(2), Error);
    // Saved twice, the package holds one drawing and one image.
    back.SaveAs(Path("pic2.xlsx"));
    Workbook third = app.Open(Path("pic2.xlsx"));
    // A third round of opening and saving: a picture written anew each time would show up as a
    // second image part.
    third.SaveAs(Path("pic3.xlsx"));
    EXPECT_FALSE(ZipEntry(Path("pic3.xlsx"), "xl/media/image1.png").isEmpty());
    EXPECT_TRUE(ZipEntry(Path("pic3.xlsx"), "xl/media/image2.png").isEmpty());
    EXPECT_THROW(s.InsertPicture(Path("pic.xlsx")), Error);  // not a PNG
}

TEST_F(WorkbookTest, AutoFitMeasuresLinesAndLeavesRowsWithoutText) {
    Workbook wb = app.Add();
    Worksheet ws = wb.Worksheets(1);
    ws.Cells(1, 1).SetValue("one");
    ws.Cells(2, 1).SetValue("one\ntwo\nthree");
    // A height without any text in the row, which AutoFit has to leave at 40.
    ws.Cells(3, 1).SetRowHeight(40);
    // A long text in a wrapping cell of a narrow column takes several lines.
    Range wrapped = ws.Cells(4, 2);
    wrapped.SetValue("a text long enough to need several lines");
    CellFormat wrap;
    // Without wrapping the text would stay on one line whatever the column width, and the row
    // would need no more height than the first.
    wrap.wrap = true;
    SetFormat(wrapped, wrap);
    SetColumnWidth(ws, 2, 2, 8);
    ws.Rows("1:4").AutoFit();
    const double one = ws.Cells(1, 1).RowHeight();
    // The height comes from measuring the font, so the test gives it bounds and compares the other
    // rows with it.
    EXPECT_GT(one, 8);
    EXPECT_LT(one, 25);
    // Three lines need about three times the height of one; the factor 2.5 leaves room for spacing
    // that is not repeated with each line.
    EXPECT_GT(ws.Cells(2, 1).RowHeight(), 2.5 * one);
    EXPECT_DOUBLE_EQ(ws.Cells(3, 1).RowHeight(), 40);
    EXPECT_GT(ws.Cells(4, 1).RowHeight(), 2.5 * one);
    // The height of a range is the sum of its rows: one line, three lines and the fixed 40.
    EXPECT_DOUBLE_EQ(ws.GetRange("A1:A3").Height(), one + ws.Cells(2, 1).RowHeight() + 40);
}

TEST_F(WorkbookTest, ApplicationHoldsAndQuitsItsWorkbooks) {
    EXPECT_EQ(app.Version(), "16.0");
    Workbook a = app.Add();
    // MakeFixture adds a workbook of its own, but its save closes it, so two are open after this
    // line.
    Workbook b = app.Open(MakeFixture());
    EXPECT_EQ(app.WorkbookCount(), 2);
    a.Close();
    EXPECT_EQ(app.WorkbookCount(), 1);
    app.Quit();
    EXPECT_EQ(app.WorkbookCount(), 0);
    // Quit closes what is still open, and the object b that the test holds has to notice it and
    // throw.
    EXPECT_FALSE(b.IsOpen());
    EXPECT_THROW(b.SheetCount(), Error);
}

TEST_F(WorkbookTest, HostileOrDamagedPackagesAreRefused) {
    using testsupport::ZipItem;
    const std::string types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"></Types>";
    // The target climbs two folders up from the root of the package, where no part can be.
    const std::string rootRels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"../../outside/workbook.xml\"/></Relationships>";
    struct Case {
        const char* what;
        std::vector<ZipItem> items;
    } cases[] = {
        {"entry name with ..", {{"../evil.xml", "x"}, {"[Content_Types].xml", types}}},
        {"absolute entry name", {{"/made-up/evil.xml", "x"}, {"[Content_Types].xml", types}}},
        {"no content types", {{"_rels/.rels", rootRels}}},
        {"relationship leaving the package", {{"[Content_Types].xml", types}, {"_rels/.rels", rootRels}}},
        {"not well-formed", {{"[Content_Types].xml", "<Types"}, {"_rels/.rels", rootRels}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::MakeZip(Path("bad.xlsx"), c.items));
        EXPECT_THROW(app.Open(Path("bad.xlsx")), Error);
    }
    // Not a zip file at all, which has to end in the same kind of error as a damaged package.
    QFile junk(Path("junk.xlsx"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a zip at all");
    junk.close();
    EXPECT_THROW(app.Open(Path("junk.xlsx")), Error);
    EXPECT_THROW(app.Open(Path("missing.xlsx")), Error);
    // A refused file must not leave a half opened workbook behind in the application.
    EXPECT_EQ(app.WorkbookCount(), 0);
}

TEST_F(WorkbookTest, SaveReplacesWholeAndRefusesAMissingFolder) {
    Workbook wb = app.Add();
    wb.Worksheets(1).Cells(1, 1).SetValue("x");
    EXPECT_THROW(wb.SaveAs(Path("no/such/folder/a.xlsx")), Error);
    // The failed save loses nothing: the workbook stays open and is saved below under another
    // path.
    EXPECT_TRUE(wb.IsOpen());
    // A file already standing at the target, to be replaced as a whole.
    QFile old(Path("a.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    wb.SaveAs(Path("a.xlsx"));
    Workbook back = app.Open(Path("a.xlsx"));
    EXPECT_EQ(back.Worksheets(1).Cells(1, 1).Text(), "x");
    // Hidden files are listed too, so a temporary file left over from either save would raise the
    // count above one.
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size() == 1);
}

TEST_F(WorkbookTest, APackageWithoutStylesOpensAndSaves) {
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    ASSERT_TRUE(testsupport::MakeZip(
        Path("bare.xlsx"),
        {{"[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
         {"_rels/.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"" +
              rel +
              "/officeDocument\" Target=\"xl/workbook.xml\"/>"
              "</Relationships>"},
         {"xl/workbook.xml", "<workbook " + ns + " xmlns:r=\"" + rel +
                                 "\"><sheets>"
                                 "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"" +
              rel + "/worksheet\" Target=\"sheet.xml\"/></Relationships>"},
         {"xl/sheet.xml", "<worksheet " + ns +
                              "><sheetData><row r=\"2\"><c r=\"B2\" t=\"inlineStr\">"
                              "<is><t>hi</t></is></c><c r=\"C2\"><v>2.5</v></c></row></sheetData></worksheet>"}}));
    Workbook wb = app.Open(Path("bare.xlsx"));
    Worksheet ws = wb.Worksheets("S");
    EXPECT_EQ(ws.GetRange("B2").Text(), "hi");
    EXPECT_EQ(ws.GetRange("C2").Number(), 2.5);
    // The package has no styles part, so the bold format needs one made for it, and it has to be
    // found again after the save.
    ws.GetRange("B2").SetBold(true);
    wb.SaveAs(Path("bare2.xlsx"));
    Workbook back = app.Open(Path("bare2.xlsx"));
    EXPECT_TRUE(back.Worksheets("S").GetRange("B2").Bold());
}

TEST_F(WorkbookTest, MalformedSheetContentIsRefusedOrKeptNeverACrash) {
    struct Case {
        const char* what;
        std::string body;
        std::string names;
        std::string target;
        // False when opening must throw. True when the oddities are tolerated, which leads to the
        // checks at the end of the loop.
        bool opens;
    } cases[] = {
        {"column beyond the sheet", "<sheetData><row r=\"1\"><c r=\"ZZZZ1\"><v>1</v></c></row></sheetData>", "",
         "sheet.xml", false},
        {"row zero", "<sheetData><row r=\"0\"/></sheetData>", "", "sheet.xml", false},
        {"row beyond the sheet", "<sheetData><row r=\"99999999\"/></sheetData>", "", "sheet.xml", false},
        {"cell on another row than its row", "<sheetData><row r=\"2\"><c r=\"A3\"><v>1</v></c></row></sheetData>", "",
         "sheet.xml", false},
        {"shared string without a table", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row></sheetData>",
         "", "sheet.xml", false},
        {"sheet outside the package", "<sheetData/>", "", "../../../outside.xml", false},
        {"unknown format index, odd merge and columns",
         "<cols><col min=\"0\" max=\"999999\" width=\"3\"/></cols><sheetData><row r=\"1\"><c r=\"A1\" "
         "s=\"99999\"><v>nan</v></c>"
         "<c r=\"B1\" s=\"-4\"><v>2</v></c></row></sheetData><mergeCells><mergeCell ref=\"garbage\"/></mergeCells>"
         "<drawing r:id=\"rId9\"/>",
         "<definedNames><definedName name=\"Far\">S!$A$99999999</definedName><definedName "
         "name=\"Odd\">#REF!</definedName>"
         "</definedNames>",
         "sheet.xml", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::MakeZip(Path("odd.xlsx"), OneSheetPackage(c.body, c.names, c.target)));
        if (!c.opens) {
            EXPECT_THROW(app.Open(Path("odd.xlsx")), Error);
            continue;
        }
        Workbook wb = app.Open(Path("odd.xlsx"));
        Worksheet ws = wb.Worksheets("S");
        // The cell holds the text "nan" as its value, which does not count as a number.
        EXPECT_FALSE(ws.Cells(1, 1).IsNumber());
        EXPECT_EQ(ws.Cells(1, 2).Number(), 2);
        // "Far" points to a row beyond the sheet and "Odd" to no cell at all. Neither stops the
        // workbook from opening; they throw when they are used.
        EXPECT_THROW(ws.GetRange("Far"), Error);
        EXPECT_THROW(ws.GetRange("Odd"), Error);
        // Deriving a bold format from a cell whose format index lies outside the table must not
        // read past its end.
        ws.Cells(1, 1).SetBold(true);
        // The shift has to get past the unreadable merge reference and the column range from 0 to
        // 999999. It moves A1 and B1 to row 2, where they are read after the save.
        ws.Rows("1").Insert(kShiftDown);
        wb.SaveAs(Path("odd2.xlsx"));
        Workbook back = app.Open(Path("odd2.xlsx"));
        EXPECT_TRUE(back.Worksheets("S").Cells(2, 1).Bold());
        EXPECT_EQ(back.Worksheets("S").Cells(2, 2).Number(), 2);
        // The negative format index is not carried into the saved sheet.
        EXPECT_FALSE(ZipEntry(Path("odd2.xlsx"), "xl/sheet.xml").contains("s=\"-4\""));
    }
}

// Every entry name of a zip file.
QStringList ZipNames(const QString& path) {
    QStringList names;
    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
    // A file that cannot be opened gives an empty list.
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names << QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    // The archive was only read, so it is dropped without writing. The names have been copied into
    // QStrings by then, as those from libzip end with the archive.
    zip_discard(z);
    return names;
}

std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    // Reserving the full length first spares regrowing a string of several megabytes, such as
    // 2000001 times four characters.
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(WorkbookTest, PartsThatCostTooMuchToParseAreRefusedByName) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The one-sheet package with a shared strings part.
    auto withStrings = [&](const std::string& table) {
        std::vector<testsupport::ZipItem> items = OneSheetPackage("<sheetData/>");
        // Entry 3 of the one-sheet package holds the workbook's relationships. The new one goes in
        // before the closing tag, under rId2 because the sheet has rId1.
        items[3].Content.insert(
            items[3].Content.find("</Relationships>"),
            "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>");
        items.push_back(
            {"xl/sharedStrings.xml",
             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + table + "</sst>"});
        return items;
    };
    struct Case {
        const char* what;
        std::vector<testsupport::ZipItem> items;
        const char* message;
    };
    // The counted cases go one past a limit: 200001 strings or rows, 2000001 tags or attributes.
    // The last one puts 64 * 1048576 = 67108864 spaces into the sheet, and the tags around them
    // take it over the limit in bytes.
    const Case cases[] = {
        {"shared strings", withStrings(Repeat("<si/>", 200001)), "xl/sharedStrings.xml holds more than 200000"},
        {"rows", OneSheetPackage("<sheetData>" + Repeat("<row/>", 200001) + "</sheetData>"),
         "xl/sheet.xml brings the workbook to more than 200000 rows"},
        {"tags", OneSheetPackage("<sheetData/>" + Repeat("<x/>", 2000001)), "xl/sheet.xml holds more than 2000000"},
        {"attributes", OneSheetPackage("<sheetData/><x " + Repeat("a=\"\" ", 2000001) + "/>"),
         "xl/sheet.xml holds more than 2000000"},
        {"bytes", OneSheetPackage("<sheetData/>" + std::string(std::size_t{64} << 20, ' ')),
         "xl/sheet.xml is larger than 67108864 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::MakeZip(Path("costly.xlsx"), c.items));
        // EXPECT_THROW would not show the message, and the message has to name the part and its
        // limit.
        try {
            app.Open(Path("costly.xlsx"));
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.message))) << e.Message().toStdString();
        }
    }
    // Within the limits the same kinds of parts read.
    ASSERT_TRUE(testsupport::MakeZip(Path("fine.xlsx"), withStrings(Repeat("<si><t>s</t></si>", 1000))));
    EXPECT_EQ(app.Open(Path("fine.xlsx")).SheetCount(), 1);
}

// A package of sheets "S1".."Sn", sheet i the part "xl/" + targets[i]; every
// part named is the one body, which libzip reads from the one string.
bool MakeManySheets(const QString& path, const std::vector<std::string>& targets, const std::string& body) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    std::vector<testsupport::ZipItem> items = OneSheetPackage("");
    // The sheet is the last entry of the package; the parts named in targets take its place.
    items.pop_back();  // the one sheet
    std::string sheets, rels;
    for (std::size_t i = 1; i <= targets.size(); ++i) {
        const std::string n = std::to_string(i);
        // The number i ties the lists together: sheet S2 has the id 2 and rId2, which leads to
        // targets[1].
        sheets += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"" + targets[i - 1] + "\"/>";
    }
    items[2].Content = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
                       rel + "\"><sheets>" + sheets + "</sheets></workbook>";
    items[3].Content = "<Relationships xmlns=\"" + pkg + "\">" + rels + "</Relationships>";
    int error = 0;
    // Truncating replaces the package of the previous case, which has the same path.
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    bool ok = true;
    for (const auto& item : items) {
        // libzip keeps a pointer to the content and reads it in zip_close, so the items must not
        // change from here on.
        zip_source_t* s = zip_source_buffer(z, item.Content.data(), item.Content.size(), 0);
        ok = ok && s && zip_file_add(z, item.Name.c_str(), s, 0) >= 0;
    }
    // Through the set, a part named by several sheets is added once: 200 times "s.xml" gives one
    // entry. The sources share the one body, so 30 parts of 8 MB do not take 240 MB here.
    for (const std::string& part : std::set<std::string>(targets.begin(), targets.end())) {
        zip_source_t* s = zip_source_buffer(z, body.data(), body.size(), 0);
        ok = ok && s && zip_file_add(z, ("xl/" + part).c_str(), s, 0) >= 0;
    }
    if (!ok) {
        // Drops the archive without writing a file.
        zip_discard(z);
        return false;
    }
    // The entries are compressed and written here, so an error in writing also shows here.
    return zip_close(z) == 0;
}

// The address sanitizer's shadow memory and its quarantine of freed blocks
// count in the peak resident memory, which then says nothing of the reader.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
// Clang tells of the sanitizer through __has_feature, GCC through the macro tested first.
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// Opens the file in a child process: 0 when it is refused with a message
// holding the given text, 1 when it opens, 2 for another message; with the
// child's peak resident memory in MiB, which starts from this process's
// memory at the fork, not from its peak.
std::pair<int, double> OpenInChild(const QString& path, const QString& message) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The code of a file that opens; the handler replaces it when opening throws an Error.
        int code = 1;
        try {
            Application app;
            app.Open(path);
        } catch (const Error& e) {
            code = e.Message().contains(message) ? 0 : 2;
            if (code) std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        }
        // Ends the child at once: it does not return into the test, does not remove the folder
        // that belongs to the parent, and does not write out buffered output copied from the
        // parent a second time.
        _exit(code);
    }
    int status = -1;
    rusage usage{};
    // wait4 is used because it also returns the resource usage of this one child.
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {-1, 0};
    // A child killed by a signal, as after a stack overflow, gives -1, which differs from the
    // three codes above. Linux counts ru_maxrss in KiB, so dividing by 1024 gives MiB.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, static_cast<double>(usage.ru_maxrss) / 1024};
}

TEST_F(WorkbookTest, PackagesOverTheParseBudgetTogetherAreRefusedBeforeParsing) {
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // A sheet with the given number of four-byte elements: 1999000 of them make about 8 MB and
    // stay just under the 2000000 tags a part may have.
    const auto sheetOf = [&](std::size_t tinyElements) {
        return "<worksheet " + ns + "><sheetData/>" + Repeat("<x/>", tinyElements) + "</worksheet>";
    };
    const auto parts = [](std::size_t n, bool distinct) {
        std::vector<std::string> out;
        // Distinct names run from s1.xml to sn.xml; otherwise all sheets name the same part.
        for (std::size_t i = 1; i <= n; ++i) out.push_back(distinct ? "s" + std::to_string(i) + ".xml" : "s.xml");
        return out;
    };
    struct Case {
        const char* what;
        std::vector<std::string> targets;
        std::string body;
        const char* message;
    };
    const Case cases[] = {
        // Each part within the budget of a part, 240 MB of XML together.
        {"30 sheets of 2 million tiny elements", parts(30, true), sheetOf(1999000),
         "holds more than 67108864 bytes of XML"},
        // 3 million tags in 12 MB.
        {"30 sheets of 100,000 tiny elements", parts(30, true), sheetOf(100000),
         "brings the workbook to more than 2000000 tags and attributes"},
        {"200 sheets naming one part", parts(200, false), sheetOf(1000000), "names the part xl/s.xml of another sheet"},
        {"256 sheets", parts(256, true), sheetOf(0), "more than 255 sheets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MakeManySheets(Path("many.xlsx"), c.targets, c.body));
        // Repeated elements compress so well that the packages stay under 1 MiB, so the size of
        // the file alone gives no warning of its content.
        EXPECT_LT(QFileInfo(Path("many.xlsx")).size(), 1 << 20);
        const auto [code, peakMiB] = OpenInChild(Path("many.xlsx"), QString::fromLatin1(c.message));
        EXPECT_EQ(code, 0);
        if (!kAddressSanitizer) {
            // The first case holds 240 MB of XML, so a peak below 100 MiB shows that it was
            // refused before all of it was unpacked.
            EXPECT_LT(peakMiB, 100);
        }
    }
    // As many sheets as a workbook may have open.
    ASSERT_TRUE(MakeManySheets(Path("many.xlsx"), parts(255, true), sheetOf(10)));
    // Together with the case of 256 sheets, this fixes the limit from both sides.
    EXPECT_EQ(app.Open(Path("many.xlsx")).SheetCount(), 255);
}

// Elements nested deeper than a part may have are refused by the part's name
// wherever they stand: freeing such a subtree when its element is dropped or
// replaced would overflow the stack. Each package opens in a child, so that
// a crash fails the case, not the suite.
TEST_F(WorkbookTest, PartsNestedTooDeeplyAreRefusedByName) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    // Opens all the elements before closing them: a depth of 2 gives <a><a></a></a>.
    const auto nested = [](std::size_t depth) { return Repeat("<a>", depth) + Repeat("</a>", depth); };
    // The one-sheet package with one more part related to the workbook.
    const auto withPart = [&](const std::string& type, const std::string& name, const std::string& content) {
        std::vector<testsupport::ZipItem> items = OneSheetPackage("<sheetData/>");
        // As for the shared strings above, the relationship is put into the workbook's list, with
        // the type and the target of the new part.
        items[3].Content.insert(
            items[3].Content.find("</Relationships>"),
            "<Relationship Id=\"rId2\" Type=\"" + rel + "/" + type + "\" Target=\"" + name + "\"/>");
        items.push_back({"xl/" + name, content});
        return items;
    };
    // A hyperlink to outside the package, dropped on opening with the
    // element that uses it.
    std::vector<testsupport::ZipItem> linked = OneSheetPackage(
        "<sheetData/><hyperlinks><hyperlink ref=\"A1\" r:id=\"rId1\">" + nested(200000) + "</hyperlink></hyperlinks>");
    // The ids in this list belong to the sheet, so this rId1 is not the rId1 by which the workbook
    // names the sheet.
    linked.push_back({"xl/_rels/sheet.xml.rels", "<Relationships xmlns=\"" + pkg +
                                                     "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                                                     "/hyperlink\" Target=\"https://example.org/\" "
                                                     "TargetMode=\"External\"/></Relationships>"});
    const std::string main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    struct Case {
        const char* what;
        std::vector<testsupport::ZipItem> items;
        const char* part;
    };
    // A depth of 200000 is far beyond the limit and would crash code that frees the elements by
    // recursion. The styles case has 1001 levels, one more than allowed.
    const Case cases[] = {
        {"in the sheet's data", OneSheetPackage("<sheetData>" + nested(200000) + "</sheetData>"), "xl/sheet.xml"},
        {"in a sheet element kept as it is", OneSheetPackage("<sheetData/><extLst>" + nested(200000) + "</extLst>"),
         "xl/sheet.xml"},
        {"in an element dropped with its link", linked, "xl/sheet.xml"},
        {"in a shared string",
         withPart("sharedStrings", "sharedStrings.xml", "<sst " + main + "><si>" + nested(200000) + "</si></sst>"),
         "xl/sharedStrings.xml"},
        {"in the styles",
         withPart("styles", "styles.xml", "<styleSheet " + main + ">" + nested(1001) + "</styleSheet>"),
         "xl/styles.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::MakeZip(Path("deep.xlsx"), c.items));
        // 200000 opening and closing tags are 1.4 MB of XML and still pack into less than 32 KiB.
        EXPECT_LT(QFileInfo(Path("deep.xlsx")).size(), 32 << 10);
        const QString message = QString::fromLatin1(c.part) + " nests its elements more than 1000 deep";
        // 0 means refused with this message; a child that crashed gives -1 and fails here while
        // the next cases still run.
        EXPECT_EQ(OpenInChild(Path("deep.xlsx"), message).first, 0);
    }
    // Nested as deep as a part may be (1000 levels below its root), a sheet
    // opens, saves and reads back.
    ASSERT_TRUE(testsupport::MakeZip(
        Path("deep.xlsx"),
        OneSheetPackage("<sheetData><row r=\"1\"><c r=\"A1\"><v>5</v></c></row></sheetData><extLst>" + nested(999) +
                        "</extLst>")));
    // The extLst element is the first level below the root and the 999 inside it bring the depth
    // to exactly 1000.
    Workbook wb = app.Open(Path("deep.xlsx"));
    wb.Worksheets("S").Cells(1, 2).SetValue(6.0);
    // Saving goes through the deep tree as well, so it is tested along with opening.
    wb.SaveAs(Path("deep2.xlsx"));
    Workbook back = app.Open(Path("deep2.xlsx"));
    EXPECT_EQ(back.Worksheets("S").Cells(1, 1).Number(), 5);
    EXPECT_EQ(back.Worksheets("S").Cells(1, 2).Number(), 6);
}

TEST_F(WorkbookTest, AParserOutOfMemoryIsReportedAsTooLarge) {
    ASSERT_TRUE(testsupport::MakeZip(Path("a.xlsx"), OneSheetPackage("<sheetData/>")));
    // The allocation functions of pugixml are global to the process, so the old one is kept to be
    // put back.
    const auto allocate = pugi::get_memory_allocation_function();
    // From here on the parser gets no memory at all. The function that frees memory stays the
    // same, as blocks may still be released.
    pugi::set_memory_management_functions([](std::size_t) -> void* { return nullptr; },
                                          pugi::get_memory_deallocation_function());
    QString message;
    try {
        app.Open(Path("a.xlsx"));
    } catch (const Error& e) {
        message = e.Message();
    }
    // Put back before anything is checked, since the tests that follow in this process use the
    // same functions.
    pugi::set_memory_management_functions(allocate, pugi::get_memory_deallocation_function());
    EXPECT_TRUE(message.contains("is too large to be read")) << message.toStdString();
}

TEST_F(WorkbookTest, LinksToOutsideThePackageAreDroppedOnLoad) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    std::vector<testsupport::ZipItem> items = OneSheetPackage(
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>link</t></is></c></row></sheetData>"
        "<hyperlinks><hyperlink ref=\"A1\" r:id=\"rId1\"/></hyperlinks><pageMargins left=\"0.7\" right=\"0.7\" "
        "top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>",
        "<externalReferences><externalReference r:id=\"rId2\"/></externalReferences>");
    // The workbook's way to the outside: its list names a link part, whose own relationships,
    // added further down, point to another file.
    items[3].Content.insert(
        items[3].Content.find("</Relationships>"),
        "<Relationship Id=\"rId2\" Type=\"" + rel + "/externalLink\" Target=\"externalLinks/externalLink1.xml\"/>");
    // The sheet's way to the outside: a hyperlink on A1 whose target stands in the sheet's own
    // relationships.
    items.push_back({"xl/_rels/sheet.xml.rels", "<Relationships xmlns=\"" + pkg +
                                                    "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                                                    "/hyperlink\" Target=\"file:///srv/share/secret.sor\" "
                                                    "TargetMode=\"External\"/></Relationships>"});
    items.push_back({"xl/externalLinks/externalLink1.xml",
                     "<externalLink xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
                         rel + "\"><externalBook r:id=\"rId1\"/></externalLink>"});
    items.push_back({"xl/externalLinks/_rels/externalLink1.xml.rels",
                     "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                         "/externalLinkPath\" Target=\"//server/share/book.xlsx\" TargetMode=\"External\"/>"
                         "</Relationships>"});
    ASSERT_TRUE(testsupport::MakeZip(Path("linked.xlsx"), items));
    Workbook wb = app.Open(Path("linked.xlsx"));
    EXPECT_EQ(wb.Worksheets("S").GetRange("A1").Text(), "link");
    wb.SaveAs(Path("saved.xlsx"));

    // Goes through every entry of the saved package, because a target could remain in a
    // relationships part even when the element that used it is gone.
    for (const QString& name : ZipNames(Path("saved.xlsx"))) {
        const QByteArray part = ZipEntry(Path("saved.xlsx"), name.toUtf8().constData());
        EXPECT_FALSE(part.contains("External")) << name.toStdString();
        EXPECT_FALSE(part.contains("//server") || part.contains("secret")) << name.toStdString();
    }
    // The link part itself has to go too, not just the reference to it.
    EXPECT_FALSE(ZipNames(Path("saved.xlsx")).contains("xl/externalLinks/externalLink1.xml"));
    const QByteArray sheet = ZipEntry(Path("saved.xlsx"), "xl/sheet.xml");
    EXPECT_FALSE(sheet.contains("hyperlink"));
    // The element right after the hyperlinks has to stay, so no more than the link is taken out.
    EXPECT_TRUE(sheet.contains("pageMargins"));
    EXPECT_FALSE(ZipEntry(Path("saved.xlsx"), "xl/workbook.xml").contains("externalRef"));
    Workbook back = app.Open(Path("saved.xlsx"));
    // The linked cell loses its link but keeps its text, after the save as well.
    EXPECT_EQ(back.Worksheets("S").GetRange("A1").Text(), "link");
}

}  // namespace
