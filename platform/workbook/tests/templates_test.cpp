// The report templates from their description: the texts of the "Template"
// sheet by language and identical files from a second run (the sheets and
// names the report writers need are tested with the writers' own table).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/workbook/template_generator.h"
#include "platform/workbook/workbook.h"
#include "testsupport/qt_app.h"
#include "zip_entry.h"

namespace {

using namespace workbook;

// Checks the templates that GenerateTemplates builds from this description, in English and
// Japanese. The suite generates them once into a shared folder, and the tests open them from
// there, each with its own Application. They look at the label texts, at a second run giving the
// same bytes, at the error for a faulty description, and at templates that are edited or reduced
// to one sheet and saved. Tests that save do so under other file names, because the generated
// templates are shared.
const QString kDescription = QStringLiteral(QL_SOURCE_DIR "/resources/templates/report_templates.txt");

// A file that cannot be opened reads as empty.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TemplatesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_qt::EnsureApplication();
        folder = new QTemporaryDir;
        QString error;
        generated = GenerateTemplates(kDescription, folder->path(), &error);
        EXPECT_TRUE(generated) << error.toStdString();
    }
    static void TearDownTestSuite() { delete folder; }
    // The failed expectation in SetUpTestSuite does not stop the tests, so each one checks the
    // result here and ends before it opens a template.
    void SetUp() override { ASSERT_TRUE(generated); }
    static QString Path(const char* name) { return folder->path() + "/" + name; }

    static inline QTemporaryDir* folder = nullptr;
    static inline bool generated = false;
    Application app;
};

TEST_F(TemplatesTest, TemplateTextsAreInTheTemplatesLanguage) {
    struct Row {
        int row;
        const char* english;
        const char* japanese;
    } rows[] = {
        {1, "Return\nLoss", "反射\n率"}, {2, "Return\nLoss", "反射\n減衰量"},
        {4, "File", "ファイル名"},       {13, "", ""},
        {16, "Connect", "接続"},         {19, "End", "終端"},
    };
    Workbook e = app.Open(Path("Template_E.xltx"));
    Workbook j = app.Open(Path("Template_J.xltx"));
    for (const Row& r : rows) {
        EXPECT_EQ(e.Worksheets("Template").Cells(r.row, 1).Text(), QString::fromUtf8(r.english)) << r.row;
        EXPECT_EQ(j.Worksheets("Template").Cells(r.row, 1).Text(), QString::fromUtf8(r.japanese)) << r.row;
    }
    // The table samples some rows; this covers the rest of 4 to 19 in English. Row 13 is left out
    // because the table expects it to be empty.
    for (int row = 4; row <= 19; ++row) {
        if (row == 13) continue;
        EXPECT_FALSE(e.Worksheets("Template").Cells(row, 1).Text().isEmpty()) << row;
    }
}

TEST_F(TemplatesTest, RegeneratingGivesIdenticalFiles) {
    QTemporaryDir again;
    QString error;
    ASSERT_TRUE(GenerateTemplates(kDescription, again.path(), &error)) << error.toStdString();
    // Whole files are compared, so even a time stamp in a zip entry that differed between the runs
    // would fail this.
    for (const char* file : {"Template_E.xltx", "Template_J.xltx"})
        EXPECT_EQ(Read(again.path() + "/" + file), Read(Path(file))) << file;
}

TEST_F(TemplatesTest, AFaultyDescriptionNamesItsLine) {
    QTemporaryDir dir;
    QFile f(dir.path() + "/bad.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sheet One\ntext A1 \"x\"\nbogus B2\n");
    f.close();
    QString error;
    EXPECT_FALSE(GenerateTemplates(dir.path() + "/bad.txt", dir.path(), &error));
    EXPECT_TRUE(error.startsWith("line 3:")) << error.toStdString();
}

TEST_F(TemplatesTest, AWorkbookOpenedFromATemplateSavesAsAWorkbook) {
    Workbook wb = app.Open(Path("Template_E.xltx"));
    wb.Worksheets("TraceSummary").GetRange("RP02.CABLE").SetValue("A - B");
    // The ending .tmp tells nothing of the kind of file; the content type checked below has to
    // change from template to workbook on the save.
    wb.SaveAs(Path("work.tmp"));
    Workbook back = app.Open(Path("work.tmp"));
    EXPECT_EQ(back.Worksheets("TraceSummary").GetRange("RP02.CABLE").Text(), "A - B");
    EXPECT_FALSE(ZipEntry(Path("work.tmp"), "[Content_Types].xml").contains("template.main+xml"));
    EXPECT_TRUE(ZipEntry(Path("Template_E.xltx"), "[Content_Types].xml").contains("template.main+xml"));
}

TEST_F(TemplatesTest, KeepingOneSheetKeepsItsNamesAndDropsTheOthers) {
    Workbook wb = app.Open(Path("Template_J.xltx"));
    while (wb.SheetCount() > 1) {
        // Deleting a sheet renumbers those behind it, so the search starts again from 1 after each
        // deletion.
        for (int i = 1; i <= wb.SheetCount(); ++i)
            if (wb.Worksheets(i).Name() != "EventTable") {
                wb.DeleteSheet(wb.Worksheets(i).Name());
                break;
            }
    }
    Worksheet ws = wb.Worksheets(1);
    // The names of block A have to stay on their rows, while a name lying in the deleted cells has
    // to become unusable.
    ws.GetRange("J3:P65536").Delete(kShiftUp);
    wb.SaveAs(Path("one.tmp"));
    Workbook back = app.Open(Path("one.tmp"));
    ASSERT_EQ(back.SheetCount(), 1);
    Worksheet s = back.Worksheets("EventTable");
    EXPECT_EQ(s.GetRange("RP07.A.TABULATE.ORIGIN").Row(), 16);
    EXPECT_EQ(s.GetRange("RP07.OUTPUTDATE").Row(), 1);
    EXPECT_THROW(s.GetRange("RP07.B.TRL"), Error);  // deleted with block B
    EXPECT_FALSE(ZipEntry(Path("one.tmp"), "xl/workbook.xml").contains("RP02."));
}

}  // namespace
