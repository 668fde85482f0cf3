#include "libs/tracefile/sor_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <QByteArray>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/rounding.h"
#include "model/text_fields.h"
#include "libs/tracefile/byte_io.h"
#include "libs/tracefile/carry_store.h"
#include "libs/tracefile/checksums.h"
#include "libs/tracefile/file_codes.h"
#include "libs/tracefile/file_text.h"
#include "libs/tracefile/record_checks.h"
#include "libs/tracefile/record_extras.h"
#include "libs/tracefile/sor_format.h"

namespace tracefile::detail {
namespace {

using model::kNoValue;
using model::TraceRecord;

constexpr int kMaxPulseWidthsInFile = model::kMaxSegments;  // one sampling segment each

bool PlausibleName(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
    return true;
}

enum class Std { GenParams, SupParams, FxdParams, KeyEvents, LnkParams, DataPts, Cksum, State, Unset, None };

Std Classify(std::string_view name) {
    if (name == "GenParams") return Std::GenParams;
    if (name == "SupParams") return Std::SupParams;
    if (name == "FxdParams") return Std::FxdParams;
    if (name == "KeyEvents") return Std::KeyEvents;
    if (name == "LnkParams") return Std::LnkParams;
    if (name == "DataPts") return Std::DataPts;
    if (EqualsNoCase(name, "Cksum")) return Std::Cksum;
    if (name == kStateBlockName) return Std::State;
    if (name == kUnsetBlockName) return Std::Unset;
    return Std::None;
}

bool ParseMap(const std::uint8_t* d, std::size_t n, SorMap& m) {
    std::size_t o = 0;
    m.Version = 1;
    if (n >= 4 && std::memcmp(d, "Map\0", 4) == 0) {
        m.Version = 2;
        o = 4;
    }
    if (n < o + 8) return false;
    ByteReader h(d + o, 8);
    m.Revision = h.U16();
    const std::uint32_t mapSize = h.U32();
    const int count = h.I16();
    if (mapSize < o + 8 || mapSize > n) return false;
    if (m.Version == 1 && (m.Revision == 0 || m.Revision > 999)) return false;
    ByteReader r(d + o + 8, mapSize - o - 8);
    std::uint64_t offset = mapSize;
    bool known = false;
    for (int i = 1; i < count; ++i) {
        const std::string_view name = r.CStr();
        const std::uint16_t rev = r.U16();
        const std::uint32_t size = r.U32();
        if (r.Overrun() || !PlausibleName(name)) break;
        m.Blocks.push_back({std::string(name), rev, size, offset});
        offset += size;
        if (Classify(name) != Std::None) known = true;
    }
    return !m.Blocks.empty() && known;
}

// The bytes of a block inside the file (cut at the end of the file) without
// the name header that version 2 puts in front of each block body.
struct Span {
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    bool Present = false;
};

Span BlockSpan(const std::uint8_t* d, std::size_t n, const SorMap& m, const MapEntry& b) {
    Span s;
    if (b.Offset >= n || b.Size == 0) return s;
    s.Data = d + b.Offset;
    s.Size = static_cast<std::size_t>(std::min<std::uint64_t>(b.Size, n - b.Offset));
    s.Present = true;
    if (m.Version == 2 && s.Size > b.Name.size() && std::memcmp(s.Data, b.Name.data(), b.Name.size()) == 0 &&
        s.Data[b.Name.size()] == 0) {
        s.Data += b.Name.size() + 1;
        s.Size -= b.Name.size() + 1;
    }
    return s;
}

// Whole block bytes (with any name header), for the state block's guard.
Span RawSpan(const std::uint8_t* d, std::size_t n, const MapEntry& b) {
    Span s;
    if (b.Offset >= n || b.Size == 0) return s;
    s.Data = d + b.Offset;
    s.Size = static_cast<std::size_t>(std::min<std::uint64_t>(b.Size, n - b.Offset));
    s.Present = true;
    return s;
}

// Backscatter coefficient in dB for a 1 ns pulse, with a typical value for
// the wavelength when the file stores none.
double BackscatterDb(const TraceRecord& r) {
    if (r.BackscatterRef != 0) return -r.BackscatterRef / 1000.0;
    if (r.Wavelength > 0 && r.Wavelength <= 1400) return -79.5;
    if (r.Wavelength > 1600) return -80.5;
    return -81.0;
}

// Height of a reflection above the backscatter from its reflectance.
std::int32_t HeightFromReflectance(double reflDb, const TraceRecord& r) {
    const double pulse = r.PulseWidth > 0 ? r.PulseWidth : 1.0;
    const double btau = BackscatterDb(r) + 10.0 * std::log10(pulse);
    const double h = 5.0 * std::log10(std::pow(10.0, (reflDb - btau) / 10.0) + 1.0);
    if (!std::isfinite(h)) return kNoValue;
    return model::RoundToInt32(h * 1000.0);
}

struct Fxd {
    bool Present = false;
    std::uint32_t Timestamp = 0;
    std::string Units;
    std::uint16_t ActualWl = 0;
    std::int32_t AcqOffset = 0, AcqOffsetDist = 0;
    int PulseCount = 0;
    std::vector<std::int16_t> Pulse;
    std::vector<std::int32_t> Spacing, PointsPer;
    std::int32_t GroupIndex = 0;
    std::int16_t Backscatter = 0;
    std::int32_t Averages = 0;
    std::uint16_t AvgTime = 0;
    std::int32_t AcqRange = 0, AcqRangeDist = 0, FrontPanel = 0;
    std::uint16_t NoiseFloor = 0;
    std::int16_t NoiseScale = 0;
    std::uint16_t PowerOffset = 0, LossThr = 0, ReflThr = 0, EndThr = 0;
    std::string TraceType;
    std::int32_t Window[4] = {0, 0, 0, 0};
};

bool ReadFxd(const Span& s, int version, Fxd& f) {
    ByteReader r(s.Data, s.Size);
    f.Present = true;
    f.Timestamp = r.U32();
    f.Units = std::string(r.Fixed(2));
    f.ActualWl = r.U16();
    f.AcqOffset = r.I32();
    if (version == 2) f.AcqOffsetDist = r.I32();
    f.PulseCount = r.I16();
    if (f.PulseCount < 0 || f.PulseCount > kMaxPulseWidthsInFile) return false;
    const auto n = static_cast<std::size_t>(f.PulseCount);
    f.Pulse.resize(n);
    f.Spacing.resize(n);
    f.PointsPer.resize(n);
    for (auto& v : f.Pulse) v = r.I16();
    for (auto& v : f.Spacing) v = r.I32();
    for (auto& v : f.PointsPer) v = r.I32();
    f.GroupIndex = r.I32();
    f.Backscatter = r.I16();
    f.Averages = r.I32();
    if (version == 2) f.AvgTime = r.U16();
    f.AcqRange = r.I32();
    if (version == 2) f.AcqRangeDist = r.I32();
    f.FrontPanel = r.I32();
    f.NoiseFloor = r.U16();
    f.NoiseScale = r.I16();
    f.PowerOffset = r.U16();
    f.LossThr = r.U16();
    f.ReflThr = r.U16();
    f.EndThr = r.U16();
    if (version == 2) {
        f.TraceType = std::string(r.Fixed(2));
        for (auto& w : f.Window) w = r.I32();
    }
    return true;  // a short block leaves the missing fields 0
}

struct Summary {
    bool Present = false;
    std::int32_t Loss = 0, LossM1 = 0, LossM2 = 0;
    std::uint16_t Orl = 0;
    std::int32_t OrlM1 = 0, OrlM2 = 0;
};

struct RawEvent {
    std::int32_t Time = 0;
    std::int16_t Atten = 0, Loss = 0;
    std::int32_t Refl = 0;
    char Code[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    char Tech[2] = {' ', ' '};
    std::int32_t Markers[5] = {0, 0, 0, 0, 0};
    bool HasMarkers = false;
    std::string_view Comment;
};

void ReadEvents(const Span& s, int version, std::vector<RawEvent>& events, Summary& sum) {
    ByteReader r(s.Data, s.Size);
    const int count = r.I16();
    for (int i = 0; i < count; ++i) {
        RawEvent e;
        r.I16();  // event number: the table order numbers the events
        e.Time = r.I32();
        e.Atten = r.I16();
        e.Loss = r.I16();
        e.Refl = r.I32();
        const std::string_view code = r.Fixed(6);
        const std::string_view tech = r.Fixed(2);
        std::memcpy(e.Code, code.data(), code.size());
        std::memcpy(e.Tech, tech.data(), tech.size());
        if (version == 2) {
            for (auto& m : e.Markers) m = r.I32();
            e.HasMarkers = true;
        }
        e.Comment = r.CStr();
        if (r.Overrun()) return;  // an incomplete event and everything after it are dropped
        if (events.size() < static_cast<std::size_t>(model::kMaxEvents)) events.push_back(e);
    }
    sum.Loss = r.I32();
    sum.LossM1 = r.I32();
    sum.LossM2 = r.I32();
    sum.Orl = r.U16();
    sum.OrlM1 = r.I32();
    sum.OrlM2 = r.I32();
    sum.Present = !r.Overrun();
    if (!sum.Present) sum = Summary{};
}

void ReadLandmarks(const Span& s, TraceRecord& rec) {
    const std::int32_t zero = rec.ZeroOffset;
    ByteReader r(s.Data, s.Size);
    const int count = r.I16();
    int stored = 0;
    for (int i = 0; i < count && stored < model::kMaxLandmarks; ++i) {
        model::LandmarkEntry l{};
        l.LandmarkNo = r.I16();
        const std::string_view code = r.Fixed(2);
        l.Position = TimeToPosFrom(zero, r.I32());
        l.EventNo = r.I16();
        l.Longitude = r.I32();
        l.Latitude = r.I32();
        l.CorrFactor = r.I16();
        l.SheathIn = r.I32();
        l.SheathOut = r.I32();
        const std::string_view units = r.Fixed(2);
        l.MFD = r.I16();
        const std::string_view comment = r.CStr();
        if (r.Overrun()) break;
        StoreText(code, l.Code);
        StoreText(units, l.SheathUnit);
        StoreText(comment, l.Comment);
        rec.Landmarks[stored++] = l;
    }
    rec.LandmarkCount = stored;
}

// One run of points sampled with one spacing, in the file's point numbering.
struct Segment {
    double Interval = 0;
    std::int64_t First = 0, Last = 0;
    double FirstPos = 0;
};

// Builds the sampling table for `points` file points kept every `step`-th,
// the first of them `firstTime` (one-way, 100 ps) from the front panel.
bool BuildSampling(const Fxd& f, std::int64_t firstTime, std::int64_t points, std::int64_t step, TraceRecord& rec) {
    const double start = static_cast<double>(firstTime) * kTimeToPos;
    std::vector<Segment> segs;
    std::int64_t idx = 0;
    double pos = start;
    const int n = f.PulseCount;
    for (int i = 0; i < n && idx < points; ++i) {
        std::int64_t c = std::clamp<std::int64_t>(f.PointsPer[static_cast<std::size_t>(i)], 0, points - idx);
        if (n == 1 || i == n - 1) c = points - idx;
        if (c == 0) continue;
        const std::int32_t ds = f.Spacing[static_cast<std::size_t>(i)];
        if (ds <= 0) return false;
        const double interval = ds * kTimeToPos / 1e4;
        if (!segs.empty()) pos += interval;
        segs.push_back({interval, idx, idx + c - 1, pos});
        pos += static_cast<double>(c - 1) * interval;
        idx += c;
    }
    auto fits = [](double p) { return p > -2147483646.0 && p < 2147483646.0; };
    model::SamplingTable& t = rec.Sampling;
    if (segs.empty()) {
        const double interval = n > 0 && f.Spacing[0] > 0 ? f.Spacing[0] * kTimeToPos / 1e4 : 1.0;
        if (!fits(start)) return false;
        const std::int32_t p = model::RoundToInt32(start);
        t.SegmentCount = 1;
        t.Segments[0] = {interval, 0, 0, p, p};
        rec.StartPos = rec.EndPos = p;
        rec.PointStep = std::max<std::int32_t>(1, model::RoundToInt32(interval));
    } else {
        int out = 0;
        for (const Segment& s : segs) {
            const std::int64_t jf = (s.First + step - 1) / step * step;
            const std::int64_t jl = s.Last / step * step;
            if (jf > s.Last) continue;
            const double first = s.FirstPos + static_cast<double>(jf - s.First) * s.Interval;
            const double interval = s.Interval * static_cast<double>(step);
            const std::int64_t fp = jf / step, lp = jl / step;
            const double last = first + static_cast<double>(lp - fp) * interval;
            if (!fits(first) || !fits(last)) return false;
            t.Segments[out++] = {interval, static_cast<std::int32_t>(fp), static_cast<std::int32_t>(lp),
                                 model::RoundToInt32(first), model::RoundToInt32(last)};
        }
        t.SegmentCount = out;
        rec.StartPos = t.Segments[0].FirstPos;
        rec.EndPos = t.Segments[out - 1].LastPos;
        rec.PointStep = std::max<std::int32_t>(1, model::RoundToInt32(t.Segments[0].Interval));
    }
    rec.SmpStart = rec.StartPos;
    rec.SmpEnd = rec.EndPos;
    rec.SmpRes = rec.PointStep;
    return true;
}

// Some writers store an acquisition range of 0, or one that ends well
// before the points do; the view, its scales and the markers all work
// within the range. Such a range becomes the span of the points: up to the
// last point and one interval beyond it (points times step for a trace
// that starts at the front panel). A range that ends within the last
// interval is the file's own and stays.
void FitRangeToPoints(TraceRecord& rec) {
    if (rec.PointCount <= 0 || rec.Sampling.SegmentCount < 1 || rec.Sampling.SegmentCount > model::kMaxSegments) return;
    const double interval = rec.Sampling.Segments[rec.Sampling.SegmentCount - 1].Interval;
    const std::int64_t step = std::max<std::int64_t>(1, std::llround(interval));
    const std::int64_t last = rec.EndPos;
    if (rec.AcqRange > 0 && rec.AcqRange + step >= last) return;
    // A position a file time gives, so that writing and reading it again
    // gives the same range.
    rec.AcqRange = std::max(1, TimeToPos(PosToTime(std::min<std::int64_t>(last + step, 2147483646))));
}

struct ScaleRun {
    const std::uint8_t* Data;
    std::int64_t Count;
    std::int32_t Factor;
};

// The level of a sample with the scale factor sf (1..32767): s * sf + 500
// stays below 2^31 for every 16-bit sample, so 32 bits carry it, and the
// level never exceeds kLevelTop.
inline std::uint16_t Level(std::uint32_t s, std::uint32_t sf) {
    const std::int32_t q = static_cast<std::int32_t>((s * sf + 500u) / 1000u);
    return static_cast<std::uint16_t>(std::max<std::int32_t>(kLevelTop - q, 0));
}

#if defined(__SSE2__)
// Eight levels of eight samples (little-endian, as x86 memory holds them).
// With the factor 1000 a level is 65000 - s saturated at 0. Otherwise the
// products s * sf + 500 in 32 bits are divided by 1000 as (x * 274877907)
// >> 38, exact for every x below 2^31, and 65000 - q is cut at 0 and packed
// back to 16 bits through the signed range.
inline __m128i Levels8(__m128i s, __m128i factor, bool thousand) {
    if (thousand) return _mm_subs_epu16(_mm_set1_epi16(static_cast<short>(kLevelTop)), s);
    const __m128i lo = _mm_mullo_epi16(s, factor);
    const __m128i hi = _mm_mulhi_epu16(s, factor);
    const __m128i half = _mm_set1_epi32(500);
    const __m128i magic = _mm_set1_epi32(274877907);
    const __m128i top = _mm_set1_epi32(kLevelTop);
    const __m128i bias = _mm_set1_epi32(32768);
    auto level = [&](__m128i products) {
        const __m128i x = _mm_add_epi32(products, half);
        const __m128i even = _mm_srli_epi64(_mm_mul_epu32(x, magic), 38);
        const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(x, 32), magic), 38);
        const __m128i q = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
        __m128i r = _mm_sub_epi32(top, q);
        r = _mm_and_si128(r, _mm_cmpgt_epi32(r, _mm_setzero_si128()));
        return _mm_sub_epi32(r, bias);
    };
    const __m128i packed = _mm_packs_epi32(level(_mm_unpacklo_epi16(lo, hi)), level(_mm_unpackhi_epi16(lo, hi)));
    return _mm_xor_si128(packed, _mm_set1_epi16(static_cast<short>(0x8000)));
}
#endif

// The levels of `count` consecutive samples, eight at a time where the
// processor has vectors of them.
void Levels(const std::uint8_t* p, std::int64_t count, std::uint32_t sf, std::uint16_t* out) {
    std::int64_t i = 0;
#if defined(__SSE2__)
    const __m128i factor = _mm_set1_epi16(static_cast<short>(sf));
    const bool thousand = sf == 1000;
    for (; i + 8 <= count; i += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Levels8(s, factor, thousand));
    }
#endif
    for (; i < count; ++i) out[i] = Level(GetU16(p + 2 * i), sf);
}

