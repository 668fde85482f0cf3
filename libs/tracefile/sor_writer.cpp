/*
 * Turns a trace record and its level row into a complete file image held in one byte vector.
 * MakeContext first settles the counts, the offsets and the values remembered from an earlier
 * read; the block writers then each turn that context into a named byte block. WriteSor gathers
 * the blocks in file order, standard ones first, because the not-measured marks and the analysis
 * state carry a CRC of blocks that must already be finished. The Map goes in front but is built
 * last, when the block sizes are final, and the checksum is appended after everything else. Where
 * a value has not changed since it was read, the raw file value is written again, so that rounding
 * does not shift it.
 */
#include "libs/tracefile/sor_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "model/rounding.h"
#include "libs/tracefile/byte_io.h"
#include "libs/tracefile/carry_store.h"
#include "libs/tracefile/checksums.h"
#include "libs/tracefile/file_text.h"
#include "libs/tracefile/record_extras.h"
#include "libs/tracefile/sor_format.h"

namespace tracefile::detail {
namespace {

using model::kNoValue;
using model::TraceRecord;

// Stamped on the Map and on the blocks made here; kept blocks pass their own revision to NewBlock
// instead.
constexpr std::uint16_t kWriteRevision = 200;

// A one-way time (100 ps) as a file distance: ten times the distance in the
// file's units (metres where they are unknown).
std::int32_t FileDistance(std::int64_t t, std::int32_t ior, const char units[2]) {
    // The record's index is scaled by 1e6 and the default by 1e5, hence the two divisors:
    // 1,468,000 gives 1.468. An index of 0 or below takes the default, which also keeps the
    // division below away from zero.
    const double n = ior > 0 ? ior / 1e6 : kDefaultGroupIndex / 1e5;
    const double metres = static_cast<double>(t) * 1e-10 * 299792458.0 / n;
    double unit = 1.0;
    // The two unit characters have no terminating zero, so the view is given its length.
    const std::string_view u(units, 2);
    if (EqualsNoCase(u, "km"))
        unit = 1000.0;
    else if (EqualsNoCase(u, "mi"))
        unit = 1609.344;
    else if (EqualsNoCase(u, "kf"))
        unit = 304.8;
    else if (EqualsNoCase(u, "ft"))
        unit = 0.3048;
    // For example t = 100,000 (10 µs) at index 1.5 is 1998.6 m; in "km" that is 1.9986 and is
    // stored as 20, in metres it is stored as 19,986.
    return model::RoundToInt32(metres / unit * 10.0);
}

// The record keeps the comment as two 60-byte halves, and the file takes one string. "abc" and
// "def" become "abc", a newline and "def"; with an empty second half no newline is added.
std::string CommentText(const TraceRecord& rec) {
    const std::string first = FieldText(rec.Comment, 60);
    const std::string second = FieldText(rec.Comment + 60, 60);
    if (second.empty()) return first;
    // A first line that fills its 60 bytes was cut there; a shorter one ended.
    if (std::memchr(rec.Comment, 0, 60) == nullptr) return first + second;
    return first + "\n" + second;
}

void WriteBlock(std::vector<std::uint8_t>& out, std::string_view name) { ByteWriter(out).CStr(name); }

struct OutSegment {
    std::int16_t Pulse;
    std::int32_t Spacing;
    std::int32_t Points;
};

// The sampling table is used only when it describes exactly the points being written: its ranges
// start at 0, follow one another without a gap, have positive intervals and add up to the point
// count. Anything else becomes one segment over all points, so the result is never empty.
std::vector<OutSegment> OutSegments(const TraceRecord& r, std::int32_t points) {
    std::vector<OutSegment> segs;
    const model::SamplingTable& t = r.Sampling;
    const std::int32_t pulse0 = r.PulseWidth;
    if (points > 0 && t.SegmentCount >= 1 && t.SegmentCount <= model::kMaxSegments) {
        std::int64_t sum = 0;
        bool ok = true;
        for (int i = 0; i < t.SegmentCount; ++i) {
            const model::SamplingSegment& s = t.Segments[i];
            // Widened before subtracting, so that extreme point numbers from the record cannot
            // overflow.
            const std::int64_t c = static_cast<std::int64_t>(s.LastPoint) - s.FirstPoint + 1;
            // The running sum is also the first point the next segment must have. Ranges 0..999
            // and 1000..2999 pass for 3,000 points; a second range starting at 1001 fails, because
            // the sum is 1000 there.
            if (c <= 0 || !(s.Interval > 0) || s.FirstPoint != sum) ok = false;
            sum += c;
            // Separate pulse widths apply only when there is one for each segment; otherwise the
            // record's single pulse width is repeated.
            const std::int32_t pulse = (r.PulseWidthCount == t.SegmentCount) ? r.PulseWidths[i].PulseWidth : pulse0;
            segs.push_back(
                {ClampI16(pulse), model::RoundToInt32(s.Interval * 1e4 / kTimeToPos), static_cast<std::int32_t>(c)});
        }
        if (ok && sum == points) return segs;
        segs.clear();
    }
    // Also reached with no points at all, which gives one segment of 0 points. The factor 1e4
    // keeps fractions of a time unit in the integer spacing.
    const double interval = r.PointStep > 0 ? r.PointStep : 1.0;
    segs.push_back({ClampI16(pulse0), model::RoundToInt32(interval * 1e4 / kTimeToPos), points});
    return segs;
}

// Seconds since 1970 from the record's fields, which are ordered day, month, year, second, hour,
// minute. 2 January 1970, 01:00:30 gives 86,400 + 3,600 + 30 = 90,030. A date outside the ranges
// tested here gives 0.
std::uint32_t Timestamp(const TraceRecord& r) {
    const int day = r.DateTime[0], month = r.DateTime[1], year = r.DateTime[2];
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    // A second out of range counts as 0, while the hour and the minute move to their nearest
    // limit.
    const int sec = (r.DateTime[3] >= 0 && r.DateTime[3] < 60) ? r.DateTime[3] : 0;
    const std::int64_t t = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                           std::clamp<int>(r.DateTime[4], 0, 23) * 3600 + std::clamp<int>(r.DateTime[5], 0, 59) * 60 +
                           sec;
    // A date past the unsigned 32-bit range is stored as its largest value rather than wrapping
    // round to an early date.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(t, 0, 0xFFFFFFFFll));
}

std::string Fixed2(const char* field, int len, const char* fallback) {
    std::string s = FieldText(field, len);
    if (s.empty() && fallback) s = fallback;
    return s;
}

// Values every block writer uses, worked out once from the record.
struct WriteContext {
    // A reference, not a copy: the context must not outlive the record or the row it was made
    // from.
    const TraceRecord& Rec;
    const std::uint16_t* Rows16;
    SorExtras X{};  // the file values the record carries (zeros without them)
    bool HasX = false;
    // Shared ownership keeps the blocks alive for the whole write.
    std::shared_ptr<const RawBlocks> Kept{};  // blocks carried through from the file read
    std::int32_t Points = 0, EventCount = 0, LandmarkCount = 0;
    // Times one-way in 100 ps: the zero offset as a position, the front-panel
    // offset, and the acquisition and user offsets with the user offset's
    // file distance.
    std::int32_t Zero = 0, FrontPanel = 0, AcqOffset = 0, UserOffset = 0, UserOffsetDist = 0;
};

WriteContext MakeContext(const TraceRecord& rec, const std::uint16_t* rows16) {
    WriteContext c{rec, rows16};
    // Without extras X is set back to zeros, since WriteFxdParams writes several of its fields
    // without testing HasX.
    c.HasX = LoadExtras(rec, c.X);
    if (c.HasX)
        c.Kept = FindBlocks({c.X.CarryNonce, c.X.CarrySerial});
    else
        c.X = SorExtras{};
    // Without a row or without wave data the file gets 0 points. The upper limit keeps
    // WriteDataPts inside the row, whatever count the record holds.
    c.Points = (rows16 && rec.HasWaveData) ? std::clamp<std::int32_t>(rec.PointCount, 0, model::kPointRowLength) : 0;
    c.EventCount = std::clamp<int>(rec.EventCount, 0, model::kMaxEvents);
    c.LandmarkCount = std::clamp<std::int32_t>(rec.LandmarkCount, 0, model::kMaxLandmarks);

    // The inverse of the reader's time axes: AO from the first point, UO from
    // the zero offset, every other time counted from the zero offset. The
    // blocks written back decide the writer's convention on the next read.
    c.Zero = rec.ZeroOffset;
    c.FrontPanel = PosToTime(rec.FrontPanelOffset);
    // When the lead-in was cut, the front-panel time moves out of the acquisition offset and into
    // the user offset. With a start time of 0, a zero time of 500 and a front panel of 200, the
    // offsets become -200 and 700. The 64-bit shift lets both sums be formed before they are
    // clamped.
    const std::int64_t shift = CutsLeadIn(nullptr, c.Kept.get()) ? c.FrontPanel : 0;
    c.AcqOffset = ClampI32(PosToTime(rec.StartPos) - shift);
    c.UserOffset = ClampI32(PosToTime(c.Zero) + shift);
    c.UserOffsetDist = c.X.UserOffsetDist;
    // The distance from the file holds only as long as its offset does; a moved offset needs a new
    // one.
    if (!c.HasX || c.UserOffset != c.X.UserOffset)
        c.UserOffsetDist = FileDistance(c.UserOffset, rec.IOR, c.X.DistUnits);
    return c;
}

// A block as written: its name header, then its body.
struct OutBlock {
    std::string Name;
    std::uint16_t Revision;
    std::vector<std::uint8_t> Bytes;
};

// The name is written into the bytes at once, so a block's size and any CRC over it include the
// name. Callers append the body behind it.
OutBlock NewBlock(std::string_view name, std::uint16_t revision = kWriteRevision) {
    OutBlock b{std::string(name), revision, {}};
    WriteBlock(b.Bytes, name);
    return b;
}

OutBlock WriteGenParams(const WriteContext& c) {
    const TraceRecord& rec = c.Rec;
    OutBlock b = NewBlock("GenParams");
    ByteWriter w(b.Bytes);
    w.Fixed(FieldText(rec.LanguageCode), 2);
    w.CStr(FieldText(rec.CableID, 60));
    w.CStr(FieldText(rec.FiberID, 60));
    std::int16_t type = rec.SingleModeFiber ? 652 : 651;
    // The type read from the file survives while it agrees with the record's fibre flag. A 655
    // stays 655 for a single-mode record; once the flag says multimode, 651 is written.
    if (c.HasX && c.X.FiberType != 0 && (c.X.FiberType == 651) == (rec.SingleModeFiber == 0)) type = c.X.FiberType;
    // A file that gave no type gets 0 again for a single-mode record, not an invented 652.
    if (c.HasX && c.X.FiberType == 0 && rec.SingleModeFiber) type = 0;
    w.I16(type);
    w.I16(ClampI16(rec.Wavelength));
    w.CStr(FieldText(rec.OrgLocation));
    w.CStr(FieldText(rec.TermLocation));
    w.CStr(FieldText(rec.CableCode, 60));
    w.Fixed(FieldText(rec.DataFlag), 2);
    w.I32(c.UserOffset);
    w.I32(c.UserOffsetDist);
    w.CStr(FieldText(rec.Operator));
    w.CStr(CommentText(rec));
    return b;
}

OutBlock WriteSupParams(const WriteContext& c) {
    const TraceRecord& rec = c.Rec;
    OutBlock b = NewBlock("SupParams");
    ByteWriter w(b.Bytes);
    // The number and order of the texts come from ForSupplierTexts; this block adds nothing of its
    // own.
    ForSupplierTexts(rec, [&w](const auto& field) { w.CStr(FieldText(field)); });
    return b;
}

OutBlock WriteFxdParams(const WriteContext& c) {
    const TraceRecord& rec = c.Rec;
    const SorExtras& x = c.X;
    OutBlock b = NewBlock("FxdParams");
    ByteWriter w(b.Bytes);
    w.U32(Timestamp(rec));
    w.Fixed(c.HasX && x.DistUnits[0] ? std::string(x.DistUnits, 2) : std::string("km"), 2);
    // An unchanged wavelength goes back as the raw number read. A new one is divided by 100 and
    // rounded: 1,550,120 becomes 15,501.
    w.U16(c.HasX && rec.ActualWavelength == x.ActualWlRead
              ? x.ActualWlRaw
              : ClampU16(model::RoundToInt32(rec.ActualWavelength / 100.0)));
    const std::vector<OutSegment> segs = OutSegments(rec, c.Points);
    w.I32(c.AcqOffset);
    w.I32(x.AcqOffsetDist);
    // The segment count comes first, then three separate lists: the pulses, the spacings and the
    // point counts. They must not be interleaved per segment.
    w.I16(static_cast<std::int16_t>(segs.size()));
    for (const OutSegment& s : segs) w.I16(s.Pulse);
    for (const OutSegment& s : segs) w.I32(s.Spacing);
    for (const OutSegment& s : segs) w.I32(s.Points);
    // The record's scale of 1e6 becomes the file's 1e5, so 1,468,200 is written as 146,820.
    w.I32(rec.IOR > 0 ? model::RoundToInt32(rec.IOR / 10.0) : kDefaultGroupIndex);
    w.I16(ClampI16(model::RoundToInt32(rec.BackscatterCoef / 100.0)));
    w.I32(rec.Averages);
    // The divisor takes the kept blocks into account, as the lead-in shift does. It is needed only
    // when the averaging time was changed; otherwise the raw value is written.
    const int divisor = AverageTimeDivisor(rec, nullptr, c.Kept.get());
    w.U16(c.HasX && rec.AverageTime == x.AvgTimeRead ? x.AvgTimeRaw
                                                     : ClampU16(static_cast<std::int64_t>(rec.AverageTime) * divisor));
    w.I32(PosToTime(rec.AcqRange));
    w.I32(x.AcqRangeDist);
    w.I32(c.FrontPanel);
    w.U16(ClampU16(rec.NoiseFloor));
    w.I16(ClampI16(rec.NoiseFloorScale));
    w.U16(ClampU16(rec.PowerOffset));
    w.U16(ClampU16(rec.SpliceThreshold));
    w.U16(ClampU16(rec.ReflThreshold));
    w.U16(ClampU16(rec.EndThreshold));
    w.Fixed(c.HasX && x.TraceType[0] ? std::string(x.TraceType, 2) : std::string("ST"), 2);
    for (std::int32_t v : x.Window) w.I32(v);
    return b;
}

// Lead-in attenuation: the stored value while the section is still the one
// it was read with, else from the section's loss.
std::int16_t LeadInAttenOf(const model::EventEntry& e, const EventExtras& ex, std::int32_t ior) {
    // The length must be above zero because it is the divisor further down.
    const bool sectionValid = e.SectionLength != kNoValue && e.SectionLength > 0 && e.SectionLoss != kNoValue;
    const bool noSection = e.SectionLength == 0 && e.SectionLoss == 0;
    // The stored attenuation is tested by turning it back into a section loss and comparing that
    // with the record. Working it out afresh from an already rounded loss could give a slightly
    // different number although nothing was edited.
    if (ex.HasLeadInAtten == 1 &&
        (noSection || (sectionValid && SectionLossFromAtten(ex.LeadInAtten, e.SectionLength, ior) == e.SectionLoss)))
        return ex.LeadInAtten;
    // A loss of 400 over 2 km gives 200.
    if (sectionValid) return ClampI16(model::RoundToInt32(e.SectionLoss / PosToKm(e.SectionLength, ior)));
    return 0;
}

// Event code: kind, origin, landmark number.
std::string EventCodeOf(const WriteContext& c, const model::EventEntry& e, const EventExtras& ex) {
    char kind = '0';
    if (e.EventType == 1) kind = '1';
    if (e.EventType == 2) kind = '2';
    if (e.EventType == 4) {
        // Type 4 does not tell the kind, so the digit read from the file is used; without one, a
        // known return loss makes it '1'.
        kind = (ex.Code[0] >= '0' && ex.Code[0] <= '2') ? ex.Code[0] : (e.ReturnLoss != kNoValue ? '1' : '0');
    }
    char origin = 'F';
    // The letters 'D' and 'E' go with type 4 alone. An event read as "1E" and later changed to
    // type 1 is written as "1F", while other capital letters are kept.
    if (e.EventType == 4)
        origin = ex.Code[1] == 'D' ? 'D' : 'E';
    else if (ex.Code[1] >= 'A' && ex.Code[1] <= 'Z' && ex.Code[1] != 'E' && ex.Code[1] != 'D')
        origin = ex.Code[1];
    // 9999 stands for no landmark. The event holds a position in the landmark list counted from 1,
    // but the code carries that entry's own number: position 2, whose entry is numbered 17, gives
    // "0017".
    int landmark = 9999;
    if (e.LandmarkNo >= 1 && e.LandmarkNo <= c.LandmarkCount) {
        const int number = c.Rec.Landmarks[e.LandmarkNo - 1].LandmarkNo;
        if (number >= 0 && number < 9999) landmark = number;
    }
    // Six characters and the terminating zero. The landmark is between 0 and 9999 here, so it
    // fills exactly four digits.
    char code[7];
    std::snprintf(code, sizeof code, "%c%c%04d", kind, origin, landmark);
    return std::string(code, 6);
}

std::string TechniqueOf(const EventExtras& ex) {
    // Both characters must be visible ASCII; a blank or zero byte in either one gives "LS".
    auto printable = [](char ch) { return ch > ' ' && ch < 0x7F; };
    return printable(ex.Technique[0]) && printable(ex.Technique[1]) ? std::string(ex.Technique, 2) : "LS";
}

// A trace read without an event table is written without one.
bool HasEventTable(const WriteContext& c) { return c.EventCount > 0 || c.Rec.TotalLoss != kNoValue; }

OutBlock WriteKeyEvents(const WriteContext& c) {
    const TraceRecord& rec = c.Rec;
    OutBlock b = NewBlock("KeyEvents");
    ByteWriter w(b.Bytes);
    w.I16(static_cast<std::int16_t>(c.EventCount));
    for (int i = 0; i < c.EventCount; ++i) {
        const model::EventEntry& e = rec.Events[i];
        const EventExtras ex = LoadEventExtras(e);
        w.I16(static_cast<std::int16_t>(i + 1));
        // File times count from the zero offset, not from the start of the row, and the five
        // further positions below follow the same rule.
        w.I32(PosToTimeFrom(c.Zero, e.Position[0]));
        w.I16(LeadInAttenOf(e, ex, rec.IOR));
        // A missing loss has to be stored as 0; AppendUnsetBlock records that it was not measured.
        w.I16(ClampI16(e.SpliceLoss == kNoValue ? 0 : e.SpliceLoss));
        // The file holds return loss with the opposite sign: 40,000 is written as -40,000. The
        // sign is changed in 64 bits because the smallest 32-bit value has no positive
        // counterpart.
        w.I32(e.ReturnLoss == kNoValue ? 0
                                       : static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                             -static_cast<std::int64_t>(e.ReturnLoss), INT32_MIN + 1, INT32_MAX)));
        w.Fixed(EventCodeOf(c, e, ex), 6);
        w.Fixed(TechniqueOf(ex), 2);
        for (int k = 1; k <= 5; ++k) w.I32(PosToTimeFrom(c.Zero, e.Position[k]));
        w.CStr(FieldText(e.Comment));
    }
    w.I32(rec.TotalLoss == kNoValue ? 0 : rec.TotalLoss);
    // Summary markers as read, moved with the zero point when the zero offset
    // was moved since (values the record could not hold as positions stay as
    // they were); else at the zero point.
    const std::int64_t moved = c.HasX ? static_cast<std::int64_t>(c.X.ZeroTime) - PosToTime(c.Zero) : 0;
    auto marker = [&](std::int32_t t) { return c.HasX ? ClampI32(t + moved) : 0; };
    w.I32(marker(c.X.LossMarker[0]));
    w.I32(marker(c.X.LossMarker[1]));
    w.U16(rec.TORLFlag != 0 && rec.TotalReturnLoss != kNoValue ? ClampU16(rec.TotalReturnLoss) : 0);
    w.I32(marker(c.X.OrlMarker[0]));
    w.I32(marker(c.X.OrlMarker[1]));
    return b;
}

