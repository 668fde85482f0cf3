// The dispersion graph's arithmetic as plain numbers.
#include "dispersion/core/cd_graph_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace dispersion;

// The scale has five divisions, so the top is bottom + 5 x step (-20 + 50 = 30) and there are six
// labels. The factor brings a range below 100 up to 100 and one above 20000 down to 20000; in
// between it is 1.
TEST(CDGraphRules, VerticalLabelsAndRangeFactor) {
    const VertScale v = MakeVertScale(10.0, -20.0);
    EXPECT_TRUE(v.Drawable);
    EXPECT_DOUBLE_EQ(v.Top, 30.0);
    EXPECT_DOUBLE_EQ(v.Factor, 2.0);  // 100 / 50
    const std::array<QString, 6> expected = {"-20", "-10", "0", "10", "20", "30"};
    EXPECT_EQ(VertLabels(v), expected);

    // 3 x 0.1 - 0.3 is not quite 0 in doubles: labelled 0.
    EXPECT_EQ(VertLabels(MakeVertScale(0.1, -0.3))[3], QStringLiteral("0"));
    EXPECT_EQ(SnapToZero(-9e-16), 0.0);
    EXPECT_EQ(SnapToZero(1e-15), 1e-15);

    struct Case {
        double step, bottom, factor;
    };
    const Case cases[] = {{20, 0, 1.0}, {4000, -1000, 1.0}, {2, 0, 10.0}, {10000, 0, 20000.0 / 50000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const VertScale s = MakeVertScale(c.step, c.bottom);
        EXPECT_DOUBLE_EQ(s.Factor, c.factor);
        // The curve scale stays within a 16-bit height.
        const CurveScale k = MakeCurveScale(s);
        EXPECT_GE(-k.Height, 100.0);
        EXPECT_LE(-k.Height, 20001.0);
    }
    // The factor of 2 turns the top 30 into 60 and the range of 50 into 100; the height is that
    // plus 1, negated. The same extra 1 explains the bound of 20001 above.
    const CurveScale k = MakeCurveScale(v);
    EXPECT_DOUBLE_EQ(k.Top, 60.0);
    EXPECT_DOUBLE_EQ(k.Height, -101.0);

    // No range, or none that is a number: nothing to draw a curve in.
    EXPECT_FALSE(MakeVertScale(0.0, 5.0).Drawable);
    EXPECT_FALSE(MakeVertScale(-1.0, 5.0).Drawable);
    EXPECT_FALSE(MakeVertScale(std::nan(""), 5.0).Drawable);
    // Nor a start whose 451 points leave the data.
    EXPECT_TRUE(CurveFits(0, 35000));
    // The last of the 451 points lies 450 after the start: 34550 + 450 just reaches 35000, 34551
    // passes it.
    EXPECT_TRUE(CurveFits(34550, 35000));
    EXPECT_FALSE(CurveFits(34551, 35000));
    EXPECT_FALSE(CurveFits(-1, 35000));
}

TEST(CDGraphRules, AxisAndResultTexts) {
    const QChar dot(0xB7);
    EXPECT_EQ(CDUnitText(2, dot), QStringLiteral("[ps/km]"));
    EXPECT_EQ(CDUnitText(3, dot), QString::fromUtf8("[ps/(nm\u00B7km)]"));
    EXPECT_EQ(CDUnitText(4, dot), QString::fromUtf8("[ps/(nm\u00B7nm\u00B7km)]"));

    const std::array<QString, 4> nm = {"1300.0", "1420.0", "1540.0", "1660.0"};
    // Labels stand at every third division: 3 x 40 = 120 nm apart, or 3 x 0.5 = 1.5 THz apart with
    // falling values.
    EXPECT_EQ(WaveLabels(0, 1300, 40), nm);
    const std::array<QString, 4> thz = {"230.000", "228.500", "227.000", "225.500"};
    EXPECT_EQ(WaveLabels(1, 230, 0.5), thz);

    // The gap depends on the value's length: eight characters get two spaces before the unit,
    // twelve get none and are not cut.
    EXPECT_EQ(ResultText(QStringLiteral("0.500000"), QStringLiteral("ps/km")), QStringLiteral("0.500000  ps/km"));
    EXPECT_EQ(ResultText(QStringLiteral("123456789012"), QStringLiteral("x")), QStringLiteral("123456789012x"));
    EXPECT_EQ(ZeroDispersionText(0, false, 0), QStringLiteral("****   nm"));
    EXPECT_EQ(ZeroDispersionText(1, false, 0), QStringLiteral("****   THz"));
    EXPECT_EQ(ZeroDispersionText(0, true, 1311.26), QStringLiteral("1311.3 nm"));
    EXPECT_EQ(CursorResult(1, 193.4146), QStringLiteral("193.415 THz"));
    EXPECT_EQ(NowPosText(0, 1550), QStringLiteral("1550.0nm"));
    EXPECT_EQ(NowPosText(1, 193.414), QStringLiteral("193.414THz"));
    EXPECT_EQ(ScaleLabel(0, 40), QStringLiteral("40nm"));
    EXPECT_EQ(ScaleLabel(0, 5), QStringLiteral("5nm"));
    EXPECT_EQ(ScaleLabel(1, 2.5), QStringLiteral("2.5THz"));
    EXPECT_EQ(ScaleLabel(1, 0.1), QStringLiteral("0.1THz"));
}

TEST(CDGraphRules, AxisValuesAndCursorSteps) {
    EXPECT_DOUBLE_EQ(AxisValue(0, 1300, 40, 0), 1300.0);
    // A division is 50 points wide: 1300 + 450 / 50 x 40 = 1660. In THz the values fall to the
    // right: 230 - 450 / 50 x 5 = 185.
    EXPECT_DOUBLE_EQ(AxisValue(0, 1300, 40, 450), 1660.0);
    EXPECT_DOUBLE_EQ(AxisValue(0, 1300, 40, 312.5), 1550.0);
    EXPECT_DOUBLE_EQ(AxisValue(1, 230, 5, 450), 185.0);
    EXPECT_DOUBLE_EQ(AxisValue(1, 230, 5, 1), 229.9);
    EXPECT_TRUE(OnAxis(0, 1300, 40, 1660));
    EXPECT_FALSE(OnAxis(0, 1300, 40, 1660.1));
    EXPECT_TRUE(OnAxis(1, 230, 5, 185));
    EXPECT_FALSE(OnAxis(1, 230, 5, 230.001));

    // A fine step up from 0.05 nm below the band's end gives exactly 1700.
    EXPECT_EQ(CursorStep(0, 1699.95, 40, 2, true), 1700.0);
    // Indexes 0 and 1 move by a tenth of a division, 4 nm here and 0.5 THz at 5 THz a division.
    EXPECT_DOUBLE_EQ(CursorStep(0, 1550, 40, 1, true), 1554.0);
    EXPECT_DOUBLE_EQ(CursorStep(0, 1550, 40, 0, false), 1546.0);
    EXPECT_EQ(CursorStep(0, 1250.05, 40, 2, false), 1250.0);
    // In THz "up" is to the right: lower frequencies.
    EXPECT_DOUBLE_EQ(CursorStep(1, 193, 5, 1, true), 192.5);
    EXPECT_DOUBLE_EQ(CursorStep(1, 193, 5, 2, false), 193.001);
    EXPECT_EQ(CursorStep(1, 180.0005, 5, 2, true), 180.0);
    // Comparisons with a NaN are false, so a plain range check would let it through; it has to end
    // at the lower limit.
    EXPECT_EQ(LimitToBand(1, std::nan("")), 180.0);
    EXPECT_EQ(LimitToBand(0, 1800), 1700.0);
}

TEST(CDGraphRules, ScaleStepsBandAndScrollBar) {
    struct Row {
        int unit;
        double step;
        int min, max, large, small;
    };
    // The bar covers what nine divisions leave free of the band, in 100 units a nm or 1000 a THz,
    // centred on 0. For 40 nm: 450 - 360 = 90 nm, 9000 units, so -4500 to 4500. A large change is
    // one division, a small one a tenth of it.
    const Row rows[] = {{0, 40, -4500, 4500, 4000, 400},
                        {0, 1, -22050, 22050, 100, 10},
                        {1, 5, -7500, 7500, 5000, 500},
                        {1, 0.1, -29550, 29550, 100, 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.step);
        const ScrollRange s = ScaleScroll(r.unit, r.step, r.unit == 0 ? 1250 : 240);
        EXPECT_EQ(s.Min, r.min);
        EXPECT_EQ(s.Max, r.max);
        EXPECT_EQ(s.LargeChange, r.large);
        EXPECT_EQ(s.SmallChange, r.small);
        EXPECT_EQ(s.Value, r.min);
    }
    // 1300 lies 50 nm above the band's start, so 5000 units above -4500. In THz the way back
    // subtracts: 240 - 12.345 = 227.655.
    EXPECT_EQ(ScaleScroll(0, 40, 1300).Value, 500);
    EXPECT_DOUBLE_EQ(StartFromScroll(0, 500, -4500), 1300.0);
    EXPECT_DOUBLE_EQ(StartFromScroll(1, -7500 + 12345, -7500), 227.655);

    EXPECT_EQ(NextStep(0, 40, true), 40.0);
    EXPECT_EQ(NextStep(0, 40, false), 30.0);
    EXPECT_EQ(NextStep(0, 1, false), 1.0);
    EXPECT_EQ(NextStep(1, 2.5, true), 5.0);
    EXPECT_EQ(NextStep(0, 7, true), 7.0) << "not in the list";

    // The start is the cursor less half the axis, then held in the band: 1260 - 180 = 1080 becomes
    // 1250, and 1690 - 180 = 1510 becomes 1700 - 360 = 1340. In THz half the axis is added.
    EXPECT_EQ(CentredStart(0, 1260, 40), 1250.0);
    EXPECT_EQ(CentredStart(0, 1690, 40), 1340.0);
    EXPECT_EQ(CentredStart(0, 1550, 10), 1505.0);
    EXPECT_EQ(CentredStart(1, 239, 5), 240.0);
    EXPECT_EQ(CentredStart(1, 181, 5), 225.0);

    // Each call gets the states the one before returned, so their order counts: an end step
    // switches its direction off, and 30, next to the widest, switches Wider on again.
    SpinStates s = ScaleSpinStates(0, 40, {});
    EXPECT_FALSE(s.Wider);
    EXPECT_TRUE(s.Narrower);
    s = ScaleSpinStates(0, 30, s);
    EXPECT_TRUE(s.Wider);
    s = ScaleSpinStates(0, 1, s);
    EXPECT_FALSE(s.Narrower);
    s = ScaleSpinStates(0, 3, s);
    EXPECT_FALSE(s.Narrower) << "kept at a step inside the list";
    s = ScaleSpinStates(1, 0.1, {});
    EXPECT_FALSE(s.Narrower);
}

}  // namespace
