// The event search's standing sweep: every synthetic class of trace and
// every real trace at hand, each at several threshold sets, judged by what
// is right. A case the baseline (search_sweep_baseline.tsv) records as
// right must stay right; the cases that turned wrong are listed with what
// was wrong. `search_figures --sweep --baseline FILE` rewrites the
// baseline from the current search.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "libs/analysis/analysis.h"
#include "model/workspace.h"
#include "testsupport/synthetic_trace.h"

#include "testsupport/search_sweep.h"
#include "testsupport/sample_files.h"
#include "sweep_case.h"

namespace {

void ExpectNoneTurnedWrong(const std::vector<sweep::CaseResult>& results) {
    const sweep::Baseline base = sweep::ReadBaseline(QL_SWEEP_BASELINE);
    ASSERT_FALSE(base.empty()) << "no baseline at " << QL_SWEEP_BASELINE;
    std::string listed;
    int fresh = 0;
    for (const sweep::CaseResult& r : results) fresh += base.count(r.id) ? 0 : 1;
    for (const std::string& line : sweep::TurnedWrong(base, results)) listed += "\n  " + line;
    EXPECT_TRUE(listed.empty()) << "cases right in the baseline and wrong now:" << listed;
    if (fresh > 0) std::printf("%d cases not in the baseline yet\n", fresh);
}

class SearchSweep : public testing::TestWithParam<std::string> {};

TEST_P(SearchSweep, CasesThatWereRightStayRight) { ExpectNoneTurnedWrong(sweep::RunFamily(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Classes, SearchSweep, testing::ValuesIn(sweep::Families()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// The sample traces (and those of QL_EXTRA_SAMPLES where it is set).
TEST(SearchSweepRealTraces, SamplesThatWereRightStayRight) { ExpectNoneTurnedWrong(sweep::RunSamples()); }

// The real traces of QL_REAL_TRACES.
TEST(SearchSweepRealTraces, RealTracesThatWereRightStayRight) {
    if (sweep::RealTracesDir().empty()) GTEST_SKIP() << "needs real traces: set QL_REAL_TRACES to their folder";
    ExpectNoneTurnedWrong(sweep::RunRealFolder(sweep::RealTracesDir(), "real", true));
}

// The judge itself: tables with a known fault in one figure, each a
// fault its earlier form let pass, are judged wrong at the given set with
// what is wrong. The faults are put into the search's own table, so that
// the judge is tried whatever the search gives.
struct JudgeCase {
    const char* name;
    std::size_t set;  // index in ThresholdSets()
    sweep::Alter alter;
    const char* why;  // part of what the verdict must say
};

void ExpectJudgedWrong(const sweep::CaseResult& r, const JudgeCase& k) {
    ASSERT_LT(k.set, r.bySet.size()) << k.name;
    const sweep::Verdict& v = r.bySet[k.set];
    EXPECT_FALSE(v.right) << k.name;
    EXPECT_NE(v.why.find(k.why), std::string::npos) << k.name << ": " << v.why;
}

// An extra sample read with its stored total set to `off` is judged wrong
// on its total at threshold set `set` (`why` names it), and set to `near`
// its total passes there.
void ExpectStoredTotalJudged(const char* name, std::size_t set, std::int32_t off, const char* why, std::int32_t near) {
    const auto file = testsupport::ExtraSample(name);
    sweep::CaseResult wrong;
    ASSERT_TRUE(sweep::RunRealFile(file, name, wrong, [off](model::TraceRecord& t) { t.TotalLoss = off; }));
    ExpectJudgedWrong(wrong, {name, set, {}, why});
    sweep::CaseResult right;
    ASSERT_TRUE(sweep::RunRealFile(file, name, right, [near](model::TraceRecord& t) { t.TotalLoss = near; }));
    ASSERT_LT(set, right.bySet.size());
    EXPECT_EQ(right.bySet[set].why.find("total"), std::string::npos) << name << ": " << right.bySet[set].why;
}

// The first listed event other than the end within `km` of `atKm`.
model::EventEntry* EventNear(model::TraceRecord& r, double atKm, double km) {
    for (int i = 0; i < r.EventCount; ++i) {
        const double at = r.Events[i].Position[0] * 1.5 / (r.IOR / 1e6 * 1e5);
        if (r.Events[i].EventType != analysis::kFiberEnd && std::fabs(at - atKm) <= km) return &r.Events[i];
    }
    return nullptr;
}

// Takes the first listed event within `km` of `atKm` out of the table;
// whether there was one.
bool DropEventNear(model::TraceRecord& r, double atKm, double km) {
    model::EventEntry* e = EventNear(r, atKm, km);
    if (!e) return false;
    for (auto i = e - r.Events; i + 1 < r.EventCount; ++i) r.Events[i] = r.Events[i + 1];
    --r.EventCount;
    return true;
}

// The case of `family` with this id.
sweep::SynthCase CaseOf(const std::string& family, const std::string& id) {
    for (const sweep::SynthCase& c : sweep::Cases(family))
        if (c.id == id) return c;
    ADD_FAILURE() << "no case " << id;
    return {};
}

using analysis_test::AddEvent;

// A table with the event within `km` of `dropKm` taken out and the one
// within `km` of `keepKm` listed alone with `loss` (added as a reflection
// where the search has none there).
sweep::Alter ListedAlone(double keepKm, double dropKm, double km, std::int32_t loss) {
    return [=](model::TraceRecord& r) {
        DropEventNear(r, dropKm, km);
        if (model::EventEntry* e = EventNear(r, keepKm, km))
            e->SpliceLoss = loss;
        else
            AddEvent(r, keepKm, loss, analysis::kReflective);
    };
}

TEST(SearchSweepJudge, SyntheticFiguresAreAllRead) {
    // A clipped -30 dB reflection behind a clipped front panel (the sweep's
    // links/clipped/100ns/reflections/m20/s1).
    sweep::SynthCase clipped;
    for (const sweep::SynthCase& c : sweep::Cases("links"))
        if (c.id == "links/clipped/100ns/reflections/m20/s1") clipped = c;
    ASSERT_FALSE(clipped.id.empty());
    const double reflKm = clipped.events[1].km;
    // Two splices of 0.3 and 0.5 dB on 2 km at 1 us: 1.200 dB in all.
    sweep::SynthCase twoSplices = sweep::FibreCase(sweep::Panel::Weak, 2.0, 1000, -45.0, 20.0, 1);
    twoSplices.id = twoSplices.cls = "two splices";
    twoSplices.events = {{0.7, 0.3, 0.0}, {1.3, 0.5, 0.0}};
    const JudgeCase cases[] = {
        {"clipped reflection listed as an ordinary one", 0,
         [&](model::TraceRecord& r) {
             if (model::EventEntry* e = EventNear(r, reflKm, 0.02)) {
                 e->EventType = analysis::kReflective;
                 e->ReturnLoss = 39200;
             }
         },
         "saturated reflection of -30.000 dB"},
        {"clipped reflection left out under a -40 dB threshold", 2,
         [&](model::TraceRecord& r) {
             if (model::EventEntry* e = EventNear(r, reflKm, 0.02)) e->EventType = analysis::kFiberEnd;
         },
         "missed 0.500 dB"},
        {"clipped front panel listed as an ordinary reflection", 1,
         [](model::TraceRecord& r) {
             if (model::EventEntry* e = EventNear(r, 0.0, 0.005)) e->EventType = analysis::kReflective;
         },
         "the clipped front panel shown as"},
        {"total 0.695 for 1.200 dB at the dialog's least sensitive set", 6,
         [](model::TraceRecord& r) { r.TotalLoss = 695; }, "total 0.695 dB, want 1.200 dB"},
        {"total 0.3 dB off on 2 km", 1, [](model::TraceRecord& r) { r.TotalLoss = 1500; },
         "total 1.500 dB, want 1.200 dB"},
        {"end a pulse late", 1, [](model::TraceRecord& r) { r.FiberEndPos += testsupport::KmToPosition(0.1, 1.4677); },
         "want 2.000 km"},
        {"a 0.2 dB phantom on clean fibre", 1, [](model::TraceRecord& r) { AddEvent(r, 1.0, 200, 0); },
         "phantom 0.200 dB at 1.000 km"},
        {"a splice's loss 0.1 dB off", 1,
         [](model::TraceRecord& r) {
             if (model::EventEntry* e = EventNear(r, 1.3, 0.1)) e->SpliceLoss = 600;
         },
         "loss 0.600 dB for 0.500 dB"},
        {"a splice shown as a reflection", 1,
         [](model::TraceRecord& r) {
             if (model::EventEntry* e = EventNear(r, 1.3, 0.1)) e->EventType = analysis::kReflective;
         },
         "non-reflective event shown as reflective"},
    };
    for (const JudgeCase& k : cases) {
        const bool onClipped = std::string(k.name).find("clipped") != std::string::npos;
        ExpectJudgedWrong(sweep::RunSynth(onClipped ? clipped : twoSplices, k.alter), k);
    }
}

// A splice is required only where the trace behind it stands clear of the
// noise: on a 100 km span ending 2 dB under the noise (at the file's own
// 0.05 dB threshold), the 0.1 dB splice at 80 km, 2 dB over the noise,
// may go unlisted; the one at 40 km, 10 dB over it, may not.
TEST(SearchSweepJudge, NoSpliceIsRequiredWhereTheNoiseHidesIt) {
    const sweep::SynthCase span = CaseOf("noisyspans", "noisyspans/100km/3000ns/m-2/s1");
    ASSERT_FALSE(span.id.empty());
    auto without = [](double km) {
        return [km](model::TraceRecord& r) {
            while (DropEventNear(r, km, 1.0)) {}
        };
    };
    const sweep::Verdict hidden = sweep::RunSynth(span, without(80.0)).bySet[0];
    EXPECT_EQ(hidden.why.find("at 80.000 km"), std::string::npos) << hidden.why;
    ExpectJudgedWrong(sweep::RunSynth(span, without(40.0)),
                      {"a clear splice left out", 0, {}, "missed 0.100 dB at 40.000 km"});
}

// Two -45 dB reflections of 0.2 dB 1.5 pulses apart, judged as one
// cluster. At 1.0/45/3 the first lies just under the reflectance threshold
// and the second just over it: listed alone, the second has its own loss,
// not the cluster's. Where the first must be found on its own (at the
// file's own thresholds), a table without it misses it. (The weak front
// panel, which the search lists saturated, is listed as the ordinary
// reflection it is, so that the verdict is the cluster's.)
TEST(SearchSweepJudge, AClusterMemberBeforeTheFirstListedEventIsNotInItsLoss) {
    const sweep::SynthCase pair = CaseOf("pairs", "pairs/30ns/rr/1.5p/s1");
    ASSERT_FALSE(pair.id.empty());
    const double firstKm = pair.events[0].km, secondKm = pair.events[1].km;
    auto onlySecond = [=](std::int32_t loss) {
        return [=](model::TraceRecord& r) {
            ListedAlone(secondKm, firstKm, 0.001, loss)(r);
            if (r.EventCount > 0 && r.Events[0].Position[0] == 0) r.Events[0].EventType = analysis::kReflective;
        };
    };
    const sweep::Verdict alone = sweep::RunSynth(pair, onlySecond(199)).bySet[3];
    EXPECT_TRUE(alone.right) << alone.why;
    ExpectJudgedWrong(sweep::RunSynth(pair, onlySecond(400)),
                      {"the second listed with both losses", 3, {}, "loss 0.400 dB for 0.200 dB"});
    ExpectJudgedWrong(sweep::RunSynth(pair, onlySecond(199)),
                      {"the first left out where it must be found", 0, {}, "missed 0.200 dB at 1.000 km"});
}

// A splice a pulse and a half behind a reflection: told apart from it and
// left out of the table under the threshold, its loss is the fibre's; not
// told apart, the reflection carries both. Anything else is wrong, and a
// member left out where it must be found is missed.
TEST(SearchSweepJudge, AClusterMemberToldApartBehindTheLastListedEventMayBeLeftOut) {
    const sweep::SynthCase pair = CaseOf("pairs", "pairs/100ns/rs/1.5p/s1");
    ASSERT_FALSE(pair.id.empty());
    const double firstKm = pair.events[0].km, secondKm = pair.events[1].km;
    auto onlyFirst = [=](std::int32_t loss) { return ListedAlone(firstKm, secondKm, 0.005, loss); };
    for (const std::int32_t loss : {300, 600}) {
        const sweep::Verdict v = sweep::RunSynth(pair, onlyFirst(loss)).bySet[3];
        EXPECT_TRUE(v.right) << loss << ": " << v.why;
    }
    ExpectJudgedWrong(sweep::RunSynth(pair, onlyFirst(450)),
                      {"the reflection with half the splice", 3, {}, "loss 0.450 dB for 0.600 dB"});
    ExpectJudgedWrong(sweep::RunSynth(pair, onlyFirst(300)),
                      {"the splice left out where it must be found", 0, {}, "missed 0.300 dB at"});
}

// A loss inside the front panel's dead zone counts in the total only where
// the trace shows the fibre before it: a -45 dB reflection 1.2 pulses
// behind the panel rises out of the panel's fall before the trace comes
// near that fibre, and a total without its 0.3 dB is the trace's own fall;
// a 0.5 dB splice as close shows the fibre before its step, and a total
// without it is wrong.
TEST(SearchSweepJudge, ALossTheTraceHidesUnderThePanelMayBeLeftOutOfTheTotal) {
    const auto chosen = [](const char* id) { return CaseOf("behind", id); };
    const auto total = [](std::int32_t loss) { return [=](model::TraceRecord& r) { r.TotalLoss = loss; }; };
    const sweep::SynthCase hidden = chosen("behind/weak/100ns/r45@1.2/s1");
    for (const std::int32_t loss : {2000, 2300}) {
        const sweep::Verdict v = sweep::RunSynth(hidden, total(loss)).bySet[3];
        EXPECT_EQ(v.why.find("total"), std::string::npos) << loss << ": " << v.why;
    }
    ExpectJudgedWrong(sweep::RunSynth(hidden, total(2600)), {"the hidden loss counted twice", 3, {}, "total 2.600 dB"});
    ExpectJudgedWrong(sweep::RunSynth(chosen("behind/weak/100ns/s0.5@1.2/s1"), total(2000)),
                      {"a visible splice left out", 3, {}, "total 2.000 dB"});
}

// A front panel the receiver's ceiling clips must be shown as saturated,
// however few points its top holds: at 3 ns its top lies on the ceiling
// for two points, at 10 ns for a pulse's points, and listed as an
// ordinary reflection it is wrong at both.
TEST(SearchSweepJudge, AClippedPanelIsAskedToBeSaturatedWhereTheCeilingClipsIt) {
    const auto unsaturated = [](model::TraceRecord& r) {
        if (r.EventCount > 0 && r.Events[0].Position[0] == 0) r.Events[0].EventType = analysis::kReflective;
    };
    int run = 0;
    for (const sweep::SynthCase& c : sweep::Cases("ends-clipped"))
        if (c.id == "ends/clipped/0.03km/3ns/nr/m20" || c.id == "ends/clipped/0.062km/10ns/nr/m20") {
            ++run;
            ExpectJudgedWrong(sweep::RunSynth(c, unsaturated), {c.id.c_str(), 0, {}, "the clipped front panel"});
        }
    EXPECT_EQ(run, 2);
}

TEST(SearchSweepJudge, RealFiguresAreAllRead) {
    const auto file = [](const char* name) { return testsupport::SamplesDir() / name; };
    struct RealCase {
        const char* file;
        JudgeCase k;
    };
    const RealCase cases[] = {
        // 30 ns, a 5.6 dB step at 65 m behind the panel's recovery: at an end
        // threshold of 3 dB the fibre ends at the step, the trace falling a
        // few tenths of a dB to it on fibre.
        {"mjuenema__otdr7.sor",
         {"otdr7's total of 0.819 dB", 1, [](model::TraceRecord& r) { r.TotalLoss = 819; }, "total 0.819 dB"}},
        // The front panel's top and its recovery, read as the fibre's level.
        {"mjuenema__otdr7.sor",
         {"otdr7's total of 18.3 dB", 1, [](model::TraceRecord& r) { r.TotalLoss = 18300; }, "total 18.300 dB"}},
        {"JamesHarrison__example5-1650nm.sor",
         {"a -1.07 dB gainer inside a 15 m cord", 1,
          [](model::TraceRecord& r) {
              if (model::EventEntry* e = EventNear(r, 0.0066, 0.003))
                  e->SpliceLoss = -1072;
              else
                  AddEvent(r, 0.0066, -1072, analysis::kGainer);
          },
          "gainer -1.072 dB"}},
        // Its stored total leaves out part of the fibre behind the zero
        // offset: its own section there, and the trace's fall, are larger.
        {"JamesHarrison__example1-noyes-ofl280.sor",
         {"noyes's stored total of 0.576 dB", 1, [](model::TraceRecord& r) { r.TotalLoss = 576; },
          "total 0.576 dB, the trace falls"}},
        // The connection at its zero offset (a reflection, a short cord and
        // a 0.35 dB step within four pulses) counts in the total, as the
        // search counts it.
        {"JamesHarrison__example1-noyes-ofl280.sor",
         {"noyes's total without the connection at its zero offset", 1,
          [](model::TraceRecord& r) { r.TotalLoss = 683; }, "total 0.683 dB, the trace falls"}},
        // Without a stored total to judge by, the trace's fall is counted
        // from the zero offset, 460 m in: not the launch fibre before it.
        {"JamesHarrison__example1-resaved.sor",
         {"resaved's total with the launch fibre", 3, [](model::TraceRecord& r) { r.TotalLoss = 960; },
          "total 0.960 dB, the trace falls"}},
        {"mjuenema__example.sor",
         {"a total 0.15 dB off the stored one", 3, [](model::TraceRecord& r) { r.TotalLoss = 1054 - 150; },
          "total 0.904 dB, stored"}},
        {"mjuenema__example.sor",
         {"an end 20 m late", 3,
          [](model::TraceRecord& r) { r.FiberEndPos += testsupport::KmToPosition(0.02, r.IOR / 1e6); }, "end 1.6"}},
        // At a 1 dB end threshold its stored event of about 1.1 dB at
        // 10.64 km may end the fibre: an end there is right (below), one
        // 500 m past it is not.
        {"mooslerTxx__EXFO_FTB7400_1550_U.SOR",
         {"an end 500 m past an event at the end threshold", 5,
          [](model::TraceRecord& r) { r.FiberEndPos += testsupport::KmToPosition(0.5, r.IOR / 1e6); },
          "end 11.145 km"}},
        {"mooslerTxx__JDSU_MTS6000_1550_G.sor",
         {"a stored event's loss 0.3 dB off", 1,
          [](model::TraceRecord& r) {
              if (model::EventEntry* e = EventNear(r, 1.100, 0.02)) e->SpliceLoss = 800;
          },
          "loss 0.800 dB for stored event 2"}},
        // Cumulative losses count from the trace's first point: the launch
        // fibre before the zero offset, 1 km in, falls 0.34 dB.
        {"mjuenema__example.sor",
         {"a cumulative loss counted from the zero offset", 1,
          [](model::TraceRecord& r) {
              if (model::EventEntry* e = EventNear(r, 1.002, 0.02)) e->CumLoss = 0;
          },
          "cumulative loss 0.000 dB at 1.002 km"}},
        {"mooslerTxx__JDSU_MTS6000_1550_G.sor",
         {"an event the trace does not show", 1, [](model::TraceRecord& r) { AddEvent(r, 0.6, 500, 0); },
          "event 0.500 dB at 600.0 m the trace does not show"}},
    };
    for (const RealCase& c : cases) {
        sweep::CaseResult r;
        ASSERT_TRUE(sweep::RunRealFile(file(c.file), c.file, r, c.k.alter)) << c.file;
        ExpectJudgedWrong(r, c.k);
    }
    // The search ending that file at the event is right.
    sweep::CaseResult r;
    ASSERT_TRUE(sweep::RunRealFile(file("mooslerTxx__EXFO_FTB7400_1550_U.SOR"), "exfo", r));
    EXPECT_TRUE(r.bySet[5].right) << r.bySet[5].why;
    // The stored figures of a file are left unjudged only on what its own
    // trace shows: example5 stores a total of 1.457 dB to its end at 15.3 m,
    // where the trace over the cord is the receiver's recovery from the
    // panel (76 dB/km), no fibre; fibre there falls 0.015 dB at most.
    ASSERT_TRUE(sweep::RunRealFile(file("JamesHarrison__example5-1650nm.sor"), "example5", r));
    bool recovery = false;
    for (const std::string& note : r.notes)
        recovery = recovery || note.find("stored total 1.457 dB: the trace falls 0.000 dB to 0.015 dB") == 0;
    EXPECT_TRUE(recovery) << "example5's stored total is read against the fibre, not the recovery";
    ASSERT_TRUE(sweep::RunRealFile(file("JamesHarrison__example1-noyes-ofl280.sor"), "noyes", r));
    bool total = false;
    for (const std::string& note : r.notes) total = total || note.find("stored total 0.576 dB") != std::string::npos;
    EXPECT_TRUE(total) << "noyes's stored total is judged";
}

// A stored total that holds a stored loss the trace shows wrong (here a
// connector's 0.81 dB raised to 1.5, the total with it) is no measure of
// the trace: with the trace's step in its place the file's table adds up
// to about the trace's fall, which judges the total instead. Judged on the
// stored total, the search's right total read 0.7 dB short. (A real trace
// kept aside stores a splice of 0.50 dB where its trace steps 0.68, and a
// total without that difference.)
TEST(SearchSweepJudge, AStoredTotalHoldingALossTheTraceShowsWrongIsJudgedByTheTrace) {
    const auto file = testsupport::SamplesDir() / "mjuenema__example.sor";
    sweep::CaseResult r;
    bool altered = false;
    ASSERT_TRUE(sweep::RunRealFile(file, "example", r, {}, [&altered](model::TraceRecord& t) {
        if (model::EventEntry* e = EventNear(t, 1.002, 0.02)) {
            t.TotalLoss += 1500 - e->SpliceLoss;
            e->SpliceLoss = 1500;
            altered = true;
        }
    }));
    ASSERT_TRUE(altered);
    for (std::size_t set = 1; set <= 4; ++set)
        EXPECT_EQ(r.bySet[set].why.find("total"), std::string::npos) << r.bySet[set].why;
    // Both left unjudged on what the trace shows: its step at the
    // connector, its fall to the end.
    bool loss = false, total = false;
    for (const std::string& note : r.notes) {
        loss = loss || note.find("stored loss 1.500 dB, the trace steps 0.8") != std::string::npos;
        total = total || note.find("stored total 1.742 dB: the trace falls") != std::string::npos;
    }
    EXPECT_TRUE(loss);
    EXPECT_TRUE(total);
}

// Behind the front panel the receiver recovers slowly over some 130 m
// before the fibre's line shows (10 ns on 2.2 km at 1310 nm, a 0.3 dB
// splice at 1 km): the fibre's level at the start is its first line
// (0.47 dB/km over 150 m) carried back, 1.09 to 1.15 dB over the level
// before the end (two of the reading's errors either way). A total read
// from the recovery's level (0.2 dB higher) is wrong, and the search's
// 1.03 dB is not; the same holds with tiny events listed on the recovery
// (Modified).
TEST(SearchSweepJudge, FibreLevelAtTheStartIsItsLineCarriedBack) {
    if (testsupport::ExtraSamplesDir().empty()) GTEST_SKIP() << testsupport::kNoExtraSamples;
    const std::size_t set = 2;  // 0.5/40/3
    for (const char* name : {"Ravskij__Based_OTDR.sor", "Ravskij__Modified_OTDR.sor"})
        ExpectStoredTotalJudged(name, set, 1300, "total 1.300 dB, the trace falls", 1026);
}

// A zero offset 1.024 km in, at a connection gaining 0.04 dB; the end at
// 2.1 km. The noise there wanders by 0.05 dB over some 30 points, and the
// line over the 16 pulses before the end rose with it, as the one before
// the connection fell four times as fast as fibre: their levels gave a
// fall of 0.563 dB where the fibre's own levels fall 0.62 dB.
TEST(SearchSweepJudge, FallFromTheZeroOffsetIsReadOnFibreLevels) {
    if (testsupport::ExtraSamplesDir().empty()) GTEST_SKIP() << testsupport::kNoExtraSamples;
    const std::size_t set = 1;  // 0.2/55/3
    ExpectStoredTotalJudged("lakeosoyoos__FTHNTXAD01_FTHNTXAD06_001.sor", set, 500, "total 0.500 dB, the trace falls",
                            700);
}

// A file that stores no end, its last event a reflection at 2.317 km
// where the trace falls 19 dB into the noise: the end found there is that
// event, which a table without it misses.
TEST(SearchSweepJudge, AnEndFoundWhereTheFileStoresAReflectionIsThatEvent) {
    const auto file = testsupport::SamplesDir() / "mooslerTxx__JDSU_MTS6000_1310_G.sor";
    sweep::CaseResult r;
    ASSERT_TRUE(sweep::RunRealFile(file, "jdsu1310", r));
    for (const sweep::Verdict& v : r.bySet) EXPECT_EQ(v.why.find("missed stored event 6"), std::string::npos) << v.why;
    sweep::CaseResult without;
    ASSERT_TRUE(sweep::RunRealFile(file, "jdsu1310", without, [](model::TraceRecord& t) {
        if (t.EventCount > 0 && t.Events[t.EventCount - 1].EventType == analysis::kFiberEnd) --t.EventCount;
        t.FiberEndPos = model::kNoValue;
    }));
    ExpectJudgedWrong(without, {"the end left out", 0, {}, "missed stored event 6 at 2.317 km"});
}

// The generator's shapes as instruments show them.
struct Built {
    explicit Built(const sweep::SynthCase& c) { sweep::Build(c, *slot); }
    double KmPerPoint() const { return slot->Rec.PointStep * 1.5 / (slot->Rec.IOR / 1e6) * 1e-5; }
    int At(double km) const { return static_cast<int>(std::lround(km / KmPerPoint())); }
    double Db(int i) const { return slot->Data16[static_cast<std::size_t>(i)] / 1000.0; }
    double Mean(double fromKm, double toKm) const {
        double sum = 0;
        int n = 0;
        for (int i = At(fromKm); i <= At(toKm); ++i, ++n) sum += Db(i);
        return sum / std::max(n, 1);
    }
    std::unique_ptr<model::TraceSlot> slot = std::make_unique<model::TraceSlot>();
};

TEST(SearchSweepShapes, AngledLaunchRisesFromBelowTheFibre) {
    const sweep::SynthCase c = CaseOf("rising", "rising/2km/1000ns/m20/s1");
    const Built b(c);
    const double pulseKm = sweep::CasePulseKm(c.pulseNs);
    const double fibre = b.Mean(1.2 * pulseKm, 2.0 * pulseKm);
    EXPECT_LT(b.Db(0), fibre - 5.0);
    EXPECT_LT(b.Mean(0.0, 0.2 * pulseKm), b.Mean(0.5 * pulseKm, 0.8 * pulseKm) - 1.0);
}

TEST(SearchSweepShapes, SaturatingReflectionClipsAndRecovers) {
    const sweep::SynthCase c = CaseOf("satrefl", "satrefl/weak/300ns/40dBkm/s1");
    const Built b(c);
    const double pulseKm = sweep::CasePulseKm(c.pulseNs);
    const int top = b.slot->Data16[static_cast<std::size_t>(b.At(3.0 + 0.5 * pulseKm))];
    int held = 0, last = 0;
    for (int i = b.At(3.0 - pulseKm); i <= b.At(3.0 + 2.0 * pulseKm); ++i)
        if (b.slot->Data16[static_cast<std::size_t>(i)] == top) {
            ++held;
            last = i;
        }
    EXPECT_GE(held, 3) << "a flat, clipped top";
    const double lastKm = last * b.KmPerPoint();
    EXPECT_NEAR(b.Db(b.At(lastKm + 0.02)), top / 1000.0 - 8.0, 1.5) << "8 dB in 20 m";
    EXPECT_GT(b.Mean(lastKm + 0.04, lastKm + 0.06), b.Mean(4.5, 4.9) + 0.3) << "then a slow tail over the fibre";
    // Real receivers' tails fall 12 to 25 dB/km from 200 to 600 m on: even
    // the slowest case's falls as the fibre does from 1 km behind on.
    const sweep::SynthCase slow = CaseOf("satrefl", "satrefl/weak/30ns/15dBkm/s1");
    const Built s(slow);
    EXPECT_NEAR(s.Mean(3.9, 4.1) - s.Mean(4.7, 4.9), 0.8 * slow.attenDbPerKm, 0.02) << "the tail faded";
}

TEST(SearchSweepShapes, LongSpanEndsInTheNoiseAndPonSplitterSteps) {
    const Built span(CaseOf("noisyspans", "noisyspans/150km/10000ns/m-2/s1"));
    EXPECT_NEAR(span.Mean(146.0, 148.0), span.Mean(155.0, 158.0), 3.0) << "the end lies in the noise";
    const sweep::SynthCase pon = CaseOf("pon", "pon/100ns/1x32/f15/s1");
    const Built b(pon);
    EXPECT_NEAR(b.Mean(14.5, 14.9) - b.Mean(15.1, 15.2), 16.5 + 0.35 * 0.3, 0.5) << "the 1x32 splitter's step";
}

}  // namespace
