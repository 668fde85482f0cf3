// The printed Event Table report: for the trace of the report's slot (left
// half) and, with both directions, the trace of that slot + 4 (right half),
// a block of measurement information on the first page and the table of the
// events beyond the fibre start, over as many pages as it takes.
#pragma once

#include <QString>
#include <cstdint>

namespace reportrun {

class ReportPage;

inline constexpr int kLeftSide = 0;
inline constexpr int kRightSide = 1;

// The whole report of the slot (0..3) and its partner slot + 4; returns early
// when CancelFlag is 1 before a page.
void PrintEventTableReport(ReportPage& page, std::int16_t slot);
// True when the page must be ended before the next pass: the header, the
// information block (until printed) and two heading and two row lines would
// not fit.
bool CheckEventTableSpace(ReportPage& page, bool infoPrinted);
// Title, output date, separator and the cable line (two with paired fibres)
// of the slot's report.
void PrintEventTableHeader(ReportPage& page, std::int16_t slot);
// The information block of the slot's trace in the half of the side.
void PrintEventTableTraceInfo(ReportPage& page, int side, int slot);
// Queues label, ":" at colonX and the value right after the colon.
void PrintLabelValue(ReportPage& page, const QString& label, const QString& value, std::int32_t colonX);
// Queues label, ":" at colonX, the value ending at valueEndX and the unit
// from there; value and unit in the weight given.
void PrintLabelValueUnit(ReportPage& page, const QString& label, const QString& value, const QString& unit,
                         std::int32_t colonX, std::int32_t valueEndX, bool bold);
// The table of the slot's trace in the half of the side from event index first to
// last, until the page is full. Returns the index of the next event to print
// (last + 1 when complete), 0 when first or last is negative. counter is the
// number of the next printed row.
std::int32_t PrintEventTableRows(ReportPage& page, int side, int slot, std::int32_t first, std::int32_t last,
                                 std::int32_t& counter);

}  // namespace reportrun
