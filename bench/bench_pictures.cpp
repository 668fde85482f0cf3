// Pictures: the waveform picture of eight full point rows with its scale
// captions, and the main window saved as a PNG file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <memory>

#include "app/running_program.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "model/color_table.h"
#include "model/trace_slots.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/clip_wave.h"
#include "print/core/picture_files.h"
#include "print/print_output.h"
#include "print/window_pictures.h"
#include "testsupport/synthetic_trace.h"
#include "view/core/view_scale.h"
#include "view/wave_roles.h"
#include "bench/qt_bench_main.h"

namespace {

// The assembled program with eight shown synthetic traces of 50,001 points,
// its settings in a private folder.
struct Program {
    // The members are initialised in the order they are declared, so program must stay first:
    // parts and settings are references into it.
    app::RunningProgram program;
    model::Workspace* ws = nullptr;
    app::Subsystems& parts;
    mainwindow::MainSettingsState& settings;
    mainwindow::MainForm* form = nullptr;

    // The comma expression runs Start() before *program.parts is read. Because parts is declared
    // before settings, settings is also bound only after the start. Changing that order would
    // dereference the program's pointers too early.
    Program() : parts((program.Start(), *program.parts)), settings(*program.settings) {
        ws = program.ws.get();
        form = program.form.get();
        for (int i = 0; i < model::kDisplaySlots; ++i) {
            testsupport::SynthSpec synth;
            synth.pointCount = model::kPointRowLength;
            synth.fiberEndKm = 40.0;
            synth.noiseSigmaDb = 0.05;
            // Each slot has a fixed seed of its own, 1 for slot 0, 2 for slot 1 and so on, so
            // every run draws the same eight traces. The start level falls by 1 dB a slot, from 60
            // dB in slot 0 to 53 dB in slot 7, which keeps the curves apart.
            synth.seed = 1 + static_cast<unsigned>(i);
            synth.startLevelDb = 60.0 - i;
            synth.events = {{5.0, 0.3, -45.0}, {12.0, 0.1, 0.0}, {25.0, 0.5, -50.0}};
            testsupport::BuildSyntheticTrace(synth, ws->Wave(i));
            ws->WaveRec(i).DispOn = 1;
            ws->MeasState[static_cast<std::size_t>(i)].Loaded = -1;
        }
        ws->SelState.WaveCount = model::kDisplaySlots;
        // The current trace has to agree with slot 0 in both its record and its points, so the two
        // are set together, after the slots have been filled.
        model::CopyWaveInfo(ws->CurWaveRec(), ws->WaveRec(0));
        ws->Cur().Data16 = ws->Wave(0).Data16;
        model::SetUnitFormat(*ws);
        form->Context().Trace->FullView();
        settings.IniData.CopyScaleLabel = -1;
        settings.IniData.GraphMarker[1] = settings.IniData.GraphXMarker[1] = -1;
    }
};

// Made once and left to the end of the process (the application object
// goes first).
Program& TheProgram() {
    // The first call builds the main window, so the application object must exist by then. Both
    // benchmarks share this one object, and whatever one changes in it is seen by the other.
    static Program* p = new Program;
    return *p;
}

}  // namespace

static void BM_ClipWaveEightRowsWithCaptions(benchmark::State& state) {
    Program& p = TheProgram();
    print::PictureOutput& out = *p.parts.Output;
    view::CopyCanvas& copy = out.Context().Copy;
    for (auto _ : state) {
        // Load is inside the loop, so its cost is part of the measured time; Unload runs once,
        // after the last pass.
        out.Canvas.Load(copy);
        out.Canvas.Tag = QStringLiteral("Clip");
        print::ClipWave(out.Context(), out.Canvas);
        benchmark::DoNotOptimize(copy.CopyPicture().Image.constBits());
    }
    out.Canvas.Unload(copy);
}
BENCHMARK(BM_ClipWaveEightRowsWithCaptions)->Unit(benchmark::kMillisecond);

static void BM_MainWindowAsPng(benchmark::State& state) {
    Program& p = TheProgram();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("window.png"));
    // Only the central widget is pictured, without the window frame or any menu bar and tool bars
    // around it.
    QWidget* client = p.form->centralWidget();
    for (auto _ : state) {
        // The time covers drawing the widgets into a pixmap, turning that into an image and
        // writing the PNG. The path is the same in each pass.
        const QImage shot = client->grab().toImage();
        benchmark::DoNotOptimize(print::WritePictureFile(shot, path, print::GraphicPng));
    }
}
BENCHMARK(BM_MainWindowAsPng)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench_qt::RunBenchmarks<QApplication>(argc, argv); }
