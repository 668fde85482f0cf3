// Position <-> distance conversions and record copies.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/trace_slots.h"
#include "model/workspace.h"

// Times one record copy within a single workspace, which is allocated before the loop so that the
// allocation stays out of the measurement.
static void BM_CopyWaveInfo(benchmark::State& state) {
    auto ws = std::make_unique<model::Workspace>();
    for (auto _ : state) {
        model::CopyWaveInfo(ws->CurWaveRec(), ws->WaveRec(1));
        benchmark::DoNotOptimize(ws->CurWaveRec());
    }
}
BENCHMARK(BM_CopyWaveInfo);

BENCHMARK_MAIN();
