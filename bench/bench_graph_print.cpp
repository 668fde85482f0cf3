// The graphs of the printed page: the waveform picture of a trace page
// (position bars, canvas, marker strip) composed and stretched into a
// 600 dpi PDF page, and the dispersion graph picture with its axis values
// and captions.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "app/running_program.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "platform/widgets/qt_printer.h"
#include "print/cd_graph_picture.h"
#include "print/graph_print.h"
#include "print/print_output.h"
#include "view/wave_roles.h"
#include "testsupport/sample_files.h"
#include "bench/qt_bench_main.h"

namespace {

// The assembled program with one of the samples open.
struct Program {
    app::RunningProgram program;
    Program(const char* sample) {
        program.Start();
        const QString path = QString::fromStdString((testsupport::SamplesDir() / sample).string());
        if (program.form->Opening().FileOpen(path, 0) != 0) throw std::runtime_error("sample not read");
    }
};

}  // namespace

static void BM_TracePageWaveformPictureToPdf(benchmark::State& state) {
    Program p("sid5432__M200_Sample_005_S13.sor");
    print::PrintOutput& out = *p.program.parts->Output;
    p.program.settings->IniData.PrintEventNo = -1;
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    auto prn = platform::MakePrinter(&printer);
    // An engine of its own that passes no events.
    print::PrintEngine engine(print::PrintHost::None());
    engine.Prn = prn.get();
    if (!engine.StartJob()) state.SkipWithError("no PDF printer");
    print::GraphPrintEnv env{engine, out.Context(), out.Canvas, out.CD};
    view::CopyCanvas& copy = out.Context().Copy;
    for (auto _ : state) {
        out.Canvas.Load(copy);
        prn->CurrentY = 3000;
        print::PrintWavePicture(env);
        out.Canvas.Unload(copy);
        prn->NewPage();
    }
    prn->EndDoc();
}
BENCHMARK(BM_TracePageWaveformPictureToPdf)->Unit(benchmark::kMillisecond);

static void BM_DispersionGraphPictureWithCaptions(benchmark::State& state) {
    Program p("ql__dispersion.cdm");
    p.program.form->findChild<QPushButton*>(QStringLiteral("CmdCD(0)"))->click();
    print::PrintOutput& out = *p.program.parts->Output;
    view::CopyCanvas& copy = out.Context().Copy;
    for (auto _ : state) {
        print::ComposeCDGraph(out.Context(), out.Canvas, out.CD, 2);
        benchmark::DoNotOptimize(copy.CopyPicture().Image.constBits());
    }
}
BENCHMARK(BM_DispersionGraphPictureWithCaptions)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench_qt::RunBenchmarks<QApplication>(argc, argv); }
