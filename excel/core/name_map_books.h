// The two small workbooks an Excel job leaves beside its report workbook:
// Mapping.xlsx, the fibre-name to file-name table, and Error.xlsx, the files
// that failed by error kind. Each is filled from its template sheet, saved in
// the work folder and copied whole over the file beside the report.
#pragma once

#include <QString>
#include <cstdint>

#include "excel/core/sheet_context.h"
#include "reportrun/core/printed_name_table.h"

namespace reportrun {
class ReportJob;
}

namespace excel {

class NameMapBooks {
public:
    // The books go beside the job's report output file (ReportOutFile).
    NameMapBooks(const SheetContext& context, const reportrun::ReportJob& job);

    // -1 written; 0 on a cancel (nothing saved), when the template sheet
    // cannot be opened or the workbook cannot be saved or copied.
    std::int16_t ExcelOutFileNameMatchTable();
    std::int16_t ExcelOutErrorFileList();

    // Leaves the template's row 1; the table starts on row 2.
    void WriteFileNameMatchHeadings();
    // The lines from the next one to the last; false on a cancel.
    bool WriteFileNameMatchRows();
    // Line n (1-based) with its names in full.
    reportrun::FileNameMatchEntry GetFileNameMatchEntryFull(std::int32_t n) const;

    // The file `name` in the folder of the output file; empty when the
    // output file names no folder.
    static QString BesideOutFile(const QString& outFile, const QString& name);

private:
    bool Cancelled() const;
    // Saves the open sheet alone in the work folder and copies it to target.
    std::int16_t SaveAs(const QString& sheet, const QString& target);

    const SheetContext context_;
    const reportrun::ReportJob& job_;
    std::int32_t next_ = 1;
    double row_ = 1;
    QString lastName_;
};

}  // namespace excel
