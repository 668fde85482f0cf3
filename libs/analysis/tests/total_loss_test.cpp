// The fibre's total loss is the trace's, from the start of the backscatter
// to the fibre end, whatever the event table lists: an event below the
// thresholds is not listed, but its loss stays in the fibre. A total that
// cannot be measured is left unset, never read as 0.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "registered_trace.h"
#include "sweep_case.h"
#include "testsupport/sample_files.h"
#include "testsupport/search_sweep.h"

using analysis_test::BuiltCase;
using analysis_test::ChosenCases;
using analysis_test::RegisteredTrace;
using testsupport::SynthSpec;

namespace {

struct ThresholdSet {
    std::int32_t splice, refl, end;  // 0.001 dB
};

// The search's defaults and the sets a user may type.
const std::vector<ThresholdSet> kUserSets = {
    {200, 55000, 3000}, {500, 40000, 3000}, {1000, 45000, 3000}, {2000, 30000, 3000}};

// A 10 km fibre behind a front panel, with a 0.485 dB connector at 1 km
// and two small splices: at every threshold set the total holds their
// losses, listed or not.
TEST(TotalLoss, UnlistedEventsStayInTheTotal) {
    for (const unsigned seed : {1u, 2u}) {
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        SynthSpec s;
        s.fiberEndKm = 10.0;
        s.endReflectanceDb = -14.0;
        s.startLevelDb = 40.0;
        s.noiseFloorDb = 10.0;
        s.noiseSigmaDb = 0.01;
        s.pulseShaped = true;
        s.seed = seed;
        s.events = {{0.0, 0.0, -54.5}, {1.0, 0.485, 0.0}, {4.0, 0.15, 0.0}, {7.0, 0.12, 0.0}};
        const double truth = 0.2 * s.fiberEndKm + 0.485 + 0.15 + 0.12;
        for (const ThresholdSet& set : kUserSets) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << ", thresholds " << set.splice << " / " << set.refl << " / " << set.end);
            t.Build(s);
            const std::int32_t total = SearchedTotal(t, set);
            ASSERT_NE(total, model::kNoValue);
            EXPECT_NEAR(total / 1000.0, truth, 0.1);
            // The table's sections and listed losses add up to the total.
            const model::TraceRecord& r = t.Rec();
            ASSERT_GT(r.EventCount, 0);
            EXPECT_EQ(r.Events[r.EventCount - 1].EventType, analysis::kFiberEnd);
            EXPECT_EQ(r.Events[r.EventCount - 1].CumLoss, total);
        }
    }
}

// Reflections of 0.1 to 0.8 dB loss every 300 m of a 1.5 km link, with no
// front panel and behind a weak one: at every threshold set the total holds
// the losses of those the set leaves unlisted, wherever they fall in a
// section (one right at its middle, or before the right range of the event
// that starts it).
TEST(TotalLoss, UnlistedReflectionsKeepTheirLossInTheTotal) {
    struct Setup {
        sweep::Panel panel;
        double marginDb;
    };
    const Setup setups[] = {{sweep::Panel::None, 20.0}, {sweep::Panel::Weak, 20.0}, {sweep::Panel::Weak, 8.0}};
    for (const Setup& setup : setups) {
        for (const unsigned seed : {1u, 2u}) {
            sweep::SynthCase c = sweep::FibreCase(setup.panel, 1.5, 100, -45.0, setup.marginDb, seed);
            c.events = {{0.3, 0.3, -45.0}, {0.6, 0.5, -30.0}, {0.9, 0.1, -55.0}, {1.2, 0.8, -40.0}};
            const double truth = 0.2 * c.fibreKm + 0.3 + 0.5 + 0.1 + 0.8;
            for (const ThresholdSet& set : kUserSets) {
                SCOPED_TRACE(testing::Message() << (setup.panel == sweep::Panel::None ? "no panel" : "weak panel")
                                                << ", margin " << setup.marginDb << ", seed " << seed << ", thresholds "
                                                << set.splice << " / " << set.refl << " / " << set.end);
                RegisteredTrace t = BuiltCase(c);
                const std::int32_t total = SearchedTotal(t, set);
                ASSERT_NE(total, model::kNoValue);
                EXPECT_NEAR(total / 1000.0, truth, 0.1);
            }
        }
    }
}

