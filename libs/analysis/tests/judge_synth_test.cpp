// The judge of synthetic traces: tables with one figure planted wrong,
// each a fault an earlier judge let pass, are judged wrong at the set
// given, with what is wrong. The faults are put into the search's own
// table, so that the judge is tried whatever the search gives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "model/workspace.h"
#include "testsupport/judge/judge_synth.h"
#include "testsupport/search_sweep.h"
#include "testsupport/synthetic_trace.h"
#include "sweep_case.h"

namespace {

double KmOf(const model::TraceRecord& r, std::int32_t pos) { return pos * 1.5 / (r.IOR / 1e6 * 1e5); }

// The first listed event other than the end within `km` of `atKm`.
model::EventEntry* EventNear(model::TraceRecord& r, double atKm, double km) {
    for (int i = 0; i < r.EventCount; ++i)
        if (r.Events[i].EventType != analysis::kFiberEnd && std::fabs(KmOf(r, r.Events[i].Position[0]) - atKm) <= km)
            return &r.Events[i];
    return nullptr;
}

model::EventEntry* EndRow(model::TraceRecord& r) {
    for (int i = 0; i < r.EventCount; ++i)
        if (r.Events[i].EventType == analysis::kFiberEnd) return &r.Events[i];
    return nullptr;
}

using analysis_test::AddEvent;

void DropEventNear(model::TraceRecord& r, double atKm, double km) {
    while (model::EventEntry* e = EventNear(r, atKm, km)) {
        for (auto i = e - r.Events; i + 1 < r.EventCount; ++i) r.Events[i] = r.Events[i + 1];
        --r.EventCount;
    }
}

sweep::SynthCase CaseOf(const std::string& family, const std::string& id) {
    for (const sweep::SynthCase& c : sweep::Cases(family))
        if (c.id == id) return c;
    ADD_FAILURE() << "no case " << id;
    return {};
}

struct Planted {
    const char* name;
    sweep::SynthCase c;
    std::size_t set;  // index in ThresholdSets()
    sweep::Alter alter;
    const char* why;  // part of what the verdict must say
};

void ExpectFlagged(const Planted& k) {
    SCOPED_TRACE(k.name);
    const sweep::CaseResult r = sweep::RunSynth(k.c, k.alter);
    ASSERT_LT(k.set, r.bySet.size());
    const sweep::Verdict& v = r.bySet[k.set];
    EXPECT_FALSE(v.right);
    EXPECT_NE(v.why.find(k.why), std::string::npos) << v.why;
}

// A 10 km fibre at 1 us behind a weak panel, its -45 dB end `marginDb`
// over the noise, with `events`.
sweep::SynthCase Fibre(double marginDb, std::vector<testsupport::SynthEvent> events, double endReflDb = -45.0) {
    sweep::SynthCase c = sweep::FibreCase(sweep::Panel::Weak, 10.0, 1000, endReflDb, marginDb, 1);
    c.id = c.cls = "planted";
    c.events = std::move(events);
    return c;
}

// A splice is required wherever its loss stands three of its errors clear
// (the noise at its level over the fibre either side), and read within
// them: not only where the trace stands 6 dB over the noise.
TEST(JudgeSynth, SplicesNearTheNoiseAreRequiredAndReadWithinTheirErrors) {
    // 2.0 dB at 8 km, the fibre behind it 5.1 dB over the noise; 1.0 dB
    // where the fibre behind stands 3 dB over it (a point's noise 0.55 dB,
    // the loss known to a few hundredths over the kilometres either side).
    const sweep::SynthCase deep = Fibre(4.7, {{8.0, 2.0, 0.0}});
    const sweep::SynthCase one = Fibre(2.6, {{8.0, 1.0, 0.0}});
    const auto drop = [](model::TraceRecord& r) { DropEventNear(r, 8.0, 0.2); };
    const auto read58 = [](model::TraceRecord& r) {
        if (model::EventEntry* e = EventNear(r, 8.0, 0.2)) e->SpliceLoss = 580;
    };
    for (std::size_t set : {0u, 1u, 2u, 3u})
        ExpectFlagged({"a 2 dB splice 5.1 dB over the noise left out", deep, set, drop, "missed 2.000 dB at 8.000 km"});
    ExpectFlagged({"a 1.0 dB splice read as 0.58", one, 1, read58, "loss 0.580 dB for 1.000 dB"});
}

// Every reflectance the case's backscatter coefficient fixes is read:
// a -55 dB reflection 0.6 dB over the fibre at 1 us, the end's, the front
// panel's; a non-reflective end shows none.
TEST(JudgeSynth, EveryReflectanceTheCoefficientFixesIsRead) {
    const sweep::SynthCase links = CaseOf("links", "links/weak/1000ns/reflections/m20/s1");
    const double weakKm = links.events[2].km;  // -55 dB, 0.1 dB
    const sweep::SynthCase nrEnd = Fibre(20.0, {{5.0, 0.5, 0.0}}, 0.0);
    const Planted cases[] = {
        {"a -55 dB reflection read as -70", links, 0,
         [=](model::TraceRecord& r) {
             if (model::EventEntry* e = EventNear(r, weakKm, 0.05)) e->ReturnLoss = 70000;
         },
         "reflectance -70.000 dB, want -55.000 dB"},
        {"the end's reflectance left out", links, 4,
         [](model::TraceRecord& r) {
             if (model::EventEntry* e = EndRow(r)) e->ReturnLoss = model::kNoValue;
         },
         "end's reflectance none, want -45.000 dB"},
        {"a non-reflective end given a reflectance", nrEnd, 1,
         [](model::TraceRecord& r) {
             if (model::EventEntry* e = EndRow(r)) e->ReturnLoss = 40000;
         },
         "non-reflective end listed with reflectance -40.000 dB"},
        {"the -45 dB front panel read as -20", links, 1,
         [](model::TraceRecord& r) {
             if (r.EventCount > 0 && r.Events[0].Position[0] == 0) r.Events[0].ReturnLoss = 20000;
         },
         "the front panel's reflectance -20.000 dB, want -45.000 dB"},
    };
    for (const Planted& k : cases) ExpectFlagged(k);
}

// Saturated is the receiver's ceiling's word, not a flat top's: a clipped
// reflection is listed saturated at every reflectance threshold (its
// reflectance a bound), a clipped panel even where its top holds for two
// points only (3 ns), and nothing under the ceiling is saturated.
TEST(JudgeSynth, SaturatedWhereTheCeilingClipsAndNowhereElse) {
    const sweep::SynthCase clipped = CaseOf("links", "links/clipped/100ns/reflections/m20/s1");
    const double clippedKm = clipped.events[1].km;  // -30 dB, clipped
    const sweep::SynthCase weak = CaseOf("links", "links/weak/1000ns/reflections/m20/s1");
    const double unclippedKm = weak.events[1].km;  // -30 dB under the axis top
    const auto asKind = [](double km, std::int16_t kind) {
        return [=](model::TraceRecord& r) {
            if (model::EventEntry* e = EventNear(r, km, 0.05))
                e->EventType = kind;
            else
                AddEvent(r, km, 500, kind, 39200);
        };
    };
    const auto panelAs = [](std::int16_t kind) {
        return [=](model::TraceRecord& r) {
            if (r.EventCount > 0 && r.Events[0].Position[0] == 0) r.Events[0].EventType = kind;
        };
    };
    const Planted cases[] = {
        {"a clipped -30 dB reflection unsaturated under a -20 dB threshold", clipped, 6,
         asKind(clippedKm, analysis::kReflective), "saturated reflection of -30.000 dB"},
        {"an unclipped -30 dB reflection listed saturated", weak, 1, asKind(unclippedKm, analysis::kSaturated),
         "unclipped reflection shown as saturated"},
        {"the weak front panel listed saturated", weak, 1, panelAs(analysis::kSaturated),
         "the unclipped front panel shown as saturated"},
        {"a 3 ns clipped panel listed unsaturated", CaseOf("ends-clipped", "ends/clipped/0.03km/3ns/nr/m20"), 0,
         panelAs(analysis::kReflective), "the clipped front panel shown as"},
    };
    for (const Planted& k : cases) ExpectFlagged(k);
}

// At each set the end its threshold gives: a 4 dB break 3.8 dB over the
// noise ends the fibre at a 3 dB end threshold, listed with its loss.
TEST(JudgeSynth, AnEventEndingTheFibreIsListedWithItsLoss) {
    sweep::SynthCase c = Fibre(3.0, {{6.0, 4.0, 0.0}}, 0.0);
    ExpectFlagged({"the break's end row without its loss", c, 1,
                   [](model::TraceRecord& r) {
                       if (model::EventEntry* e = EndRow(r)) e->SpliceLoss = model::kNoValue;
                   },
                   "end's loss none, want 4.000 dB"});
}

// Each event's cumulative loss is the fibre's fall to it, the events'
// losses before it included; two events a part of a pulse apart, listed as
// one, may hold the fall before either.
TEST(JudgeSynth, CumulativeLossesAreTheFallToEachEvent) {
    const sweep::SynthCase c = Fibre(20.0, {{5.0, 0.5, 0.0}, {7.0, 0.3, 0.0}});
    const auto shift = [](double atKm, std::int32_t by) {
        return [=](model::TraceRecord& r) {
            if (model::EventEntry* e = EventNear(r, atKm, 0.2)) e->CumLoss += by;
        };
    };
    for (std::size_t set : {0u, 1u, 5u})
        ExpectFlagged(
            {"the second splice's cumulative loss without the first's", c, set, shift(7.0, -500), "cumulative loss"});
    ExpectFlagged({"a cumulative loss 0.2 dB high", c, 1, shift(5.0, 200), "cumulative loss"});
    EXPECT_TRUE(sweep::RunSynth(c).bySet[1].right) << sweep::RunSynth(c).bySet[1].why;
    // 0.3 and 0.3 dB half a pulse apart, read as one event: its cumulative
    // loss is the fall before the first.
    EXPECT_TRUE(sweep::RunSynth(CaseOf("pairs", "pairs/30ns/ss/0.5p/s1")).bySet[0].right);
}

// No phantom is let pass: not a small one, not one inside the front
// panel's dead zone, not one in the last pulse before the end.
TEST(JudgeSynth, NoPhantomIsLetPass) {
    const sweep::SynthCase c = Fibre(20.0, {{5.0, 0.5, 0.0}});
    const double pulseKm = sweep::CasePulseKm(c.pulseNs);
    const Planted cases[] = {
        {"0.04 dB on clean fibre", c, 5, [](model::TraceRecord& r) { AddEvent(r, 3.0, 40, 0, model::kNoValue); },
         "phantom 0.040 dB at 3.000 km"},
        {"0.3 dB half a pulse before the end", c, 1,
         [=](model::TraceRecord& r) { AddEvent(r, 10.0 - 0.5 * pulseKm, 300, 0, model::kNoValue); },
         "phantom 0.300 dB at 9.949 km"},
        {"0.3 dB 1.2 pulses behind the panel", c, 1,
         [=](model::TraceRecord& r) { AddEvent(r, 1.2 * pulseKm, 300, 0, model::kNoValue); },
         "phantom 0.300 dB at 122.6 m"},
    };
    for (const Planted& k : cases) ExpectFlagged(k);
}

// The judge's truth: the fibre's line where nothing lies over it, the
// noise's error of a line over it, and the case's ceiling.
TEST(JudgeSynth, TruthReadsTheFibreBetweenDeadZones) {
    sweep::SynthCase c = Fibre(10.0, {{5.0, 0.5, -30.0}});
    const judge::SynthTruth t(c);
    const auto at = [&](double km) { return static_cast<bool>(t.readable[static_cast<std::size_t>(t.PointAt(km))]); };
    const double pulseKm = t.pulseKm;
    EXPECT_FALSE(at(0.5 * pulseKm)) << "the panel's reflection";
    EXPECT_TRUE(at(2.0));
    EXPECT_FALSE(at(5.0 + 0.5 * pulseKm)) << "the connector";
    EXPECT_TRUE(at(5.0 + 2.0 * pulseKm));
    EXPECT_FALSE(at(10.0 + pulseKm)) << "past the end";
    EXPECT_NEAR(t.Level(2.0), t.startDb - 0.4, 1e-9);
    EXPECT_NEAR(t.Level(6.0), t.startDb - 1.7, 1e-9);
    // Twice the points, half the variance; and more noise deeper down.
    const double v1 = t.LineVar(t.PointAt(6.0), t.PointAt(7.0), t.PointAt(7.0));
    const double v2 = t.LineVar(t.PointAt(6.0), t.PointAt(8.0), t.PointAt(8.0));
    EXPECT_NEAR(v1 / v2, 2.0, 0.3);
    EXPECT_GT(t.LineVar(t.PointAt(8.0), t.PointAt(9.0), t.PointAt(9.0)), v1);
    EXPECT_DOUBLE_EQ(t.ceilingDb, judge::kAxisTopDb);
}

}  // namespace
