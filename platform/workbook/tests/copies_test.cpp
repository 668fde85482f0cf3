// Workbooks opened without reading a file: copies of a workbook read once,
// a workbook closed unsaved opened again, and the pictures stored as they
// are in the saved package.
#include <gtest/gtest.h>
#include <zip.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/workbook/builder.h"
#include "platform/workbook/workbook.h"
#include "testsupport/qt_app.h"

namespace {

using namespace workbook;

class CopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ASSERT_TRUE(tmp.isValid());
        // Three sheets with names of their own and of the workbook, values,
        // a merge and a bordered, bold cell.
        Workbook wb = app.Add();
        RenameSheet(wb, 1, "A");
        AddSheet(wb, "B");
        AddSheet(wb, "C");
        for (int i = 1; i <= 3; ++i) {
            Worksheet ws = wb.Worksheets(i);
            ws.Cells(2, 2).SetValue(QString("sheet %1").arg(i));
            ws.Cells(3, 2).SetValue(1.5 * i);
            ws.GetRange("C5:D6").Merge();
            DefineName(wb, QString("Name%1").arg(i), ws.GetRange("B2"));
        }
        Range b = wb.Worksheets("B").GetRange("B8:C8");
        b.SetBold(true);
        b.BorderAround(kContinuous, kThin);
        SetPrintArea(wb, wb.Worksheets("C").GetRange("A1:D9"));
        wb.SaveAs(Path("fixture.xlsx"));
    }

    QString Path(const QString& name) const { return tmp.path() + "/" + name; }

    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Edits that add formats, rows, a picture and delete a sheet.
    void Edit(Workbook& wb) {
        Worksheet ws = wb.Worksheets("B");
        ws.Cells(4, 2).SetValue("edited");
        ws.GetRange("B10:D10").Borders(kEdgeBottom).SetWeight(kHairline);
        ws.Cells(11, 3).SetBold(true);
        ws.GetRange("3:3").Insert(kShiftDown);
        ws.Cells(12, 1).Select();
        ws.InsertPicture(Png());
        wb.DeleteSheet("C");
    }

    QString Png() {
        const QString path = Path("picture.png");
        if (!QFile::exists(path)) {
            QImage image(40, 20, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            EXPECT_TRUE(image.save(path));
        }
        return path;
    }

    Application app;
    QTemporaryDir tmp;
};

TEST_F(CopiesTest, ACopyIsSavedAsTheFileOpenedAgainAndEditsLeaveTheOtherAsItWas) {
    // What opening the file and saving it, with and without the edits, gives.
    app.Open(Path("fixture.xlsx")).SaveAs(Path("plain.xlsx"));
    Workbook fresh = app.Open(Path("fixture.xlsx"));
    Edit(fresh);
    fresh.SaveAs(Path("edited.xlsx"));

    Workbook source = app.Open(Path("fixture.xlsx"));
    Workbook copy = app.OpenCopy(source);
    EXPECT_EQ(copy.Path(), Path("fixture.xlsx"));
    Edit(copy);
    copy.SaveAs(Path("copy.xlsx"));
    EXPECT_EQ(Bytes(Path("copy.xlsx")), Bytes(Path("edited.xlsx")));
    // The source, copied again after the copy's edits, and then itself.
    Workbook second = app.OpenCopy(source);
    second.SaveAs(Path("second.xlsx"));
    EXPECT_EQ(Bytes(Path("second.xlsx")), Bytes(Path("plain.xlsx")));
    Edit(source);
    source.SaveAs(Path("source.xlsx"));
    EXPECT_EQ(Bytes(Path("source.xlsx")), Bytes(Path("edited.xlsx")));
}

TEST_F(CopiesTest, ACopyOfClosedWorkbookWithSomeSheetsIsTheWorkbookWithTheOthersDeleted) {
    Workbook fresh = app.Open(Path("fixture.xlsx"));
    fresh.DeleteSheet("A");
    fresh.DeleteSheet("C");
    fresh.SaveAs(Path("deleted.xlsx"));

    Application reader;
    Workbook kept = reader.Open(Path("fixture.xlsx"));
    kept.Close();
    Workbook copy = app.OpenCopy(kept, {"B", "no such sheet"});
    ASSERT_EQ(copy.SheetCount(), 1);
    EXPECT_EQ(copy.Worksheets(1).Cells(2, 2).Text(), "sheet 2");
    EXPECT_EQ(copy.Worksheets(1).GetRange("Name2").Text(), "sheet 2");
    copy.SaveAs(Path("copy.xlsx"));
    EXPECT_EQ(Bytes(Path("copy.xlsx")), Bytes(Path("deleted.xlsx")));
    EXPECT_FALSE(kept.IsOpen());
    EXPECT_THROW(app.OpenCopy(kept, {"no such sheet"}), Error);
}

TEST_F(CopiesTest, AWorkbookClosedUnsavedOpensAgainWithItsEdits) {
    Application first;
    Workbook wb = first.Open(Path("fixture.xlsx"));
    Edit(wb);
    EXPECT_THROW(app.Reopen(wb), Error);
    wb.Close();
    EXPECT_EQ(first.WorkbookCount(), 0);
    Workbook again = app.Reopen(wb);
    EXPECT_EQ(app.WorkbookCount(), 1);
    EXPECT_EQ(again.Worksheets("B").Cells(5, 2).Text(), "edited");
    again.SaveAs(Path("again.xlsx"));

    Workbook fresh = app.Open(Path("fixture.xlsx"));
    Edit(fresh);
    fresh.SaveAs(Path("edited.xlsx"));
    EXPECT_EQ(Bytes(Path("again.xlsx")), Bytes(Path("edited.xlsx")));
}

