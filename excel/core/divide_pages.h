// The page model of the report sheet and the copies of the work sheets'
// tables onto its pages: each page begun by a manual page break, a further
// report workbook begun when the sheet grows past kDivideRowLimit.
#pragma once

#include <QString>
#include <cstdint>

#include "excel/core/divide_state.h"
#include "excel/core/job_progress.h"

namespace report {
class ReportState;
}

namespace excel {

class DivideBooks;
class SheetOps;

class DividePages {
public:
    // Everything given outlives the pages; of the link only the instance
    // (its clipboard) is used.
    DividePages(SheetOps& sheets, const report::ReportState& state, JobProgress& progress, DivideState& d,
                DivideBooks& books);

    // --- Page model ---
    // From the report sheet (flag not 0) or the source sheet.
    void CalcDividePageHeight(std::int16_t reportSheet);
    // Opens a work workbook as the source and takes the page height from it.
    void OpenTableSource(const QString& file);
    void SetSpecialRowHeight(const CellPos& position);
    void NewDividePage();
    std::int16_t HeaderFitsOnPage(double row) const;

    // --- Copies ---
    // Copies the source rows of the block from column A (mode 0: to Z; -1:
    // to the block's last column; 1: nothing) to the report cell; the
    // position's row moves under the pasted rows.
    void CopyDivideBlock(CellPos& position, const CellBlock& block, std::int16_t mode);
    void CopyDivideHeader(CellPos& position, const CellBlock& block, std::int16_t mode);
    // The header block, then the source rows that fit the page (the result
    // of ScanDivideRows), copied at the report's next row, which moves under
    // them.
    void CopyHeaderAtDst(const CellBlock& header);
    std::int16_t CopyRowsAtDst(CellPos& source);
    // The source range of the block pasted at the report cell (row, column);
    // a failed paste is passed over.
    void PasteDivideRange(const CellBlock& source, double row, double column);
    // 0 content, 1 end (the position steps back a row), 2 last row.
    std::int16_t GetDivideRowState(CellPos& position, std::int16_t& counter);
    // 1 when the page is full, 0 when the table ended.
    std::int16_t ScanDivideRows(CellPos& source, CellBlock& block, std::int16_t& counter);

    // --- Tables of each kind ---
    // The graph-row offset before the first table (GraphPageState 2).
    void ApplyGraphRowOffset(bool twoWay);
    void CopyPlainTable(const QString& file);
    void CopyBothEndsTables();
    void CopyEventTableList();
    void CopyEventTableTwoWay(int group);
    void CopySpliceReportTables(int wave);
    void DeleteEmptyEventHalves(const CellPos& source);
    // On a further page an Event Table header loses the ten rows above its
    // last three, the trace information.
    void DeleteEventTraceInfo();
    // The rows of an Event Table page under its header; true when the table
    // goes on, on a new page.
    bool CopyEventPageRows(CellPos& source);
    // Opens an Event Table work sheet and finds its header block and first
    // table row; gives the header's rows to column Z.
    CellBlock OpenEventTableSheet(const QString& file, CellPos& source);

private:
    SheetOps& sheets_;
    const report::ReportState& state_;
    JobProgress& progress_;
    DivideState& D;
    DivideBooks& books_;
};

}  // namespace excel
