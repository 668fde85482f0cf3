// The writer of one report kind's sheet: it fills a copy of the template's
// sheet of its kind from the report state for the report wave it is given
// and saves it alone as a work workbook of the job's work folder. The
// workbook writer factory (excel_reports.h) chooses the writer by the job's
// kind; each kind's writer lives in its own <kind>_sheet.cpp. The writers
// work on a SheetContext: they ask the job's JobProgress whether to stop and
// show their count in its progress window.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "excel/core/sheet_context.h"

namespace report {
class ReportState;
struct WarningSetting;
}  // namespace report

namespace excel {

class SheetWriter {
public:
    // sheet: the name of the kind's sheet in the template.
    SheetWriter(const SheetContext& context, const char* sheet);
    virtual ~SheetWriter() = default;

    // The kind's work workbook of the report wave (slot 0..3 of the
    // wavelength); kinds 1 and 7 number theirs with n. kTrue when saved,
    // kFalse when stopped or failed.
    virtual std::int16_t Write(std::int16_t n, std::int16_t wave) = 0;
    // kTrue when the template has the kind's sheet.
    std::int16_t CheckTemplate();

    ExcelLink& Link;
    report::ReportState& State;
    JobProgress& Progress;
    const QString Sheet;

protected:
    bool IsCancelled() const { return Progress.Cancelled(); }
    // Opens the template's copy of the kind's sheet; kTrue when open.
    std::int16_t OpenTemplateSheet();
    // Work workbook n of the wave's wavelength.
    QString WorkFile(std::int16_t wave, std::int16_t n);
    // The job's next counted work workbook of the wave's wavelength: the
    // kinds that number theirs by the job's count.
    QString CountedWorkFile(std::int16_t wave);
    // Saves the sheet alone as work workbook n of the wave's wavelength.
    std::int16_t SaveSheetAs(std::int16_t wave, std::int16_t n);
    // Saves the sheet alone as file, a counted work workbook: the job's
    // count moves on by one, saved or not.
    std::int16_t SaveCountedSheetAs(const QString& file);
    // Blanks the cell `columns` to the right of the named cell.
    void BlankRightOf(const QString& cell, int columns);
    // The warning limits of a report wavelength 1..3; none for another number.
    report::WarningSetting Warning(int waveNo) const;
    // The report date (days since 30 December 1899) as the report's date text.
    QString DateText(double date) const;
    QString ReportDateText(const std::array<std::int16_t, 4>& parts) const;
    QString Dist8(double distance, bool withUnit) const;
    // The template's label of the item chosen as fibre name (sheet
    // "Template", rows 4 to 12).
    QString GetFiberNameItemText() const;
};

}  // namespace excel
