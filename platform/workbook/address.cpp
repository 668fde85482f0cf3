// Cell addresses ("B3", "$J$3:$P$65536", "5:9", "L:O") and the references of
// defined names ("'Event Table'!$B$3,Sheet2!$1:$2").
#include <QStringList>

#include "platform/workbook/book.h"

namespace workbook::detail {

namespace {

// Reads "$AB" or "AB" into a column number; false when there is none.
bool TakeColumn(const QString& t, int& pos, int& column) {
    // Reads through a copy of pos, so a failed try leaves the caller's position and column as they
    // were.
    int p = pos;
    if (p < t.size() && t[p] == '$') ++p;
    int value = 0, letters = 0;
    while (p < t.size() && t[p].isLetter() && t[p].unicode() < 128) {
        // Letters count from A = 1 in base 26: "AB" is 1 * 26 + 2 = 28, and "XFD" gives 16384, the
        // last column allowed.
        value = value * 26 + (t[p].toUpper().unicode() - 'A' + 1);
        if (++letters > 3) return false;
        ++p;
    }
    if (letters == 0 || value > kMaxColumn) return false;
    column = value;
    pos = p;
    return true;
}

// Reads "$12" or "12" into a row number in the same way as TakeColumn: pos and row change only on
// success. Zero, more than eight digits and rows beyond kMaxRow are refused.
bool TakeRow(const QString& t, int& pos, int& row) {
    int p = pos;
    if (p < t.size() && t[p] == '$') ++p;
    long long value = 0;
    int digits = 0;
    while (p < t.size() && t[p].isDigit()) {
        value = value * 10 + (t[p].unicode() - '0');
        if (++digits > 8) return false;
        ++p;
    }
    if (digits == 0 || value < 1 || value > kMaxRow) return false;
    row = static_cast<int>(value);
    pos = p;
    return true;
}

// One end of an area: a cell, a row or a column.
enum class End { Cell, Row, Column };
// Tries a column first, since a cell starts with one: "B3" is a cell, "B" a column and "5" a row.
// Only the numbers that kind has are set. For "B0" it takes the column and stops before the 0,
// which ParseArea then refuses as leftover text.
bool TakeEnd(const QString& t, int& pos, int& row, int& column, End& kind) {
    int p = pos;
    if (TakeColumn(t, p, column)) {
        if (TakeRow(t, p, row)) {
            kind = End::Cell;
        } else {
            kind = End::Column;
        }
        pos = p;
        return true;
    }
    p = pos;
    if (TakeRow(t, p, row)) {
        kind = End::Row;
        pos = p;
        return true;
    }
    return false;
}

// Splits at commas outside quotes.
std::vector<std::string> SplitAreas(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char ch : s) {
        // A doubled quote inside a sheet name flips the flag twice, so the name still counts as
        // quoted after it.
        if (ch == '\'') quoted = !quoted;
        if (ch == ',' && !quoted) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // The last piece is added even when empty, so the result has at least one element.
    out.push_back(cur);
    return out;
}

QString UnquoteSheet(const QString& s) {
    // The length check keeps a single quote mark from being taken as both the opening and the
    // closing one.
    if (s.size() >= 2 && s.startsWith('\'') && s.endsWith('\'')) return s.mid(1, s.size() - 2).replace("''", "'");
    return s;
}

// Splits "Sheet!Area" at the last "!" outside quotes.
bool SplitSheet(const QString& segment, QString& sheet, QString& area) {
    int bang = -1;
    bool quoted = false;
    for (int i = 0; i < segment.size(); ++i) {
        if (segment[i] == '\'') quoted = !quoted;
        if (segment[i] == '!' && !quoted) bang = i;
    }
    if (bang < 0) return false;
    sheet = UnquoteSheet(segment.left(bang).trimmed());
    area = segment.mid(bang + 1).trimmed();
    return true;
}

}  // namespace

// The reverse of TakeColumn's sum, last letter first: 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1,
// "A", so "AB". Zero or less gives an empty string.
QString ColumnName(int column) {
    QString s;
    while (column > 0) {
        const int d = (column - 1) % 26;
        s.prepend(QChar('A' + d));
        column = (column - 1) / 26;
    }
    return s;
}

// Takes one cell or two ends of the same kind, so "5" alone and "A1:5" are refused. The outputs
// are written only on success.
bool ParseArea(const QString& text, Rect& area, bool& wholeRows, bool& wholeColumns) {
    const QString t = text.trimmed();
    int pos = 0;
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    End k1, k2;
    if (!TakeEnd(t, pos, r1, c1, k1)) return false;
    if (pos == t.size()) {
        if (k1 != End::Cell) return false;
        area = {r1, c1, r1, c1};
        wholeRows = wholeColumns = false;
        return true;
    }
    if (t[pos] != ':') return false;
    ++pos;
    if (!TakeEnd(t, pos, r2, c2, k2) || pos != t.size() || k1 != k2) return false;
    wholeRows = k1 == End::Row;
    wholeColumns = k1 == End::Column;
    // TakeEnd left the columns at 0 for a row, and the rows at 0 for a column; they are filled in
    // here to span the sheet.
    if (wholeRows) {
        c1 = 1;
        c2 = kMaxColumn;
    }
    if (wholeColumns) {
        r1 = 1;
        r2 = kMaxRow;
    }
    // The corners may come in any order: "C5:A1" becomes rows 1 to 5, columns 1 to 3.
    area = {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    return true;
}

QString FormatArea(const Rect& a, bool absolute) {
    const QString d = absolute ? "$" : "";
    // Full width is tested before full height, so the whole sheet is written as rows, "1:1048576".
    if (a.c1 == 1 && a.c2 == kMaxColumn) return d + QString::number(a.r1) + ":" + d + QString::number(a.r2);
    if (a.r1 == 1 && a.r2 == kMaxRow) return d + ColumnName(a.c1) + ":" + d + ColumnName(a.c2);
    QString s = d + ColumnName(a.c1) + d + QString::number(a.r1);
    if (a.r1 != a.r2 || a.c1 != a.c2) s += ":" + d + ColumnName(a.c2) + d + QString::number(a.r2);
    return s;
}

QString QuoteSheetName(const QString& name) {
    bool plain = !name.isEmpty() && !name[0].isDigit();
    for (QChar ch : name)
        if (!(ch.isLetterOrNumber() || ch == '_' || ch == '.')) plain = false;
    if (plain) return name;
    return "'" + QString(name).replace("'", "''") + "'";
}

// Areas on other sheets, or that ParseArea cannot read, keep their text; the reference is rebuilt
// only when some area changed.
bool RewriteReference(std::string& reference, const QString& sheetName, const AreaFn& fn) {
    std::vector<std::string> segments = SplitAreas(reference);
    bool changed = false;
    for (std::string& segment : segments) {
        QString sheet, areaText;
        if (!SplitSheet(QString::fromStdString(segment), sheet, areaText) || sheet != sheetName) continue;
        Rect area;
        bool rows = false, columns = false;
        if (!ParseArea(areaText, area, rows, columns)) continue;
        const Rect before = area;
        QString replaced;
        if (fn(area, rows, columns)) {
            // An area fn left alone keeps its own spelling, such as a relative address, and does
            // not count as a change.
            if (before.r1 == area.r1 && before.r2 == area.r2 && before.c1 == area.c1 && before.c2 == area.c2) continue;
            replaced = FormatArea(area, true);
        } else {
            // The sheet name stays in front; a later call cannot parse "#REF!" as an area and so
            // leaves it.
            replaced = "#REF!";
        }
        segment = (QuoteSheetName(sheetName) + "!" + replaced).toStdString();
        changed = true;
    }
    if (!changed) return false;
    std::string out;
    for (std::size_t i = 0; i < segments.size(); ++i) out += (i ? "," : "") + segments[i];
    reference = out;
    return true;
}

// Accepts exactly one area with a sheet name. When only the area fails to parse, sheet has already
// been set, so callers must go by the result.
bool ReferenceSheetArea(const std::string& reference, QString& sheet, Rect& area) {
    const std::vector<std::string> segments = SplitAreas(reference);
    if (segments.size() != 1) return false;
    QString areaText;
    if (!SplitSheet(QString::fromStdString(segments[0]), sheet, areaText)) return false;
    bool rows = false, columns = false;
    return ParseArea(areaText, area, rows, columns);
}

}  // namespace workbook::detail
