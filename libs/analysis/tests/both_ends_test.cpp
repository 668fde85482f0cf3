// Both-ends combination: a fibre measured from its two ends, combined on the
// first trace's axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "model/rounding.h"
#include "model/trace_slots.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "registered_trace.h"

namespace fs = std::filesystem;
using analysis_test::RecordCopy;
using analysis_test::RegisteredTrace;
using model::kNoValue;
using testsupport::KmToPosition;
using testsupport::SynthSpec;

namespace {

constexpr int kA = 0, kB = 4, kBoth = 201;
using analysis_test::kIor;

// A 10 km fibre. At 4 km a splice of true loss 0.10 dB joins a fibre that
// backscatters more: seen from A the step is a 0.20 dB gainer, from B a
// 0.40 dB loss. At 7 km a reflective connector of 0.30 dB.
constexpr double kSpliceKm = 4.0, kSpliceDb = 0.10, kStepDb = 0.30;
constexpr double kConnKm = 7.0, kConnDb = 0.30;

// A splice of true loss trueDb at km whose backscatter step shows stepDb
// less from A and stepDb more from B.
struct Splice {
    double km, trueDb, stepDb;
};

SynthSpec Direction(bool fromB, const std::vector<Splice>& extra = {}) {
    SynthSpec s;
    s.ior = kIor;
    s.startLevelDb = 40.0;
    s.noiseFloorDb = 10.0;
    s.fiberEndKm = 10.0;
    s.noiseSigmaDb = 0.01;
    s.seed = fromB ? 7 : 3;
    auto place = [&](double km) { return fromB ? s.fiberEndKm - km : km; };
    s.events.push_back({place(kSpliceKm), fromB ? kSpliceDb + kStepDb : kSpliceDb - kStepDb, 0.0});
    s.events.push_back({place(kConnKm), kConnDb, -45.0});
    for (const Splice& x : extra) s.events.push_back({place(x.km), x.trueDb + (fromB ? x.stepDb : -x.stepDb), 0.0});
    return s;
}

double Km(std::int32_t pos) { return pos * 15.0 / (kIor * 1e6); }

int Near(const model::TraceRecord& r, double km, double tolKm) {
    int best = -1;
    for (int i = 0; i < r.EventCount; ++i) {
        const double d = std::fabs(Km(r.Events[i].Position[0]) - km);
        if (d <= tolKm && (best < 0 || d < std::fabs(Km(r.Events[best].Position[0]) - km))) best = i;
    }
    return best;
}

// The pair searched in slots 0 and 4, and the combined record seeded as the
// program seeds it: a copy of A, kind 1, ending at A's fibre end.
struct Pair {
    explicit Pair(const std::vector<Splice>& extra = {}) {
        tracestore::d_ini_commem();
        a.Build(Direction(false, extra));
        b.Build(Direction(true, extra));
        a.Register();
        b.Register();
        both.Register();
    }
    void Search() {
        ASSERT_EQ(a.Search(), analysis::kOk);
        ASSERT_EQ(b.Search(), analysis::kOk);
        ASSERT_NE(a.Rec().FiberEndPos, kNoValue);
        Seed(both.Rec());
    }
    void Seed(model::TraceRecord& out) {
        model::CopyWaveInfo(out, a.Rec());
        out.FileKind = 1;
        out.EndPos = a.Rec().FiberEndPos;
    }
    RegisteredTrace a{kA}, b{kB}, both{kBoth};
};

double MeanLevel(const std::uint16_t* row, const model::TraceRecord& r, double fromKm, double toKm) {
    const int i0 = model::PosToPointIndex(r, KmToPosition(fromKm, kIor));
    const int i1 = model::PosToPointIndex(r, KmToPosition(toKm, kIor));
    double sum = 0;
    for (int i = i0; i <= i1; ++i) sum += row[i];
    return sum / (i1 - i0 + 1) / 1000.0;
}

TEST(BothEnds, TrueSpliceLossWhereOneDirectionSeesAGainer) {
    Pair p;
    p.Search();
    const model::TraceRecord& A = p.a.Rec();
    const int gainer = Near(A, kSpliceKm, 0.05);
    ASSERT_GE(gainer, 0);
    ASSERT_EQ(A.Events[gainer].EventType, analysis::kGainer);

    ASSERT_EQ(analysis::a_WaveBothExe(kA, kB, kBoth), analysis::kBothOk);
    model::TraceRecord& both = p.both.Rec();
    both.FiberEndPos = both.EndPos;
    ASSERT_EQ(analysis::a_AutoBothExe(kA, kB, kBoth), analysis::kBothOk);

    // The combined waveform shows the true step, not the gainer.
    EXPECT_EQ(both.EndPos, A.FiberEndPos);
    EXPECT_EQ(both.PointCount, model::PosToPointIndex(A, A.FiberEndPos) + 1);
    const std::uint16_t* row = p.both.slot->Data16.data();
    const double step = MeanLevel(row, both, 3.6, 3.9) - MeanLevel(row, both, 4.1, 4.4) - 0.2 * 0.5;
    EXPECT_NEAR(step, kSpliceDb, 0.02);

    // Splice, connector, end.
    ASSERT_EQ(both.EventCount, 3);
    const model::EventEntry& splice = both.Events[0];
    EXPECT_NEAR(Km(splice.Position[0]), kSpliceKm, 0.02);
    EXPECT_NEAR(splice.SpliceLoss / 1000.0, kSpliceDb, 0.02);
    EXPECT_EQ(splice.EventType, analysis::kNonReflective);
    const model::EventEntry& conn = both.Events[1];
    EXPECT_NEAR(Km(conn.Position[0]), kConnKm, 0.02);
    EXPECT_NEAR(conn.SpliceLoss / 1000.0, kConnDb, 0.02);
    EXPECT_EQ(conn.EventType, analysis::kReflective);
    const model::EventEntry& end = both.Events[2];
    EXPECT_EQ(end.EventType, analysis::kFiberEnd);
    EXPECT_EQ(end.Position[0], both.EndPos);
    EXPECT_EQ(both.FiberEndPos, both.EndPos);
    // 2 dB of fibre, the splice and the connector: the mean of the two
    // directions' totals.
    EXPECT_NEAR(both.TotalLoss / 1000.0, 2.0 + kSpliceDb + kConnDb, 0.05);
    EXPECT_NEAR(both.TotalLoss, 0.5 * (A.TotalLoss + p.b.Rec().TotalLoss), 20.0);

    // A report run combines the events without the waveform step; the
    // table is the same.
    RegisteredTrace report(15);
    p.Seed(report.Rec());
    ASSERT_EQ(analysis::a_AutoBothExe(kA, kB, 15), analysis::kBothOk);
    ASSERT_EQ(report.Rec().EventCount, both.EventCount);
    for (int i = 0; i < both.EventCount; ++i) {
        EXPECT_EQ(report.Rec().Events[i].Position[0], both.Events[i].Position[0]);
        EXPECT_EQ(report.Rec().Events[i].SpliceLoss, both.Events[i].SpliceLoss);
        EXPECT_EQ(report.Rec().Events[i].CumLoss, both.Events[i].CumLoss);
    }
    EXPECT_EQ(report.Rec().TotalLoss, both.TotalLoss);
}

// A splice between unlike fibres that one direction sees below its splice
// threshold and the other well above it: the table holds it once, at the
// mean of both directions (its true loss), not at the one direction's loss;
// and the total stays the mean of the two directions' totals.
TEST(BothEnds, EventSeenFromOneEndOnlyGetsTheMeanOfBothDirections) {
    struct Case {
        const char* what;
        double stepDb;  // A sees 0.15 - step, B 0.15 + step
        bool seenFromA;
    };
    constexpr double kKm = 5.5, kTrue = 0.15;
    for (const Case& c : {Case{"seen from B only", 0.12, false}, Case{"seen from A only", -0.12, true}}) {
        SCOPED_TRACE(c.what);
        Pair p({{kKm, kTrue, c.stepDb}});
        p.Search();
        ASSERT_EQ(Near(p.a.Rec(), kKm, 0.05) >= 0, c.seenFromA);
        ASSERT_EQ(Near(p.b.Rec(), 10.0 - kKm, 0.05) >= 0, !c.seenFromA);

        ASSERT_EQ(analysis::a_AutoBothExe(kA, kB, kBoth), analysis::kBothOk);
        const model::TraceRecord& both = p.both.Rec();
        ASSERT_EQ(both.EventCount, 4);
        const int at = Near(both, kKm, 0.02);
        ASSERT_EQ(at, 1);
        EXPECT_NEAR(both.Events[at].SpliceLoss / 1000.0, kTrue, 0.02);
        EXPECT_EQ(both.Events[at].EventType, analysis::kNonReflective);
        EXPECT_NEAR(both.Events[0].SpliceLoss / 1000.0, kSpliceDb, 0.02);
        EXPECT_NEAR(both.Events[2].SpliceLoss / 1000.0, kConnDb, 0.02);
        EXPECT_NEAR(both.TotalLoss, 0.5 * (p.a.Rec().TotalLoss + p.b.Rec().TotalLoss), 20.0);
        EXPECT_NEAR(both.TotalLoss / 1000.0, 2.0 + kSpliceDb + kTrue + kConnDb, 0.05);
    }
}

// Every refusal leaves the combined slot as it was, and both routines give
// the same code.
TEST(BothEnds, RefusalsLeaveTheCombinedSlotAlone) {
    struct Case {
        const char* what;
        std::function<void(Pair&)> spoil;
        int slotA, slotB;
        int code;
    };
    const std::vector<Case> cases = {
        {"B not registered", [](Pair&) { tracestore::d_SetAddr5183(kB, nullptr, nullptr, nullptr); }, kA, kB,
         analysis::kBothNoMemory},
        {"same trace twice", [](Pair&) {}, kA, kA, analysis::kBothWrongPair},
        {"other wavelength", [](Pair& p) { p.b.Rec().Wavelength = 1310; }, kA, kB, analysis::kBothWrongPair},
        {"end beyond A", [](Pair& p) { p.both.Rec().EndPos = p.a.Rec().EndPos + 10 * p.a.Rec().PointStep; }, kA, kB,
         analysis::kBothNoFiberEnd},
        {"end at A's zero offset", [](Pair& p) { p.both.Rec().EndPos = p.a.Rec().ZeroOffset; }, kA, kB,
         analysis::kBothNoFiberEnd},
        {"no end", [](Pair& p) { p.both.Rec().EndPos = kNoValue; }, kA, kB, analysis::kBothNoFiberEnd},
        {"B too short for the fibre", [](Pair& p) { p.b.Rec().ZeroOffset = KmToPosition(5.0, kIor); }, kA, kB,
         analysis::kBothNoFiberEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pair p;
        p.Search();
        c.spoil(p);
        const RecordCopy before(p.both.Rec());
        const auto row = std::make_unique<model::PointRow16>(p.both.slot->Data16);
        EXPECT_EQ(analysis::a_WaveBothExe(c.slotA, c.slotB, kBoth), c.code);
        EXPECT_EQ(analysis::a_AutoBothExe(c.slotA, c.slotB, kBoth), c.code);
        EXPECT_TRUE(before.Same(p.both.Rec()));
        EXPECT_TRUE(*row == p.both.slot->Data16);
    }
}

bool Read(const fs::path& dir, const char* name, RegisteredTrace& t) {
    return analysis_test::ReadInto(t, dir, name) == 0;
}

double KmOf(const model::TraceRecord& r, std::int32_t pos) { return pos * 15.0 / r.IOR; }

int NearKm(const model::TraceRecord& r, double km, double tolKm) {
    int best = -1;
    for (int i = 0; i < r.EventCount; ++i) {
        const double d = std::fabs(KmOf(r, r.Events[i].Position[0]) - km);
        if (d <= tolKm && (best < 0 || d < std::fabs(KmOf(r, r.Events[best].Position[0]) - km))) best = i;
    }
    return best;
}

// The loss trace `from` shows at `pos` of its own axis, measured there as a
// fixed event between its own events (in a copy, registered as slot 7).
std::int32_t LossAtFixedPoint(const RegisteredTrace& from, std::int32_t pos) {
    RegisteredTrace t(7);
    *t.slot = *from.slot;
    t.Register();
    model::TraceRecord& r = t.Rec();
    if (r.EventCount >= model::kMaxEvents) return kNoValue;
    int at = 0;
    while (at < r.EventCount && r.Events[at].Position[0] < pos) ++at;
    std::copy_backward(r.Events + at, r.Events + r.EventCount, r.Events + r.EventCount + 1);
    model::EventEntry& e = r.Events[at];
    e = model::EventEntry{};
    e.EventType = analysis::kNonReflective;
    for (std::int32_t& p : e.Position) p = pos;
    ++r.EventCount;
    r.FixedEvents = 1;
    if (t.Search() != analysis::kOk) return kNoValue;
    for (int i = 0; i < r.EventCount; ++i)
        if (r.Events[i].Position[0] == pos) return r.Events[i].SpliceLoss;
    return kNoValue;
}

// Every event of the combined table that one direction alone shows (away
// from the fibre's two ends) carries the mean of that direction's loss and
// the loss the other trace shows where the event lies on it. The count of
// such events.
int ExpectOneSidedEventsAtTheMean(const RegisteredTrace& a, const RegisteredTrace& b, const model::TraceRecord& both) {
    const model::TraceRecord &A = a.slot->Rec, &B = b.slot->Rec;
    const double end = both.FiberEndPos, zeroA = A.ZeroOffset, zeroB = B.ZeroOffset;
    const double scale = static_cast<double>(B.IOR) / A.IOR;
    const double tol = std::max(3.0 * A.PointStep, 20.0 * A.PulseWidth) + 1e-3 * (end - zeroA);
    auto near = [&](const model::TraceRecord& r, double pos) {
        for (int i = 0; i < r.EventCount; ++i)
            if (r.Events[i].EventType != analysis::kFiberEnd && std::fabs(r.Events[i].Position[0] - pos) <= tol)
                return i;
        return -1;
    };
    int oneSided = 0;
    for (int i = 0; i + 1 < both.EventCount; ++i) {
        const model::EventEntry& e = both.Events[i];
        const double x = e.Position[0];
        if (x <= zeroA + tol || x >= end - tol) continue;
        const std::int32_t onB = model::RoundToInt32(zeroB + (end - x) * scale);
        const int ia = near(A, x), ib = near(B, onB);
        if ((ia >= 0) == (ib >= 0)) continue;
        SCOPED_TRACE(KmOf(both, e.Position[0]));
        ++oneSided;
        const std::int32_t own = ia >= 0 ? A.Events[ia].SpliceLoss : B.Events[ib].SpliceLoss;
        const std::int32_t other = ia >= 0 ? LossAtFixedPoint(b, onB) : LossAtFixedPoint(a, e.Position[0]);
        EXPECT_NE(other, kNoValue);
        if (other != kNoValue) {
            EXPECT_NEAR(e.SpliceLoss, 0.5 * (own + other), 5.0);
        }
    }
    return oneSided;
}

// A pair read from its files, combined on A's axis: the splice `aKm` from
// A is the one `bKm` from B, and the two directions' losses are averaged;
// so are those of the events only one direction shows (`oneSided` of
// them at least).
void CombinePairAtSplice(const fs::path& fileA, const fs::path& fileB, double spanKm, double aKm, double bKm,
                         int oneSided = 0) {
    tracestore::d_ini_commem();
    RegisteredTrace a(kA), b(kB), both(kBoth);
    ASSERT_TRUE(Read(fileA.parent_path(), fileA.filename().c_str(), a));
    ASSERT_TRUE(Read(fileB.parent_path(), fileB.filename().c_str(), b));
    ASSERT_NE(model::IsBothEndsPair(a.Rec(), b.Rec()), 0);
    ASSERT_NE(a.Rec().FiberEndPos, kNoValue);
    model::CopyWaveInfo(both.Rec(), a.Rec());
    both.Rec().FileKind = 1;
    both.Rec().EndPos = a.Rec().FiberEndPos;

    ASSERT_EQ(analysis::a_WaveBothExe(kA, kB, kBoth), analysis::kBothOk);
    both.Rec().FiberEndPos = both.Rec().EndPos;
    ASSERT_EQ(analysis::a_AutoBothExe(kA, kB, kBoth), analysis::kBothOk);
    const model::TraceRecord& r = both.Rec();
    EXPECT_NEAR(KmOf(r, r.FiberEndPos), spanKm, 0.05);
    EXPECT_EQ(r.Events[r.EventCount - 1].EventType, analysis::kFiberEnd);
    // The overall loss is the mean of the two directions' totals.
    EXPECT_NEAR(r.TotalLoss, 0.5 * (a.Rec().TotalLoss + b.Rec().TotalLoss), 20.0);

    const int ia = NearKm(a.Rec(), aKm, 0.1);
    const int ib = NearKm(b.Rec(), bKm, 0.1);
    ASSERT_GE(ia, 0);
    ASSERT_GE(ib, 0);
    const double expected = 0.5 * (a.Rec().Events[ia].SpliceLoss + b.Rec().Events[ib].SpliceLoss);
    // One combined event there, carrying both directions.
    int there = 0, at = -1;
    for (int i = 0; i < r.EventCount; ++i)
        if (std::fabs(KmOf(r, r.Events[i].Position[0]) - aKm) <= 0.2) {
            ++there;
            at = i;
        }
    ASSERT_EQ(there, 1);
    EXPECT_NEAR(r.Events[at].SpliceLoss, expected, 1.0);
    EXPECT_EQ(r.Events[at].Position[0], a.Rec().Events[ia].Position[0]);
    EXPECT_GE(ExpectOneSidedEventsAtTheMean(a, b, r), oneSided);

    // The fibre's attenuation reads the same along the combined trace as
    // along A: the sections are measured clear of B's reflections, which
    // the turn-round puts just before each reflective event.
    std::vector<double> perKmA;
    for (int i = 0; i < a.Rec().EventCount; ++i) {
        const model::EventEntry& e = a.Rec().Events[i];
        if (e.SectionLength > 0 && KmOf(a.Rec(), e.SectionLength) >= 0.5)
            perKmA.push_back(e.SectionLoss / 1000.0 / KmOf(a.Rec(), e.SectionLength));
    }
    ASSERT_FALSE(perKmA.empty());
    std::sort(perKmA.begin(), perKmA.end());
    const double typical = perKmA[perKmA.size() / 2];
    for (int i = 0; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        if (e.SectionLength <= 0 || KmOf(r, e.SectionLength) < 0.5) continue;
        SCOPED_TRACE(KmOf(r, e.Position[0]));
        EXPECT_NEAR(e.SectionLoss / 1000.0 / KmOf(r, e.SectionLength), typical, 0.03);
    }
}

// The project's pair of one 12 km span: the splice between unlike fibres
// 5 km from A, a gainer from A and a loss from B, gets its true 0.12 dB.
TEST(BothEnds, SamplePairMatchesTheSpliceFromBothEnds) {
    const fs::path dir = testsupport::SamplesDir();
    CombinePairAtSplice(dir / "ql__pair_A_to_B_1550.sor", dir / "ql__pair_B_to_A_1550.sor", 12.0, 5.0, 7.0);
}

// The public pair of one 69.5 km span: the splice 12.716 km from A is the
// one 56.85 km from B; several small splices show from one end only.
TEST(BothEnds, PublicPairMatchesTheSpliceFromBothEnds) {
    const fs::path a = testsupport::ExtraSample("lakeosoyoos__ELMMIL0001_1550.sor");
    if (a.empty()) GTEST_SKIP() << testsupport::kNoExtraSamples;
    CombinePairAtSplice(a, testsupport::ExtraSample("lakeosoyoos__MILELM0001_1550.sor"), 69.55, 12.716, 56.85, 3);
}

}  // namespace
