// Marker measurements on a full-length trace: the multi-fibre re-measure
// runs one per fibre, up to 200 at a time.
#include <benchmark/benchmark.h>

#include <memory>

#include "libs/lossmeter/lossmeter.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/synthetic_trace.h"

namespace {

std::unique_ptr<model::TraceSlot> FullTrace() {
    auto slot = std::make_unique<model::TraceSlot>();
    testsupport::SynthSpec spec;
    spec.pointCount = model::kPointRowLength;
    spec.fiberEndKm = 45.0;
    spec.noiseSigmaDb = 0.02;
    spec.events = {{20.0, 0.3, -45.0}};
    testsupport::BuildSyntheticTrace(spec, *slot);
    tracestore::d_ini_commem();
    tracestore::d_SetAddr5183(model::kSlotCur, &slot->Rec, slot->Data16.data(), slot->Data32.data());
    return slot;
}

std::int32_t Pos(double km) { return testsupport::KmToPosition(km, 1.4677); }

}  // namespace

// Six markers spanning most of the trace, LSA.
static void BM_MeasSpliceReturn(benchmark::State& state) {
    auto slot = FullTrace();
    model::TraceRecord& r = slot->Rec;
    const std::int32_t m[6] = {Pos(20.0), Pos(0.5), Pos(19.9), Pos(20.1), Pos(44.0), Pos(20.05)};
    for (auto _ : state) {
        lossmeter::MeasSpliceReturn(lossmeter::kLossLSA, m, r, r.SpliceResult);
        benchmark::DoNotOptimize(r.SpliceResult);
    }
}
BENCHMARK(BM_MeasSpliceReturn);

// Loss and total return loss over 44 km, LSA.
static void BM_MeasLossTORL(benchmark::State& state) {
    auto slot = FullTrace();
    model::TraceRecord& r = slot->Rec;
    const std::int32_t m[6] = {Pos(44.5), Pos(0.5), model::kNoValue, model::kNoValue, model::kNoValue, model::kNoValue};
    for (auto _ : state) {
        lossmeter::MeasLossTORL(lossmeter::kLossLSA, m, r, r.LossResult, r.PointStep);
        benchmark::DoNotOptimize(r.LossResult);
    }
}
BENCHMARK(BM_MeasLossTORL);

BENCHMARK_MAIN();
