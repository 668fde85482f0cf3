/*
 * Frames a report run so that the display slots can be borrowed for it and given back afterwards.
 * RunReportJob goes through set-up, the start of the medium, ExecReportOutput, the error list and
 * delivery, and then restores the traces and closes the medium however the run went.
 * Engine.CancelFlag is the shared stop signal: user cancels and failures both set it, and the
 * check points between the steps test it. backToOutputPage_ separately records a stop that leads
 * back to the wizard, and it outranks the flag in the final outcome. File errors travel through
 * St.Job.ReportErrorCode and the ReportErr fields, which must be set before the error methods run.
 */
#include "reportrun/core/report_job.h"

#include <stdexcept>

#include "slots/slot_ops.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "print/core/print_engine.h"
#include "report/core/report_state.h"
#include "report/core/report_values.h"

namespace reportrun {

namespace {

// Work records: the eight reference traces, then the reference's and the
// fibre's both-ends traces of wavelengths 1..3.
constexpr int kWorkRecords = 14;

// Maps a work record's index 0..13 to its registration number. Index 9 is the second both-ends
// splice slot, for wavelength 2, and index 12 the second both-ends measurement slot.
// RegisterWorkRecords splits the index at the same limits, 8 and 11, so the two must change
// together.
int WorkSlotNumber(int k) {
    if (k < 8) return model::kReportWaveSlot0 + k;
    if (k < 11) return model::kReportBothSpliceSlot1 + (k - 8);
    return model::kReportBothMeasSlot1 + (k - 11);
}

}  // namespace

// A work record's rows: a trace slot's, zero pages until a read writes them,
// so a read clears only what an earlier read wrote (point_rows.h).
struct ReportJob::WorkRows : model::TraceSlot {};

int ReportLibrary::DataFileRead(model::TraceRecord& rec) { return tracefile::DataFileRead(rec); }

// The slot is narrowed to 16 bits for the library, so slot numbers must stay within that range.
int ReportLibrary::SearchRecallIni(int slot) {
    return analysis::a_SearchRecallIni({1, static_cast<std::int16_t>(slot)});
}

int ReportLibrary::ZeroCurTable(int slot) { return analysis::a_ZeroCurTable({1, static_cast<std::int16_t>(slot)}); }

int ReportLibrary::ReSearchExec(int slot) {
    return analysis::a_ReSearchExec(slot, {1, static_cast<std::int16_t>(slot)});
}

int ReportLibrary::AutoBothExe(int a, int b, int out) { return analysis::a_AutoBothExe(a, b, out); }

// One shared object, to which Lib points by default. Setting Lib to a derived object redirects the
// reading's library calls.
ReportLibrary& ReportLibrary::Program() {
    static ReportLibrary libraries;
    return libraries;
}

namespace {

NoPrintedReports& NoPrinter() {
    static NoPrintedReports none;
    return none;
}

// The address of this object also means that no workbook reports are attached yet; AttachWorkbooks
// compares against it.
NoWorkbookReports& NoWorkbooks() {
    static NoWorkbookReports none;
    return none;
}

}  // namespace

ReportJob::ReportJob(model::Workspace& ws, report::ReportState& st, print::PrintEngine& engine)
    : ReportJob(ws, st, engine, NoPrinter()) {}

// Progress is declared before silent_ and is therefore initialised before it. It starts as null
// and is pointed at the silent progress in the body, once that object exists.
ReportJob::ReportJob(model::Workspace& ws, report::ReportState& st, print::PrintEngine& engine, PrintedReports& printed,
                     JobWindow& window)
    : Ws(ws),
      St(st),
      Engine(engine),
      Printed(printed),
      Progress(nullptr),
      Window(window),
      RepSaveRec(2),
      silent_(std::make_unique<ReportProgress>(&st.FileLists, ws.LangOffset)),
      workbooks_(&NoWorkbooks()) {
    Progress = silent_.get();
}

void ReportJob::AttachWorkbooks(WorkbookReports& workbooks) {
    // The assertion guards the single attachment in debug builds only. The job keeps a plain
    // pointer and does not own the reports, so they must outlive its use of them.
    Q_ASSERT(workbooks_ == &NoWorkbooks());
    workbooks_ = &workbooks;
}

// Covers a job destroyed without ReportOutputEnd; after a normal end registered_ is already false
// and no library call is made.
ReportJob::~ReportJob() { UnregisterWorkRecords(); }

QString ReportJob::Res(int n) const { return platform::LoadResString(Ws.LangOffset + n); }

bool ReportJob::Cancelled() {
    Window.ProcessEvents();
    return Engine.CancelFlag == 1;
}

bool ReportJob::BothWays() const { return St.ReportOutputParam.Direction == 1; }

// Gives the library the address of each work record and of its rows. The rows are allocated one by
// one, so their addresses hold while the vector grows. The records live in the job data's vectors,
// which must not be resized while registered.
void ReportJob::RegisterWorkRecords() {
    rows_.clear();
    for (int k = 0; k < kWorkRecords; ++k) rows_.push_back(std::make_unique<WorkRows>());
    report::ReportJobData& job = St.Job;
    for (int k = 0; k < kWorkRecords; ++k) {
        // The both-ends records are indexed by wavelength from 1, so index 8 goes to
        // RepBothSpliceRec[1] and index 13 to RepBothMeasRec[3]. Their entry 0 is not registered.
        model::TraceRecord* rec = k < 8    ? &job.RepWaveRec.at(static_cast<std::size_t>(k))
                                  : k < 11 ? &job.RepBothSpliceRec.at(static_cast<std::size_t>(k - 7))
                                           : &job.RepBothMeasRec.at(static_cast<std::size_t>(k - 10));
        WorkRows& r = *rows_[static_cast<std::size_t>(k)];
        tracestore::d_SetAddr5183(WorkSlotNumber(k), rec, r.Data16.data(), r.Data32.data());
    }
    registered_ = true;
}

void ReportJob::UnregisterWorkRecords() {
    // The library forgets the records before their memory goes.
    if (registered_)
        for (int k = 0; k < kWorkRecords; ++k) tracestore::d_SetAddr5183(WorkSlotNumber(k), nullptr, nullptr, nullptr);
    registered_ = false;
    rows_.clear();
}

// Sets the display traces aside and prepares the slots for reading. The parking must be complete
// before the report reads its first trace, because that reading overwrites slots 0..7.
void ReportJob::ReportOutputStart() {
    report::ReportJobData& job = St.Job;
    // Fresh work records; their sizes stay, so the report data may index
    // them by slot and wavelength at any time.
    static const model::TraceRecord kEmpty{};
    for (auto* v : {&job.RepWaveRec, &job.RepBothSpliceRec, &job.RepBothMeasRec})
        for (model::TraceRecord& r : *v) r = kEmpty;
    for (model::TraceRecord& r : RepSaveRec) r = kEmpty;
    St.ReportFiberName.assign(8, QString());

    // Park the display traces, their search work and their kept file blocks.
    model::SizeFiberSet(Ws, model::kDisplaySlots);
    // Record, samples, search work and file blocks are copied together, since ReportOutputEnd
    // needs all four to restore a slot. The search work of slot 3, for example, waits under number
    // 25.
    for (int a = 0; a < model::kDisplaySlots; ++a) {
        model::CopyWaveInfo(Ws.FiberWaveRec(a), Ws.WaveRec(a));
        model::CopyWaveData(Ws.Fiber(a), Ws.Wave(a));
        model::CopySearchWork(kReportParkSearchSlot0 + a, a);
        tracefile::KeptBlocksCopy(kReportParkSearchSlot0 + a, a);
    }
    // The report's traces are read into slots 0..7 themselves.
    model::RegisterTraceSlots(Ws);
    RegisterWorkRecords();

    model::CopyWaveInfo(RepSaveRec[0], Ws.CurWaveRec());
    model::CopyWaveInfo(RepSaveRec[1], Ws.BothWaveRec());
    // The whole selection is saved before CurWave[0] is overwritten, so the old value comes back
    // with it.
    SelStateSave = Ws.SelState;
    Ws.SelState.CurWave[0] = 1000;
    ReportErrorListFlag = false;
    backToOutputPage_ = false;
    // Set last: if an exception interrupts the parking, ReportOutputEnd does not copy an
    // incomplete set over the display traces.
    started_ = true;
}

// Undoes ReportOutputStart and is called after every run, including one whose start failed.
void ReportJob::ReportOutputEnd() {
    St.ClearReportRows();
    if (started_) {
        for (int a = 0; a < model::kDisplaySlots; ++a) {
            model::CopyWaveInfo(Ws.WaveRec(a), Ws.FiberWaveRec(a));
            model::CopyWaveData(Ws.Wave(a), Ws.Fiber(a));
            model::CopySearchWork(a, kReportParkSearchSlot0 + a);
            tracefile::KeptBlocksCopy(a, kReportParkSearchSlot0 + a);
        }
        model::RegisterTraceSlots(Ws);
        Ws.SelState = SelStateSave;
        model::CopyWaveInfo(Ws.CurWaveRec(), RepSaveRec[0]);
        model::CopyWaveInfo(Ws.BothWaveRec(), RepSaveRec[1]);
    }
    // Stands outside the started_ test because the work records are registered before started_ is
    // set.
    UnregisterWorkRecords();
    // The fibre set may shrink only now, as it held the parked traces until the loop above copied
    // them back.
    model::SizeFiberSet(Ws, 1);
    St.ReportFiberName.assign(1, QString());
    started_ = false;
    // Going back to the output page keeps the selected files even without the keep setting, so the
    // user can start again with them.
    if (!St.ReportOutputParam.InkeepSelectFiles && !backToOutputPage_) St.ClearAllReportFileLists();
}

void ReportJob::SetReportCounts() {
    const std::int32_t n = St.ReportOutputParam.NumOfWave;
    // A setting of 0 wavelengths still counts as one. The fibre count is the length of the first
    // wavelength's list in direction 1.
    ReportWaveNum = static_cast<std::int16_t>(n == 0 ? 1 : n);
    ReportFiberNum = St.FileList(1, 1).Count;
    St.ReportFiberCount = 0;
}

// Resets what belongs to one run, so that the same job object can run again. It must come before
// the reference fibre is read and before RunOfKind uses the kind.
void ReportJob::InitReportOutput() {
    const report::ReportOutputParamVars& p = St.ReportOutputParam;
    SetReportCounts();
    ReportOutDevice = p.ReportDevice;
    St.Job.ReportKind = p.OutputReportType;
    // With the report off and the traces on, the chosen report type is replaced. With both off,
    // the type stays as set.
    if (!p.OutputReportOn && p.OutputWaveOn) St.Job.ReportKind = report::kKindTracesOnly;
    for (int site = 1; site <= 2; ++site) {
        const report::ReportSiteSettingRec& s = St.ReportSiteSetting(site);
        // Site 1 is stored at index 0. A 0 means that no patch cord was measured at that site.
        PatchCordEventNo[static_cast<std::size_t>(site - 1)] = s.InMeasuredPatchCode ? s.PatchCodeExistsNo : 0;
    }
    workbooks_->ResetDivideFileNo();
    St.Job.EventTablePairWaves = 0;
    outputFailed_ = false;
    nameTableDue_ = false;
}

std::int16_t ReportJob::ExecReportOutput() {
    InitReportOutput();
    // The reference fibre must be read successfully, which is reported as -1, before any fibre is
    // handled. The 0 returned here makes RunReportJob set CancelFlag, while backToOutputPage_
    // keeps the outcome from being a failure.
    if (ReadReferenceFiber() != -1) {
        ShowReferenceFiberError();
        backToOutputPage_ = true;
        return 0;
    }
    const report::ReportOutputParamVars& p = St.ReportOutputParam;
    const bool tracesOnly = !p.OutputReportOn && p.OutputWaveOn;
    const std::int16_t r = RunOfKind();
    // The traces' run counts as done whatever it gives, unless a graph or
    // its report workbook could not be made (which showed its message).
    if (tracesOnly) return outputFailed_ ? 0 : -1;
    return r;
}

// Runs the steps inside a lambda, so that a return at any check point ends only the work and still
// reaches the restoring and closing below. LastResult stays 0 if the run stops before
// ExecReportOutput.
void ReportJob::RunReportJob() {
    LastResult = 0;
    running_ = true;
    // Read once before the try block, as the handler also needs it to choose its message.
    const bool printer = St.ReportOutputParam.ReportDevice == 0;
    try {
        [&] {
            ReportOutputStart();
            Engine.PrintTextColor = Window.WindowTextColor();
            Engine.PrintBackColor = Window.WindowBackColor();
            if (Cancelled()) return;
            if (printer) {
                Engine.PrinterInit();
                if (Cancelled()) return;
                Engine.SelectPrinterFont();
                if (Cancelled()) return;
                Engine.FitFontSize(print::PrintSampleText, Engine.PrintWidth);
            } else if (workbooks_->ExcelOutputStart() == 0) {
                Engine.CancelFlag = 1;
                return;
            }
            if (Cancelled()) return;
            if (printer && !Printed.InitReportPage()) {
                Engine.CancelFlag = 1;
                return;
            }
            if (Cancelled()) return;
            const std::int16_t r = ExecReportOutput();
            LastResult = r;
            if (Cancelled()) return;
            Progress->HideWindow();
            // Comes before the test of r, so a run that ended with 0 still delivers its list of
            // failed files.
            if (Engine.CancelFlag != 1) OutputErrorFileList();
            // Setting the flag turns the bad result into a cancel, which makes UnloadJob discard a
            // print document and the outcome read Failed, unless the run goes back to the output
            // page.
            if (r == 0) {
                Engine.CancelFlag = 1;
                return;
            }
            if (Cancelled()) return;
            if (printer) {
                NewPage();
                if (Engine.Prn) Engine.Prn->EndDoc();
            } else if (backToOutputPage_ && !workbooks_->HasResultFiles()) {
                // The user stopped the run before a report workbook was
                // assembled: nothing to deliver, and no failure to report.
            } else {
                // An undelivered workbook fails the job; the fibre-name
                // workbook goes out only with them (its writer tells its own
                // failure).
                bool ownMessage = false;
                if (workbooks_->CopyResultFiles(ownMessage) == 0) {
                    Engine.CancelFlag = 1;
                    // The general message is left out when the copying has already shown its own.
                    if (!ownMessage) Window.MsgBox(Res(6911), JobMsg::Ok);
                } else if (nameTableDue_ && workbooks_->ExcelOutFileNameMatchTable() == 0) {
                    Engine.CancelFlag = 1;
                }
            }
        }();
    } catch (...) {
        // An exception counts as a cancelled run, so the outcome cannot be Done and an open print
        // document is discarded.
        Engine.CancelFlag = 1;
        Window.MsgBox(Res(printer ? 6910 : 6911), JobMsg::Ok);
    }
    ReportOutputEnd();
    UnloadJob();
    running_ = false;
    // The way back is tested first because it can coincide with the flag: a failed reference fibre
    // gives r = 0, which sets CancelFlag to 1, yet the outcome must be BackToOutputPage.
    outcome_ = backToOutputPage_        ? report::JobOutcome::BackToOutputPage
               : Engine.CancelFlag == 1 ? report::JobOutcome::Failed
                                        : report::JobOutcome::Done;
    // Closed last, when the outcome and running_ have their final values.
    Progress->Close();
}

// Ends the medium after good and bad runs alike. It asks the setting and not ReportOutDevice,
// because the job may stop before InitReportOutput has set that field. After a good print EndDoc
// has already been called, so KillDoc is for cancelled jobs only.
void ReportJob::UnloadJob() {
    if (St.ReportOutputParam.ReportDevice != 0) {
        workbooks_->ExcelOutputEnd();
    } else if (Engine.CancelFlag == 1 && Engine.Prn) {
        Engine.Prn->KillDoc();
    }
    Engine.PrintLineClear();
}

// --- Report errors: the message of a failed reference fibre, the decision
// for a failed file by the ErrorOperation setting, the marks left in the
// file lists and the error list at the end of the job ---

void ReportJob::ShowReferenceFiberError() {
    const QString name = QStringLiteral(" \"") + ReportErrFileName + QLatin1Char('"');
    QString text;
    // The memory text and the default text are shown without a file name; the others need
    // ReportErrFileName to be set by the reading.
    switch (St.Job.ReportErrorCode) {
    case report::kErrUnreadable: text = Res(6904) + name; break;
    case report::kErrNoFiberEnd: text = Res(6905) + name; break;
    case report::kErrPatchCordEvent: text = Res(6906) + name; break;
    case report::kErrMemory: text = Res(6909); break;
    case report::kErrNoReferenceEvent: text = Res(6917) + name; break;
    default:
        // Code 4, and a both-ends result the analysis gives no code for.
        text = Res(6907);
        break;
    }
    Window.MsgBox(text, JobMsg::Ok);
}

// Finds the list entry of failed fibre f, counted from 1, stores its name and marks it for the
// error list. An f or wavelength out of range leaves everything unchanged.
void ReportJob::SetErrorFileFlag(std::int16_t f) {
    // Slots below 4 and both-ends errors take the name from direction 1. Slot 5 without the
    // both-ends flag takes it from direction 2.
    const std::int16_t d = ReportErrSlot < 4 || ReportErrBothFlag ? 1 : 2;
    const std::int16_t w = report::GetFiberNo(ReportErrSlot);
    if (w < 1 || w > 3) return;
    report::ReportFileList& list = St.FileList(w, d);
    if (f < 1 || f > list.Count) return;
    const auto i = static_cast<std::size_t>(f - 1);
    ReportErrFileName = list.FileNames.at(i);
    // With operation 0 the user is asked about the file at once, so only the name is needed and no
    // mark is left.
    if (St.ReportOutputParam.ErrorOperation == 0) return;
    const std::int16_t code = St.Job.ReportErrorCode;
    const auto mark = [&](report::ReportFileList& l) {
        // The two directions' lists may differ in length, so each is checked before it is marked.
        if (f > l.Count) return;
        l.FileInfo.at(i).ErrorCode = code;
        l.FileInfo.at(i).ErrorFlag = -1;
    };
    // A both-ends error concerns the pair, so the file is marked in both directions.
    if (ReportErrBothFlag) {
        mark(St.FileList(w, 1));
        mark(St.FileList(w, 2));
    } else {
        mark(list);
    }
}

// The results 1, 2 and 3 equal kErrorStop, kErrorRetry and kErrorSkip, and HandleReportFileError
// passes them on unchanged. Without a window the box answers Abort, so the run stops at the first
// file asked about.
std::int16_t ReportJob::AskReadError() {
    const QString text = ReportErrFileName + Res(St.Job.ReportErrorCode == report::kErrNoFiberEnd ? 6903 : 6900);
    const int answer = Window.MsgBox(text, JobMsg::AbortRetryIgnore);
    switch (answer) {
    case platform::MsgAbort: return 1;
    case platform::MsgRetry: return 2;
    case platform::MsgIgnore: return 3;
    default: return 0;
    }
}

std::int16_t ReportJob::HandleReportFileError(std::int16_t f) {
    // Must come first, because AskReadError shows the file name that is stored here.
    SetErrorFileFlag(f);
    // Lack of memory stops the run whatever the operation setting says.
    if (St.Job.ReportErrorCode == report::kErrMemory) {
        Window.MsgBox(Res(6909), JobMsg::Ok);
        return kErrorStop;
    }
    // Settings 1 and 2 both skip the file and ask for the error list; they differ only in where
    // OutputErrorFileList shows it.
    switch (St.ReportOutputParam.ErrorOperation) {
    case 0: return AskReadError();
    case 1:
    case 2: ReportErrorListFlag = true; return kErrorSkip;
    default: return 0;
    }
}

// Setting 1 shows the list in a dialog. Otherwise it goes to the report's own medium, on a new
// page when printing.
void ReportJob::OutputErrorFileList() {
    if (!ReportErrorListFlag) return;
    if (St.ReportOutputParam.ErrorOperation == 1) {
        Printed.ErrorFileListDlg(*this);
    } else if (Printing()) {
        NewPage();
        Printed.PrintErrorFileList(*this);
    } else {
        workbooks_->ExcelOutErrorFileList();
    }
}

// Returns -1 and the name when entry f is marked with exactly this error code. In all other cases,
// indexes out of range included, it returns 0 and an empty name.
std::int16_t ReportJob::GetErrorFileName(std::int16_t kind, std::int16_t w, std::int16_t f, std::int16_t d,
                                         QString& name) const {
    name.clear();
    if (w < 1 || w > 3 || d < 1 || d > 2) return 0;
    const report::ReportFileList& list = St.FileLists(w, d);
    if (f < 1 || f > list.Count) return 0;
    const auto i = static_cast<std::size_t>(f - 1);
    const report::ReportFileInfo& info = list.FileInfo.at(i);
    if (!info.ErrorFlag || info.ErrorCode != kind) return 0;
    name = list.FileNames.at(i);
    return -1;
}

report::WarningSetting ReportJob::GetWarningSetting(std::int16_t w) const {
    // The settings are indexed by the wavelength number itself, without subtracting 1. A wrong
    // number throws, and during a run that ends the job through the handler in RunReportJob.
    if (w < 1 || w > 3) throw std::out_of_range("GetWarningSetting: wavelength outside 1..3");
    return St.Settings.ReportWaveSetting.at(static_cast<std::size_t>(w)).Warning;
}

// A stop, chosen by the user or forced by lack of memory, also sends the wizard back to its output
// page. Retry and skip are left for the caller to act on.
std::int16_t ReportJob::FiberError(std::int16_t f) {
    const std::int16_t h = HandleReportFileError(f);
    if (h == kErrorStop) backToOutputPage_ = true;
    return h;
}

}  // namespace reportrun
