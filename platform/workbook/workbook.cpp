/*
 * Lets a caller open, edit, copy and save spreadsheet workbooks held in memory. An Application
 * owns the open Books and one clip, while Workbook, Worksheet, Range, Border and Picture are light
 * handles that share a Book and hold just sheet numbers and coordinates. Edits find their sheet
 * through Book::At, which refuses a closed book, and then change its sparse rows and cells, its
 * merges or the workbook XML. Cells carry a style number that has meaning only within their own
 * Book. Range::Select sets the place that Paste and InsertPicture use, and SaveAs writes the
 * package and then closes the book.
 */
#include "platform/workbook/workbook.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/file_replace.h"
#include "platform/font_faces.h"
#include "platform/workbook/book.h"

namespace workbook {

using namespace detail;

// The text goes through UTF-8 on its way into runtime_error, and Message reads it back the same
// way, so non-ASCII names in messages survive.
Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}
QString Error::Message() const { return QString::fromStdString(what()); }

namespace detail {

// The gate for sheet access: a handle stays usable as an object after its workbook closes, and
// this check turns its next use into an error. The index is zero-based, while
// Workbook::Worksheets(int) counts from one.
Sheet& Book::At(int sheet) {
    if (!open) throw Error("The workbook is closed.");
    if (sheet < 0 || sheet >= static_cast<int>(sheets.size())) throw Error("The worksheet no longer exists.");
    return *sheets[sheet];
}

// The match is exact, letter case included. It does not look at the open flag, so callers that
// need an open book test that themselves; OpenCopy relies on this to look up names in a closed
// source.
int Book::FindSheet(const QString& name) const {
    for (int i = 0; i < static_cast<int>(sheets.size()); ++i)
        if (sheets[i]->name == name) return i;
    return -1;
}

}  // namespace detail

