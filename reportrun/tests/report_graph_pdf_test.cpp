// A printed traces-only report of two fibres measured both ways, two graphs
// a page, to a PDF file: every graph file name printed over its cell and the
// job done. QL_KEEP_GRAPH_PDF names a copy of the PDF to keep for a look.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QStandardPaths>

#include "model/units.h"
#include "platform/widgets/qt_printer.h"
#include "reportrun/core/report_page.h"
#include "reportrun/job_printed_reports.h"
#include "ui/window_look.h"
#include "reportrun/core/tests/job_fixture.h"
#include "reportrun/report_graph_place.h"
#include "testsupport/pdf_text.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"

namespace {

class ReportGraphPdfTest : public reportrun_testing::JobTest {};

TEST_F(ReportGraphPdfTest, TracesOnlyReportBothWaysTwoGraphsAPage) {
    testing_qt::EnsureApplication();
    if (!testing_pdf::HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; scripts/setup --tests installs it";
    ws->Units.DistUnit = 0;
    model::SetUnitFormat(*ws);
    SetupLists(2, 0, true);
    // The fibres' files made from a sample trace with its stored view.
    const QString sample =
        QString::fromStdString((testsupport::SamplesDir() / "JamesHarrison__example4-1550nm.sor").string());
    for (int d = 1; d <= 2; ++d) {
        report::ReportFileList& list = st->FileList(1, d);
        for (QString* name : {&list.RefFile, &list.FileNames[0], &list.FileNames[1]}) {
            const QString sor = QString(*name).replace(QStringLiteral(".dat"), QStringLiteral(".sor"));
            if (!QFile::exists(sor)) {
                ASSERT_TRUE(QFile::copy(sample, sor));
            }
            *name = sor;
        }
    }
    report::ReportOutputParamVars& p = st->ReportOutputParam;
    p.OutputReportOn = 0;
    p.OutputWaveOn = -1;
    p.OutputReportType = report::kKindEventTable;
    p.OutputWaveNumber = 1;  // two a page
    p.ReportDevice = 0;
    settings.IniData.GraphColor[0] = 2;
    settings.IniData.GraphXMarker[0] = -1;

    const QString file = dir.filePath(QStringLiteral("graphs.pdf"));
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    auto prn = platform::MakePrinter(&pdf);
    engine.Prn = prn.get();
    reportrun::ReportPage page(engine, *st);
    reportrun::ReportGraphs graphs(*st, page, settings);
    const ui::WindowLook look;
    reportrun::JobPrintedReports printed(page, graphs, look, nullptr);
    reportrun::ReportJob printing(*ws, *st, engine, printed);
    printing.RunReportJob();
    EXPECT_EQ(printing.LastResult, -1);
    engine.Prn = nullptr;
    const QString keep = qEnvironmentVariable("QL_KEEP_GRAPH_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(file, keep);
    }

    const QString out = testing_pdf::PdfText(file);
    for (const char* name : {"f1w1AB.sor", "f1w1BA.sor", "f2w1AB.sor", "f2w1BA.sor"})
        EXPECT_TRUE(out.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(out.contains(QLatin1String("Pulse Width"))) << out.toStdString();
}

}  // namespace
