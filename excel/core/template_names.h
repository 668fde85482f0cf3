// The sheets and defined cell names a report template must hold, in the
// order they are tested.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

namespace excel {

class ExcelLink;

struct TemplateSheetNames {
    const char* Sheet;
    std::span<const char* const> Names;
};

// The report sheets of kinds 1 to 7, in kind order.
std::span<const TemplateSheetNames> ReportSheetNames();
// The sheets without tested names: "Template", "FileNameMatchTable",
// "WaveOnly", "ErrorFileList".
std::span<const char* const> PlainTemplateSheets();

// -1 when the open template has the sheet and every one of its names
// (stopping at the first missing one), else 0. Leaves the sheet current.
std::int16_t CheckTemplateSheet(ExcelLink& link, const TemplateSheetNames& sheet);
// The same for the report sheet of that name; 0 for an unknown sheet.
std::int16_t CheckTemplateSheet(ExcelLink& link, const QString& sheet);

}  // namespace excel
