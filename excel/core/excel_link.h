// The link to the workbook component for the report workbooks: it composes
// the instance's sheet and cell operations (sheet_ops.h), the job's work
// folder (work_folder.h) and the template check (template_check.h) over the
// program's services, and starts and ends a workbook job.
//
// Flags and results are 16-bit: -1 true or success, 0 false or failure.
#pragma once

#include <cstdint>

#include "excel/core/link_services.h"
#include "excel/core/sheet_ops.h"
#include "excel/core/template_check.h"
#include "excel/core/work_folder.h"

namespace excel {

class ExcelLink {
public:
    explicit ExcelLink(ExcelServices services = {});
    ExcelLink(const ExcelLink&) = delete;
    ExcelLink& operator=(const ExcelLink&) = delete;

    ExcelServices Services;
    LinkMessages Messages{Services};
    SheetOps Sheets{Messages};
    WorkFolder Folder{Services, Messages};
    TemplateCheck Template{Services, Sheets};

    // --- Instance ---
    std::int16_t IsExcelAvailable();
    std::int16_t ExistExcelRegistry() const;
    std::int16_t CreateExcelCheckVersion();
    std::int16_t GetExcelVersion() const;

    // --- Job start and end ---
    // The instance, alerts off, and a fresh work folder; 0 (after its
    // message) when the folder cannot be made.
    std::int16_t ExcelOutputStart();
    // The workbook closed, the instance ended and the work folder removed.
    void ExcelOutputEnd();
};

}  // namespace excel
