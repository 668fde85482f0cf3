/*
 * Checks the number texts of a report against tables of exact strings. Distances go through
 * FormatReportDist and its six and eight character forms, with Units supplying the format state;
 * the cutting and padding helpers are then tested on plain text.
 */
#include <gtest/gtest.h>

#include "model/units.h"
#include "reportrun/core/report_numbers.h"
#include "testsupport/qstring_print.h"

using namespace reportrun;

namespace {

// distUnit indexes kText unchecked, so it must be 0 to 4.
model::UnitFormatState Units(int distUnit) {
    static const char* const kText[] = {"km", "m", "kf", "ft", "mi"};
    model::UnitFormatState u;
    u.DistUnit = static_cast<std::int16_t>(distUnit);
    u.UnitText = QString::fromLatin1(kText[distUnit]);
    return u;
}

}  // namespace

TEST(ReportNumbers, DistanceTexts) {
    struct Row {
        int unit;
        double distance;
        int length;
        bool withUnit;
        const char* text;
    };
    const Row rows[] = {
        {0, 1234.56789, 8, false, "1234.5679"},  // above 1,000 km: rounded to nine characters
        {0, 999.12345, 8, false, "999.12345"},   // at most 1,000 km: uncut
        {0, 1000.0, 8, false, "1000.00000"},
        {2, 1000.5, 8, true, "1000.5000kf"},
        {0, 12.345678, 6, false, "12.3457"},
        {0, 10.39999, 6, false, "10.4000"},  // rounded, never cut to 10.3999
        {0, 12.34561, 6, false, "12.3456"},
        {0, 99.99999, 6, false, "100.000"},  // the carry's new digit takes a decimal
        {1, 999999.96, 6, false, "1000000"},
        {1, 123456.78, 6, false, "123457"},  // the trailing point goes
        {1, 1234567.891, 8, false, "1234567.9"},
        {1, 999999.5, 8, true, "999999.50m"},
        {3, 12.5, 6, true, "12.50ft"},
        {4, -3.25, 8, true, "-3.25000mi"},
        // One integer digit: no blank in front, so a six-character cell keeps
        // length + 1 characters and an eight-character one the whole text.
        {0, 1.0, 6, false, "1.00000"},
        {0, 1.0, 8, true, "1.00000km"},
        {1, 5.5, 6, false, "5.50"},
        {4, -0.25, 6, false, "-0.2500"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(FormatReportDist(Units(r.unit), r.distance, r.withUnit, r.length), QString::fromLatin1(r.text));
    }
    EXPECT_EQ(FormatReportDist8(Units(0), 1234.56789, false), "1234.5679");
    // Seven characters leave no room for a decimal: 123456.74 rounds to 123457, the bare point is
    // dropped and the unit is added after that, outside the length.
    EXPECT_EQ(FormatReportDist6(Units(1), 123456.74, true), "123457m");
    // Zero has a fixed text that depends on neither the unit nor the length.
    for (int unit = 0; unit < 5; ++unit) {
        EXPECT_EQ(FormatReportDist8(Units(unit), 0.0, false), "0.0");
        EXPECT_EQ(FormatReportDist6(Units(unit), 0.0, false), "0.0");
    }
}

// CutNumText keeps length + 1 characters and cuts without rounding, so 123.4567 becomes 123.456. A
// point left at the end goes too: 123456.7 is cut to "123456." and then to 123456.
TEST(ReportNumbers, CutAndPad) {
    struct Row {
        int length;
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {6, "123.4567", "123.456"}, {6, "1234.567", "1234.56"}, {6, "1234567", "1234567"},  // length + 1 stays
        {6, "123456.", "123456"},   {6, "123456.7", "123456"},  {6, "12345", "12345"},     {0, "12", "1"},
    };
    for (const Row& r : rows) {
        // CutNumText changes its argument in place, so each row needs a string of its own.
        QString t = QString::fromLatin1(r.in);
        CutNumText(r.length, t);
        EXPECT_EQ(t, QString::fromLatin1(r.out)) << r.in;
    }
    EXPECT_EQ(PadLeft("1.5", 6), "   1.5");
    // PadLeft only fills up; a text longer than the width comes back whole.
    EXPECT_EQ(PadLeft("123456789", 6), "123456789");
    EXPECT_EQ(PadLeft("", 2), "  ");
}
