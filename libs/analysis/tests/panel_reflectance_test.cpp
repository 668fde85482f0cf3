// The front panel's reflectance is read over the fibre behind it, carried
// back to the panel, even where the panel's event leaves no range to fit:
// never over the trace's first point, taken before the panel's light
// arrived, which would read more light back than was sent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"

using analysis_test::RegisteredTrace;
using testsupport::SynthSpec;

namespace {

constexpr std::int32_t kNoValue = 2147483647;

// The front panel's reflectance (dB) after a search at the thresholds
// given, or NaN where the table lists no reflective panel.
double PanelReflectance(RegisteredTrace& t, std::int32_t splice, std::int32_t refl, std::int32_t end) {
    t.Rec().SpliceThreshold = splice;
    t.Rec().ReflThreshold = refl;
    t.Rec().EndThreshold = end;
    EXPECT_EQ(t.Search(), analysis::kOk);
    const model::TraceRecord& r = t.Rec();
    if (r.EventCount < 1 || r.Events[0].Position[0] != 0 || r.Events[0].ReturnLoss == kNoValue) return NAN;
    return -r.Events[0].ReturnLoss / 1000.0;
}

// A fibre two or two and a half pulses long at 10 us behind a -14 dB front panel that
// holds the receiver at its top for a pulse; the receiver's gain then
// comes back slowly, so that the whole fibre lies inside the recovery and
// falls 7 to 10 dB/km into the floor. The trace's first point lies on the
// floor, a sample before the panel's light arrives. The panel's top,
// clipped, gives its reflectance as a bound from below: never over the
// -14 dB it has, let alone over 0 dB.
TEST(PanelReflectance, PanelHoldingTheFibreInItsRecoveryReadsOverTheFibre) {
    struct Case {
        double pulses, rate;
    };
    for (const Case c : {Case{2.0, 9.0}, Case{2.5, 7.0}})
        for (const auto& [splice, refl, end] : {std::tuple{0, 0, 0}, std::tuple{200, 55000, 3000}}) {
            SCOPED_TRACE(testing::Message() << c.pulses << " pulses, " << c.rate << " dB/km, thresholds " << splice
                                            << "/" << refl << "/" << end);
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            SynthSpec s;
            s.pulseShaped = true;
            s.pulseNs = 10000;
            s.wavelength = 1310;
            s.pointStep = s.pulseNs / 25;
            s.pointCount = 29320;
            const double pulseKm = testsupport::PulseKm(s);
            const double endKm = c.pulses * pulseKm;
            s.attenDbPerKm = 0.35;
            s.startLevelDb = 10.0 + s.attenDbPerKm * endKm + c.rate * (endKm - pulseKm);
            s.fiberEndKm = endKm;
            s.endReflectanceDb = 0.0;
            s.noiseFloorDb = -10.0;
            s.events = {{0.0, 0.0, -14.0}};
            t.Build(s);
            testsupport::AddGainRecovery(*t.slot, s, testsupport::PointOf(s, pulseKm), c.rate);
            testsupport::AddReceiverNoise(*t.slot, 1.0, 1);
            testsupport::Clip(*t.slot, s.startLevelDb + 6.0);
            testsupport::MapLevels(*t.slot, [](int i, double db) { return i == 0 ? 0.0 : db; });
            const double r = PanelReflectance(t, splice, refl, end);
            if (std::isnan(r)) continue;
            EXPECT_LE(r, -14.0 + 0.5);
        }
}

// Two real traces of that kind: a 10 us panel whose event holds the whole
// fibre, the trace's first point on the floor.
TEST(PanelReflectance, RealPanelHoldingTheFibreReflectsLessThanItReceives) {
    const char* dir = std::getenv("QL_REAL_TRACES");
    if (!dir || !*dir) GTEST_SKIP() << "QL_REAL_TRACES not set";
    for (const char* name : {"File_0001.sor", "File_0005.sor"}) {
        const std::filesystem::path folder = std::filesystem::path(dir) / "iloveghq" / "Curve Data";
        if (!std::filesystem::exists(folder / name)) GTEST_SKIP() << "no " << name;
        for (const auto& [splice, refl, end] :
             {std::tuple{200, 55000, 3000}, std::tuple{2000, 30000, 3000}, std::tuple{10, 60000, 1000}}) {
            SCOPED_TRACE(testing::Message() << name << " at " << splice << "/" << refl << "/" << end);
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            ASSERT_EQ(analysis_test::ReadThroughCopy(t, folder / name, "panel"), 0);
            ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
            t.Rec().FixedEvents = 0;
            // The panel is listed (its peak stands out), and reflects no
            // more than it receives.
            EXPECT_LE(PanelReflectance(t, splice, refl, end), 0.0);
        }
    }
}

}  // namespace
