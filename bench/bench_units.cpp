// Position <-> distance conversions: every table row, label and marker
// readout goes through them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "model/units.h"
#include "model/workspace.h"

namespace {

std::unique_ptr<model::Workspace> MakeWorkspace() {
    auto ws = std::make_unique<model::Workspace>();
    ws->Units.DistUnit = 0;
    ws->CurWaveRec().AcqRange = 5000000;
    ws->CurWaveRec().IOR = 1468200;
    ws->CurWaveRec().ZeroOffset = 1234;
    model::SetUnitFormat(*ws);
    return ws;
}

void BM_PosToDist(benchmark::State& state) {
    auto ws = MakeWorkspace();
    std::int32_t p = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model::PosToDist(*ws, 2, p));
        p = (p + 7919) % 20000000;
    }
}
BENCHMARK(BM_PosToDist);

// Distances spread over the three rounding ranges (units, tens, hundreds).
void BM_DistToPos(benchmark::State& state) {
    auto ws = MakeWorkspace();
    const double span = static_cast<double>(state.range(0));
    double d = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model::DistToPos(*ws, 1, d));
        d += 0.0123457;
        if (d > span) d = 0.0;
    }
}
BENCHMARK(BM_DistToPos)->Arg(10)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