// Formats pasted from two books, whose first added formats have the same
// number, keep their own looks; a book freed and another made in its place
// is not taken for it.
TEST_F(CopiesTest, FormatsPastedFromDifferentBooksWithEqualNumbersStayApart) {
    Workbook to = app.Add();
    for (int round = 0; round < 2; ++round) {
        for (const bool bold : {true, false}) {
            Workbook from = app.Add();
            Range cell = from.Worksheets(1).Cells(1, 1);
            cell.SetValue("x");
            if (bold)
                cell.SetBold(true);
            else
                cell.Borders(kEdgeTop).SetWeight(kThin);
            cell.Copy();
            Worksheet ws = to.Worksheets(1);
            const int row = 1 + round * 2 + (bold ? 0 : 1);
            ws.Cells(row, 1).Select();
            ws.Paste();
            from.Close();
            SCOPED_TRACE(row);
            EXPECT_EQ(ws.Cells(row, 1).Bold(), bold);
            EXPECT_EQ(ws.Cells(row, 1).Borders(kEdgeTop).LineStyle(), bold ? kLineStyleNone : kContinuous);
        }
    }
}

// Copies of one book make their format changes (edges, bold) in turn, some
// after formats of their own came in otherwise (pasted from another book):
// each is saved as the same changes made to the file opened afresh.
TEST_F(CopiesTest, FormatChangesInCopiesOfOneBookAreThoseOfTheFileOpenedAfresh) {
    Workbook other = app.Add();
    Range pasted = other.Worksheets(1).Cells(1, 1);
    pasted.SetValue("pasted");
    pasted.Borders(kEdgeLeft).SetWeight(kThick);
    pasted.SetBold(true);
    // Before the edits: nothing, a paste, other edges first.
    const std::function<void(Workbook&)> before[] = {
        [](Workbook&) {},
        [&](Workbook& wb) {
            pasted.Copy();
            Worksheet ws = wb.Worksheets("B");
            ws.Cells(20, 1).Select();
            ws.Paste();
        },
        [](Workbook& wb) {
            Range r = wb.Worksheets("B").GetRange("B10:C11");
            r.Borders(kEdgeTop).SetWeight(kThin);
            r.Borders(kEdgeBottom).SetWeight(kMedium);
        },
    };
    Workbook source = app.Open(Path("fixture.xlsx"));
    for (int round = 0; round < 2; ++round)
        for (std::size_t k = 0; k < std::size(before); ++k) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", edits " << k);
            Workbook fresh = app.Open(Path("fixture.xlsx"));
            before[k](fresh);
            Edit(fresh);
            fresh.SaveAs(Path("fresh.xlsx"));
            Workbook copy = app.OpenCopy(source);
            before[k](copy);
            Edit(copy);
            copy.SaveAs(Path("copy.xlsx"));
            EXPECT_EQ(Bytes(Path("copy.xlsx")), Bytes(Path("fresh.xlsx")));
            fresh.Close();
            copy.Close();
        }
}

// Copies of one book formatted on two threads at once, as two report jobs
// do, each with format changes of its own that the copies' shared history
// takes in: each copy is saved as the same changes made to the file opened
// afresh. (A build with the thread sanitizer checks the history's use.)
TEST_F(CopiesTest, CopiesFormattedOnTwoThreadsAtOnceAreThoseOfTheFileOpenedAfresh) {
    const std::function<void(Workbook&)> edits[] = {
        [this](Workbook& wb) { Edit(wb); },
        [this](Workbook& wb) {
            Range r = wb.Worksheets("A").GetRange("B12:D14");
            r.Borders(kEdgeTop).SetWeight(kMedium);
            r.SetBold(true);
            Edit(wb);
        },
    };
    for (std::size_t t = 0; t < std::size(edits); ++t) {
        Workbook fresh = app.Open(Path("fixture.xlsx"));
        edits[t](fresh);
        fresh.SaveAs(Path(QString("fresh%1.xlsx").arg(t)));
        fresh.Close();
    }
    Workbook source = app.Open(Path("fixture.xlsx"));
    constexpr int kRounds = 3;
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < std::size(edits); ++t)
        threads.emplace_back([&, t] {
            Application own;
            for (int i = 0; i < kRounds; ++i) {
                Workbook copy = own.OpenCopy(source);
                edits[t](copy);
                copy.SaveAs(Path(QString("copy%1-%2.xlsx").arg(t).arg(i)));
                copy.Close();
            }
        });
    for (std::thread& th : threads) th.join();
    for (std::size_t t = 0; t < std::size(edits); ++t)
        for (int i = 0; i < kRounds; ++i)
            EXPECT_EQ(Bytes(Path(QString("copy%1-%2.xlsx").arg(t).arg(i))), Bytes(Path(QString("fresh%1.xlsx").arg(t))))
                << t << " " << i;
}

// A PNG is compressed already: it is stored, the XML parts are deflated.
TEST_F(CopiesTest, PicturesAreStoredAndTheOtherPartsDeflated) {
    Workbook wb = app.Open(Path("fixture.xlsx"));
    Edit(wb);
    wb.SaveAs(Path("edited.xlsx"));
    int error = 0;
    zip_t* z = zip_open(Path("edited.xlsx").toUtf8().constData(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr);
    int pictures = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st), 0);
        const QString name = QString::fromUtf8(st.name);
        SCOPED_TRACE(name.toStdString());
        if (name.endsWith(".png")) {
            ++pictures;
            EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
        } else {
            EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
        }
    }
    zip_discard(z);
    EXPECT_EQ(pictures, 1);
    // And it reads back as the picture it was.
    Workbook back = app.Open(Path("edited.xlsx"));
    EXPECT_EQ(back.Worksheets("B").PictureCount(), 1);
}

}  // namespace