// The not-measured marks of the event table (see kUnsetBlockName), when a
// value the table stores as 0 was not measured.
void AppendUnsetBlock(const WriteContext& c, const OutBlock& keyEvents, std::vector<OutBlock>& blocks) {
    const TraceRecord& rec = c.Rec;
    // Ties the marks to this exact table: any other table bytes would normally give another CRC.
    const std::uint32_t guard = Crc32(keyEvents.Bytes.data(), keyEvents.Bytes.size());
    std::uint8_t summary = 0;
    if (rec.TotalLoss == kNoValue) summary |= kUnsetTotalLoss;
    if (rec.TotalReturnLoss == kNoValue) summary |= kUnsetTotalReturnLoss;
    // One byte per event, in table order, starting with no marks set.
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(c.EventCount));
    // A measured total of 0 is marked too: a table without marks reads a
    // 0 total as not measured.
    bool any = summary != 0 || rec.TotalLoss == 0;
    for (int i = 0; i < c.EventCount; ++i) {
        const model::EventEntry& e = rec.Events[i];
        std::uint8_t& m = marks[static_cast<std::size_t>(i)];
        if (e.SpliceLoss == kNoValue) m |= kUnsetSpliceLoss;
        if (e.SectionLoss == kNoValue) m |= kUnsetSectionLoss;
        if (e.SectionLength == kNoValue) m |= kUnsetSectionLength;
        if (e.CumLoss == kNoValue) m |= kUnsetCumLoss;
        any |= m != 0;
    }
    if (!any) return;
    OutBlock b = NewBlock(kUnsetBlockName);
    ByteWriter w(b.Bytes);
    w.U16(kUnsetVersion);
    w.U32(guard);
    w.U8(summary);
    w.U16(static_cast<std::uint16_t>(c.EventCount));
    w.Bytes(marks.data(), marks.size());
    // Covers the block from its name up to here; the CRC is worked out before its own four bytes
    // are appended.
    w.U32(Crc32(b.Bytes.data(), b.Bytes.size()));
    // keyEvents refers to an element of this same vector, and growing the vector may move it. The
    // reference must not be used after this point.
    blocks.push_back(std::move(b));
}

