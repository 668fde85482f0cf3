/*
 * Checks how distances and levels are scaled and turned into text. SetUnitFormat works out unit
 * names, factors, patterns and maximum lengths from the unit settings and the current record's
 * range; the conversions between position and distance and the level texts then use that state, so
 * it has to run first and again after a setting changes. The remaining tests cover the number
 * formatters, which take a pattern or a width directly, and the quoting of CSV fields.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "model/units.h"
#include "model/workspace.h"
#include "testsupport/qstring_print.h"

using namespace model;

namespace {

// Sets the settings and the current record before calling SetUnitFormat, which reads them. A test
// that changes the unit, the resolution or the range afterwards has to call it again. IOR is
// stored times 1,000,000, so the default is 1.5.
std::unique_ptr<Workspace> MakeWorkspace(int distUnit, std::int32_t acqRange = 40000000, std::int32_t ior = 1500000,
                                         std::int32_t zeroOffset = 0) {
    auto ws = std::make_unique<Workspace>();
    ws->Units.DistUnit = static_cast<std::int16_t>(distUnit);
    ws->Units.LevelResolution = 1;
    ws->CurWaveRec().AcqRange = acqRange;
    ws->CurWaveRec().IOR = ior;
    ws->CurWaveRec().ZeroOffset = zeroOffset;
    SetUnitFormat(*ws);
    return ws;
}

}  // namespace

TEST(SetUnitFormat, EveryUnit) {
    struct Row {
        int unit;
        const char* text;
        const char* base;
        double factor;
        double baseFactor;
        const char* format;
        std::array<std::int16_t, 10> lengths;
    };
    // m and ft have their own factor, 1000 times that of their base units km and kf. Their lengths
    // match the base unit's except in class 1, where they are 10 instead of 7. The lengths are
    // indexed by range class 1 to 9; entry 0 is not a class.
    const Row rows[] = {
        {0, "km", "km", 1e-05, 1e-05, "##0.00000", {0, 7, 7, 8, 8, 8, 9, 9, 9, 9}},
        {1, "m", "km", 0.01, 1e-05, "#####0.00", {0, 10, 7, 8, 8, 8, 9, 9, 9, 9}},
        {2, "kf", "kf", 3.2808399e-05, 3.2808399e-05, "##0.00000", {0, 7, 8, 8, 8, 9, 9, 9, 9, 10}},
        {3, "ft", "kf", 0.032808399, 3.2808399e-05, "#####0.00", {0, 10, 8, 8, 8, 9, 9, 9, 9, 10}},
        {4, "mi", "mi", 6.213711922e-06, 6.213711922e-06, "##0.00000", {0, 7, 7, 7, 8, 8, 8, 9, 9, 9}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.unit);
        auto ws = MakeWorkspace(r.unit, 40000000);
        const UnitFormatState& u = ws->Units;
        EXPECT_EQ(u.UnitText, QString::fromLatin1(r.text));
        EXPECT_EQ(u.BaseUnitText, QString::fromLatin1(r.base));
        // Compared exactly: the factor must be the very double of the literal, not one reached by
        // rounding along the way.
        EXPECT_EQ(u.UnitFactor, r.factor);
        EXPECT_EQ(u.BaseUnitFactor, r.baseFactor);
        EXPECT_EQ(u.DistFormat, QString::fromLatin1(r.format));
        EXPECT_EQ(u.DistKeyMode, 1);
        EXPECT_EQ(u.DistMaxLengthTbl, r.lengths);
        EXPECT_EQ(u.DistMaxLength, r.lengths[9]);  // 40,000,000 is class 9
    }
}

TEST(SetUnitFormat, RangeClasses) {
    struct Row {
        int unit;
        std::int32_t acqRange;
        const char* format;
        int maxLength;
    };
    // The upper limit belongs to its class: 250,000 is class 1 and 250,001 class 2. A range of 0
    // also counts as class 1. Where the length does not change from one class to the next, as for
    // kf at 500,000 and 500,001, the row only shows that both give 8.
    const Row rows[] = {
        {1, 250000, "###0.00", 10},   // class 1 narrows the m and ft format
        {1, 250001, "#####0.00", 7},  // class 2 keeps the unit's format
        {3, 0, "###0.00", 10},          {0, 250000, "##0.00000", 7},
        {4, 100, "##0.00000", 7},       {2, 500000, "##0.00000", 8},  // class 2
        {2, 500001, "##0.00000", 8},                                  // class 3
        {4, 1000000, "##0.00000", 7},                                 // class 3
        {4, 2500000, "##0.00000", 8},                                 // class 4
        {4, 10000000, "##0.00000", 8},                                // class 6
        {4, 10000001, "##0.00000", 9},                                // class 7
        {2, 25000000, "##0.00000", 9},                                // class 8
        {2, 25000001, "##0.00000", 10},                               // class 9
        {0, 40000000, "##0.00000", 9},  {2, 40000000, "##0.00000", 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.unit << " " << r.acqRange);
        auto ws = MakeWorkspace(r.unit, r.acqRange);
        EXPECT_EQ(ws->Units.DistFormat, QString::fromLatin1(r.format));
        EXPECT_EQ(ws->Units.DistMaxLength, r.maxLength);
    }

    // A later trace of a larger range gets the unit's own format back.
    auto ws = MakeWorkspace(1, 100000);
    // The state still holds the narrow class 1 pattern, so the second call must write the wide one
    // back and not merely leave it alone.
    ws->CurWaveRec().AcqRange = 5000000;
    SetUnitFormat(*ws);
    EXPECT_EQ(ws->Units.DistFormat, "#####0.00");
    EXPECT_EQ(ws->Units.DistMaxLength, 8);
}

TEST(SetUnitFormat, RangeFormatMatchesTheFormatSetForATraceOfThatRange) {
    for (int unit : {0, 1}) {
        for (std::int32_t range : {100000, 250000, 250001, 40000000}) {
            SCOPED_TRACE(testing::Message() << unit << " " << range);
            // The state in use comes from a trace of another range class.
            auto ws = MakeWorkspace(unit, range == 100000 ? 40000000 : 100000);
            // Has to be asked before the record's range changes: the function must go by its
            // argument, as the state still belongs to the trace set up first.
            const QString format = DistFormatForRange(ws->Units, range);
            ws->CurWaveRec().AcqRange = range;
            SetUnitFormat(*ws);
            EXPECT_EQ(format, ws->Units.DistFormat);
        }
    }
}

TEST(SetUnitFormat, LevelFormats) {
    struct Row {
        int resolution;
        int iorMode;
        const char* level;
        const char* noValue;
        const char* lossPerDist;
    };
    // The resolution decides the decimals of the three texts, two for 0 and three for 1. The IOR
    // mode only affects loss per distance: modes 0, 2 and 3 give three places before the point,
    // modes 4 and -1 give two.
    const Row rows[] = {
        {0, 0, "#0.00", " **.**", "##0.00"},   {0, 3, "#0.00", " **.**", "##0.00"},
        {0, 4, "#0.00", " **.**", "#0.00"},    {1, 2, "#0.000", " **.***", "##0.000"},
        {1, 4, "#0.000", " **.***", "#0.000"}, {1, -1, "#0.000", " **.***", "#0.000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.resolution << " " << r.iorMode);
        Workspace ws;
        ws.Units.LevelResolution = static_cast<std::int16_t>(r.resolution);
        ws.Units.IorMode = static_cast<std::int16_t>(r.iorMode);
        SetUnitFormat(ws);
        EXPECT_EQ(ws.Units.LevelFormat, QString::fromLatin1(r.level));
        EXPECT_EQ(ws.Units.NoValueText, QString::fromLatin1(r.noValue));
        EXPECT_EQ(ws.Units.LossPerDistFormat, QString::fromLatin1(r.lossPerDist));
    }
}

// A unit or resolution outside the known values changes nothing it would have set, so the kf
// texts, factor and length from the first call stay.
TEST(SetUnitFormat, UnknownSettingsKeepTheirWords) {
    auto ws = MakeWorkspace(2, 5000000);
    ws->Units.DistUnit = 7;
    ws->Units.LevelResolution = 5;
    SetUnitFormat(*ws);
    EXPECT_EQ(ws->Units.UnitText, "kf");
    EXPECT_EQ(ws->Units.UnitFactor, 3.2808399e-05);
    EXPECT_EQ(ws->Units.DistMaxLength, 9);
    EXPECT_EQ(ws->Units.LevelFormat, "#0.000");
    EXPECT_EQ(ws->Units.NoValueText, " **.***");
}

TEST(PosToDist, ModesAndSlots) {
    // m display unit, km base unit; IOR 1.5 makes 1 position = 1 cm.
    auto ws = MakeWorkspace(1, 5000000, 1500000, 1000);
    // Mode 1 adds the base unit, mode 2 subtracts the zero offset and mode 3 does both: (100,000 -
    // 1000) x 0.01 = 990 m, or 0.99 km. Modes outside 0 to 3 give 0.
    EXPECT_DOUBLE_EQ(PosToDist(*ws, 0, 100000), 1000.0);
    EXPECT_DOUBLE_EQ(PosToDist(*ws, 1, 100000), 1.0);
    EXPECT_DOUBLE_EQ(PosToDist(*ws, 2, 100000), 990.0);
    EXPECT_DOUBLE_EQ(PosToDist(*ws, 3, 100000), 0.99);
    EXPECT_DOUBLE_EQ(PosToDist(*ws, 2, 0), -10.0);
    EXPECT_EQ(PosToDist(*ws, 5, 100000), 0.0);
    EXPECT_EQ(PosToDist(*ws, -1, 100000), 0.0);

    // Slot 2 holds another trace: IOR 1.2, zero offset 500.
    ws->WaveRec(2).IOR = 1200000;
    ws->WaveRec(2).ZeroOffset = 500;
    // Makes slot 0 the current one, so that slot 2 is read from its own record in the next calls.
    ws->SelState.CurWave[0] = 0;
    // The factor is meant for IOR 1.5 and is scaled by 1.5 / 1.2: (100,500 - 500) x 0.0125 = 1250.
    // With the current trace's zero of 1000 in the next line it is 99,500 x 0.0125 = 1243.75.
    EXPECT_DOUBLE_EQ(PosToDistTrace(*ws, 2, 2, 100500), 1250.0);
    EXPECT_DOUBLE_EQ(PosToDistTraceCurZero(*ws, 2, 2, 100500), 1243.75);  // current zero 1000
    EXPECT_DOUBLE_EQ(PosToDistTraceCurZero(*ws, 2, 0, 100000), 1250.0);
    EXPECT_DOUBLE_EQ(PosToDistRecord(*ws, 2, 3, 100500), 1.25);

    // The current slot is read from the current record, except by PosToDistRecord.
    ws->SelState.CurWave[0] = 2;
    EXPECT_DOUBLE_EQ(PosToDistTrace(*ws, 2, 2, 100000), 990.0);
    EXPECT_DOUBLE_EQ(PosToDistTraceCurZero(*ws, 2, 2, 100000), 990.0);
    EXPECT_DOUBLE_EQ(PosToDistRecord(*ws, 2, 2, 100500), 1250.0);

    // Slots outside 0..7 have no trace.
    EXPECT_EQ(PosToDistTrace(*ws, 8, 0, 100000), 0.0);
    EXPECT_EQ(PosToDistRecord(*ws, -1, 0, 100000), 0.0);

    EXPECT_DOUBLE_EQ(PosToDistParam(ws->Units, 500, 1200000, 2, 100500), 1250.0);
    // This form takes no unit state and uses what the last SetUnitFormat call left, whichever
    // workspace that was for. Here it is the one from MakeWorkspace, so mode 3 answers in km.
    EXPECT_DOUBLE_EQ(PosToDistParam(500, 1200000, 3, 100500), 1.25);  // last SetUnitFormat
}

// The distance is divided by the IOR, so a record with 0 there gets a plain 0 and not an infinity.
TEST(PosToDist, RecordWithoutIorGivesZero) {
    auto ws = MakeWorkspace(0, 5000000, 0);
    EXPECT_EQ(PosToDist(*ws, 0, 100000), 0.0);
}

TEST(DistToPos, RoundsExactlyOnTheDecimalDistance) {
    // km with IOR 1.5: position = distance x 100,000. The ties below are
    // exact in decimal but fall on the wrong side in plain double arithmetic.
    auto ws = MakeWorkspace(0, 5000000, 1500000);
    struct Row {
        double km;
        std::int32_t pos;
    };
    // The step grows with the position: units up to 1,000,000, tens up to 10,000,000, hundreds
    // above, with halves going to the even multiple. The limit is tested before this rounding,
    // which is why 2,147,483,647 itself still ends as 2,147,483,600. Negative distances mirror the
    // positive ones and stop at -2,147,483,647, one short of the smallest 32-bit value.
    const Row rows[] = {
        {0.000155, 16},   // 15.5 -> even 16
        {0.000995, 100},  // 99.5
        {0.000985, 98},   // 98.5 -> even 98
        {0.0000051, 1},
        {0.000004, 0},
        {10.0, 1000000},            // not above 1,000,000: kept to the unit
        {10.00001, 1000000},        // 1,000,001 -> tens
        {10.00005, 1000000},        // 1,000,005 -> 100,000.5 -> even
        {10.10015, 1010020},        // 1,010,015 -> 101,001.5 -> even up
        {10.10025, 1010020},        // 1,010,025 -> 101,002.5 -> even down
        {100.0, 10000000},          // not above 10,000,000: tens
        {100.0005, 10000000},       // 10,000,050 -> hundreds, 100,000.5 -> even
        {101.0015, 10100200},       // 10,100,150 -> 101,001.5
        {101.0025, 10100200},       // 10,100,250 -> 101,002.5
        {21474.83647, 2147483600},  // exactly 2,147,483,647: not saturated
        {21474.83648, 2147483647},  // above: saturated
        {1e12, 2147483647},
        {-0.000155, -16},
        {-1e12, -2147483647},
        {0.0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.km);
        EXPECT_EQ(DistToPos(*ws, 0, r.km), r.pos);
    }
}

TEST(DistToPos, RoundTripsPositionsOfEveryUnit) {
    for (int unit = 0; unit <= 4; ++unit) {
        SCOPED_TRACE(unit);
        auto ws = MakeWorkspace(unit, 5000000, 1468200);
        // Up to 1,000,000 positions are kept to the unit and must come back exactly. Larger ones
        // come back rounded, as the next lines show: 1,234,567 as 1,234,570 and 12,345,678 as
        // 12,345,700.
        for (std::int32_t p = 0; p <= 1000000; p += 9973) ASSERT_EQ(DistToPos(*ws, 0, PosToDist(*ws, 0, p)), p) << p;
        EXPECT_EQ(DistToPos(*ws, 0, PosToDist(*ws, 0, 1234567)), 1234570);
        EXPECT_EQ(DistToPos(*ws, 0, PosToDist(*ws, 0, 12345678)), 12345700);
        EXPECT_EQ(DistToPos(*ws, 0, -PosToDist(*ws, 0, 12345678)), -12345700);
    }
    auto m = MakeWorkspace(1, 5000000, 1500000);
    EXPECT_EQ(DistToPos(*m, 0, 1234.565), 123456);  // 123,456.5 -> even
}

// Mode 1 means something else here than in PosToDist: the distance stays in the display unit and
// the zero offset is added, so 10 m gives 1000 + 100 = 1100.
TEST(DistToPos, ModeOneCountsFromTheZeroOffset) {
    auto ws = MakeWorkspace(1, 5000000, 1500000, 100);
    EXPECT_EQ(DistToPos(*ws, 1, 0.0), 100);
    EXPECT_EQ(DistToPos(*ws, 1, 10.0), 1100);
    EXPECT_EQ(DistToPos(*ws, 1, -10.0), -900);
    EXPECT_EQ(DistToPos(*ws, 0, 10.0), 1000);
    EXPECT_EQ(DistToPos(*ws, 1, 1e12), 2147483647);
    // 2,147,483,600 is not below 2,147,483,647 - 100: saturated.
    EXPECT_EQ(DistToPos(*ws, 1, 21474836.0), 2147483647);
    // 2,147,483,000 + 100 still fits. The check against the limit less the offset comes before the
    // addition, so the 32-bit sum cannot overflow.
    EXPECT_EQ(DistToPos(*ws, 1, 21474830.0), 2147483100);
}

TEST(FormatValue, Patterns) {
    struct Row {
        double value;
        const char* format;
        const char* text;
    };
    // The text is set to the right in the width of the pattern: "1.500" under the seven characters
    // of "##0.000" gets two blanks, and a minus sign takes the first of them. An exact 0 gets no
    // blanks, while 1e-20, which also shows as zeros, does. Numbers wider than the pattern are
    // written out in full.
    const Row rows[] = {
        {1.5, "##0.000", "  1.500"},
        {-1.5, "##0.000", "- 1.500"},
        {-1.5, "#0.000", "-1.500"},
        {0.0, "##0.000", "0.000"},
        {0.0, "#.000000", ".000000"},
        {0.5, "#0.000", " 0.500"},
        {-0.5, "#0.000", "-0.500"},
        {12.5, "#0.000", "12.500"},
        {123456.789, "##0.000", "123456.789"},  // wider than the pattern
        {12.3, "0000.00", "0012.30"},
        {0.5, "#.000000", " .500000"},
        {0.04, "#.0", " .0"},
        {7.0, "#", "7"},
        {1.25, "0.0#", "1.25"},
        {1.5, "0.0#", " 1.5"},
        {1e-20, "#0.000", " 0.000"},
        {1e20, "#0.0", "100000000000000000000.0"},
        // Digits cut by the pattern round half away from zero, on the
        // decimal the double stands for.
        {1.005, "#0.00", " 1.01"},
        {2.675, "#0.00", " 2.68"},
        {-1.005, "#0.00", "-1.01"},
        {0.125, "#0.00", " 0.13"},
        {9.9995, "#0.000", "10.000"},
        {99.9995, "##0.000", "100.000"},
        {0.05, "#.0", " .1"},
        {1234.565, "#####0.00", "  1234.57"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.value << " " << r.format);
        EXPECT_EQ(FormatValue(r.value, QString::fromLatin1(r.format)), QString::fromLatin1(r.text));
    }
}

// Levels are whole thousandths of a dB whatever the resolution, which only sets how many decimals
// show. The largest 32-bit value means no value and gives the mask.
TEST(FormatDb, LevelsAndNoValueMask) {
    auto ws = MakeWorkspace(0);  // 0.001 dB
    EXPECT_EQ(FormatDb(ws->Units, 2147483647), " **.***");
    EXPECT_EQ(FormatDb(ws->Units, -1500), "-1.500");
    EXPECT_EQ(FormatDb(ws->Units, 1235), " 1.235");
    EXPECT_EQ(FormatDb(ws->Units, 0), "0.000");
    EXPECT_EQ(FormatDb(ws->Units, 65000), "65.000");

    ws->Units.LevelResolution = 0;
    // Needed after the change above, as the level pattern and the mask are worked out here.
    SetUnitFormat(*ws);
    EXPECT_EQ(FormatDb(ws->Units, 2147483647), " **.**");
    // 1.005 has to lose its third decimal and rounds away from zero to 1.01, just as -0.005 below
    // becomes -0.01.
    EXPECT_EQ(FormatDb(ws->Units, 1005), " 1.01");
    EXPECT_EQ(FormatDb(ws->Units, -5), "-0.01");
    EXPECT_EQ(FormatDb(ws->Units, 0), "0.00");
}

TEST(FormatCDValue, DecimalsFitTheWidth) {
    struct Row {
        double value;
        int width;
        const char* text;
    };
    // The width covers digits and point, and the decimals get what the whole part leaves: 12.3456
    // in 7 has room for four. A minus sign is not counted, so -2.5 in 5 takes six characters.
    // Whole digits are not cut, and when only the point would fit, as for 12 in 3, it is left out.
    const Row rows[] = {
        {12.3456, 7, "12.3456"}, {0.5, 5, "0.500"},     {123456.0, 5, "123456"}, {0.0, 5, "0.000"}, {-2.5, 5, "-2.500"},
        {0.00123, 6, "0.0012"},  {1234.5, 6, "1234.5"}, {12.0, 3, "12"},         {5.55, 3, "5.6"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.value << " " << r.width);
        EXPECT_EQ(FormatCDValue(r.value, r.width), QString::fromLatin1(r.text));
    }
}

TEST(GeneralNumberText, FifteenDigitsNoTrailingZerosPointAlways) {
    struct Row {
        double value;
        const char* text;
    };
    // Fifteen digits hide the binary remainder of 0.1 + 0.2. The exponent form starts below 0.0001
    // and at 1e15, so a whole number of fifteen digits is still written out.
    const Row rows[] = {
        {25.0, "25"},
        {25.5, "25.5"},
        {0.0, "0"},
        {-1.25, "-1.25"},
        {0.1 + 0.2, "0.3"},
        {99.0, "99"},
        {1.0 / 3.0, "0.333333333333333"},
        {1.5, "1.5"},
        {-0.5, "-0.5"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
    };
    for (const Row& r : rows) EXPECT_EQ(GeneralNumberText(r.value), QString::fromLatin1(r.text)) << r.value;
}

TEST(FormatPattern, TextFileNumberForms) {
    struct Row {
        double value;
        const char* pattern;
        const char* text;
    };
    // Unlike FormatValue, unused "#" places leave no blanks: 0.5 with "#.000000" gives ".500000",
    // not " .500000". A blank written in the pattern itself is kept, and the minus sign goes in
    // front of it, as in "- 123.46". Halves round away from zero here too.
    const Row rows[] = {
        {12.34567, "##0.00000", "12.34567"},
        {0.5, "##0.00000", "0.50000"},
        {1.4682, "#.000000", "1.468200"},
        {0.5, "#.000000", ".500000"},
        {1550.0, "#000", "1550"},
        {850.0, "#000", "850"},
        {123.454, " ####0.00", " 123.45"},
        {-123.455, " ####0.00", "- 123.46"},
        {0.0, " ####0.00", " 0.00"},
        {2.5, "####0", "3"},
        {-2.5, "####0", "-3"},
        {1549.95, "###0.0", "1550.0"},
        {0.00001, "0.00000", "0.00001"},
        {-0.0725, "###0.00", "-0.07"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatPattern(r.value, QString::fromLatin1(r.pattern)), QString::fromLatin1(r.text))
            << r.value << " " << r.pattern;
}

TEST(FormatValue, ScientificWithANegativeSection) {
    // The part after ";" is for negative numbers and writes its own minus sign. The blank that
    // opens the first part takes the place of that sign, so columns line up.
    const QString sci = QStringLiteral(" 0.00000E+00;-0.00000E+00");
    const struct {
        double value;
        const char* text;
    } rows[] = {
        {0.0025, " 2.50000E-03"},       {-1234.5, "-1.23450E+03"},  {0.0, " 0.00000E+00"},
        {1.0, " 1.00000E+00"},          {9.999995, " 1.00000E+01"},  // the carry moves the exponent
        {1.234565e-12, " 1.23457E-12"},                              // half away from zero
        {-6.02e123, "-6.02000E+123"},
    };
    for (const auto& r : rows) EXPECT_EQ(FormatValue(r.value, sci), QString::fromLatin1(r.text)) << r.value;
    // Without a negative section the minus sign goes in front.
    EXPECT_EQ(FormatValue(-0.5, QStringLiteral("0.0E-00")), QStringLiteral("-5.0E-01"));
    // "E-" shows a sign only for negative exponents, where "E+" would give "5.0E+01".
    EXPECT_EQ(FormatValue(50.0, QStringLiteral("0.0E-00")), QStringLiteral("5.0E01"));
}

// The blank in front stands where a minus sign would go; the one behind is there for both signs.
TEST(FormatPattern, DirectNumberHasItsBlanks) {
    EXPECT_EQ(DirectNumberText(64), QStringLiteral(" 64 "));
    EXPECT_EQ(DirectNumberText(0), QStringLiteral(" 0 "));
    EXPECT_EQ(DirectNumberText(-3), QStringLiteral("-3 "));
}

// The result starts with the separating comma, so it can be appended straight to a line. With the
// second argument set, a text that begins with =, +, - or @ gets an apostrophe in front, so that a
// spreadsheet shows it as text and does not work it out as a formula.
TEST(CDCsvQuote, DoublesQuotesAndGuardsTraceTexts) {
    EXPECT_EQ(CDCsvQuote(QString()), QStringLiteral(",\"\""));
    EXPECT_EQ(CDCsvQuote(QStringLiteral("a\"b")), QStringLiteral(",\"a\"\"b\""));
    EXPECT_EQ(CDCsvQuote(QStringLiteral("=SUM(A1)"), true), QStringLiteral(",\"'=SUM(A1)\""));
    for (const char* t : {"+1", "-x", "@a"})
        EXPECT_EQ(CDCsvQuote(QString::fromLatin1(t), true), QStringLiteral(",\"'") + QString::fromLatin1(t) + "\"");
    // Numbers and the program's own texts keep their sign.
    EXPECT_EQ(CDCsvQuote(QStringLiteral("-1.5E-05")), QStringLiteral(",\"-1.5E-05\""));
    // Only the first character decides; a "=" further on is left as it is.
    EXPECT_EQ(CDCsvQuote(QStringLiteral("x=1"), true), QStringLiteral(",\"x=1\""));
}