// A 0.5 dB splice, or a -45 dB reflection with 0.3 dB loss, 1.5 to 3
// pulses behind a weak front panel, under the splice threshold of 0.5 dB:
// unlisted, with too little backscatter between the panel and it for a line
// of its own, its loss still stays in the total.
TEST(TotalLoss, AnUnlistedStepCloseBehindThePanelStaysInTheTotal) {
    struct Row {
        int pulseNs;
        double pulses, loss, reflDb;
    };
    const Row rows[] = {{100, 1.5, 0.5, 0.0}, {100, 3.0, 0.5, 0.0}, {1000, 1.5, 0.5, 0.0}, {100, 1.5, 0.3, -45.0}};
    const ThresholdSet set{500, 40000, 3000};
    for (const Row& row : rows) {
        for (const unsigned seed : {1u, 2u}) {
            sweep::SynthCase c =
                sweep::FibreCase(sweep::Panel::Weak, row.pulseNs >= 1000 ? 40.0 : 10.0, row.pulseNs, -14.0, 15.0, seed);
            const double pulseKm = sweep::CasePulseKm(row.pulseNs);
            c.events = {{row.pulses * pulseKm, row.loss, row.reflDb}};
            const double truth = 0.2 * c.fibreKm + row.loss;
            SCOPED_TRACE(testing::Message()
                         << row.pulseNs << " ns, " << row.loss << " dB at " << row.pulses << " pulses, seed " << seed);
            RegisteredTrace t = BuiltCase(c);
            const std::int32_t total = SearchedTotal(t, set);
            ASSERT_NE(total, model::kNoValue);
            EXPECT_NEAR(total / 1000.0, truth, 0.1 + 0.03 * truth);
        }
    }
}

// An echo of a -20 dB connector at twice its distance, unlisted under a
// reflectance threshold of 40 dB, between the connector's right range and
// the end's short left range three pulses before a -60 dB end: the level
// behind it, carried with the connector's fibre, keeps the fibre's loss.
TEST(TotalLoss, AnUnlistedEchoBeforeTheEndKeepsTheFibresLoss) {
    const std::set<std::string> ids = {"ghostmult/weak/30ns/in/s1", "ghostmult/weak/100ns/in/s2",
                                       "ghostmult/weak/1000ns/in/s3"};
    for (const sweep::SynthCase& c : ChosenCases("ghostmult", ids)) {
        SCOPED_TRACE(c.id);
        RegisteredTrace t = BuiltCase(c);
        const std::int32_t total = SearchedTotal(t, {500, 40000, 3000});
        ASSERT_NE(total, model::kNoValue);
        EXPECT_NEAR(total / 1000.0, c.fibreKm * c.attenDbPerKm + c.events[0].lossDb, 0.1);
    }
}

// Two 0.3 dB splices, or two -45 dB reflections of 0.2 dB, mid-way along
// 2 km at 30 ns behind a weak front panel, under thresholds that leave them
// unlisted; on the third noise draw the detector sees a blip right behind
// the panel. The fibre that blip's step is judged against ends before the
// pair: a line taking the pair in is tilted by it, and carried back to the
// panel that tilt read as a gain of 0.15 dB off the total.
TEST(TotalLoss, APairInsideTheFibreDoesNotTiltTheStepBehindThePanel) {
    const std::set<std::string> ids = {"pairs/30ns/ss/2p/s1", "pairs/30ns/rr/3p/s1", "pairs/30ns/ss/5p/s1"};
    for (sweep::SynthCase c : ChosenCases("pairs", ids)) {
        for (const unsigned seed : {3u, 4u}) {
            c.seed = seed;
            const double truth = c.fibreKm * c.attenDbPerKm + c.events[0].lossDb + c.events[1].lossDb;
            for (const ThresholdSet& set : {ThresholdSet{500, 40000, 3000}, ThresholdSet{2000, 30000, 3000}}) {
                SCOPED_TRACE(testing::Message() << c.id << ", seed " << seed << ", splice threshold " << set.splice);
                RegisteredTrace t = BuiltCase(c);
                const std::int32_t total = SearchedTotal(t, set);
                ASSERT_NE(total, model::kNoValue);
                EXPECT_NEAR(total / 1000.0, truth, 0.1);
            }
        }
    }
}