// The landmarks (LnkParams), written when the record has any.
OutBlock WriteLinkParams(const WriteContext& c) {
    OutBlock b = NewBlock("LnkParams");
    ByteWriter w(b.Bytes);
    w.I16(static_cast<std::int16_t>(c.LandmarkCount));
    for (int i = 0; i < c.LandmarkCount; ++i) {
        const model::LandmarkEntry& l = c.Rec.Landmarks[i];
        w.I16(l.LandmarkNo);
        w.Fixed(FieldText(l.Code), 2);
        w.I32(PosToTimeFrom(c.Zero, l.Position));
        w.I16(l.EventNo);
        w.I32(l.Longitude);
        w.I32(l.Latitude);
        w.I16(ClampI16(l.CorrFactor));
        w.I32(l.SheathIn);
        w.I32(l.SheathOut);
        // A missing sheath unit has no default and is passed on as empty text.
        w.Fixed(Fixed2(l.SheathUnit, sizeof l.SheathUnit, nullptr), 2);
        w.I16(ClampI16(l.MFD));
        w.CStr(FieldText(l.Comment));
    }
    return b;
}

// The levels as one run with scale factor 1.0.
OutBlock WriteDataPts(const WriteContext& c) {
    OutBlock b = NewBlock("DataPts");
    std::vector<std::uint8_t>& out = b.Bytes;
    ByteWriter w(out);
    w.I32(c.Points);
    // Without points the block ends after this zero run count.
    w.I16(c.Points > 0 ? 1 : 0);
    if (c.Points > 0) {
        w.I32(c.Points);
        w.I16(1000);
        const std::size_t at = out.size();
        // Resized once and then filled through a pointer. Appending to the vector during the loop
        // could move the storage and leave the pointer invalid.
        out.resize(at + static_cast<std::size_t>(c.Points) * 2);
        std::uint8_t* p = out.data() + at;
        for (std::int32_t i = 0; i < c.Points; ++i, p += 2)
            PutU16(p, ClampU16(kLevelTop - static_cast<std::int32_t>(c.Rows16[i])));
    }
    return b;
}