namespace {

// Largest block a single operation visits cell by cell; a larger range (whole
// rows or columns) visits only the cells that exist.
constexpr long long kDenseCells = 1 << 20;

// One side is widened before the multiplication, since rows times columns of a very large area
// would overflow int. The limit is 1,048,576 cells, so a block of 1024 by 1024 still counts as
// dense and 1024 by 1025 does not.
bool IsDense(const Rect& a) { return static_cast<long long>(a.r2 - a.r1 + 1) * (a.c2 - a.c1 + 1) <= kDenseCells; }

// The first span that covers the column decides. The style returned may itself be negative when
// the span carries just a width, and InheritedStyle treats that the same as no span.
int ColumnStyle(const Sheet& s, int column) {
    for (const ColumnFormat& c : s.columns)
        if (column >= c.min && column <= c.max) return c.style;
    return -1;
}

// The format a new cell starts with: its row's, else its column's.
int InheritedStyle(const Sheet& s, int row, int column) {
    // A negative row style means the row has none. Style 0 on a row is a real choice and still
    // wins over the column's format.
    if (auto it = s.rows.find(row); it != s.rows.end() && it->second.style >= 0) return it->second.style;
    const int c = ColumnStyle(s, column);
    // Style 0 is the fallback when neither the row nor the column sets a format.
    return c >= 0 ? c : 0;
}

// Finds the cell or creates it, along with its row. Use FindCell or StyleAt for reading, since
// calling this for a lookup would fill the sparse sheet with empty cells.
Cell& CellAt(Sheet& s, int row, int column) {
    Row& r = s.rows[row];
    auto it = r.cells.find(column);
    if (it != r.cells.end()) return it->second;
    Cell& c = r.cells[column];
    // Once a cell exists, its own style is what StyleAt reports, so a new cell must copy the
    // inherited format or it would lose the look of its row or column.
    c.style = InheritedStyle(s, row, column);
    return c;
}

// Looks up without creating anything. A null result means that the sheet has no cell there, which
// callers treat as empty with the inherited format.
const Cell* FindCell(const Sheet& s, int row, int column) {
    auto r = s.rows.find(row);
    if (r == s.rows.end()) return nullptr;
    auto c = r->second.cells.find(column);
    return c == r->second.cells.end() ? nullptr : &c->second;
}

// Gives the format a position shows whether or not a cell is stored there, which lets the reading
// methods work on a const sheet.
int StyleAt(const Sheet& s, int row, int column) {
    if (const Cell* c = FindCell(s, row, column)) return c->style;
    return InheritedStyle(s, row, column);
}

// Calls fn(row, column, cell) for every cell of the area: all of them for a
// dense area (created when missing), only the existing ones otherwise.
template <class Fn>
void ForEachCell(Sheet& s, const Rect& a, bool create, Fn fn) {
    // An area above the dense limit falls through to the sparse walk even when create is set, so
    // its missing cells stay missing. Formatting or filling such an area changes just the cells
    // that are already there.
    if (create && IsDense(a)) {
        for (int r = a.r1; r <= a.r2; ++r)
            for (int c = a.c1; c <= a.c2; ++c) fn(r, c, CellAt(s, r, c));
        return;
    }
    // Starting at lower_bound skips straight to the first stored row and column of the area. The
    // callback receives a reference into the map being walked, so it may change the cell but must
    // not remove it.
    for (auto it = s.rows.lower_bound(a.r1); it != s.rows.end() && it->first <= a.r2; ++it)
        for (auto ci = it->second.cells.lower_bound(a.c1); ci != it->second.cells.end() && ci->first <= a.c2; ++ci)
            fn(it->first, ci->first, ci->second);
}

// Gives every cell of the area (created when missing) a value set by fn; the
// element kept from the file (rich text, formula) goes.
template <class Fn>
void StoreValues(Sheet& s, const Rect& a, Fn fn) {
    // The raw element and its type are cleared after fn has set the new value, so a cell that held
    // a formula or rich text does not keep the old content beside it.
    ForEachCell(s, a, true, [&](int, int, Cell& cell) {
        fn(cell);
        cell.raw.clear();
        cell.rawType.clear();
    });
}

// The area text of whole rows ("3", "3:5") or whole columns ("B", "B:D"); an
// error for anything else.
QString WholeLines(const QString& lines, bool columns) {
    // A single line is doubled into a range so that one parser handles both forms: "3" becomes
    // "3:3" and "B" becomes "B:B".
    const QString t = lines.contains(':') ? lines : lines + ":" + lines;
    Rect a;
    bool wholeRows = false, wholeColumns = false;
    // The text must parse and also be whole lines of the wanted kind, so "A1:B2" is refused for
    // both, and "B:D" is refused when rows are asked for.
    if (!ParseArea(t, a, wholeRows, wholeColumns) || !(columns ? wholeColumns : wholeRows))
        throw Error(QString(columns ? "%1 is not a column range." : "%1 is not a row range.").arg(lines));
    return t;
}

// Both ends are inclusive. Rows 1 to 3 and rows 3 to 5 overlap at row 3, while rows 1 to 3 and 4
// to 6 do not.
bool Overlaps(const Rect& a, const Rect& b) { return a.r1 <= b.r2 && b.r1 <= a.r2 && a.c1 <= b.c2 && b.c1 <= a.c2; }

// Moves the span lo..hi for an insertion (n > 0) of n lines at `at` or a
// deletion (n < 0) of the lines at..at-n-1; false when the span is deleted.
bool ShiftSpan(int& lo, int& hi, int at, int n, int limit) {
    // Inserting 2 lines at 5 moves a span 5..8 to 7..10, because the new lines go in front of it.
    // Inserting them at 6 falls inside and widens it to 5..10, and inserting at 9 leaves it alone.
    if (n > 0) {
        if (lo >= at) {
            lo += n;
            hi += n;
        } else if (hi >= at) {
            hi += n;
        }
        // A span pushed partly over the sheet's end is cut at the limit; one that starts beyond
        // the limit is reported as gone.
        hi = std::min(hi, limit);
        return lo <= limit;
    }
    const int last = at - n - 1;
    if (hi < at) return true;
    // A span wholly behind the deletion moves up by the count: with 5..7 deleted, 8..9 becomes
    // 5..6.
    if (lo > last) {
        lo += n;
        hi += n;
        return true;
    }
    if (lo >= at && hi <= last) return false;
    const int newLo = lo < at ? lo : at;
    const int newHi = hi > last ? hi + n : at - 1;
    lo = newLo;
    hi = newHi;
    return true;
}

// Shifts rows (vertical) or columns (horizontal) by n at `at`, within the
// band of the other axis from b1 to b2: the cells, merges, defined names and,
// for whole rows or columns, the rows' or columns' own formats, heights,
// widths and page breaks.
void Shift(Book& book, int sheetIndex, bool vertical, int at, int n, int b1, int b2) {
    Sheet& s = book.At(sheetIndex);
    const int limit = vertical ? kMaxRow : kMaxColumn;
    // True when the band spans the other axis completely, which means whole rows or whole columns
    // are shifted. Just then do heights, widths, line formats and page breaks move too.
    const bool whole = b1 == 1 && b2 == (vertical ? kMaxColumn : kMaxRow);
    // These three read a rectangle along the shift axis or across it, so the rest of the function
    // serves rows and columns with one body.
    auto hi = [&](const Rect& a) { return vertical ? a.r2 : a.c2; };
    auto bandLo = [&](const Rect& a) { return vertical ? a.c1 : a.r1; };
    auto bandHi = [&](const Rect& a) { return vertical ? a.c2 : a.r2; };
    // A merged area that the band cuts and the shift reaches cannot move.
    for (const Rect& m : s.merges) {
        const bool inside = bandLo(m) >= b1 && bandHi(m) <= b2;
        const bool apart = bandHi(m) < b1 || bandLo(m) > b2;
        // Thrown before anything is changed, so a refused shift leaves the sheet as it was.
        // Shifting cells in columns 2 to 3 is refused when a merge over columns 3 to 4 reaches the
        // shift line, but not when that merge ends above it.
        if (!inside && !apart && hi(m) >= at) throw Error("The operation would change part of a merged cell.");
    }

    // Cells.
    struct Moved {
        int r, c;
        Cell cell;
    };
    // Affected cells are lifted out of the maps first and put back afterwards. Moving them in
    // place would let a cell land on a neighbour that has not moved yet.
    std::vector<Moved> moved;
    std::vector<Moved> source;  // the formats the inserted cells take
    // Only the rows that can hold affected cells are visited: from the row
    // above the shift down for rows, the band's rows for columns.
    auto first = vertical ? s.rows.lower_bound(at - 1) : s.rows.lower_bound(b1);
    for (auto it = first; it != s.rows.end() && (vertical || it->first <= b2);) {
        auto& cells = it->second.cells;
        // For columns the walk begins one column before the shift, to catch the cells whose format
        // the inserted ones copy. For rows the outer loop has already started one row early.
        for (auto ci = vertical ? cells.lower_bound(b1) : cells.lower_bound(at - 1);
             ci != cells.end() && (!vertical || ci->first <= b2);) {
            const int r = it->first, c = ci->first;
            const int along = vertical ? r : c, band = vertical ? c : r;
            if (band >= b1 && band <= b2) {
                // The line just before the insertion lends its formats. Cells with style 0 are
                // passed over, which avoids creating stored cells that would say nothing.
                if (n > 0 && along == at - 1 && ci->second.style != 0) {
                    source.push_back({r, c, Cell{}});
                    source.back().cell.style = ci->second.style;
                }
                if (along >= at) {
                    moved.push_back({r, c, std::move(ci->second)});
                    // erase returns the following cell, so the loop continues without the
                    // increment below, which would skip one.
                    ci = cells.erase(ci);
                    continue;
                }
            }
            ++ci;
        }
        ++it;
    }
    for (Moved& m : moved) {
        int& along = vertical ? m.r : m.c;
        if (n < 0 && along < at - n) continue;
        along += n;
        // An insertion pushes cells towards the end of the sheet, and those that pass it are lost.
        if (along > limit) continue;
        s.rows[m.r].cells[m.c] = std::move(m.cell);
    }
    if (n > 0)
        for (const Moved& src : source)
            for (int k = 0; k < n; ++k) {
                // Each remembered format is repeated over all n inserted lines at the same place
                // in the band, so three rows inserted at 5 give rows 5, 6 and 7 the formats of row
                // 4. Values are not copied.
                const int r = vertical ? at + k : src.r, c = vertical ? src.c : at + k;
                if (r > kMaxRow || c > kMaxColumn) continue;
                Cell& cell = s.rows[r].cells[c];
                cell.style = src.cell.style;
            }

    // Whole rows: heights and row formats move with the cells; inserted rows
    // take those of the row above. Whole columns: widths.
    if (whole && vertical) {
        // Carries a row's own settings while they are out of the map; the cells member of the Row
        // stays empty because the cells have already been moved.
        struct Attributes {
            int r;
            Row row;
        };
        std::vector<Attributes> attrs;
        for (auto it = s.rows.lower_bound(at); it != s.rows.end(); ++it) {
            // Swapping with a fresh Row both saves the settings and resets the old place to
            // defaults, so a row that nothing moves into does not keep a height that has moved on.
            Row a;
            std::swap(a.height, it->second.height);
            std::swap(a.customHeight, it->second.customHeight);
            std::swap(a.style, it->second.style);
            std::swap(a.hidden, it->second.hidden);
            attrs.push_back({it->first, a});
        }
        for (Attributes& a : attrs) {
            // Settings of deleted rows are left out, by the same test as for the cells, so that
            // heights and cells stay in step.
            if (n < 0 && a.r < at - n) continue;
            const int nr = a.r + n;
            if (nr > kMaxRow) continue;
            Row& t = s.rows[nr];
            t.height = a.row.height;
            t.customHeight = a.row.customHeight;
            t.style = a.row.style;
            t.hidden = a.row.hidden;
        }
        if (n > 0 && at > 1)
            if (auto it = s.rows.find(at - 1); it != s.rows.end()) {
                // The settings are copied out before new rows are added to the map. The hidden
                // flag is deliberately false here: rows inserted below a hidden row are visible.
                const Row above = {{}, it->second.height, it->second.customHeight, it->second.style, false};
                for (int k = 0; k < n && at + k <= kMaxRow; ++k) {
                    Row& r = s.rows[at + k];
                    r.height = above.height;
                    r.customHeight = above.customHeight;
                    r.style = above.style;
                }
            }
        // Drops rows that no longer hold cells, a height, a format or a hidden flag. Negative
        // height and style mean unset, and a missing row reads the same as such a row.
        for (auto it = s.rows.begin(); it != s.rows.end();)
            if (it->second.cells.empty() && it->second.height < 0 && it->second.style < 0 && !it->second.hidden)
                it = s.rows.erase(it);
            else
                ++it;
        std::set<int> breaks;
        for (int b : s.rowBreaks) {
            // A break is treated as a span of one row, so ShiftSpan moves it or reports it
            // deleted. With rows 1 to 4 deleted, a break at row 5 would land on row 1 and is
            // dropped, as no row comes before it.
            int l = b, h = b;
            if (ShiftSpan(l, h, at, n, kMaxRow) && l == h && l > 1) breaks.insert(l);
        }
        s.rowBreaks.swap(breaks);
    }
    if (whole && !vertical) {
        std::vector<ColumnFormat> kept;
        // Taken by value because ShiftSpan edits the ends in place. Inserting inside a span widens
        // it, so the new columns share its width and format; inserting at its first column moves
        // the span right instead.
        for (ColumnFormat c : s.columns)
            if (ShiftSpan(c.min, c.max, at, n, kMaxColumn)) kept.push_back(c);
        s.columns.swap(kept);
    }

    // Merges.
    std::vector<Rect> merges;
    for (Rect m : s.merges) {
        const bool inside = bandLo(m) >= b1 && bandHi(m) <= b2;
        if (inside) {
            int& l = vertical ? m.r1 : m.c1;
            int& h = vertical ? m.r2 : m.c2;
            if (!ShiftSpan(l, h, at, n, limit)) continue;
            // A merge of one cell is no merge: deleting row 2 under a merge of A1:A2 would leave
            // A1:A1, which is dropped.
            if (m.r1 == m.r2 && m.c1 == m.c2) continue;
        }
        // Merges outside the band, or cut by it but ending before the shift, arrive here
        // unchanged; the check at the start has ruled out the rest.
        merges.push_back(m);
    }
    s.merges.swap(merges);

    // Defined names and print areas.
    const QString name = s.name;
    pugi::xml_node names = book.workbookDoc.child("workbook").child("definedNames");
    const std::string plainName = name.toStdString();
    for (pugi::xml_node d : names.children("definedName")) {
        // A reference that cannot name this sheet is passed over unparsed.
        if (!name.contains('\'') && !std::strstr(d.text().get(), plainName.c_str())) continue;
        std::string text = d.text().get();
        const bool changed = RewriteReference(text, name, [&](Rect& a, bool, bool) {
            // Areas that reach outside the band stay as they are. Unlike a cut merge, a cut name
            // does not stop the operation.
            if (bandLo(a) < b1 || bandHi(a) > b2) return true;
            int& l = vertical ? a.r1 : a.c1;
            int& h = vertical ? a.r2 : a.c2;
            return ShiftSpan(l, h, at, n, limit);
        });
        // The XML is written back just for references that were rewritten, leaving the text of the
        // others exactly as it was.
        if (changed) d.text() = text.c_str();
    }
}

void RemoveMergesIn(Sheet& s, const Rect& a) {
    // A merge that touches the area with a single cell is removed whole, since part of a merge
    // cannot remain.
    s.merges.erase(std::remove_if(s.merges.begin(), s.merges.end(), [&](const Rect& m) { return Overlaps(m, a); }),
                   s.merges.end());
}

// Column width in characters to points, for a default font whose digits are
// 7 pixels wide.
double ColumnPoints(double width) {
    // The width is rounded in steps of 1/256 character and then cut to whole pixels. For width 10
    // this is (2560 + 18) / 256 * 7 = 70.49, so 70 pixels, or 52.5 points at 96 dpi.
    const double pixels = std::trunc((256 * width + std::trunc(128.0 / 7)) / 256 * 7);
    return pixels * 0.75;
}

double ColumnWidth(const Sheet& s, int column) {
    // A span with a negative width sets just a format, so the search goes on past it and may end
    // at the sheet's default width.
    for (const ColumnFormat& c : s.columns)
        if (column >= c.min && column <= c.max && c.width >= 0) return c.width;
    return s.defaultColumnWidth;
}

double RowPoints(const Sheet& s, int row) {
    // A row that is not stored has the default height, a hidden one counts as 0 whatever height it
    // keeps, and a negative height means unset. Range::Height and InsertPicture add up these
    // values.
    auto it = s.rows.find(row);
    if (it == s.rows.end()) return s.defaultRowHeight;
    if (it->second.hidden) return 0;
    return it->second.height >= 0 ? it->second.height : s.defaultRowHeight;
}

// The face Qt measures for a face named in a workbook.
QString MappedFace(const QString& face) {
    // These Japanese faces have Latin names, so the character test below would not recognise them.
    static const char* const japanese[] = {"MS Gothic", "MS PGothic", "MS UI Gothic", "Meiryo"};
    for (const char* j : japanese)
        if (face.compare(j, Qt::CaseInsensitive) == 0) return platform::kFaceGothic;
    // Characters above this code are taken as East Asian, so a face named in such a script is
    // measured with the Gothic face.
    for (QChar ch : face)
        if (ch.unicode() > 0x2E80) return platform::kFaceGothic;
    // This test must come before the serif one: a name such as "Sans Serif" contains both words
    // and should give the sans face. An empty name also ends here.
    if (face.isEmpty() || face.contains("Sans", Qt::CaseInsensitive) || face == "Arial" || face == "Calibri")
        return platform::kFaceSans;
    if (face.contains("Times", Qt::CaseInsensitive) || face.contains("Serif", Qt::CaseInsensitive))
        return platform::kFaceSerif;
    if (face.contains("Courier", Qt::CaseInsensitive) || face.contains("Mono", Qt::CaseInsensitive))
        return platform::kFaceMono;
    return face;
}

// Height in points that the cell's text needs.
double NeededHeight(Book& book, const Sheet& s, int column, const Cell& cell) {
    const FontInfo font = FontOf(book, cell.style);
    const QString text =
        cell.kind == Cell::Kind::Number ? QString::number(cell.number, 'g', QLocale::FloatingPointShortest) : cell.text;
    int lines = 0;
    // The estimate used without a GUI: an 11 point font gives 11 * 96 / 72 * 1.15 = 16.87 pixels a
    // line. One line then needs ceil(18.87) = 19 pixels, or 14.25 points.
    double lineSpacing = font.size * 96.0 / 72.0 * 1.15;
    const QStringList paragraphs = text.split('\n');
    // Fonts need a GUI application; without one each line is estimated.
    if (qGuiApp) {
        QFont f(MappedFace(font.face));
        // The size is set in pixels at a fixed 96 dpi, so the result does not depend on the
        // screen's resolution. The lower bound of 1 is there because Qt does not accept a pixel
        // size of 0.
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
        f.setBold(font.bold);
        QFontMetricsF m(f);
        lineSpacing = m.lineSpacing();
        // Dividing by 0.75 turns points back into pixels, and 5 pixels are held back from the
        // text. A column of width 10 has 70 pixels and leaves 65.
        const double width = ColumnPoints(ColumnWidth(s, column)) / 0.75 - 5;
        for (const QString& p : paragraphs) {
            // Without wrapping a paragraph is one line however long it is, and an empty paragraph
            // still takes up a line.
            if (!font.wrap || p.isEmpty()) {
                ++lines;
                continue;
            }
            // Greedy wrapping at blanks, a word longer than the column on its own line.
            const QStringList words = p.split(' ');
            QString line;
            // Starts at 1 because a line is counted when it begins; the loop adds one more at each
            // break.
            int count = 1;
            for (const QString& w : words) {
                const QString tryLine = line.isEmpty() ? w : line + " " + w;
                // The empty test keeps the first word from causing a break before any text has
                // been placed.
                if (!line.isEmpty() && m.horizontalAdvance(tryLine) > width) {
                    ++count;
                    line = w;
                } else {
                    line = tryLine;
                }
            }
            lines += count;
        }
    } else {
        lines = static_cast<int>(paragraphs.size());
    }
    // Whole pixels at 96 dpi, with a pixel of padding above and below.
    return std::ceil(lines * lineSpacing + 2) * 0.75;
}

// A copy of the cells of an area, for Copy.
std::unique_ptr<Clip> TakeClip(const std::shared_ptr<Book>& book, Sheet& s, const Rect& a) {
    // A clip stores every position of the area, empty ones included, so its size has to be
    // bounded.
    if (!IsDense(a)) throw Error("The range is too large to copy.");
    auto clip = std::make_unique<Clip>();
    // The clip shares ownership of the source book, because its cells hold style numbers that
    // Paste can translate only with that book's style lists.
    clip->book = book;
    clip->rows = a.r2 - a.r1 + 1;
    clip->columns = a.c2 - a.c1 + 1;
    clip->cells.assign(clip->rows, std::vector<Cell>(clip->columns));
    for (int r = 0; r < clip->rows; ++r)
        for (int c = 0; c < clip->columns; ++c) {
            if (const Cell* cell = FindCell(s, a.r1 + r, a.c1 + c))
                clip->cells[r][c] = *cell;
            else
                clip->cells[r][c].style = InheritedStyle(s, a.r1 + r, a.c1 + c);
        }
    // Merges that reach out of the area are left out. The others are stored relative to its top
    // left corner, counted from 0: copying B2:D4 turns a merge of C3:D3 into {1, 1, 1, 2}.
    for (const Rect& m : s.merges)
        if (m.r1 >= a.r1 && m.r2 <= a.r2 && m.c1 >= a.c1 && m.c2 <= a.c2)
            clip->merges.push_back({m.r1 - a.r1, m.c1 - a.c1, m.r2 - a.r1, m.c2 - a.c1});
    return clip;
}

std::shared_ptr<App> AppOf(Book& book) {
    // A Book refers to its App weakly because the App owns its books, and strong pointers both
    // ways would keep the two alive forever. The returned pointer holds the App for the duration
    // of the call.
    std::shared_ptr<App> app = book.app.lock();
    if (!app) throw Error("The application has quit.");
    return app;
}

// Folds the file's line styles into four weights, with dashed, dotted and unknown ones counted as
// thin. The way back is not exact: "double" reads as thick, and setting that weight writes
// "thick".
int EdgeStyleToWeight(const std::string& style) {
    if (style == "hair") return kHairline;
    if (style == "medium" || style == "mediumDashed" || style == "mediumDashDot" || style == "mediumDashDotDot")
        return kMedium;
    if (style == "thick" || style == "double") return kThick;
    return kThin;
}

std::string WeightToEdgeStyle(int weight) {
    switch (weight) {
    case kHairline: return "hair";
    case kThin: return "thin";
    case kMedium: return "medium";
    case kThick: return "thick";
    default: throw Error(QString("Border weight %1 is not supported.").arg(weight));
    }
}

std::string ColorIndexText(int colorIndex) {
    // An empty text stands for the automatic colour, and ColorIndex reads it back as such.
    if (colorIndex == kColorIndexAutomatic || colorIndex == 0) return {};
    if (colorIndex < 1 || colorIndex > 56) throw Error(QString("Colour index %1 is not valid.").arg(colorIndex));
    // Indexes 1 to 56 become palette entries 8 to 63, so 3 is stored as "10". Border::ColorIndex
    // subtracts the same 7.
    return std::to_string(colorIndex + 7);  // the palette's first eight are fixed colours
}

// The cells whose `edge` forms that edge of the area.
Rect EdgeCells(const Rect& a, int edge) {
    // Picks the one row or column of cells along that side; for the right edge of B2:D4 this is
    // D2:D4. Border's constructor calls it for its check alone, so a Border that exists has a
    // supported edge.
    switch (edge) {
    case kEdgeLeft: return {a.r1, a.c1, a.r2, a.c1};
    case kEdgeRight: return {a.r1, a.c2, a.r2, a.c2};
    case kEdgeTop: return {a.r1, a.c1, a.r1, a.c2};
    case kEdgeBottom: return {a.r2, a.c1, a.r2, a.c2};
    default: throw Error(QString("Border edge %1 is not supported.").arg(edge));
    }
}

void ChangeEdge(Book& book, Sheet& s, const Rect& a, int edge, const std::function<EdgeLine(EdgeLine)>& fn) {
    // Reads, changes and writes back the line of each cell along the edge. The cell gets the style
    // number that WithEdge returns, while the cells across the border keep their own lines.
    ForEachCell(s, EdgeCells(a, edge), true, [&](int, int, Cell& cell) {
        cell.style = WithEdge(book, cell.style, edge, fn(GetEdge(book, cell.style, edge)));
    });
}

}  // namespace

