// The splice-loss summary sheets of one wavelength, A->B (kind 5) and both
// ends (kind 4): one row per fibre, one column per splice, all splices in one
// sheet. Fibre rows are inserted below the first, splice columns to the right
// of the first; the statistic rows Average, Min and Max follow the table.
// One writer serves both kinds; the sheet description picks the sheet,
// names, rows and the kind's differences.
#pragma once

#include "excel/core/sheet_writer.h"

namespace excel {

class SpliceSummarySheet : public SheetWriter {
public:
    // The both-ends sheet (kind 4) when bothEnds, else the A->B one (kind 5).
    SpliceSummarySheet(const SheetContext& context, bool bothEnds);
    // Saved as the link's next work workbook; n is not used.
    std::int16_t Write(std::int16_t n, std::int16_t wave) override;

private:
    struct Layout;
    static const Layout& SpliceLossSummarySheet();
    static const Layout& BothEndsMeasSpliceLossSummarySheet();
    const Layout& layout_;

    std::int16_t ExcelOutSpliceSummary(const Layout& sheet, std::int16_t wave);
    void WriteSpliceLossSummaryHeaderCells(const Layout& sheet, std::int16_t wave);
    // The table of n fibre rows; false when it stopped on a cancel.
    bool WriteSpliceLossSummaryTable(const Layout& sheet, std::int16_t wave, std::int16_t n);
};

}  // namespace excel
