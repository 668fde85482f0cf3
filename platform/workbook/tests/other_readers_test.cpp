// Workbooks written by the component as other programs read them: an edited
// template read back by python3-openpyxl, the templates and the edited
// workbook converted to PDF by LibreOffice. The openpyxl test is skipped
// with a message where python3-openpyxl is missing.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/workbook/template_generator.h"
#include "platform/workbook/workbook.h"
#include "testsupport/libreoffice.h"
#include "testsupport/qt_app.h"

namespace {

using namespace workbook;

// Checks that files written by the workbook component can be used by other programs, and that it
// can edit a file written by another one. Before each test, SetUp generates the templates into a
// temporary folder and edits Template_E into edited.xlsx, with values, inserted rows, a merge, a
// page break and a picture. One test hands these files to a Python script, one starts from a
// workbook that Python wrote, and one converts the files to PDF. A fatal failure in SetUp keeps
// the test body from running.
class OtherReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        QString error;
        ASSERT_TRUE(GenerateTemplates(QStringLiteral(QL_SOURCE_DIR "/resources/templates/report_templates.txt"),
                                      dir.path(), &error))
            << error.toStdString();
        Application app;
        Workbook wb = app.Open(dir.path() + "/Template_E.xltx");
        Worksheet ws = wb.Worksheets("TraceSummary");
        ws.GetRange("RP02.CABLE").SetValue("Site A - Site B");
        const Range origin = ws.GetRange("RP02.TABULATE.ORIGIN");
        // The step of two leaves room for the row inserted under each trace. With i = 0 the trace
        // goes to the origin row and the insert pushes the template's next row down to origin + 2,
        // where i = 1 then writes.
        for (int i = 0; i < 3; ++i) {
            const int r = origin.Row() + i * 2;
            ws.Cells(r, origin.Column()).SetValue(QString("trace_%1.sor").arg(i));
            ws.Cells(r, origin.Column() + 8).SetValue(12.345 + i);
            ws.Rows(QString::number(r + 1)).Insert(kShiftDown);
        }
        ws.GetRange("B30:D31").Merge();
        ws.GetRange("A46").SetPageBreak(kPageBreakManual);
        QImage picture(64, 32, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.save(dir.path() + "/graph.png");
        // InsertPicture takes its place from the selection, so B50 has to be selected first.
        ws.Cells(50, 2).Select();
        ws.InsertPicture(dir.path() + "/graph.png");
        edited = dir.path() + "/edited.xlsx";
        // The save also closes the workbook, so the edits have to be complete here.
        wb.SaveAs(edited);
    }

    QTemporaryDir dir;
    QString edited;
};

TEST_F(OtherReadersTest, OpenpyxlReadsTheEditedWorkbookBackAndEveryPackageIsConsistent) {
    const QString python = QStringLiteral(QL_OPENPYXL_PYTHON);
    if (python.isEmpty()) GTEST_SKIP() << "no python3 with openpyxl (python3-openpyxl, scripts/setup --tests)";
    QProcess p;
    // Python writes its tracebacks to the error channel; merging puts them into the output that is
    // printed on a failure.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(python, {QStringLiteral(QL_SOURCE_DIR "/platform/workbook/tests/read_back.py"), edited,
                     dir.path() + "/Template_E.xltx", dir.path() + "/Template_J.xltx"});
    // False after 60 seconds, and also when the program could not be started.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

TEST_F(OtherReadersTest, AWorkbookWrittenByOpenpyxlIsReadEditedAndSaved) {
    const QString python = QStringLiteral(QL_OPENPYXL_PYTHON);
    if (python.isEmpty()) GTEST_SKIP() << "no python3 with openpyxl (python3-openpyxl, scripts/setup --tests)";
    const QString scripts = QStringLiteral(QL_SOURCE_DIR "/platform/workbook/tests/");
    const QString foreign = dir.path() + "/foreign.xlsx";
    QProcess w;
    w.setProcessChannelMode(QProcess::MergedChannels);
    w.start(python, {scripts + "write_foreign.py", foreign});
    ASSERT_TRUE(w.waitForFinished(60000));
    // Fatal, since the rest of the test reads the file this script writes.
    ASSERT_EQ(w.exitCode(), 0) << w.readAll().toStdString();

    Application app;
    Workbook wb = app.Open(foreign);
    Worksheet ws = wb.Worksheets("Data");
    EXPECT_EQ(ws.GetRange("A1").Text(), "text");
    EXPECT_EQ(ws.GetRange("Here").Number(), 3.25);
    EXPECT_TRUE(ws.GetRange("C1").Bold());
    EXPECT_TRUE(ws.GetRange("E2").MergeCells());
    EXPECT_DOUBLE_EQ(ws.GetRange("A3").RowHeight(), 30);
    EXPECT_EQ(ws.GetRange("A11").PageBreak(), kPageBreakManual);
    // A row put above row 1 moves the whole sheet down by one, so the checks after the save look
    // one row lower: the merge at E2 is read at E3, the height of row 3 on row 4 and the break of
    // row 11 on row 12.
    ws.Rows("1").Insert(kShiftDown);
    ws.GetRange("A1").SetValue("added");
    wb.SaveAs(dir.path() + "/foreign2.xlsx");

    Workbook back = app.Open(dir.path() + "/foreign2.xlsx");
    Worksheet b = back.Worksheets("Data");
    EXPECT_EQ(b.GetRange("Here").Row(), 2);
    EXPECT_TRUE(b.GetRange("C2").Bold());
    EXPECT_TRUE(b.GetRange("E3").MergeCells());
    EXPECT_DOUBLE_EQ(b.GetRange("A4").RowHeight(), 30);
    EXPECT_EQ(b.GetRange("A12").PageBreak(), kPageBreakManual);
    EXPECT_EQ(back.Worksheets("Two").GetRange("A1").Text(), "second");
    QProcess r;
    r.setProcessChannelMode(QProcess::MergedChannels);
    r.start(python, {scripts + "read_back.py", "--package-only", dir.path() + "/foreign2.xlsx"});
    ASSERT_TRUE(r.waitForFinished(60000));
    EXPECT_EQ(r.exitCode(), 0) << r.readAll().toStdString();
}

TEST_F(OtherReadersTest, LibreOfficeConvertsTemplatesAndAnEditedWorkbook) {
    testing_lo::ConvertToPdf({dir.path() + "/Template_E.xltx", dir.path() + "/Template_J.xltx", edited},
                             dir.path() + "/pdf", dir.path() + "/lo");
}

}  // namespace