// ---- Border

Border::Border(std::shared_ptr<Book> book, int sheet, int r1, int c1, int r2, int c2, int edge)
    : book_(std::move(book)), sheet_(sheet), r1_(r1), c1_(c1), r2_(r2), c2_(c2), edge_(edge) {
    EdgeCells({r1, c1, r2, c2}, edge);  // refuses an unknown edge
}

void Border::SetWeight(int weight) {
    // Converted before the sheet is touched, so an unsupported weight changes no cell.
    const std::string style = WeightToEdgeStyle(weight);
    ChangeEdge(*book_, book_->At(sheet_), {r1_, c1_, r2_, c2_}, edge_, [&](EdgeLine line) {
        line.style = style;
        return line;
    });
}

void Border::SetLineStyle(int lineStyle) {
    if (lineStyle != kContinuous && lineStyle != kLineStyleNone)
        throw Error(QString("Line style %1 is not supported.").arg(lineStyle));
    ChangeEdge(*book_, book_->At(sheet_), {r1_, c1_, r2_, c2_}, edge_, [&](EdgeLine line) {
        // Removing the line resets its colour as well. Asking for a continuous line keeps a style
        // that is already there, such as medium or dashed, and adds a thin one just where there
        // was none.
        if (lineStyle == kLineStyleNone)
            line = {};
        else if (line.style.empty())
            line.style = "thin";
        return line;
    });
}

