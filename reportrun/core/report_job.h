// The report job: the frame that parks the display traces and gives them
// back, starts and ends the output medium and runs the report of the kind;
// the reading and analysis of the reference fibre and of every fibre; the
// runs by kind; the handling of files that fail. The job writes through
// its printed and workbook reports (report_outputs.h), shows its messages
// through its JobWindow and reads traces through ReportLibrary. Everything
// runs in the window thread; a check point passes pending events and then
// tests CancelFlag.
//
// report_job.cpp: the frame, the output medium and the run of the kind.
// report_job_fiber_reading.cpp: the reading and analysis of the fibres.
// report_job_runs.cpp: the runs by kind.
// report_job_errors.cpp: the failed files, their marks and the error list.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/sel_state.h"
#include "model/trace_record.h"
#include "platform/msg_result.h"
#include "print/core/print_engine.h"
#include "report/core/report_settings.h"
#include "reportrun/core/report_outputs.h"
#include "reportrun/core/report_progress.h"

namespace model {
class Workspace;
struct TraceSlot;
}  // namespace model
namespace report {
class ReportState;
}

namespace reportrun {

// Data-library numbers under which the report job parks the search work of
// display slots 0..7 (after the numbers of its own work records).
inline constexpr int kReportParkSearchSlot0 = 22;  // 22..29

// The two kinds of message box the job shows (both with the exclamation
// icon): OK, and Abort / Retry / Ignore.
enum class JobMsg { Ok, AbortRetryIgnore };

// What the job shows and reads of the window: a message box with the
// exclamation icon (the answer as MsgResult codes), the system colours of
// window text and background (0x00BBGGRR), and a pass of the window's
// pending events at every check point.
class JobWindow {
public:
    virtual ~JobWindow() = default;
    virtual int MsgBox(const QString& text, JobMsg buttons) = 0;
    virtual std::uint32_t WindowTextColor() = 0;
    virtual std::uint32_t WindowBackColor() = 0;
    virtual void ProcessEvents() = 0;
};

// No window: nothing is shown and every box is answered OK or Abort; black
// text on white; no events.
class NoJobWindow : public JobWindow {
public:
    int MsgBox(const QString&, JobMsg buttons) override {
        return buttons == JobMsg::Ok ? platform::MsgOK : platform::MsgAbort;
    }
    std::uint32_t WindowTextColor() override { return 0x000000u; }
    std::uint32_t WindowBackColor() override { return 0xFFFFFFu; }
    void ProcessEvents() override {}
    static NoJobWindow& Instance() {
        static NoJobWindow none;
        return none;
    }
};

// HandleReportFileError's decisions.
inline constexpr std::int16_t kErrorStop = 1;
inline constexpr std::int16_t kErrorRetry = 2;
inline constexpr std::int16_t kErrorSkip = 3;

// The companion-library calls of the fibre reading: the libraries, or a
// test's stand-in derived from this.
class ReportLibrary {
public:
    virtual ~ReportLibrary() = default;
    virtual int DataFileRead(model::TraceRecord& rec);
    virtual int SearchRecallIni(int slot);
    virtual int ZeroCurTable(int slot);
    virtual int ReSearchExec(int slot);
    virtual int AutoBothExe(int a, int b, int out);
    // The libraries themselves.
    static ReportLibrary& Program();
};

class ReportJob {
public:
    // Without printed reports (NoPrintedReports), or with them; without a
    // window (NoJobWindow), or over one.
    ReportJob(model::Workspace& ws, report::ReportState& st, print::PrintEngine& engine);
    ReportJob(model::Workspace& ws, report::ReportState& st, print::PrintEngine& engine, PrintedReports& printed,
              JobWindow& window = NoJobWindow::Instance());
    ~ReportJob();
    ReportJob(const ReportJob&) = delete;
    ReportJob& operator=(const ReportJob&) = delete;

    model::Workspace& Ws;
    report::ReportState& St;
    print::PrintEngine& Engine;  // CancelFlag, the printer set-up, Engine.Prn
    PrintedReports& Printed;
    // The workbook reports; NoWorkbookReports until they are attached.
    WorkbookReports& Workbooks() const { return *workbooks_; }
    // Attaches the workbook reports, once: the workbook subsystem is made
    // after the job (it reads the job's state).
    void AttachWorkbooks(WorkbookReports& workbooks);
    // The libraries the fibre reading calls.
    ReportLibrary* Lib = &ReportLibrary::Program();
    // The progress window; a silent one until the window sets itself.
    ReportProgress* Progress;
    // Back to the silent progress once the window is gone.
    void UseSilentProgress() { Progress = silent_.get(); }
    // The wizard's page shown next (its steps); a word of the job's own
    // unless the wizard points it at its steps.
    std::int16_t* WizardPage;
    JobWindow& Window;
    // Shown texts by string number (LangOffset is added here).
    QString Res(int n) const;