// A 100 km span at 3 us ending 2 dB over the noise, at thresholds that
// list none of its 0.1 dB splices: the end's left range, the last 20 km,
// gives a slope read near the noise, and carried over the whole span it
// made the total 20.96 dB for 20.40 while the levels at the span's ends,
// agreeing with it within their error, gave 20.58. Where the two agree the
// one known better holds, and the total reads alike at every such set.
TEST(TotalLoss, ASlopeReadNearTheNoiseDoesNotStandForALongSection) {
    std::vector<sweep::SynthCase> spans = ChosenCases("noisyspans", {"noisyspans/100km/3000ns/m2/s1"});
    ASSERT_EQ(spans.size(), 1u);
    sweep::SynthCase c = spans[0];
    c.seed = 4;
    double truth = c.fibreKm * c.attenDbPerKm;
    for (const testsupport::SynthEvent& e : c.events) truth += e.lossDb;
    for (const ThresholdSet& set :
         {ThresholdSet{500, 40000, 3000}, ThresholdSet{1000, 45000, 3000}, ThresholdSet{2000, 30000, 3000}}) {
        SCOPED_TRACE(testing::Message() << "splice threshold " << set.splice);
        RegisteredTrace t = BuiltCase(c);
        const std::int32_t total = SearchedTotal(t, set);
        ASSERT_NE(total, model::kNoValue);
        EXPECT_NEAR(total / 1000.0, truth, 0.25);
    }
}

// A 0.15 dB gainer, a 0.3 dB splice, a 0.4 dB gainer and a 0.15 dB splice
// every 300 m of 1.5 km without a front panel, at a splice threshold of
// 0.2 dB: the first gainer is not listed, but the search keeps it as a
// bound, and the splice's left range starts past it. The detector sees nothing there, so the first section
// was read on that range's slope alone and lost the gain: 0.33 dB for a
// link of 0.20. Where the search bounded the range, the section splits.
TEST(TotalLoss, AFeatureTheSearchKeptUnlistedSplitsTheSection) {
    const std::vector<std::pair<std::string, unsigned>> picks = {{"links/nopanel/10ns/gainers/m8/s1", 1},
                                                                 {"links/nopanel/10ns/gainers/m8/s2", 2},
                                                                 {"links/nopanel/100ns/gainers/m8/s1", 4},
                                                                 {"links/nopanel/100ns/gainers/m8/s1", 6}};
    for (const auto& [id, seed] : picks) {
        std::vector<sweep::SynthCase> links = ChosenCases("links", {id});
        ASSERT_EQ(links.size(), 1u);
        sweep::SynthCase c = links[0];
        c.seed = seed;
        double truth = c.fibreKm * c.attenDbPerKm;
        for (const testsupport::SynthEvent& e : c.events) truth += e.lossDb;
        SCOPED_TRACE(testing::Message() << id << ", seed " << seed);
        RegisteredTrace t = BuiltCase(c);
        const std::int32_t total = SearchedTotal(t, {200, 55000, 3000});
        ASSERT_NE(total, model::kNoValue);
        EXPECT_NEAR(total / 1000.0, truth, 0.1);
    }
}

