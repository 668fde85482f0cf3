// The printed Both Ends Measurement Splice Loss report: for every splice of
// the reference fibre, pages of its own with each fibre's splice loss
// measured A->B, B->A and from the combined trace, then the Average, Min and
// Max rows; the table fills the left half of a page, then the right half.
#pragma once

#include <array>
#include <cstdint>

namespace reportrun {

class ReportPage;

// The column set of one half at 9 pt. Width index: 1 fibre name, 2 the
// splice-loss group (3 + 4), 3 A->B, 4 B->A, 5 average.
struct BothEndsMeasSpliceLossColumns {
    std::array<std::int32_t, 6> Width{};
    std::int32_t LineHeight = 0;
    std::int32_t Left = 0;
    std::int32_t Right = 0;
};

// Appends the statistics rows and prints the report of the wave (slot
// 0..2); 0.
std::int16_t PrintBothEndsMeasSpliceLossReport(ReportPage& page, std::int16_t wave);

// Page header of splice number spliceNo of the wave; headerOnly leaves out
// the site and distance lines. Remembers where the table starts.
void PrintBothEndsMeasSpliceLossHeader(ReportPage& page, std::int16_t wave, std::int32_t spliceNo, bool headerOnly,
                                       std::int32_t& tableTop);
void PrintBothEndsMeasSpliceNo(ReportPage& page, std::int32_t spliceNo);
// "Distance to Splice from Site A/B:" and the distance of splice column s.
void PrintBothEndsMeasSpliceDist(ReportPage& page, double distance, int site);
// leftHalf true: the left half of the page, else the right half.
BothEndsMeasSpliceLossColumns InitBothEndsMeasSpliceLossColumns(ReportPage& page, bool leftHalf);
// Headings and rows first..last of splice column s until the page is full;
// the first row not printed.
std::int32_t PrintBothEndsMeasSpliceLossRows(ReportPage& page, const BothEndsMeasSpliceLossColumns& cols,
                                             std::int32_t first, std::int32_t last, int s);
void DrawBothEndsMeasSpliceLossRules(ReportPage& page, const BothEndsMeasSpliceLossColumns& cols, std::int32_t top,
                                     std::int32_t bottom);

}  // namespace reportrun