    // --- Job state ---
    std::int16_t ReportWaveNum = 0;
    std::int16_t ReportFiberNum = 0;
    std::int32_t ReportOutDevice = 0;  // 0 printer, 1 workbook
    std::array<std::int16_t, 2> PatchCordEventNo{};
    QString ReportErrFileName;
    std::int16_t ReportErrSlot = 0;
    bool ReportErrBothFlag = false;
    bool ReportErrorListFlag = false;
    model::SelStateBlock SelStateSave;
    // CurWaveRec (0) and BothWaveRec (1) while the job runs.
    std::vector<model::TraceRecord> RepSaveRec;
    // The result of ExecReportOutput in the last RunReportJob.
    std::int16_t LastResult = 0;

    // --- Job frame ---
    void ReportOutputStart();
    void ReportOutputEnd();
    void SetReportCounts();
    void InitReportOutput();
    std::int16_t ExecReportOutput();
    // The whole job from the progress window's first tick.
    void RunReportJob();
    // The unload of the progress window: the medium's end.
    void UnloadJob();
    // A check point: pending events, then true when CancelFlag is 1.
    bool Cancelled();
    // Registration numbers of the work records while the job runs.
    bool WorkRecordsRegistered() const { return registered_; }
    // While RunReportJob runs (its checks pass window events, so other
    // callers may get in meanwhile).
    bool Running() const { return running_; }

    // --- Fibre reading ---
    std::int16_t ReadReferenceFiber();
    std::int16_t ReadReferenceSlot(std::int16_t slot, const QString& name);
    std::int16_t ReadFiberFiles(std::int16_t f);
    std::int16_t ReadFiberFile(std::int16_t w, std::int16_t f);
    std::int16_t ReadFilePair(std::int16_t s, const QString& nameA, const QString& nameB);
    std::int16_t ReadTraceFile(const QString& name, model::TraceRecord& rec);
    std::int16_t RecallSearchSettings(std::int16_t slot);
    std::int16_t MakeZeroTable(const model::TraceRecord& rec, std::int16_t slot);
    void ApplyIorSetting(std::int16_t w);
    std::int16_t ReSearchWave(std::int16_t w);
    std::int16_t ReSearchTrace(std::int16_t slot, const report::ReportWaveSettingRec& setting);
    std::int16_t ExecReSearch(std::int16_t slot);
    std::int16_t MakeBothEndsTrace(std::int16_t a, std::int16_t patchA, std::int16_t patchB, model::TraceRecord& out);

    // --- Runs by kind: -1 when at least one fibre was handled ---
    std::int16_t OutputTraceOnlyLoop();
    std::int16_t OutputBothEndsMeasLoop();
    std::int16_t OutputTraceSummaryLoop();
    std::int16_t OutputSummaryLoop();
    std::int16_t OutputEventTableLoop();

    // --- Report errors ---
    void ShowReferenceFiberError();
    std::int16_t HandleReportFileError(std::int16_t f);
    void SetErrorFileFlag(std::int16_t f);
    std::int16_t AskReadError();
    void OutputErrorFileList();
    std::int16_t GetErrorFileName(std::int16_t kind, std::int16_t w, std::int16_t f, std::int16_t d,
                                  QString& name) const;
    report::WarningSetting GetWarningSetting(std::int16_t w) const;

private:
    struct WorkRows;
    // The steps of the medium in use; Graph is false when a graph file
    // could not be written.
    bool Graph(std::int16_t w, bool pair, std::int16_t n, std::int16_t direction);
    bool Report(std::int16_t w);
    void NewPage();
    // The assembly of the work files into report workbooks; false when it
    // failed.
    bool DivideExcel();
    // Graph counting on the printer.
    void CountGraph(std::int16_t& counter);
    // The graph of every wavelength of the fibre, counted for the page;
    // false when a graph file could not be written.
    bool GraphEveryWave(bool pair);
    // The fibre-name table at the end of a run; false when its workbook failed.
    bool FileNameTable();
    // The end of a run whose result is `result` (-1 when a fibre was
    // output): a workbook job's assembly (0 when it failed) and the
    // fibre-name table, whose own failure leaves the result.
    std::int16_t EndRun(std::int16_t result);
    // The error handling of fibre f: 1 stop (page 3), 2 retry, else go on.
    std::int16_t FiberError(std::int16_t f, std::int16_t& result);
    // After fibre f failed as the user chose: false to stop the run;
    // otherwise f steps back so the loop reads it again (retry), or the
    // fibre counts as done (skip).
    bool AfterFiberError(std::int16_t& f, std::int16_t& result);
    bool BothWays() const;
    // End of a fibre: the count of fibres done and the progress.
    void EndOfFiber(std::int16_t f);
    // Copies slot src's record and fibre name to slot dest.
    void MoveSlot(int dest, int src);
    bool Printing() const { return ReportOutDevice == 0; }
    void ResetError();
    // One wavelength of fibre f: the names, the reading and the re-search.
    bool ReadWave(std::int16_t w, std::int16_t f);
    void RegisterWorkRecords();
    void UnregisterWorkRecords();

    std::vector<std::unique_ptr<WorkRows>> rows_;
    bool registered_ = false;
    bool started_ = false;
    bool running_ = false;
    // A report workbook assembly of this run gave 0.
    bool assemblyFailed_ = false;
    std::int16_t ownWizardPage_ = 0;
    std::unique_ptr<ReportProgress> silent_;
    WorkbookReports* workbooks_;
};

}  // namespace reportrun
