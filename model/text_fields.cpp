/*
 * Moves text between QString and fixed-size byte fields, splits path names, and turns typed
 * numbers into stored values. Writing a field trims the text, encodes it as UTF-8 and cuts it
 * between characters; reading stops at the first 0 and picks one of two decodings for the whole
 * content. Typed numbers are first scanned into decimal digits and a power of ten, and only then
 * converted, so Currency never passes through a double. The one piece of shared state is the beep
 * handler, which stays empty, and therefore silent, until it is set.
 */
#include "model/text_fields.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "model/rounding.h"

namespace model {

namespace {

// A local static is built on first use, so a handler can be installed even while other globals are
// still being initialised.
std::function<void()>& BeepHandler() {
    static std::function<void()> handler;
    return handler;
}

// UTF-8 of the text without its trailing blanks.
QByteArray FieldBytes(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' ')) --n;
    return text.left(n).toUtf8();
}

// The largest length <= limit that does not end inside a UTF-8 sequence.
qsizetype CutAtCharBoundary(const QByteArray& bytes, qsizetype limit) {
    // bytes[n] is the first byte left out; if it is a continuation byte, the cut lies inside a
    // character and moves back. For 61 C3 A9 and limit 2, bytes[2] is A9, so n becomes 1 and both
    // bytes of the character go. When the whole text fits, n equals the size and nothing is read
    // past the end.
    qsizetype n = std::min(limit, bytes.size());
    while (n > 0 && n < bytes.size() && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
    return n;
}

// Decodes each sequence and checks its code point, not just the bit patterns; an empty range
// counts as valid.
bool IsValidUtf8(const char* p, qsizetype len) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    qsizetype i = 0;
    while (i < len) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // extra is the number of continuation bytes, cp the code point being built, and min the
        // smallest code point that needs a sequence of this length.
        int extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= len) return false;  // sequence cut by the field's end
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses overlong forms, surrogates and codes past the Unicode range. C0 AF, for example,
        // decodes to 0x2F, which is below min 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Windows-1252 for 0x80..0x9F; the five unassigned bytes keep their C1 code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Gives one character per byte and cannot fail. Outside 0x80..0x9F the byte value is already the
// Unicode code; byte 0x80 takes entry 0, 0x20AC.
QString FromCp1252(const char* p, qsizetype len) {
    QString out;
    out.reserve(len);
    for (qsizetype i = 0; i < len; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        out += (c >= 0x80 && c < 0xA0) ? QChar(kCp1252High[c - 0x80]) : QChar(c);
    }
    return out;
}

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A decimal number at the start of a text: [+|-] digits [. digits] [e|E [+|-] digits].
struct NumberScan {
    bool ok = false;  // at least one mantissa digit
    bool negative = false;
    std::string digits;  // mantissa digits without leading zeros
    long exp10 = 0;      // value = digits x 10^exp10
    qsizetype end = 0;   // index after the number
};

// Starts exactly at i, so callers skip blanks first. "-12.50e3" gives negative, digits "1250" and
// exp10 = 3 - 2 = 1, that is -12500.
NumberScan ScanNumber(QStringView s, qsizetype i) {
    NumberScan r;
    const qsizetype n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        r.negative = s[i] == QLatin1Char('-');
        ++i;
    }
    bool anyDigit = false;
    std::string digits;
    long fracCount = 0;
    for (; i < n && IsDigit(s[i]); ++i) digits += static_cast<char>(s[i].unicode()), anyDigit = true;
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        for (; i < n && IsDigit(s[i]); ++i) {
            digits += static_cast<char>(s[i].unicode());
            ++fracCount;
            anyDigit = true;
        }
    }
    // A lone sign or point ends here with ok false and end still 0.
    if (!anyDigit) return r;
    r.ok = true;
    long exponent = 0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        // Looks ahead with j, so that an "e" without digits after it is not consumed: "5e+" scans
        // as 5 with end at the "e".
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) {
            expNegative = s[j] == QLatin1Char('-');
            ++j;
        }
        if (j < n && IsDigit(s[j])) {
            // Further digits are still consumed once the exponent reaches 1000000, but no longer
            // added, which keeps it from overflowing.
            for (; j < n && IsDigit(s[j]); ++j)
                if (exponent < 1000000) exponent = exponent * 10 + (s[j].unicode() - '0');
            if (expNegative) exponent = -exponent;
            i = j;
        }
    }
    r.end = i;
    // Zero in any spelling ends with empty digits, which is how later code tells a true zero from
    // a value too small to represent. "0.050" becomes "50" with exp10 -3.
    const auto nz = digits.find_first_not_of('0');
    r.digits = nz == std::string::npos ? std::string() : digits.substr(nz);
    r.exp10 = exponent - fracCount;
    return r;
}

