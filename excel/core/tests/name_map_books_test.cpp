// The Mapping and Error workbooks beside the report output file, written
// through the job's workbook writers and read back.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include "excel/core/name_map_books.h"
#include "excel/core/tests/readers_fixture.h"
#include "excel/core/tests/sheet_writer_fixture.h"
#include "print/core/print_engine.h"
#include "reportrun/core/report_job.h"
#include "reportrun/core/tests/error_files.h"

namespace {

using excel::kFalse;
using excel::kTrue;
using reportrun_testing::SetFile;

// Checks two workbook writers, one listing each fibre's name beside its files and one listing
// files by kind of error. SetUp builds a job over the shared report state and points its output
// file into a fresh "out" folder, since both books are saved beside that file. A test fills the
// state's file lists, runs a writer, and opens the saved book again to compare cell texts.
// Cancelling goes through the progress object's callback, and messages to the user are collected
// in shown.
class NameMapBooksTest : public excel_testing::SheetWriterTest {
protected:
    void SetUp() override {
        SheetWriterTest::SetUp();
        ws->LangOffset = 20000;
        job = std::make_unique<reportrun::ReportJob>(*ws, *state, engine);
        // Polls are counted only while cancelAfter is 0 or more. With cancelAfter = 2 the first
        // two polls return false and the third and later ones true; with -1 no poll cancels.
        jobProgress.CancelStep = [this] { return cancelAfter >= 0 && checks++ >= cancelAfter; };
        ASSERT_TRUE(QDir().mkpath(dir.filePath("out")));
        state->Job.ReportOutFile = dir.filePath("out/rep.xlsx");
        books = std::make_unique<excel::NameMapBooks>(reports->Context, *job);
    }

    // Fibre f of list (w, d) with its report name and wavelength.
    void Fibre(int w, int d, int f, const QString& name, std::int16_t wavelength, const QString& path) {
        SetFile(*state, w, d, f, path, 0);
        // f counts from 1 while FileInfo is indexed from 0, so fibre 1 is entry 0.
        report::ReportFileInfo& info = state->FileList(w, d).FileInfo[static_cast<std::size_t>(f - 1)];
        info.ReportName = name;
        info.Wavelength = wavelength;
    }

    workbook::Worksheet Open(const QString& path) {
        // The workbook is kept in the fixture's book so that it stays open while the returned
        // sheet is read. Close it before the same file is written again.
        book = app.Open(path);
        return book->Worksheets(1);
    }
    QString Mapping() const { return dir.filePath("out/Mapping.xlsx"); }
    QString Error() const { return dir.filePath("out/Error.xlsx"); }

