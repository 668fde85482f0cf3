// The Both Ends Measurement sheet (kind 1): the events of the fibre of the
// report wave, its A->B and B->A traces side by side along the combined
// trace, with the column averages and the totals.
#pragma once

#include "excel/core/sheet_writer.h"
#include "report/core/report_tables.h"

namespace excel {

class BothEndsSheet : public SheetWriter {
public:
    explicit BothEndsSheet(const SheetContext& context);
    // Saved as work workbook n.
    std::int16_t Write(std::int16_t n, std::int16_t wave) override;

private:
    void WriteBothEndsMeasHeaderCells(std::int16_t wave);
    void WriteBothEndsMeasTableCells(std::int16_t wave);
    // One direction's five cells (direction 1 A->B, 2 B->A) of table row
    // `row` from (r, c); c is left after the last cell.
    void WriteBothEndsMeasRowCells(int direction, const report::BothEndsMeasTable& table, int row, double r, double& c,
                                   const report::WarningSetting& warning);
    void WriteBothEndsMeasDirectionHeadings(std::int16_t wave, int direction, const report::BothEndsMeasTable& table);
};

}  // namespace excel
