// The ".sor" (SR-4731) format as its reader and writer share it: the
// units of its times and levels, its Map, the analysis-state block, the
// conversions between file values and record values, and the vendor
// conventions both sides key alike. sor_reader.h reads versions 1 and 2 into
// a record and its level row; sor_writer.h writes version 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/tracefile/carry_store.h"
#include "model/trace_record.h"

namespace tracefile::detail {

// Record positions are round-trip times in 100 ps on the program's light
// speed of 3e8 m/s; ".sor" times are one-way in 100 ps at c. A record
// position is the file time times this factor, so that the distance the
// program computes equals the distance the file means.
inline constexpr double kTimeToPos = 2.0 * 299792458.0 / 300000000.0;

// Top of the record's level axis in 0.001 dB: a ".sor" sample s with scale
// factor SF is the level kLevelTop - s * SF / 1000.
inline constexpr std::int32_t kLevelTop = 65000;

// Name of the block that carries the record's analysis state (kind 13).
inline constexpr char kStateBlockName[] = "QLTraceState";

// Name of the block that marks the values the record holds as not measured.
// The standard blocks have no mark for that and store 0 there, as other
// readers still see them; this program reads the mark back and shows no
// measurement that was not made.
inline constexpr char kUnsetBlockName[] = "QLUnsetValues";

// Group index used when the file stores 0.
inline constexpr std::int32_t kDefaultGroupIndex = 146800;

// The Map: every block's name, revision, size and place in the file.
struct MapEntry {
    std::string Name;
    std::uint16_t Revision = 0;
    std::uint32_t Size = 0;
    std::uint64_t Offset = 0;  // from the start of the file
};

struct SorMap {
    int Version = 0;  // 1 or 2
    std::uint16_t Revision = 0;
    std::vector<MapEntry> Blocks;
};

// The analysis-state block: this header, then the whole record.
#pragma pack(push, 1)
struct StateHeader {
    std::uint16_t Version;
    std::uint32_t Guard;  // CRC-32 of the standard blocks as written
    std::uint32_t RecordSize;
};
#pragma pack(pop)
inline constexpr std::uint16_t kStateVersion = 1;

// The not-measured block: version (u16), the CRC-32 of the KeyEvents block as
// written (u32; a table changed since by another program keeps its values),
// the summary's marks (u8), the event count (u16), a u8 of marks per event,
// and the CRC-32 of the block's own bytes before it, from its name on (u32).
// A mark is set where the record held kNoValue and the file 0. Blocks written
// before the CRC was added end with the marks; readers of those ignore the
// CRC after them.
inline constexpr std::uint16_t kUnsetVersion = 1;
inline constexpr std::size_t kUnsetHeaderSize = 2 + 4 + 1 + 2;
enum UnsetSummary : std::uint8_t { kUnsetTotalLoss = 1, kUnsetTotalReturnLoss = 2 };
enum UnsetEvent : std::uint8_t {
    kUnsetSpliceLoss = 1,
    kUnsetSectionLoss = 2,
    kUnsetSectionLength = 4,
    kUnsetCumLoss = 8,
};

// Block and vendor names compare without regard to letter case.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

// A file time (one-way, 100 ps) as a record position, and back.
std::int32_t TimeToPos(std::int64_t t);
std::int32_t PosToTime(std::int64_t p);
// A file time counted from the zero point as a record position, and back.
std::int32_t TimeToPosFrom(std::int32_t zeroPos, std::int64_t t);
std::int32_t PosToTimeFrom(std::int32_t zeroPos, std::int32_t pos);
// One-way distance in km of a position span with the record's IOR.
double PosToKm(double pos, std::int32_t ior);
// Loss of the section before an event from the stored lead-in attenuation.
std::int32_t SectionLossFromAtten(std::int16_t atten, std::int32_t length, std::int32_t ior);

std::int32_t ClampI32(std::int64_t v);
std::uint16_t ClampU16(std::int64_t v);
std::int16_t ClampI16(std::int64_t v);

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d);
void CivilFromDays(std::int64_t z, int& y, int& m, int& d);

// The divisor of the file's averaging time for the record's seconds, by the
// writer the file's Map (reading) or the kept blocks (writing) name.
int AverageTimeDivisor(const model::TraceRecord& rec, const SorMap* map, const RawBlocks* kept);
// Whether the file's writer cuts the lead-in points from the trace (see
// TimeAxes in sor_reader.cpp), by the same names.
bool CutsLeadIn(const SorMap* map, const RawBlocks* kept);

// The supplier block's texts (SupParams), in file order.
template <class Record, class F>
void ForSupplierTexts(Record& rec, F&& f) {
    f(rec.SupplierName);
    f(rec.MainframeID);
    f(rec.MainframeSN);
    f(rec.ModuleID);
    f(rec.ModuleSN);
    f(rec.SoftwareRev);
    f(rec.OtherInfo);
}

}  // namespace tracefile::detail
