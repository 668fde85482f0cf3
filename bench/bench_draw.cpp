// Drawing the trace layer: eight full point rows into a 1,000 x 400 back
// buffer, and one row of the drawing library at several point counts. With
// QL_BENCH_KEEP set to a folder, the pictures drawn are saved there as PNG
// files (to compare two builds' pictures byte for byte).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>

#include "model/color_table.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "libs/tracedraw/tracedraw.h"
#include "testsupport/synthetic_trace.h"

namespace {

testsupport::SynthSpec Spec(int points, unsigned seed) {
    testsupport::SynthSpec synth;
    synth.pointCount = points;
    synth.fiberEndKm = 40.0;
    synth.noiseSigmaDb = 0.05;
    synth.seed = seed;
    synth.events = {{5.0, 0.3, -45.0}, {12.0, 0.1, 0.0}, {25.0, 0.5, -50.0}};
    return synth;
}

// Eight loaded, shown traces in the normal mode, slot 0 current, in full view.
std::unique_ptr<model::Workspace> EightTraces() {
    auto ws = std::make_unique<model::Workspace>();
    model::InitColorTable(ws->Colors, 24);
    for (int i = 0; i < model::kDisplaySlots; ++i) {
        testsupport::SynthSpec synth = Spec(model::kPointRowLength, 1 + i);
        synth.startLevelDb = 60.0 - i;
        testsupport::BuildSyntheticTrace(synth, ws->Wave(i));
        ws->WaveRec(i).DispOn = 1;
        ws->MeasState[static_cast<std::size_t>(i)].Loaded = -1;
    }
    ws->SelState.WaveCount = model::kDisplaySlots;
    model::CopyWaveInfo(ws->CurWaveRec(), ws->WaveRec(0));
    ws->Cur().Data16 = ws->Wave(0).Data16;
    return ws;
}

// The picture into QL_BENCH_KEEP as `name`.png, when set.
void Keep(const QImage& image, const QString& name) {
    const QString keep = qEnvironmentVariable("QL_BENCH_KEEP");
    if (!keep.isEmpty()) image.save(keep + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace

static void BM_TraceLayerEightFullRows(benchmark::State& state) {
    auto ws = EightTraces();
    view::WaveView v(QSize(1000, 400));
    view::FullView(*ws, v.Scales);
    for (auto _ : state) {
        view::DrawWave(*ws, v);
        benchmark::DoNotOptimize(v.Wave.Image.constBits());
    }
    Keep(v.Wave.Image, QStringLiteral("trace_layer"));
}
BENCHMARK(BM_TraceLayerEightFullRows)->Unit(benchmark::kMillisecond);

// One trace across 1,000 columns: the cost should hardly follow the point count.
// Qt's fill of the picture leaves the AVX registers' upper halves in use, as
// the program's own clearing of a picture does, and the drawing runs after it.
static void BM_DrawGraph2(benchmark::State& state) {
    auto slot = std::make_unique<model::TraceSlot>();
    testsupport::BuildSyntheticTrace(Spec(static_cast<int>(state.range(0)), 1), *slot);
    QImage img(1000, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter dc(&img);
    dc.setPen(QPen(Qt::black, 1));
    for (auto _ : state) {
        tracedraw::DrawGraph2(dc, slot->Data16.data(), &slot->Rec.Sampling, slot->Rec.StartPos, slot->Rec.EndPos, 65000,
                              0, 1000, 400, 0, 0);
    }
    dc.end();
    Keep(img, QStringLiteral("draw_graph2_%1").arg(state.range(0)));
}
BENCHMARK(BM_DrawGraph2)->Arg(5001)->Arg(50001)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
