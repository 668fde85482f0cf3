/*
 * Turns tables shown in the window into tab-separated text for the clipboard. The options are read
 * from the settings once and then passed along; EventTableClipText picks the columns, gives each
 * cell a kind and sends it through ClipCellText, which swaps markers for the configured texts or
 * strips what is not part of the number. The two smaller builders only pad and join texts that are
 * already formatted.
 */
#include "print/core/clip_text.h"

#include "model/settings_block.h"
#include "model/text_fields.h"
#include "platform/strings.h"

namespace print {

namespace {

const QString kTab = QStringLiteral("\t");
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

ClipTextOptions ClipOptionsFrom(const model::SettingsBlock& ini, int langOffset) {
    ClipTextOptions o;
    o.EventMark = ini.EventMark[0] == -1;
    o.SpliceMinus = ini.SpliceMinus[0] == -1;
    // The clipboard tests the bit of value 4; the printed event table tests the bit of value 1 in
    // the same setting.
    o.SpliceError = (ini.SpliceErrorOut & 4) != 0;
    o.CantCalcText = model::ByteToStr(ini.CantCalcText[0], 10);
    o.FiberEndText = model::ByteToStr(ini.FiberEndText[0], 10);
    o.FiberEndMark = platform::LoadResString(langOffset + 4392);
    return o;
}

QString ClipCellText(const QString& text, int kind, const ClipTextOptions& o) {
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("**.**") || trimmed == QLatin1String("**.***")) return o.CantCalcText;
    // Compared untrimmed, since the marker carries its own blanks.
    if (text == o.FiberEndMark) return o.FiberEndText;
    if (kind == 2 || (kind == 0 && o.EventMark)) return text;
    QString allowed = QStringLiteral("0123456789.,");
    // A plain value keeps a leading "-" (a position before the zero offset,
    // a negative T.Loss); a splice loss keeps it by the sign option.
    if (kind == 1) {
        if (o.SpliceMinus) allowed += QLatin1Char('-');
        if (o.EventMark) allowed += QStringLiteral("()");
    }
    QString out;
    out.reserve(text.size());
    // A plain " -1.250*" becomes "-1.250": the blank is dropped while out is still empty, so the
    // minus counts as leading. In "1-2" it does not, which leaves "12".
    for (QChar c : text) {
        if (allowed.contains(c))
            out += c;
        else if (kind != 1 && c == QLatin1Char('-') && out.isEmpty())
            out += c;
    }
    return out;
}

QString EventTableClipText(const EventTableView& grid, const ClipTextOptions& o) {
    const int rows = static_cast<int>(grid.Cells.size());
    const int c = rows > 0 ? static_cast<int>(grid.Cells[0].size()) : 0;
    auto cell = [&grid](int i, int j) { return grid.Cells[static_cast<std::size_t>(i)].value(j); };
    // The last column, n + 1, is handled apart because it ends the row. With 8 columns n is 6;
    // without the splice error it drops to 5, so column 6 becomes the last and column 7 is never
    // reached.
    int n = c - 2;
    if (n == 6 && !o.SpliceError) n = 5;
    auto skipped = [&](int j) { return (j == 2 && !grid.MultiFiber) || (j == 7 && !o.SpliceError); };
    auto kindOf = [&](int j) {
        if (!grid.MultiFiber) return j == 3 ? 1 : j == 7 ? 2 : 0;
        if (grid.EventItem == QLatin1String("0") && j >= 2) return 1;
        if (grid.EventItem == QLatin1String("5") && j == 2) return 1;
        return 0;
    };
    QString out;
    if (rows < 1 || c < 2) return out;
    for (int j = 0; j <= n; ++j)
        if (!skipped(j)) out += cell(0, j) + kTab;
    out += cell(0, n + 1) + kCrLf;
    for (int i = 1; i < rows; ++i) {
        for (int j = 0; j <= n; ++j)
            if (!skipped(j)) out += ClipCellText(cell(i, j), kindOf(j), o) + kTab;
        // The last cell is cleaned in two cases only; otherwise it is copied as it stands, such as
        // column 8 of a nine-column grid.
        const QString last = cell(i, n + 1);
        if (grid.MultiFiber && grid.EventItem == QLatin1String("5"))
            out += ClipCellText(last, 0, o);
        else if (!grid.MultiFiber && n == 6)
            out += ClipCellText(last, 2, o);
        else
            out += last;
        out += kCrLf;
    }
    return out;
}

QString LeftField10(const QString& text) { return text.leftJustified(10, QLatin1Char(' ')); }
QString RightField10(const QString& text) { return text.rightJustified(10, QLatin1Char(' ')); }

QString FiberEndClipText(const QString (&wavelengths)[4], const QString (&distances)[4]) {
    QString out;
    for (int i = 0; i < 4; ++i) out += LeftField10(wavelengths[i]) + kTab + distances[i] + kCrLf;
    return out;
}

QString CDResultClipText(const QString& title, const QString& cursor, const QString (&names)[3],
                         const QString (&values)[3]) {
    QString out = LeftField10(title) + kTab + RightField10(cursor) + kCrLf;
    for (int i = 0; i < 3; ++i) out += LeftField10(names[i]) + kTab + RightField10(values[i]) + kCrLf;
    return out;
}

}  // namespace print