// Reads the point runs; returns the number of points the file holds
// (DataPts' own count, cut to what the block really contains), or -1 when the
// block holds fewer points than it declares.
std::int64_t ScanPoints(const Span& s, std::vector<ScaleRun>& runs) {
    ByteReader r(s.Data, s.Size);
    const std::int32_t total = r.I32();
    const int factors = r.I16();
    std::int64_t avail = 0;
    for (int k = 0; k < factors && avail < total; ++k) {
        const std::int32_t count = r.I32();
        std::int32_t sf = r.I16();
        if (r.Overrun() || count <= 0) break;
        if (sf <= 0) sf = 1000;
        const std::int64_t can =
            std::min<std::int64_t>({count, static_cast<std::int64_t>(r.Left() / 2), total - avail});
        runs.push_back({r.Here(), can, sf});
        avail += can;
        if (can < count) break;
        r.Skip(static_cast<std::size_t>(count) * 2);
    }
    if (total > 0 && avail < total) return -1;
    return total > 0 ? total : 0;
}

void DecodePoints(const std::vector<ScaleRun>& runs, std::int64_t step, std::uint16_t* rows16, std::int64_t kept) {
    std::int64_t g = 0, out = 0;
    for (const ScaleRun& run : runs) {
        const std::uint8_t* p = run.Data;
        const auto sf = static_cast<std::uint32_t>(run.Factor);
        if (step == 1) {
            const std::int64_t n = std::min(run.Count, kept - out);
            Levels(p, n, sf, rows16 + out);
            out += n;
            g += run.Count;
            continue;
        }
        std::int64_t i = (g % step == 0) ? 0 : step - g % step;
        for (; i < run.Count && out < kept; i += step) rows16[out++] = Level(GetU16(p + 2 * i), sf);
        g += run.Count;
    }
    std::fill(rows16 + out, rows16 + model::kPointRowLength, std::uint16_t{0});
}