// The blocks the reader kept from the file, again with their own revisions.
void AppendKeptBlocks(const WriteContext& c, std::vector<OutBlock>& blocks) {
    if (!c.Kept) return;
    for (const RawBlock& raw : *c.Kept) {
        OutBlock b = NewBlock(raw.Name, raw.Revision);
        // The body is added behind the name that NewBlock has already written.
        b.Bytes.insert(b.Bytes.end(), raw.Body.begin(), raw.Body.end());
        blocks.push_back(std::move(b));
    }
}

// The analysis-state block: the whole record as kind 13, guarded by the
// CRC-32 of the standard blocks as written.
OutBlock WriteStateBlock(const TraceRecord& rec, std::span<const OutBlock> standard) {
    std::vector<std::uint8_t> guardBytes;
    // The CRC runs over the blocks as one stretch of bytes, so their order counts as well as their
    // content.
    for (const OutBlock& b : standard) guardBytes.insert(guardBytes.end(), b.Bytes.begin(), b.Bytes.end());
    // The changes are made to a copy because the caller's record must stay as it is. With
    // SlotWords cleared, records that differ only there give the same state body.
    auto copy = std::make_unique<TraceRecord>(rec);
    copy->FileKind = 13;
    std::memset(copy->SlotWords, 0, sizeof copy->SlotWords);
    const StateHeader h{kStateVersion, Crc32(guardBytes.data(), guardBytes.size()),
                        static_cast<std::uint32_t>(sizeof(TraceRecord))};
    OutBlock b = NewBlock(kStateBlockName);
    ByteWriter w(b.Bytes);
    w.Bytes(&h, sizeof h);
    // The raw memory of the record, so its layout is part of the file format. The header's size
    // shows a change in length; a change that keeps the length can be told only by the version.
    w.Bytes(copy.get(), sizeof(TraceRecord));
    return b;
}