    // Declared before job, and job before books, because members are destroyed in reverse order
    // and each is built from the one above it.
    print::PrintEngine engine;
    std::unique_ptr<reportrun::ReportJob> job;
    std::unique_ptr<excel::NameMapBooks> books;
    int cancelAfter = -1;
    int checks = 0;
};

TEST_F(NameMapBooksTest, BooksGoBesideTheOutputFile) {
    EXPECT_EQ(excel::NameMapBooks::BesideOutFile("/out/rep.xlsx", "Mapping.xlsx"), "/out/Mapping.xlsx");
    EXPECT_EQ(excel::NameMapBooks::BesideOutFile("/out/rep.xlsx", "Error.xlsx"), "/out/Error.xlsx");
    // An output name without a folder gives an empty path instead of a bare file name.
    EXPECT_EQ(excel::NameMapBooks::BesideOutFile("rep.xlsx", "Error.xlsx"), "");
}

TEST_F(NameMapBooksTest, MappingListsEveryLineWithNamesInFull) {
    state->ReportOutputParam.NumOfWave = 1;
    state->ReportOutputParam.Direction = 1;
    // Names of 60 and 54 characters show that neither the report name nor the file name is cut.
    const QString longName = QString(60, QLatin1Char('N'));
    const QString longFile = QString(50, QLatin1Char('f')) + ".sor";
    Fibre(1, 1, 1, longName, 1550, "/data/a/" + longFile);
    Fibre(1, 2, 1, longName, 1550, "/data/b/one_ba.sor");
    Fibre(1, 1, 2, "second", 1310, "/data/a/two_ab.sor");
    Fibre(1, 2, 2, "second", 1310, "/data/b/two_ba.sor");
    EXPECT_EQ(books->ExcelOutFileNameMatchTable(), kTrue);
    EXPECT_FALSE(link->Sheets.ExcelBook.has_value());

    const workbook::Worksheet s = Open(Mapping());
    EXPECT_EQ(s.Name(), "FileNameMatchTable");
    EXPECT_EQ(s.Cells(1, 1).Text(), "Fiber Name");  // the template's row
    // Two fibres in two directions give four lines. The report name stands only on a fibre's first
    // line, and the last column holds one space, not an empty text.
    const QString rows[4][4] = {{longName, "A->B 1550nm", longFile, " "},
                                {"", "B->A 1550nm", "one_ba.sor", " "},
                                {"second", "A->B 1310nm", "two_ab.sor", " "},
                                {"", "B->A 1310nm", "two_ba.sor", " "}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(s.Cells(r + 2, c + 1).Text(), rows[r][c]) << r + 2 << "," << c + 1;
    // The four lines fill rows 2 to 5, so row 6 must be empty.
    EXPECT_EQ(s.Cells(6, 2).Text(), "");
    book->Close();

    // Other readers: openpyxl reads every name back.
    if (!excel_testing::HaveOpenpyxl()) GTEST_SKIP() << excel_testing::kNoOpenpyxl;
    QJsonObject cells;
    for (int r = 0; r < 4; ++r) {
        cells[QStringLiteral("B%1").arg(r + 2)] = rows[r][1];
        cells[QStringLiteral("C%1").arg(r + 2)] = rows[r][2];
    }
    cells["A2"] = longName;
    excel_testing::ExpectOpenpyxlReads(
        dir.path(), QJsonObject{{Mapping(), QJsonObject{{"sheet", "FileNameMatchTable"}, {"cells", cells}}}});
}

TEST_F(NameMapBooksTest, MappingWithoutFibresKeepsOnlyTheTemplateRow) {
    // Having no fibres is not a failure: the book is still written and the result is kTrue.
    EXPECT_EQ(books->ExcelOutFileNameMatchTable(), kTrue);
    const workbook::Worksheet s = Open(Mapping());
    EXPECT_EQ(s.Cells(1, 1).Text(), "Fiber Name");
    EXPECT_EQ(s.Cells(2, 1).Text(), "");
    EXPECT_EQ(s.Cells(2, 2).Text(), "");
}

TEST_F(NameMapBooksTest, AnExistingMappingIsReplacedWholeAndKeptWhenTheWriteFails) {
    Fibre(1, 1, 1, "only", 1550, "/data/only.sor");
    QFile old(Mapping());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Plain text, not a workbook, so the write can succeed only by replacing the file, not by
    // adding to it.
    old.write("an older map");
    old.close();
    EXPECT_EQ(books->ExcelOutFileNameMatchTable(), kTrue);
    EXPECT_EQ(Open(Mapping()).Cells(2, 1).Text(), "only");
    book->Close();
    EXPECT_TRUE(shown.empty());

    // A map that may not be written: the old file stays as it was, the user
    // is told, and the table counts as failed.
    const QByteArray before = [&] {
        QFile f(Mapping());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(QFile::setPermissions(Mapping(), QFileDevice::ReadOwner));
    // The new name makes the next map differ from the saved one; without it a rewrite could go
    // unnoticed in the byte comparison.
    state->FileList(1, 1).FileInfo[0].ReportName = "renamed";
    EXPECT_EQ(books->ExcelOutFileNameMatchTable(), kFalse);
    QFile after(Mapping());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].Text.contains(Mapping()));
    // Nothing is left in the work folder or beside the map.
    EXPECT_EQ(QDir(link->Folder.GetWorkFolder()).entryList(QDir::Files), QStringList{});
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files), QStringList{"Mapping.xlsx"});
}

