// One step of a marker drag in the six-marker mode on a trace of 50,001
// points: the whole set moved to the next grid point and back, in the
// marker measurement and while an event is added (where the set keeps to
// the stretch between the events around it). Arg 1 keeps what the step finds
// on the trace for the next (as the window does), arg 0 finds it anew.
#include <benchmark/benchmark.h>

#include <memory>

#include "libs/analysis/analysis.h"
#include "model/workspace.h"
#include "testsupport/synthetic_trace.h"
#include "view/core/markers.h"

namespace {

struct DragSetup {
    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    view::ScaleStateBlock s;
    view::MarkerState ms;
    view::TraceFacts facts;
    std::int32_t from = 0, to = 0;
};

std::unique_ptr<DragSetup> Setup(bool adding) {
    auto d = std::make_unique<DragSetup>();
    testsupport::SynthSpec spec;
    spec.pointCount = 50001;
    spec.pointStep = 20;
    spec.pulseShaped = true;
    spec.noiseSigmaDb = 0.02;
    spec.fiberEndKm = 8.0;
    spec.events = {{0.0, 0.0, -20.0}, {2.0, 0.3, 0.0}, {4.0, 0.2, -45.0}, {6.0, 0.4, 0.0}};
    testsupport::BuildSyntheticTrace(spec, d->ws->Cur());
    model::TraceRecord& r = d->ws->CurWaveRec();
    r.MarkerMode = 1;
    r.HScale = 10000;
    r.FiberEndPos = testsupport::KmToPosition(8.0, spec.ior);
    // The events the search would find, their X2 and X3 unset.
    r.EventCount = 3;
    for (int i = 0; i < 3; ++i) {
        r.Events[i] = {};
        r.Events[i].Position[0] = testsupport::KmToPosition(2.0 * (i + 1), spec.ior);
    }
    d->s.SnapDist = 100;
    d->s.DotDist = 100;
    d->ws->MeasState[0].Mode = adding ? model::StepEditEvents : model::StepMarker;
    if (adding) r.EditOp = analysis::kEditAdd;
    // The set around a place between the first two events.
    const std::int32_t star = testsupport::KmToPosition(3.0, spec.ior) / 100 * 100;
    const std::int32_t m[6] = {star, star - 6000, star - 1500, star + 3000, star + 9000, star + 600};
    for (int k = 0; k < 6; ++k) r.Markers[k] = m[k];
    r.CurMarker = 0;
    d->from = star;
    d->to = star + 100;
    return d;
}

void Drag(benchmark::State& state, bool adding) {
    auto d = Setup(adding);
    view::TraceFacts* facts = state.range(0) != 0 ? &d->facts : nullptr;
    bool there = false;
    for (auto _ : state) {
        there = !there;
        benchmark::DoNotOptimize(view::MoveMarker(*d->ws, d->s, d->ms, there ? d->to : d->from, facts));
    }
}

}  // namespace

static void BM_MarkerDragStep(benchmark::State& state) { Drag(state, false); }
BENCHMARK(BM_MarkerDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_MarkerDragStepAddingEvent(benchmark::State& state) { Drag(state, true); }
BENCHMARK(BM_MarkerDragStepAddingEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
