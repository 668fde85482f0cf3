// A report's pair graph of two 50,001-point traces written as a PNG picture
// file with its captions (goal: under 50 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cmath>

#include "mainwindow/core/settings.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "reportrun/report_graph.h"
#include "bench/qt_bench_main.h"

namespace {

// A falling trace with noise at its end, one position a point.
void Trace(model::TraceSlot& t, int seed) {
    // The record is emptied first, as doing it later would wipe the sampling and end position set
    // below.
    model::EmptyRecord(t.Rec);
    t.Rec.Sampling.SegmentCount = 1;
    // A single segment covers the whole row, with positions and point indexes both running from 0
    // to 50,000 in steps of 1.0.
    t.Rec.Sampling.Segments[0] = {1.0, 0, model::kPointRowLength - 1, 0, model::kPointRowLength - 1};
    t.Rec.EndPos = model::kPointRowLength - 1;
    // The line falls from 30000 to 10000 at the last point, with a sine of 500 either way on top.
    // The values stay between 9500 and 30500 and so fit 16 bits without wrapping; the seed only
    // shifts the phase of the sine.
    for (int i = 0; i < model::kPointRowLength; ++i)
        t.Data16[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(30000 - i * 0.4 + 500 * std::sin((i + seed) * 0.37));
}

}  // namespace

static void BM_ReportPairGraphPng(benchmark::State& state) {
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    report::ReportState st(ws, settings);
    Trace(ws.Wave(0), 0);
    // The second trace of the pair sits four slots after the first; the drawing call below is
    // given the same 0 and 4.
    Trace(ws.Wave(4), 7);
    view::ScaleStateBlock scale;
    scale.DispLeft = 0;
    scale.DispRight = model::kPointRowLength - 1;
    // 50,000 positions over 500 dots make 100 positions a dot, so many points fall on each dot.
    scale.DotDist = scale.DispRight / 500.0;
    // The levels shown, 8000 to 32000, leave room around the 9500 to 30500 that the traces span,
    // so neither curve is cut off.
    scale.DispTop = 32000;
    scale.DispBottom = 8000;
    scale.LevelSnap = 120;
    reportrun::WaveGraphContext ctx(ws, st, scale);
    ctx.GraphColor = 2;
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("pair.png"));
    const reportrun::WaveCaptionLines lines{QStringLiteral("Fiber Name: 0001 "),
                                            {},
                                            QStringLiteral("H-Scale:1km/div"),
                                            QStringLiteral("Distance Range:5km")};
    for (auto _ : state) {
        if (!reportrun::MakeWaveMetaFile2(ctx, name, 0, 4, lines, {QStringLiteral("a.sor"), QStringLiteral("b.sor")}))
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_ReportPairGraphPng)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench_qt::RunBenchmarks<QGuiApplication>(argc, argv); }
