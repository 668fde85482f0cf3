// The report template: its path from the settings file and the check that
// it holds every report sheet with its defined cell names and the plain
// sheets (template_names.h lists them).
#pragma once

#include <QString>
#include <cstdint>

#include "excel/core/link_services.h"
#include "excel/core/template_names.h"

namespace excel {

class SheetOps;

class TemplateCheck : public TemplateLocation {
public:
    // The services and the sheet operations outlive the check.
    TemplateCheck(const ExcelServices& services, SheetOps& sheets);

    // The template's path: the key "FileName" of section "Template" (the
    // language's default name, written back, when it is missing or empty),
    // relative names counted from the templates folder.
    QString GetTemplatePath() const override;
    std::int16_t ExistTemplateFile() const;
    // Opens the template and checks every sheet; the template is closed
    // again whatever the outcome, the instance stays.
    std::int16_t CheckTemplateFile();

    // -1 when the open template has the sheet and every one of its names
    // (stopping at the first missing one), else 0. Leaves the sheet current.
    std::int16_t CheckTemplateSheet(const TemplateSheetNames& sheet);
    // The same for the report sheet of that name; 0 for an unknown sheet.
    std::int16_t CheckTemplateSheet(const QString& sheet);

private:
    const ExcelServices& services_;
    SheetOps& sheets_;
};

}  // namespace excel
