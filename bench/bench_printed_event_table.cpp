// The printed Event Table report of 200 fibres, one way, each fibre's trace
// read from a sample file, into a PDF file (set-up, reading and the file
// written included). Goal: under 10 s.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "slots/slot_ops.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/qt_printer.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "reportrun/core/printed_report.h"
#include "reportrun/core/report_page.h"

namespace {

void EnsureGuiApplication() {
    if (QGuiApplication::instance()) return;
    // A platform chosen in the environment is respected; the offscreen one is only the default, so
    // the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps referring to argc and argv for as long as the application object lives, so they are
    // static and not locals that end with this function.
    static int argc = 1;
    static char name[] = "bench_printed_event_table";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
}

// Fibre f takes sample f % 3, so over 200 fibres the first two files are read 67 times each and
// the third 66 times.
const char* const kSamples[] = {"ql__pair_A_to_B_1550.sor", "ql__pair_B_to_A_1550.sor",
                                "ql__nonreflective_end_1310.sor"};

}  // namespace

static void BM_EventTableReport200Fibres(benchmark::State& state) {
    EnsureGuiApplication();
    QTemporaryDir dir;
    auto ws = std::make_unique<model::Workspace>();
    mainwindow::MainSettingsState settings;
    tracestore::d_ini_commem();
    model::RegisterDisplaySlots(*ws);
    ws->Units.DistUnit = 0;
    model::SetUnitFormat(*ws);
    report::ReportState st(*ws, settings);
    st.Job.ReportKind = report::kKindEventTable;
    st.ReportOutputParam.Direction = 0;
    for (auto _ : state) {
        // Printer, engine and back end are made anew in each pass, which puts their set-up inside
        // the measured time. The back end is given a pointer to the QPrinter, so the QPrinter is
        // declared first and destroyed last.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("event_table.pdf")));
        print::PrintEngine engine(print::PrintHost::None());
        auto prn = platform::MakePrinter(&printer);
        engine.Prn = prn.get();
        if (!engine.StartJob()) throw std::runtime_error("the print job did not start");
        reportrun::ReportPage page(engine, st);
        page.InitReportPage();
        page.ResetPageNo();
        for (int f = 0; f < 200; ++f) {
            // Every fibre is read into slot 0 over the one before it, so each must be printed
            // before the next is read.
            model::TraceRecord& rec = ws->WaveRec(0);
            model::StrToByte(QStringLiteral(QL_SAMPLES_DIR "/"), rec.FileDir);
            model::StrToByte(QString::fromLatin1(kSamples[f % 3]), rec.FileName);
            // A non-zero result means the file was not read. Throwing stops the run, so a missing
            // sample cannot show up as a fast time.
            if (tracefile::DataFileRead(rec) != 0) throw std::runtime_error("a sample trace cannot be read");
            reportrun::PrintReport(page, 0);
            page.ReportNewPage();
        }
        // Ending the document inside the loop counts the completion of the PDF in the time.
        prn->EndDoc();
    }
}
BENCHMARK(BM_EventTableReport200Fibres)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