// The trace-file text of a general-parameter comment in the record's two
// 60-byte lines: split at a line break, or at a character boundary.
void StoreComment(std::string_view bytes, TraceRecord& rec) {
    const QString text = DecodeFileText(bytes);
    QString first = text, second;
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    if (nl >= 0) {
        first = text.left(nl);
        if (first.endsWith(QLatin1Char('\r'))) first.chop(1);
        second = text.mid(nl + 1);
    } else {
        const QByteArray utf8 = text.toUtf8();
        if (utf8.size() > 60) {
            qsizetype cut = 60;
            while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
            first = QString::fromUtf8(utf8.left(cut));
            second = QString::fromUtf8(utf8.mid(cut));
        }
    }
    model::StrToByte(first, rec.Comment, 60);
    model::StrToByte(second, rec.Comment + 60, 60);
}

// Where the time axes of a file begin, one-way in 100 ps from the front
// panel: the first data point and the zero point that event, marker and
// landmark times count from.
//
// By the standard the first point lies at the acquisition offset (AO) and
// the zero point at the user offset (UO): a trace that begins inside the
// instrument has a negative AO, and a launch fibre before the fibre under
// test is a positive UO. The writer that adds the "ExfoNew..." proprietary
// block differs when the front-panel offset (FPO) is not 0: it cuts the
// lead-in points (FPO of them in time) from the start of the trace and adds
// FPO to the event times, but leaves AO and UO as the instrument stored
// them. Its points therefore begin at AO + FPO and its events count from
// UO - FPO.
struct TimeAxes {
    std::int64_t FirstPoint;
    std::int64_t Zero;
};

