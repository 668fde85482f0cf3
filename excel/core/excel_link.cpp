#include "excel/core/excel_link.h"

namespace excel {

ExcelLink::ExcelLink(ExcelServices services) : Services(std::move(services)) {}

// ---- Instance

std::int16_t ExcelLink::IsExcelAvailable() {
    if (ExistExcelRegistry() != kTrue) return kFalse;
    return CreateExcelCheckVersion();
}

// The workbook component is part of the program: there is nothing to look up.
std::int16_t ExcelLink::ExistExcelRegistry() const { return kTrue; }

std::int16_t ExcelLink::CreateExcelCheckVersion() {
    Sheets.ExcelApp = std::make_unique<workbook::Application>();
    if (GetExcelVersion() != 7) return kTrue;
    // A version 7 is refused: quit it as the job's end does.
    Sheets.QuitApp();
    return kFalse;
}

std::int16_t ExcelLink::GetExcelVersion() const {
    if (!Sheets.ExcelApp) return 0;
    for (const QChar c : Sheets.ExcelApp->Version())
        if (c.isDigit()) return static_cast<std::int16_t>(c.digitValue());
    return 0;
}

// ---- Job start and end

std::int16_t ExcelLink::ExcelOutputStart() {
    if (!Sheets.ExcelApp) Sheets.ExcelApp = std::make_unique<workbook::Application>();
    Sheets.SetAlerts(false);
    Sheets.BeginJobBooks(Services.TemplateReadOnce ? &Template : nullptr, Services.WorkBooksInMemory);
    Folder.KeepResultBooks = Services.WorkBooksInMemory;
    if (!Folder.Begin()) {
        Sheets.CloseWorkbook();
        Messages.Show(Messages.Res(6914), BoxButtons::OK, BoxIcon::Warning);
        return kFalse;
    }
    return kTrue;
}

// The work folder goes also when the instance was already ended (every
// work workbook's save ends it): a job never leaves its files behind.
void ExcelLink::ExcelOutputEnd() {
    Sheets.QuitApp();
    Sheets.EndJobBooks();
    Folder.Remove();
}

}  // namespace excel