// A 60 km span at 10 us with three 0.12 dB splices, ending 15 dB over the
// noise: at its own thresholds the end's left range reached into the
// first part of the end's fall, which the detector already sees, and its
// steeper slope carried over the last section put the total 0.2 dB high.
// The total holds at every threshold set, by the sweep's judge.
TEST(TotalLoss, TheLastSectionStopsWhereTheEndsFallBegins) {
    for (const std::string id : {"spans/60km/10000ns/nr/m15", "spans/60km/10000ns/r56/m15"}) {
        std::vector<sweep::SynthCase> spans = ChosenCases("spans", {id});
        ASSERT_EQ(spans.size(), 1u);
        const sweep::CaseResult r = sweep::RunSynth(spans[0]);
        for (std::size_t k = 0; k < r.bySet.size(); ++k)
            EXPECT_EQ(r.bySet[k].why.find("total"), std::string::npos)
                << id << " [" << sweep::ThresholdSets()[k].name << "]: " << r.bySet[k].why;
    }
}

// A 30 ns trace whose clipped front panel leaves the receiver recovering,
// faster than fibre falls, up to a 5.6 dB non-reflective step at 65 m, with
// fibre behind to a reflection at about 400 m: under thresholds that
// neither list the step nor end the fibre on it, the step stays in the
// total (the trace falls about 7 dB to the end).
TEST(TotalLoss, AStepBehindThePanelsRecoveryStaysInTheTotal) {
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    ASSERT_EQ(analysis_test::ReadThroughCopy(t, testsupport::SamplesDir() / "mjuenema__otdr7.sor", "steprec"), 0);
    for (const ThresholdSet& set : {ThresholdSet{9000, 20000, 99000}, ThresholdSet{6000, 40000, 20000}}) {
        SCOPED_TRACE(testing::Message() << set.splice << " / " << set.refl << " / " << set.end);
        const std::int32_t total = SearchedTotal(t, set);
        ASSERT_NE(total, model::kNoValue);
        EXPECT_NEAR(total / 1000.0, 7.1, 0.4);
    }
}

// The same trace under an end threshold of 3 dB: the fibre ends at the
// step, and the receiver's recovery from the panel, falling some 7 dB/km
// (no fibre at 1310 nm falls so), covers the whole fibre. The fibre's fall
// from the line over the recovery's flattest part is about 0.2 dB; carried
// over the panel's dead zone at the recovery's rate, 0.5 dB.
TEST(TotalLoss, AFibreEndingInThePanelsRecoveryCountsNoRecovery) {
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    ASSERT_EQ(analysis_test::ReadThroughCopy(t, testsupport::SamplesDir() / "mjuenema__otdr7.sor", "steprec"), 0);
    const std::int32_t total = SearchedTotal(t, {200, 55000, 3000});
    ASSERT_NE(total, model::kNoValue);
    EXPECT_LT(total / 1000.0, 0.4);
}

