// The print engine: 1,000 rows in 20 pages through PrintLineOut and
// PrintLineFlush, into a PDF file (set-up, font fitting and the file written
// included) and on the recording back end; and the resident memory the
// process keeps after its first PDF.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bench/peak_rss.h"
#include "platform/printer.h"
#include "platform/widgets/qt_printer.h"
#include "print/core/print_engine.h"

namespace {

void EnsureGuiApplication() {
    if (QGuiApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_print";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
}

// Fills the table with 1,000 rows, 50 to a page: a label with its colon, a
// right-aligned value, and a page break after every 50th row.
void FillRows(print::PrintEngine& engine) {
    engine.PrintRowCount = 0;
    for (int i = 0; i < print::kPrintRows; ++i) {
        const int feeds = (i + 1) % 50 == 0 ? -1 : 1;
        switch (i % 3) {
        case 0: engine.AddRow(2, QStringLiteral("Event %1").arg(i), feeds, -14); break;
        case 1: engine.AddRow(20, QStringLiteral("%1.234 dB").arg(i), feeds, 12); break;
        default: engine.AddRow(40, QStringLiteral("Comment of row %1").arg(i), feeds, 0); break;
        }
    }
}

void RunJob(print::PrintEngine& engine, platform::Printer& prn) {
    engine.Prn = &prn;
    engine.CancelFlag = 0;
    if (!engine.StartJob()) throw std::runtime_error("the print job did not start");
    FillRows(engine);
    engine.PrintLineFlush();
    prn.EndDoc();
}

// A PDF printer over a file of a temporary folder, and the engine that
// prints the rows through it.
struct PdfJob {
    bool app = (EnsureGuiApplication(), true);
    QTemporaryDir dir;
    QPrinter printer;
    print::PrintEngine engine{print::PrintHost::None()};
    PdfJob() {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("rows.pdf")));
    }
};

}  // namespace

// The resident memory around the process's first PDF (registered first, so
// it runs first): before it, after it with its printer gone and a pass of
// the event loop, and the free heap the C library keeps then (goal: within
// 5 MiB of before). The growth is also given by kind: the process's own
// memory, and pages of files the first print maps (print and font code, the
// font files), which are shared and can be dropped.
static void BM_ResidentAroundTheFirstPdf(benchmark::State& state) {
    PdfJob job;
    const double before = bench::ResidentMiB();
    const bench::ResidentKinds kindsBefore = bench::ResidentByKind();
    for (auto _ : state) {
        auto prn = platform::MakePrinter(&job.printer);
        RunJob(job.engine, *prn);
    }
    QCoreApplication::processEvents();  // the program's event loop after the job
    const double after = bench::ResidentMiB();
    const bench::ResidentKinds kindsAfter = bench::ResidentByKind();
#if defined(__GLIBC__)
    state.counters["free_heap_MiB"] = static_cast<double>(mallinfo2().fordblks) / (1024.0 * 1024.0);
#endif
    state.counters["rss_before_MiB"] = before;
    state.counters["rss_after_MiB"] = after;
    state.counters["rss_grown_MiB"] = after - before;
    state.counters["anon_grown_MiB"] = kindsAfter.Anon - kindsBefore.Anon;
    state.counters["file_grown_MiB"] = kindsAfter.File - kindsBefore.File;
}
BENCHMARK(BM_ResidentAroundTheFirstPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_ThousandRowsToPdf(benchmark::State& state) {
    PdfJob job;
    for (auto _ : state) {
        auto prn = platform::MakePrinter(&job.printer);
        RunJob(job.engine, *prn);
        if (prn->PagesEjected() != 20) state.SkipWithError("expected 20 pages");
    }
}
BENCHMARK(BM_ThousandRowsToPdf)->Unit(benchmark::kMillisecond);

static void BM_ThousandRowsRecorded(benchmark::State& state) {
    print::PrintEngine engine(print::PrintHost::None());
    for (auto _ : state) {
        platform::Printer prn(std::make_unique<platform::RecordingPrinterBackend>());
        RunJob(engine, prn);
        if (prn.PagesEjected() != 20) state.SkipWithError("expected 20 pages");
    }
}
BENCHMARK(BM_ThousandRowsRecorded)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
