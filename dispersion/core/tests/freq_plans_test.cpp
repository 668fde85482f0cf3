// The frequency grid plans, the user's grid and its entry rules, and the
// result table's texts, without a window.
#include "dispersion/core/freq_plans.h"

#include <gtest/gtest.h>

#include "dispersion/core/dispersion_state.h"

namespace {

using dispersion::DispersionState;
using dispersion::ResultTableRows;

// Builds a table the way the program's state asks for it. Fixed plans are called by number alone
// and leave the grid values at their defaults; the custom plan's cases pass their own.
ResultTableRows Plan(int plan, double start = 196.1, double end = 192.1, int spacing = 100) {
    DispersionState s;
    s.FreqPlanNo = static_cast<std::int16_t>(plan);
    s.CustomStartFreq = start;
    s.CustomEndFreq = end;
    s.CustomFreqSpacing = static_cast<std::int16_t>(spacing);
    ResultTableRows t;
    dispersion::MakeGridFrequencies(s, t);
    return t;
}

// Result rows count from 1: row 1 is the first frequency, and the row numbered ResultCount is the
// last.
double Freq(const ResultTableRows& t, int row) { return t.Rows[static_cast<std::size_t>(row)].Freq; }

// Frequencies are compared exactly, so each must be the very double its decimal text gives. Rows
// must fall strictly, which also rules out duplicates.
TEST(FreqPlans, FixedPlansAsTheyAreListed) {
    const struct {
        int plan;
        int rows;
        double first;
        double last;
    } plans[] = {
        {0, 81, 196.10, 192.10}, {1, 41, 196.1, 192.1}, {2, 21, 196.1, 192.1}, {3, 4, 193.9, 192.7},
        {4, 4, 193.7, 192.5},    {5, 8, 195.3, 192.1},  {6, 6, 195.5, 192.5},  {7, 4, 195.5, 192.5},
        {8, 41, 196.1, 192.1},   {9, 20, 195.9, 192.1}, {10, 8, 193.9, 192.5}, {11, 8, 194.45, 192.3},
    };
    for (const auto& p : plans) {
        const ResultTableRows t = Plan(p.plan);
        // Stops the test on a wrong count, since the checks below use the expected count as a row
        // index.
        ASSERT_EQ(t.ResultCount, p.rows) << p.plan;
        EXPECT_EQ(Freq(t, 1), p.first) << p.plan;
        EXPECT_EQ(Freq(t, p.rows), p.last) << p.plan;
        for (int i = 2; i <= p.rows; ++i) EXPECT_LT(Freq(t, i), Freq(t, i - 1)) << p.plan << " row " << i;
    }
    EXPECT_EQ(Freq(Plan(0), 2), 196.05);
    // Not every plan is evenly spaced: plan 10 has 8 rows from 193.9 to 192.5, yet its second step
    // is 0.225 THz rather than 0.2.
    EXPECT_EQ(Freq(Plan(10), 2), 193.675);
    EXPECT_EQ(Freq(Plan(5), 6), 193.0);
    // The stepped plan 8 gives the stored plan 1 value for value.
    const ResultTableRows one = Plan(1), eight = Plan(8);
    // An unrounded running sum of 0.1 steps would drift away from the stored values and fail here.
    for (int i = 1; i <= 41; ++i) EXPECT_EQ(Freq(eight, i), Freq(one, i)) << i;
}

// A grid may hold 1001 rows, that is 1000 intervals. When the range needs more, the end named by
// the mode is kept and the other is moved: at 50 GHz the limit spans 50 THz, so 180 to 240 becomes
// 180 to 230 in mode 1 and 190 to 240 in mode 2. The direction of the range is kept.
TEST(FreqPlans, UserGridAndItsRowLimit) {
    const struct {
        double start, end;
        int spacing, mode;
        bool kept;
        double newStart, newEnd;
        int rows;
    } cases[] = {
        {180, 240, 50, 1, false, 180, 230, 1001},  // start accepted last
        {180, 240, 50, 2, false, 190, 240, 1001},  // end accepted last
        {240, 180, 100, 2, true, 240, 180, 601},   // falling, within the limit
        {240, 180, 10, 1, false, 240, 230, 1001},  // falling, start kept
        {192.1, 192.1, 100, 2, true, 192.1, 192.1, 1},
    };
    for (const auto& c : cases) {
        double s = c.start, e = c.end;
        // Both frequencies are changed in place; the result tells whether they were left as given.
        EXPECT_EQ(dispersion::AdjustCustomRange(s, e, c.spacing, c.mode), c.kept) << c.start << " " << c.spacing;
        EXPECT_EQ(s, c.newStart);
        EXPECT_EQ(e, c.newEnd);
        const ResultTableRows t = Plan(dispersion::kCustomPlan, s, e, c.spacing);
        ASSERT_EQ(t.ResultCount, c.rows) << c.start << " " << c.spacing;
        EXPECT_EQ(Freq(t, 1), s);
        EXPECT_EQ(Freq(t, c.rows), e);
    }
    EXPECT_EQ(Freq(Plan(dispersion::kCustomPlan, 180, 230, 50), 2), 180.05);
    // The loop keeps the bound whatever it is given.
    EXPECT_EQ(Plan(dispersion::kCustomPlan, 180, 240, 1).ResultCount, 1001);
}

// A spacing runs from 1 to 999 and a frequency from 180 to 240, limits included. Text that is
// empty or not a plain decimal number is refused.
TEST(FreqPlans, EntryRules) {
    for (const char* ok : {"1", "999", "100"}) EXPECT_TRUE(dispersion::FreqIntervalValid(QString::fromLatin1(ok)));
    for (const char* bad : {"0", "1000", "", "."})
        EXPECT_FALSE(dispersion::FreqIntervalValid(QString::fromLatin1(bad))) << bad;
    for (const char* ok : {"180", "240", "193.125", "240.000"})
        EXPECT_TRUE(dispersion::FreqValid(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"179.999", "240.001", "", "19.3.1", "1e2", "-190"})
        EXPECT_FALSE(dispersion::FreqValid(QString::fromLatin1(bad))) << bad;

    QString cut;
    // The result is true only if decimals had to go; text with three or fewer returns false.
    ASSERT_TRUE(dispersion::CutToThreeDecimals(QStringLiteral("193.12345"), cut));
    EXPECT_EQ(cut, QStringLiteral("193.123"));
    EXPECT_FALSE(dispersion::CutToThreeDecimals(QStringLiteral("193.123"), cut));
    EXPECT_FALSE(dispersion::CutToThreeDecimals(QStringLiteral("193"), cut));

    // The flag matters for the point alone: digits and backspace (code 8) pass without it, and the
    // other characters are refused even with it.
    EXPECT_TRUE(dispersion::FreqKeyAccepted(QLatin1Char('7'), false));
    EXPECT_TRUE(dispersion::FreqKeyAccepted(QChar(8), false));
    EXPECT_TRUE(dispersion::FreqKeyAccepted(QLatin1Char('.'), true));
    EXPECT_FALSE(dispersion::FreqKeyAccepted(QLatin1Char('.'), false));
    for (char c : {',', '-', 'e', ' '}) EXPECT_FALSE(dispersion::FreqKeyAccepted(QLatin1Char(c), true)) << c;

    EXPECT_EQ(dispersion::SpacingText(100), QStringLiteral("100"));
    EXPECT_EQ(dispersion::SpacingText(5), QStringLiteral("5"));
    EXPECT_EQ(dispersion::FreqText(196.1), QStringLiteral("196.100"));
}

// The spaces before and inside a header differ with the size mode, the second argument, and are
// part of the text compared.
TEST(FreqPlans, HeaderTextsBySizeMode) {
    EXPECT_EQ(dispersion::ResultHeader(0, 0, 20000), QStringLiteral("Frequency [THz]"));
    EXPECT_EQ(dispersion::ResultHeader(1, 0, 20000), QStringLiteral("Delay  [ps/km]"));
    EXPECT_EQ(dispersion::ResultHeader(3, 0, 20000), QStringLiteral(" Slope   [ps/nm/nm/km]"));
    EXPECT_EQ(dispersion::ResultHeader(0, 1, 20000), QStringLiteral(" Frequency  [THz]"));
    EXPECT_EQ(dispersion::ResultHeader(3, 1, 20000), QStringLiteral("   Slope   [ps/nm/nm/km]"));
    EXPECT_EQ(dispersion::ResultHeader(2, 2, 20000), QStringLiteral(" Dispersion   [ps/nm/km]"));
    EXPECT_EQ(dispersion::ResultHeader(3, 2, 20000), QStringLiteral("   Slope    [ps/nm/nm/km]"));
}

TEST(FreqPlans, ClipboardAndCsvTexts) {
    ResultTableRows t = Plan(7);
    t.Rows[1] = {195.5, 1234.5675, -0.125, 0.0575};
    const QString clip = dispersion::ResultClipText(t, 0, 20000);
    const QStringList lines = clip.split(QStringLiteral("\r\n"));
    // A header, four rows and the empty piece after the final line end make six.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[5].isEmpty()) << "CR LF after the last row too";
    EXPECT_EQ(lines[0], QStringLiteral("Frequency[THz]\tDelay[ps/km]\tDispersion[ps/nm/km]\tSlope[ps/nm/nm/km]"));
    // Frequency and delay have three decimals, dispersion two and slope five. -0.125 is exact in
    // binary, so -0.13 shows that a tie rounds away from zero.
    EXPECT_EQ(lines[1], QStringLiteral("195.500\t1234.568\t-0.13\t0.05750"));

    DispersionState s;
    s.FreqPlanNo = 7;
    const QStringList csv =
        dispersion::ResultCsvText(t, s, QStringLiteral("set.cdm"), QStringLiteral("=SUM(A1)"), 0, 20000)
            .split(QStringLiteral("\r\n"));
    // Three heading lines, the column header, four rows and the empty piece after the last line
    // end.
    ASSERT_EQ(csv.size(), 3 + 1 + 4 + 1);
    EXPECT_EQ(csv[0], QStringLiteral("set.cdm"));
    EXPECT_EQ(csv[1], QStringLiteral("ITU-T SMF/NZDSF 1000GHz"));
    // Spreadsheets take a cell starting with "=" as a formula; the leading apostrophe marks it as
    // text.
    EXPECT_EQ(csv[2], QStringLiteral("'=SUM(A1)"));
    EXPECT_EQ(csv[3], QStringLiteral("Frequency [THz],Delay  [ps/km],Dispersion [ps/nm/km], Slope   [ps/nm/nm/km]"));
    EXPECT_EQ(csv[4], QStringLiteral("195.500,1234.568,-0.13,0.05750"));

    // The table still holds the rows of plan 7, so the second line must come from the state.
    s.FreqPlanNo = dispersion::kCustomPlan;
    s.CustomStartFreq = 196.1;
    s.CustomEndFreq = 192.1;
    s.CustomFreqSpacing = 100;
    EXPECT_EQ(dispersion::ResultCsvText(t, s, QString(), QString(), 0, 20000).split(QStringLiteral("\r\n"))[1],
              QStringLiteral("196.100THz - 192.100THz  100GHz spacings"));
}

}  // namespace