// The double nearest to the scanned number; +-infinity above the type's range
// and 0 below it.
double ScanToDouble(const NumberScan& s) {
    if (s.digits.empty()) return 0.0;
    const std::string text = s.digits + "e" + std::to_string(s.exp10);
    double v = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars reports overflow and underflow with the same code and leaves v alone. The count
    // of digits before the decimal point separates them: 1e400 gives 401, so infinity; 1e-400
    // gives -399, so 0.
    if (res.ec == std::errc::result_out_of_range) {
        const long magnitude = static_cast<long>(s.digits.size()) + s.exp10;
        v = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return s.negative ? -v : v;
}

// The scanned number x 10,000, rounded to an integer with halves to even;
// false outside the 64-bit range.
bool ScanToCurrency(const NumberScan& s, std::int64_t& out) {
    if (s.digits.empty()) {
        out = 0;
        return true;
    }
    const long len = static_cast<long>(s.digits.size());
    // The 4 is the scaling by 10,000: "1.5" is 15 x 10^-1, so shift is 3 and the result 15000.
    const long shift = s.exp10 + 4;
    // len + shift is the digit count of the scaled integer. The bound keeps q below 10^20, well
    // inside 128 bits, and also limits the loops.
    if (len + shift > 20) return false;
    unsigned __int128 q = 0;
    if (shift >= 0) {
        for (char c : s.digits) q = q * 10 + static_cast<unsigned>(c - '0');
        for (long k = 0; k < shift; ++k) q *= 10;
    } else {
        // "0.00025" has digits "25" and shift -1: keep is 1, q is 2, and the cut "5" is exactly
        // half, so the even 2 stays. "0.00035" goes from 3 to 4.
        const long keep = len + shift;  // digits before the cut, may be <= 0
        for (long k = 0; k < keep; ++k) q = q * 10 + static_cast<unsigned>(s.digits[k] - '0');
        // Compare the cut digits with one half of the last kept place.
        const long first = keep < 0 ? -1 : keep;  // -1: a zero stands before the digits
        // cmp is -1, 0 or 1 for a cut part below, equal to or above one half. A negative keep
        // means less than a tenth of a unit, so it stays -1.
        int cmp = -1;
        if (first >= 0) {
            const char lead = s.digits[static_cast<std::size_t>(first)];
            if (lead > '5') {
                cmp = 1;
            } else if (lead == '5') {
                cmp = s.digits.find_first_not_of('0', static_cast<std::size_t>(first) + 1) == std::string::npos ? 0 : 1;
            }
        }
        if (cmp > 0 || (cmp == 0 && (q & 1) != 0)) ++q;
    }
    // The negative side reaches one further, to 2^63, so the sign is applied in 128 bits before
    // narrowing.
    const unsigned __int128 limit = s.negative
                                        ? static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + 1
                                        : static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max());
    if (q > limit) return false;
    out = s.negative ? static_cast<std::int64_t>(-static_cast<__int128>(q)) : static_cast<std::int64_t>(q);
    return true;
}

// The range is tested after rounding: for a 16-bit target 32767.4 is stored as 32767, while
// 32767.5 rounds to 32768 and is refused. A null target gets the check without the store.
template <typename T>
int StoreRounded(double value, T* target) {
    const double r = RoundHalfEven(value);
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        return kInputOutOfRange;
    if (target) *target = static_cast<T>(r);
    return kInputStored;
}

}  // namespace

void StrToByte(const QString& text, char* field, int fieldLen) {
    if (field == nullptr || fieldLen <= 0) return;
    const QByteArray bytes = FieldBytes(text);
    // n never exceeds fieldLen, and the 0 is written only if a byte is left for it, so a text that
    // fills the field has no terminator.
    const qsizetype n = CutAtCharBoundary(bytes, fieldLen);
    std::memcpy(field, bytes.constData(), static_cast<std::size_t>(n));
    if (n < fieldLen) field[n] = 0;
}

void StrToByte2(const QString& text, char* row, int rowLen) {
    if (row == nullptr || rowLen <= 0) return;
    const QByteArray bytes = FieldBytes(text);
    // With rowLen 8, a text of 9 bytes gets limit 7 and so has room for its 0, while one of 8
    // bytes is kept whole. The length compared is that after trailing blanks are gone.
    const qsizetype limit = bytes.size() > rowLen ? rowLen - 1 : rowLen;
    const qsizetype n = CutAtCharBoundary(bytes, limit);
    std::memcpy(row, bytes.constData(), static_cast<std::size_t>(n));
    if (n < rowLen) row[n] = 0;
}

