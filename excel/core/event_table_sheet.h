// The Event Table sheet (kind 7): the trace blocks A and B of one wavelength
// with their information cells and event rows; block 0 (A) the trace of
// the report wave, block 1 (B) that of the wave + 4.
#pragma once

#include "excel/core/sheet_writer.h"

namespace excel {

class EventTableSheet : public SheetWriter {
public:
    explicit EventTableSheet(const SheetContext& context);
    // Saved as work workbook n.
    std::int16_t Write(std::int16_t n, std::int16_t wave) override;

private:
    void WriteEventTableHeaderCells(std::int16_t wave);
    void WriteEventTableTraceInfoCells(std::int16_t wave, int block);
    std::int16_t WriteEventTableRows(std::int16_t wave, int block, std::int16_t first, std::int16_t last);
    static std::array<QString, 17> GetEventTableInfoCellNames(int block);
    static std::array<QString, 4> GetEventTableTableCellNames(int block);
};

}  // namespace excel
