// What the assembly of the report workbooks shares among its parts: cell
// positions and blocks, the picture slots, the constants of each report kind
// and the assembly state that lives from one call to the next.
//
// Flags and results are 16-bit: -1 true or success, 0 false or failure.
// Rows and columns are counted from 1 and held as doubles.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/workbook/workbook.h"

namespace excel {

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
    // The row of a page (from 1) that has the special height, and the number
    // of rows from it that have it (the two heading rows of kind 1).
    std::int16_t SpecialRowOffset = 1;
    std::int16_t SpecialRowCount = 1;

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

    // The work file i (from 1) of the lists; empty outside them.
    QString TableFile(int i) const {
        return i >= 1 && i <= static_cast<int>(TableFiles.size()) ? TableFiles[static_cast<std::size_t>(i - 1)]
                                                                  : QString();
    }
    QString MetaFile(int i) const {
        return i >= 1 && i <= static_cast<int>(MetaFiles.size()) ? MetaFiles[static_cast<std::size_t>(i - 1)]
                                                                 : QString();
    }
    workbook::Worksheet& Src() { return *SrcSheet; }
    workbook::Worksheet& Dst() { return *DstSheet; }
};

}  // namespace excel