// A 0.5 dB splice right where the front panel's reflection falls (1.2
// pulses behind it, the panel's fall running straight into the splice's),
// or 5 pulses behind it under the splice threshold of 2 dB (the section's
// range then starting on the fibre before it): its loss stays in the total,
// listed or not.
TEST(TotalLoss, AStepAtThePanelsFallStaysInTheTotal) {
    struct Row {
        sweep::Panel panel;
        int pulseNs;
        double pulses;
        ThresholdSet set;
    };
    const Row rows[] = {{sweep::Panel::Weak, 100, 1.2, {200, 55000, 3000}},
                        {sweep::Panel::Weak, 100, 1.2, {2000, 30000, 3000}},
                        {sweep::Panel::Weak, 1000, 1.2, {500, 40000, 3000}},
                        {sweep::Panel::Clipped, 100, 1.2, {1000, 45000, 3000}},
                        {sweep::Panel::Clipped, 1000, 1.2, {1000, 45000, 3000}},
                        {sweep::Panel::Clipped, 1000, 1.2, {10, 60000, 1000}},
                        {sweep::Panel::Weak, 100, 5.0, {2000, 30000, 3000}},
                        {sweep::Panel::Clipped, 1000, 5.0, {1000, 45000, 3000}}};
    for (const Row& row : rows) {
        for (const unsigned seed : {1u, 2u}) {
            sweep::SynthCase c =
                sweep::FibreCase(row.panel, row.pulseNs >= 1000 ? 40.0 : 10.0, row.pulseNs, -14.0, 15.0, seed);
            const double pulseKm = sweep::CasePulseKm(row.pulseNs);
            c.events = {{row.pulses * pulseKm, 0.5, 0.0}};
            const double truth = 0.2 * c.fibreKm + 0.5;
            SCOPED_TRACE(testing::Message() << (row.panel == sweep::Panel::Weak ? "weak" : "clipped") << " panel, "
                                            << row.pulseNs << " ns, " << row.pulses << " pulses, thresholds "
                                            << row.set.splice << " / " << row.set.refl << ", seed " << seed);
            RegisteredTrace t = BuiltCase(c);
            const std::int32_t total = SearchedTotal(t, row.set);
            ASSERT_NE(total, model::kNoValue);
            EXPECT_NEAR(total / 1000.0, truth, 0.1 + 0.03 * truth);
        }
    }
}

// Two events a few pulses apart mid-fibre, the one listed and the other
// under the thresholds: a 0.3 dB splice behind a -38 dB reflection, or a
// -50 dB reflection before a -40 dB one (whose left range is the few points
// between them). The listed one's loss is its own, its range stopping short
// of the other however coarse the splice threshold, and the unlisted one's
// loss stays in the total.
TEST(TotalLoss, AnUnlistedEventCloseToAListedOneKeepsItsLossApart) {
    struct Row {
        int pulseNs;
        testsupport::SynthEvent first, second;
        double pulses;
        ThresholdSet set;
    };
    const testsupport::SynthEvent reflection{0, 0.3, -38.0}, splice{0, 0.3, 0.0};
    const testsupport::SynthEvent weak{0, 0.2, -50.0}, strong{0, 0.2, -40.0};
    const Row rows[] = {
        {30, reflection, splice, 3.0, {500, 40000, 3000}},    {30, reflection, splice, 5.0, {500, 40000, 3000}},
        {30, reflection, splice, 3.0, {1000, 45000, 3000}},   {100, reflection, splice, 5.0, {1000, 45000, 3000}},
        {1000, reflection, splice, 3.0, {1000, 45000, 3000}}, {30, weak, strong, 2.0, {1000, 45000, 3000}},
        {100, weak, strong, 2.0, {1000, 45000, 3000}}};
    for (const Row& row : rows) {
        for (const unsigned seed : {1u, 2u}) {
            sweep::SynthCase c =
                sweep::FibreCase(sweep::Panel::Weak, row.pulseNs >= 1000 ? 10.0 : 2.0, row.pulseNs, -45.0, 15.0, seed);
            const double pulseKm = sweep::CasePulseKm(row.pulseNs);
            c.events = {row.first, row.second};
            c.events[0].km = 0.5 * c.fibreKm;
            c.events[1].km = c.events[0].km + row.pulses * pulseKm;
            const double truth = 0.2 * c.fibreKm + row.first.lossDb + row.second.lossDb;
            SCOPED_TRACE(testing::Message()
                         << row.pulseNs << " ns, " << row.first.reflectanceDb << " dB and " << row.second.reflectanceDb
                         << " dB " << row.pulses << " pulses apart, seed " << seed);
            RegisteredTrace t = BuiltCase(c);
            const std::int32_t total = SearchedTotal(t, row.set);
            ASSERT_NE(total, model::kNoValue);
            EXPECT_NEAR(total / 1000.0, truth, 0.1 + 0.03 * truth);
            // Only the one is listed, with its own loss.
            const double own = row.first.reflectanceDb == -50.0 ? row.second.lossDb : row.first.lossDb;
            int listed = 0;
            for (int i = 0; i < t.Rec().EventCount; ++i) {
                const model::EventEntry& e = t.Rec().Events[i];
                if (e.EventType == analysis::kFiberEnd) continue;
                ++listed;
                ASSERT_NE(e.SpliceLoss, model::kNoValue);
                EXPECT_NEAR(e.SpliceLoss / 1000.0, own, 0.05);
            }
            EXPECT_EQ(listed, 1);
        }
    }
}

