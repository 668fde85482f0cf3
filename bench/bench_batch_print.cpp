// The batch print of a multi-fibre set in the assembled program: 200 fibres
// of 19,000 points (a 40 km fibre at 2 m) with ten events each, a page of
// results and waveform picture per fibre, into a PDF file as the runner
// window's loop prints them (goal: under 3 s CPU); and the same pages of
// results only, which draw no picture. With QL_BENCH_KEEP set to a folder,
// the PDF file is copied there (to compare two builds' pages).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdint>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/running_program.h"
#include "batch/batch_dialogs.h"
#include "batch/batch_progress_window.h"
#include "bench/qt_bench_main.h"
#include "filesets/file_set_panels.h"
#include "mainwindow/print_commands.h"
#include "model/workspace.h"
#include "testsupport/fiber_files.h"
#include "ui/modal_dialog.h"

namespace {

constexpr int kFibers = 200;

testsupport::SynthSpec Fibre(int i) {
    testsupport::SynthSpec s;
    s.pointStep = 196;  // about 2 m
    s.pointCount = 19000;
    s.fiberEndKm = 36.0;
    s.startLevelDb = 50.0 + 0.01 * i;
    s.noiseFloorDb = 12.0;
    for (int k = 1; k <= 9; ++k) s.events.push_back({3.5 * k, 0.1 + 0.01 * k, k % 3 == 0 ? -45.0 : 0.0});
    return s;
}

// The program with the set of 200 fibres open and searched, printing to a
// PDF file of its own.
struct Program {
    app::RunningProgram program;
    QTemporaryDir data;
    QString pdf;

    explicit Program(std::int16_t format) {
        program.Start();
        model::Workspace& w = *program.ws;
        w.SelState.DispMode[0] = model::ModeMultiFiber;
        program.form->Traces().AllWaveClear(1);
        w.SelState.MeasStateNo = model::kMeasStateMultiFiber;
        program.form->Menus().State().SetMenuState();
        testsupport::FolderSource source;
        source.Folder = data.path();
        for (int i = 0; i < kFibers; ++i) {
            const QString name = QStringLiteral("fibre%1.sor").arg(i + 1, 3, 10, QLatin1Char('0'));
            if (testsupport::WriteSyntheticFile(Fibre(i), data.path(), name) != 0)
                throw std::runtime_error("fibre not written");
            source.Names << name;
        }
        program.parts->FileSets->OpenFiles100(source);
        if (w.FiberNum != kFibers) throw std::runtime_error("fibres not opened");
        program.parts->FileSets->ReSearchAllFiber();
        program.form->Traces().WaveDisplay();
        program.settings->IniData.PrintFormat = format;
        pdf = data.filePath(QStringLiteral("batch.pdf"));
        QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    }
    ~Program() {
        QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
        printer->setOutputFileName(QString());
        printer->setOutputFormat(QPrinter::NativeFormat);
    }
};

}  // namespace

// state.range(0): the print format (0 results and graphics, 1 results only).
static void BM_BatchPrint200FibresToPdf(benchmark::State& state) {
    Program p(static_cast<std::int16_t>(state.range(0)));
    int runs = 0;
    ui::ModalDialogScript script([&](QDialog& d) {
        if (auto* b = qobject_cast<batch::BpDlg*>(&d)) {
            ++runs;
            b->BatchTimer_Timer();
        } else {
            d.reject();
        }
    });
    for (auto _ : state) {
        QFile::remove(p.pdf);  // no question about replacing it
        p.program.parts->Batch->BpDlg();
    }
#if defined(__GLIBC__)
    // The free heap the C library keeps after the last run and a pass of
    // the event loop.
    QCoreApplication::processEvents();
    state.counters["free_heap_MiB"] = static_cast<double>(mallinfo2().fordblks) / (1024.0 * 1024.0);
#endif
    if (runs != static_cast<int>(state.iterations())) state.SkipWithError("the runner did not run");
    state.counters["pdf_kB"] = static_cast<double>(QFile(p.pdf).size()) / 1000.0;
    const QString keep = qEnvironmentVariable("QL_BENCH_KEEP");
    if (!keep.isEmpty()) {
        const QString copy = keep + QStringLiteral("/batch.pdf");
        QFile::remove(copy);
        QFile::copy(p.pdf, copy);
    }
}
BENCHMARK(BM_BatchPrint200FibresToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench_qt::RunBenchmarks<QApplication>(argc, argv); }
