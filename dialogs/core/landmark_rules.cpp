#include "dialogs/core/landmark_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/trace_record.h"

namespace dialogs {

const std::array<const char*, kLandmarkCodeCount> kLandmarkCodes = {"BR", "CO", "CP", "FF", "HT", "HE", "HH",
                                                                    "MH", "NB", "ON", "OU", "PO", "PL", "RD",
                                                                    "RT", "SL", "TR", "TS", "WC", "WD", "OT"};
const std::array<const char*, 2> kLandmarkUnits = {"mt", "ft"};

namespace {

constexpr int kBackspace = 8;

// Text of a fixed field of n bytes up to its first 0 byte, as Latin-1 (codes
// and units are plain letters).
QString FieldText(const char* field, int n) {
    const void* nul = std::memchr(field, 0, static_cast<std::size_t>(n));
    const int len = nul ? static_cast<int>(static_cast<const char*>(nul) - field) : n;
    return QString::fromLatin1(field, len);
}

// Degrees, minutes, seconds of a stored coordinate (deg x 1e6 + min x 1e4 +
// sec x 100). A negative coordinate (west, south) is split by its magnitude
// with the sign on the degrees, as the landmark information window shows it.
void CoordinateBoxes(std::int32_t value, QString& deg, QString& min, QString& sec) {
    const std::int64_t v = std::llabs(static_cast<std::int64_t>(value));
    const std::int64_t d = v / 1000000;
    const std::int64_t m = (v - d * 1000000) / 10000;
    const double s = static_cast<double>(v - d * 1000000 - m * 10000) / 100.0;
    deg = (value < 0 ? QStringLiteral("-") : QString()) + QString::number(d);
    min = QString::number(m);
    sec = QString::number(s, 'f', 2);
}

// A whole number that fits 32 bits; nothing for text that is no number or
// does not fit (ten digits, pasted text).
std::optional<std::int32_t> WholeNumber(const QString& text) {
    std::int32_t v = 0;
    if (model::CheckInputNumber(text, &v) != model::kInputStored) return std::nullopt;
    return v;
}

bool Empty(const QString& text) { return text.trimmed().isEmpty(); }

struct Parsed {
    LandmarkStoreResult Fail;
    std::int32_t Value = 0;
};

// A coordinate group from its three boxes; out of range (also a degree or
// minute text that is no 32-bit number) names the first offending box.
Parsed Coordinate(const LandmarkInput& in, int first, int overflowText, int invalidText) {
    Parsed p;
    const QString& dt = in.Param[static_cast<std::size_t>(first)];
    const QString& mt = in.Param[static_cast<std::size_t>(first + 1)];
    const QString& st = in.Param[static_cast<std::size_t>(first + 2)];
    if (Empty(dt) || Empty(mt) || Empty(st)) {
        p.Fail = {invalidText, -1};
        return p;
    }
    // A "-" before the degrees (the boxes of a stored west or south
    // coordinate) makes the whole coordinate negative; the parts are checked
    // by their size.
    const bool negative = dt.trimmed().startsWith(QLatin1Char('-'));
    std::optional<std::int32_t> deg = WholeNumber(dt);
    if (deg && negative) deg = -*deg;
    const std::optional<std::int32_t> min = WholeNumber(mt);
    const double sec = model::ValDecimalComma(st);
    if (!deg || *deg < 0 || *deg > 359) {
        p.Fail = {overflowText, first};
    } else if (!min || *min < 0 || *min > 59) {
        p.Fail = {overflowText, first + 1};
    } else if (!(sec >= 0.0 && sec <= 59.99)) {
        p.Fail = {overflowText, first + 2};
    } else {
        const std::int32_t size = model::RoundToInt32(sec * 100.0 + (*deg * 1000000.0 + *min * 10000.0));
        p.Value = negative ? -size : size;
    }
    return p;
}

// A decimal box read with a decimal comma, within 0 .. max, stored x scale.
Parsed Scaled(const LandmarkInput& in, int box, double max, double scale, int overflowText, int invalidText) {
    Parsed p;
    const QString& t = in.Param[static_cast<std::size_t>(box)];
    if (Empty(t)) {
        p.Fail = {invalidText, -1};
        return p;
    }
    const double v = model::ValDecimalComma(t);
    if (!(v >= 0.0 && v <= max))
        p.Fail = {overflowText, box};
    else
        p.Value = model::RoundToInt32(v * scale);
    return p;
}

Parsed Sheath(const LandmarkInput& in, int box) {
    Parsed p;
    const QString& t = in.Param[static_cast<std::size_t>(box)];
    if (Empty(t)) {
        p.Fail = {4221, -1};
        return p;
    }
    const std::optional<std::int32_t> v = WholeNumber(t);
    if (!v || *v < 0)
        p.Fail = {4220, box};
    else
        p.Value = *v;
    return p;
}

}  // namespace

int LandmarkBoxMaxLength(int box) {
    if (box == kLandmarkComment) return kLandmarkCommentChars;
    return box == 6 || box == 9 ? 20 : 10;
}

int LandmarkIndexOf(const model::TraceRecord& rec, int eventNo) {
    const int count = std::clamp<int>(rec.LandmarkCount, 0, model::kMaxLandmarks);
    if (eventNo < 1 || eventNo > model::kMaxEvents) return count;
    const int no = rec.Events[eventNo - 1].LandmarkNo;
    for (int i = 0; i < count; ++i)
        if (i + 1 == no) return i;
    return count;
}

bool HasCurrentEvent(const model::TraceRecord& rec) {
    return rec.CurEvent >= 1 && rec.CurEvent <= std::min<int>(rec.EventCount, model::kMaxEvents);
}

bool LandmarkTableFull(const model::TraceRecord& rec) {
    return LandmarkIndexOf(rec, rec.CurEvent) >= model::kMaxLandmarks;
}

LandmarkSetup LoadLandmark(const model::TraceRecord& rec) {
    LandmarkSetup s;
    s.LMEventNo = rec.CurEvent;
    s.LMIndex = static_cast<std::int16_t>(LandmarkIndexOf(rec, rec.CurEvent));
    if (s.LMIndex >= model::kMaxLandmarks) return s;
    const model::LandmarkEntry& lm = rec.Landmarks[s.LMIndex];

    const QString code = FieldText(lm.Code, 2);
    for (int i = 0; i < kLandmarkCodeCount; ++i)
        if (code == QLatin1String(kLandmarkCodes[static_cast<std::size_t>(i)])) {
            s.CodeIndex = i;
            break;
        }
    const QString unit = FieldText(lm.SheathUnit, 2);
    s.UnitIndex = unit == QLatin1String("ft") ? 1 : 0;

    CoordinateBoxes(lm.Longitude, s.Param[0], s.Param[1], s.Param[2]);
    CoordinateBoxes(lm.Latitude, s.Param[3], s.Param[4], s.Param[5]);
    s.Param[6] = QString::number(lm.CorrFactor / 100.0, 'f', 2);
    s.Param[7] = QString::number(lm.SheathIn);
    s.Param[8] = QString::number(lm.SheathOut);
    s.Param[9] = QString::number(lm.MFD / 10.0, 'f', 1);
    s.Param[10] = model::ByteToStr(lm.Comment);
    return s;
}

int LandmarkKeyFilter(int box, const QString& text, int key) {
    if (box == kLandmarkComment) return key;
    if ((key == '.' && text.contains(QLatin1Char('.'))) || key == '+' ||
        (key == '-' && text.contains(QLatin1Char('-')))) {
        model::Beep();
        return 0;
    }
    const bool decimals = box == 2 || box == 5 || box == 6 || box == 9;
    model::NumKeyCheck(decimals ? 1 : 0, key);
    return key;
}

SheathCheck CheckSheathText(const QString& text) {
    if (text.indexOf(QLatin1Char('-')) > 0) return {false, 0};
    std::int32_t v = 0;
    switch (model::CheckInputNumber(text, &v)) {
    case model::kInputStored: return {true, 0};
    case model::kInputOutOfRange: return {false, 8079};
    default: return {false, 8080};
    }
}

LandmarkStoreResult StoreLandmark(model::TraceRecord& rec, const LandmarkSetup& setup, const LandmarkInput& in) {
    if (setup.LMIndex < 0 || setup.LMIndex >= model::kMaxLandmarks) return {kLandmarkTableFullText, -1};

    const Parsed lon = Coordinate(in, 0, 4214, 4215);
    if (lon.Fail.Message) return lon.Fail;
    const Parsed lat = Coordinate(in, 3, 4216, 4217);
    if (lat.Fail.Message) return lat.Fail;
    const Parsed corr = Scaled(in, 6, 99.99, 100.0, 4218, 4219);
    if (corr.Fail.Message) return corr.Fail;
    const Parsed in7 = Sheath(in, kLandmarkSheathIn);
    if (in7.Fail.Message) return in7.Fail;
    const Parsed out8 = Sheath(in, kLandmarkSheathOut);
    if (out8.Fail.Message) return out8.Fail;
    const Parsed mfd = Scaled(in, 9, 99.9, 10.0, 4222, 4223);
    if (mfd.Fail.Message) return mfd.Fail;

    // Every group passed: the entry, the event's links and the count together.
    const int index = setup.LMIndex;
    const char* code = kLandmarkCodes[static_cast<std::size_t>(std::clamp(in.CodeIndex, 0, kLandmarkCodeCount - 1))];
    const char* unit = kLandmarkUnits[in.UnitIndex == 1 ? 1 : 0];
    const int e = setup.LMEventNo;
    const bool hasEvent = e >= 1 && e <= model::kMaxEvents;
    const std::int32_t position = hasEvent ? rec.Events[e - 1].Position[0] : 0;

    model::LandmarkEntry& lm = rec.Landmarks[index];
    lm.LandmarkNo = static_cast<std::int16_t>(index + 1);
    std::memcpy(lm.Code, code, 2);
    lm.Position = position;
    lm.EventNo = setup.LMEventNo;
    std::memcpy(lm.SheathUnit, unit, 2);
    lm.Longitude = lon.Value;
    lm.Latitude = lat.Value;
    lm.CorrFactor = corr.Value;
    lm.SheathIn = in7.Value;
    lm.SheathOut = out8.Value;
    lm.MFD = mfd.Value;
    // A 0 after the text keeps its trailing blanks; the whole of it is cut
    // at a character boundary within the field.
    model::StrToByte(in.Param[kLandmarkComment] + QChar(0), lm.Comment);

    if (hasEvent) {
        model::EventEntry& ev = rec.Events[e - 1];
        ev.LandmarkNo = static_cast<std::int16_t>(index + 1);
        ev.LandmarkPos = position;
        std::memcpy(ev.LandmarkCode, code, 2);
    }
    if (index == rec.LandmarkCount) rec.LandmarkCount = index + 1;
    return {};
}

}  // namespace dialogs