// Map: its own header, then name, revision and size of every block. The
// last block (Cksum) counts the checksum value that follows the blocks.
std::vector<std::uint8_t> WriteMap(const std::vector<OutBlock>& blocks) {
    // Name with its zero, revision, map size and block count: 12 bytes. An entry takes its name, a
    // zero, 2 and 4 bytes, so "DataPts" adds 14.
    std::size_t mapSize = 4 + 2 + 4 + 2;
    for (const OutBlock& b : blocks) mapSize += b.Name.size() + 1 + 2 + 4;
    // Includes the 2 checksum bytes, so WriteSor can append the blocks and the checksum without
    // the vector growing again.
    std::size_t total = mapSize + 2;
    for (const OutBlock& b : blocks) total += b.Bytes.size();
    std::vector<std::uint8_t> out;
    out.reserve(total);
    ByteWriter w(out);
    w.Bytes("Map", 4);
    w.U16(kWriteRevision);
    w.U32(static_cast<std::uint32_t>(mapSize));
    // The Map counts itself: five blocks give 6.
    w.I16(static_cast<std::int16_t>(blocks.size() + 1));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const bool last = i + 1 == blocks.size();
        w.CStr(blocks[i].Name);
        w.U16(blocks[i].Revision);
        // The extra 2 bytes go to whichever block is last, so Cksum must stay at the end. Its 6
        // name bytes are listed as 8.
        w.U32(static_cast<std::uint32_t>(blocks[i].Bytes.size() + (last ? 2 : 0)));
    }
    return out;
}

