// A whole Trace Summary job of three fibres measured both ways to a PDF
// file, one trace file unreadable and the failed files printed at the end;
// the PDF read back with pdftotext.
#include <gtest/gtest.h>

#include <iostream>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "model/units.h"
#include "platform/widgets/qt_printer.h"
#include "reportrun/core/printed_pages.h"
#include "reportrun/core/report_page.h"
#include "reportrun/core/tests/job_fixture.h"
#include "testsupport/pdf_text.h"
#include "testsupport/qt_app.h"

namespace {

class TraceSummaryJobPdfTest : public reportrun_testing::JobTest {};

TEST_F(TraceSummaryJobPdfTest, SkippedFileListedOnTheLastPage) {
    testing_qt::EnsureApplication();
    if (!testing_pdf::HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; scripts/setup --tests installs it";
    // The unit is chosen before SetUnitFormat runs; the "(km)" looked for in the table depends on
    // it.
    ws->Units.DistUnit = 0;  // km
    model::SetUnitFormat(*ws);
    SetupLists(3, 0, true);
    report::ReportOutputParamVars& p = st->ReportOutputParam;
    p.OutputReportOn = -1;
    p.OutputReportType = report::kKindTraceSummary;
    p.ReportDevice = 0;
    p.ErrorOperation = 2;  // pass over failed files and print their list
    const QString bad = dir.filePath(QStringLiteral("f2w1BA.dat"));
    {
        // The inner scope closes the file, which flushes it, before the job reads it. Truncate
        // drops any earlier content, leaving just these 16 bytes.
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a trace file");
    }

    const QString file = dir.filePath(QStringLiteral("summary.pdf"));
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    auto prn = platform::MakePrinter(&pdf);
    // Engine holds a plain pointer while prn owns the printer. Engine belongs to the fixture and
    // outlives this local, hence the reset to nullptr after the job.
    engine.Prn = prn.get();
    reportrun::ReportPage page(engine, *st);
    reportrun::PrintedPages printed(page);
    reportrun::ReportJob printing(*ws, *st, engine, printed);
    printing.RunReportJob();
    EXPECT_EQ(engine.CancelFlag, 0);
    EXPECT_EQ(printing.LastResult, -1);
    engine.Prn = nullptr;

    const QString text = testing_pdf::PdfText(file);
    if (qEnvironmentVariableIsSet("QL_SHOW_PDF_TEXT")) std::cout << text.toStdString();
    // pdftotext ends every page with a form feed, so two pages "A\fB\f" split into "A", "B" and an
    // empty tail; the loop drops such blank entries so that last() is a printed page.
    QStringList pages = text.split(QLatin1Char('\f'));
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    // With two pages or more, first() and last() are different pages, so the table and the error
    // list are checked apart.
    ASSERT_GE(pages.size(), 2);
    const QString& table = pages.first();
    EXPECT_TRUE(table.contains(QLatin1String("Trace Summary Report")));
    EXPECT_TRUE(table.contains(QLatin1String("(km)")));
    for (const char* name : {"f1w1AB.dat", "f1w1BA.dat", "f3w1AB.dat", "f3w1BA.dat"})
        EXPECT_TRUE(table.contains(QLatin1String(name))) << name;
    // Only the BA file of fibre 2 is damaged, yet its AB partner must be absent from the whole
    // document too: one bad direction drops the pair.
    EXPECT_FALSE(text.contains(QLatin1String("f2w1AB.dat")));
    const QString& last = pages.last();
    EXPECT_TRUE(last.contains(QLatin1String("Error File List")));
    EXPECT_TRUE(last.contains(QLatin1String("Recall Error")));
    // A long path may be broken across lines in the printed list, so all whitespace is removed
    // before comparing, and spaces are taken out of the expected path to match.
    QString flat = last;
    flat.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(flat.contains(QString(bad).remove(QLatin1Char(' ')))) << last.toStdString();
}

}  // namespace
