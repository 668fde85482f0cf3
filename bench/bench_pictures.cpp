// Pictures: the waveform picture of eight full point rows with its scale
// captions, and the main window saved as a PNG file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <memory>

#include "app/assembly.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/instance_lock.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "model/color_table.h"
#include "model/trace_slots.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/clip_wave.h"
#include "print/core/picture_files.h"
#include "print/picture_output.h"
#include "print/window_pictures.h"
#include "testsupport/synthetic_trace.h"
#include "ui/window_look.h"
#include "view/core/view_scale.h"

namespace {

// The assembled program with eight shown synthetic traces of 50,001 points,
// its settings in a private folder.
struct Program {
    QTemporaryDir config;
    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    mainwindow::MainSettingsState settings;
    ui::WindowLook look;
    app::Subsystems parts;
    std::unique_ptr<mainwindow::MainForm> form;

    Program() {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        tracestore::d_ini_commem();
        form = app::MakeMainWindow(*ws, settings, look, parts);
        form->Instance = std::make_unique<mainwindow::InstanceLock>(config.filePath(QStringLiteral("lock")));
        form->Initialize();
        form->TitleFlag = 1;
        form->show();
        for (int i = 0; i < model::kDisplaySlots; ++i) {
            testsupport::SynthSpec synth;
            synth.pointCount = model::kPointRowLength;
            synth.fiberEndKm = 40.0;
            synth.noiseSigmaDb = 0.05;
            synth.seed = 1 + static_cast<unsigned>(i);
            synth.startLevelDb = 60.0 - i;
            synth.events = {{5.0, 0.3, -45.0}, {12.0, 0.1, 0.0}, {25.0, 0.5, -50.0}};
            testsupport::BuildSyntheticTrace(synth, ws->Wave(i));
            ws->WaveRec(i).DispOn = 1;
            ws->MeasState[static_cast<std::size_t>(i)].Loaded = -1;
        }
        ws->SelState.WaveCount = model::kDisplaySlots;
        model::CopyWaveInfo(ws->CurWaveRec(), ws->WaveRec(0));
        ws->Cur().Data16 = ws->Wave(0).Data16;
        model::SetUnitFormat(*ws);
        view::FullView(*ws, form->Trace->View.Scales);
        settings.IniData.CopyScaleLabel = -1;
        settings.IniData.GraphMarker[1] = settings.IniData.GraphXMarker[1] = -1;
    }
};

// Made once and left to the end of the process (the application object
// goes first).
Program& TheProgram() {
    static Program* p = new Program;
    return *p;
}

}  // namespace

static void BM_ClipWaveEightRowsWithCaptions(benchmark::State& state) {
    Program& p = TheProgram();
    print::PictureOutput& out = *p.parts.Output;
    view::WaveView& v = p.form->Trace->View;
    for (auto _ : state) {
        out.Canvas.Load(v);
        out.Canvas.Tag = QStringLiteral("Clip");
        print::ClipWave(out.Context(), out.Canvas);
        benchmark::DoNotOptimize(v.ClipPic.Image.constBits());
    }
    out.Canvas.Unload(v);
}
BENCHMARK(BM_ClipWaveEightRowsWithCaptions)->Unit(benchmark::kMillisecond);

static void BM_MainWindowAsPng(benchmark::State& state) {
    Program& p = TheProgram();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("window.png"));
    QWidget* client = p.form->centralWidget();
    for (auto _ : state) {
        const QImage shot = client->grab().toImage();
        benchmark::DoNotOptimize(print::WritePictureFile(shot, path, print::GraphicPng));
    }
}
BENCHMARK(BM_MainWindowAsPng)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
