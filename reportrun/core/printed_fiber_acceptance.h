// The printed Fiber Acceptance report of one wavelength: one row per fibre
// (end-to-end losses, their average and difference, length, loss per
// distance and the non-connector event averages), centred between the
// margins, followed by the Average, Min and Max rows. Values beyond the
// wavelength's warning limits print bold.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace report {
struct FiberAcceptanceRow;
struct WarningSetting;
}  // namespace report

namespace reportrun {

class ReportPage;

class PrintFiberAcceptance {
public:
    static constexpr int kColumns = 10;

    // The report of the wave's wavelength (slot 0..3).
    PrintFiberAcceptance(ReportPage& page, std::int16_t wave) : page_(page), wave_(wave) {}

    // The whole report; clears the rows. Returns 0.
    std::int16_t PrintFiberAcceptanceReport();

    // The font fitted to a sample row, the column widths, the line height and
    // the table's edges, centred on the page.
    void SetupFiberAcceptanceColumns();
    void PrintFiberAcceptanceHeader();
    void PrintFiberAcceptanceHeadings();
    void PrintFiberAcceptanceGroupHeadings();
    // Rows first..last until the page is full: the last row printed, or
    // last + 1 when all were printed.
    std::int32_t PrintFiberAcceptanceRows(std::int32_t first, std::int32_t last);
    // Moves down one line; true when three more lines still fit.
    bool HasRoomForFiberAcceptanceStats();
    void PrintFiberAcceptanceStatRows();
    // The rules between the columns from y1 to y2.
    void DrawFiberAcceptanceColumnLines(std::int32_t y1, std::int32_t y2);

    // --- Layout, from SetupFiberAcceptanceColumns ---
    float FontSize = 10.0f;
    // Group widths (columns 2-5, 6-7, 8-10), then the ten column widths.
    std::array<std::int32_t, 13> Widths{};
    std::int32_t LineHeight = 0;
    std::int32_t LeftEdge = 0;
    std::int32_t RightEdge = 0;

    std::int32_t ColumnWidth(int k) const { return Widths[static_cast<std::size_t>(2 + k)]; }  // k = 1..10
    std::int32_t ColumnLeft(int k) const;

    static const std::array<QString, kColumns>& ColumnSamples();

private:
    // Queues the cells of one row at ReportCurY.
    void QueueRow(const report::FiberAcceptanceRow& row, const report::WarningSetting& warning);
    void FullRule();

    ReportPage& page_;
    std::int16_t wave_;
};

// PrintFiberAcceptance(page, wave).PrintFiberAcceptanceReport().
std::int16_t PrintFiberAcceptanceReport(ReportPage& page, std::int16_t wave);

}  // namespace reportrun
