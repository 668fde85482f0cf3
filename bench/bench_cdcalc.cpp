// The dispersion graph at its finest step: 0.1 THz a division, 30,001
// elements over 240..180 THz.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "libs/cdcalc/cdcalc.h"
#include "libs/tracestore/tracestore.h"
#include "model/trace_record.h"

namespace {

void BM_CDMakeGraphFinestFrequencyStep(benchmark::State& state) {
    tracestore::d_ini_commem();
    const double wl[4] = {1310.0, 1383.0, 1490.0, 1550.0};
    // Each record has its own heap allocation, so its address, given to the store below, stays the
    // same when the vector grows and moves its pointers.
    std::vector<std::unique_ptr<model::TraceRecord>> recs;
    for (int i = 0; i < 4; ++i) {
        auto rec = std::make_unique<model::TraceRecord>();
        rec->Wavelength = static_cast<std::int32_t>(wl[i]);
        rec->IOR = 1468500;
        rec->DispOn = 1;
        // The sum has its minimum at 1310, where both terms are equal; the 1550 record therefore
        // gets a longer delay, 41725.5 against 39470.3.
        const double delay = 0.0115 * (wl[i] * wl[i] + std::pow(1310.0, 4) / (wl[i] * wl[i]));
        rec->Markers[0] = 4895000 + static_cast<std::int32_t>(delay * 50.0 * 1e-12 * 29979245800.0 / 1.5);
        tracestore::d_SetAddr5183(i, rec.get(), nullptr, nullptr);
        recs.push_back(std::move(rec));
    }
    std::vector<double> data(cdcalc::kGraphDataPoints);
    std::int16_t unit = 1;
    double step = 0.1;
    cdcalc::a_SetCdGraphDataPos(data.data(), &unit, &step);
    tracestore::dg_cdSelectGraph(2, 1);
    if (cdcalc::a_CDCalcCoef() != 0) state.SkipWithError("no fit");
    for (auto _ : state) {
        benchmark::DoNotOptimize(cdcalc::a_CDMakeGraph());
        // Makes the compiler treat the graph values in data as read, so their stores cannot be
        // dropped as unused.
        benchmark::ClobberMemory();
    }
    // Must come before data, unit and step are destroyed, as the library was given their
    // addresses.
    cdcalc::a_SetCdGraphDataPos(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_CDMakeGraphFinestFrequencyStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