void Border::SetColorIndex(int colorIndex) {
    const std::string color = ColorIndexText(colorIndex);
    ChangeEdge(*book_, book_->At(sheet_), {r1_, c1_, r2_, c2_}, edge_, [&](EdgeLine line) {
        // A colour needs a line to show on, so an edge without one becomes a thin line first.
        if (line.style.empty()) line.style = "thin";
        line.color = color;
        return line;
    });
}

int Border::Weight() const {
    // The three readers look at the first cell of the edge and let it speak for the whole edge,
    // even if the lines along it differ.
    const Rect cells = EdgeCells({r1_, c1_, r2_, c2_}, edge_);
    const EdgeLine line = GetEdge(*book_, StyleAt(book_->At(sheet_), cells.r1, cells.c1), edge_);
    // An edge with no line reports the thin weight; LineStyle is the way to learn whether there is
    // a line.
    return line.style.empty() ? kThin : EdgeStyleToWeight(line.style);
}

int Border::LineStyle() const {
    const Rect cells = EdgeCells({r1_, c1_, r2_, c2_}, edge_);
    const EdgeLine line = GetEdge(*book_, StyleAt(book_->At(sheet_), cells.r1, cells.c1), edge_);
    return line.style.empty() ? kLineStyleNone : kContinuous;
}

int Border::ColorIndex() const {
    const Rect cells = EdgeCells({r1_, c1_, r2_, c2_}, edge_);
    const EdgeLine line = GetEdge(*book_, StyleAt(book_->At(sheet_), cells.r1, cells.c1), edge_);
    // The inverse of ColorIndexText: stored "10" gives index 3.
    return line.color.empty() ? kColorIndexAutomatic : std::stoi(line.color) - 7;
}

// ---- Range

Range::Range(std::shared_ptr<Book> book, int sheet, int r1, int c1, int r2, int c2)
    : book_(std::move(book)), sheet_(sheet), r1_(r1), c1_(c1), r2_(r2), c2_(c2) {}

QString Range::Text() const {
    // Reads the top left cell alone, whatever the size of the range, and so do IsNumber and
    // Number.
    const Cell* c = FindCell(book_->At(sheet_), r1_, c1_);
    if (!c) return {};
    switch (c->kind) {
    // Uses the fewest digits that read back as the same double, so 0.1 gives "0.1" and not a long
    // tail of digits.
    case Cell::Kind::Number: return QString::number(c->number, 'g', QLocale::FloatingPointShortest);
    case Cell::Kind::Text: return c->text;
    case Cell::Kind::Other: {
        pugi::xml_document d;
        // The raw content can be several sibling elements, such as a formula and its value, so it
        // is wrapped in one root element to be parsed as a document. The value is then taken from
        // the "v" child.
        const std::string wrapped = "<x>" + c->raw + "</x>";
        d.load_buffer(wrapped.data(), wrapped.size());
        const QString v = QString::fromUtf8(d.first_child().child("v").text().get());
        // Logical values are stored as 1 or 0 in the file and are shown as words.
        if (c->rawType == "b") return v == "1" ? "TRUE" : "FALSE";
        return v;
    }
    case Cell::Kind::Empty: break;
    }
    return {};
}

// True for plain stored numbers. A formula kept as a raw element does not count, even when its
// last result is numeric, so callers should test this before Number, which throws.
bool Range::IsNumber() const {
    const Cell* c = FindCell(book_->At(sheet_), r1_, c1_);
    return c && c->kind == Cell::Kind::Number;
}

double Range::Number() const {
    const Cell* c = FindCell(book_->At(sheet_), r1_, c1_);
    if (!c || c->kind != Cell::Kind::Number) throw Error("The cell holds no number.");
    return c->number;
}

// The text is stored as text without being interpreted, so "12" does not become a number and "=A1"
// does not become a formula.
void Range::SetValue(const QString& text) {
    StoreValues(book_->At(sheet_), {r1_, c1_, r2_, c2_}, [&](Cell& cell) {
        cell.kind = Cell::Kind::Text;
        cell.text = text;
    });
}

void Range::SetValue(double number) {
    // Checked before the cells are visited, so infinity or NaN leaves the range unchanged.
    if (!std::isfinite(number)) throw Error("The value is not a finite number.");
    StoreValues(book_->At(sheet_), {r1_, c1_, r2_, c2_}, [&](Cell& cell) {
        cell.kind = Cell::Kind::Number;
        cell.number = number;
        cell.text.clear();
    });
}

int Range::Row() const { return r1_; }
int Range::Column() const { return c1_; }
int Range::LastRow() const { return r2_; }
int Range::LastColumn() const { return c2_; }

double Range::Height() const {
    const Sheet& s = book_->At(sheet_);
    double h = 0;
    // Goes row by row rather than through stored rows, because rows that are not stored add the
    // default height.
    for (int r = r1_; r <= r2_; ++r) h += RowPoints(s, r);
    return h;
}

double Range::RowHeight() const { return RowPoints(book_->At(sheet_), r1_); }

