// A receiver recovering into the noise floor behind a fibre's end: its
// slow fall, a few dB per kilometre over kilometres, is faster than any
// fibre of the wavelength falls, so no fibre lies under it. At an end
// threshold no fall reaches, the fibre ends at its reflection, not where
// the recovery meets the floor, and the total is the fibre's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "testsupport/synthetic_trace.h"

namespace recovery_into_floor_test {

using analysis_test::RegisteredTrace;
using testsupport::SynthSpec;

TEST(RecoveryIntoFloor, FibreEndsAtTheReflectionTheRecoveryFollows) {
    struct Case {
        std::int32_t wavelength;
        double lateDbPerKm;  // the recovery's fall into the floor
    };
    for (const Case c : {Case{1550, 2.0}, Case{1550, 3.0}, Case{1310, 4.0}})
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message()
                         << c.wavelength << " nm, recovery falling " << c.lateDbPerKm << " dB/km, seed " << seed);
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            SynthSpec s;
            s.pulseShaped = true;
            s.pulseNs = 1000;
            s.wavelength = c.wavelength;
            s.pointStep = 490;  // about 5 m
            s.pointCount = 4000;
            s.startLevelDb = 30.0;
            s.fiberEndKm = 1.0;
            s.endReflectanceDb = -30.0;
            s.noiseFloorDb = 0.0;
            s.seed = seed;
            t.Build(s);
            // The recovery from the end's reflection, 6 dB over the fibre:
            // 8 dB within 100 m, 4 dB more over 500 m, then on into the
            // floor.
            testsupport::ReflectionRecovery rec;
            rec.topDb = s.startLevelDb + 6.0;
            rec.fastDb = 8.0;
            rec.fastKm = 0.1;
            rec.slowDb = 4.0;
            rec.slowKm = 0.5;
            rec.lateDbPerKm = c.lateDbPerKm;
            const double pulseKm = testsupport::PulseKm(s);
            testsupport::AddReflectionRecovery(*t.slot, s, testsupport::PointOf(s, s.fiberEndKm + pulseKm), rec);
            // A faint noise: the floor lies at the receiver's bottom, and the
            // recovery runs into it without a feature on the way.
            testsupport::AddReceiverNoise(*t.slot, -10.0, seed);
            model::TraceRecord& r = t.Rec();
            r.SpliceThreshold = 9000;
            r.ReflThreshold = 20000;
            r.EndThreshold = 99000;
            ASSERT_EQ(t.Search(), analysis::kOk);
            ASSERT_GT(r.EventCount, 0);
            const double offM = (r.FiberEndPos - testsupport::KmToPosition(s.fiberEndKm, s.ior)) * 1.5 / s.ior * 1e-2;
            EXPECT_LE(std::fabs(offM), pulseKm * 1000.0) << "end off by " << offM << " m";
            EXPECT_LE(r.TotalLoss, 500) << "the recovery read as fibre";
        }
}

}  // namespace recovery_into_floor_test
