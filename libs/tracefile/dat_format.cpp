/*
 * Turns traces into a ".dat" image and back. The image is a 16-byte header, the settings when it
 * is a dispersion set, then for each trace a sized record, a point count, a 16-bit row and a
 * 32-bit row, and at the end a CRC-32 of everything before it. Parse checks this structure and
 * notes the offsets, and both CheckDat and ReadDatTrace rest on it. Only CheckDat compares the
 * checksum and the record fields, so it has to accept an image before the read functions are used
 * on it.
 */
#include "libs/tracefile/dat_format.h"

#include <algorithm>
#include <cstring>

#include "libs/tracefile/byte_io.h"
#include "libs/tracefile/checksums.h"
#include "libs/tracefile/record_checks.h"
#include "libs/tracefile/file_codes.h"

namespace tracefile::detail {
namespace {

constexpr std::uint8_t kMagic[8] = {'Q', 'L', 'T', 'R', 'D', 'A', 'T', 0x1A};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16;
constexpr std::uint16_t kFlagPrintMode = 1;
constexpr std::uint16_t kFlagDispersionMembers = 2;
constexpr std::uint16_t kFlagDispersionSet = 4;
constexpr std::uint16_t kKnownFlags = kFlagPrintMode | kFlagDispersionMembers | kFlagDispersionSet;
// The settings and the records are stored as their bytes in memory, so a change to either struct
// changes the file layout.
constexpr std::size_t kSettingsSize = sizeof(model::CDData);

// The FileKind every stored record of a file with these flags has; 0 for a
// combination no writer makes.
int StoredKind(std::uint16_t flags) {
    switch (flags) {
    case 0: return kKindDat;
    case kFlagPrintMode: return kKindDatPrint;
    case kFlagDispersionMembers:
    case kFlagDispersionSet: return kKindDispersionMember;
    default: return 0;
    }
}

// Offsets of each trace's record and points in a checked image.
struct Layout {
    int Count = 0;
    // Entries below Count are valid, and Count stays 0 until Parse has accepted the whole image.
    std::size_t Record[kMaxDatTraces] = {};
    std::size_t Points[kMaxDatTraces] = {};  // offset of the point count
};

// A record whose index fields are out of range is stored with them cut into
// range, so that every file written can be read again.
void MakeIndexFieldsValid(model::TraceRecord& r) {
    // The counts are cut first because the current event and the links below are held against
    // them: an event count of -3 becomes 0, and then a current event of 5 becomes 0 too.
    r.EventCount = static_cast<std::int16_t>(std::clamp<int>(r.EventCount, 0, model::kMaxEvents));
    r.LandmarkCount = std::clamp<std::int32_t>(r.LandmarkCount, 0, model::kMaxLandmarks);
    if (r.PointCount > 0 && r.PointStep <= 0) r.PointStep = 1;
    r.CurEvent = static_cast<std::int16_t>(std::clamp<int>(r.CurEvent, 0, r.EventCount));
    r.CurMarker = static_cast<std::int16_t>(std::clamp<int>(r.CurMarker, 0, 5));
    r.Sampling.SegmentCount = std::clamp<std::int32_t>(r.Sampling.SegmentCount, 0, model::kMaxSegments);
    r.PulseWidthCount = std::clamp<std::int32_t>(r.PulseWidthCount, 0, model::kMaxPulseWidths);
    for (int i = 0; i < r.LandmarkCount; ++i)
        if (r.Landmarks[i].EventNo < 0 || r.Landmarks[i].EventNo > r.EventCount) r.Landmarks[i].EventNo = 0;
    for (int i = 0; i < r.EventCount; ++i)
        if (r.Events[i].LandmarkNo < 0 || r.Events[i].LandmarkNo > r.LandmarkCount) r.Events[i].LandmarkNo = 0;
}

bool Parse(const std::uint8_t* d, std::size_t n, Layout& l) {
    // At least 20 bytes, header and checksum, so the header reads stay inside the image and n - 4
    // cannot wrap.
    if (n < kHeaderSize + 4 || std::memcmp(d, kMagic, sizeof kMagic) != 0) return false;
    ByteReader h(d + 8, 8);
    const std::uint16_t version = h.U16();
    const std::uint16_t flags = h.U16();
    const std::uint16_t count = h.U16();
    if (version != kVersion || (flags & ~kKnownFlags) != 0 || StoredKind(flags) == 0 || count < 1 ||
        count > kMaxDatTraces)
        return false;
    if ((flags & (kFlagDispersionMembers | kFlagDispersionSet)) != 0 && count != kMaxDatTraces) return false;
    std::size_t at = kHeaderSize;
    // The offset never passes end, so end - at cannot wrap; each size is compared with what is
    // left before it is stepped over.
    const std::size_t end = n - 4;
    if (flags & kFlagDispersionSet) {
        if (end - at < kSettingsSize) return false;
        at += kSettingsSize;
    }
    for (int i = 0; i < count; ++i) {
        if (end - at < 4 || GetU32(d + at) != sizeof(model::TraceRecord)) return false;
        at += 4;
        if (end - at < sizeof(model::TraceRecord)) return false;
        l.Record[i] = at;
        at += sizeof(model::TraceRecord);
        if (end - at < 4) return false;
        const std::uint32_t points = GetU32(d + at);
        // ReadDatTrace fills rows of kPointRowLength from this count, so a larger one must not get
        // through.
        if (points > static_cast<std::uint32_t>(model::kPointRowLength)) return false;
        l.Points[i] = at;
        at += 4;
        // Two bytes of the 16-bit row and four of the 32-bit row: 1000 points take 6000 bytes.
        if (end - at < static_cast<std::size_t>(points) * 6) return false;
        at += static_cast<std::size_t>(points) * 6;
    }
    if (at != end) return false;
    l.Count = count;
    return true;
}

}  // namespace

bool LooksLikeDat(const std::uint8_t* data, std::size_t size) {
    return size >= sizeof kMagic && std::memcmp(data, kMagic, sizeof kMagic) == 0;
}

int CheckDat(const std::uint8_t* d, std::size_t n) {
    Layout l;
    if (!Parse(d, n, l)) return kErrNotReadable;
    if (Crc32(d, n - 4) != GetU32(d + n - 4)) return kErrNotReadable;
    const std::uint16_t flags = GetU16(d + 10);
    for (int i = 0; i < l.Count; ++i) {
        model::TraceRecord r;
        model::LoadRecordBytes(r, d + l.Record[i]);
        if (!IndexFieldsValid(r)) return kErrNotReadable;
        // A negative count in the record turns into a huge unsigned number and fails here as well.
        if (static_cast<std::uint32_t>(r.PointCount) != GetU32(d + l.Points[i])) return kErrNotReadable;
        if (r.FileKind != StoredKind(flags)) return kErrNotReadable;
    }
    return l.Count;
}

void ReadDatTrace(const std::uint8_t* d, std::size_t n, int member, model::TraceRecord& out, std::uint16_t* rows16,
                  std::int32_t* rows32) {
    Layout l;
    // On failure the outputs are left as they were.
    if (!Parse(d, n, l) || member < 0 || member >= l.Count) return;
    model::LoadRecordBytes(out, d + l.Record[member]);
    const std::size_t points = GetU32(d + l.Points[member]);
    const std::uint8_t* p = d + l.Points[member] + 4;
    if (rows16) {
        for (std::size_t i = 0; i < points; ++i) rows16[i] = GetU16(p + 2 * i);
        std::fill(rows16 + points, rows16 + model::kPointRowLength, std::uint16_t{0});
    }
    // Stepped over even when rows16 is null, since the 32-bit row starts behind the whole 16-bit
    // row.
    p += points * 2;
    if (rows32) {
        for (std::size_t i = 0; i < points; ++i) rows32[i] = static_cast<std::int32_t>(GetU32(p + 4 * i));
        std::fill(rows32 + points, rows32 + model::kPointRowLength, 0);
    }
}

bool DatIsDispersionSet(const std::uint8_t* d, std::size_t n) {
    // The flags follow 8 bytes of magic and 2 of version; the magic itself is not looked at here.
    return n >= kHeaderSize && (GetU16(d + 10) & kFlagDispersionSet) != 0;
}

void ReadDatCDData(const std::uint8_t* d, std::size_t n, model::CDData& out) {
    if (!DatIsDispersionSet(d, n) || n < kHeaderSize + kSettingsSize) return;
    std::memcpy(&out, d + kHeaderSize, kSettingsSize);
}

std::vector<std::uint8_t> WriteDat(const std::vector<DatTrace>& traces, int kind, const model::CDData* settings) {
    std::uint16_t flags = 0;
    if (kind == kKindDatPrint) flags = kFlagPrintMode;
    if (kind == kKindDispersionMember) flags = kFlagDispersionMembers;
    if (kind == kKindDispersionSet) flags = kFlagDispersionSet;
    const int stored = StoredKind(flags);
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    w.Bytes(kMagic, sizeof kMagic);
    w.U16(kVersion);
    w.U16(flags);
    w.U16(static_cast<std::uint16_t>(traces.size()));
    w.U16(0);
    if (flags & kFlagDispersionSet) {
        // Without settings zeros are written, because Parse expects the block whenever the flag is
        // set.
        const model::CDData none{};
        w.Bytes(settings ? settings : &none, kSettingsSize);
    }
    for (const DatTrace& t : traces) {
        model::TraceRecord r = *t.Rec;
        r.FileKind = static_cast<std::int16_t>(stored);
        const std::int32_t points = t.Rows16 ? std::clamp<std::int32_t>(r.PointCount, 0, model::kPointRowLength) : 0;
        // Set before MakeIndexFieldsValid, which corrects the step only when there are points.
        // Without a 16-bit row the count is 0.
        r.PointCount = points;
        MakeIndexFieldsValid(r);
        w.U32(sizeof r);
        w.Bytes(&r, sizeof r);
        w.U32(static_cast<std::uint32_t>(points));
        for (std::int32_t i = 0; i < points; ++i) w.U16(t.Rows16[i]);
        // A missing 32-bit row is written as zeros to keep six bytes for each point.
        for (std::int32_t i = 0; i < points; ++i) w.I32(t.Rows32 ? t.Rows32[i] : 0);
    }
    w.U32(Crc32(out.data(), out.size()));
    return out;
}

}  // namespace tracefile::detail