// A receiver that goes on recovering slowly behind the front panel, long
// after its fast fall: a fading excess over the backscatter for a hundred
// metres and more, as real traces at short pulses show. 2.2 km at 10 ns
// with a -60 dB connector at 1 km; the recovery fades from about 1 dB to
// nothing over 150 m, and the first stretch of fibre the detector gives
// holds it. At the sets that leave the connector unlisted the total counts
// from the fibre's own line at the start, the recovery left out. (At
// 0.2 dB the search may list a loss inside the recovery itself.)
TEST(TotalLoss, ASlowRecoveryBehindThePanelStaysOutOfTheTotal) {
    struct Row {
        double attenDbPerKm, connectorDb;
    };
    int checked = 0;
    for (const Row row : {Row{0.35, 0.3}, Row{0.2, 0.1}}) {
        for (const unsigned seed : {1u, 2u}) {
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            SynthSpec s;
            s.pulseShaped = true;
            s.pulseNs = 10;
            s.pointStep = 62;  // about 0.42 m
            s.pointCount = 6000;
            s.startLevelDb = 50.0;
            s.attenDbPerKm = row.attenDbPerKm;
            s.fiberEndKm = 2.2;
            s.endReflectanceDb = -35.0;
            s.noiseFloorDb = 20.0;
            s.noiseSigmaDb = 0.02;
            s.seed = seed;
            s.events = {{0.0, 0.0, -40.0}, {1.0, row.connectorDb, -60.0}};
            const double truth = row.attenDbPerKm * s.fiberEndKm + row.connectorDb;
            for (const ThresholdSet& set : {kUserSets[1], kUserSets[2], kUserSets[3]}) {
                SCOPED_TRACE(testing::Message() << row.attenDbPerKm << " dB/km, seed " << seed << ", thresholds "
                                                << set.splice << " / " << set.refl << " / " << set.end);
                t.Build(s);
                // A fast part and a slow one, in linear power.
                const int after = testsupport::PointOf(s, testsupport::PulseKm(s));
                testsupport::AddRecovery(*t.slot, s, after, s.startLevelDb - 1.0, 90.0);
                testsupport::AddRecovery(*t.slot, s, after, s.startLevelDb - 3.5, 40.0);
                const std::int32_t total = SearchedTotal(t, set);
                ASSERT_NE(total, model::kNoValue);
                EXPECT_NEAR(total / 1000.0, truth, 0.05 + 0.03 * truth);
            }
            // Where the connector is listed right behind the panel, the
            // section before it is the fibre's own fall over its
            // kilometre: the recovery steepens no line it is measured with.
            t.Build(s);
            const int after = testsupport::PointOf(s, testsupport::PulseKm(s));
            testsupport::AddRecovery(*t.slot, s, after, s.startLevelDb - 1.0, 90.0);
            testsupport::AddRecovery(*t.slot, s, after, s.startLevelDb - 3.5, 40.0);
            ASSERT_NE(SearchedTotal(t, kUserSets[0]), model::kNoValue);
            const model::TraceRecord& r = t.Rec();
            const double at = testsupport::KmToPosition(1.0, r.IOR / 1e6);
            if (r.EventCount > 2 && std::abs(r.Events[1].Position[0] - at) < 0.01 * at) {
                SCOPED_TRACE(testing::Message() << row.attenDbPerKm << " dB/km, seed " << seed);
                ASSERT_NE(r.Events[1].SectionLoss, model::kNoValue);
                EXPECT_NEAR(r.Events[1].SectionLoss / 1000.0, row.attenDbPerKm * 1.0, 0.02);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0) << "no connector listed right behind the panel";
}

// A recovery whose faint tail outlasts the first stretch of fibre the
// detector gives, as real traces at short pulses show: a few hundredths of
// a dB still fading half a kilometre on, cut off by a small reflection the
// table does not list. That stretch falls faster than the fibre past it all
// the way; the total counts from the fibre's level carried back with the
// slope read past the reflection, not from the stretch's own line.
TEST(TotalLoss, AFaintRecoveryTailPastTheFirstStretchStaysOutOfTheTotal) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        SynthSpec s;
        s.pulseShaped = true;
        s.pulseNs = 10;
        s.pointStep = 62;
        s.pointCount = 6000;
        s.startLevelDb = 50.0;
        s.attenDbPerKm = 0.33;
        s.fiberEndKm = 2.2;
        s.endReflectanceDb = -35.0;
        s.noiseFloorDb = 20.0;
        s.noiseSigmaDb = 0.02;
        s.seed = seed;
        s.events = {{0.0, 0.0, -40.0}, {0.55, 0.0, -62.0}, {1.0, 0.3, -60.0}};
        const double truth = s.attenDbPerKm * s.fiberEndKm + 0.3;
        for (const ThresholdSet& set : {kUserSets[1], kUserSets[2], kUserSets[3]}) {
            SCOPED_TRACE(testing::Message()
                         << "seed " << seed << ", thresholds " << set.splice << " / " << set.refl << " / " << set.end);
            t.Build(s);
            const int after = testsupport::PointOf(s, testsupport::PulseKm(s));
            testsupport::AddRecovery(*t.slot, s, after, s.startLevelDb - 1.0, 90.0);
            testsupport::AddRecovery(*t.slot, s, after, s.startLevelDb - 3.5, 40.0);
            testsupport::AddRecovery(*t.slot, s, after, s.startLevelDb - 6.0, 14.5);
            const std::int32_t total = SearchedTotal(t, set);
            ASSERT_NE(total, model::kNoValue);
            EXPECT_NEAR(total / 1000.0, truth, 0.02);
        }
    }
}

