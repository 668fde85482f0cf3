/*
 * Spreads the tables of work sheets over a report sheet divided into pages of RowsPerPage rows. A
 * table copy opens its work workbook as the source, then for one page after another pastes the
 * header, scans for the source rows that still fit, pastes them and begins the next page, until
 * the scan reports the table's end. The methods share their place through D: DstRow is where the
 * report goes on, and LineCounter is held against LineLimit to tell a full page. HeaderBlock,
 * RowsPerPage and LineLimit must therefore be right before rows are copied.
 */
#include "excel/core/divide_pages.h"

#include <algorithm>
#include <cmath>

#include "excel/core/divide_books.h"
#include "excel/core/sheet_ops.h"
#include "report/core/report_state.h"

namespace excel {

namespace {

// Nearest integer, halves to even.
std::int16_t Round16(double v) { return static_cast<std::int16_t>(std::nearbyint(v)); }

// The address of whole rows first..last.
QString RowsAddress(int first, int last) { return QStringLiteral("%1:%2").arg(first).arg(last); }

}  // namespace

DividePages::DividePages(SheetOps& sheets, const report::ReportState& state, JobProgress& progress, DivideState& d,
                         DivideBooks& books)
    : sheets_(sheets), state_(state), progress_(progress), D(d), books_(books) {}

// ---- Page model

void DividePages::CalcDividePageHeight(std::int16_t reportSheet) {
    // SpecialRowOffset is the place of the taller heading row within the header, the header's
    // first row being 1. SetSpecialRowHeight adds it to the row a header was pasted at, so it has
    // to change with the header layout.
    switch (D.DivideKind) {
    case 1: D.SpecialRowOffset = 7; break;
    case 2: D.SpecialRowOffset = 5; break;
    case 3: D.SpecialRowOffset = 7; break;
    case 6: D.SpecialRowOffset = 9; break;
    case 7: D.SpecialRowOffset = 16; break;
    default: D.SpecialRowOffset = 1; break;
    }
    workbook::Worksheet& sheet = reportSheet != 0 ? D.Dst() : D.Src();
    D.BaseRowHeight = Round16(sheet.Rows(QStringLiteral("1:1")).RowHeight());
    // Kind 3 derives the height from the base height instead of reading a row, so BaseRowHeight
    // must be set first.
    D.SpecialRowHeight = D.DivideKind == 3
                             ? static_cast<std::int16_t>(2 * D.BaseRowHeight)
                             : Round16(sheet.Rows(RowsAddress(D.SpecialRowOffset, D.SpecialRowOffset)).RowHeight());
    // Kind 1's column headings are two tall rows: its template gives rows 7
    // and 8 the same height, and a heading of two lines needs both.
    D.SpecialRowCount = D.DivideKind == report::kKindBothEnds ? 2 : 1;
    // With 45 rows a page, a base height of 18 and one special row of 36, this gives 44 * 18 + 36
    // = 828. Picture positions are multiples of it, so the special rows on the pages must really
    // get their height.
    D.PageHeight = static_cast<std::int16_t>((D.RowsPerPage - D.SpecialRowCount) * D.BaseRowHeight +
                                             D.SpecialRowCount * D.SpecialRowHeight);
}

void DividePages::SetSpecialRowHeight(const CellPos& position) {
    // A header pasted at row 46 with an offset of 7 has its special row at 46 + 7 - 1 = 52, and
    // also 53 when SpecialRowCount is 2.
    const int k = static_cast<int>(std::nearbyint(position.Row)) + D.SpecialRowOffset - 1;
    D.Dst().Rows(RowsAddress(k, k + D.SpecialRowCount - 1)).SetRowHeight(D.SpecialRowHeight);
}

void DividePages::NewDividePage() {
    D.DstCol = 1;
    // The remainder tells how far the page is filled. With 45 rows a page and no shift, row 30
    // gives 30 and moves on by 16 to row 46, row 45 gives 0 and moves by one, and row 46 gives 1
    // and stays, being a page's first row already. A RowShift of 1 makes the next page begin a row
    // earlier, at 45.
    const int d = (static_cast<int>(std::nearbyint(D.DstRow)) + D.RowShift) % D.RowsPerPage;
    if (d == 0)
        D.DstRow += 1;
    else if (d != 1)
        D.DstRow += D.RowsPerPage - d + 1;
    const int r = static_cast<int>(D.DstRow);
    D.Dst().Rows(RowsAddress(r, r)).SetPageBreak(workbook::kPageBreakManual);
    if (D.DivideKind == report::kKindBothEndsSpliceLoss)
        D.Dst().Columns(QStringLiteral("L:O")).Delete(workbook::kShiftToLeft);
    ++D.DividePageNo;
    // The further workbook resets DstRow, DstCol, DividePageNo, LineCounter, PicIndex and
    // RowShift, so a caller must not carry a report row across this call. DivideBookNotSaved can
    // leave from here and ends the copy under way.
    if (D.DstRow > kDivideRowLimit) books_.StartNextDivideBook();
}

// The height comes from D.HeaderBlock, not from the block later pasted, so HeaderBlock must be set
// beforehand. With 45 rows a page and a header of 17, remainder 27 still fits (27 + 17 + 1 = 45)
// and 28 does not.
std::int16_t DividePages::HeaderFitsOnPage(double row) const {
    const int r = static_cast<int>(std::nearbyint(row)) % D.RowsPerPage;
    const int h = static_cast<int>(D.HeaderBlock.LastRow - D.HeaderBlock.FirstRow + 1);
    return D.RowsPerPage >= r + h + 1 ? 1 : 0;
}

// ---- Copies

void DividePages::PasteDivideRange(const CellBlock& source, double row, double column) {
    D.Src()
        .GetRange(D.Src().Cells(source.FirstRow, source.FirstColumn), D.Src().Cells(source.LastRow, source.LastColumn))
        .Copy();
    // The paste goes to the selection of the active sheet, so the sheet is activated and the cell
    // selected before it.
    D.Dst().Activate();
    D.Dst().Cells(row, column).Select();
    try {
        D.Dst().Paste();
    } catch (const workbook::Error&) {}
    // Copy mode is ended after a failed paste too, and a failure to end it does not stop the
    // assembly.
    try {
        sheets_.ExcelApp->SetCutCopyMode(false);
    } catch (const workbook::Error&) {}
}

// A block of no rows (a table whose first row is blank ends above it) pastes
// nothing: its reversed range would repeat the header's last row under it.
void DividePages::CopyDivideBlock(CellPos& position, const CellBlock& block, std::int16_t mode) {
    if (mode == 1 || block.LastRow < block.FirstRow) return;
    // Mode -1 relies on the block's LastColumn, which ScanDivideRows leaves at the source's own
    // column; a caller using that mode has to widen it first.
    const double lastColumn = mode == 0 ? 26 : std::max(1.0, block.LastColumn);
    PasteDivideRange(CellBlock{block.FirstRow, 1, block.LastRow, lastColumn}, position.Row, position.Column);
    // The position moves on even when the paste failed, so the report rows stay in step with the
    // scanned ones.
    position.Row += block.LastRow - block.FirstRow + 1;
}

void DividePages::CopyDivideHeader(CellPos& position, const CellBlock& block, std::int16_t mode) {
    if (mode == 1) return;
    // The start is kept because CopyDivideBlock moves the position below the header, while the
    // special row is counted from the header's top.
    const CellPos start = position;
    CopyDivideBlock(position, block, mode);
    SetSpecialRowHeight(start);
}

void DividePages::CopyHeaderAtDst(const CellBlock& header) {
    CellPos dst{D.DstRow, D.DstCol};
    CopyDivideHeader(dst, header, 0);
    D.DstRow = dst.Row;
}

std::int16_t DividePages::CopyRowsAtDst(CellPos& source) {
    CellBlock block;
    // The scan moves both the source row and D.LineCounter on, so the next call takes up the first
    // row not yet copied.
    const std::int16_t full = ScanDivideRows(source, block, D.LineCounter);
    CellPos dst{D.DstRow, D.DstCol};
    CopyDivideBlock(dst, block, 0);
    D.DstRow = dst.Row;
    return full;
}

// ---- Table scan

std::int16_t DividePages::GetDivideRowState(CellPos& position, std::int16_t& counter) {
    // In the Event Table kind a row is blank only when both halves are, column B and column J for
    // a source in column A; one half may run out of events before the other.
    const double c = position.Column;
    const auto blank = [&](double r) {
        const auto empty = [&](double column) { return D.Src().Cells(r, column).Text().isEmpty(); };
        switch (D.DivideKind) {
        case report::kKindEventTable: return empty(c + 1) && empty(10);
        case report::kKindBothEnds: return empty(c + 1) && empty(3) && empty(8);
        default: return empty(c + 1);
        }
    };
    if (blank(position.Row)) {
        // BlankState 0 lets one blank row pass as content and then becomes 1, after which the next
        // blank row ends the table. Event Tables end at their first blank row. Stepping back takes
        // the blank row out of both the position and the count.
        if (D.DivideKind == report::kKindEventTable || D.BlankState == 1) {
            counter = static_cast<std::int16_t>(counter - 1);
            position.Row -= 1;
            return 1;
        }
        ++D.BlankState;
        return 0;
    }
    // Looking one row ahead reports the last row while still on it, so a table that ends exactly
    // at the page's limit counts as ended and not as a full page.
    if (blank(position.Row + 1) && (D.DivideKind == report::kKindEventTable || D.BlankState == 1)) return 2;
    return 0;
}

// Takes LineLimit - counter + 1 rows at most: a counter of 1 and a limit of 42 give 42 rows. A
// blank first row that ends the table gives LastRow = FirstRow - 1, the empty block
// CopyDivideBlock skips, and leaves the source row where it was.
std::int16_t DividePages::ScanDivideRows(CellPos& source, CellBlock& block, std::int16_t& counter) {
    block.FirstRow = source.Row;
    block.FirstColumn = block.LastColumn = source.Column;
    CellPos scan = source;
    std::int16_t s = GetDivideRowState(scan, counter);
    std::int16_t result = 0;
    for (;;) {
        if (s == 1 || s == 2) break;
        if (counter > D.LineLimit - 1) {
            result = 1;
            break;
        }
        counter = static_cast<std::int16_t>(counter + 1);
        scan.Row += 1;
        s = GetDivideRowState(scan, counter);
        if (s == 1) break;
    }
    block.LastRow = scan.Row;
    source.Row = scan.Row + 1;
    return result;
}

// Rows the last, partly filled graph page takes above the first table.
void DividePages::ApplyGraphRowOffset(bool twoWay) {
    if (D.GraphPageState != 2) return;
    static constexpr std::array<std::int16_t, 6> kPics{1, 2, 3, 4, 6, 8};
    static constexpr std::array<std::array<std::int16_t, 6>, 4> kOffsets{{
        {0, 21, 14, 19, 12, 10},  // one wavelength
        {0, 21, 28, 19, 12, 10},  // two
        {0, 21, 0, 39, 27, 22},   // three
        {0, 21, 14, 19, 12, 10},  // two-way event table
    }};
    // The column follows the pictures per page and the row the wavelengths, held to 1 to 3. Four
    // pictures and two wavelengths give 19, added to both DstRow and LineCounter so that the page
    // limit sees the rows the graphs take. A picture count not in kPics adds nothing.
    std::size_t column = 0;
    while (column < kPics.size() && kPics[column] != D.PicsPerPage) ++column;
    if (column == kPics.size()) return;
    const std::size_t row = twoWay ? 3 : static_cast<std::size_t>(std::clamp<int>(D.DivideWaveCount, 1, 3) - 1);
    const std::int16_t offset = kOffsets[row][column];
    D.LineCounter = static_cast<std::int16_t>(D.LineCounter + offset);
    D.DstRow += offset;
    D.DstCol = 1;
}

// ---- Table copies

namespace {
// Mode 1 turns on tables and graphs, mode 2 tables alone; GraphsOn in the picture code is the
// counterpart.
bool TablesOn(const DivideState& d) { return d.ContentMode == 1 || d.ContentMode == 2; }
}  // namespace

void DividePages::OpenTableSource(const QString& file) {
    // The workbook must be open first, since the heights are read from the source sheet it sets.
    // The caller closes it again.
    books_.OpenDivideBook(0, file, QString());
    CalcDividePageHeight(0);
}

void DividePages::CopyPlainTable(const QString& file) {
    if (!TablesOn(D) || file.isEmpty()) return;
    OpenTableSource(file);
    CellPos src{D.HeaderBlock.LastRow + 1, 1};
    // FirstBlankMode 1 lets one blank row pass inside the table; otherwise the first blank row
    // ends it.
    D.BlankState = D.FirstBlankMode != 1 ? 1 : 0;
    for (;;) {
        if (HeaderFitsOnPage(D.DstRow) == 0) {
            NewDividePage();
            D.LineCounter = 1;
        }
        CopyHeaderAtDst(D.HeaderBlock);
        const std::int16_t full = CopyRowsAtDst(src);
        if (full == 0 || progress_.Cancelled()) break;
        NewDividePage();
        D.LineCounter = 1;
    }
    D.SrcRow = src.Row;
    books_.CloseDivideBook(0, QString());
}

void DividePages::CopyBothEndsTables() {
    if (!TablesOn(D)) return;
    ApplyGraphRowOffset(false);
    // Not 0 means that the next header is the first on its page and stays whole.
    D.NewTablePage = -1;
    const CellBlock header{1, 1, 8, 26};
    for (int i = 1; i <= D.TableFileCount && !progress_.Cancelled(); ++i) {
        const QString file = D.TableFile(i);
        if (file.isEmpty()) continue;
        OpenTableSource(file);
        CellPos src{9, 1};
        D.BlankState = 0;
        for (;;) {
            if (HeaderFitsOnPage(D.DstRow) != 0) {
                D.LineCounter = static_cast<std::int16_t>(D.LineCounter + 8);
            } else {
                NewDividePage();
                D.NewTablePage = -1;
                // Both branches count the 8 header rows: a fresh page starts at 1 + 8 = 9.
                D.LineCounter = 9;
            }
            CopyHeaderAtDst(header);
            if (D.NewTablePage != 0) {
                D.RowsPerPage = 43;
                D.LineLimit = 42;
                D.NewTablePage = 0;
            } else {
                // A table under another on the same page: its header's rows
                // 2 and 3 go.
                const int r = static_cast<int>(D.DstRow);
                // DstRow is now the row under the 8-row header. A header pasted at rows 20 to 27
                // leaves r = 28, so rows 21 and 22 go and the table's rows begin at 26.
                D.Dst().Rows(RowsAddress(r - 7, r - 6)).Delete(workbook::kShiftUp);
                D.DstRow -= 2;
                D.LineCounter = static_cast<std::int16_t>(D.LineCounter - 2);
                D.LineLimit = static_cast<std::int16_t>(D.LineLimit - 1);
                ++D.RowShift;
            }
            const std::int16_t full = CopyRowsAtDst(src);
            if (full == 0 || progress_.Cancelled()) break;
            NewDividePage();
            D.NewTablePage = -1;
            D.LineCounter = 1;
        }
        books_.CloseDivideBook(0, QString());
        D.LineCounter = static_cast<std::int16_t>(D.LineCounter + 1);
        // A page is begun early only if another table follows, so the last table leaves no empty
        // page behind it.
        if (i < D.TableFileCount && D.LineCounter > D.LineLimit - 1) {
            NewDividePage();
            D.NewTablePage = -1;
            D.LineCounter = 1;
        }
    }
}

void DividePages::DeleteEmptyEventHalves(const CellPos& source) {
    // DstRow stands right under the pasted header, so d - 2 and d - 1 are its last two rows; only
    // the cells of the half without events go, the other half staying in place. The test reads the
    // page's first source row, so this must run before CopyRowsAtDst moves the source on.
    const int d = static_cast<int>(D.DstRow);
    if (D.Src().Cells(source.Row, source.Column + 1).Text().isEmpty())
        D.Dst().GetRange(QStringLiteral("B%1:H%2").arg(d - 2).arg(d - 1)).Delete(workbook::kShiftUp);
    if (D.Src().Cells(source.Row, 10).Text().isEmpty())
        D.Dst().GetRange(QStringLiteral("J%1:P%2").arg(d - 2).arg(d - 1)).Delete(workbook::kShiftUp);
}

void DividePages::DeleteEventTraceInfo() {
    const int r = static_cast<int>(D.DstRow);
    // Under a 17-row header pasted at row 46, DstRow is 63: rows 50 to 59 go, 7 header rows remain
    // and DstRow becomes 53.
    D.Dst().Rows(RowsAddress(r - 13, r - 4)).Delete(workbook::kShiftUp);
    D.DstRow -= 10;
}

bool DividePages::CopyEventPageRows(CellPos& source) {
    if (D.EventHeaderShift == 0) DeleteEmptyEventHalves(source);
    const std::int16_t full = CopyRowsAtDst(source);
    D.LineCounter = static_cast<std::int16_t>(D.LineCounter + 1);
    if (full == 0 || progress_.Cancelled()) return false;
    NewDividePage();
    D.LineCounter = 1;
    return true;
}

// The header of an Event Table work sheet ends above its first event row, the
// row of its block A origin cell: rows 1 to 17 when the events begin at row
// 18. A header that ends earlier, at the column headings, keeps its rows 2
// and 3 under another table, and its halves without events keep their rows;
// on a further page the ten rows above its last three, the trace information,
// go in either case.
CellBlock DividePages::OpenEventTableSheet(const QString& file, CellPos& source) {
    OpenTableSource(file);
    int origin = 18;
    try {
        origin = D.Src().GetRange(QStringLiteral("RP07.A.TABULATE.ORIGIN")).Row();
    } catch (const workbook::Error&) {}
    // A missing name or a row outside 14 to 18 falls back to the full header of 17 rows. An origin
    // of 16 gives a header of 15 rows and a shift of 2, which keeps later steps from deleting rows
    // this header lacks.
    if (origin < 14 || origin > 18) origin = 18;
    D.EventHeaderShift = static_cast<std::int16_t>(18 - origin);
    D.HeaderBlock = CellBlock{1, 1, static_cast<double>(origin - 1), 17};
    source = CellPos{static_cast<double>(origin), 1};
    D.SrcRow = origin;
    D.SrcCol = 1;
    D.BlankState = 1;
    return CellBlock{1, 1, D.HeaderBlock.LastRow, 26};
}

// The Event Table work sheets one after the other, each page by page: the
// full header on a table's first page, without its rows 5 to 14 on the next
// ones, without its rows 2 and 3 under another table.
void DividePages::CopyEventTableList() {
    if (!TablesOn(D)) return;
    D.NewTablePage = -1;
    if (D.GraphPageState == 2) {
        ApplyGraphRowOffset(false);
        // Cleared so that the offset is not added a second time.
        D.GraphPageState = 0;
    }
    int n = D.DivideWaveCount;
    if (state_.Job.EventTablePairWaves == -1) --n;
    for (int i = 1; i <= n && !progress_.Cancelled(); ++i) {
        const QString file = D.TableFile(i);
        if (file.isEmpty()) continue;
        CellPos src;
        const CellBlock header = OpenEventTableSheet(file, src);
        for (int pass = 1;; ++pass) {
            if (HeaderFitsOnPage(D.DstRow) == 0) {
                NewDividePage();
                D.NewTablePage = -1;
                D.LineCounter = 1;
            }
            CopyHeaderAtDst(header);
            if (pass >= 2) {
                DeleteEventTraceInfo();
                // LineLimit is meant for event rows under a full header. With a limit of 27, a
                // count of 1 allows 27 rows under 17 header rows, and -9 allows 37 under the
                // remaining 7: 44 rows either way.
                D.LineCounter = static_cast<std::int16_t>(D.LineCounter - 10);
            } else if (D.NewTablePage != 0) {
                D.NewTablePage = 0;
            } else {
                // Under another table: header rows 2 and 3 go (a header
                // without them keeps all its rows).
                if (D.EventHeaderShift == 0) {
                    const int r = static_cast<int>(D.DstRow);
                    D.Dst().Rows(RowsAddress(r - 16, r - 15)).Delete(workbook::kShiftUp);
                    D.DstRow -= 2;
                    ++D.RowShift;
                }
                // A first table of 5 events leaves LineCounter at 6; the header below it raises
                // that to 22, so 6 more events fit up to a limit of 27.
                D.LineCounter = static_cast<std::int16_t>(D.LineCounter + 16);
            }
            if (!CopyEventPageRows(src)) break;
        }
        books_.CloseDivideBook(0, QString());
        D.LineLimit = 27;
        if (i < n && D.LineCounter > D.LineLimit - 1) {
            NewDividePage();
            D.NewTablePage = -1;
            D.LineCounter = 1;
        }
    }
}

void DividePages::CopyEventTableTwoWay(int group) {
    if (!TablesOn(D)) return;
    const QString file = D.TableFile(group);
    if (file.isEmpty()) return;
    ApplyGraphRowOffset(true);
    CellPos src;
    const CellBlock header = OpenEventTableSheet(file, src);
    for (int pass = 1;; ++pass) {
        if (HeaderFitsOnPage(D.DstRow) == 0) {
            NewDividePage();
            D.LineCounter = 1;
        }
        CopyHeaderAtDst(header);
        if (pass >= 2) DeleteEventTraceInfo();
        if (!CopyEventPageRows(src)) break;
    }
    books_.CloseDivideBook(0, QString());
    // Set before NewDividePage, which works out the next page's first row from RowsPerPage. The
    // new page is begun in any case, so what follows this group starts on a fresh one.
    D.RowsPerPage = 45;
    D.LineLimit = 27;
    NewDividePage();
    D.LineCounter = 1;
}

// The splice-loss report work sheets of one wavelength, each in two halves
// of a page: columns A to E, then F to J under repeated headings.
void DividePages::CopySpliceReportTables(int wave) {
    if (!TablesOn(D)) return;
    // The wavelength digit stands in front of the last "_" of the name.
    const auto digit = [](const QString& path) {
        const qsizetype u = path.lastIndexOf(QLatin1Char('_'));
        return u > 0 ? path[u - 1].digitValue() : -1;
    };
    // Only the first match and the number of matches are kept, so the files of one wavelength must
    // stand next to each other in the list. Without a match first stays 0 and nothing is copied.
    int first = 0, count = 0;
    for (int i = 1; i <= D.TableFileCount; ++i) {
        if (digit(D.TableFile(i)) != wave) continue;
        if (first == 0) first = i;
        ++count;
    }
    for (int i = first; first > 0 && i < first + count && !progress_.Cancelled(); ++i) {
        const QString file = D.TableFile(i);
        if (file.isEmpty()) continue;
        OpenTableSource(file);
        CellPos src{11, 1};
        D.BlankState = 0;
        bool right = false;
        CellPos paste;
        double r8 = 0;
        for (;;) {
            if (!right) {
                if (HeaderFitsOnPage(D.DstRow) == 0) {
                    NewDividePage();
                    D.LineCounter = 1;
                }
                CellPos dst{D.DstRow, D.DstCol};
                CopyDivideHeader(dst, D.HeaderBlock, -1);
                D.DstRow = dst.Row;
                // The first of the header's last three rows, where the right half's headings go
                // later. DstRow stays under the header while the rows go through paste, so both
                // halves can start at the same row.
                r8 = D.DstRow - 3;
                paste = CellPos{D.DstRow, D.DstCol};
            }
            const std::int16_t c0 = D.LineCounter;
            CellBlock block;
            const std::int16_t full = ScanDivideRows(src, block, D.LineCounter);
            block.LastColumn = 5;
            CopyDivideBlock(paste, block, -1);
            if (full == 0) {
                NewDividePage();
                D.LineCounter = 1;
                break;
            }
            if (progress_.Cancelled()) break;
            if (right) {
                NewDividePage();
                D.LineCounter = 1;
                right = false;
            } else {
                CellPos headings{r8, 6};
                CopyDivideBlock(headings, CellBlock{8, 1, 10, 26}, 0);
                // The right half gets the same room as the left one. With a count of 1 and a limit
                // of 30, source rows 11 to 40 go left and 41 to 70 right.
                D.LineCounter = c0;
                paste = CellPos{r8 + 3, 6};
                right = true;
            }
        }
        books_.CloseDivideBook(0, QString());
    }
}

}  // namespace excel
