// The printed Trace Summary report: one row per analysed trace of the job
// (file name, wavelength, range, pulse width, IOR, averages, date, fibre
// length, total loss and total return loss) over the full page width, with
// the page header and the column headings on every page.
#pragma once

#include <cstdint>

namespace reportrun {

class ReportPage;

// Prints all rows of the report state's Trace Summary list, then empties the
// list. An empty list prints nothing; a cancel before a page stops the
// report and keeps the list. The header is the report wave's. Returns 0.
std::int16_t PrintTraceSummaryReport(ReportPage& page, std::int16_t wave);
// Title, output date, separator and the cable line.
void PrintTraceSummaryHeader(ReportPage& page, std::int16_t wave);
// The column headings and rows first..last (counted from 1) until the page
// is full. Returns the last row printed when the page filled, last + 1 when
// every row was printed.
std::int32_t PrintTraceSummaryRows(ReportPage& page, std::int32_t first, std::int32_t last);

}  // namespace reportrun