TimeAxes AxesOf(std::int32_t ao, std::int32_t uo, std::int32_t fpo, bool cutsLeadIn) {
    const std::int64_t shift = cutsLeadIn ? fpo : 0;
    return {ao + shift, uo - shift};
}

std::int32_t ActualWavelengthOf(std::uint16_t raw) {
    // 0.1 nm by the standard; some instruments store whole nanometres.
    if (raw == 0) return 0;
    return raw < 2000 ? raw * 1000 : raw * 100;
}

// CRC-32 over the standard blocks' bytes, in the order of the Map.
std::uint32_t StandardBlocksGuard(const std::uint8_t* d, std::size_t n, const SorMap& m) {
    std::vector<std::uint8_t> all;
    for (const MapEntry& b : m.Blocks) {
        const Std k = Classify(b.Name);
        if (k == Std::None || k == Std::Cksum || k == Std::State || k == Std::Unset) continue;
        const Span s = RawSpan(d, n, b);
        if (s.Present) all.insert(all.end(), s.Data, s.Data + s.Size);
    }
    return Crc32(all.data(), all.size());
}

// The analysis state of a record stored by this program: what the view,
// the marker measurement and the user's entries leave in the record.
void RestoreAnalysisState(const TraceRecord& s, TraceRecord& r) {
    std::memcpy(r.Owner, s.Owner, sizeof r.Owner);
    std::memcpy(r.Customer, s.Customer, sizeof r.Customer);
    std::memcpy(r.Title, s.Title, sizeof r.Title);
    // The zero offset is the file's user offset, which the events count
    // from: it stays as the file has it.
    r.SpliceThreshold = s.SpliceThreshold;
    r.ReflThreshold = s.ReflThreshold;
    r.EndThreshold = s.EndThreshold;
    r.AnalysisMode = s.AnalysisMode;
    r.FixedEvents = s.FixedEvents;
    std::memcpy(r.WarnLimits, s.WarnLimits, sizeof r.WarnLimits);
    std::memcpy(r.WarnSwitches, s.WarnSwitches, sizeof r.WarnSwitches);
    r.BSL = s.BSL;
    r.BackscatterCoef = r.BackscatterRef - s.BSL;
    r.MarkerMode = s.MarkerMode;
    r.HScale = s.HScale;
    r.VScale = s.VScale;
    r.ViewStart = s.ViewStart;
    r.VOffset = s.VOffset;
    r.CurEvent = static_cast<std::int16_t>(std::clamp<int>(s.CurEvent, 0, r.EventCount));
    r.SingleReflColumn = s.SingleReflColumn;
    r.LossMethod = s.LossMethod;
    r.CurMarker = static_cast<std::int16_t>(std::clamp<int>(s.CurMarker, 0, 5));
    std::memcpy(r.Markers, s.Markers, sizeof r.Markers);
    r.MeasMethod = s.MeasMethod;
    r.VStartMode = s.VStartMode;
    r.SavedAnalysis = s.SavedAnalysis;
}

