// The workbook reports as the program assembles them: the link to the
// workbook component over the program's settings file, templates folder,
// language and message boxes.
#pragma once

#include <memory>

#include "excel/core/excel_link.h"

namespace model {
class Workspace;
}

namespace excel {

class ExcelOutput {
public:
    explicit ExcelOutput(const model::Workspace& ws);

    ExcelLink Link;

    // The wizard's checks before a workbook report, true for -1.
    bool IsExcelAvailable() { return Link.IsExcelAvailable() == kTrue; }
    bool ExistTemplateFile() { return Link.ExistTemplateFile() == kTrue; }
    bool CheckTemplateFile() { return Link.CheckTemplateFile() == kTrue; }
    // The start-up's removal of the work folders earlier runs left.
    void DeleteOldWorkFolders(bool warn) { Link.DeleteOldWorkFolders(warn); }
};

// Message boxes of the link shown by platform::MsgBox.
int ShowExcelMessage(const QString& text, BoxButtons buttons, BoxIcon icon);

}  // namespace excel
