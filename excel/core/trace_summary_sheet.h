// The Trace Summary sheet (kind 2): one table row per trace of the job.
#pragma once

#include "excel/core/sheet_writer.h"

namespace excel {

class TraceSummarySheet : public SheetWriter {
public:
    explicit TraceSummarySheet(const SheetContext& context);
    // Saved as the link's next work workbook; n is not used.
    std::int16_t Write(std::int16_t n, std::int16_t wave) override;

private:
    std::int16_t WriteTraceSummaryRows(std::int16_t wave, std::int16_t first, std::int16_t last);
    std::int16_t WriteTraceSummaryHeaderCells(std::int16_t wave);
};

}  // namespace excel