// Applies a state block. With the standard blocks unchanged since this
// program wrote them (the guard matches) the stored record comes back whole;
// otherwise only the analysis state is taken over.
bool ApplyState(const Span& s, std::uint32_t guard, TraceRecord& rec) {
    if (s.Size != sizeof(StateHeader) + sizeof(TraceRecord)) return false;
    StateHeader h;
    std::memcpy(&h, s.Data, sizeof h);
    if (h.Version != kStateVersion || h.RecordSize != sizeof(TraceRecord)) return false;
    auto stored = std::make_unique<TraceRecord>();
    model::LoadRecordBytes(*stored, s.Data + sizeof h);
    if (!IndexFieldsValid(*stored)) return false;
    if (h.Guard == guard && stored->PointCount == rec.PointCount && stored->HasWaveData == rec.HasWaveData &&
        stored->Sampling.SegmentCount >= 1 && stored->Sampling.SegmentCount <= model::kMaxSegments &&
        (stored->PointCount == 0 || stored->PointStep > 0)) {
        rec = *stored;
        std::memset(rec.SlotWords, 0, sizeof rec.SlotWords);
    } else {
        RestoreAnalysisState(*stored, rec);
    }
    return true;
}

std::int16_t EventTypeOf(const RawEvent& e) {
    if (e.Code[1] == 'E' || e.Code[1] == 'D') return 4;
    switch (e.Code[0]) {
    case '1': return 1;
    case '2': return 2;
    default: return e.Loss < 0 ? 3 : 0;
    }
}

int LandmarkNumberOf(const RawEvent& e) {
    int v = 0;
    for (int i = 2; i < 6; ++i) {
        if (e.Code[i] < '0' || e.Code[i] > '9') return -1;
        v = v * 10 + (e.Code[i] - '0');
    }
    return v == 9999 ? -1 : v;
}

