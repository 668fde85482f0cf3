/*
 * Turns the header fields of the current trace into rows of caption and value text, with no widget
 * involved. ShowBlockPage picks the page's function, which fills a PageBuilder row by row and
 * returns its page; rows it does not fill stay hidden by default. Captions are resource numbers
 * shifted by the workspace's language offset, and stored integers are scaled to display units on
 * the way. Nothing is written back to the workspace.
 */
#include "dialogs/core/block_info_rules.h"

#include <QDate>
#include <cstdlib>
#include <cstring>

#include "dialogs/core/dialog_numbers.h"
#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"

namespace dialogs {

namespace {

// An integer with at least `digits` digits, "-" in front of a negative one.
QString Digits(long value, int digits) {
    // The width is a minimum, so nothing is cut: with two digits 5 gives "05", -5 gives "-05" and
    // 2024 stays "2024".
    const QString abs = QString::number(std::labs(value)).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + abs : abs;
}

// The month of the day month x 30 counted from 30 December 1899: month m
// for 1 to 12, December for 0, January for 13.
QString MonthName(int month) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Steps of 30 days land inside the wanted month for 1 to 12: 2 gives 28 February 1900 and 12
    // gives 25 December 1900. Going through a date also keeps the index into names within 0 to 11
    // for an odd month word.
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(month) * 30);
    return day.isValid() ? QString::fromLatin1(names[day.month() - 1]) : QString();
}

// The text of a fixed field over `span` bytes, cut to its first `chars`
// characters.
QString FieldText(const char* field, int span, int chars) { return model::ByteToStr(field, span).left(chars); }

// Collects one page. Row indexes are not checked, so they must stay within 0 to kBlockRows - 1.
struct PageBuilder {
    const model::Workspace& ws;
    BlockPage page;
    int LangOffset;

    QString S(int n) const { return platform::LoadResString(LangOffset + n); }
    void Row(int i, int caption, const QString& value) {
        BlockRow& r = page.Rows[static_cast<std::size_t>(i)];
        r.Shown = true;
        r.Caption = S(caption);
        r.Value = value;
    }
    // Row marks the line as shown and empties its value; the flag then makes the window hide the
    // colon and value labels.
    void Heading(int i, int caption) {
        Row(i, caption, QString());
        page.Rows[static_cast<std::size_t>(i)].Heading = true;
    }
};

// The order of the codes is tied to the resource numbers: "EN" is 9101 and "CH" is 9106. A code
// outside the list is shown as its two characters followed by ":".
QString LanguageText(const model::TraceRecord& rec, int langOffset) {
    static const char* const codes[] = {"EN", "FR", "JA", "SP", "GE", "CH"};
    for (int k = 0; k < 6; ++k)
        if (std::memcmp(rec.LanguageCode, codes[k], 2) == 0) return platform::LoadResString(langOffset + 9101 + k);
    return model::ByteToStr(rec.LanguageCode, 2) + QLatin1Char(':');
}

// Works as LanguageText does, with "CC" at 9107 to "OT" at 9110, but an unknown flag gives an
// empty value; its row still appears.
QString DataFlagText(const model::TraceRecord& rec, int langOffset) {
    static const char* const codes[] = {"CC", "BC", "RC", "OT"};
    for (int k = 0; k < 4; ++k)
        if (std::memcmp(rec.DataFlag, codes[k], 2) == 0) return platform::LoadResString(langOffset + 9107 + k);
    return QString();
}

BlockPage GeneralPage(const model::Workspace& ws) {
    const model::TraceRecord& rec = ws.CurWaveRec();
    const model::UnitFormatState& u = ws.Units;
    PageBuilder b{ws, {}, ws.LangOffset};
    constexpr int kChars = 42;
    b.Row(0, 3703, LanguageText(rec, ws.LangOffset));
    b.Row(1, 3704, FieldText(rec.CableID, 60, kChars));
    b.Row(2, 3705, FieldText(rec.FiberID, 60, kChars));
    b.Row(3, 3706, QString::number(rec.Wavelength) + QStringLiteral(" nm"));
    b.Heading(4, 3707);
    b.Row(5, 3708, FieldText(rec.OrgLocation, 60, kChars));
    b.Row(6, 3709, FieldText(rec.TermLocation, 60, kChars));
    b.Row(7, 3710, FieldText(rec.CableCode, 60, kChars));
    b.Row(8, 3711, DataFlagText(rec, ws.LangOffset));
    b.Row(9, 3712, PlainFormat(model::PosToDist(ws, 0, rec.ZeroOffset), u.DistFormat) + QLatin1Char(' ') + u.UnitText);
    b.Row(10, 3713, FieldText(rec.Operator, 60, kChars));
    b.Row(11, 3714, FieldText(rec.Comment, 60, kChars));
    b.page.Info12Shown = true;
    // The comment is read as two pieces of 60 bytes, bytes 0 to 59 in row 11 and 60 to 119 here,
    // each cut to 42 characters.
    b.page.Info12 = FieldText(rec.Comment + 60, 60, kChars);
    return b.page;
}

