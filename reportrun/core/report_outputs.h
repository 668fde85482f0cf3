// The two media a report job hands its output to. The printed reports are
// the report pages, the trace graphs (on paper, or as picture files for a
// workbook job) and the error file list (its window and its pages); the
// workbook reports are the workbook link, the sheet writers and the assembly
// of the report workbooks. The job gets its printed reports when it is made
// and its workbook reports once, when the workbook subsystem is made after
// it. Where a medium is not there, NoPrintedReports and NoWorkbookReports
// stand in: every step that has a result answers "failed", so a job on a
// missing medium fails instead of seeming to succeed.
#pragma once

#include <QString>
#include <cstdint>

namespace reportrun {

class ReportJob;

class PrintedReports {
public:
    virtual ~PrintedReports() = default;

    // --- Printed pages ---
    // The report page at the job start, after the printer set-up; false when
    // there are no printed reports (the job then fails).
    virtual bool InitReportPage() = 0;
    // The page number back to 1, at the start of every run.
    virtual void ResetPageNo() = 0;
    // The report of the kind for the wave (slot 0..3 of the wavelength; the
    // Trace Summary's rows are the whole job's).
    virtual void PrintReport(std::int16_t wave) = 0;
    // Ends the page in progress (nothing when it is empty).
    virtual void ReportNewPage() = 0;
    // The fibre-name to file-name table on the page.
    virtual void PrintFileNameMatchTable() = 0;

    // --- Trace graphs ---
    // Printer: the graph of wavelength w (1..3); pair: the A->B and B->A
    // traces together; wavesPerPage: the OutputWaveNumber setting;
    // direction 1 A->B (slot w - 1), 2 B->A (slot w + 3).
    virtual void PrintReportWave(std::int16_t w, bool pair, std::int32_t wavesPerPage, std::int16_t direction) = 0;
    // Workbook job: the graph as a picture file in the work folder (empty:
    // none) with the running number n in its name; -1 done, 0 failed.
    virtual std::int16_t MakeReportWaveMetaFile(const QString& folder, std::int16_t w, bool pair, std::int16_t n,
                                                std::int16_t direction) = 0;

    // --- Error file list of the job's failed files ---
    // The window, modal (ErrorOperation 1).
    virtual void ErrorFileListDlg(const ReportJob& job) = 0;
    // The list on the printer, after a new page.
    virtual void PrintErrorFileList(const ReportJob& job) = 0;
};

class WorkbookReports {
public:
    virtual ~WorkbookReports() = default;

    // Start of a workbook job; -1 started, 0 failed (it showed its message).
    virtual std::int16_t ExcelOutputStart() = 0;
    // At the unload of the progress window of a workbook job: the workbook
    // closed, the work folder removed.
    virtual void ExcelOutputEnd() = 0;
    // The report sheet of wavelength w (the kind's rows) for the report wave
    // (slot 0..3); -1 done, 0 failed.
    virtual std::int16_t ExcelOutReport(std::int16_t w, std::int16_t wave) = 0;
    // The merge of the work workbooks into the report workbooks; -1 / 0.
    virtual std::int16_t ExecReportDivideExcel(std::int32_t kind) = 0;
    // The report workbook counter back to 1, when a run starts.
    virtual void ResetDivideFileNo() = 0;
    // The result workbooks copied next to the report file; -1 done, 0 not
    // delivered. ownMessage: set true when it showed its own message.
    virtual std::int16_t CopyResultFiles(bool& ownMessage) = 0;
    // Whether a report workbook was assembled for CopyResultFiles to deliver.
    virtual bool HasResultFiles() = 0;
    // The error list workbook; its result is not used.
    virtual std::int16_t ExcelOutErrorFileList() = 0;
    // The fibre-name to file-name workbook; -1 written, 0 failed.
    virtual std::int16_t ExcelOutFileNameMatchTable() = 0;
    // The job's work folder, where the graph pictures go; empty when there
    // is none.
    virtual QString GetWorkFolder() = 0;
};

// No printer output: the job's start fails, a graph file is not written.
class NoPrintedReports : public PrintedReports {
public:
    bool InitReportPage() override { return false; }
    void ResetPageNo() override {}
    void PrintReport(std::int16_t) override {}
    void ReportNewPage() override {}
    void PrintFileNameMatchTable() override {}
    void PrintReportWave(std::int16_t, bool, std::int32_t, std::int16_t) override {}
    std::int16_t MakeReportWaveMetaFile(const QString&, std::int16_t, bool, std::int16_t, std::int16_t) override {
        return 0;
    }
    void ErrorFileListDlg(const ReportJob&) override {}
    void PrintErrorFileList(const ReportJob&) override {}
};

// No workbook output: every step fails, nothing is there to deliver.
class NoWorkbookReports : public WorkbookReports {
public:
    std::int16_t ExcelOutputStart() override { return 0; }
    void ExcelOutputEnd() override {}
    std::int16_t ExcelOutReport(std::int16_t, std::int16_t) override { return 0; }
    std::int16_t ExecReportDivideExcel(std::int32_t) override { return 0; }
    void ResetDivideFileNo() override {}
    std::int16_t CopyResultFiles(bool&) override { return 0; }
    bool HasResultFiles() override { return false; }
    std::int16_t ExcelOutErrorFileList() override { return 0; }
    std::int16_t ExcelOutFileNameMatchTable() override { return 0; }
    QString GetWorkFolder() override { return {}; }
};

}  // namespace reportrun
