// The outputs a report job calls: the printed report pages, the trace
// graphs, the workbook link, the error file list and the fibre-name table.
// Each is a slot that the subsystem making that output fills when the
// program is assembled; an unset slot does nothing and succeeds. The slots
// reach the job's state through the ReportJob they were given.
#pragma once

#include <cstdint>
#include <functional>

namespace reportrun {

struct ReportOutputs {
    // --- Printed pages ---
    // The report page at the job start, after the printer set-up.
    std::function<void()> InitReportPage;
    // The page number back to 1, at the start of every run.
    std::function<void()> ResetPageNo;
    // The report of ReportWaveNo (or of the whole job's rows) of the kind.
    std::function<void()> PrintReport;
    // Ends the page in progress (nothing when it is empty).
    std::function<void()> ReportNewPage;

    // --- Trace graphs ---
    // Printer: the graph of wavelength w (1..3); pair: the A->B and B->A
    // traces together; wavesPerPage: the OutputWaveNumber setting;
    // direction 1 A->B (slot w - 1), 2 B->A (slot w + 3).
    std::function<void(std::int16_t w, bool pair, std::int32_t wavesPerPage, std::int16_t direction)> PrintReportWave;
    // Workbook job: the graph as a picture file with the running number n
    // in its name; -1 done, 0 failed.
    std::function<std::int16_t(std::int16_t w, bool pair, std::int16_t n, std::int16_t direction)>
        MakeReportWaveMetaFile;

    // --- Workbook link ---
    // Start of a workbook job; -1 started, 0 failed (it showed its message).
    std::function<std::int16_t()> ExcelOutputStart;
    // At the unload of the progress window of a workbook job: the workbook
    // closed, the work folder removed.
    std::function<void()> ExcelOutputEnd;
    // The report sheet of wavelength w (the kind's rows); -1 done, 0 failed.
    std::function<std::int16_t(std::int16_t w)> ExcelOutReport;
    // The merge of the work workbooks into the report workbooks; -1 / 0.
    std::function<std::int16_t(std::int32_t kind)> ExecReportDivideExcel;
    // The report workbook counter back to 1, when a run starts.
    std::function<void()> ResetDivideFileNo;
    // The result workbooks copied next to the report file; -1 done, 0 not
    // delivered. ownMessage: set true when it showed its own message.
    std::function<std::int16_t(bool& ownMessage)> CopyResultFiles;
    // Whether a report workbook was assembled for CopyResultFiles to
    // deliver; unset: taken as yes.
    std::function<bool()> HasResultFiles;

    // --- Error file list ---
    // The error file list window, modal (ErrorOperation 1).
    std::function<void()> ErrorFileListDlg;
    // The error list on the printer, after a new page.
    std::function<void()> PrintErrorFileList;
    // The error list workbook; its result is not used.
    std::function<std::int16_t()> ExcelOutErrorFileList;

    // --- Fibre-name to file-name table ---
    std::function<void()> PrintFileNameMatchTable;
    // -1 written, 0 failed.
    std::function<std::int16_t()> ExcelOutFileNameMatchTable;
};

}  // namespace reportrun
