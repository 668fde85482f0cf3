// The judge of real traces: its own reading of a trace (lines over the
// fibre, steps with their errors, the fall, the receiver's ceiling), and
// tables with one wrong figure planted, each a fault an earlier judge,
// which read the trace through the search's own routines, let pass.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/workspace.h"
#include "testsupport/judge/judge_real.h"
#include "testsupport/judge/table_rows.h"
#include "testsupport/judge/trace_reading.h"
#include "testsupport/sample_files.h"
#include "testsupport/search_sweep.h"
#include "testsupport/synthetic_trace.h"

// Named apart: the tests of this folder may be built as one unit.
namespace judge_real_test {
namespace {

// ---- The reading of a synthetic trace with known lines ----

struct SynthTrace {
    explicit SynthTrace(testsupport::SynthSpec s) : spec(std::move(s)) {
        testsupport::BuildSyntheticTrace(spec, *slot);
        testsupport::AddReceiverNoise(*slot, spec.noiseFloorDb, spec.seed);
    }
    bool Open() { return reading.Open(slot->Rec, slot->Data16.data()); }
    int At(double km) const { return testsupport::PointOf(spec, km); }
    testsupport::SynthSpec spec;
    std::unique_ptr<model::TraceSlot> slot = std::make_unique<model::TraceSlot>();
    judge::TraceReading reading;
};

// 10 km at 0.2 dB/km, 100 ns, splices of 0.5 and 0.1 dB at 3 and 6 km, a
// -40 dB connector at 8 km, the end 12 dB over the noise.
testsupport::SynthSpec Link() {
    testsupport::SynthSpec s;
    s.pulseShaped = true;
    s.pointStep = 98;
    s.pointCount = 13000;
    s.fiberEndKm = 10.0;
    s.endReflectanceDb = 0.0;
    s.noiseFloorDb = 10.0;
    s.startLevelDb = 10.0 + 12.0 + 0.2 * 10.0 + 0.5 + 0.1 + 0.3;
    s.events = {{0.0, 0.0, -45.0}, {3.0, 0.5, 0.0}, {6.0, 0.1, 0.0}, {8.0, 0.3, -40.0}};
    return s;
}

TEST(TraceReading, StepsAndTheFallAreReadFromTheFibreLinesWithTheirErrors) {
    SynthTrace t(Link());
    ASSERT_TRUE(t.Open());
    const std::vector<int> events{0, t.At(3.0), t.At(6.0), t.At(8.0), t.At(10.0)};
    // Each step within three of its errors of the truth, and its error
    // small beside the step (the trace stands 12 dB and more over the noise).
    for (const auto& [km, loss] : std::vector<std::pair<double, double>>{{3.0, 0.5}, {6.0, 0.1}, {8.0, 0.3}}) {
        const judge::Step s = t.reading.StepAt(t.At(km), events);
        ASSERT_TRUE(s.Read()) << km;
        EXPECT_NEAR(s.db, loss, std::max(3.0 * s.errDb, 0.02)) << km;
        EXPECT_LT(s.errDb, 0.02) << km;
    }
    // No step where the fibre runs on: a point between events steps 0.
    const judge::Step none = t.reading.StepAt(t.At(4.5), events);
    ASSERT_TRUE(none.Read());
    EXPECT_NEAR(none.db, 0.0, std::max(3.0 * none.errDb, 0.02));
    // The fall from the start to the end: fibre and losses, 2.9 dB, the
    // panel's dead zone carried over at the fibre's slope.
    const judge::Fall f = t.reading.FallBetween(0, t.At(10.0), events);
    ASSERT_TRUE(f.Read());
    EXPECT_LE(f.lo, 2.9 + 0.05);
    EXPECT_GE(f.hi, 2.9 - 0.05);
    EXPECT_LT(f.hi - f.lo, 0.1);
    // The trace meets the noise at the end.
    EXPECT_NEAR(t.reading.NoiseEnd(events), t.At(10.0), 2 * t.reading.Pulse());
    EXPECT_FALSE(t.reading.FibreGoesOnPast(t.At(10.0)));
    EXPECT_TRUE(t.reading.FibreGoesOnPast(t.At(8.0)));
}

// A fibre whose attenuation changes without an event (0.2 to 0.4 dB/km at
// 5 km) falls what its two lines fall, not what one line across both does.
TEST(TraceReading, AFibreChangingItsAttenuationFallsAlongBothLines) {
    testsupport::SynthSpec s = Link();
    s.events = {{0.0, 0.0, -45.0}};
    s.startLevelDb = 10.0 + 12.0 + 0.2 * 5.0 + 0.4 * 5.0;
    SynthTrace t(s);
    const double per = testsupport::KmPerPoint(s);
    testsupport::MapLevels(*t.slot, [&](int i, double db) {
        const double km = i * per;
        return km > 5.0 && km < 10.0 ? db - 0.2 * (km - 5.0) : db;
    });
    ASSERT_TRUE(t.Open());
    const judge::Fall f = t.reading.FallBetween(0, t.At(10.0), {0, t.At(10.0)});
    ASSERT_TRUE(f.Read());
    EXPECT_LE(f.lo, 3.0 + 0.05);
    EXPECT_GE(f.hi, 3.0 - 0.05);
}

// After the launch, a first fibre steeper than the rest (0.6 dB/km for 2 km,
// then 0.2) is fibre: its line is straight. A receiver's recovery easing
// onto the fibre (3 dB over it, fading over 300 m) is not: its fall slows
// all along it.
TEST(TraceReading, AStraightLineIsFibreHoweverSteepAndARecoveryEases) {
    struct Case {
        const char* name;
        double steepKm, steepDbPerKm;   // a first fibre steeper than the rest
        double recoveryDb, recoveryKm;  // a recovery's excess and how fast it fades
        double fall;                    // the fibre's fall to 10 km
    };
    for (const Case& c : std::vector<Case>{{"steeper first fibre", 2.0, 0.6, 0.0, 1.0, 2.8},
                                           {"recovery easing onto the fibre", 0.0, 0.2, 3.0, 0.3, 2.0}}) {
        testsupport::SynthSpec s = Link();
        s.events = {{0.0, 0.0, -45.0}};
        s.startLevelDb = 10.0 + 12.0 + c.fall;
        SynthTrace t(s);
        const double per = testsupport::KmPerPoint(s);
        testsupport::MapLevels(*t.slot, [&](int i, double db) {
            const double km = i * per;
            if (km >= 10.0) return db;
            return db - (c.steepDbPerKm - 0.2) * std::min(km, c.steepKm) + c.recoveryDb * std::exp(-km / c.recoveryKm);
        });
        ASSERT_TRUE(t.Open()) << c.name;
        const judge::Fall f = t.reading.FallBetween(0, t.At(10.0), {0, t.At(10.0)});
        ASSERT_TRUE(f.Read()) << c.name;
        EXPECT_LE(f.lo, c.fall + 0.05) << c.name;
        EXPECT_GE(f.hi, c.fall - 0.05) << c.name;
        EXPECT_LT(f.hi - f.lo, 0.15) << c.name;
    }
}

// The receiver's ceiling: two reflections held at one top show it, and
// each is clipped there (its height a bound); a spike of one point at that
// top is not a clipped reflection; a trace whose top only one reflection
// reaches shows no ceiling.
TEST(TraceReading, AClipIsReadFromTheReceiversCeilingNotFromAFlatTop) {
    testsupport::SynthSpec s = Link();
    s.events = {{0.0, 0.0, -45.0}, {3.0, 0.5, -20.0}, {6.0, 0.5, -20.0}, {8.0, 0.3, -55.0}};
    SynthTrace clipped(s);
    const double top = s.startLevelDb + 3.0;
    testsupport::Clip(*clipped.slot, top);
    const int spike = clipped.At(7.0);
    clipped.slot->Data16[static_cast<std::size_t>(spike)] = static_cast<std::uint16_t>(std::lround(top * 1000.0));
    testsupport::MarkRowWritten(*clipped.slot);
    ASSERT_TRUE(clipped.Open());
    const std::vector<int> events{0, clipped.At(3.0), clipped.At(6.0), spike, clipped.At(8.0), clipped.At(10.0)};
    EXPECT_NEAR(clipped.reading.Ceiling(), top * 1000.0, 1.0);
    for (double km : {3.0, 6.0}) {
        const judge::Peak p = clipped.reading.PeakAt(clipped.At(km), events);
        EXPECT_TRUE(p.clipped) << km;
        EXPECT_GT(p.heightDb, 2.0) << km;
    }
    EXPECT_FALSE(clipped.reading.PeakAt(spike, events).clipped);
    EXPECT_FALSE(clipped.reading.PeakAt(clipped.At(8.0), events).clipped);

    s.events = {{0.0, 0.0, -45.0}, {3.0, 0.5, -20.0}, {8.0, 0.3, -55.0}};
    SynthTrace one(s);
    ASSERT_TRUE(one.Open());
    EXPECT_TRUE(std::isinf(one.reading.Ceiling()));
    EXPECT_FALSE(one.reading.PeakAt(one.At(3.0), {0, one.At(3.0), one.At(8.0), one.At(10.0)}).clipped);
}

// ---- Planted faults in real traces' tables ----

double KmOf(const model::TraceRecord& r, std::int32_t pos) { return judge::PositionToKm(pos, r.IOR / 1e6); }

model::EventEntry* EventNear(model::TraceRecord& r, double km, double within) {
    for (int i = 0; i < r.EventCount; ++i)
        if (std::fabs(KmOf(r, r.Events[i].Position[0]) - km) <= within) return &r.Events[i];
    return nullptr;
}

model::EventEntry* EndEvent(model::TraceRecord& r) {
    for (int i = 0; i < r.EventCount; ++i)
        if (r.Events[i].EventType == judge::kEnd) return &r.Events[i];
    return nullptr;
}

void AddEvent(model::TraceRecord& r, double km, std::int32_t loss) {
    model::EventEntry e{};
    e.Position[0] = testsupport::KmToPosition(km, r.IOR / 1e6);
    e.SpliceLoss = loss;
    e.ReturnLoss = e.SpliceError = e.Height = model::kNoValue;
    int at = 0;
    while (at < r.EventCount && r.Events[at].Position[0] < e.Position[0]) ++at;
    for (int i = r.EventCount; i > at; --i) r.Events[i] = r.Events[i - 1];
    r.Events[at] = e;
    ++r.EventCount;
}

void DropEvent(model::TraceRecord& r, model::EventEntry* e) {
    if (!e) return;
    for (auto i = e - r.Events; i + 1 < r.EventCount; ++i) r.Events[i] = r.Events[i + 1];
    --r.EventCount;
}

struct Planted {
    const char* name;
    const char* file;  // below its folder
    std::size_t set;   // index in ThresholdSets()
    sweep::Alter alter;
    const char* why;          // part of what the verdict must say
    bool searchRight = true;  // the search's own table is right in that figure
};

// Runs each planted case: its verdict at its set is wrong for the planted
// figure, and where the search's own table is right in it, without the
// plant no such complaint stands there.
void ExpectFlagged(const std::filesystem::path& dir, const std::vector<Planted>& cases) {
    for (const Planted& c : cases) {
        const std::filesystem::path file = dir / c.file;
        sweep::CaseResult planted, plain;
        ASSERT_TRUE(sweep::RunRealFile(file, c.name, planted, c.alter)) << c.name;
        ASSERT_TRUE(sweep::RunRealFile(file, c.name, plain)) << c.name;
        ASSERT_LT(c.set, planted.bySet.size());
        const sweep::Verdict& v = planted.bySet[c.set];
        EXPECT_FALSE(v.right) << c.name;
        EXPECT_NE(v.why.find(c.why), std::string::npos) << c.name << ": " << v.why;
        if (c.searchRight)
            EXPECT_EQ(plain.bySet[c.set].why.find(c.why), std::string::npos)
                << c.name << ": " << plain.bySet[c.set].why;
    }
}

TEST(JudgeReal, PlantedFaultsInTheSamplesAreFlagged) {
    ExpectFlagged(
        testsupport::SamplesDir(),
        {
            // No reflection sends back more light than reached it.
            {"a front panel at +46.7 dB", "mjuenema__example.sor", 1,
             [](model::TraceRecord& r) {
                 AddEvent(r, 0.0, model::kNoValue);
                 r.Events[0].EventType = judge::kReflective;
                 r.Events[0].ReturnLoss = -46700;
             },
             "more light back than sent"},
            // Phantoms near the end, a pulse and a half and four
            // before it (100 ns): the trace runs on as fibre there.
            {"a 0.8 dB phantom 15 m before the end", "ql__pair_A_to_B_1550.sor", 1,
             [](model::TraceRecord& r) { AddEvent(r, KmOf(r, r.FiberEndPos) - 0.015, 800); }, "event 0.800 dB at"},
            {"a 1.0 dB phantom 40 m before the end", "ql__pair_A_to_B_1550.sor", 1,
             [](model::TraceRecord& r) { AddEvent(r, KmOf(r, r.FiberEndPos) - 0.040, 1000); }, "event 1.000 dB at"},
            // At a 99 dB end threshold the 5.6 dB step 67 m out, behind
            // the launch's recovery, is no table's event; the total still
            // holds it.
            {"otdr7's total without its unlisted step", "mjuenema__otdr7.sor", 6,
             [](model::TraceRecord& r) { r.TotalLoss = 500; }, "total 0.500 dB, the trace falls"},
            // demo_ab stores -50 dB for its front panel, whose peak over
            // the fibre after it gives -41.8 dB: the table is judged by
            // the trace's figure.
            {"demo_ab's front panel at -60 dB", "sid5432__demo_ab.sor", 0,
             [](model::TraceRecord& r) {
                 if (r.EventCount > 0) r.Events[0].ReturnLoss = 60000;
             },
             "reflectance -60.000 dB for stored event 1"},
            // A -15.7 dB reflective end listed as non-reflective (as
            // the search lists it at most sets).
            {"example4's reflective end without its reflectance", "JamesHarrison__example4-1310nm.sor", 4,
             [](model::TraceRecord& r) {
                 if (model::EventEntry* e = EndEvent(r)) e->ReturnLoss = model::kNoValue;
             },
             "listed non-reflective", false},
        });
}

// At a 99 dB end threshold no step ends the fibre: it ends where the
// trace meets the noise (the reflection at 536.8 m), not at the file's own
// end (its 15.3 m cord, which the file's 4 dB threshold gives).
TEST(JudgeReal, TheEndIsTheOneEachSetsThresholdGives) {
    sweep::CaseResult r;
    ASSERT_TRUE(sweep::RunRealFile(testsupport::SamplesDir() / "JamesHarrison__example5-1650nm.sor", "example5", r));
    const std::size_t set = 6;  // 9/20/99
    ASSERT_LT(set, r.bySet.size());
    EXPECT_EQ(r.bySet[set].why.find("end "), std::string::npos) << r.bySet[set].why;
    // Moved 20 m, that end is wrong.
    sweep::CaseResult moved;
    ASSERT_TRUE(sweep::RunRealFile(
        testsupport::SamplesDir() / "JamesHarrison__example5-1650nm.sor", "example5", moved,
        [](model::TraceRecord& t) { t.FiberEndPos += testsupport::KmToPosition(0.02, t.IOR / 1e6); }));
    EXPECT_NE(moved.bySet[set].why.find("end 556.8 m, the trace ends at 536"), std::string::npos)
        << moved.bySet[set].why;
}

// Figures a trace bears out, which an earlier reading called wrong:
// example's end is the second of two reflections 5.6 m apart (the first a
// -56 dB connector), its reflectance the stored -17.4 dB; CHYPTV0249's 1 km
// before its first connector is fibre (its stretch shorter than the 2.5 us
// pulse's dead zones leave room for), and its total the stored 21.37 dB;
// HOWLAN194's total holds the launch reel's connector at the zero offset;
// ELMMIL0009's front panel and connector peak at one level with rounded
// tops, which no receiver's ceiling holds; demo_ab's front panel gives
// -41.8 dB over the fibre after it, not the -50 it stores; past
// DNN1DNN20001's end the trace rests at the receiver's bottom between
// echoes: no fibre goes on.
TEST(JudgeReal, FiguresTheTraceBearsOutAreNotCalledWrong) {
    enum Dir { kSamples, kReal, kExtra };
    struct Case {
        const char* file;
        Dir dir;
        std::size_t set;    // a verdict at that set, or the notes (npos)
        const char* wrong;  // what the judge must not say
    };
    const std::size_t notes = std::string::npos;
    const std::vector<Case> cases{
        {"mjuenema__example.sor", kSamples, notes, "stored reflectance"},
        {"mjuenema__example.sor", kSamples, 0, "end's reflectance"},
        {"sid5432__demo_ab.sor", kSamples, 0, "for stored event 1 at 0.0 m"},
        {"lakeosoyoos/desktop/tests/fixtures/frnoreceivereel/CHYPTV0249.sor", kReal, notes, "stored total"},
        {"lakeosoyoos/desktop/tests/fixtures/refl/HOWLAN194_1550.sor", kReal, notes, "stored total"},
        {"lakeosoyoos/desktop/tests/fixtures/splice_A/ELMMIL0009_1550.sor", kReal, 0, "saturated stored event 2"},
        {"lakeosoyoos/desktop/tests/fixtures/shortspan_A/DNN1DNN20001.sor", kReal, 6, "end "},
        // A total the trace's fall bears out (1.38 dB), beside a stored
        // 1.25 dB the trace also allows.
        {"Ravskij/OTDRs/RFG1310НМ_2.sor", kReal, 0, "total "},
        // A 0.63 dB step with the next event five pulses on: read where its
        // fall is over, not on it.
        {"mooslerTxx/data/EXFO_FTB7400_1625_U.SOR", kReal, 0, "for stored event 2"},
        // A reflectance within 2 dB of the trace's own peak, 2.3 dB under
        // the stored one (the end at 120 km, near the noise)...
        {"iloveghq__File_030.sor", kExtra, 1, "for stored event 7"},
        // ... or of the stored one, where the trace's reading has only the
        // fibre after the reflection to stand on.
        {"lakeosoyoos/desktop/tests/fixtures/refl/HOWLAN194_1550.sor", kReal, 1, "for stored event 1 "},
        // Two stored events 0.02 m apart, one step on the trace.
        {"Ravskij__Modified_OTDR.sor", kExtra, 0, "missed stored event"},
    };
    for (const Case& c : cases) {
        if ((c.dir == kReal && sweep::RealTracesDir().empty()) ||
            (c.dir == kExtra && testsupport::ExtraSamplesDir().empty()))
            continue;
        const std::filesystem::path file = c.dir == kReal    ? sweep::RealTracesDir() / c.file
                                           : c.dir == kExtra ? testsupport::ExtraSamplesDir() / c.file
                                                             : testsupport::SamplesDir() / c.file;
        sweep::CaseResult r;
        ASSERT_TRUE(sweep::RunRealFile(file, c.file, r)) << c.file;
        if (c.set == notes)
            for (const std::string& n : r.notes) EXPECT_EQ(n.find(c.wrong), std::string::npos) << c.file << ": " << n;
        else {
            ASSERT_LT(c.set, r.bySet.size());
            EXPECT_EQ(r.bySet[c.set].why.find(c.wrong), std::string::npos) << c.file << ": " << r.bySet[c.set].why;
        }
    }
}

// File_030 gives no backscatter coefficient; its stored table's
// reflectances imply one against the trace's peaks (not against the heights
// a reader fills in with its usual coefficient), which fixes every
// reflectance the trace's peaks give.
TEST(JudgeReal, AReflectanceIsJudgedWhereTheStoredTableFixesTheBackscatter) {
    if (testsupport::ExtraSamplesDir().empty()) GTEST_SKIP() << testsupport::kNoExtraSamples;
    ExpectFlagged(testsupport::ExtraSamplesDir(),
                  {{"every reflectance -70 dB", "iloveghq__File_030.sor", 1,
                    [](model::TraceRecord& r) {
                        for (int i = 0; i < r.EventCount; ++i)
                            if (r.Events[i].ReturnLoss != model::kNoValue) r.Events[i].ReturnLoss = 70000;
                    },
                    "reflectance -70.000 dB"},
                   {"every reflectance 2.1 dB low, as the usual coefficient reads it", "iloveghq__File_030.sor", 1,
                    [](model::TraceRecord& r) {
                        for (int i = 0; i < r.EventCount; ++i)
                            if (r.Events[i].ReturnLoss != model::kNoValue) r.Events[i].ReturnLoss += 2100;
                    },
                    "for stored event 2 at 8.238 km"}});
}

// Long spans at 2.5 us: a total within 0.1 dB of the trace's fall (not 3 %
// of it), and a splice wherever its loss stands three of its errors clear
// of the threshold, near the noise too (KANLAN150's stored events at 103.6
// and 109.5 km, 0.19 and 0.13 dB, some 4 dB over the noise).
TEST(JudgeReal, LongSpansAreJudgedToTheirErrors) {
    if (sweep::RealTracesDir().empty()) GTEST_SKIP() << "needs real traces: set QL_REAL_TRACES to their folder";
    const char* kanlan = "lakeosoyoos/desktop/tests/fixtures/frsilentframe/KANLAN150_1550.sor";
    ExpectFlagged(sweep::RealTracesDir(),
                  {
                      {"KANLAN150's total of 22.30 dB", kanlan, 1, [](model::TraceRecord& r) { r.TotalLoss = 22300; },
                       "total 22.300 dB, stored 22.9"},
                      {"KANLAN150's splice at 109.5 km left out", kanlan, 5,
                       [](model::TraceRecord& r) { DropEvent(r, EventNear(r, 109.53, 0.3)); },
                       "missed stored event 14 at 109.531 km"},
                      {"KANLAN150's splice at 103.6 km read as 0.05 dB", kanlan, 5,
                       [](model::TraceRecord& r) {
                           if (model::EventEntry* e = EventNear(r, 103.56, 0.3)) e->SpliceLoss = 50;
                       },
                       "loss 0.050 dB for stored event 13 at 103.556 km"},
                      {"HOWLAN194's -15.5 dB end listed non-reflective",
                       "lakeosoyoos/desktop/tests/fixtures/refl/HOWLAN194_1550.sor", 4,
                       [](model::TraceRecord& r) {
                           if (model::EventEntry* e = EndEvent(r)) e->ReturnLoss = model::kNoValue;
                       },
                       "listed non-reflective", false},
                  });
}

}  // namespace
}  // namespace judge_real_test