void FillEvents(const std::vector<RawEvent>& events, const Summary& sum, bool hasBlock, TraceRecord& rec) {
    rec.EventCount = static_cast<std::int16_t>(events.size());
    rec.FiberEndPos = kNoValue;
    std::int32_t prevPos = 0;
    std::int64_t cum = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const RawEvent& f = events[i];
        model::EventEntry& e = rec.Events[i];
        e.EventNo = static_cast<std::int16_t>(i + 1);
        const std::int32_t pos = TimeToPosFrom(rec.ZeroOffset, f.Time);
        e.Position[0] = pos;
        bool anyMarker = false;
        for (int k = 0; k < 5; ++k) anyMarker |= f.HasMarkers && f.Markers[k] != 0;
        for (int k = 0; k < 5; ++k) e.Position[k + 1] = anyMarker ? TimeToPosFrom(rec.ZeroOffset, f.Markers[k]) : pos;
        e.SpliceLoss = f.Loss;
        e.ReturnLoss = (f.Refl == 0 || f.Refl == INT32_MIN) ? kNoValue : -f.Refl;
        e.EventType = EventTypeOf(f);
        e.Height = e.ReturnLoss == kNoValue ? kNoValue : HeightFromReflectance(f.Refl / 1000.0, rec);
        e.SpliceError = kNoValue;
        e.AuxValue1 = kNoValue;
        e.AuxValue2 = kNoValue;
        const std::int32_t length = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(pos) - prevPos, 0, 2147483646));
        e.SectionLength = length;
        e.SectionLoss = length > 0 ? SectionLossFromAtten(f.Atten, length, rec.IOR) : 0;
        cum += e.SectionLoss;
        e.CumLoss = static_cast<std::int32_t>(std::clamp<std::int64_t>(cum, -2147483646, 2147483646));
        cum += e.SpliceLoss;
        prevPos = pos;
        StoreText(f.Comment, e.Comment);
        e.CommentFlag = e.Comment[0] != 0 ? 1 : 0;
        EventExtras x{};
        std::memcpy(x.Code, f.Code, 2);
        std::memcpy(x.Technique, f.Tech, 2);
        x.LeadInAtten = f.Atten;
        x.HasLeadInAtten = 1;
        StoreEventExtras(e, x);
        if (e.EventType == 4 && rec.FiberEndPos == kNoValue) rec.FiberEndPos = pos;
    }
    // Landmark links both ways: the event code names the landmark number, the
    // landmark names its event number.
    for (int i = 0; i < rec.LandmarkCount; ++i) {
        model::LandmarkEntry& l = rec.Landmarks[i];
        if (l.EventNo < 0 || l.EventNo > rec.EventCount) l.EventNo = 0;
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        model::EventEntry& e = rec.Events[i];
        const int number = LandmarkNumberOf(events[i]);
        int link = 0;
        for (int k = 0; k < rec.LandmarkCount && number >= 0; ++k)
            if (rec.Landmarks[k].LandmarkNo == number) {
                link = k + 1;
                break;
            }
        for (int k = 0; k < rec.LandmarkCount && link == 0; ++k)
            if (rec.Landmarks[k].EventNo == static_cast<int>(i) + 1) link = k + 1;
        e.LandmarkNo = static_cast<std::int16_t>(link);
        if (link) {
            e.LandmarkPos = rec.Landmarks[link - 1].Position;
            std::memcpy(e.LandmarkCode, rec.Landmarks[link - 1].Code, 2);
        }
    }
    if (!hasBlock || !sum.Present) {
        rec.TotalLoss = kNoValue;
        rec.TORLFlag = 0;
        rec.TotalReturnLoss = 0;
    } else {
        // Instruments that measured no total store 0, as they do for the
        // return loss; a total of 0 this program measured is kept by its
        // marks.
        rec.TotalLoss = sum.Loss == 0 ? kNoValue : sum.Loss;
        rec.TORLFlag = sum.Orl != 0 ? 1 : 0;
        rec.TotalReturnLoss = sum.Orl;
    }
    rec.FixedEvents = hasBlock ? 1 : 0;
    rec.CurEvent = rec.EventCount > 0 ? 1 : 0;
    if (rec.EventCount > 0) std::memcpy(rec.Markers, rec.Events[0].Position, sizeof rec.Markers);
}

// The values this program wrote as 0 for want of a mark in the standard
// blocks, not measured again: restored while the event table is the one
// written with the marks, as is a total of 0 it measured. A file without
// the block, or one whose table another program changed since, keeps the
// values the table stores. So does a block not where the Map places it (it
// starts with its name), or not of the size its event count gives, or whose
// own CRC does not hold: a measured value is never taken for unmeasured on
// bytes that are not the marks written. A block written before it carried
// its CRC counts while the file's checksum holds.
void ApplyUnsetMarks(const std::uint8_t* d, std::size_t n, const SorMap& map, const MapEntry& entry,
                     const Span& keyEvents, bool fileChecksumValid, TraceRecord& rec) {
    const Span raw = RawSpan(d, n, entry);
    const Span s = BlockSpan(d, n, map, entry);
    if (!s.Present || !keyEvents.Present || raw.Size != entry.Size || s.Data == raw.Data) return;
    ByteReader r(s.Data, s.Size);
    const std::uint16_t version = r.U16();
    const std::uint32_t guard = r.U32();
    const std::uint8_t summary = r.U8();
    const int count = r.U16();
    if (r.Overrun() || version != kUnsetVersion || count != rec.EventCount || count > model::kMaxEvents ||
        guard != Crc32(keyEvents.Data, keyEvents.Size))
        return;
    const std::size_t marked = kUnsetHeaderSize + static_cast<std::size_t>(count);
    if (s.Size == marked + 4) {
        if (GetU32(raw.Data + raw.Size - 4) != Crc32(raw.Data, raw.Size - 4)) return;
    } else if (s.Size != marked || !fileChecksumValid) {
        return;
    }
    std::uint8_t marks[model::kMaxEvents] = {};
    for (int i = 0; i < count; ++i) marks[i] = r.U8();
    if (r.Overrun()) return;
    if (summary & kUnsetTotalLoss)
        rec.TotalLoss = kNoValue;
    else if (rec.TotalLoss == kNoValue)
        rec.TotalLoss = 0;
    if (summary & kUnsetTotalReturnLoss) rec.TotalReturnLoss = kNoValue;
    for (int i = 0; i < count; ++i) {
        model::EventEntry& e = rec.Events[i];
        if (marks[i] & kUnsetSpliceLoss) e.SpliceLoss = kNoValue;
        if (marks[i] & kUnsetSectionLoss) e.SectionLoss = kNoValue;
        if (marks[i] & kUnsetSectionLength) e.SectionLength = kNoValue;
        if (marks[i] & kUnsetCumLoss) e.CumLoss = kNoValue;
    }
}

}  // namespace

