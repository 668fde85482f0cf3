// The Fiber Acceptance sheet (kind 3): one row per fibre of a wavelength,
// then the Average, Min and Max rows.
#pragma once

#include "excel/core/sheet_writer.h"
#include "report/core/report_rows.h"

namespace excel {

class FiberAcceptanceSheet : public SheetWriter {
public:
    explicit FiberAcceptanceSheet(const SheetContext& context);
    // Saved as the link's next work workbook; n is not used.
    std::int16_t Write(std::int16_t n, std::int16_t wave) override;

private:
    void WriteFiberAcceptanceHeader(std::int16_t wave);
    std::int16_t WriteFiberAcceptanceTable(std::int16_t wave, std::int16_t first, std::int16_t last);
    void SetFiberAcceptanceHeadingCell(const QString& name, const QString& text);
    // Average, Min, Max rows of the value texts LossAvg to LossAvgBtoA.
    std::array<std::array<QString, 9>, 3> BuildFiberAcceptanceStatTexts(
        const report::FiberAcceptanceStatRows& rows) const;
    QString FormatFiberAcceptanceLength(double value) const;
};

}  // namespace excel