// A single invalid sequence before the first 0 sends the whole text to Windows-1252; the two
// decodings are never mixed. Leftover bytes after the 0 play no part.
QString ByteToStr(const char* field, int fieldLen) {
    if (field == nullptr || fieldLen <= 0) return {};
    const void* nul = std::memchr(field, 0, static_cast<std::size_t>(fieldLen));
    const qsizetype len = nul ? static_cast<const char*>(nul) - field : fieldLen;
    if (IsValidUtf8(field, len)) return QString::fromUtf8(field, len);
    return FromCp1252(field, len);
}

QString ByteToStr2(const char* row, int rowLen) { return ByteToStr(row, rowLen); }

QString CutNull(const QString& text) {
    const qsizetype i = text.indexOf(QChar(0));
    return i < 0 ? text : text.left(i);
}

// Without a "/" lastIndexOf gives -1, so mid starts at 0 and takes the whole path.
QString GetFileName(const QString& path) { return CutNull(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)); }

QString GetDirName(const QString& path) {
    const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : path.left(i + 1);
}

// The first "." decides, so "a.b.c" with "txt" becomes "a.txt".
QString ChangeExt(const QString& name, const QString& ext) {
    if (name.isEmpty()) return QStringLiteral("*.") + ext;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) return name + QLatin1Char('.') + ext;
    return name.left(dot + 1) + ext;
}

QString DoubleAmpersand(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

// Text after the number is ignored, unlike in CheckInputNumber: "1,5 kg" gives 1.5. Only one comma
// is replaced, so "1,234,5" gives 1.234.
double ValDecimalComma(const QString& text) {
    QString t = text;
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) t[comma] = QLatin1Char('.');
    qsizetype i = 0;
    while (i < t.size() && IsBlank(t[i])) ++i;
    const NumberScan scan = ScanNumber(t, i);
    return scan.ok ? ScanToDouble(scan) : 0.0;
}

void SetBeepHandler(std::function<void()> handler) { BeepHandler() = std::move(handler); }

// Calling an empty std::function throws, hence the test.
void Beep() {
    if (BeepHandler()) BeepHandler()();
}

void NumKeyCheck(int mode, int& key) {
    if ((key >= '0' && key <= '9') || key == 8) return;
    const bool decimal = key == ',' || key == '.';
    const bool sign = key == '+' || key == '-';
    bool pass = false;
    switch (mode) {
    case 0: break;
    case 1: pass = decimal; break;
    case 2: pass = sign; break;
    default: pass = decimal || sign; break;
    }
    if (pass) return;
    key = 0;
    if (BeepHandler()) BeepHandler()();
}

// Syntax is judged before range, so text that is not a number gives -2 whatever the target. Blanks
// may surround the number, but a comma is not accepted as its decimal sign.
int CheckInputNumber(const QString& text, NumberTarget target) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const NumberScan scan = ScanNumber(text, i);
    if (!scan.ok) return kInputNotANumber;
    qsizetype end = scan.end;
    while (end < text.size() && IsBlank(text[end])) ++end;
    if (end != text.size()) return kInputNotANumber;

    // Works on the scanned digits, before any conversion to double could lose some of them.
    if (auto* p = std::get_if<Currency*>(&target)) {
        std::int64_t scaled = 0;
        if (!ScanToCurrency(scan, scaled)) return kInputOutOfRange;
        if (*p) (*p)->Scaled = scaled;
        return kInputStored;
    }

    const double value = ScanToDouble(scan);
    // Infinite: above the double range; 0 from non-zero digits: below it.
    if (std::isinf(value) || (value == 0.0 && !scan.digits.empty())) return kInputOutOfRange;

    if (auto* p = std::get_if<std::int16_t*>(&target)) return StoreRounded(value, *p);
    if (auto* p = std::get_if<std::int32_t*>(&target)) return StoreRounded(value, *p);
    if (auto* p = std::get_if<float*>(&target)) {
        // Checked before narrowing: a non-zero value smaller than the least float is refused
        // instead of silently becoming 0, while a typed zero passes.
        const double a = std::fabs(value);
        if (a > static_cast<double>(std::numeric_limits<float>::max()) ||
            (a != 0.0 && a < static_cast<double>(std::numeric_limits<float>::denorm_min())))
            return kInputOutOfRange;
        if (*p) **p = static_cast<float>(value);
        return kInputStored;
    }
    if (auto* p = std::get_if<double*>(&target)) {
        if (*p) **p = value;
        return kInputStored;
    }
    return kInputOutOfRange;  // a type that takes no number
}

// Blanks are trimmed after the cut, so those just before the control character go too.
QString CutAtControlChar(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end].unicode() >= 32) ++end;
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    return text.left(end);
}

}  // namespace model