bool LooksLikeSor(const std::uint8_t* data, std::size_t size) {
    SorMap m;
    return ParseMap(data, size, m);
}

int ReadSor(const std::uint8_t* d, std::size_t n, TraceRecord& rec, std::uint16_t* rows16, int keepSlot,
            const std::shared_ptr<const void>& imageOwner) {
    SorMap map;
    if (!ParseMap(d, n, map)) return kErrNotReadable;

    const MapEntry* found[static_cast<int>(Std::None)] = {};
    for (const MapEntry& b : map.Blocks) {
        const Std k = Classify(b.Name);
        // A standard block that the Map places past the end of the file is
        // cut: the file is damaged. Vendor blocks may be cut or odd.
        if (k != Std::None && k != Std::State && k != Std::Unset && b.Offset + b.Size > n) return kErrNotReadable;
        if (k != Std::None && !found[static_cast<int>(k)]) found[static_cast<int>(k)] = &b;
    }
    auto span = [&](Std k) {
        const MapEntry* b = found[static_cast<int>(k)];
        return b ? BlockSpan(d, n, map, *b) : Span{};
    };
    const Span gen = span(Std::GenParams), sup = span(Std::SupParams), fxd = span(Std::FxdParams);
    const Span key = span(Std::KeyEvents), lnk = span(Std::LnkParams), pts = span(Std::DataPts);
    if (!gen.Present && !fxd.Present && !key.Present && !pts.Present) return kErrNotReadable;
    const int v = map.Version;

    model::EmptyRecord(rec);
    SorExtras x{};
    std::memcpy(x.Magic, kExtrasMagic, 4);
    x.Revision = map.Revision;

    if (gen.Present) {
        ByteReader r(gen.Data, gen.Size);
        StoreText(r.Fixed(2), rec.LanguageCode);
        StoreText(r.CStr(), rec.CableID, 60);
        StoreText(r.CStr(), rec.FiberID, 60);
        if (v == 2) x.FiberType = r.I16();
        rec.Wavelength = r.I16();
        StoreText(r.CStr(), rec.OrgLocation);
        StoreText(r.CStr(), rec.TermLocation);
        StoreText(r.CStr(), rec.CableCode, 60);
        StoreText(r.Fixed(2), rec.DataFlag);
        x.UserOffset = r.I32();
        if (v == 2) x.UserOffsetDist = r.I32();
        StoreText(r.CStr(), rec.Operator);
        const std::string_view comment = r.CStr();
        StoreComment(comment, rec);
    }
    rec.SingleModeFiber = x.FiberType == 651 ? 0 : 1;

    if (sup.Present) {
        ByteReader r(sup.Data, sup.Size);
        ForSupplierTexts(rec, [&r](auto& field) { StoreText(r.CStr(), field); });
    }

    Fxd f;
    if (fxd.Present && !ReadFxd(fxd, v, f)) return kErrNotReadable;
    if (f.Timestamp != 0) {
        int y, m, dd;
        CivilFromDays(f.Timestamp / 86400, y, m, dd);
        const std::uint32_t sec = f.Timestamp % 86400;
        rec.DateTime[0] = static_cast<std::int16_t>(dd);
        rec.DateTime[1] = static_cast<std::int16_t>(m);
        rec.DateTime[2] = static_cast<std::int16_t>(y);
        rec.DateTime[3] = static_cast<std::int16_t>(sec % 60);
        rec.DateTime[4] = static_cast<std::int16_t>(sec / 3600);
        rec.DateTime[5] = static_cast<std::int16_t>(sec / 60 % 60);
    }
    std::memcpy(x.DistUnits, f.Units.data(), std::min<std::size_t>(2, f.Units.size()));
    std::memcpy(x.TraceType, f.TraceType.data(), std::min<std::size_t>(2, f.TraceType.size()));
    if (x.TraceType[0] == 0) std::memcpy(x.TraceType, "ST", 2);  // version 1: a standard trace
    rec.ActualWavelength = ActualWavelengthOf(f.ActualWl);
    x.ActualWlRaw = f.ActualWl;
    x.ActualWlRead = rec.ActualWavelength;
    x.AcqOffsetDist = f.AcqOffsetDist;
    x.AcqRangeDist = f.AcqRangeDist;
    std::memcpy(x.Window, f.Window, sizeof x.Window);
    const std::int32_t gi = (f.GroupIndex >= 100000 && f.GroupIndex <= 1000000) ? f.GroupIndex : kDefaultGroupIndex;
    rec.IOR = gi * 10;
    rec.BackscatterRef = f.Backscatter * 100;
    rec.BackscatterCoef = rec.BackscatterRef;
    rec.Averages = f.Averages;
    rec.AcqRange = TimeToPos(f.AcqRange);
    rec.FrontPanelOffset = TimeToPos(f.FrontPanel);
    rec.NoiseFloor = f.NoiseFloor;
    rec.NoiseFloorScale = f.NoiseScale;
    rec.PowerOffset = f.PowerOffset;
    rec.SpliceThreshold = f.LossThr;
    rec.ReflThreshold = f.ReflThr;
    rec.EndThreshold = f.EndThr;
    rec.PulseWidth = f.PulseCount > 0 ? f.Pulse[0] : 0;
    rec.AverageTime = f.AvgTime / AverageTimeDivisor(rec, &map, nullptr);
    x.AvgTimeRaw = f.AvgTime;
    x.AvgTimeRead = rec.AverageTime;

    // Points: DataPts' own count is trusted; a trace longer than a point row
    // is thinned to every k-th point.
    std::vector<ScaleRun> runs;
    const std::int64_t filePoints = pts.Present ? ScanPoints(pts, runs) : 0;
    if (filePoints < 0) return kErrNotReadable;
    if (filePoints > 0 && f.PulseCount == 0) return kErrNotReadable;
    const std::int64_t step = (filePoints + model::kPointRowLength - 1) / model::kPointRowLength;
    const std::int64_t kept = filePoints > 0 ? (filePoints + step - 1) / step : 0;
    // The points, the events and the zero cursor on one axis: positions from
    // the front panel, with the file's zero point as the zero offset so that
    // distances from it are the distances the file gives.
    const TimeAxes axes = AxesOf(f.AcqOffset, x.UserOffset, f.FrontPanel, CutsLeadIn(&map, nullptr));
    if (!BuildSampling(f, axes.FirstPoint, filePoints, std::max<std::int64_t>(step, 1), rec)) return kErrNotReadable;
    rec.ZeroOffset = TimeToPos(axes.Zero);
    x.ZeroTime = ClampI32(axes.Zero);
    rec.PointCount = static_cast<std::int32_t>(kept);
    rec.HasWaveData = kept > 0 ? 1 : 0;
    rec.PulseWidthCount = std::min(f.PulseCount, model::kMaxPulseWidths);
    for (int i = 0; i < rec.PulseWidthCount; ++i) {
        model::PulseWidthEntry& p = rec.PulseWidths[i];
        p.PulseWidth = f.Pulse[static_cast<std::size_t>(i)];
        // The time of 10,000 points, as the file gives it, in position units.
        p.DataSpacing = model::RoundToInt32(f.Spacing[static_cast<std::size_t>(i)] * kTimeToPos);
        p.PointCount = 0;
        if (i < rec.Sampling.SegmentCount && kept > 0)
            p.PointCount = rec.Sampling.Segments[i].LastPoint - rec.Sampling.Segments[i].FirstPoint + 1;
    }
    if (rows16) {
        if (kept > 0)
            DecodePoints(runs, std::max<std::int64_t>(step, 1), rows16, kept);
        else
            std::fill(rows16, rows16 + model::kPointRowLength, std::uint16_t{0});
    }

    if (lnk.Present) ReadLandmarks(lnk, rec);
    std::vector<RawEvent> events;
    Summary sum;
    if (key.Present) ReadEvents(key, v, events, sum);
    FillEvents(events, sum, key.Present, rec);
    x.LossMarker[0] = sum.LossM1;
    x.LossMarker[1] = sum.LossM2;
    x.OrlMarker[0] = sum.OrlM1;
    x.OrlMarker[1] = sum.OrlM2;

    // The checksum covers every byte before its value; it is reported, and
    // vouches for the marks of a block without a CRC of its own.
    if (const MapEntry* c = found[static_cast<int>(Std::Cksum)]) {
        const Span s = BlockSpan(d, n, map, *c);
        if (s.Present && s.Size >= 2) {
            const std::size_t at = static_cast<std::size_t>(s.Data - d);
            x.ChecksumState = Crc16CcittFalse(d, at) == GetU16(s.Data) ? kCksumValid : kCksumInvalid;
        }
    }
    if (const MapEntry* u = found[static_cast<int>(Std::Unset)]; u && key.Present)
        ApplyUnsetMarks(d, n, map, *u, RawSpan(d, n, *found[static_cast<int>(Std::KeyEvents)]),
                        x.ChecksumState == kCksumValid, rec);

    rec.FileKind = 5;
    rec.AnalysisMode = 1;
    rec.SavedAnalysis = 4;
    rec.ViewStart = 0;
    rec.HScale = std::max<std::int32_t>(1, static_cast<std::int32_t>((static_cast<std::int64_t>(rec.EndPos) + 9) / 10));
    rec.VScale = 15000;
    rec.VOffset = kLevelTop - 4 * 15000;

    if (const MapEntry* st = found[static_cast<int>(Std::State)]) {
        const Span s = BlockSpan(d, n, map, *st);
        if (s.Present && ApplyState(s, StandardBlocksGuard(d, n, map), rec)) rec.FileKind = 13;
    }
    FitRangeToPoints(rec);

    if (keepSlot >= 0) {
        // The read succeeds from here on: what the slot kept goes before
        // the new blocks are copied, so that a large block is held twice
        // at most (the file image and its copy).
        ForgetBlocks(keepSlot);
        RawBlocks blocks;
        for (const MapEntry& b : map.Blocks) {
            if (Classify(b.Name) != Std::None) continue;
            RawBlock raw{b.Name, b.Revision, {}};
            const Span s = BlockSpan(d, n, map, b);
            // A large block of a large image is a share of the image.
            if (s.Present && imageOwner && s.Size >= kSharedBlockBytes)
                raw.Body = BlockBytes(imageOwner, s.Data, s.Size);
            else if (s.Present)
                raw.Body = std::vector<std::uint8_t>(s.Data, s.Data + s.Size);
            blocks.push_back(std::move(raw));
        }
        const CarryKey k = KeepBlocks(keepSlot, std::move(blocks));
        x.CarryNonce = k.Nonce;
        x.CarrySerial = k.Serial;
    }
    StoreExtras(rec, x);
    return 0;
}

}  // namespace tracefile::detail
