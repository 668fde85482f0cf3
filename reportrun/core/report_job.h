// The report job: the frame that parks the display traces and gives them
// back, starts and ends the output medium and runs the report of the kind;
// the reading and analysis of the reference fibre and of every fibre; the
// runs by kind; the handling of files that fail. Everything runs in the
// window thread; a check point passes pending events and then tests
// CancelFlag.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/sel_state.h"
#include "model/trace_record.h"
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
// Answers of AskReadError's box, as the message boxes give them.
inline constexpr int kAnswerAbort = 3;
inline constexpr int kAnswerRetry = 4;
inline constexpr int kAnswerIgnore = 5;

// HandleReportFileError's decisions.
inline constexpr std::int16_t kErrorStop = 1;
inline constexpr std::int16_t kErrorRetry = 2;
inline constexpr std::int16_t kErrorSkip = 3;

// The companion-library calls of the fibre reading, so that tests can put a
// stand-in in place of one. Defaults: the libraries.
struct ReportLibraryCalls {
    std::function<int(model::TraceRecord&)> DataFileRead;
    std::function<int(int slot)> SearchRecallIni;
    std::function<int(int slot)> ZeroCurTable;
    std::function<int(int slot)> ReSearchExec;
    std::function<int(int a, int b, int out)> AutoBothExe;
    ReportLibraryCalls();
};

class ReportJob {
public:
    ReportJob(model::Workspace& ws, report::ReportState& st, print::PrintEngine& engine);
    ~ReportJob();
    ReportJob(const ReportJob&) = delete;
    ReportJob& operator=(const ReportJob&) = delete;

    model::Workspace& Ws;
    report::ReportState& St;
    print::PrintEngine& Engine;  // CancelFlag, the printer set-up, Engine.Prn
    ReportOutputs Outputs;
    ReportLibraryCalls Lib;
    // The progress window; a silent one until the window sets itself.
    ReportProgress* Progress;
    // Back to the silent progress once the window is gone.
    void UseSilentProgress() { Progress = silent_.get(); }
    // The wizard driver's ReportWizardPage; a word of the job's own when unset.
    std::int16_t* WizardPage;
    // A message box with the exclamation icon; returns the answer (MsgResult
    // codes). Unset: OK / Abort, nothing shown.
    std::function<int(const QString& text, JobMsg buttons)> MsgBox;
    // A pass of pending window events; unset: none.
    std::function<void()> ProcessEvents;
    // The system colours of window text and background (0x00BBGGRR).
    std::function<std::uint32_t()> WindowTextColor;
    std::function<std::uint32_t()> WindowBackColor;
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
    // The output slots with their "unset succeeds" answers; Graph is false
    // when a graph file could not be written.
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
};

}  // namespace reportrun
