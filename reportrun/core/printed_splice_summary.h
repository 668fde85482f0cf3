// The printed splice-loss summaries of one wavelength: one row per fibre and
// one column per splice of the reference fibre, in column groups of at most
// ten splices; the group holding the last splice adds the AVG, Min, Max and
// loss columns, and each group ends with the Average, Min and Max rows.
// One layout serves the A->B summary and the both-ends summary; they differ
// in their rows, title, label line, third heading line, loss headings and
// the room the statistic rows need.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "report/core/report_rows.h"

namespace report {
struct ReportHeader;
}

namespace reportrun {

class ReportPage;

// A row of either summary: the both-ends summary fills DistanceB as well.
struct SpliceSummaryRow : report::SpliceSummaryFields {
    report::ColumnValues DistanceA{};
    report::ColumnValues DistanceB{};
};

// The row of either summary in the shared form.
SpliceSummaryRow ToSpliceSummaryRow(const report::SpliceLossSummaryRow& r);
SpliceSummaryRow ToSpliceSummaryRow(const report::BothEndsMeasSpliceLossSummaryRow& r);

class SpliceSummaryReport {
public:
    // bothEnds: the Both Ends Measurement variant; the report of the wave
    // (slot 0..3).
    SpliceSummaryReport(ReportPage& page, bool bothEnds, std::int16_t wave);

    // The whole table of the wave's wavelength; 0.
    std::int16_t Print();

    // --- The layout's operations ---
    void SetupColumns();
    void PrintHeader(bool withLabel);
    void PrintLabel(const report::ReportHeader& header);
    void PrintHeadings(int first, int last);
    // Rows first..lastRow of the group until the page is full; the row after
    // the last one printed.
    std::int32_t PrintRows(int first, int last, std::int32_t firstRow, std::int32_t lastRow);
    bool HasRoomForStats() const;
    void PrintStatRows(int first, int last);
    void DrawColumnLines(std::int32_t top, std::int32_t bottom, int first, int last);

    // The layout state.
    float FontSize = 10.0f;
    std::int32_t W0 = 0, W1 = 0, W2 = 0, W3 = 0;
    std::int32_t LineHeight = 0;
    std::int32_t Left = 0;

private:
    std::int16_t RowCount() const;
    std::int16_t SpliceCount() const;
    SpliceSummaryRow Row(int n) const;
    // Average, Min, Max.
    std::array<SpliceSummaryRow, 3> StatRows(std::int16_t& waveNo) const;
    bool HasStats(int last) const { return last == SpliceCount() - 1; }
    std::int32_t RightEdge(int first, int last) const;
    // Queues the fibre name (cut to W0) and the cells of a row; stat is -1
    // for a fibre row, else the statistic row 0..2 whose diagonal cell prints.
    void QueueRow(const SpliceSummaryRow& row, int stat, std::int16_t waveNo, int first, int last);
    // Height that a following group's headings, the rows of the block and
    // its statistic rows take below the current y.
    std::int32_t NextGroupHeight(std::int32_t rows) const;

    ReportPage& page_;
    bool bothEnds_;
    std::int16_t wave_;
};

// Kind 5 and kind 4 of the dispatch, for the wave; 0.
std::int16_t PrintSpliceLossSummaryReport(ReportPage& page, std::int16_t wave);
std::int16_t PrintBothEndsMeasSpliceLossSummaryReport(ReportPage& page, std::int16_t wave);

}  // namespace reportrun
