// The assembly of the report workbooks: the work workbooks of a report job
// (one per report sheet, written by the sheet writers) and its trace graphs
// are put together page by page on the template sheet of the report kind,
// each page begun by a manual page break, and a further report workbook is
// begun each time the sheet grows past row 10000. The report workbooks stay
// in the work folder, where the link's CopyResultFiles finds them.
//
// ReportDivide holds the entry points, the set-up, the work-file lists and
// the order of work per kind; it composes the workbooks (divide_books.h),
// the pages and table copies (divide_pages.h), the pictures
// (divide_pictures.h) and the column chunks of the splice-loss summaries
// (splice_chunks.h) over one DivideState (divide_state.h).
#pragma once

#include <cstdint>

#include "excel/core/divide_books.h"
#include "excel/core/divide_pages.h"
#include "excel/core/divide_pictures.h"
#include "excel/core/divide_state.h"
#include "excel/core/job_progress.h"
#include "excel/core/splice_chunks.h"

namespace report {
class ReportState;
}

namespace excel {

class ExcelLink;

class ReportDivide {
public:
    // The job's cancel test (none by default) outlives the assembly.
    ReportDivide(ExcelLink& link, report::ReportState& state, JobProgress& progress = NoJobProgress::Instance());
    ReportDivide(const ReportDivide&) = delete;
    ReportDivide& operator=(const ReportDivide&) = delete;

    ExcelLink& Link;
    report::ReportState& State;
    JobProgress& Progress;

    DivideState D;
    DivideBooks Books;
    DividePages Pages;
    DividePictures Pictures;
    SpliceChunks Chunks;

    // Assembles the report workbook(s) of the work files now in the work
    // folder, then removes the work files; -1 done (also after a cancel seen
    // midway), 0 failed or cancelled at the start.
    std::int16_t ExecReportDivideExcel(std::int16_t kind);
    // The next report workbook gets the unnumbered name.
    void ResetDivideFileNo();
    std::int16_t InitDivideJob();
    void ListDivideWorkFiles();
    // The kind's constants, template sheet and sequence; -1 / 0.
    std::int16_t AssembleDivideKind();

    // Processes pending events; true when cancelled.
    bool IsCancelled() const { return Progress.Cancelled(); }
};

}  // namespace excel
