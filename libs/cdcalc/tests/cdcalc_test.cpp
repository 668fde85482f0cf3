/*
 * Checks the fit, the calls on the registered set, the unit conversions and the graph against
 * known curves and values. The CdFit tests pass points straight to FitDelays and read the result
 * with Evaluate, touching no shared state. The CdLibrary fit test and the CdGraph test register
 * records through SyntheticSet and then use the a_ calls, whose state outlives a test, so each
 * sets up its own records and selections first. A SyntheticSet must stay alive while calls read
 * its records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "libs/cdcalc/cdcalc.h"
#include "libs/tracestore/tracestore.h"
#include "model/trace_record.h"

using namespace cdcalc;

namespace {

constexpr double kWavelengths[4] = {1310.0, 1383.0, 1490.0, 1550.0};

// Standard fibre: delay b*wl^2 + c*wl^-2 with zero dispersion at 1310 nm and
// slope 0.092 ps/(nm^2 km) there (b = S0/8, c = b*wl0^4).
constexpr double kB = 0.092 / 8.0;
// Setting 2*b*wl - 2*c/wl^3 to zero at 1310 nm gives c = b*1310^4. The slope there is 2*b +
// 6*c/wl^4 = 8*b, hence the division by 8 in kB.
const double kC = kB * std::pow(1310.0, 4);
double SmfDelay(double wl) { return kB * wl * wl + kC / (wl * wl); }
double SmfDispersion(double wl) { return 2.0 * kB * wl - 2.0 * kC / (wl * wl * wl); }

// Four members registered with the data library: a 50 km fibre whose
// fibre-end markers lie where the delays put them, rounded to whole positions.
struct SyntheticSet {
    // Owns the records whose raw addresses are registered below. Moving a unique_ptr leaves its
    // record in place, so the addresses hold while the vector grows.
    std::vector<std::unique_ptr<model::TraceRecord>> Recs;

    explicit SyntheticSet(double (*delay)(double), int reference = 0) {
        tracestore::d_ini_commem();
        tracestore::dg_cdSelectWavelenNo(reference, 1);
        constexpr double kIor = 1.4685;
        constexpr double kLengthCm = 5.0e6;
        constexpr double kZero = 1000;
        // 5,000,000 cm * 1.4685 / 1.5 = 4,895,000 positions. One position is 1.5 cm of light
        // travel in vacuum, about 50 ps.
        const double refPositions = kLengthCm * kIor / 1.5;
        const double refPs = refPositions * 1.5 / 29979245800.0 * 1e12;
        for (int i = 0; i < 4; ++i) {
            auto rec = std::make_unique<model::TraceRecord>();
            rec->Wavelength = static_cast<std::int32_t>(kWavelengths[i]);
            rec->ActualWavelength = static_cast<std::int32_t>(kWavelengths[i] * 1000.0);
            rec->IOR = static_cast<std::int32_t>(kIor * 1000000.0);
            rec->ZeroOffset = static_cast<std::int32_t>(kZero);
            rec->DispOn = 1;
            // The reference member ends at exactly refPs; the others are shifted by their delay
            // difference in ps/km times 50 km. A constant added to the delay curve therefore
            // cancels out.
            const double ps = refPs + (delay(kWavelengths[i]) - delay(kWavelengths[reference])) * 50.0;
            rec->Markers[0] = static_cast<std::int32_t>(std::lround(ps * 1e-12 * 29979245800.0 / 1.5 + kZero));
            tracestore::d_SetAddr5183(i, rec.get(), nullptr, nullptr);
            Recs.push_back(std::move(rec));
        }
    }
};

}  // namespace

TEST(CdFit, SmfRecoversTheSellmeierCurveExactly) {
    double delay[4];
    // The added 123 exercises the constant term, which SmfDelay lacks. Four points for three
    // coefficients still agree exactly because they lie on one curve.
    for (int i = 0; i < 4; ++i) delay[i] = SmfDelay(kWavelengths[i]) + 123.0;
    Fit fit;
    ASSERT_TRUE(FitDelays(0, kWavelengths, delay, 4, fit));
    double coef[5];
    CoefficientsNm(fit, coef);
    EXPECT_NEAR(coef[0], 123.0, 1e-6);
    // Compared as a ratio because the sizes differ so much: b is 0.0115 and c about 3.4e10, so one
    // absolute tolerance could not serve both.
    EXPECT_NEAR(coef[1] / kB, 1.0, 1e-9);
    EXPECT_NEAR(coef[2] / kC, 1.0, 1e-9);
    EXPECT_EQ(coef[3], 0.0);
    double zero = 0;
    ASSERT_TRUE(ZeroDispersion(fit, zero));
    EXPECT_NEAR(zero, 1310.0, 1e-6);
    double t = 0, d = 0, s = 0;
    Evaluate(fit, 1310.0, t, d, s);
    EXPECT_NEAR(s, 8.0 * kB, 1e-9);  // S0 = 8b
    Evaluate(fit, 1550.0, t, d, s);
    EXPECT_NEAR(d, SmfDispersion(1550.0), 1e-9);
    EXPECT_NEAR(t, SmfDelay(1550.0) + 123.0, 1e-6);
}

TEST(CdFit, DsfAndAnyFormulas) {
    // Shifted fibre: zero dispersion at 1550 nm, slope 0.07.
    const double a = 0.035, b = -2.0 * 0.035 * 1550.0, c = 50.0;
    // The delays in any lie on no particular curve; they show that the five-term formula can meet
    // four arbitrary values.
    double dsf[4], any[4] = {10.0, 250.0, 40.0, -75.0};
    for (int i = 0; i < 4; ++i) dsf[i] = a * kWavelengths[i] * kWavelengths[i] + b * kWavelengths[i] + c;
    Fit fit;
    ASSERT_TRUE(FitDelays(1, kWavelengths, dsf, 4, fit));
    double coef[5];
    CoefficientsNm(fit, coef);
    // Tolerances widen as the power of wl falls: an error of 1e-10 in a already moves the delay at
    // 1550 nm by about 0.00024, while an error in c moves it one for one.
    EXPECT_NEAR(coef[0], a, 1e-10);
    EXPECT_NEAR(coef[1], b, 1e-6);
    EXPECT_NEAR(coef[2], c, 1e-3);
    double zero = 0;
    ASSERT_TRUE(ZeroDispersion(fit, zero));
    EXPECT_NEAR(zero, 1550.0, 1e-6);

    // Five terms through four points: the minimum-norm fit meets each delay.
    ASSERT_TRUE(FitDelays(2, kWavelengths, any, 4, fit));
    for (int i = 0; i < 4; ++i) {
        double t = 0, d = 0, s = 0;
        Evaluate(fit, kWavelengths[i], t, d, s);
        EXPECT_NEAR(t, any[i], 1e-6) << i;
    }
    // Two points for three coefficients: the fit still passes through both.
    const double wl2[2] = {1310.0, 1550.0}, d2[2] = {0.0, 600.0};
    ASSERT_TRUE(FitDelays(1, wl2, d2, 2, fit));
    double t = 0, d = 0, s = 0;
    Evaluate(fit, 1550.0, t, d, s);
    EXPECT_NEAR(t, 600.0, 1e-6);
    // Below two points, unknown formulas and bad values fail.
    EXPECT_FALSE(FitDelays(0, kWavelengths, dsf, 1, fit));
    EXPECT_FALSE(FitDelays(3, kWavelengths, dsf, 4, fit));
    const double nanDelay[2] = {0.0, std::nan("")};
    EXPECT_FALSE(FitDelays(0, wl2, nanDelay, 2, fit));
}

TEST(CdLibrary, FitsTheRegisteredSetWithinTheMarkerResolution) {
    // Reference 3 is the 1550 nm member, so the expected delays are differences from
    // SmfDelay(1550).
    SyntheticSet set(SmfDelay, 3);
    tracestore::dg_cdSelectAprox(0, 1);
    double measured[4];
    ASSERT_EQ(tracestore::dg_cdGetDelay(measured, 0), 0);
    // Rounding a marker to a whole position shifts it by up to 25 ps, or 0.5 ps/km over 50 km; the
    // bound of 1.5 leaves room for that.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(measured[i], SmfDelay(kWavelengths[i]) - SmfDelay(1550.0), 1.5) << i;

    ASSERT_EQ(a_CDCalcCoef(), 0);
    double zero = 0;
    ASSERT_EQ(a_CDGetZeroDispWavelen(&zero), 0);
    EXPECT_NEAR(zero, 1310.0, 1.0);
    double delay = 0, disp = 0, slope = 0;
    a_CDCalcLevel(1550.0, &delay, &disp, &slope);
    EXPECT_NEAR(disp, SmfDispersion(1550.0), 0.05);
    EXPECT_NEAR(delay, 0.0, 1.5);  // the reference member's own delay
    double total = 0;
    a_CDGetTotalDispersion(1550.0, &total);
    // The dispersion is about 17.5, so the total is near 873 ps/nm, and a tolerance of 0.001 holds
    // the reference length to about 6 cm of 50 km.
    EXPECT_NEAR(total, disp * 50.0, 1e-3);

    // One valid member cannot be fitted; the last good fit stays.
    double before[5], after[5];
    a_CDGetCoef(before);
    for (int i = 1; i < 4; ++i) set.Recs[i]->DispOn = 0;
    EXPECT_NE(a_CDCalcCoef(), 0);
    a_CDGetCoef(after);
    // Exact equality is intended: a failed fit must not touch the stored coefficients at all.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(before[c], after[c]);
    // Neither does a reference member without a length.
    for (int i = 1; i < 4; ++i) set.Recs[i]->DispOn = 1;
    set.Recs[3]->IOR = 0;
    EXPECT_NE(a_CDCalcCoef(), 0);
}

TEST(CdLibrary, SelectionsKeepTheirValueForFlagZeroAndBadValues) {
    tracestore::d_ini_commem();
    // The second argument 1 stores a selection and 0 just reads it; the return value is the
    // selection in force afterwards. Values outside the range, such as 3 or -1 here, leave it as
    // it was.
    EXPECT_EQ(tracestore::dg_cdSelectAprox(2, 1), 2);
    EXPECT_EQ(tracestore::dg_cdSelectAprox(0, 0), 2);
    EXPECT_EQ(tracestore::dg_cdSelectAprox(3, 1), 2);
    EXPECT_EQ(tracestore::dg_cdSelectAprox(-1, 1), 2);
    EXPECT_EQ(tracestore::dg_cdSelectWavelenNo(3, 1), 3);
    EXPECT_EQ(tracestore::dg_cdSelectWavelenNo(4, 1), 3);
    EXPECT_EQ(tracestore::dg_cdSelectWavelenNo(1, 0), 3);
}

TEST(CdConversions, WavelengthAndFrequency) {
    EXPECT_NEAR(a_WlenToFreq(1550.0, 3), 193.414, 5e-4);
    // The differing digit arguments, 3 and 1, also show that they have no effect on the round
    // trip.
    EXPECT_NEAR(a_FreqToWlen(a_WlenToFreq(1550.0, 3), 1), 1550.0, 1e-9);
    EXPECT_NEAR(a_FreqToWlen(193.1, 3), 1552.5243, 1e-4);
    EXPECT_EQ(a_WlenToFreq(0.0, 3), 0.0);
    EXPECT_EQ(a_FreqToWlen(-5.0, 3), 0.0);
}

// Every unit, step and start the graph view allows keeps its 451 elements
// inside the made data, and the vertical scale covers the curve.
TEST(CdGraph, PositionsOfEveryAllowedStartStayInsideTheMadeData) {
    SyntheticSet set(SmfDelay, 0);
    ASSERT_EQ(a_CDCalcCoef(), 0);
    std::vector<double> data(kGraphDataPoints);
    std::int16_t unit = 0;
    double step = 40.0;
    // The library holds the addresses of these locals, so assigning unit and step in the loops
    // below is enough to change the next graph.
    a_SetCdGraphDataPos(data.data(), &unit, &step);
    struct Axis {
        std::int16_t Unit;
        std::vector<double> Steps;
    };
    const Axis axes[] = {{0, {40, 30, 20, 10, 5, 3, 2, 1}}, {1, {5, 2.5, 1, 0.5, 0.3, 0.2, 0.1}}};
    for (const Axis& axis : axes) {
        for (double s : axis.Steps) {
            for (int kind = 1; kind <= 3; ++kind) {
                unit = axis.Unit;
                step = s;
                tracestore::dg_cdSelectGraph(kind, 1);
                // NaN marks the elements a_CDMakeGraph does not write; the first one found
                // afterwards gives the last filled index without asking the library.
                std::fill(data.begin(), data.end(), std::nan(""));
                ASSERT_EQ(a_CDMakeGraph(), 0);
                double vStep = 0, bottom = 0;
                a_CDGetVertScale(&vStep, &bottom);
                EXPECT_GT(vStep, 0.0);
                int last = 0;
                while (last + 1 < kGraphDataPoints && !std::isnan(data[last + 1])) ++last;
                for (int k = 0; k <= last; ++k) {
                    ASSERT_GE(data[k], bottom - 1e-9) << unit << " " << s << " " << kind;
                    ASSERT_LE(data[k], bottom + 5.0 * vStep + 1e-9) << unit << " " << s << " " << kind;
                }
                const int n = 400;  // starts across the allowed range, both ends included
                for (int i = 0; i <= n + 1; ++i) {
                    double start = 0.0;
                    int pos = 0;
                    if (unit == 0) {
                        // A view spans 9 divisions of 50 elements, so starts stop at 1700 - 9*s.
                        // At 40 nm that is 1340 nm, halfway between elements 112 and 113, and 113
                        // + 450 = 563 is still the last element made. The min keeps rounding from
                        // carrying the final start past the limit.
                        start = std::min(kMinWavelength + i * (450.0 - 9.0 * s) / (n + 1), kMaxWavelength - 9.0 * s);
                        pos = a_WlenToPosition(start);
                    } else {
                        start = std::max(kMaxFrequency - i * (60.0 - 9.0 * s) / (n + 1), kMinFrequency + 9.0 * s);
                        pos = a_FreqToPosition(start);
                    }
                    ASSERT_GE(pos, 0);
                    ASSERT_LE(pos + 450, last) << unit << " " << s << " " << start;
                }
            }
        }
    }
    // The nearest element: 1550 nm at 40 nm a division lies at (1550 - 1250) / 0.8.
    unit = 0;
    step = 40.0;
    ASSERT_EQ(a_CDMakeGraph(), 0);
    EXPECT_EQ(a_WlenToPosition(1550.0), 375);
    // 300.3 / 0.8 = 375.375 rounds down to the same element, while 100 nm lies below the band and
    // clamps to 0.
    EXPECT_EQ(a_WlenToPosition(1550.3), 375);
    EXPECT_EQ(a_WlenToPosition(100.0), 0);
    unit = 1;
    step = 5.0;
    ASSERT_EQ(a_CDMakeGraph(), 0);
    EXPECT_EQ(a_FreqToPosition(230.0), 100);
    EXPECT_EQ(a_WlenToPosition(299792.458 / 230.0), 100);
    // A step that is not positive makes nothing.
    step = 0.0;
    EXPECT_NE(a_CDMakeGraph(), 0);
    // Unregisters the locals before they go out of scope, since the library's static state lives
    // on after this test.
    a_SetCdGraphDataPos(nullptr, nullptr, nullptr);
}
