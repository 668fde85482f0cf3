// The full-length trace the event search is measured on: 50 km of fibre at
// about 1 m per point, a dozen splices and connectors, an end at 40 km and
// a noisy floor after it.
#pragma once

#include "model/workspace.h"
#include "testsupport/synthetic_trace.h"

inline testsupport::SynthSpec FullTraceSpec() {
    testsupport::SynthSpec s;
    s.pointCount = model::kPointRowLength;
    s.startLevelDb = 45.0;
    s.fiberEndKm = 40.0;
    s.noiseFloorDb = 12.0;
    s.noiseSigmaDb = 0.02;
    for (int k = 1; k <= 12; ++k) s.events.push_back({3.0 * k, 0.1 + 0.03 * k, k % 3 == 0 ? -50.0 : 0.0});
    return s;
}
