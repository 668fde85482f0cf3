// The report job: the frame that parks the display traces and gives them
// back, starts and ends the output medium and runs the report of the kind
// (report_runs.h); the reading and analysis of the reference fibre and of
// every fibre; the handling of files that fail. The job writes through its
// printed and workbook reports (report_outputs.h), shows its messages
// through its JobWindow and reads traces through ReportLibrary. Everything
// runs in the window thread; a check point passes pending events and then
// tests CancelFlag. The job tells its caller how it ended (JobOutcome).
//
// report_job.cpp: the frame, the output medium, the failed files, their
// marks and the error list.
// report_job_fiber_reading.cpp: the reading and analysis of the fibres.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/sel_state.h"
#include "model/trace_record.h"
#include "model/zero_pages.h"
#include "platform/msg_result.h"
#include "print/core/print_engine.h"
#include "report/core/report_settings.h"
#include "report/core/wizard_rules.h"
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

class ReportJob;

// The run of the job's kind (report_runs.h): -1 when at least one fibre was
// handled, 0 when an output failed.
std::int16_t RunReportOfKind(ReportJob& job);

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
    model::ZeroPageArray<model::TraceRecord> RepSaveRec;
    // The result of ExecReportOutput in the last RunReportJob.
    std::int16_t LastResult = 0;
    // How the last RunReportJob ended: back to the output page when the
    // reference fibre failed or the user stopped at a failed file; failed
    // when it was cancelled or an output failed; done otherwise.
    report::JobOutcome Outcome() const { return outcome_; }
    // The user stopped the run at a failed file (or the reference fibre
    // failed): the wizard shows its output page again, the file lists stay.
    bool BackToOutputPage() const { return backToOutputPage_; }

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

    // --- The run of the job's kind (St.Job.ReportKind) ---
    std::int16_t RunOfKind() { return RunReportOfKind(*this); }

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
    // The runs by kind work with the job's outputs, reading and errors.
    friend class RunSteps;
    struct WorkRows;
    bool BothWays() const;
    bool Printing() const { return ReportOutDevice == 0; }
    void NewPage() { Printed.ReportNewPage(); }
    // The error handling of fibre f: kErrorStop (back to the output page),
    // kErrorRetry, else go on.
    std::int16_t FiberError(std::int16_t f);
    void ResetError();
    // One wavelength of fibre f: the names, the reading and the re-search.
    bool ReadWave(std::int16_t w, std::int16_t f);
    void RegisterWorkRecords();
    void UnregisterWorkRecords();

    std::vector<std::unique_ptr<WorkRows>> rows_;
    bool registered_ = false;
    bool started_ = false;
    bool running_ = false;
    // An output of this run failed and told why: a report workbook's
    // assembly, a graph picture.
    bool outputFailed_ = false;
    // The run ended with the fibre-name workbook to write, after the report
    // workbooks are delivered.
    bool nameTableDue_ = false;
    bool backToOutputPage_ = false;
    report::JobOutcome outcome_ = report::JobOutcome::Done;
    std::unique_ptr<ReportProgress> silent_;
    WorkbookReports* workbooks_;
};

}  // namespace reportrun
