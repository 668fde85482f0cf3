// A reflection is saturated where its top reaches the receiver's ceiling,
// not where its top is flat: an unclipped reflection's top is flat for as
// many points as its pulse spans, and a spike narrower than the pulse is
// no reflection at all.
#include <gtest/gtest.h>

#include <cmath>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"

using analysis_test::RegisteredTrace;
using testsupport::SynthSpec;

namespace {

double Km(std::int32_t pos, double ior) { return pos * 1.5 / ior * 1e-5; }

// A quiet fibre at 0.2 dB/km starting 30 dB up the axis, no front panel,
// with flat-topped reflections each as long as its pulse, sampled every
// `stepM` metres: the pulse spans a fraction of points, its top the next
// whole number of them.
SynthSpec FlatTopped(int pulseNs, double stepM, double fibreKm) {
    SynthSpec s;
    s.pulseNs = pulseNs;
    s.pointStep = static_cast<std::int32_t>(std::lround(stepM * 1e2 * s.ior / 1.5));
    s.fiberEndKm = fibreKm;
    s.pointCount = testsupport::PointOf(s, 1.3 * fibreKm);
    s.startLevelDb = 30.0;
    s.noiseFloorDb = 5.0;
    s.endReflectanceDb = -45.0;
    return s;
}

// Unclipped reflections whose tops stand far under the axis top and are
// flat for more points than the pulse's fractional count: each is listed
// as an ordinary reflection with its own reflectance, and an open end as
// the fibre's end.
TEST(Ceiling, AnUnclippedTopAsLongAsItsPulseIsNoSaturation) {
    struct Case {
        const char* what;
        int pulseNs;
        double stepM, fibreKm;
        testsupport::SynthEvent event;  // reflectance 0: the end's reflection is the one
        double endReflDb;
    };
    const Case cases[] = {
        {"-20 dB connector at 3 km, 1 us", 1000, 4.0, 8.0, {3.0, 0.3, -20.0}, -45.0},
        {"-36.8 dB reflection at 2 km, 30 ns", 30, 0.85, 4.0, {2.0, 0.2, -36.8}, -45.0},
        {"open end of 1 km at 1 us", 1000, 4.0, 1.0, {}, -14.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        SynthSpec s = FlatTopped(c.pulseNs, c.stepM, c.fibreKm);
        if (c.event.km > 0) s.events = {c.event};
        s.endReflectanceDb = c.endReflDb;
        t.Build(s);
        ASSERT_EQ(t.Search(), analysis::kOk);
        const model::TraceRecord& r = t.Rec();
        for (int i = 0; i < r.EventCount; ++i) EXPECT_NE(r.Events[i].EventType, analysis::kSaturated) << "event " << i;
        ASSERT_GE(r.EventCount, 1);
        const model::EventEntry& end = r.Events[r.EventCount - 1];
        EXPECT_EQ(end.EventType, analysis::kFiberEnd);
        EXPECT_NEAR(Km(r.FiberEndPos, s.ior), c.fibreKm, 0.01);
        const double reflDb = c.event.km > 0 ? c.event.reflectanceDb : c.endReflDb;
        const model::EventEntry& refl = c.event.km > 0 && r.EventCount > 1 ? r.Events[0] : end;
        ASSERT_NE(refl.ReturnLoss, model::kNoValue);
        EXPECT_NEAR(-refl.ReturnLoss / 1000.0, reflDb, 0.5);
        EXPECT_NEAR(r.TotalLoss / 1000.0, 0.2 * c.fibreKm + c.event.lossDb, 0.05);
    }
}

// One-sample spikes of noise reaching the axis top on a quiet fibre: no
// reflection at any reflectance threshold (a reflection lights the
// receiver for its pulse), so neither a saturated one nor any event there,
// and the fibre still ends where it does.
TEST(Ceiling, ASpikeNarrowerThanThePulseIsNoReflection) {
    struct Case {
        int pulseNs;
        double stepM;
    };
    for (const Case c : {Case{100, 1.0}, Case{30, 0.5}})
        for (const std::int32_t refl : {60000, 40000, 20000}) {
            SCOPED_TRACE(testing::Message() << c.pulseNs << " ns, reflectance threshold " << refl);
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            SynthSpec s = FlatTopped(c.pulseNs, c.stepM, 8.0);
            s.pulseShaped = true;
            s.events = {{0.0, 0.0, -45.0}};
            t.Build(s);
            testsupport::AddReceiverNoise(*t.slot, 10.0, 1);
            const int a = testsupport::PointOf(s, 2.0), b = testsupport::PointOf(s, 5.0);
            testsupport::MapLevels(*t.slot, [&](int i, double db) { return i == a || i == b ? 65.0 : db; });
            t.Rec().ReflThreshold = refl;
            ASSERT_EQ(t.Search(), analysis::kOk);
            const model::TraceRecord& r = t.Rec();
            for (int i = 0; i < r.EventCount; ++i) {
                EXPECT_NE(r.Events[i].EventType, analysis::kSaturated) << "event " << i;
                const double km = Km(r.Events[i].Position[0], s.ior);
                EXPECT_FALSE(std::fabs(km - 2.0) < 0.02 || std::fabs(km - 5.0) < 0.02)
                    << "an event at the spike at " << km;
            }
            EXPECT_NEAR(Km(r.FiberEndPos, s.ior), 8.0, 0.01);
        }
}

}  // namespace
