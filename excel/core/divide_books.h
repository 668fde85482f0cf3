// The workbooks of the assembly: the report workbook being built (made from
// the template reduced to the kind's sheet), the work workbook being read,
// the report workbooks' names in the work folder and the division into a
// further report workbook.
#pragma once

#include <QString>
#include <cstdint>

#include "excel/core/divide_state.h"

namespace report {
class ReportState;
}

namespace excel {

class ExcelLink;

// Thrown by the division when the finished workbook could not be saved; its
// message is shown.
struct DivideBookNotSaved {};

class DivideBooks {
public:
    // The link, the state and the assembly state outlive the books.
    DivideBooks(ExcelLink& link, const report::ReportState& state, DivideState& d);

    // report 1: the report workbook (the template reduced to the sheet);
    // otherwise a work workbook as source.
    std::int16_t OpenDivideBook(std::int16_t report, const QString& path, const QString& sheetName);
    std::int16_t CloseDivideBook(std::int16_t report, const QString& name);
    // The report workbook's path in the work folder for the output path the
    // user chose; counts OutBookNo on.
    QString MakeDivideBookName(const QString& outPath);
    // Saves the report workbook and goes on in a further one; throws
    // DivideBookNotSaved when it cannot be saved.
    void StartNextDivideBook();
    // The open workbooks closed unsaved and forgotten.
    void ReleaseDivideBooks();

private:
    void DeleteOtherDivideSheets(const QString& sheetName);
    // Alerts and screen updating back on for the open workbooks' application.
    void RestoreAlerts();

    ExcelLink& link_;
    const report::ReportState& state_;
    DivideState& D;
};

}  // namespace excel
