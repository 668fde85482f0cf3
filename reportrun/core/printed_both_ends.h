// The printed Both Ends Measurement report: for the fibre and wavelength of
// the report's slot, the events of the A->B trace and of the B->A trace side
// by side, one line per event of the combined both-ends trace, with the
// combined splice loss, then the column averages and the total losses.
#pragma once

#include <array>
#include <cstdint>

namespace report {
struct BothEndsMeasTable;
}

namespace reportrun {

class ReportPage;

// The column set at 9 pt. Index 1..7: event number, type, position, splice
// loss, fibre loss, return loss, average splice loss; a table line is column
// 1, columns 2..6 for A->B, columns 2..6 for B->A, then column 7.
struct BothEndsMeasColumns {
    std::array<std::int32_t, 8> Width{};
    std::int32_t LineHeight = 0;
    std::int32_t Left = 0;   // xL
    std::int32_t Right = 0;  // xR
    // Start of the A->B (group 0) or B->A (group 1) columns 2..6.
    std::int32_t GroupX(int group) const;
    // Right edge of column 2..6 within a group.
    std::int32_t ColumnEnd(int group, int column) const;
};

// The report of the slot (0..2: A->B there, B->A at slot + 4); 0.
std::int16_t PrintBothEndsMeasReport(ReportPage& page, std::int16_t slot);

BothEndsMeasColumns InitBothEndsMeasColumns(ReportPage& page);
// True when a page header, the fibre block, the headings and a row would not
// fit below the current y.
bool IsBothEndsMeasBlockOver(ReportPage& page, const BothEndsMeasColumns& cols);
void PrintBothEndsMeasPageHeader(ReportPage& page, std::int16_t slot);
void PrintBothEndsMeasFiberName(ReportPage& page, std::int16_t slot);
void PrintBothEndsMeasFiberBlock(ReportPage& page, std::int16_t slot, const BothEndsMeasColumns& cols);
void PrintBothEndsMeasFileNames(ReportPage& page, std::int16_t slot);
void PrintBothEndsMeasDirections(ReportPage& page, std::int16_t slot);
// The two heading lines from the current y; y is not advanced.
void PrintBothEndsMeasHeadings(ReportPage& page, std::int16_t slot, const BothEndsMeasColumns& cols);
// Headings and rows from row on until the page is full; row comes back as
// the first row not printed.
void PrintBothEndsMeasRows(ReportPage& page, std::int16_t slot, std::int32_t& row,
                           const report::BothEndsMeasTable& table, const BothEndsMeasColumns& cols);
// True when the page is full after the row.
bool PrintBothEndsMeasRow(ReportPage& page, const report::BothEndsMeasTable& table, std::int32_t row,
                          const BothEndsMeasColumns& cols);
void PrintBothEndsMeasTotals(ReportPage& page, std::int16_t slot, const report::BothEndsMeasTable& table,
                             const BothEndsMeasColumns& cols);

}  // namespace reportrun
