// The error factor: how much the noise's correlation between neighbouring
// points widens a fit's error bars. Steps in the blocks it is measured on
// must not pass for correlated noise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/analysis/event_search.h"
#include "registered_trace.h"

namespace {

using analysis::detail::Trace;
using analysis_test::RegisteredTrace;
using testsupport::SynthSpec;

// A long span at a long pulse with white noise and 0.1 dB splices: the
// factor stays near 1 however many of its blocks hold a splice, half of
// them included (the median of eight then falls between a block without
// and one with a splice), and under noise that hides the splice in every
// block from the step test (the splices' shape would read as correlated
// noise; the likeness of neighbouring points bounds it).
TEST(ErrorFactor, WhiteNoiseReadsNearOneWithSplicesInMostBlocks) {
    struct Case {
        const char* name;
        std::vector<int> splices;  // points
        double noiseDb = 0.01;
        double most = 1.3;  // the highest factor read
    };
    std::vector<Case> cases = {{"none", {}},
                               {"every 200 points", {}},
                               {"every 327 points", {}},
                               // the middle of every other block the factor is taken on
                               {"in half the blocks", {128, 698, 1267, 1837}},
                               {"every 285 points under noise", {}, 0.03, 1.45}};
    for (int p = 200; p < 3000; p += 200) cases[1].splices.push_back(p);
    for (int p = 327; p < 3000; p += 327) cases[2].splices.push_back(p);
    for (int p = 150; p < 3000; p += 285) cases[4].splices.push_back(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SynthSpec s;
        s.pointCount = 3000;
        s.pointStep = 6000;  // about 61 m
        s.pulseNs = 3000;
        s.pulseShaped = true;
        s.startLevelDb = 50.0;
        s.noiseFloorDb = 5.0;
        s.fiberEndKm = 0;
        s.noiseSigmaDb = c.noiseDb;
        s.seed = 4;
        for (const int p : c.splices) s.events.push_back({p * testsupport::KmPerPoint(s), 0.1, 0.0});
        RegisteredTrace r;
        r.Build(s);
        Trace t;
        ASSERT_TRUE(t.Open(&r.Rec(), r.slot->Data16.data(), true));
        EXPECT_LT(t.ErrorFactor(), c.most);
    }
}

}  // namespace
