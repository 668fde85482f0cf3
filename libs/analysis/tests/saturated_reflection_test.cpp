// Reflections strong enough to hold the receiver at its top: each is
// listed as saturated, its slow recovery is its own, and a loss in the
// recovery's tail is an event of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/search_sweep.h"

using analysis_test::BuiltCase;
using analysis_test::RegisteredTrace;

namespace {

double KmAtPosition(std::int32_t pos) { return pos * 1.5 / analysis_test::kIor * 1e-5; }

// A -14 dB reflection 3 km into an 8 km fibre, losing 0.5 dB, that holds
// the receiver at its top; the receiver comes back 8 dB within 20 m, then
// at three times 15 or 40 dB/km, easing to that rate, until it lies 10 dB
// under the backscatter, and on at that rate. A 0.3 dB splice lies 2 km
// behind. Both are listed where they lie,
// each with its own loss, and nothing between them; under a splice
// threshold over the splice's loss (and an end threshold no fall reaches)
// the splice is not listed, and its loss stays out of the reflection's.
struct SatCase {
    int pulseNs;
    double rateDbPerKm;
    std::int32_t splice, refl, end;
};

void ExpectReflectionAndSplice(const SatCase& c) {
    sweep::SynthCase sc = sweep::FibreCase(sweep::Panel::Weak, 8.0, c.pulseNs, -45.0, 15.0, 1);
    sc.clipsTop = true;
    sc.events = {{3.0, 0.5, -14.0}, {5.0, 0.3, 0.0}};
    sc.recoveryAfterKm = {3.0};
    sc.recoveryDbPerKm = c.rateDbPerKm;
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    sweep::Build(sc, *t.slot);
    t.Rec().SpliceThreshold = c.splice;
    t.Rec().ReflThreshold = c.refl;
    t.Rec().EndThreshold = c.end;
    ASSERT_EQ(t.Search(), analysis::kOk);
    const model::TraceRecord& r = t.Rec();
    const double pulseKm = sweep::CasePulseKm(c.pulseNs);
    int refl = -1, splice = -1;
    for (int i = 0; i < r.EventCount; ++i) {
        const double km = KmAtPosition(r.Events[i].Position[0]);
        if (std::fabs(km - 3.0) <= pulseKm)
            refl = i;
        else if (std::fabs(km - 5.0) <= pulseKm)
            splice = i;
        else
            EXPECT_FALSE(km > 3.0 && km < 5.0) << "an event at " << km << " km";
    }
    ASSERT_GE(refl, 0);
    EXPECT_EQ(r.Events[refl].EventType, analysis::kSaturated);
    EXPECT_NEAR(r.Events[refl].SpliceLoss, 500, 50);
    if (c.splice > 300) {
        EXPECT_LT(splice, 0);
        return;
    }
    ASSERT_GE(splice, 0) << "the splice behind the recovery is missed";
    EXPECT_NEAR(r.Events[splice].SpliceLoss, 300, 50);
}

TEST(SaturatedReflection, LossInTheRecoverysTailIsAnEventOfItsOwn) {
    for (const SatCase c : {SatCase{300, 15.0, 50, 60000, 3000}, SatCase{300, 40.0, 50, 60000, 3000},
                            SatCase{300, 15.0, 200, 55000, 3000}, SatCase{300, 40.0, 200, 55000, 3000},
                            SatCase{100, 15.0, 200, 55000, 3000}, SatCase{100, 15.0, 9000, 20000, 99000},
                            SatCase{300, 40.0, 9000, 20000, 99000}, SatCase{1000, 40.0, 9000, 20000, 99000}}) {
        SCOPED_TRACE(testing::Message() << c.pulseNs << " ns, recovery " << c.rateDbPerKm << " dB/km, thresholds "
                                        << c.splice << " / " << c.refl << " / " << c.end);
        ExpectReflectionAndSplice(c);
    }
}

// Each of `cases`, drawn with each of `seeds`, is right in every figure at
// every threshold set the baseline records it right at.
void ExpectRightOnSeeds(const std::vector<sweep::SynthCase>& cases, std::initializer_list<unsigned> seeds) {
    for (sweep::SynthCase c : cases)
        for (const unsigned seed : seeds) {
            c.seed = seed;
            analysis_test::ExpectRightWhereTheBaselineIs(c, c.id + " seed " + std::to_string(seed));
        }
}

// The slowest recovery at the shortest pulse, under the noise of other
// seeds: every figure of the table is right at every threshold set. The
// recovery lasts until it has faded, not up to a window of its noise that
// falls faster than the flattest one before; and under a splice threshold
// over the splice's loss, the splice is judged on the fibre behind the
// recovery, not on the recovery: it bounds the reflection's right range
// even unlisted.
TEST(SaturatedReflection, SlowRecoveryRightUnderOtherNoise) {
    const std::vector<sweep::SynthCase> base =
        analysis_test::ChosenCases("satrefl", {"satrefl/weak/30ns/15dBkm/s1", "satrefl/nopanel/30ns/15dBkm/s1"});
    ExpectRightOnSeeds(base, {3u, 4u, 5u, 6u, 7u, 8u});
}

// Searches the cases of `family` named in `ids` at every threshold set
// and expects the front panel listed first, at the trace's start, as
// saturated, and `events` events in all (or at least two where 0).
void ExpectPanelListedSaturated(const char* family, const std::set<std::string>& ids, int events) {
    std::size_t run = 0;
    for (const sweep::SynthCase& c : sweep::Cases(family)) {
        if (!ids.count(c.id)) continue;
        ++run;
        for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
            SCOPED_TRACE(testing::Message() << c.id << " [" << set.name << "]");
            RegisteredTrace t = BuiltCase(c, set);
            ASSERT_EQ(t.Search(), analysis::kOk);
            const model::TraceRecord& r = t.Rec();
            if (events > 0)
                ASSERT_EQ(r.EventCount, events);
            else
                ASSERT_GE(r.EventCount, 2);
            EXPECT_EQ(r.Events[0].Position[0], 0);
            EXPECT_EQ(r.Events[0].EventType, analysis::kSaturated);
            EXPECT_EQ(r.Events[r.EventCount - 1].EventType, analysis::kFiberEnd);
        }
    }
    EXPECT_EQ(run, ids.size());
}

