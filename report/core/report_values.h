// The rules every report kind shares: report slots, the no-value through
// scaling, minimum, maximum and average, and the warning test.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

namespace report {

// A report value without a measured value.
inline constexpr double kNoValueD = 2147483647.0;

// The report wavelength 1..3 of a report slot: slot + 1 for 0..3, slot - 3
// for 4..7.
std::int16_t GetFiberNo(std::int16_t slot);
// 1 (A->B) for slots below 4, 2 (B->A) for the others.
std::int16_t GetDirectionNo(std::int16_t slot);

// raw / divisor; the no-value for the no-value and for divisor 0.
double ScaleValue(std::int32_t raw, double divisor);
// The smaller / larger of two values, skipping the no-value.
double MinValue(double a, double b);
double MaxValue(double a, double b);
// The average of the elements first..last of the column that hold a value;
// the no-value when there are none or first > last. Indexes outside the
// column are not read.
double AverageValue(std::span<const double> column, std::int16_t last, std::int16_t& first);
// 0 no warning (or the check off), 1 |value| above the limit, -1 no value.
std::int16_t CheckWarning(double value, double limit, std::int16_t on);

// The site names a report header chooses from: pair k for UseSiteInfo k.
struct SiteNames {
    QString FileNear, FileFar;  // the reported fibre's traces
    QString RefNear, RefFar;    // the reference fibre's traces
    QString TextNear, TextFar;  // the settings' SiteAsName
};

}  // namespace report
