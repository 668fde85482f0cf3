/*
 * Maps report slots to fibre and direction numbers and does the arithmetic on values that may be
 * missing; the no-value is an ordinary large number, so the numeric helpers test for it before
 * they compute or compare.
 */
#include "report/core/report_values.h"

#include <algorithm>
#include <cmath>

#include "model/trace_record.h"

namespace report {

std::int16_t GetFiberNo(std::int16_t slot) { return static_cast<std::int16_t>(slot <= 3 ? slot + 1 : slot - 3); }

std::int16_t GetDirectionNo(std::int16_t slot) { return slot < 4 ? 1 : 2; }

double ScaleValue(std::int32_t raw, double divisor) {
    if (raw == model::kNoValue || divisor == 0.0) return kNoValueD;
    return static_cast<double>(raw) / divisor;
}

double MinValue(double a, double b) {
    if (a == kNoValueD) return b;
    if (b == kNoValueD) return a;
    return a < b ? a : b;
}

double MaxValue(double a, double b) {
    if (a == kNoValueD) return b;
    if (b == kNoValueD) return a;
    return a < b ? b : a;
}

double AverageValue(std::span<const double> column, std::int16_t last, std::int16_t& first) {
    if (first > last) return kNoValueD;
    double sum = 0.0;
    int count = 0;
    // Clamping to the column keeps a negative first or a too large last from reading outside it.
    for (int i = std::max<int>(first, 0); i <= last && i < static_cast<int>(column.size()); ++i) {
        const double v = column[static_cast<std::size_t>(i)];
        if (v == kNoValueD) continue;
        sum += v;
        ++count;
    }
    return count >= 1 ? sum / count : kNoValueD;
}

std::int16_t CheckWarning(double value, double limit, std::int16_t on) {
    // The switch comes first, so a missing value gives -1 only while the check is on.
    if (on == 0) return 0;
    if (value == kNoValueD) return -1;
    return std::fabs(value) > limit ? 1 : 0;
}

}  // namespace report