// A fibre of 30 m at 160 ns behind a front panel that holds the receiver at
// its top for a pulse and a quarter: the fibre lies inside the panel's
// recovery, its end reflection rising out of it. Carried back from a range
// on the recovery, the recovery climbs over the panel's clipped top; the
// panel is listed first all the same, as saturated, at every threshold set.
TEST(SaturatedReflection, PanelOverAFibreInsideItsRecoveryIsListed) {
    ExpectPanelListedSaturated("shortsat", {"shortsat/30m/160ns/r54/s1", "shortsat/30m/160ns/r45/s2"}, 2);
}

// A panel holding the receiver at its top on 40 km at 1 us: at a 0.01 dB
// splice threshold a bend of its recovery rises once more and joins it, two
// rises in one event. Its peak clipped all the same: it is listed as
// saturated, its reflectance a bound, at every threshold set.
TEST(SaturatedReflection, ASaturatedPeakJoinedByAnotherRiseStaysSaturated) {
    ExpectPanelListedSaturated("ends-saturated",
                               {"ends/saturated/40km/1000ns/nr/m8", "ends/saturated/40km/1000ns/r14/m8"}, 0);
}

// A fibre of 30 m at 160 ns whose end (-45 or -54 dB) rises out of the
// recovery of a panel holding the receiver at its top, with and without a
// recovery of its own behind it: the recoveries only add to the
// backscatter, so the end's height is read over the trace it rises from,
// not over a recovery's steep line carried under it (which read -35 to
// -41 dB for -45). At every threshold set, on four noise draws.
TEST(SaturatedReflection, AnEndRisingOutOfThePanelsRecoveryReadsItsOwnReflectance) {
    const std::set<std::string> ids = {"shortsat/30m/160ns/r45/s1", "shortsat/30m/160ns/r45rec/s1",
                                       "shortsat/30m/160ns/r54rec/s1"};
    std::size_t run = 0;
    for (sweep::SynthCase c : sweep::Cases("shortsat")) {
        if (!ids.count(c.id)) continue;
        for (const unsigned seed : {1u, 3u, 4u, 6u}) {
            c.seed = seed;
            ++run;
            for (const sweep::ThresholdSet& set : sweep::ThresholdSets()) {
                SCOPED_TRACE(testing::Message() << c.id << " seed " << seed << " [" << set.name << "]");
                RegisteredTrace t = BuiltCase(c, set);
                ASSERT_EQ(t.Search(), analysis::kOk);
                const model::TraceRecord& r = t.Rec();
                ASSERT_GE(r.EventCount, 1);
                const model::EventEntry& end = r.Events[r.EventCount - 1];
                ASSERT_EQ(end.EventType, analysis::kFiberEnd);
                ASSERT_NE(end.ReturnLoss, model::kNoValue);
                EXPECT_NEAR(end.ReturnLoss / 1000.0, -c.endReflDb, 2.0);
            }
        }
    }
    EXPECT_EQ(run, 12u);
}

// A front panel that holds the receiver at its top from its pulse until
// its recovery starts (no dip to the backscatter in between), at 3 ns to
// 160 ns: the panel is listed, as saturated, at every threshold set, even
// where the recovery's next bend leaves it no range of its own; the
// recovery's start is no step behind the panel in the total; and where the
// recovery eases into the fibre, at the most sensitive sets, no splice is
// listed inside it. Every figure of the table is right at every set, on
// four noise draws.
TEST(SaturatedReflection, APanelHeldAtItsTopUntilItRecoversIsReadRight) {
    const std::vector<sweep::SynthCase> cases = [] {
        std::vector<sweep::SynthCase> all;
        const std::pair<const char*, std::set<std::string>> chosen[] = {
            {"ends-saturated",
             {"ends/saturated/0.03km/3ns/nr/m8", "ends/saturated/1km/10ns/nr/m8",
              "ends/saturated/0.062km/10ns/r45/m8"}},
            {"links", {"links/saturated/10ns/reflections/m8/s1"}},
            {"shortsat", {"shortsat/62m/50ns/r45/s1", "shortsat/30m/160ns/r54/s1"}}};
        for (const auto& [family, ids] : chosen)
            for (const sweep::SynthCase& c : analysis_test::ChosenCases(family, ids)) all.push_back(c);
        return all;
    }();
    EXPECT_EQ(cases.size(), 6u);
    ExpectRightOnSeeds(cases, {1u, 2u, 3u, 9u});
}

}  // namespace
