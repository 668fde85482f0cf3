// What the report wizard asks of the workbook link: its checks before a
// workbook report and its start-up clean-up. NoWorkbookChecks stands in
// until the link is attached: workbook reports are then not available.
#pragma once

namespace report {

class WorkbookChecks {
public:
    virtual ~WorkbookChecks() = default;
    virtual bool IsExcelAvailable() = 0;
    virtual bool ExistTemplateFile() = 0;
    virtual bool CheckTemplateFile() = 0;
    // Removes the work folders earlier runs left; warn: show warnings.
    virtual void DeleteOldWorkFolders(bool warn) = 0;
};

class NoWorkbookChecks : public WorkbookChecks {
public:
    bool IsExcelAvailable() override { return false; }
    bool ExistTemplateFile() override { return false; }
    bool CheckTemplateFile() override { return false; }
    void DeleteOldWorkFolders(bool) override {}
    static NoWorkbookChecks& Instance() {
        static NoWorkbookChecks none;
        return none;
    }
};

}  // namespace report