// Fills rows 0 to 6, so the lower five rows stay hidden. The last field spans 120 bytes but is cut
// to 40 characters to fit one label.
BlockPage SupplierPage(const model::Workspace& ws) {
    const model::TraceRecord& rec = ws.CurWaveRec();
    PageBuilder b{ws, {}, ws.LangOffset};
    constexpr int kChars = 40;
    b.Row(0, 3717, FieldText(rec.SupplierName, 30, kChars));
    b.Row(1, 3718, FieldText(rec.MainframeID, 20, kChars));
    b.Row(2, 3719, FieldText(rec.MainframeSN, 20, kChars));
    b.Row(3, 3720, FieldText(rec.ModuleID, 20, kChars));
    b.Row(4, 3721, FieldText(rec.ModuleSN, 20, kChars));
    b.Row(5, 3722, FieldText(rec.SoftwareRev, 20, kChars));
    b.Row(6, 3723, FieldText(rec.OtherInfo, 120, kChars));
    return b.page;
}

BlockPage Fixed1Page(const model::Workspace& ws, const BlockInfoContext& ctx) {
    const model::TraceRecord& rec = ws.CurWaveRec();
    const model::UnitFormatState& u = ws.Units;
    PageBuilder b{ws, {}, ws.LangOffset};
    b.Row(0, 3725, BlockDateText(ctx.DateFormat, ws.LangOffset, rec.DateTime));
    // Hour and minute are words 4 and 5 of the date words, and word 3 is not used here; 9 and 5
    // give " 09:05".
    b.Row(1, 3726, QLatin1Char(' ') + Digits(rec.DateTime[4], 2) + QLatin1Char(':') + Digits(rec.DateTime[5], 2));
    b.Row(2, 3727, u.UnitText);
    // The stored value is in thousandths of a nanometre: 1550120 shows as 1550.120, or with one
    // decimal for file kind 7.
    const QString wlFormat = rec.FileKind == 7 ? QStringLiteral("0.0") : QStringLiteral("0.000");
    b.Row(3, 3728, PlainFormat(rec.ActualWavelength / 1000.0, wlFormat) + QStringLiteral(" nm"));
    b.Row(
        4, 3729,
        PlainFormat(model::PosToDist(ws, 0, rec.StartPos), QStringLiteral("0.00000")) + QLatin1Char(' ') + u.UnitText);
    b.Row(5, 3730, QString::number(rec.PulseWidthCount));
    // The three rows walk the same entries, so the nth item of each list belongs to the same pulse
    // width.
    b.Row(6, 3731, PulseWidthList(ws, 0));
    b.Row(7, 3732, PulseWidthList(ws, 1));
    b.Row(8, 3733, PulseWidthList(ws, 2));
    return b.page;
}

