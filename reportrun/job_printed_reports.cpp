/*
 * Passes the report's graph calls on to the job's ReportGraphs unchanged and opens the error list
 * with the look and owner given at construction. All three are borrowed, so they must outlive this
 * object.
 */
#include "reportrun/job_printed_reports.h"

#include "reportrun/error_file_list_dlg.h"
#include "reportrun/report_graph_place.h"

namespace reportrun {

void JobPrintedReports::PrintReportWave(std::int16_t w, bool pair, std::int32_t wavesPerPage, std::int16_t direction) {
    graphs_.PrintReportWave(w, pair, wavesPerPage, direction);
}

std::int16_t JobPrintedReports::MakeReportWaveMetaFile(const QString& folder, std::int16_t w, bool pair, std::int16_t n,
                                                       std::int16_t direction) {
    return graphs_.MakeReportWaveMetaFile(folder, w, pair, n, direction);
}

void JobPrintedReports::ErrorFileListDlg(const ReportJob& job) { ShowErrorFileListDlg(job, &look_, owner_); }

}  // namespace reportrun
