// File lists of a report job with failed files marked as the job marks them.
#pragma once

#include <QString>
#include <algorithm>

#include "report/core/report_state.h"

namespace reportrun_testing {

// Puts path as file f of list (w, d), failed with the kind (0: not failed);
// the list grows to hold f.
inline void SetFile(report::ReportState& st, int w, int d, int f, const QString& path, std::int16_t kind) {
    report::ReportFileList& list = st.FileList(w, d);
    const auto n = static_cast<std::size_t>(std::max<int>(list.Count, f));
    list.Count = static_cast<std::int16_t>(n);
    list.FileNames.resize(n);
    list.FileInfo.resize(n);
    list.FileNames[static_cast<std::size_t>(f - 1)] = path;
    report::ReportFileInfo& info = list.FileInfo[static_cast<std::size_t>(f - 1)];
    info.ErrorFlag = kind != 0 ? -1 : 0;
    info.ErrorCode = kind;
}

}  // namespace reportrun_testing
