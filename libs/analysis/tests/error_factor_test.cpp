// The error factor: how much the noise's correlation between neighbouring
// points widens a fit's error bars. Steps in the blocks it is measured on
// must not pass for correlated noise.
#include <gtest/gtest.h>

#include <string>

#include "libs/analysis/event_search.h"
#include "registered_trace.h"

namespace {

using analysis::detail::Trace;
using analysis_test::RegisteredTrace;
using testsupport::SynthSpec;

// A long span at a long pulse with white noise and a 0.1 dB splice every
// `everyPoints` points (none where 0): the factor stays near 1 however many
// of its blocks hold a splice.
TEST(ErrorFactor, WhiteNoiseReadsNearOneWithSplicesInMostBlocks) {
    for (const int everyPoints : {0, 200, 327}) {
        SCOPED_TRACE("a splice every " + std::to_string(everyPoints) + " points");
        SynthSpec s;
        s.pointCount = 3000;
        s.pointStep = 6000;  // about 61 m
        s.pulseNs = 3000;
        s.pulseShaped = true;
        s.startLevelDb = 50.0;
        s.noiseFloorDb = 5.0;
        s.fiberEndKm = 0;
        s.noiseSigmaDb = 0.01;
        s.seed = 4;
        if (everyPoints > 0)
            for (int p = everyPoints; p < s.pointCount; p += everyPoints)
                s.events.push_back({p * testsupport::KmPerPoint(s), 0.1, 0.0});
        RegisteredTrace r;
        r.Build(s);
        Trace t;
        ASSERT_TRUE(t.Open(&r.Rec(), r.slot->Data16.data(), true));
        EXPECT_LT(t.ErrorFactor(), 1.3);
    }
}

}  // namespace