// The checksum covers every byte before its value.
void AppendChecksum(std::vector<std::uint8_t>& out) { ByteWriter(out).U16(Crc16CcittFalse(out.data(), out.size())); }

}  // namespace

// rows16 may be null, which gives a file with no points. The order of the steps matters: the
// guarded blocks need the finished standard blocks, and the Map needs the final sizes.
std::vector<std::uint8_t> WriteSor(const TraceRecord& rec, const std::uint16_t* rows16, bool withState) {
    const WriteContext c = MakeContext(rec, rows16);
    std::vector<OutBlock> blocks;
    blocks.push_back(WriteGenParams(c));
    blocks.push_back(WriteSupParams(c));
    blocks.push_back(WriteFxdParams(c));
    const bool eventTable = HasEventTable(c);
    if (eventTable) blocks.push_back(WriteKeyEvents(c));
    // An index stays valid while the vector grows. Without an event table it names the block
    // before, but then it is not used.
    const std::size_t keyEventsAt = blocks.size() - 1;
    if (c.LandmarkCount > 0) blocks.push_back(WriteLinkParams(c));
    blocks.push_back(WriteDataPts(c));
    // Taken before the marks and the kept blocks are added, which leaves both outside the guard of
    // the state block.
    const std::size_t standardCount = blocks.size();
    if (eventTable) AppendUnsetBlock(c, blocks[keyEventsAt], blocks);
    AppendKeptBlocks(c, blocks);
    // The state block is complete before push_back runs, so the span still refers to valid storage
    // while it is read.
    if (withState) blocks.push_back(WriteStateBlock(rec, std::span(blocks).first(standardCount)));
    blocks.push_back(NewBlock("Cksum"));  // its value follows once everything before it is known

    std::vector<std::uint8_t> out = WriteMap(blocks);
    for (const OutBlock& b : blocks) out.insert(out.end(), b.Bytes.begin(), b.Bytes.end());
    AppendChecksum(out);
    return out;
}

}  // namespace tracefile::detail
