/*
 * Decides what the report's output parameters may hold: which list items are offered, which stored
 * thresholds are replaced and which typed numbers are accepted. CheckNumBox only accepts or
 * refuses a typed number, whereas CheckWaveThresholds corrects stored values in place. The box
 * functions take their limits from the table in NumBoxSpecFor; CheckWaveThresholds writes the same
 * limits out again for its four values, so the two must be kept in step.
 */
#include "report/core/output_param_rules.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/strings.h"

namespace report {

std::vector<ParamListItem> ReportKindItems(int numOfWave, int direction) {
    if (numOfWave < 1 || numOfWave > 3) return {{6461, 2}, {6466, 7}};
    if (direction != 1) return {{6461, 2}, {6464, 5}, {6466, 7}};
    return {{6460, 1}, {6461, 2}, {6462, 3}, {6463, 4}, {6465, 6}, {6466, 7}};
}

std::vector<ParamListItem> FiberNameItems(int direction, bool hasIdName) {
    std::vector<ParamListItem> items;
    if (direction == 0) items.push_back({6498, 0});
    items.push_back({6499, 1});
    if (hasIdName) items.push_back({0, 2});
    return items;
}

namespace {

// Written as a negation so that NaN, which fails both comparisons, counts as outside.
bool Outside(double v, double lo, double hi) { return !(v >= lo && v <= hi); }

double Clamp(double v, double lo, double hi) {
    if (!(v >= lo)) return lo;  // NaN clamps low too
    if (v > hi) return hi;
    return v;
}

}  // namespace

void CheckWaveThresholds(ReportWaveSettingRec& rec, const ReportFileParams* ref) {
    if (ref) {
        if (Outside(rec.ReSearchSpliceLoss, 0.01, 9)) rec.ReSearchSpliceLoss = ref->SpliceThreshold / 1000.0;
        if (Outside(rec.ReSearchReturnLoss, 20, 60)) rec.ReSearchReturnLoss = ref->ReflectionThreshold / 1000.0;
        if (Outside(rec.ReSearchFiberEnd, 1, 99)) {
            // An EndThreshold of 2500 gives 2.5 and rounds to 2, while 3500 gives 3.5 and rounds
            // to 4.
            const double end = std::nearbyint(ref->EndThreshold / 1000.0);  // half to even
            // Limited to the 16-bit range before the cast, because converting a double that does
            // not fit is undefined; the limit of 1 to 99 follows below.
            rec.ReSearchFiberEnd = static_cast<std::int16_t>(Clamp(end, -32768, 32767));
        }
        if (Outside(rec.IorValue, 1.4, 1.699999)) rec.IorValue = ref->IOR / 1000000.0;
    }
    // Needed after the replacement too, since the reference file's own value may lie outside the
    // range.
    rec.ReSearchSpliceLoss = Clamp(rec.ReSearchSpliceLoss, 0.01, 9);
    rec.ReSearchReturnLoss = Clamp(rec.ReSearchReturnLoss, 20, 60);
    rec.ReSearchFiberEnd = static_cast<std::int16_t>(Clamp(rec.ReSearchFiberEnd, 1, 99));
    rec.IorValue = Clamp(rec.IorValue, 1.4, 1.699999);
}

int SiteNameBytes(const QString& text) {
    int bytes = 0;
    // Going by code points keeps a surrogate pair one character, so it counts two bytes and not
    // four.
    for (const char32_t c : text.toUcs4()) bytes += c < 0x80 ? 1 : 2;
    return bytes;
}

const NumBoxSpec& NumBoxSpecFor(NumBox box) {
    // The rows stand in the order of NumBox, whose value is the index, so a new box needs its row
    // at the same place and a higher kNumBoxKinds.
    static const std::array<NumBoxSpec, kNumBoxKinds> specs{{
        {1, 4, 2, 0.01, 9, 0},          // SpliceLoss
        {0, 2, -1, 20, 60, 16},         // ReturnLoss
        {0, 2, -1, 1, 99, 16},          // FiberEnd
        {1, 8, 6, 1.4, 1.699999, 0},    // Ior
        {3, 7, 3, -99.999, 99.999, 0},  // WSpliceLoss
        {3, 6, 3, 0, 99.999, 0},        // WReturnLoss
        {3, 7, 3, -99.999, 99.999, 0},  // WFiberLoss
        {3, 7, 3, -99.999, 99.999, 0},  // WTotalLoss
        {3, 6, 3, 0, 99.999, 0},        // WTotalReturnLoss
        {0, 6, -1, 1, 999999, 32},      // Initial
        {0, 2, -1, 1, 99, 16},          // PatchEventNo
    }};
    return specs.at(static_cast<std::size_t>(box));
}

QString LimitDecimals(const QString& text, int decimals) {
    if (decimals < 0) return text;
    const QString t = text.trimmed();
    const qsizetype p = t.indexOf(QLatin1Char('.'));
    if (p < 0) return text;
    if (t.size() - (p + 1) <= decimals) return text;
    // Cuts without rounding: "1.23456" with 3 decimals has its point at index 1, so 5 characters
    // remain, "1.234".
    return t.left(p + 1 + decimals);
}

bool CheckNumBox(NumBox box, const QString& text, const QLocale& locale, double* value) {
    const NumBoxSpec& spec = NumBoxSpecFor(box);
    bool ok = false;
    double v = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return false;
    if (spec.IntBits != 0) {
        // Rounded before the range check, so for FiberEnd 99.4 becomes 99 and passes, while 99.6
        // becomes 100 and fails.
        v = std::nearbyint(v);
        const double lim = spec.IntBits == 16 ? 32767.0 : 2147483647.0;
        if (v < -lim - 1 || v > lim) return false;
    }
    if (v < spec.Min || v > spec.Max) return false;
    if (value) *value = v;
    return true;
}

QString NumBoxText(NumBox box, double value, const QLocale& locale) {
    const NumBoxSpec& spec = NumBoxSpecFor(box);
    QLocale l = locale;
    // With group separators 999999 could outgrow the six characters the Initial box takes.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    if (spec.Decimals < 0) return l.toString(static_cast<qlonglong>(std::llround(value)));
    return l.toString(value, 'f', spec.Decimals);
}

QString NumBoxMinText(NumBox box, const QLocale& locale) { return NumBoxText(box, NumBoxSpecFor(box).Min, locale); }
QString NumBoxMaxText(NumBox box, const QLocale& locale) { return NumBoxText(box, NumBoxSpecFor(box).Max, locale); }

QString RangeErrorText(int langOffset, const QString& minText, const QString& maxText) {
    return platform::LoadResString(langOffset + 8148) + minText + platform::LoadResString(langOffset + 8149) + maxText +
           platform::LoadResString(langOffset + 8150);
}

}  // namespace report