void Range::SetRowHeight(double points) {
    // Written as a negated range test so that NaN is refused too; with the opposite comparisons it
    // would pass both.
    if (!(points >= 0 && points <= 409)) throw Error("The row height is out of range.");
    Sheet& s = book_->At(sheet_);
    for (int r = r1_; r <= r2_; ++r) {
        // The detail:: prefix is needed because inside Range the plain name Row means the method.
        detail::Row& row = s.rows[r];
        row.height = points;
        row.customHeight = true;
    }
}

void Range::Delete(int shift) {
    // Whole rows and whole columns go whatever the shift says.
    const bool rows = c1_ == 1 && c2_ == kMaxColumn, columns = r1_ == 1 && r2_ == kMaxRow;
    // A range covering the whole sheet satisfies both flags and is treated as rows. The count is
    // passed as negative: deleting rows 5 to 7 calls Shift with at = 5 and n = -3.
    if (rows || (!columns && shift == kShiftUp))
        Shift(*book_, sheet_, true, r1_, -(r2_ - r1_ + 1), c1_, c2_);
    else if (columns || shift == kShiftToLeft)
        Shift(*book_, sheet_, false, c1_, -(c2_ - c1_ + 1), r1_, r2_);
    else
        throw Error(QString("Shift %1 is not supported.").arg(shift));
}

void Range::Insert(int shift) {
    // As many lines are inserted as the range has, in front of its first one. Whole rows or
    // columns again ignore the shift argument.
    const bool rows = c1_ == 1 && c2_ == kMaxColumn, columns = r1_ == 1 && r2_ == kMaxRow;
    if (rows || (!columns && shift == kShiftDown))
        Shift(*book_, sheet_, true, r1_, r2_ - r1_ + 1, c1_, c2_);
    else if (columns || shift == kShiftToRight)
        Shift(*book_, sheet_, false, c1_, c2_ - c1_ + 1, r1_, r2_);
    else
        throw Error(QString("Shift %1 is not supported.").arg(shift));
}

void Range::Clear() {
    Sheet& s = book_->At(sheet_);
    const Rect a{r1_, c1_, r2_, c2_};
    for (auto it = s.rows.lower_bound(r1_); it != s.rows.end() && it->first <= r2_; ++it) {
        auto& cells = it->second.cells;
        // The cells are removed rather than blanked, so afterwards each place shows its row's or
        // column's format again.
        cells.erase(cells.lower_bound(c1_), cells.upper_bound(c2_));
        // A row format goes only when the range covers the full width, as it also applies to cells
        // outside a narrower range. The row's height stays.
        if (c1_ == 1 && c2_ == kMaxColumn) it->second.style = -1;
    }
    RemoveMergesIn(s, a);
}

void Range::ClearContents() {
    // Missing cells have no contents to clear, so none are created. Starting from a fresh Cell
    // also drops a formula or rich text element, and the style is then put back.
    ForEachCell(book_->At(sheet_), {r1_, c1_, r2_, c2_}, false, [](int, int, Cell& cell) {
        const int style = cell.style;
        cell = Cell{};
        cell.style = style;
    });
}

void Range::ClearFormats() {
    Sheet& s = book_->At(sheet_);
    // Stored cells go to the default format 0, not to the format of their column. Column formats
    // are not changed here.
    ForEachCell(s, {r1_, c1_, r2_, c2_}, false, [](int, int, Cell& cell) { cell.style = 0; });
    if (c1_ == 1 && c2_ == kMaxColumn)
        for (auto it = s.rows.lower_bound(r1_); it != s.rows.end() && it->first <= r2_; ++it) it->second.style = -1;
    // Merges count as formatting, so they go here but survive ClearContents.
    RemoveMergesIn(s, {r1_, c1_, r2_, c2_});
}

// Takes a snapshot, so later edits to the range do not alter what is pasted. The clip belongs to
// the App and replaces the previous one, which lets it be pasted into another of its workbooks.
void Range::Copy() const { AppOf(*book_)->clip = TakeClip(book_, book_->At(sheet_), {r1_, c1_, r2_, c2_}); }

void Range::Select() const {
    // Just the top left corner is remembered, as the place where Paste and InsertPicture start.
    Sheet& s = book_->At(sheet_);
    s.selectedRow = r1_;
    s.selectedColumn = c1_;
}

Range Range::EntireRow() const { return Range(book_, sheet_, r1_, 1, r2_, kMaxColumn); }

void Range::AutoFit() {
    Sheet& s = book_->At(sheet_);
    for (int r = r1_; r <= r2_; ++r) {
        auto it = s.rows.find(r);
        // Rows without anything to measure, stored or not, keep the height they have.
        if (it == s.rows.end()) continue;
        double needed = 0;
        bool any = false;
        for (const auto& [column, cell] : it->second.cells) {
            if (cell.kind == Cell::Kind::Empty || (cell.kind == Cell::Kind::Text && cell.text.isEmpty())) continue;
            const int c = column;  // a copy: clang before 16 cannot capture a structured binding
            const bool merged = std::any_of(s.merges.begin(), s.merges.end(), [&](const Rect& m) {
                return r >= m.r1 && r <= m.r2 && c >= m.c1 && c <= m.c2;
            });
            // Cells in a merged area do not affect the row's height, since their text is laid out
            // over the whole area and not in this one column.
            if (merged) continue;
            needed = std::max(needed, NeededHeight(*book_, s, c, cell));
            any = true;
        }
        if (!any) continue;
        // 409 points is also the limit that SetRowHeight enforces. Clearing customHeight marks the
        // height as fitted rather than chosen by the user.
        it->second.height = std::min(needed, 409.0);
        it->second.customHeight = false;
    }
}

bool Range::Bold() const { return IsBold(*book_, StyleAt(book_->At(sheet_), r1_, c1_)); }

QString Range::NumberFormat() const { return NumberFormatCode(*book_, StyleAt(book_->At(sheet_), r1_, c1_)); }

void Range::SetBold(bool bold) {
    Book& b = *book_;
    // Cells are created so that blank ones take the format as well, unless the area is above the
    // dense limit.
    ForEachCell(b.At(sheet_), {r1_, c1_, r2_, c2_}, true,
                [&](int, int, Cell& cell) { cell.style = WithBold(b, cell.style, bold); });
}

void Range::SetPageBreak(int kind) {
    Sheet& s = book_->At(sheet_);
    if (kind == kPageBreakManual) {
        // A break is stored under the row that starts the new page. Row 1 starts a page anyway, so
        // a request for it is ignored without an error.
        if (r1_ > 1) s.rowBreaks.insert(r1_);
    } else if (kind == kPageBreakNone) {
        s.rowBreaks.erase(r1_);
    } else {
        throw Error(QString("Page break %1 is not supported.").arg(kind));
    }
}

int Range::PageBreak() const { return book_->At(sheet_).rowBreaks.count(r1_) ? kPageBreakManual : kPageBreakNone; }

Border Range::Borders(int edge) const { return Border(book_, sheet_, r1_, c1_, r2_, c2_, edge); }

void Range::BorderAround(int lineStyle, int weight, int colorIndex) {
    // The corner cells are visited for two edges and end up with both lines, because changing one
    // edge keeps the others.
    for (int edge : {kEdgeLeft, kEdgeRight, kEdgeTop, kEdgeBottom}) {
        Border b = Borders(edge);
        if (lineStyle == kLineStyleNone) {
            b.SetLineStyle(kLineStyleNone);
        } else {
            // The order matters: the line is made first, possibly thin, then SetWeight replaces
            // its style and SetColorIndex adds the colour to the finished line.
            b.SetLineStyle(lineStyle);
            b.SetWeight(weight);
            b.SetColorIndex(colorIndex);
        }
    }
}

bool Range::MergeCells() const {
    // Tells whether the range's first cell lies in a merge, not whether the range as a whole is
    // one.
    const Sheet& s = book_->At(sheet_);
    return std::any_of(s.merges.begin(), s.merges.end(),
                       [&](const Rect& m) { return r1_ >= m.r1 && r1_ <= m.r2 && c1_ >= m.c1 && c1_ <= m.c2; });
}

void Range::Merge() {
    Sheet& s = book_->At(sheet_);
    const Rect a{r1_, c1_, r2_, c2_};
    // A single cell cannot be merged, and the early return leaves a merge that already covers it
    // in place.
    if (r1_ == r2_ && c1_ == c2_) return;
    // Older merges that overlap the new one go first, so that no cell belongs to two. The values
    // of the covered cells are kept.
    RemoveMergesIn(s, a);
    s.merges.push_back(a);
}

