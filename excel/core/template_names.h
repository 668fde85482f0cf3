// The sheets and defined cell names a report template must hold, in the
// order they are tested.
#pragma once

#include <span>

namespace excel {

struct TemplateSheetNames {
    const char* Sheet;
    std::span<const char* const> Names;
};

// The report sheets of kinds 1 to 7, in kind order.
std::span<const TemplateSheetNames> ReportSheetNames();
// The sheets without tested names: "Template", "FileNameMatchTable",
// "WaveOnly", "ErrorFileList".
std::span<const char* const> PlainTemplateSheets();

}  // namespace excel
