// Automatic markers around events that sit close to others: both
// least-squares ranges stay on the clean backscatter, so the splice loss
// measured at them is the event's own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "libs/lossmeter/lossmeter.h"
#include "registered_trace.h"

using analysis_test::RegisteredTrace;
using testsupport::KmToPosition;
using testsupport::SynthEvent;
using testsupport::SynthSpec;

namespace {

constexpr int kMarkerSlot = 4;

struct Case {
    const char* name;
    std::vector<SynthEvent> events;
    int target;  // index into events: the event the markers are set around
};

TEST(AutoMarker, RangesStayOnCleanBackscatterNextToOtherEvents) {
    const Case cases[] = {
        // A launch reflection at the very start, a splice shortly behind.
        {"behind the launch", {{0.0, 0.0, -35.0}, {0.06, 0.5, 0.0}}, 1},
        // A splice shortly behind a reflective connector.
        {"behind a connector", {{3.0, 0.5, -40.0}, {3.06, 0.3, 0.0}}, 1},
        // A splice shortly before a reflective connector.
        {"before a connector", {{2.0, 0.4, 0.0}, {2.05, 0.3, -40.0}}, 0},
        // A splice shortly before the fibre end.
        {"before the end", {{9.95, 0.3, 0.0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracestore::d_ini_commem();
        RegisteredTrace trace(kMarkerSlot);
        SynthSpec spec;
        spec.startLevelDb = 40.0;
        spec.noiseFloorDb = 10.0;
        spec.noiseSigmaDb = 0.01;
        spec.events = c.events;
        trace.Build(spec);
        model::TraceRecord& r = trace.Rec();

        const SynthEvent& target = c.events[static_cast<std::size_t>(c.target)];
        analysis::AutoMarkerRec mk{1, {}, {KmToPosition(target.km, spec.ior), 0, 0, 0, 0, 0}};
        ASSERT_EQ(analysis::a_AutoMarker(mk, kMarkerSlot), analysis::kOk);
        const std::int32_t* m = mk.Markers;
        EXPECT_LT(m[1], m[2]);
        EXPECT_LT(m[2], m[0]);
        EXPECT_LT(m[0], m[5]);
        EXPECT_LT(m[5], m[3]);
        EXPECT_LT(m[3], m[4]);
        EXPECT_GE(m[1], r.StartPos);

        // No range reaches into another event: its step, or its peak (one
        // pulse long) and the point after it.
        const std::int32_t pulse = KmToPosition(spec.pulseNs * 1e-9 * 299792458.0 / spec.ior / 2.0 * 1e-3, spec.ior);
        std::vector<SynthEvent> others = c.events;
        others.erase(others.begin() + c.target);
        others.push_back({spec.fiberEndKm, 0.0, spec.endReflectanceDb});
        for (const SynthEvent& o : others) {
            const std::int32_t a = KmToPosition(o.km, spec.ior);
            const std::int32_t b = a + (o.reflectanceDb != 0.0 ? pulse + r.PointStep : 0);
            for (const auto& [lo, hi] : {std::pair{m[1], m[2]}, std::pair{m[3], m[4]}})
                EXPECT_TRUE(hi < a || lo > b)
                    << "range " << lo << ".." << hi << " meets the event at " << o.km << " km";
        }

        model::SpliceResultBlock res{};
        ASSERT_EQ(lossmeter::MeasSpliceReturn(lossmeter::kLossLSA, mk.Markers, r, res), lossmeter::kOk);
        EXPECT_NEAR(res.SpliceLoss / 1000.0, target.lossDb, 0.05);
    }
}

}  // namespace
