// Fibre ends with nothing before them: a fibre launched without a front
// panel's reflection (an angled launch) ending without a reflection, over
// lengths, pulses, noise floors and seeds; and real traces searched at
// thresholds under which no event but the end is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "testsupport/search_sweep.h"

namespace fs = std::filesystem;
using analysis_test::RegisteredTrace;
using testsupport::KmToPosition;
using testsupport::SynthSpec;

namespace {

double PulseM(const SynthSpec& s) { return s.pulseNs * 1e-9 * 299792458.0 / s.ior / 2.0; }
double Metres(std::int32_t positions, double ior) { return positions * 1.5 / ior * 1e-2; }

// A fibre of 0.1 to 20 km at 10 ns to 1 us, 0.35 dB/km at 1310 nm, with no
// reflection at its start or its end, its end 12 or 20 dB over the
// receiver's noise floor: the end alone is found, within half a pulse
// (2 m at the shortest), and the total is the fibre's where the fibre is
// four pulses long or more.
TEST(FibreEndAlone, NonReflectiveFibreWithoutAFrontPanel) {
    for (const double km : {0.1, 0.3, 1.0, 2.0, 5.0, 20.0})
        for (const int pulseNs : {10, 30, 100, 300, 1000})
            for (const double depthDb : {12.0, 20.0})
                for (const unsigned seed : {1u, 2u}) {
                    SCOPED_TRACE(testing::Message() << km << " km, " << pulseNs << " ns, floor " << depthDb
                                                    << " dB under the end, seed " << seed);
                    tracestore::d_ini_commem();
                    RegisteredTrace t(0);
                    SynthSpec s;
                    s.pulseShaped = true;
                    s.pulseNs = pulseNs;
                    s.wavelength = 1310;
                    s.pointStep = std::clamp(static_cast<int>(km * 1.3 * 97900 / 40000), 10, 5000);
                    s.pointCount = 40000;
                    s.startLevelDb = 30.0;
                    s.attenDbPerKm = 0.35;
                    s.fiberEndKm = km;
                    s.endReflectanceDb = 0.0;
                    s.noiseFloorDb = -10.0;
                    s.seed = seed;
                    t.Build(s);
                    testsupport::AddReceiverNoise(*t.slot, s.startLevelDb - s.attenDbPerKm * km - depthDb, seed);
                    ASSERT_EQ(t.Search(), analysis::kOk);
                    const model::TraceRecord& r = t.Rec();
                    ASSERT_EQ(r.EventCount, 1);
                    EXPECT_EQ(r.Events[0].EventType, analysis::kFiberEnd);
                    const double offM = Metres(r.FiberEndPos - KmToPosition(km, s.ior), s.ior);
                    EXPECT_LE(std::fabs(offM), std::max(0.5 * PulseM(s), 2.0)) << "end off by " << offM << " m";
                    if (km * 1000.0 >= 4.0 * PulseM(s)) {
                        EXPECT_NEAR(r.TotalLoss, 350.0 * km, 100.0 + 17.5 * km);
                    }
                }
}

// Real traces whose every event but the end stays under thresholds of
// 9.00 dB splice, -20 dB reflection and 3 dB end: the end lies within a
// pulse and a half of the one the instrument stored, not at the front
// panel nor in the noise past the end.
TEST(FibreEndAlone, RealTracesWithTheEndAlone) {
    const fs::path dir = sweep::RealTracesDir();
    if (dir.empty()) GTEST_SKIP() << "needs real traces: set QL_REAL_TRACES to their folder";
    const fs::path base = dir / "lakeosoyoos" / "desktop" / "tests" / "fixtures";
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    for (const char* name :
         {"launchreel/SUIWSC0242.sor", "frsilentframe/KANLAN150_1550.sor", "frsilentframe/KANLAN812_1550.sor",
          "frsilentframe/LANKAN439_1550.sor", "endlaunch/LAGDUR0036.sor"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(analysis_test::ReadThroughCopy(t, base / name, "alone"), 0);
        model::TraceRecord& r = t.Rec();
        ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
        const std::int32_t stored = r.FiberEndPos;
        ASSERT_NE(stored, model::kNoValue);
        r.FixedEvents = 0;
        r.SpliceThreshold = 9000;
        r.ReflThreshold = 20000;
        r.EndThreshold = 3000;
        ASSERT_EQ(t.Search(), analysis::kOk);
        ASSERT_NE(r.FiberEndPos, model::kNoValue);
        const double ior = r.IOR / 1e6;
        const double offM = Metres(r.FiberEndPos - stored, ior);
        const double pulseM = r.PulseWidth * 1e-9 * 299792458.0 / ior / 2.0;
        EXPECT_LE(std::fabs(offM), 1.5 * pulseM) << "end off by " << offM << " m";
    }
}

}  // namespace
