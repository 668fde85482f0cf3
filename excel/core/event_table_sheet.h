// The Event Table sheet (kind 7): the trace blocks A and B of one wavelength
// with their information cells and event rows; block 0 (A) the trace of
// ReportWaveNo, block 1 (B) that of ReportWaveNo + 4.
#pragma once

#include "excel/core/sheet_writer.h"

namespace excel {

class EventTableSheet : public SheetWriter {
public:
    explicit EventTableSheet(ExcelReports& reports);
    // Saved as work workbook n.
    std::int16_t Write(std::int16_t n) override;

private:
    void WriteEventTableHeaderCells();
    void WriteEventTableTraceInfoCells(int block);
    std::int16_t WriteEventTableRows(int block, std::int16_t first, std::int16_t last);
    static std::array<QString, 17> GetEventTableInfoCellNames(int block);
    static std::array<QString, 4> GetEventTableTableCellNames(int block);
};

}  // namespace excel
