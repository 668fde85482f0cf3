// Values of a ".sor" file that the record has no field for, kept in reserved
// bytes of the record that this library owns, so that they travel with the
// trace through the program's record copies and are written back on save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/trace_record.h"

namespace tracefile::detail {

inline constexpr std::size_t kExtrasOffset = 27320;  // inside the reserved +26910..+27447
inline constexpr char kExtrasMagic[4] = {'T', 'F', 'X', '1'};

enum ChecksumState : std::uint8_t { kCksumAbsent = 0, kCksumValid = 1, kCksumInvalid = 2 };

#pragma pack(push, 1)
struct SorExtras {
    char Magic[4];
    std::uint32_t CarryNonce;  // key of the kept unknown blocks (0 = none)
    std::uint32_t CarrySerial;
    std::uint16_t Revision;  // Map revision of the file read
    std::int16_t FiberType;  // ITU-T number, 0 unknown
    char DistUnits[2];
    char TraceType[2];
    std::int32_t UserOffset;      // 100 ps one-way, as in the file (the record's ZeroOffset)
    std::int32_t UserOffsetDist;  // file distance units x10
    std::int32_t AcqOffsetDist;
    std::int32_t AcqRangeDist;
    std::int32_t Window[4];
    std::int32_t LossMarker[2];  // end-to-end loss markers, 100 ps one-way from the zero point, as in the file
    std::int32_t OrlMarker[2];   // total-return-loss markers, the same
    std::uint16_t AvgTimeRaw;    // averaging time as stored
    std::uint16_t ActualWlRaw;   // actual wavelength as stored
    std::int32_t AvgTimeRead;    // AverageTime it was read as
    std::int32_t ActualWlRead;   // ActualWavelength it was read as
    std::uint8_t ChecksumState;
    std::int32_t ZeroTime;  // the file's zero point, 100 ps one-way from the front panel
    std::uint8_t Reserved[127 - 85];
};
#pragma pack(pop)
static_assert(sizeof(SorExtras) <= 128);
static_assert(kExtrasOffset + 128 <= offsetof(model::TraceRecord, AutoZoomResults));

inline bool LoadExtras(const model::TraceRecord& rec, SorExtras& x) {
    std::memcpy(&x, reinterpret_cast<const char*>(&rec) + kExtrasOffset, sizeof x);
    return std::memcmp(x.Magic, kExtrasMagic, 4) == 0;
}
inline void StoreExtras(model::TraceRecord& rec, const SorExtras& x) {
    std::memcpy(reinterpret_cast<char*>(&rec) + kExtrasOffset, &x, sizeof x);
}

// Per-event values in the event entry's reserved bytes.
struct EventExtras {
    char Code[2];              // first two letters of the event code (type, origin)
    char Technique[2];         // loss-measurement technique
    std::int16_t LeadInAtten;  // dB/km x 1000 as stored
    std::int16_t HasLeadInAtten;
};
inline EventExtras LoadEventExtras(const model::EventEntry& e) {
    EventExtras x{};
    std::memcpy(x.Code, e.Reserved2, 2);
    std::memcpy(x.Technique, e.Reserved30, 2);
    std::memcpy(&x.LeadInAtten, e.Reserved36, 2);
    std::memcpy(&x.HasLeadInAtten, e.Reserved36 + 2, 2);
    return x;
}
inline void StoreEventExtras(model::EventEntry& e, const EventExtras& x) {
    std::memcpy(e.Reserved2, x.Code, 2);
    std::memcpy(e.Reserved30, x.Technique, 2);
    std::memcpy(e.Reserved36, &x.LeadInAtten, 2);
    std::memcpy(e.Reserved36 + 2, &x.HasLeadInAtten, 2);
}

}  // namespace tracefile::detail
