// The output parameters page's rules: offered lists, the threshold check,
// the site-name limit and the numeric boxes' limiter and range check.
#include <gtest/gtest.h>

#include "report/core/output_param_rules.h"

namespace report {
namespace {

// Checks the plain functions behind the output parameters page on values held in memory, so no
// report state, settings file or trace is needed. The list builders are compared item by item, the
// threshold check changes a settings record in place, and the text functions run on literal
// strings. The numeric box functions are handed a QLocale, which keeps their results independent
// of the machine's own locale.
TEST(OutputParamRulesTest, ReportKindsAndFiberNamesFollowTheSetup) {
    auto kinds = [](int n, int d) {
        std::vector<int> out;
        for (const ParamListItem& i : ReportKindItems(n, d)) out.push_back(i.Data);
        return out;
    };
    EXPECT_EQ(kinds(0, 1), (std::vector<int>{2, 7}));
    EXPECT_EQ(kinds(2, 0), (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(kinds(3, 1), (std::vector<int>{1, 2, 3, 4, 6, 7}));

    EXPECT_EQ(FiberNameItems(0, true), (std::vector<ParamListItem>{{6498, 0}, {6499, 1}, {0, 2}}));
    EXPECT_EQ(FiberNameItems(1, false), (std::vector<ParamListItem>{{6499, 1}}));
}

TEST(OutputParamRulesTest, ThresholdCheckTakesTheReferenceValueThenClamps) {
    struct Case {
        double splice;
        std::int16_t end;
        double ior;
        ReportFileParams ref;
        bool readable;
        double wantSplice;
        std::int16_t wantEnd;
        double wantIor;
    };
    // First row: splice 0 is out of range, so 50 / 1000 = 0.05 is taken; end 2500 / 1000 = 2.5
    // rounds half to even to 2; IOR 1700000 / 1000000 = 1.7 is then clamped to 1.699999. In the
    // second row 20 is clamped to 9 and 3.5 rounds to 4.
    const Case cases[] = {
        {0, 0, 0, {50, 0, 2500, 1700000, {}, {}}, true, 0.05, 2, 1.699999},
        {0, 0, 0, {20000, 0, 3500, 1468000, {}, {}}, true, 9, 4, 1.468},
        {5, 50, 1.5, {20000, 0, 3500, 1300000, {}, {}}, true, 5, 50, 1.5},  // in range: kept
        {0, 0, 0, {}, false, 0.01, 1, 1.4},                                 // unreadable: clamped only
        {20, 120, 2, {}, false, 9, 99, 1.699999},
    };
    for (const Case& c : cases) {
        ReportWaveSettingRec rec;
        rec.ReSearchSpliceLoss = c.splice;
        rec.ReSearchReturnLoss = 0;
        rec.ReSearchFiberEnd = c.end;
        rec.IorValue = c.ior;
        rec.UseReference = -1;
        CheckWaveThresholds(rec, c.readable ? &c.ref : nullptr);
        EXPECT_DOUBLE_EQ(rec.ReSearchSpliceLoss, c.wantSplice) << c.splice << " ref " << c.ref.SpliceThreshold;
        EXPECT_EQ(rec.ReSearchFiberEnd, c.wantEnd) << c.ref.EndThreshold;
        EXPECT_DOUBLE_EQ(rec.IorValue, c.wantIor) << c.ref.IOR;
        // The return loss goes in as 0 in each case and comes out as its lower limit, with or
        // without a reference.
        EXPECT_EQ(rec.ReSearchReturnLoss, 20);
        EXPECT_EQ(rec.UseReference, -1);
    }
}

TEST(OutputParamRulesTest, SiteNameCountsTwoBytesForNonAscii) {
    EXPECT_TRUE(SiteNameFits(QString(42, QLatin1Char('a'))));
    EXPECT_FALSE(SiteNameFits(QString(43, QLatin1Char('a'))));
    EXPECT_EQ(SiteNameBytes(QStringLiteral("ab\u5730\u70b9")), 6);
    // 21 * 2 + 1 = 43 bytes, one over the limit, although the text has only 22 characters.
    EXPECT_FALSE(SiteNameFits(QString(21, QChar(0x5730)) + QLatin1Char('a')));
}

TEST(OutputParamRulesTest, DecimalLimiterCutsOnlyAfterAPoint) {
    EXPECT_EQ(LimitDecimals(QStringLiteral("1.2345"), 3), QStringLiteral("1.234"));
    EXPECT_EQ(LimitDecimals(QStringLiteral(".005"), 2), QStringLiteral(".00"));
    EXPECT_EQ(LimitDecimals(QStringLiteral("1,2345"), 3), QStringLiteral("1,2345"));  // "," is no point here
    // The blank after the digits is not counted as a decimal: two digits are within the limit of
    // 2, so the text keeps both its blanks.
    EXPECT_EQ(LimitDecimals(QStringLiteral(" 1.25 "), 2), QStringLiteral(" 1.25 "));
}

TEST(OutputParamRulesTest, RangeCheckOverTheBoxes) {
    const QLocale c(QLocale::C);
    struct Case {
        NumBox box;
        const char* text;
        bool ok;
    };
    // Limits are inclusive: 9 and 1.699999 pass, 9.01 and 1.7 fail. A fibre end is rounded to a
    // whole number before the comparison, so 98.5 passes as 98. Text without a number in it, such
    // as "-" or an empty box, fails as well.
    const Case cases[] = {
        {NumBox::SpliceLoss, "9", true},        {NumBox::SpliceLoss, "9.01", false},
        {NumBox::SpliceLoss, ".00", false},     {NumBox::Ior, "1.7", false},
        {NumBox::Ior, "1.699999", true},        {NumBox::WReturnLoss, "-1", false},
        {NumBox::WSpliceLoss, "-99.999", true}, {NumBox::WSpliceLoss, "-", false},
        {NumBox::ReturnLoss, "19", false},      {NumBox::Initial, "0", false},
        {NumBox::Initial, "", false},           {NumBox::PatchEventNo, "0", false},
        {NumBox::FiberEnd, "99.5", false},  // rounds to 100
        {NumBox::FiberEnd, "98.5", true},
    };
    for (const Case& k : cases) EXPECT_EQ(CheckNumBox(k.box, QString::fromLatin1(k.text), c), k.ok) << k.text;
    double v = 0;
    ASSERT_TRUE(CheckNumBox(NumBox::FiberEnd, QStringLiteral("2.5"), c, &v));
    EXPECT_EQ(v, 2);  // half to even

    // Each limit is written with the decimals of its box: two for the splice loss, six for the
    // IOR, three for the two W boxes and none for the initial number.
    EXPECT_EQ(NumBoxMinText(NumBox::SpliceLoss, c), QStringLiteral("0.01"));
    EXPECT_EQ(NumBoxMaxText(NumBox::SpliceLoss, c), QStringLiteral("9.00"));
    EXPECT_EQ(NumBoxMinText(NumBox::Ior, c), QStringLiteral("1.400000"));
    EXPECT_EQ(NumBoxMinText(NumBox::WSpliceLoss, c), QStringLiteral("-99.999"));
    EXPECT_EQ(NumBoxMinText(NumBox::WReturnLoss, c), QStringLiteral("0.000"));
    EXPECT_EQ(NumBoxMaxText(NumBox::Initial, c), QStringLiteral("999999"));
    EXPECT_EQ(RangeErrorText(20000, QStringLiteral("0.01"), QStringLiteral("9.00")),
              QStringLiteral("Extent 0.01 to 9.00."));

    const QLocale de(QLocale::German);
    // Parsing and limit texts both follow the locale given, so here the comma is the decimal sign,
    // unlike in LimitDecimals.
    EXPECT_TRUE(CheckNumBox(NumBox::SpliceLoss, QStringLiteral("0,5"), de, &v));
    EXPECT_DOUBLE_EQ(v, 0.5);
    EXPECT_EQ(NumBoxMaxText(NumBox::SpliceLoss, de), QStringLiteral("9,00"));
}

}  // namespace
}  // namespace report
