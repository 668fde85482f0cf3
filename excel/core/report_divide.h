// The assembly of the report workbooks: the work workbooks of a report job
// (one per report sheet, written by the sheet writers) and its trace graphs
// are put together page by page on the template sheet of the report kind,
// each page begun by a manual page break, and a further report workbook is
// begun each time the sheet grows past row 10000. The report workbooks stay
// in the work folder, where the link's CopyResultFiles finds them.
//
// report_divide.cpp: entry points, set-up, work-file lists, the order of
// work per kind, opening, naming, closing and division of the workbooks.
// report_divide_pages.cpp: the page model and the table copies.
// report_divide_pictures.cpp: the picture layouts and placement.
// report_divide_splice_chunks.cpp: the column chunks of the splice-loss
// summaries.
//
// Flags and results are 16-bit: -1 true or success, 0 false or failure.
// Rows and columns are counted from 1 and held as doubles.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "excel/core/job_progress.h"
#include "platform/workbook/workbook.h"

namespace report {
class ReportState;
}

namespace excel {

class ExcelLink;

struct CellPos {
    double Row = 1;
    double Column = 1;
};

struct CellBlock {
    double FirstRow = 1;
    double FirstColumn = 1;
    double LastRow = 1;
    double LastColumn = 1;
};

// A picture slot of a page, in millimetres from the page's top-left corner.
struct PictureSlot {
    double Top = 0;
    double Left = 0;
    double Bottom = 0;
    double Right = 0;
};

// The constants of one report kind.
struct DivideKindConstants {
    const char* SheetName;
    int HeaderRows;     // header block rows 1..HeaderRows (0: none)
    int HeaderColumns;  // header block columns 1..HeaderColumns
    int RowsPerPage;
    int LineLimit;  // 0: not used
    int FirstBlankMode;
    int SpecialRowOffset;
};

// By report kind 0..7.
inline constexpr std::array<DivideKindConstants, 8> kDivideKinds{{
    {"WaveOnly", 0, 0, 50, 0, 0, 1},
    {"BothEndsMeasurement", 8, 14, 43, 42, 1, 7},
    {"TraceSummary", 6, 12, 45, 39, 0, 5},
    {"FiberAcceptance", 8, 12, 44, 36, 1, 7},
    {"B-SpliceLossSummary", 6, 15, 45, 28, 0, 1},
    {"SpliceLossSummary", 6, 15, 45, 28, 0, 1},
    {"B-SpliceLossReport", 10, 11, 45, 35, 1, 9},
    {"EventTable", 17, 17, 45, 27, 0, 16},
}};

// Data columns of one splice-summary chunk at most.
inline constexpr int kSpliceChunkWidth = 7;
// A page that would begin past this row begins a further report workbook.
inline constexpr double kDivideRowLimit = 10000;
// Millimetres per point of the picture layouts.
inline constexpr double kMmPerPoint = 0.35;
// The slots a picture layout holds at most.
inline constexpr int kMaxPictureSlots = 10;

// The assembly state; it lives from one call to the next.
struct DivideState {
    // The work workbook being read and its active sheet; the report
    // workbook being built and its only sheet.
    std::optional<workbook::Workbook> SrcBook;
    std::optional<workbook::Worksheet> SrcSheet;
    std::optional<workbook::Workbook> DstBook;
    std::optional<workbook::Worksheet> DstSheet;

    std::int16_t DivideKind = 0;
    QString DivideSheetName;
    QString TemplatePath;
    QString OutBookName;
    // Number of the next report workbook's name; 1: the unnumbered name.
    std::int16_t OutBookNo = 1;
    // The work workbooks and graphs of the call; entry i - 1 is file i.
    std::vector<QString> TableFiles;
    int TableFileCount = 0;
    std::vector<QString> MetaFiles;
    int MetaFileCount = 0;

    std::int16_t PicsPerPage = 1;      // 1, 2, 3, 4, 6 or 8
    std::int16_t DivideWaveCount = 1;  // at least 1
    // 1 graphs and tables, 2 tables only, 3 graphs only, 0 nothing.
    std::int16_t ContentMode = 0;
    // 2: the last graph page is partly filled and the tables start under
    // its pictures.
    std::int16_t GraphPageState = 0;
    std::int16_t BreakAfterGraphs = 1;

