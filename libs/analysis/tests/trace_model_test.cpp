// The fibre's fall read from one model of the trace: lines of fibre with
// their own slopes, the steps between them, and the receiver's recovery,
// which is never fibre. A fibre steeper than the rest, or multimode fibre
// falling faster than single-mode can, is fibre; a step the table leaves
// unlisted stays in the total.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "testsupport/search_sweep.h"

using analysis_test::RegisteredTrace;
using testsupport::SynthSpec;

namespace {

std::int32_t SearchAt(RegisteredTrace& t, std::int32_t splice, std::int32_t refl, std::int32_t end) {
    model::TraceRecord& r = t.Rec();
    r.SpliceThreshold = splice;
    r.ReflThreshold = refl;
    r.EndThreshold = end;
    r.FixedEvents = 0;
    if (analysis::a_SearchRecallIni(t.Request()) != analysis::kOk || t.Search() != analysis::kOk)
        return model::kNoValue;
    return r.TotalLoss;
}

// A fibre behind a weak front panel, 100 ns, with a small noise.
SynthSpec Fibre(int wavelength, double dbPerKm, double km) {
    SynthSpec s;
    s.wavelength = wavelength;
    s.attenDbPerKm = dbPerKm;
    s.fiberEndKm = km;
    s.pulseShaped = true;
    s.noiseSigmaDb = 0.01;
    s.startLevelDb = 40.0;
    s.noiseFloorDb = 10.0;
    s.events = {{0.0, 0.0, -45.0}};
    return s;
}

// Multimode fibre at 1300 nm falls up to 1.5 dB/km: a splice (0.3 dB at
// 1.5 km) and a connector (0.5 dB, -45 dB) on it, the fibre 4 km at 1.3 or
// 2 km at 1.5 dB/km. At every set the total is the fibre's fall and the
// events' losses, listed or not: no stretch of it is a recovery.
TEST(TraceModel, MultimodeFibreAt1300nmIsFibre) {
    struct Row {
        double dbPerKm, km;
    };
    for (const Row row : {Row{1.3, 4.0}, Row{1.5, 2.0}}) {
        SynthSpec s = Fibre(1300, row.dbPerKm, row.km);
        s.events.push_back({1.5, 0.3, 0.0});
        s.events.push_back({2.5, 0.5, -45.0});
        const double truth = row.dbPerKm * row.km + 0.3 + (row.km > 2.5 ? 0.5 : 0.0);
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
            if (set.splice == 0) continue;
            SCOPED_TRACE(testing::Message() << row.dbPerKm << " dB/km over " << row.km << " km [" << set.name << "]");
            t.Build(s);
            const std::int32_t total = SearchAt(t, set.splice, set.refl, set.end);
            ASSERT_NE(total, model::kNoValue);
            EXPECT_NEAR(total / 1000.0, truth, 0.05);
        }
    }
}

// 8 km of single-mode fibre whose first 2 km fall 0.40 dB/km and the rest
// 0.20: the steeper fibre lies above the line of the rest and falls faster,
// as a recovery would, but its line is straight and its fall no faster
// than fibre's: the total holds all of it (2.0 dB) at every set.
TEST(TraceModel, AFirstFibreSteeperThanTheRestStaysInTheTotal) {
    for (const unsigned seed : {1u, 2u}) {
        SynthSpec s = Fibre(1550, 0.2, 8.0);
        s.seed = seed;
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
            if (set.splice == 0) continue;
            SCOPED_TRACE(testing::Message() << "seed " << seed << " [" << set.name << "]");
            t.Build(s);
            const double kmPerPoint = testsupport::KmPerPoint(s);
            const int end = testsupport::PointOf(s, s.fiberEndKm);
            testsupport::MapLevels(
                *t.slot, [&](int i, double y) { return i < end ? y + 0.2 * std::max(0.0, 2.0 - i * kmPerPoint) : y; });
            const std::int32_t total = SearchAt(t, set.splice, set.refl, set.end);
            ASSERT_NE(total, model::kNoValue);
            EXPECT_NEAR(total / 1000.0, 2.0, 0.05);
        }
    }
}

// A real 2.5 us trace whose 0.35 and 0.10 dB steps at 1.08 and 3.38 km lie
// between features closer together than a line of fibre needs: under sets
// that leave them unlisted the total still holds them (the trace falls
// about 22.87 dB from its start to the end).
TEST(TraceModel, UnlistedStepsBetweenCloseFeaturesStayInTheTotal) {
    const char* dir = std::getenv("QL_REAL_TRACES");
    if (!dir) GTEST_SKIP() << "QL_REAL_TRACES not set";
    const std::filesystem::path file =
        std::filesystem::path(dir) / "lakeosoyoos/desktop/tests/fixtures/frsilentframe/KANLAN150_1550.sor";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " not there";
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    ASSERT_EQ(analysis_test::ReadThroughCopy(t, file, "kanlan"), 0);
    for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
        if (set.splice == 0) continue;
        SCOPED_TRACE(set.name);
        const std::int32_t total = SearchAt(t, set.splice, set.refl, set.end);
        ASSERT_NE(total, model::kNoValue);
        EXPECT_NEAR(total / 1000.0, 22.87, 0.2);
    }
}

}  // namespace
