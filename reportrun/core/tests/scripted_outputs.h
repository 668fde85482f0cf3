// Printed and workbook reports for tests: each step runs the test's scripted
// answer when it has one, and otherwise does nothing and succeeds. The
// libraries of the fibre reading with scripted calls.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "reportrun/core/report_job.h"
#include "reportrun/core/report_outputs.h"

namespace reportrun_testing {

// Joins the page, workbook and message window interfaces in one object, so one test can script all
// three and see the order of their calls. Each override checks its std::function before calling
// it, since calling an empty one throws std::bad_function_call. The steps are public members to be
// assigned before the job runs; what an unset step answers differs by method.
class ScriptedOutputs : public reportrun::PrintedReports,
                        public reportrun::WorkbookReports,
                        public reportrun::JobWindow {
public:
    // The job's message boxes; unset, OK or Abort.
    std::function<int(const QString& text, reportrun::JobMsg buttons)> MsgBoxStep;
    // A set step decides alone and sees both text and buttons. Unset, a box with just OK answers
    // 1, and one with any other button set answers MsgAbort, so a test that needs the job to go on
    // past such a question must set the step.
    int MsgBox(const QString& text, reportrun::JobMsg buttons) override {
        if (MsgBoxStep) return MsgBoxStep(text, buttons);
        return buttons == reportrun::JobMsg::Ok ? 1 : platform::MsgAbort;
    }
    // Fixed black text on white; both values read the same whichever end the red byte is at.
    std::uint32_t WindowTextColor() override { return 0x000000u; }
    std::uint32_t WindowBackColor() override { return 0xFFFFFFu; }
    // The job's passes of window events at its check points; unset, none.
    std::function<void()> ProcessEventsStep;
    void ProcessEvents() override {
        if (ProcessEventsStep) ProcessEventsStep();
    }

    std::function<void()> InitReportPageStep;
    std::function<void()> ResetPageNoStep;
    std::function<void(std::int16_t wave)> PrintReportStep;
    std::function<void()> ReportNewPageStep;
    std::function<void()> PrintFileNameMatchTableStep;
    std::function<void(std::int16_t w, bool pair, std::int32_t wavesPerPage, std::int16_t direction)>
        PrintReportWaveStep;
    std::function<std::int16_t(std::int16_t w, bool pair, std::int16_t n, std::int16_t direction)>
        MakeReportWaveMetaFileStep;
    std::function<void()> ErrorFileListDlgStep;
    std::function<void()> PrintErrorFileListStep;

    std::function<std::int16_t()> ExcelOutputStartStep;
    std::function<void()> ExcelOutputEndStep;
    std::function<std::int16_t(std::int16_t w, std::int16_t wave)> ExcelOutReportStep;
    std::function<std::int16_t(std::int32_t kind)> ExecReportDivideExcelStep;
    std::function<std::int16_t(bool& ownMessage)> CopyResultFilesStep;
    std::function<bool()> HasResultFilesStep;

    // The step returns nothing, so a test can note that the page was begun but cannot make it
    // fail: the answer is true in both cases.
    bool InitReportPage() override {
        if (InitReportPageStep) InitReportPageStep();
        return true;
    }
    void ResetPageNo() override {
        if (ResetPageNoStep) ResetPageNoStep();
    }
    void PrintReport(std::int16_t wave) override {
        if (PrintReportStep) PrintReportStep(wave);
    }
    void ReportNewPage() override {
        if (ReportNewPageStep) ReportNewPageStep();
    }
    void PrintFileNameMatchTable() override {
        if (PrintFileNameMatchTableStep) PrintFileNameMatchTableStep();
    }
    void PrintReportWave(std::int16_t w, bool pair, std::int32_t wavesPerPage, std::int16_t direction) override {
        if (PrintReportWaveStep) PrintReportWaveStep(w, pair, wavesPerPage, direction);
    }
    // The folder is dropped before the step is called, so a test sees the wave, pair, number and
    // direction but not where the picture would go. Unset, the answer is -1 and no picture file is
    // made.
    std::int16_t MakeReportWaveMetaFile(const QString&, std::int16_t w, bool pair, std::int16_t n,
                                        std::int16_t direction) override {
        return MakeReportWaveMetaFileStep ? MakeReportWaveMetaFileStep(w, pair, n, direction) : std::int16_t{-1};
    }
    // The step gets no job; a test that wants to check the listed files must keep its own
    // reference to the job.
    void ErrorFileListDlg(const reportrun::ReportJob&) override {
        if (ErrorFileListDlgStep) ErrorFileListDlgStep();
    }
    void PrintErrorFileList(const reportrun::ReportJob&) override {
        if (PrintErrorFileListStep) PrintErrorFileListStep();
    }

    std::int16_t ExcelOutputStart() override { return ExcelOutputStartStep ? ExcelOutputStartStep() : -1; }
    void ExcelOutputEnd() override {
        if (ExcelOutputEndStep) ExcelOutputEndStep();
    }
    std::int16_t ExcelOutReport(std::int16_t w, std::int16_t wave) override {
        return ExcelOutReportStep ? ExcelOutReportStep(w, wave) : -1;
    }
    std::int16_t ExecReportDivideExcel(std::int32_t kind) override {
        return ExecReportDivideExcelStep ? ExecReportDivideExcelStep(kind) : -1;
    }
    // Has no step, so a restart of the numbering leaves no trace a test could check.
    void ResetDivideFileNo() override {}
    // The step gets the caller's own flag by reference and may set it. Unset, the flag keeps the
    // value the caller gave it.
    std::int16_t CopyResultFiles(bool& ownMessage) override {
        return CopyResultFilesStep ? CopyResultFilesStep(ownMessage) : -1;
    }
    // Unset, result files are reported as present, so a test of the case without them must set the
    // step to return false.
    bool HasResultFiles() override { return HasResultFilesStep ? HasResultFilesStep() : true; }
    std::int16_t ExcelOutErrorFileList() override { return -1; }
    std::int16_t ExcelOutFileNameMatchTable() override { return -1; }
    QString GetWorkFolder() override { return {}; }
};

// The libraries with a test's scripted calls in place of some.
class ScriptedLibrary : public reportrun::ReportLibrary {
public:
    // Takes the record by non-const reference, so a scripted read can fill in the caller's record
    // as well as choose the return code.
    std::function<int(model::TraceRecord&)> DataFileReadStep;
    std::function<int(int slot)> SearchRecallIniStep;
    std::function<int(int slot)> ReSearchExecStep;
    std::function<int(int a, int b, int out)> AutoBothExeStep;

    // Unlike the outputs above, an unset step here runs the real library. The call names
    // ReportLibrary:: to bypass virtual dispatch; without it the override would call itself
    // without end. The three overrides below work the same way.
    int DataFileRead(model::TraceRecord& rec) override {
        return DataFileReadStep ? DataFileReadStep(rec) : ReportLibrary::DataFileRead(rec);
    }
    int SearchRecallIni(int slot) override {
        return SearchRecallIniStep ? SearchRecallIniStep(slot) : ReportLibrary::SearchRecallIni(slot);
    }
    int ReSearchExec(int slot) override {
        return ReSearchExecStep ? ReSearchExecStep(slot) : ReportLibrary::ReSearchExec(slot);
    }
    int AutoBothExe(int a, int b, int out) override {
        return AutoBothExeStep ? AutoBothExeStep(a, b, out) : ReportLibrary::AutoBothExe(a, b, out);
    }
};

}  // namespace reportrun_testing