// Real traces at a threshold set a user types, under which the front panel
// and the first events (on the first four, every event before the end) are
// not reported: the total stays within 0.5 dB or 5 % of the one the
// instrument stored.
TEST(TotalLoss, RealTracesAtThresholdsAUserTypes) {
    struct Case {
        std::string file;  // under the real traces' folder
        ThresholdSet set;
    };
    const std::vector<Case> cases = {
        {"lakeosoyoos/desktop/tests/fixtures/refl/CHEPLA0609_1550.sor", {200, 55000, 3000}},
        {"lakeosoyoos/desktop/tests/fixtures/frsilentframe/KANLAN150_1550.sor", {500, 40000, 3000}},
        {"lakeosoyoos/desktop/tests/fixtures/frsilentframe/KANLAN812_1550.sor", {500, 40000, 3000}},
        {"lakeosoyoos/desktop/tests/fixtures/frsilentframe/LANKAN439_1550.sor", {500, 40000, 3000}},
        {"lakeosoyoos/desktop/tests/fixtures/span_A/ELMMIL0003_1550.sor", {500, 40000, 3000}},
        {"lakeosoyoos/desktop/tests/fixtures/splice_A/ELMMIL0007_1550.sor", {500, 40000, 3000}},
        {"lakeosoyoos/desktop/tests/fixtures/splice_A/ELMMIL0009_1550.sor", {500, 40000, 3000}},
        {"lakeosoyoos/desktop/tests/fixtures/launchreel/SUIWSC0242.sor", {200, 55000, 3000}},
        {"lakeosoyoos/desktop/tests/fixtures/continuous/WSC_SUIsh_0015.sor", {200, 55000, 3000}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path file = sweep::RealTracesDir() / c.file;
        std::error_code ec;
        if (sweep::RealTracesDir().empty() || !std::filesystem::is_regular_file(file, ec)) continue;
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        ASSERT_EQ(analysis_test::ReadThroughCopy(t, file, "total_loss"), 0);
        const std::int32_t stored = t.Rec().TotalLoss;
        ASSERT_NE(stored, model::kNoValue);
        const std::int32_t total = SearchedTotal(t, c.set);
        ASSERT_NE(total, model::kNoValue);
        EXPECT_LE(std::abs(total - stored), std::max(500.0, 0.05 * stored))
            << "total " << total << ", stored " << stored;
        ++run;
    }
    if (run == 0) GTEST_SKIP() << "needs real traces: set QL_REAL_TRACES to their folder";
}

// A short fibre whose every stretch lies inside the front panel's recovery:
// its total cannot be measured and is left unset, not read as 0 or as the
// recovery's fall. One real trace at its own thresholds, and a 15 m patch
// cord at its own and at the search's defaults.
TEST(TotalLoss, AFibreInsideTheFrontPanelsRecoveryIsNotMeasured) {
    struct Case {
        std::filesystem::path file;
        bool own;  // at the file's thresholds, else at the search's defaults
    };
    const std::filesystem::path real = sweep::RealTracesDir() / "iloveghq" / "Curve Data" / "File_0003.sor";
    const std::filesystem::path cord = testsupport::SamplesDir() / "JamesHarrison__example5-1650nm.sor";
    std::vector<Case> cases = {{cord, true}, {cord, false}};
    std::error_code ec;
    if (!sweep::RealTracesDir().empty() && std::filesystem::is_regular_file(real, ec)) cases.push_back({real, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string() + (c.own ? " at its own thresholds" : " at the defaults"));
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        ASSERT_EQ(analysis_test::ReadThroughCopy(t, c.file, "total_loss"), 0);
        const model::TraceRecord& r = t.Rec();
        const ThresholdSet set =
            c.own ? ThresholdSet{r.SpliceThreshold, r.ReflThreshold, r.EndThreshold} : kUserSets.front();
        EXPECT_EQ(SearchedTotal(t, set), model::kNoValue);
        ASSERT_GT(r.EventCount, 0);
        EXPECT_EQ(r.Events[r.EventCount - 1].CumLoss, model::kNoValue);
    }
}

}  // namespace