BlockPage Fixed2Page(const model::Workspace& ws) {
    const model::TraceRecord& rec = ws.CurWaveRec();
    const model::UnitFormatState& u = ws.Units;
    PageBuilder b{ws, {}, ws.LangOffset};
    const QString dB = QStringLiteral(" dB");
    auto dist = [&](std::int32_t pos) {
        return PlainFormat(model::PosToDist(ws, 0, pos), QStringLiteral("0.0000")) + QLatin1Char(' ') + u.UnitText;
    };
    // The conversion to double comes before the subtraction, so the difference cannot overflow an
    // integer. A difference of 250 becomes "+00.250 dB"; a negative one gets its "-" from
    // PlainFormat, and zero has no sign.
    const double bs = (static_cast<double>(rec.BSL) - rec.BackscatterRef) / 1000.0;
    const QString bsText =
        (bs > 0.0 ? QStringLiteral("+") : QString()) + PlainFormat(bs, QStringLiteral("00.000")) + dB;
    // The index is stored in millionths: 1468200 shows as 1.468200.
    b.Row(0, 3734, PlainFormat(rec.IOR / 1000000.0, QStringLiteral("0.000000")));
    b.Row(1, 3735, bsText);
    b.Row(2, 3736, rec.FileKind == 7 ? QString() : QString::number(rec.Averages));
    b.Row(3, 3737, dist(rec.AcqRange));
    b.Row(4, 3738, dist(rec.FrontPanelOffset));
    // The stored noise floor is negated for display, so 35000 stands for -35 dB.
    b.Row(5, 3745, PlainFormat(-rec.NoiseFloor / 1000.0, u.LevelFormat) + dB);
    b.Row(6, 3739, PlainFormat(rec.NoiseFloorScale / 1000.0, QStringLiteral("0.000")));
    b.Row(7, 3740, PlainFormat(rec.PowerOffset / 1000.0, u.LevelFormat) + dB);
    b.Heading(8, 3741);
    b.Row(9, 3742, PlainFormat(rec.SpliceThreshold / 1000.0, QStringLiteral("0.000")) + dB);
    b.Row(10, 3743, PlainFormat(rec.ReflThreshold / 1000.0, QStringLiteral("##0.000")) + dB);
    b.Row(11, 3744, PlainFormat(rec.EndThreshold / 1000.0, QStringLiteral("#0.000")) + dB);
    // A dispersion view shows only the IOR, the averages and the range.
    if (ws.SelState.DispMode[1] != 0)
        for (int i : {1, 4, 5, 6, 7, 9, 10, 11}) b.page.Rows[static_cast<std::size_t>(i)].Value.clear();
    return b.page;
}

}  // namespace

// The words are day, month and year in that order. For 5, 3, 2024 format 1 gives "Mar-05-2024" in
// English and "03-05-2024" otherwise. A language offset of 0 counts as English too.
QString BlockDateText(int dateFormat, int langOffset, const std::int16_t dateTime[6]) {
    const QString day = Digits(dateTime[0], 2);
    const QString year = Digits(dateTime[2], 2);
    const bool english = langOffset == platform::kLangEnglish || langOffset == 0;
    const QString month = english ? MonthName(dateTime[1]) : Digits(dateTime[1], 2);
    const QLatin1Char dash('-');
    switch (dateFormat) {
    case 0: return day + dash + month + dash + year;
    case 1: return month + dash + day + dash + year;
    case 2: return year + dash + month + dash + day;
    default: return QString();
    }
}

// `which` selects the item of an entry: 0 the pulse width, 1 the data spacing, any other value the
// point count. A count below 1 gives an empty text.
QString PulseWidthList(const model::Workspace& ws, int which) {
    const model::TraceRecord& rec = ws.CurWaveRec();
    const int n = rec.PulseWidthCount;
    if (n < 1) return QString();
    QString out;
    // The table size bounds the loop as well as the count, so a count read from a file cannot lead
    // past the array.
    for (int k = 0; k < model::kMaxPulseWidths && k < n; ++k) {
        if (k == 7) break;
        const model::PulseWidthEntry& e = rec.PulseWidths[k];
        if (k > 0) out += QStringLiteral(", ");
        switch (which) {
        case 0: out += QString::number(e.PulseWidth) + QStringLiteral("ns"); break;
        // Spacings are stored in units of 1/10000 position. A spacing of 51000 is converted in
        // full and then divided when it comes first, but becomes position 5 before the conversion
        // when it comes later.
        case 1: {
            // The first spacing is converted as it stands, the others after
            // rounding to a whole position.
            const double d = k == 0 ? model::PosToDist(ws, 0, e.DataSpacing) / 10000.0
                                    : model::PosToDist(ws, 0, model::RoundToInt32(e.DataSpacing / 10000.0));
            out += PlainFormat(d, QStringLiteral("0.00000")) + ws.Units.UnitText;
            break;
        }
        default: out += QString::number(e.PointCount); break;
        }
        // The seventh entry brings the dots by itself, whether or not an eighth follows.
        if (k == 6) out += QStringLiteral(", ...");
    }
    return out;
}

BlockPage ShowBlockPage(const model::Workspace& ws, const BlockInfoContext& ctx, int page, bool* valid) {
    // The flag is set from the range of BlockPageKind, so a new page needs both this test and a
    // case below.
    if (valid) *valid = page >= PageGeneral && page <= PageFixed2;
    switch (page) {
    case PageGeneral: return GeneralPage(ws);
    case PageSupplier: return SupplierPage(ws);
    case PageFixed1: return Fixed1Page(ws, ctx);
    case PageFixed2: return Fixed2Page(ws);
    default: return {};
    }
}

}  // namespace dialogs
