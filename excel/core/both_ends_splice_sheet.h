// The Both Ends Measurement Splice Loss sheet (kind 6): one work workbook per
// splice of the list, every fibre's A->B, B->A and average splice loss at
// that splice, then the Average, Min and Max rows.
#pragma once

#include "excel/core/sheet_writer.h"

namespace excel {

class BothEndsSpliceSheet : public SheetWriter {
public:
    explicit BothEndsSpliceSheet(const SheetContext& context);
    // Saved as work workbooks 1, 2, ... (one without splices); n is not used.
    std::int16_t Write(std::int16_t n, std::int16_t wave) override;

private:
    void WriteBothEndsMeasSpliceLossHeaderCells(std::int16_t wave, int splice);
    void WriteBothEndsMeasSpliceLossTableCells(int first, int last, int splice);
    void DeleteBothEndsMeasSpliceLossTable();
};

}  // namespace excel