TEST_F(NameMapBooksTest, ErrorListGivesTitleKindLinesAndPaths) {
    job->ReportWaveNum = 1;
    // One wavelength, three fibres and two directions make six files. All start with kind 0, which
    // is not listed.
    job->ReportFiberNum = 3;
    state->ReportOutputParam.Direction = 1;
    for (int d = 1; d <= 2; ++d)
        for (int f = 1; f <= 3; ++f) SetFile(*state, 1, d, f, QStringLiteral("/data/f%1_%2.sor").arg(f).arg(d), 0);

    // One failed file of kind 3.
    SetFile(*state, 1, 1, 2, "/data/f2_1.sor", 3);
    EXPECT_EQ(books->ExcelOutErrorFileList(), kTrue);
    workbook::Worksheet s = Open(Error());
    EXPECT_EQ(s.Name(), "ErrorFileList");
    EXPECT_EQ(s.Cells(1, 1).Text(), "Error File List");
    EXPECT_EQ(s.Cells(2, 1).Text(), "");
    // A kind's title stands in column A, and its paths follow from the next row in column B.
    EXPECT_EQ(s.Cells(3, 1).Text(), "Parameter Error");
    EXPECT_EQ(s.Cells(4, 2).Text(), "/data/f2_1.sor");
    EXPECT_EQ(s.Cells(5, 1).Text(), "");
    EXPECT_EQ(s.Cells(5, 2).Text(), "");
    book->Close();

    // Kinds in order, files by fibre and direction, no empty row between.
    SetFile(*state, 1, 1, 2, "/data/f2_1.sor", 0);
    // Fibre 3 is set before fibre 1, so the expected order must come from the writer and not from
    // the order of these calls.
    SetFile(*state, 1, 2, 3, "/data/f3_2.sor", 1);
    SetFile(*state, 1, 1, 1, "/data/f1_1.sor", 1);
    SetFile(*state, 1, 1, 3, "/data/f3_1.sor", 4);
    EXPECT_EQ(books->ExcelOutErrorFileList(), kTrue);
    s = Open(Error());
    // Kind 1 takes rows 3 to 5 with its title and two files, kind 4 rows 6 and 7. Kind 3 no longer
    // has a file, so its title is gone too.
    const QString column1[7] = {
        "Error File List", "", "Recall Error", "", "", "Can't mix events.It may be illegal pair of file.", ""};
    const QString column2[7] = {"", "", "", "/data/f1_1.sor", "/data/f3_2.sor", "", "/data/f3_1.sor"};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(s.Cells(r + 1, 1).Text(), column1[r]) << r + 1;
        EXPECT_EQ(s.Cells(r + 1, 2).Text(), column2[r]) << r + 1;
    }
}

TEST_F(NameMapBooksTest, ACancelWhileWritingSavesNeitherBook) {
    job->ReportWaveNum = 1;
    job->ReportFiberNum = 2;
    SetFile(*state, 1, 1, 1, "/data/a.sor", 1);
    SetFile(*state, 1, 1, 2, "/data/b.sor", 1);
    // Each file has both a name and an error kind, so both writers have lines to write.
    state->FileList(1, 1).FileInfo[0].ReportName = "a";
    state->FileList(1, 1).FileInfo[1].ReportName = "b";
    struct Case {
        const char* name;
        std::function<std::int16_t()> write;
        QString file;
    };
    const Case cases[] = {{"mapping", [this] { return books->ExcelOutFileNameMatchTable(); }, Mapping()},
                          {"errors", [this] { return books->ExcelOutErrorFileList(); }, Error()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0 cancels at the first poll, 2 at the third, after two polls have let the work go on.
        for (int after : {0, 2}) {
            // The count must restart for each run, or polls left from the run before would bring
            // the cancel forward.
            checks = 0;
            cancelAfter = after;
            EXPECT_EQ(c.write(), kFalse);
            EXPECT_FALSE(QFileInfo::exists(c.file));
            // A cancelled run must also let go of its open workbook, not only leave the file
            // unsaved.
            EXPECT_FALSE(link->Sheets.ExcelBook.has_value());
        }
    }
}

}  // namespace
