// The shared report rules: slots, the no-value, warnings, pages and site names.
#include <vector>

#include "report/core/tests/report_fixture.h"

namespace {

using report::kNoValueD;
using report_testing::ReportTest;

// Checks the small rules that the report rows and pages share. The first tests call free
// functions: they turn slots into wavelength and direction, carry the no-value through scaling,
// minimum, maximum and average, and compare values with warning limits. The later tests use the
// fixture, where the result depends on the output parameters, the site settings and the texts in
// the measured and reference traces.
TEST(ReportValues, SlotsGiveWavelengthAndDirection) {
    // The slots are the first and last of each direction: 0 to 3 run A->B and 4 to 7 run B->A,
    // each covering wavelengths 1 to 4.
    const std::int16_t slotNos[] = {0, 3, 4, 7};
    const std::int16_t waves[] = {1, 4, 1, 4};
    const std::int16_t dirs[] = {1, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(report::GetFiberNo(slotNos[i]), waves[i]);
        EXPECT_EQ(report::GetDirectionNo(slotNos[i]), dirs[i]);
    }
}

TEST(ReportValues, TheNoValuePassesThroughScalingAndFolding) {
    EXPECT_DOUBLE_EQ(report::ScaleValue(1234, 1000.0), 1.234);
    EXPECT_EQ(report::ScaleValue(model::kNoValue, 1000.0), kNoValueD);
    // A zero divisor gives the no-value instead of a division by zero.
    EXPECT_EQ(report::ScaleValue(1234, 0.0), kNoValueD);
    struct Case {
        double a, b, min, max;
    };
    // A no-value yields to the other operand and survives only when both are missing. Signs count
    // here: -0.7 is the minimum of -0.2 and -0.7.
    const Case cases[] = {{kNoValueD, 0.5, 0.5, 0.5},
                          {0.3, kNoValueD, 0.3, 0.3},
                          {-0.2, -0.7, -0.7, -0.2},
                          {kNoValueD, kNoValueD, kNoValueD, kNoValueD},
                          {1.0, 1.0, 1.0, 1.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(report::MinValue(c.a, c.b), c.min) << c.a << " " << c.b;
        EXPECT_EQ(report::MaxValue(c.a, c.b), c.max) << c.a << " " << c.b;
    }
    // The range starts at index 1, so the leading 99.0 is outside it. The marker at index 2 is
    // skipped, which leaves (0.1 + 0.3) / 2 = 0.2.
    const std::vector<double> column = {99.0, 0.1, kNoValueD, 0.3};
    std::int16_t first = 1;
    EXPECT_DOUBLE_EQ(report::AverageValue(column, 3, first), 0.2);
    first = 2;
    EXPECT_EQ(report::AverageValue(column, 2, first), kNoValueD);  // markers only
    first = 3;
    EXPECT_EQ(report::AverageValue(column, 2, first), kNoValueD);  // first > last
    first = 1;
    EXPECT_DOUBLE_EQ(report::AverageValue(column, 40, first), 0.2);  // nothing read beyond the column
}

// The result is 1 above the limit, 0 otherwise and -1 for a missing value. A value equal to the
// limit gives no warning, and a switched-off check gives 0 even for a missing value.
TEST(ReportValues, WarningsCompareTheMagnitudeWithTheLimit) {
    EXPECT_EQ(report::CheckWarning(-0.6, 0.5, -1), 1);
    EXPECT_EQ(report::CheckWarning(0.6, 0.5, -1), 1);
    EXPECT_EQ(report::CheckWarning(0.5, 0.5, -1), 0);
    EXPECT_EQ(report::CheckWarning(kNoValueD, 0.5, -1), -1);
    EXPECT_EQ(report::CheckWarning(9.9, 0.5, 0), 0);
    EXPECT_EQ(report::CheckWarning(kNoValueD, 0.5, 0), 0);
}

TEST_F(ReportTest, WavesPerPageFollowTheIndex) {
    // Indexes 0 to 5 are valid; anything else gives 0 pages' worth of waves, which a caller must
    // not divide by.
    const std::int16_t perPage[] = {1, 2, 3, 4, 6, 8, 0};
    for (int i = 0; i <= 6; ++i) {
        state->ReportOutputParam.OutputWaveNumber = i;
        EXPECT_EQ(state->GetWavesPerPage(), perPage[i]) << i;
    }
    state->ReportOutputParam.OutputWaveNumber = -1;
    EXPECT_EQ(state->GetWavesPerPage(), 0);
}

// Near is the site from which the slot was measured. An empty text is replaced by the default name
// of that site, so the defaults swap with the direction.
TEST_F(ReportTest, SiteNamesFallBackToTheDefaultsOfTheDirection) {
    // One way, slot 0: empty origin, "B-END" as the far end.
    model::StrToByte(QStringLiteral("B-END"), ws->WaveRec(0).TermLocation);
    model::StrToByte(QStringLiteral("REF-A\r\nX"), state->Job.RepWaveRec[0].OrgLocation);
    state->ReportSiteSetting(1).SiteAsName = QStringLiteral("   ");
    state->ReportOutputParam.Direction = 0;
    std::int16_t slot = 0;
    report::SiteNames names;
    state->GetSiteNames(slot, names);
    EXPECT_EQ(names.FileNear, QStringLiteral("Site A"));
    EXPECT_EQ(names.FileFar, QStringLiteral("B-END"));
    EXPECT_EQ(names.RefNear, QStringLiteral("REF-A"));  // cut at the control character
    EXPECT_EQ(names.RefFar, QStringLiteral("Site B"));
    EXPECT_EQ(names.TextNear, QStringLiteral("   "));  // blanks are a name
    EXPECT_EQ(names.TextFar, QStringLiteral("Site B"));

    // Both ends, slot 4 (B->A) with empty texts: Site B is near.
    state->ReportOutputParam.Direction = 1;
    // Emptied so that the far name of the file has to fall back to its default.
    model::StrToByte(QString(), ws->WaveRec(0).TermLocation);
    slot = 4;
    state->GetSiteNames(slot, names);
    EXPECT_EQ(names.FileNear, QStringLiteral("Site B"));
    EXPECT_EQ(names.FileFar, QStringLiteral("Site A"));
    EXPECT_EQ(names.RefNear, QStringLiteral("Site B"));
    EXPECT_EQ(names.RefFar, QStringLiteral("REF-A"));  // the partner slot's origin
    EXPECT_EQ(names.TextNear, QStringLiteral("Site B"));
    EXPECT_EQ(names.TextFar, QStringLiteral("   "));
}

}  // namespace
