#include "excel/core/splice_chunks.h"

#include "excel/core/divide_books.h"
#include "excel/core/divide_pages.h"

namespace excel {

namespace {

constexpr double kHeadingRow = 7;
constexpr double kFirstTableRow = 10;
constexpr double kFirstDataColumn = 3;

// Results of FindSpliceChunk.
constexpr std::int16_t kChunkLastPageFull = 0;  // last columns, the page filled, nothing follows
constexpr std::int16_t kChunkPageFull = 2;      // more columns follow, the page filled
constexpr std::int16_t kChunkRowsEnded = 3;     // more columns follow, the rows ended
constexpr std::int16_t kChunkTableEnded = 4;    // last columns, the table ended
constexpr std::int16_t kChunkRowsFollow = 5;    // last columns, further rows follow

bool IsLastChunk(std::int16_t e) { return e == kChunkLastPageFull || e == kChunkTableEnded || e == kChunkRowsFollow; }

bool Blank(workbook::Worksheet& sheet, double row, double column) { return sheet.Cells(row, column).Text().isEmpty(); }

}  // namespace

SpliceChunks::SpliceChunks(JobProgress& progress, DivideState& d, DivideBooks& books, DividePages& pages)
    : progress_(progress), D(d), books_(books), pages_(pages) {}

void SpliceChunks::CopySpliceTable(std::int16_t wave) {
    const QString file = D.TableFile(wave);
    if (file.isEmpty()) return;
    books_.OpenDivideBook(0, file, QString());
    D.SrcCol = kFirstDataColumn;
    D.SrcRow = kFirstTableRow;
    D.BlankState = 1;
    bool continued = false;

    // Pastes the source rows r1..r2, columns c1..c2 at the report cell; an
    // empty range pastes nothing.
    const auto paste = [&](double r1, double c1, double r2, double c2, double row, double column) {
        if (r2 >= r1 && c2 >= c1) pages_.PasteDivideRange(CellBlock{r1, c1, r2, c2}, row, column);
    };
    const auto header = [&] {
        D.DstCol = 1;
        CellPos at{D.DstRow, D.DstCol};
        pages_.CopyDivideHeader(at, D.HeaderBlock, 0);
        D.DstRow = at.Row;
    };
    // The heading rows of the chunk's columns at DstRow (with the four
    // columns right of the splices for the last chunk) and the title of the
    // row titles; DstRow moves under them.
    const auto headings = [&](const CellBlock& k, bool last) {
        paste(kHeadingRow, k.FirstColumn, kHeadingRow + 2, k.LastColumn, D.DstRow, D.DstCol);
        if (last)
            paste(kHeadingRow, k.LastColumn + 1, kHeadingRow + 2, k.LastColumn + 4, D.DstRow,
                  D.DstCol + k.LastColumn - k.FirstColumn + 1);
        paste(kHeadingRow + 1, 2, kHeadingRow + 1, 2, D.DstRow + 1, 2);
        D.DstRow += 3;
    };
    // The closing rows under the chunk's table rows (with those of the
    // columns right of the splices for the last chunk), from DstRow.
    const auto closing = [&](const CellBlock& k, bool last) {
        paste(k.LastRow + 2, 1, k.LastRow + 6, 2, D.DstRow + 1, 1);
        D.DstRow += 4;
        D.DstCol += 1;
        paste(k.LastRow + 1, k.FirstColumn, k.LastRow + 4, k.FirstColumn + D.ChunkColumns - 1, D.DstRow - 4,
              D.DstCol - 1);
        D.LineCounter = static_cast<std::int16_t>(D.LineCounter + 4);
        if (last)
            paste(k.LastRow + 1, k.LastColumn + 1, k.LastRow + 4, k.LastColumn + 4, D.DstRow - 4,
                  D.DstCol + D.ChunkColumns - 1);
    };
    const auto beginsPage = [&] { return (static_cast<int>(D.DstRow) + D.RowShift) % D.RowsPerPage == 1; };

    std::int16_t e = 0;
    do {
        if (progress_.Cancelled()) break;
        if (!continued) header();
        D.DstCol = kFirstDataColumn;
        D.PageFullFlag = 0;
        CellPos source{D.SrcRow, D.SrcCol};
        CellBlock k;
        e = FindSpliceChunk(source, k, D.LineCounter);
        D.SrcRow = source.Row;
        D.SrcCol = source.Column;
        const bool last = IsLastChunk(e);
        // The chunk's rows stopped at the page limit on the table's last row:
        // its closing rows go to the next page.
        const bool endsAtLimit =
            e == kChunkLastPageFull || (e == kChunkPageFull && Blank(D.Src(), k.LastRow + 1, k.FirstColumn + 1));

        if (continued) D.DstRow += 1;  // an empty row between chunks
        headings(k, last);
        paste(k.FirstRow, k.FirstColumn, k.LastRow, k.LastColumn, D.DstRow, D.DstCol);
        D.DstRow += D.ChunkRows;
        if (last)
            paste(k.FirstRow, k.LastColumn + 1, k.LastRow, k.LastColumn + 5, D.DstRow - D.ChunkRows,
                  D.DstCol + k.LastColumn - k.FirstColumn + 1);
        paste(k.FirstRow, 1, k.LastRow, 2, D.DstRow - D.ChunkRows, 1);
        continued = true;

        if (e == kChunkRowsEnded || e == kChunkTableEnded) {
            closing(k, e == kChunkTableEnded);
            if (e == kChunkTableEnded) {
                D.LineCounter = 1;
                pages_.NewDividePage();
                e = 0;
                continued = false;
            }
        }
        if (D.PageFullFlag == -1) {
            D.LineCounter = 1;
            continued = false;
            if (!beginsPage()) pages_.NewDividePage();
        }
        if (endsAtLimit) {
            // Under the header of the next page: the chunk's headings and its
            // closing rows, then a page break.
            header();
            D.DstCol = kFirstDataColumn;
            headings(k, last);
            closing(k, last);
            D.LineCounter = 1;
            pages_.NewDividePage();
            continued = false;
        }
        if (e == kChunkRowsFollow) {
            D.SrcRow = k.LastRow + 1;
            D.SrcCol = kFirstDataColumn;
        }
    } while (e != 0);
    books_.CloseDivideBook(0, QString());
}

std::int16_t SpliceChunks::FindSpliceChunk(CellPos& position, CellBlock& chunk, std::int16_t& counter) {
    chunk.FirstRow = position.Row;
    chunk.FirstColumn = position.Column;

    // Columns: the chunk ends at the last splice column (a blank heading
    // right of it) or after seven columns.
    std::int16_t result = kChunkLastPageFull;
    double c = position.Column;
    std::int16_t scratchCounter = 0;
    CellPos scratch{kHeadingRow, c};
    std::int16_t state = pages_.GetDivideRowState(scratch, scratchCounter);
    while (state != 1) {
        if (c - chunk.FirstColumn + 1 >= kSpliceChunkWidth) {
            position.Column = c + 1;
            result = kChunkPageFull;
            break;
        }
        c += 1;
        scratch = CellPos{kHeadingRow, c};
        state = pages_.GetDivideRowState(scratch, scratchCounter);
    }
    chunk.LastColumn = c;
    D.ChunkColumns = static_cast<std::int16_t>(c - chunk.FirstColumn + 1);

    // Rows: down to the table's end or until the page is full.
    CellPos at{chunk.FirstRow, chunk.FirstColumn};
    std::int16_t n = counter;
    state = pages_.GetDivideRowState(at, n);
    while (state != 1) {
        if (D.LineLimit - 1 < n) break;
        at.Row += 1;
        n = static_cast<std::int16_t>(n + 1);
        state = pages_.GetDivideRowState(at, n);
    }
    if (state == 1) result = result == kChunkLastPageFull ? kChunkTableEnded : kChunkRowsEnded;
    D.ChunkRows = static_cast<std::int16_t>(at.Row - chunk.FirstRow + 1);
    chunk.LastRow = at.Row;
    counter = n;
    if (D.LineLimit < 2 * n + 5) D.PageFullFlag = -1;

    if (result == kChunkLastPageFull || result == kChunkTableEnded) {
        if (!Blank(D.Src(), at.Row + 1, kFirstDataColumn)) return kChunkRowsFollow;
        return result;
    }
    return result;
}

}  // namespace excel