    double DstRow = 1;
    double DstCol = 1;
    double SrcRow = 1;
    double SrcCol = 1;
    CellBlock HeaderBlock;
    std::int16_t RowsPerPage = 45;
    std::int16_t LineLimit = 0;
    std::int16_t LineCounter = 1;
    std::int16_t FirstBlankMode = 0;
    std::int16_t BlankState = 0;
    // Rows by which trimmed repeated headers have shortened pages.
    std::int16_t RowShift = 0;
    // -1 when the table header just placed began a page.
    std::int16_t NewTablePage = 0;
    std::int16_t DividePageNo = 1;
    // Points.
    std::int16_t PageHeight = 0;
    std::int16_t BaseRowHeight = 0;
    std::int16_t SpecialRowHeight = 0;
    // The row of a page (from 1) that has the special height.
    std::int16_t SpecialRowOffset = 1;

    // Picture layout: slots in filling order (SlotCount of them), slot 1's
    // width in millimetres, the size factors, and the index (from 1) of the
    // next picture of the report sheet.
    std::array<PictureSlot, kMaxPictureSlots> PictureSlots{};
    std::int16_t SlotCount = 0;
    double SlotWidth = 0;
    double PicHeightFactor = 1;
    double PicWidthFactor = 1;
    std::int16_t PicIndex = 1;

    // Splice-summary chunks: rows and columns of the last chunk found; -1
    // when no further chunk fits on the page.
    std::int16_t ChunkRows = 0;
    std::int16_t ChunkColumns = 0;
    std::int16_t PageFullFlag = 0;

    // Rows by which an Event Table work sheet's table begins above row 18
    // (its first event row is the row of its block A origin cell).
    std::int16_t EventHeaderShift = 0;
};

class ReportDivide {
public:
    // The job's cancel test (none by default) outlives the assembly.
    ReportDivide(ExcelLink& link, report::ReportState& state, JobProgress& progress = NoJobProgress::Instance());

    ExcelLink& Link;
    report::ReportState& State;
    JobProgress& Progress;

    DivideState D;

    // --- Entry points, workbooks and work files ---
    // Assembles the report workbook(s) of the work files now in the work
    // folder, then removes the work files; -1 done (also after a cancel seen
    // midway), 0 failed or cancelled at the start.
    std::int16_t ExecReportDivideExcel(std::int16_t kind);
    // The next report workbook gets the unnumbered name.
    void ResetDivideFileNo();
    std::int16_t InitDivideJob();
    void ListDivideWorkFiles();
    // The kind's constants, template sheet and sequence; -1 / 0.
    std::int16_t AssembleDivideKind();
    // report 1: the report workbook (the template reduced to the sheet);
    // otherwise a work workbook as source.
    std::int16_t OpenDivideBook(std::int16_t report, const QString& path, const QString& sheetName);
    void DeleteOtherDivideSheets(const QString& sheetName);
    std::int16_t CloseDivideBook(std::int16_t report, const QString& name);
    // The report workbook's path in the work folder for the output path the
    // user chose; counts OutBookNo on.
    QString MakeDivideBookName(const QString& outPath);
    // Saves the report workbook and goes on in a further one; when it cannot
    // be saved the assembly ends there and the call gives 0.
    void StartNextDivideBook();
    // The work file i (from 1) of the lists; empty outside them.
    QString TableFile(int i) const;
    QString MetaFile(int i) const;

    // --- Pages and table copies ---
    // From the report sheet (flag not 0) or the source sheet.
    void CalcDividePageHeight(std::int16_t reportSheet);
    // Opens a work workbook as the source and takes the page height from it.
    void OpenTableSource(const QString& file);
    void SetSpecialRowHeight(const CellPos& position);
    void NewDividePage();
    std::int16_t HeaderFitsOnPage(double row) const;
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

    // --- Pictures ---
    void SetDividePictureLayout(std::int16_t n);
    // Places the graph at slot s (from 1) of the current page; false when
    // cancelled.
    bool PlaceDividePicture(const QString& path, int slot);
    void PlaceAllPictures(bool graphPageState);
    void PlaceWavePictures(std::int16_t wave);
    void PlaceGroupPictures(std::int16_t group);

    // --- Splice-summary column chunks ---
    void CopySpliceTable(std::int16_t wave);
    // 0, 2, 3, 4 or 5.
    std::int16_t FindSpliceChunk(CellPos& position, CellBlock& chunk, std::int16_t& counter);

    // Processes pending events; true when cancelled.
    bool IsCancelled() const { return Progress.Cancelled(); }
    workbook::Worksheet& Src() { return *D.SrcSheet; }
    workbook::Worksheet& Dst() { return *D.DstSheet; }

private:
    // Alerts and screen updating back on for the open workbooks' application.
    void RestoreAlerts();
    void ReleaseDivideBooks();
};

}  // namespace excel
