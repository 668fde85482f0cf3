// The program's two rounding rules, kept in one place.
#pragma once

#include <cmath>
#include <cstdint>

namespace model {

// Nearest integer, halves to the even neighbour: every conversion of a
// computed number to an integer value.
inline double RoundHalfEven(double x) {
    double r = std::floor(x);
    const double diff = x - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return r;
}

// Nearest integer, halves away from zero: digits cut by a number format.
inline double RoundHalfAway(double x) { return std::round(x); }

// RoundHalfEven into a 32-bit integer, saturating at the type's ends.
inline std::int32_t RoundToInt32(double x) {
    const double r = RoundHalfEven(x);
    if (!(r >= -2147483648.0)) return INT32_MIN;  // also NaN
    if (r > 2147483647.0) return INT32_MAX;
    return static_cast<std::int32_t>(r);
}

inline std::int16_t RoundToInt16(double x) {
    const double r = RoundHalfEven(x);
    if (!(r >= -32768.0)) return INT16_MIN;
    if (r > 32767.0) return INT16_MAX;
    return static_cast<std::int16_t>(r);
}

}  // namespace model