namespace {

// Gainers of 0.16 and 0.40 dB between splices on a 1.5 km link at 10 ns
// (fibres of other mode-field diameters), behind every kind of front
// panel: where the detector sees no feature at a gainer, the stretch of
// fibre taking it in climbs, which no fibre does. The total still reads
// the trace's fall at every threshold set: the stretch is split at its
// step, and a line over both parts no longer carries a climb back to the
// start (it read a total of -0.02 dB for 0.20).
TEST(TotalLoss, AStretchClimbingOverAnUnseenGainerIsSplitAtIt) {
    std::size_t run = 0;
    for (sweep::SynthCase c : sweep::Cases("links")) {
        if (c.id.find("/10ns/gainers/m8/s1") == std::string::npos) continue;
        for (const unsigned seed : {1u, 2u, 5u}) {
            c.seed = seed;
            ++run;
            double truth = c.attenDbPerKm * c.fibreKm;
            for (const testsupport::SynthEvent& e : c.events) truth += e.lossDb;
            for (const ThresholdSet& set : kUserSets) {
                SCOPED_TRACE(testing::Message() << c.id << " seed " << seed << ", thresholds " << set.splice << " / "
                                                << set.refl << " / " << set.end);
                RegisteredTrace t = BuiltCase(c);
                const std::int32_t total = SearchedTotal(t, set);
                ASSERT_NE(total, model::kNoValue);
                EXPECT_NEAR(total / 1000.0, truth, 0.05);
            }
        }
    }
    EXPECT_EQ(run, 12u);
}

}  // namespace
