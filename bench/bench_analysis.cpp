// The event search on a full 50,001-point trace (goal: under 2 ms on one
// core), and the fixed-event measurement of the multi-fibre re-search.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/workspace.h"
#include "libs/analysis/analysis.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/synthetic_trace.h"
#include "full_trace_spec.h"

namespace {

std::unique_ptr<model::TraceSlot> FullTrace() {
    auto slot = std::make_unique<model::TraceSlot>();
    testsupport::BuildSyntheticTrace(FullTraceSpec(), *slot);
    return slot;
}

void BM_EventSearch(benchmark::State& state) {
    tracestore::d_ini_commem();
    auto slot = FullTrace();
    // The store is given the addresses of the slot's record and point rows, so the slot is built
    // first and stays alive until the last search is done.
    tracestore::d_SetAddr5183(0, &slot->Rec, slot->Data16.data(), slot->Data32.data());
    for (auto _ : state) {
        // Cleared on every pass, so no timed search depends on the value the one before it left in
        // the record.
        slot->Rec.FixedEvents = 0;
        benchmark::DoNotOptimize(analysis::a_ReSearchExec(0, {1, 0}));
    }
    state.counters["events"] = slot->Rec.EventCount;
}
BENCHMARK(BM_EventSearch)->Unit(benchmark::kMillisecond);

void BM_FixedEventMeasurement(benchmark::State& state) {
    tracestore::d_ini_commem();
    auto slot = FullTrace();
    tracestore::d_SetAddr5183(0, &slot->Rec, slot->Data16.data(), slot->Data32.data());
    // Run once untimed, before FixedEvents is set, so that the loop measures an event table that a
    // search has already filled.
    analysis::a_ReSearchExec(0, {1, 0});
    slot->Rec.FixedEvents = 1;
    for (auto _ : state) benchmark::DoNotOptimize(analysis::a_ReSearchExec(0, {1, 0}));
}
BENCHMARK(BM_FixedEventMeasurement)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
