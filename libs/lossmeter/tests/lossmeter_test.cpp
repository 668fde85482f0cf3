/*
 * Checks the two marker measurements against synthetic traces whose attenuation, splice loss and
 * reflectance are known, so expected values come from formulas rather than stored numbers. The
 * fixture owns one record slot; a test describes a fibre, has it built into the slot and
 * registered, then measures through helpers that put the markers into the record and return a copy
 * of its result block. Building must come before any conversion from km to positions, since the
 * conversions read the spec kept by the last build. Losses and heights are compared in 0.001 dB
 * words, positions in units of 0.1 ns round-trip time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/workspace.h"
#include "libs/lossmeter/lossmeter.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/synthetic_trace.h"

using model::kNoValue;
using testsupport::SynthEvent;
using testsupport::SynthSpec;

namespace {

// Marker places in the index order of the measurement's array, "*" first and V last, not in their
// order along the fibre.
struct Markers {
    double star, x1, x2, x3, x4, v;  // km
};

class LossMeterTest : public ::testing::Test {
protected:
    // The measurement finds a record by its address, so a new slot counts as unregistered until
    // Register has run for it.
    void SetUp() override {
        tracestore::d_ini_commem();
        slot_ = std::make_unique<model::TraceSlot>();
    }

    model::TraceRecord& Rec() { return slot_->Rec; }

    // Keeps the spec as well as the trace, because Pos, Km and CleanFibreOrl take index of
    // refraction, point step and attenuation from it.
    void Build(const SynthSpec& spec) {
        spec_ = spec;
        testsupport::BuildSyntheticTrace(spec, *slot_);
        Register();
    }

    // Hands over the addresses of the record and both data buffers, so the slot has to stay in
    // place while a test measures. The function returns void because ASSERT_EQ requires it.
    void Register() {
        ASSERT_EQ(tracestore::d_SetAddr5183(model::kSlotCur, &slot_->Rec, slot_->Data16.data(), slot_->Data32.data()),
                  0);
    }

    // A position on the point grid nearest to a distance.
    std::int32_t Pos(double km) const {
        const std::int32_t p = testsupport::KmToPosition(km, spec_.ior);
        // The cast keeps the fraction that lround needs. With a step of 100, position 249 gives
        // 2.49 and lands on 200, while 250 gives 2.5 and lands on 300.
        return static_cast<std::int32_t>(std::lround(static_cast<double>(p) / spec_.pointStep)) * spec_.pointStep;
    }

    // One position unit is 0.1 ns there and back. At 3e8 m/s that is 0.015 m one way in vacuum, or
    // 1.5e-5 km, divided by the index of refraction.
    double Km(std::int32_t pos) const { return pos * 1.5 / spec_.ior * 1e-5; }

    // Measures as the program does: the record's own markers and result block.
    model::SpliceResultBlock Splice(int method, const std::int32_t (&m)[6]) {
        // The parameter is a reference to an array, so sizeof covers the six markers; with a plain
        // pointer parameter it would be the size of a pointer.
        std::memcpy(Rec().Markers, m, sizeof m);
        Rec().LossMethod = static_cast<std::int16_t>(method);
        // Markers and result block both lie inside the record being measured, which the routine
        // must cope with. A non-void function cannot use ASSERT, hence EXPECT.
        EXPECT_EQ(lossmeter::MeasSpliceReturn(Rec().LossMethod, Rec().Markers, Rec(), Rec().SpliceResult),
                  lossmeter::kOk);
        // Returned by value, so a later measurement on the same record does not change a result a
        // test still holds.
        return Rec().SpliceResult;
    }
    model::SpliceResultBlock Splice(int method, const Markers& k) {
        const std::int32_t m[6] = {Pos(k.star), Pos(k.x1), Pos(k.x2), Pos(k.x3), Pos(k.x4), Pos(k.v)};
        return Splice(method, m);
    }

    // Takes the markers left to right, X1 then "*", but stores "*" at index 0. The other four stay
    // kNoValue because this measurement reads only the first two.
    model::LossResultBlock Loss(int method, std::int32_t x1, std::int32_t star, double gridStep = 0.0) {
        const std::int32_t m[6] = {star, x1, kNoValue, kNoValue, kNoValue, kNoValue};
        std::memcpy(Rec().Markers, m, sizeof m);
        EXPECT_EQ(lossmeter::MeasLossTORL(method, Rec().Markers, Rec(), Rec().LossResult, gridStep), lossmeter::kOk);
        return Rec().LossResult;
    }

    // Analytic total return loss (dB) of a clean fibre from a to b for the
    // power launched at a: the Rayleigh backscatter integrated over the
    // round-trip time, 10^(B/10) * integral of 10^(-2 alpha t / 10) dt.
    double CleanFibreOrl(std::int32_t a, std::int32_t b) const {
        // A km holds ior * 1e5 / 1.5 positions of 0.1 ns each. With an index of 1.5 that makes
        // 10000 ns.
        const double nsPerKm = 1e4 * spec_.ior / 1.5;  // round-trip ns per one-way km
        const double alphaPerNs = spec_.attenDbPerKm / nsPerKm;
        const double lossDb = spec_.attenDbPerKm * Km(b - a);
        // Closed form of the integral; it divides by the attenuation, which therefore must not be
        // zero. For 10 km at 0.2 dB/km the one-way loss is 2 dB and the numerator 1 - 10^-0.4,
        // about 0.60.
        const double integral =
            (1.0 - std::pow(10.0, -2.0 * lossDb / 10.0)) / (2.0 * alphaPerNs * std::log(10.0) / 10.0);
        return -10.0 * std::log10(std::pow(10.0, spec_.backscatterCoefDb / 10.0) * integral);
    }

    SynthSpec spec_;
    std::unique_ptr<model::TraceSlot> slot_;
};

// 12 km of fibre without an end, a splice at 5 km; starting at 40 dB a
// peak up to about 25 dB high stays below full scale.
SynthSpec SpliceSpec(double reflectanceDb = 0.0) {
    SynthSpec s;
    s.fiberEndKm = 0.0;
    s.startLevelDb = 40.0;
    // Position in km, loss in dB, reflectance in dB. The default reflectance of 0 stands for a
    // splice without a peak. The level just before it is 40 - 5 * 0.2 = 39 dB, which leaves 26 dB
    // up to full scale at 65 dB.
    s.events = {SynthEvent{5.0, 0.3, reflectanceDb}};
    return s;
}

// Both line sections keep 0.1 km away from the splice, so neither contains the step. V lies 20 m
// after "*" and before X3, which limits the peak search to the event itself.
const Markers kAroundSplice{5.0, 3.0, 4.9, 5.1, 7.0, 5.02};

TEST_F(LossMeterTest, StepOfASpliceOnASlope) {
    Build(SpliceSpec());
    for (int method : {lossmeter::kLossLSA, lossmeter::kLoss2PA}) {
        SCOPED_TRACE(method);
        const model::SpliceResultBlock r = Splice(method, kAroundSplice);
        EXPECT_NEAR(r.SpliceLoss, 300, 1);
        // Computed from the rounded marker positions, not from the nominal 1.9 km, so grid
        // rounding does not count as an error. The result is about 0.2 * 1.9 * 1000 = 380.
        const double x12 = 0.2 * Km(Pos(4.9) - Pos(3.0)) * 1000;
        const double x34 = 0.2 * Km(Pos(7.0) - Pos(5.1)) * 1000;
        EXPECT_NEAR(r.LossX1X2, x12, 2);
        EXPECT_NEAR(r.LossX3X4, x34, 2);
        EXPECT_EQ(r.BoundFlag, 0);
    }
}

TEST_F(LossMeterTest, LeastSquaresStaysCloseOnNoise) {
    for (unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        SynthSpec s = SpliceSpec();
        s.noiseSigmaDb = 0.05;
        s.seed = seed;
        Build(s);
        // Only least squares is held to 0.01 dB here, a fifth of the noise on a single point,
        // because the fit averages over the section. The two-point technique takes the noise at
        // its markers straight into the loss.
        EXPECT_NEAR(Splice(lossmeter::kLossLSA, kAroundSplice).SpliceLoss, 300, 10);
    }
}

TEST_F(LossMeterTest, ReturnLossFromPeakHeight) {
    for (double refl : {-35.0, -45.0, -55.0}) {
        SCOPED_TRACE(refl);
        Build(SpliceSpec(refl));
        for (int method : {lossmeter::kLossLSA, lossmeter::kLoss2PA}) {
            SCOPED_TRACE(method);
            const model::SpliceResultBlock r = Splice(method, kAroundSplice);
            // The expected height is derived from the reflectance, the opposite direction to the
            // routine, which goes from height to return loss. For tall peaks 10 dB more
            // reflectance adds only about 5 dB of height, as the trace shows half the round-trip
            // change.
            const double h = testsupport::PeakHeightDb(refl, spec_.backscatterCoefDb, spec_.pulseNs);
            EXPECT_NEAR(r.Height, h * 1000, 5);
            // Return loss is reflectance with the sign turned: -45 dB has to read 45000.
            EXPECT_NEAR(r.ReturnLoss, -refl * 1000, 100);
            EXPECT_EQ(r.BoundFlag, 0);
            EXPECT_NEAR(r.SpliceLoss, 300, 2);
        }
    }
}

TEST_F(LossMeterTest, SaturatedOrCutPeakIsABound) {
    // -20 dB stands 20 dB over a backscatter of 59 dB: clipped at 65 dB.
    SynthSpec high = SpliceSpec(-20.0);
    high.startLevelDb = 60.0;
    Build(high);
    model::SpliceResultBlock r = Splice(lossmeter::kLossLSA, kAroundSplice);
    EXPECT_EQ(r.BoundFlag, 1);
    // The clipped height is the room between full scale and the extrapolated backscatter: 65 - (60
    // - 1) = 6 dB, so about 6000 instead of 20000.
    EXPECT_NEAR(r.Height, (65.0 - (60.0 - 0.2 * Km(Pos(5.0)))) * 1000, 5);
    EXPECT_NE(r.ReturnLoss, kNoValue);
    EXPECT_GT(r.ReturnLoss, 20000);  // the true 20 dB lies below the bound

    // A peak marker past the last point: measured over what the trace holds.
    SynthSpec s = SpliceSpec(-45.0);
    s.events[0].km = 11.95;
    Build(s);
    // X3 and X4 coincide at the end, so there is no line after the event and no splice loss. The
    // return loss needs only the line before it, and V beyond the last point sets the bound flag.
    const std::int32_t m[6] = {Pos(11.95), Pos(10.0), Pos(11.9), Rec().EndPos, Rec().EndPos, Rec().EndPos + 5000};
    r = Splice(lossmeter::kLossLSA, m);
    EXPECT_EQ(r.BoundFlag, 1);
    // The peak itself lies within the data, so the value is still right although it is flagged as
    // a bound.
    EXPECT_NEAR(r.ReturnLoss, 45000, 100);
}

TEST_F(LossMeterTest, SpliceMarkersThatCannotBeMeasured) {
    Build(SpliceSpec(-45.0));
    const std::int32_t star = Pos(5.0), x1 = Pos(3.0), x2 = Pos(4.9), x3 = Pos(5.1), x4 = Pos(7.0), v = Pos(5.02),
                       step = spec_.pointStep;
    struct Case {
        const char* name;
        std::int32_t m[6];  // "*", X1, X2, X3, X4, V
        // Which results must exist. Height and return loss share the flag "peak", since this trace
        // has a coefficient and a real reflection.
        bool splice, peak, x12, x34;
    };
    // Each result depends on its own markers. Splice loss needs both lines and X2 <= "*" <= X3;
    // the peak needs the line before, X2 <= "*" and V not left of "*"; a section loss needs only
    // its own two markers. So X3 left of "*" costs the splice loss alone, while X1 = X2 also costs
    // the peak.
    const Case cases[] = {
        {"all missing", {kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue}, false, false, false, false},
        {"X1 = X2", {star, x2, x2, x3, x4, v}, false, false, false, true},
        {"X3 X4 one point apart", {star, x1, x2, x3, x3 + step / 2, v}, false, true, true, false},
        {"X2 right of *", {star, x1, star + step, x3, x4, v}, false, false, true, true},
        {"X3 left of *", {star, x1, x2, star - step, x4, v}, false, true, true, true},
        {"X4 left of X3", {star, x1, x2, x4, x3, v}, false, true, true, false},
        {"V left of *", {star, x1, x2, x3, x4, star - step}, true, false, true, true},
        {"* before the trace", {-1000, -3000, -2000, x3, x4, v}, false, false, false, true},
        {"* past the trace",
         {Rec().EndPos + step, x1, x2, Rec().EndPos + 2 * step, Rec().EndPos + 3 * step, Rec().EndPos + 4 * step},
         false,
         false,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const model::SpliceResultBlock r = Splice(lossmeter::kLossLSA, c.m);
        EXPECT_EQ(r.SpliceLoss != kNoValue, c.splice);
        EXPECT_EQ(r.Height != kNoValue, c.peak);
        EXPECT_EQ(r.ReturnLoss != kNoValue, c.peak);
        EXPECT_EQ(r.LossX1X2 != kNoValue, c.x12);
        EXPECT_EQ(r.LossX3X4 != kNoValue, c.x34);
        // The flag has no missing value of its own and stays 0 unless a peak was found.
        if (!c.peak) {
            EXPECT_EQ(r.BoundFlag, 0);
        }
    }
}

TEST_F(LossMeterTest, NoReturnLossWithoutPeakOrCoefficient) {
    Build(SpliceSpec(-45.0));
    // The height is a plain level difference and survives; only the conversion to return loss
    // needs the coefficient.
    Rec().BackscatterCoef = 0;
    model::SpliceResultBlock r = Splice(lossmeter::kLossLSA, kAroundSplice);
    EXPECT_EQ(r.ReturnLoss, kNoValue);
    EXPECT_NE(r.Height, kNoValue);

    // The peak range right after a plain step holds nothing above the backscatter.
    Build(SpliceSpec());
    // With "*" already past the 0.3 dB step, the highest point lies about 0.3 dB under the
    // extrapolated line. Then 10^(h/5) - 1 is negative and has no logarithm, so no return loss
    // results.
    r = Splice(lossmeter::kLossLSA, Markers{5.01, 3.0, 4.9, 5.1, 7.0, 5.02});
    EXPECT_LT(r.Height, 0);
    EXPECT_EQ(r.ReturnLoss, kNoValue);
}

TEST_F(LossMeterTest, LossAndReturnLossOfACleanFibre) {
    SynthSpec s;
    s.fiberEndKm = 0.0;
    Build(s);
    const std::int32_t a = Pos(1.0), b = Pos(11.0);
    for (int method : {lossmeter::kLossLSA, lossmeter::kLoss2PA}) {
        SCOPED_TRACE(method);
        const model::LossResultBlock r = Loss(method, a, b);
        EXPECT_EQ(r.Distance, b - a);
        EXPECT_NEAR(r.Loss, 0.2 * Km(b - a) * 1000, 2);
        EXPECT_NEAR(Km(b - a), 10.0, 0.001);
        EXPECT_EQ(r.TORLState, 1);
        // Levels are taken relative to the one at X1, so the trace's start level does not enter
        // the expected value.
        EXPECT_NEAR(r.TORL / 1000.0, CleanFibreOrl(a, b), 0.02);
    }
}

TEST_F(LossMeterTest, TotalReturnLossAddsReflections) {
    SynthSpec s;
    s.fiberEndKm = 0.0;
    s.startLevelDb = 40.0;
    // The event has no loss, so the backscatter runs on without a step and the clean-fibre formula
    // holds for the whole section.
    s.events = {SynthEvent{5.0, 0.0, -40.0}};
    Build(s);
    const std::int32_t a = Pos(1.0), b = Pos(9.0);
    const double backscatter = std::pow(10.0, -CleanFibreOrl(a, b) / 10.0);
    // Powers add as ratios, not in dB. The peak lies 4 km after X1, so its light loses 0.8 dB each
    // way: 10^-4 * 10^-0.16, about 6.9e-5.
    const double reflection = std::pow(10.0, -40.0 / 10.0) * std::pow(10.0, -2.0 * 0.2 * 4.0 / 10.0);
    const model::LossResultBlock r = Loss(lossmeter::kLossLSA, a, b);
    EXPECT_EQ(r.TORLState, 1);
    EXPECT_NEAR(r.TORL / 1000.0, -10.0 * std::log10(backscatter + reflection), 0.05);

    // A peak clipped at full scale makes the value a bound.
    s.startLevelDb = 60.0;
    s.events[0].reflectanceDb = -20.0;
    Build(s);
    const model::LossResultBlock sat = Loss(lossmeter::kLossLSA, a, b);
    EXPECT_EQ(sat.TORLState, 2);
    const double strong = std::pow(10.0, -20.0 / 10.0) * std::pow(10.0, -2.0 * 0.2 * 4.0 / 10.0);
    // Clipping removes reflected power from the sum, and less returned power means a higher return
    // loss than the true one.
    EXPECT_GT(sat.TORL / 1000.0, -10.0 * std::log10(backscatter + strong));  // an upper bound
}

TEST_F(LossMeterTest, LossMarkersThatCannotBeMeasured) {
    Build(SpliceSpec());
    const std::int32_t step = spec_.pointStep, end = Rec().EndPos;
    struct Case {
        const char* name;
        std::int32_t x1, star;
        std::int32_t distance;
    };
    // The distance is plain marker arithmetic and is expected even where the trace gives nothing,
    // negative for swapped markers; only a missing marker removes it. In the "one point" row the
    // section holds just X1's own point, too few for a line.
    const Case cases[] = {
        {"same place", 5000 * step, 5000 * step, 0},
        {"out of order", 5000 * step, 4000 * step, -1000 * step},
        {"one point", 5000 * step, 5000 * step + step / 2, step / 2},
        {"left of the trace", -step, 10 * step, 11 * step},
        {"right of the trace", end - 10 * step, end + step, 11 * step},
        {"missing marker", kNoValue, 10 * step, kNoValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int method : {lossmeter::kLossLSA, lossmeter::kLoss2PA}) {
            const model::LossResultBlock r = Loss(method, c.x1, c.star);
            EXPECT_EQ(r.Distance, c.distance);
            EXPECT_EQ(r.Loss, kNoValue);
            EXPECT_EQ(r.TORL, kNoValue);
            EXPECT_EQ(r.TORLState, 0);
        }
    }
    // Two neighbouring points are enough.
    EXPECT_NEAR(Loss(lossmeter::kLossLSA, 100 * step, 101 * step).Loss, 0, 2);
    // Loss comes from the line alone, so it remains when the total return loss cannot be scaled.
    Rec().BackscatterCoef = 0;
    const model::LossResultBlock r = Loss(lossmeter::kLossLSA, 100 * step, 200 * step);
    EXPECT_NE(r.Loss, kNoValue);
    EXPECT_EQ(r.TORLState, 0);
    EXPECT_EQ(r.TORL, kNoValue);
}

// X1 nearer "*" than the grid lets a user put it (closer than a grid step,
// after the last grid point before "*") stands where the grid had no room
// and reads no loss; the distance and the total return loss are still
// measured. X1 on that grid point reads the loss, "*" off the grid too (held
// at an event's start), and so does X1 a grid step or more before "*".
TEST_F(LossMeterTest, LossMarkersNearerThanTheGridAllowsReadNoLoss) {
    Build(SpliceSpec());
    const std::int32_t step = spec_.pointStep;
    const double grid = 50.0 * step;  // grid points at multiples of 50 data points
    struct Case {
        const char* name;
        std::int32_t x1, star;  // data points
        bool measured;
    };
    // For "*" at 1049 the last grid point before it is 1000, so X1 at 1000 counts although only 49
    // points away, and 1001 does not. For "*" at 1050, a grid point itself, the one before is
    // again 1000. X1 at 999 passes by distance alone, 51 points against a step of 50.
    const Case cases[] = {
        {"a grid step apart", 1000, 1050, true},
        {"on the grid point before an off-grid star", 1000, 1049, true},
        {"on the grid point before a star one point after it", 1000, 1001, true},
        {"after the grid point before an off-grid star", 1001, 1049, false},
        {"after the grid point before a star on the grid", 1001, 1050, false},
        {"farther than a grid step, off the grid", 999, 1050, true},
    };
    for (int method : {lossmeter::kLossLSA, lossmeter::kLoss2PA}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << method << ", " << c.name);
            const model::LossResultBlock r = Loss(method, c.x1 * step, c.star * step, grid);
            EXPECT_EQ(r.Distance, (c.star - c.x1) * step);
            EXPECT_EQ(r.TORLState, 1);
            // Measured again without a grid, and must match exactly, because the grid decides only
            // about the loss. This second call overwrites the record's result block; r is a copy
            // and keeps the first result.
            EXPECT_EQ(r.TORL, Loss(method, c.x1 * step, c.star * step).TORL);
            if (c.measured)
                EXPECT_NEAR(r.Loss, 0.2 * Km((c.star - c.x1) * step) * 1000, 2);
            else
                EXPECT_EQ(r.Loss, kNoValue);
        }
    }
}

// Two sampling segments with different point spacing: the section walks
// both and places each point by its own segment.
TEST_F(LossMeterTest, SectionsAcrossSamplingSegments) {
    model::TraceRecord& r = Rec();
    model::EmptyRecord(r);
    // Build is not used here, so the spec is reset by hand for the index of refraction read below.
    spec_ = SynthSpec{};
    r.HasWaveData = 1;
    r.PointCount = 10000;
    r.Sampling.SegmentCount = 2;
    r.Sampling.Segments[0] = {100.0, 0, 4999, 0, 499900};
    // The second segment starts 200 after the last position of the first, 499900, so its wider
    // spacing already applies across the joint.
    r.Sampling.Segments[1] = {200.0, 5000, 9999, 500100, 500100 + 4999 * 200};
    r.StartPos = 0;
    r.EndPos = r.Sampling.Segments[1].LastPos;
    r.PointStep = 100;
    r.BackscatterCoef = 80000;
    // Loss per metre divided by positions per metre. Rounding in the conversion does no harm, as
    // the same slope makes both the trace and the expected loss.
    const double dbPerPos = 0.2 / 1000 / testsupport::KmToPosition(0.001, spec_.ior);
    auto posOf = [&](int i) { return i < 5000 ? i * 100 : 500100 + (i - 5000) * 200; };
    for (int i = 0; i < 10000; ++i)
        slot_->Data16[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(std::lround((60.0 - dbPerPos * posOf(i)) * 1000));
    Register();
    // Positions 100000 and 1300100. Placing point 9000 by the first segment's spacing would put it
    // at 900000 and make the section a third too short.
    const std::int32_t a = posOf(1000), b = posOf(9000);
    for (int method : {lossmeter::kLossLSA, lossmeter::kLoss2PA}) {
        SCOPED_TRACE(method);
        EXPECT_NEAR(Loss(method, a, b).Loss, dbPerPos * (b - a) * 1000, 2);
    }
}

TEST_F(LossMeterTest, UnregisteredRecordIsLeftAlone) {
    Build(SpliceSpec());
    auto other = std::make_unique<model::TraceSlot>();
    // A fill pattern that is neither zero nor a plausible result makes any write to the blocks
    // show up in the comparison below.
    std::memset(&other->Rec.SpliceResult, 0x5A, sizeof other->Rec.SpliceResult);
    std::memset(&other->Rec.LossResult, 0x5A, sizeof other->Rec.LossResult);
    const model::SpliceResultBlock spliceBefore = other->Rec.SpliceResult;
    const model::LossResultBlock lossBefore = other->Rec.LossResult;
    const std::int32_t m[6] = {Pos(5.0), Pos(3.0), Pos(4.9), Pos(5.1), Pos(7.0), Pos(5.02)};
    EXPECT_NE(lossmeter::MeasSpliceReturn(0, m, other->Rec, other->Rec.SpliceResult), 0);
    EXPECT_NE(lossmeter::MeasLossTORL(0, m, other->Rec, other->Rec.LossResult, 0.0), 0);
    EXPECT_EQ(std::memcmp(&spliceBefore, &other->Rec.SpliceResult, sizeof spliceBefore), 0);
    EXPECT_EQ(std::memcmp(&lossBefore, &other->Rec.LossResult, sizeof lossBefore), 0);
    // Here the record is registered and only the markers are missing, which is refused with the
    // same result.
    EXPECT_NE(lossmeter::MeasSpliceReturn(0, nullptr, Rec(), Rec().SpliceResult), 0);
}

TEST_F(LossMeterTest, RecordWithoutUsablePointsGivesNoValues) {
    struct Case {
        const char* name;
        void (*spoil)(model::TraceRecord&);
    };
    const Case cases[] = {
        {"no waveform", [](model::TraceRecord& r) { r.HasWaveData = 0; }},
        {"no points", [](model::TraceRecord& r) { r.PointCount = 0; }},
        {"no segments", [](model::TraceRecord& r) { r.Sampling.SegmentCount = 0; }},
        {"too many segments", [](model::TraceRecord& r) { r.Sampling.SegmentCount = 101; }},
        {"zero interval", [](model::TraceRecord& r) { r.Sampling.Segments[0].Interval = 0.0; }},
        {"negative interval", [](model::TraceRecord& r) { r.Sampling.Segments[0].Interval = -98.0; }},
        {"segment before point 0", [](model::TraceRecord& r) { r.Sampling.Segments[0].FirstPoint = -5; }},
        {"end before start", [](model::TraceRecord& r) { r.EndPos = r.StartPos - 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for every row, so the damage of one case does not carry over to the next; the
        // spoiling has to follow the build, which writes the record.
        Build(SpliceSpec(-45.0));
        c.spoil(Rec());
        const std::int32_t m[6] = {Pos(5.0), Pos(3.0), Pos(4.9), Pos(5.1), Pos(7.0), Pos(5.02)};
        std::memcpy(Rec().Markers, m, sizeof m);
        // Called directly because the Splice helper expects kOk. The markers are good ones, so the
        // refusal comes from the record.
        EXPECT_EQ(lossmeter::MeasSpliceReturn(0, Rec().Markers, Rec(), Rec().SpliceResult), lossmeter::kNoPoints);
        const model::SpliceResultBlock& s = Rec().SpliceResult;
        for (std::int32_t v : {s.SpliceLoss, s.ReturnLoss, s.Height, s.LossX1X2, s.LossX3X4}) EXPECT_EQ(v, kNoValue);
        EXPECT_EQ(lossmeter::MeasLossTORL(0, Rec().Markers, Rec(), Rec().LossResult, 0.0), lossmeter::kNoPoints);
        EXPECT_EQ(Rec().LossResult.Loss, kNoValue);
        EXPECT_EQ(Rec().LossResult.TORLState, 0);
    }
}

}  // namespace
