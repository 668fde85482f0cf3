/*
 * Converts between the values a ".sor" file stores and those a record holds, so that reading and
 * writing share the same arithmetic. Times become positions by one factor, optionally counted from
 * a zero position, and dates pass through a day count. Vendor conventions are chosen by comparing
 * names without regard to case.
 */
#include "libs/tracefile/sor_format.h"

#include <algorithm>

#include "model/rounding.h"
#include "libs/tracefile/file_text.h"

namespace tracefile::detail {

using model::TraceRecord;

// Folds only ASCII A to Z; other bytes must match exactly, whatever the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

std::int32_t TimeToPos(std::int64_t t) {
    const double p = model::RoundHalfEven(static_cast<double>(t) * kTimeToPos);
    // Clamped while still a double, since casting an out-of-range value to int32 is undefined. A
    // time of 1000 gives 1998.6, returned as 1999.
    return static_cast<std::int32_t>(std::clamp(p, -2147483646.0, 2147483646.0));
}

std::int32_t PosToTime(std::int64_t p) { return model::RoundToInt32(static_cast<double>(p) / kTimeToPos); }

// A file time counted from the zero point as a record position, and back.
std::int32_t TimeToPosFrom(std::int32_t zeroPos, std::int64_t t) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(zeroPos + static_cast<std::int64_t>(TimeToPos(t)), -2147483646, 2147483646));
}
// Widened before subtracting, so positions of opposite sign cannot overflow.
std::int32_t PosToTimeFrom(std::int32_t zeroPos, std::int32_t pos) {
    return PosToTime(static_cast<std::int64_t>(pos) - zeroPos);
}

// One-way distance in km of a position span with the record's IOR.
double PosToKm(double pos, std::int32_t ior) {
    // The IOR is scaled by 1e6 and the default by 1e5; 100000 positions at 1468000 come to about
    // 1.022 km.
    const double n = ior > 0 ? ior / 1e6 : kDefaultGroupIndex / 1e5;
    return pos * 1.5 / n / 1e5;
}

// Loss of the section before an event from the stored lead-in attenuation.
std::int32_t SectionLossFromAtten(std::int16_t atten, std::int32_t length, std::int32_t ior) {
    // Thousandths of a dB per km times km give thousandths of a dB: 200 over 1.022 km rounds to
    // 204.
    return model::RoundToInt32(atten * PosToKm(length, ior));
}

std::int32_t ClampI32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

std::uint16_t ClampU16(std::int64_t v) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 65535)); }
std::int16_t ClampI16(std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March, so a leap day falls last; January 1970 counts as month 10 of 1969.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Rounds toward minus infinity, as plain division would put negative day numbers in the wrong
    // era.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// The supplier name is tested before the block names, so it wins when both match; a null map or
// kept list is skipped. With the default 10, a stored 300 means 30 seconds.
int AverageTimeDivisor(const TraceRecord& rec, const SorMap* map, const RawBlocks* kept) {
    // Vendors differ in the unit of the averaging time: seconds, tenths (the
    // standard) or hundredths. The writer and the reader key it alike.
    if (StartsWithNoCase(FieldText(rec.SupplierName), "Noyes")) return 100;
    auto secondsWriter = [](std::string_view name) { return StartsWithNoCase(name, "Exfo"); };
    if (map)
        for (const MapEntry& b : map->Blocks)
            if (secondsWriter(b.Name)) return 1;
    if (kept)
        for (const RawBlock& b : *kept)
            if (secondsWriter(b.Name)) return 1;
    return 10;
}

// A name that matches here also matches the shorter prefix in AverageTimeDivisor.
bool CutsLeadIn(const SorMap* map, const RawBlocks* kept) {
    auto cutter = [](std::string_view name) { return StartsWithNoCase(name, "ExfoNew"); };
    if (map)
        for (const MapEntry& b : map->Blocks)
            if (cutter(b.Name)) return true;
    if (kept)
        for (const RawBlock& b : *kept)
            if (cutter(b.Name)) return true;
    return false;
}

}  // namespace tracefile::detail