// ---- Picture

Picture::Picture(std::shared_ptr<Book> book, int sheet, int index)
    : book_(std::move(book)), sheet_(sheet), index_(index) {}

namespace {
// A Picture holds just its sheet and position number, and this lookup runs on every call, so a
// stale number gives an error instead of a bad access.
PictureData& PictureOf(Book& book, int sheet, int index) {
    Sheet& s = book.At(sheet);
    if (index < 0 || index >= static_cast<int>(s.pictures.size())) throw Error("The picture does not exist.");
    return s.pictures[index];
}
// Sets one of a picture's position and size fields, in points.
void SetPoints(Book& book, int sheet, int index, double PictureData::*field, double v) {
    // The finite test is needed as well, because NaN passes both comparisons. The member pointer
    // lets the four setters share this one check.
    if (!std::isfinite(v) || v < 0 || v > 1e7) throw Error("The picture position or size is out of range.");
    PictureOf(book, sheet, index).*field = v;
}
}  // namespace

double Picture::Left() const { return PictureOf(*book_, sheet_, index_).left; }
double Picture::Top() const { return PictureOf(*book_, sheet_, index_).top; }
double Picture::Width() const { return PictureOf(*book_, sheet_, index_).width; }
double Picture::Height() const { return PictureOf(*book_, sheet_, index_).height; }
void Picture::SetLeft(double v) { SetPoints(*book_, sheet_, index_, &PictureData::left, v); }
void Picture::SetTop(double v) { SetPoints(*book_, sheet_, index_, &PictureData::top, v); }
void Picture::SetWidth(double v) { SetPoints(*book_, sheet_, index_, &PictureData::width, v); }
void Picture::SetHeight(double v) { SetPoints(*book_, sheet_, index_, &PictureData::height, v); }

// ---- Worksheet

Worksheet::Worksheet(std::shared_ptr<Book> book, int sheet) : book_(std::move(book)), sheet_(sheet) {}

QString Worksheet::Name() const { return book_->At(sheet_).name; }

namespace {

// Whether the defined name is `name`, letter case aside, as QString compares
// without case. `ascii` is name's bytes when it is plain ASCII, else empty:
// then, and for a defined name that is not plain ASCII up to where they
// differ, the texts are compared as QStrings; plain ASCII is compared on its
// bytes, with no text made of each defined name.
bool IsDefinedName(const char* defined, const QByteArray& ascii, const QString& name) {
    // An empty ascii means that the name has other characters, whose case needs Unicode rules.
    if (ascii.isEmpty()) return QString::fromUtf8(defined).compare(name, Qt::CaseInsensitive) == 0;
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (qsizetype i = 0;; ++i) {
        const auto c = static_cast<unsigned char>(defined[i]);
        // Some non-ASCII characters equal an ASCII letter once case is ignored, such as the Kelvin
        // sign and k, so a byte comparison cannot settle this and the full one takes over.
        if (c >= 0x80) return QString::fromUtf8(defined).compare(name, Qt::CaseInsensitive) == 0;
        // Tested before ascii[i] is read, which keeps the index within the name. The two match
        // only if the defined name ends here too.
        if (i == ascii.size()) return c == 0;
        if (c == 0 || lower(c) != lower(static_cast<unsigned char>(ascii[i]))) return false;
    }
}

QByteArray AsciiBytes(const QString& text) {
    // One character outside ASCII makes the result empty, which sends IsDefinedName down its
    // Unicode path.
    for (const QChar c : text)
        if (c.unicode() >= 0x80) return {};
    return text.toLatin1();
}

}  // namespace

Range Worksheet::GetRange(const QString& addressOrName) const {
    Sheet& s = book_->At(sheet_);
    Rect a;
    bool rows = false, columns = false;
    // An address is tried first, so a defined name that also reads as an address is never looked
    // up.
    if (ParseArea(addressOrName, a, rows, columns)) return Range(book_, sheet_, a.r1, a.c1, a.r2, a.c2);
    // A defined name: one of this sheet's own first, then a workbook name,
    // and it must refer to this sheet.
    pugi::xml_node found;
    // Converted once, ahead of the loop, since a workbook can hold many names.
    const QByteArray ascii = AsciiBytes(addressOrName);
    for (pugi::xml_node d : book_->workbookDoc.child("workbook").child("definedNames").children("definedName")) {
        if (!IsDefinedName(d.attribute("name").value(), ascii, addressOrName)) continue;
        if (pugi::xml_attribute local = d.attribute("localSheetId")) {
            // localSheetId is the zero-based sheet position, so it compares directly with sheet_.
            // A local name ends the search; a workbook name is remembered while the loop goes on
            // looking for a local one.
            if (local.as_int() == sheet_) {
                found = d;
                break;
            }
        } else if (!found) {
            found = d;
        }
    }
    QString sheetName;
    // The name has to resolve to one area on this very sheet, since a Range made here always
    // belongs to it.
    if (found && ReferenceSheetArea(found.text().get(), sheetName, a) && sheetName == s.name)
        return Range(book_, sheet_, a.r1, a.c1, a.r2, a.c2);
    throw Error(QString("The name %1 is not on the sheet %2.").arg(addressOrName, s.name));
}

Range Worksheet::GetRange(const Range& first, const Range& last) const {
    // The result is not needed; the call is there to throw for a closed book or a missing sheet.
    book_->At(sheet_);
    // The smallest rectangle that holds both ranges, given in either order: C5 and A2 give A2:C5.
    // Just their coordinates are used, and the result is on this sheet.
    return Range(book_, sheet_, std::min(first.r1_, last.r1_), std::min(first.c1_, last.c1_),
                 std::max(first.r2_, last.r2_), std::max(first.c2_, last.c2_));
}

Range Worksheet::Cells(double row, double column) const {
    book_->At(sheet_);
    if (!std::isfinite(row) || !std::isfinite(column)) throw Error("The cell is outside the sheet.");
    // Halves round away from zero, so row 2.5 means row 3. The bounds are tested in long long,
    // before the casts to int could lose anything.
    const long long r = std::llround(row), c = std::llround(column);
    if (r < 1 || r > kMaxRow || c < 1 || c > kMaxColumn) throw Error("The cell is outside the sheet.");
    return Range(book_, sheet_, static_cast<int>(r), static_cast<int>(c), static_cast<int>(r), static_cast<int>(c));
}

Range Worksheet::Rows(const QString& rows) const { return GetRange(WholeLines(rows, false)); }

Range Worksheet::Columns(const QString& cols) const { return GetRange(WholeLines(cols, true)); }

void Worksheet::Paste() {
    Book& book = *book_;
    Sheet& s = book.At(sheet_);
    const std::shared_ptr<App> app = AppOf(book);
    if (!app->clip) throw Error("Nothing has been copied.");
    const Clip& clip = *app->clip;
    // Style numbers in the clip have to be read from their source book, so it must still be open.
    if (!clip.book->open) throw Error("The copied range's workbook is closed.");
    const int r0 = s.selectedRow, c0 = s.selectedColumn;
    // A clip of 3 rows pasted at row r0 ends at r0 + 2, hence the - 1. The check comes before any
    // change to the sheet.
    if (r0 + clip.rows - 1 > kMaxRow || c0 + clip.columns - 1 > kMaxColumn)
        throw Error("The copied range does not fit on the sheet.");
    const Rect target{r0, c0, r0 + clip.rows - 1, c0 + clip.columns - 1};
    // Old merges under the target go first, so that the clip's merges added at the end do not
    // overlap them.
    RemoveMergesIn(s, target);
    for (int r = 0; r < clip.rows; ++r)
        for (int c = 0; c < clip.columns; ++c) {
            // A copy is taken because the clip stays available for further pastes.
            Cell cell = clip.cells[r][c];
            // A style number means something only in its own book, so it is translated into one of
            // the target book before the cell is stored.
            cell.style = ImportStyle(book, *clip.book, cell.style);
            s.rows[r0 + r].cells[c0 + c] = std::move(cell);
        }
    // The clip's merges count from 0 at its corner, so adding the selected row and column places
    // them.
    for (const Rect& m : clip.merges) s.merges.push_back({r0 + m.r1, c0 + m.c1, r0 + m.r2, c0 + m.c2});
}

