// The printed page's graphs and dispersion blocks in the assembled program,
// printed to PDF through File > Print's job and read back with pdftotext:
// a trace with its markers and position bars, the sample dispersion set's
// fibre-end view and its Delay graph.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/tests/program_fixture.h"
#include "dispersion/dispersion_panels.h"
#include "model/settings_block.h"
#include "platform/widgets/qt_printer.h"
#include "print/print_output.h"
#include "ui/modal_dialog.h"

namespace {

// Three of the cases bring the running program to a view, print it to a PDF in the fixture's
// temporary folder and search the text that pdftotext gives back. The last case takes the menu's
// save route instead and measures the PNG it writes. Expected captions and sizes are taken from
// the live window, so the output is compared with what the screen holds. The dispersion cases open
// their set first, and the Delay graph needs its button clicked after that. Cases that need the
// external tool are skipped where it is not installed.
bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

class PrintedGraphsTest : public testing_app::ProgramTest {
protected:
    // The page File > Print's job prints, as text read back from the PDF.
    QString PrintPage(const char* name) {
        const QString file = dir.filePath(QString::fromLatin1(name));
        // The program's printer prints to the file.
        QPrinter& printer = *form->Dialogs().Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setOutputFileName(file);
        // The output file must be set before this call, and the PDF is read as soon as it returns.
        parts->Output->PrOutDlg();
        QProcess p;
        // The final "-" sends the text to standard output, and -layout keeps the page's columns
        // roughly in place.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        // The wait also fails when the process never started, so that case ends here too, as does
        // a run longer than 30 seconds.
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            // A fatal ASSERT can't be used in a function that returns a value; the empty text
            // returned makes the caller's searches fail as well.
            ADD_FAILURE() << "pdftotext failed on " << name;
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString Caption(const QString& name) { return form->Picture().ControlCaption(name); }
    void OpenSet() {
        Open("ql__dispersion.cdm", 0);
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_EQ(ws->SelState.DispMode[1], 1);
    }

    QTemporaryDir dir;
};

TEST_F(PrintedGraphsTest, TheFibreEndViewPrintsTheMembersConditions) {
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    OpenSet();
    const QString text = PrintPage("fiber_end.pdf");
    for (const char* s : {"Fiber End", "Index of Refraction", "Averages", "Attenuator", "1310nm", "1550nm"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
}

TEST_F(PrintedGraphsTest, TheDelayGraphPrintsDelaysCoefficientsCursorResultsAndAxisValues) {
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    OpenSet();
    form->findChild<QPushButton*>(QStringLiteral("CmdCD(0)"))->click();
    ASSERT_EQ(ws->SelState.DispMode[1], 2);
    const QString text = PrintPage("delay.pdf");
    QStringList expected{QStringLiteral("< Delay >"),
                         QStringLiteral("Approx.Coefficient"),
                         QStringLiteral("a = "),
                         QStringLiteral("Total dispersion"),
                         QStringLiteral("ps/km"),
                         QStringLiteral("[nm]"),
                         Caption(QStringLiteral("LblCDResult(4)"))};
    for (int k = 0; k < 6; ++k) expected << Caption(QStringLiteral("LblCDGraphVal(%1)").arg(k));
    for (int k = 0; k < 4; ++k) expected << Caption(QStringLiteral("LblCDGraphWaveLength(%1)").arg(k));
    for (const QString& s : expected) {
        // Every text contains the empty string, so a blank caption would otherwise pass unnoticed.
        ASSERT_FALSE(s.isEmpty());
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(PrintedGraphsTest, ATracePageCarriesTheWaveformPicture) {
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    OpenSample();
    settings->IniData.PrintEventNo = -1;
    const QString text = PrintPage("trace.pdf");
    EXPECT_TRUE(text.contains(QStringLiteral("File1"))) << text.toStdString();
    // The picture is on the page: the PDF holds an image.
    QFile pdf(dir.filePath(QStringLiteral("trace.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().contains("/Subtype /Image"));
}

TEST_F(PrintedGraphsTest, GraphicOutputSavesTheDispersionGraphAloneOrWithItsCaptions) {
    OpenSet();
    form->findChild<QPushButton*>(QStringLiteral("CmdCD(0)"))->click();
    const QSize graph = form->Picture().ControlRect(QStringLiteral("PicGraph")).size();
    const int cw = form->Picture().ControlRect(QStringLiteral("LblCDGraphVal(5)")).width();
    const int ch = form->Picture().ControlRect(QStringLiteral("LblCDGraphUnit")).height();
    // With a width of 0 the two kinds would no longer differ in width.
    ASSERT_GT(cw, 0);
    for (int kind : {1, 2}) {
        const QString name = dir.filePath(QStringLiteral("graph%1").arg(kind));
        // The script has to exist before the menu routine runs, since it answers the dialog opened
        // there.
        ui::ModalDialogScript save{[&name](QDialog& d) {
            auto& f = dynamic_cast<QFileDialog&>(d);
            f.selectNameFilter(f.nameFilters().value(2));
            f.selectFile(name);
            d.done(QDialog::Accepted);
        }};
        form->Menus().RunMenuRoutine(QStringLiteral("ClipCDGraph(%1)").arg(kind));
        // The name was chosen without a suffix, so the file is found only if .png was added on
        // saving.
        const QImage saved(name + QStringLiteral(".png"));
        // Kind 2 adds one caption width and three caption heights plus a pixel: a 400 by 300 graph
        // with captions 50 wide and 15 high gives 450 by 346.
        EXPECT_EQ(saved.size(), kind == 1 ? graph : QSize(graph.width() + cw, graph.height() + 3 * ch + 1)) << kind;
    }
}

}  // namespace