void Worksheet::Activate() {
    book_->At(sheet_);
    book_->activeSheet = sheet_;
}

namespace {
// The pixel size of a PNG from its header.
bool PngSize(const QByteArray& png, int& width, int& height) {
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The header needs 24 bytes: 8 of signature, 4 of length, the type IHDR at 12, then the width
    // at 16 and the height at 20.
    if (png.size() < 24 || std::memcmp(png.constData(), signature, 8) != 0 || png.mid(12, 4) != "IHDR") return false;
    auto be32 = [&](int at) {
        // Read as unsigned bytes, since a plain char of 0x80 or more could be sign-extended and
        // spoil the sum. PNG stores numbers with the highest byte first.
        const auto* p = reinterpret_cast<const unsigned char*>(png.constData() + at);
        return (static_cast<quint32>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    };
    const quint32 w = be32(16), h = be32(20);
    // Zero sizes are refused, and the upper bound also keeps the casts to int within range.
    if (w == 0 || h == 0 || w > 100000 || h > 100000) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
}  // namespace

Picture Worksheet::InsertPicture(const QString& pngPath) {
    Sheet& s = book_->At(sheet_);
    if (s.foreignDrawing) throw Error("This sheet's drawing cannot take further pictures.");
    QFile f(pngPath);
    if (!f.open(QIODevice::ReadOnly)) throw Error(QString("The picture %1 cannot be read.").arg(pngPath));
    // The limit is 256 MiB, tested before the file is read into memory.
    if (f.size() > (qint64{256} << 20)) throw Error("The picture is too large.");
    PictureData p;
    p.png = f.readAll();
    int w = 0, h = 0;
    if (!PngSize(p.png, w, h)) throw Error(QString("The picture %1 is not a PNG file.").arg(pngPath));
    // Pixels are taken at 96 dpi, so an image 200 pixels wide becomes 150 points.
    p.width = w * 0.75;
    p.height = h * 0.75;
    // The picture's corner is the corner of the selected cell: with C3 selected, the widths of
    // columns 1 and 2 and the heights of rows 1 and 2 are added up.
    for (int c = 1; c < s.selectedColumn; ++c) p.left += ColumnPoints(ColumnWidth(s, c));
    for (int r = 1; r < s.selectedRow; ++r) p.top += RowPoints(s, r);
    s.pictures.push_back(std::move(p));
    return Picture(book_, sheet_, static_cast<int>(s.pictures.size()) - 1);
}

int Worksheet::PictureCount() const { return static_cast<int>(book_->At(sheet_).pictures.size()); }

Picture Worksheet::PictureItem(int n) const {
    // Counts from 1 for callers, while the stored index starts at 0. PictureCount also checks that
    // the book is open.
    if (n < 1 || n > PictureCount()) throw Error(QString("There is no picture %1.").arg(n));
    return Picture(book_, sheet_, n - 1);
}

// ---- Workbook

Workbook::Workbook(std::shared_ptr<Book> book) : book_(std::move(book)) {}

int Workbook::SheetCount() const {
    if (!book_->open) throw Error("The workbook is closed.");
    return static_cast<int>(book_->sheets.size());
}

void Workbook::SelectSheet(const QString& name) {
    const int i = book_->FindSheet(name);
    // FindSheet finds names in a closed book too, so the open flag needs its own test.
    if (!book_->open || i < 0) throw Error(QString("There is no sheet %1.").arg(name));
    book_->activeSheet = i;
}

void Workbook::DeleteSheet(const QString& name) {
    Book& b = *book_;
    const int i = b.FindSheet(name);
    if (!b.open || i < 0) throw Error(QString("There is no sheet %1.").arg(name));
    if (b.sheets.size() <= 1) throw Error("A workbook must keep one sheet.");
    // This reference is used to find all traces of the sheet, so the sheet itself must be erased
    // last.
    Sheet& s = *b.sheets[i];
    pugi::xml_node wb = b.workbookDoc.child("workbook");
    pugi::xml_node sheets = wb.child("sheets");
    for (pugi::xml_node x : sheets.children("sheet"))
        if (s.relId == x.attribute("r:id").value()) {
            sheets.remove_child(x);
            break;
        }
    for (pugi::xml_node r : b.workbookRels.child("Relationships").children("Relationship"))
        if (s.relId == r.attribute("Id").value()) {
            r.parent().remove_child(r);
            break;
        }
    b.parts.erase(s.part);
    const auto slash = s.part.rfind('/');
    // The sheet's own relationships are in a sibling folder: for "xl/worksheets/sheet1.xml" this
    // builds "xl/worksheets/_rels/sheet1.xml.rels". With no slash, npos + 1 wraps to 0 and the
    // path starts at "_rels/".
    b.parts.erase(s.part.substr(0, slash + 1) + "_rels/" + s.part.substr(slash + 1) + ".rels");
    for (pugi::xml_node o : b.contentTypes.child("Types").children("Override"))
        if (("/" + s.part) == o.attribute("PartName").value()) {
            o.parent().remove_child(o);
            break;
        }
    // Names of the sheet, or referring to it, go; later sheets' local names
    // follow their sheets' new positions.
    pugi::xml_node names = wb.child("definedNames");
    for (pugi::xml_node d = names.first_child(); d;) {
        // Fetched first, because the current node may be removed below.
        pugi::xml_node next = d.next_sibling();
        std::string text = d.text().get();
        pugi::xml_attribute local = d.attribute("localSheetId");
        // The callback rejects every area, so RewriteReference reports a change when the name
        // refers to this sheet. The rewritten text is a scratch copy that is thrown away.
        if ((local && local.as_int() == i) || RewriteReference(text, s.name, [](Rect&, bool, bool) { return false; }))
            names.remove_child(d);
        else if (local && local.as_int() > i)
            local.set_value(local.as_int() - 1);
        d = next;
    }
    if (names && !names.first_child()) wb.remove_child(names);
    b.sheets.erase(b.sheets.begin() + i);
    // Keeps the same sheet active when an earlier one goes: active 2 with sheet 1 deleted becomes
    // 1. If the active sheet itself goes, the one before it takes over, or the new first sheet
    // when it was at 0.
    if (b.activeSheet >= i && b.activeSheet > 0) --b.activeSheet;
    std::shared_ptr<App> app = b.app.lock();
    // The clip is dropped if it came from this workbook, whichever sheet was copied.
    if (app && app->clip && app->clip->book == book_) app->clip.reset();
}

Worksheet Workbook::Worksheets(int index) const {
    // Sheets count from 1 here. SheetCount throws for a closed book, so the open test is included.
    if (index < 1 || index > SheetCount()) throw Error(QString("There is no sheet %1.").arg(index));
    return Worksheet(book_, index - 1);
}

Worksheet Workbook::Worksheets(const QString& name) const {
    const int i = book_->FindSheet(name);
    if (!book_->open || i < 0) throw Error(QString("There is no sheet %1.").arg(name));
    return Worksheet(book_, i);
}

Worksheet Workbook::ActiveSheet() const {
    if (!book_->open) throw Error("The workbook is closed.");
    return Worksheet(book_, book_->activeSheet);
}

// Without a keep callback the bytes always go to the file.
void Workbook::SaveAs(const QString& path) { SaveAs(path, nullptr); }

void Workbook::SaveAs(const QString& path, const std::function<bool(const QByteArray&)>& keep) {
    Book& b = *book_;
    if (!b.open) throw Error("The workbook is closed.");
    if (path.isEmpty()) throw Error("No file name was given.");
    // The active sheet is the one shown and selected on opening.
    pugi::xml_node wb = b.workbookDoc.child("workbook");
    pugi::xml_node views = wb.child("bookViews");
    // The workbook schema fixes the order of its children, with bookViews ahead of sheets, so a
    // new one cannot simply be appended.
    if (!views) views = wb.insert_child_before("bookViews", wb.child("sheets"));
    pugi::xml_node view = views.child("workbookView");
    if (!view) view = views.append_child("workbookView");
    if (!view.attribute("activeTab")) view.append_attribute("activeTab");
    view.attribute("activeTab").set_value(b.activeSheet);
    // An old firstSheet value could leave the tab bar scrolled away from the active sheet.
    view.remove_attribute("firstSheet");
    for (int i = 0; i < static_cast<int>(b.sheets.size()); ++i)
        for (pugi::xml_node v : b.sheets[i]->doc.child("worksheet").child("sheetViews").children("sheetView")) {
            // Removed from every sheet and then added to the active one. Two sheets marked as
            // selected would open as a group, and edits would go to both.
            v.remove_attribute("tabSelected");
            if (i == b.activeSheet) v.append_attribute("tabSelected") = "1";
        }
    const QByteArray bytes = SavePackage(b, path.endsWith(".xltx", Qt::CaseInsensitive));
    // keep may take the finished bytes itself; when it returns true no file is written. The path
    // still decides whether a template is made, by its .xltx ending.
    if (!keep || !keep(bytes)) {
        const int err = platform::ReplaceFileContents(path.toStdString(), bytes.constData(),
                                                      static_cast<std::size_t>(bytes.size()));
        // A failed write throws before Close is reached, so the workbook stays open and can be
        // saved elsewhere.
        if (err != 0) throw Error(QString("The workbook cannot be saved as %1: %2.").arg(path, std::strerror(err)));
    }
    Close();
}

void Workbook::Close() {
    // Makes a second call harmless, which matters after SaveAs has already closed the book.
    if (!book_->open) return;
    // Closing sets a flag and takes the book off the App's list. The data lives on as long as a
    // handle shares the Book, and this is what Reopen and OpenCopy build on.
    book_->open = false;
    if (std::shared_ptr<App> app = book_->app.lock()) {
        auto& books = app->books;
        books.erase(std::remove(books.begin(), books.end(), book_), books.end());
        // The clip shares ownership of its book, so leaving it would keep the closed book in
        // memory.
        if (app->clip && app->clip->book == book_) app->clip.reset();
    }
}

void Workbook::Close(bool saveChanges, const QString& path) {
    // The path matters just when saving; otherwise changes are given up without a message.
    if (saveChanges)
        SaveAs(path);
    else
        Close();
}

bool Workbook::IsOpen() const { return book_->open; }
QString Workbook::Path() const { return book_->path; }

// ---- Application

Application::Application() : app_(std::make_shared<App>()) {}
// Handles may outlive the Application, and Quit marks their books closed so that later calls
// report an error.
Application::~Application() { Quit(); }

QString Application::Version() const { return "16.0"; }

Workbook Application::Open(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Error(QString("The workbook %1 cannot be opened.").arg(path));
    if (f.size() > (qint64{256} << 20)) throw Error(QString("The workbook %1 is too large.").arg(path));
    const QByteArray bytes = f.readAll();
    auto book = std::make_shared<Book>();
    // Loaded before it joins the App's list, so a package that fails to load with an error does
    // not show up among the open workbooks.
    LoadPackage(*book, bytes);
    book->path = path;
    book->app = app_;
    app_->books.push_back(book);
    return Workbook(book);
}

namespace {

// The style list of `to` that stands where `from` stands in `from`'s book.
void CopyStyleList(StyleList& to, const StyleList& from, pugi::xml_node toSheet) {
    // The list items are node handles into the source's XML and would go on pointing there if
    // copied. They are collected again, in the same order, from the copy's own style sheet.
    to.parent = from.parent ? toSheet.child(from.parent.name()) : pugi::xml_node();
    to.items.clear();
    if (to.parent && !from.items.empty())
        for (pugi::xml_node n : to.parent.children(from.items.front().name())) to.items.push_back(n);
    to.index = from.index;
    // Style numbers are positions in these lists, so a different count would make cells point at
    // the wrong formats.
    if (to.items.size() != from.items.size()) throw Error("The workbook cannot be copied.");
}

// A copy of the book; a sheet outside `keep` (when given) is copied as its
// name and parts only, to be deleted at once.
std::shared_ptr<Book> CopyBook(const Book& from, const QStringList& keep) {
    auto to = std::make_shared<Book>();
    to->path = from.path;
    to->partOrder = from.partOrder;
    to->parts = from.parts;
    to->stored = from.stored;
    // An XML document is not copyable by assignment; reset with another document makes a deep
    // copy, so edits to one book do not reach the other.
    to->contentTypes.reset(from.contentTypes);
    to->workbookDoc.reset(from.workbookDoc);
    to->workbookRels.reset(from.workbookRels);
    to->styles.reset(from.styles);
    to->workbookPart = from.workbookPart;
    for (const auto& f : from.sheets) {
        auto s = std::make_unique<Sheet>();
        s->name = f->name;
        s->part = f->part;
        s->relId = f->relId;
        // An empty keep list means all sheets. For the rest, name, part and relId are just what
        // DeleteSheet needs to remove them, which saves copying their cells.
        if (keep.isEmpty() || keep.contains(f->name)) {
            s->doc.reset(f->doc);
            s->rels.reset(f->rels);
            s->rows = f->rows;
            s->merges = f->merges;
            s->rowBreaks = f->rowBreaks;
            s->columns = f->columns;
            s->defaultRowHeight = f->defaultRowHeight;
            s->defaultColumnWidth = f->defaultColumnWidth;
            s->pictures = f->pictures;
            s->foreignDrawing = f->foreignDrawing;
            s->drawingPart = f->drawingPart;
            s->selectedRow = f->selectedRow;
            s->selectedColumn = f->selectedColumn;
        }
        to->sheets.push_back(std::move(s));
    }
    to->activeSheet = from.activeSheet;
    // Has to follow the copy of the styles document, as the lists are rebuilt from its nodes.
    if (from.stylesIndexed) {
        const pugi::xml_node sheet = to->styles.child("styleSheet");
        CopyStyleList(to->fonts, from.fonts, sheet);
        CopyStyleList(to->fills, from.fills, sheet);
        CopyStyleList(to->borders, from.borders, sheet);
        CopyStyleList(to->xfs, from.xfs, sheet);
        to->stylesIndexed = true;
        ShareDerivedStyles(from, *to);
    }
    to->generated = from.generated;
    to->edgeCache = from.edgeCache;
    to->boldCache = from.boldCache;
    return to;
}

}  // namespace

Workbook Application::OpenCopy(const Workbook& source, const QStringList& sheets) {
    const Book& from = *source.book_;
    QStringList keep;
    // Names the source does not have are skipped without an error, as long as at least one is
    // found.
    for (const QString& name : sheets)
        if (from.FindSheet(name) >= 0) keep << name;
    if (!sheets.isEmpty() && keep.isEmpty()) throw Error("The copy would hold no sheet.");
    std::shared_ptr<Book> book = CopyBook(from, keep);
    // CopyBook does not set the App, so the copy is tied to this Application here, which need not
    // be the one that opened the source.
    book->app = app_;
    app_->books.push_back(book);
    Workbook copy(book);
    if (!keep.isEmpty()) {
        QStringList gone;
        for (const auto& s : from.sheets)
            if (!keep.contains(s->name)) gone << s->name;
        // Deleting on the copy also removes or renumbers defined names and package entries. The
        // kept sheets guarantee that the last one is never asked to go.
        for (const QString& name : gone) copy.DeleteSheet(name);
    }
    return copy;
}

Workbook Application::Reopen(const Workbook& closed) {
    std::shared_ptr<Book> book = closed.book_;
    if (book->open) throw Error("The workbook is open.");
    // Works on the Book still held in memory and does not read the file again, so it shows the
    // state at closing. The workbook then belongs to this Application, even if another one had
    // opened it.
    book->open = true;
    book->app = app_;
    app_->books.push_back(book);
    return Workbook(book);
}

Workbook Application::Add() {
    std::shared_ptr<Book> book = NewBook();
    book->app = app_;
    app_->books.push_back(book);
    return Workbook(book);
}

int Application::WorkbookCount() const { return static_cast<int>(app_->books.size()); }
void Application::SetDisplayAlerts(bool on) { app_->displayAlerts = on; }
void Application::SetScreenUpdating(bool on) { app_->screenUpdating = on; }
bool Application::DisplayAlerts() const { return app_->displayAlerts; }
bool Application::ScreenUpdating() const { return app_->screenUpdating; }
void Application::SetCutCopyMode(bool on) {
    // Turning the mode off drops the clip, so the next Paste throws. Turning it on does nothing,
    // because a clip comes from Range::Copy.
    if (!on) app_->clip.reset();
}

void Application::Quit() {
    app_->clip.reset();
    // Flags are cleared before the list lets go of the books, since handles may still share them.
    // Nothing is saved here.
    for (auto& b : app_->books) b->open = false;
    app_->books.clear();
}

}  // namespace workbook
