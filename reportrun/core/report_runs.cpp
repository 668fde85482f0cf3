#include "reportrun/core/report_runs.h"

#include "model/trace_slots.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"

namespace reportrun {

// The steps every run takes over the job: its outputs on the medium in use,
// the wave it is at, the failed fibres and the end of a run. A run opens by
// starting the page count and taking the direction, with no fibre output.
class RunSteps : public ReportRun {
public:
    explicit RunSteps(ReportJob& job) : job_(job), st_(job.St), p_(job.St.ReportOutputParam) {}

    std::int16_t Run() final {
        job_.Printed.ResetPageNo();
        both_ = job_.BothWays();
        result_ = 0;
        return Walk();
    }

protected:
    // The fibres in the kind's order; the run's result.
    virtual std::int16_t Walk() = 0;

    // The wave the outputs report: slot 0..3 of the wavelength, or -1 while
    // the graphs of every wavelength are placed.
    void SetWave(std::int16_t wave) { wave_ = wave; }
    static std::int16_t SlotOf(std::int16_t w) { return static_cast<std::int16_t>(w - 1); }

    bool Printing() const { return job_.Printing(); }
    bool Cancelled() { return job_.Cancelled(); }
    // Not cancelled, and a fibre was output: the run's closing outputs go out.
    bool Outputting() const { return job_.Engine.CancelFlag == 0 && result_ == -1; }
    void NewPage() { job_.NewPage(); }

    // The graph of wavelength w; false when a graph file could not be
    // written (a full temporary folder), which ends the run as failed so
    // that the workbook does not silently lack it, told as a work sheet that
    // cannot be saved is told.
    bool Graph(std::int16_t w, bool pair, std::int16_t n, std::int16_t direction) {
        if (Printing()) {
            job_.Progress->SetPrintingTracesMessage();
            job_.Printed.PrintReportWave(w, pair, p_.OutputWaveNumber, direction);
            return true;
        }
        job_.Progress->SetPlottingTracesMessage();
        if (job_.Printed.MakeReportWaveMetaFile(job_.workbooks_->GetWorkFolder(), w, pair, n, direction) != 0)
            return true;
        job_.Window.MsgBox(job_.Res(6912), JobMsg::Ok);
        job_.outputFailed_ = true;
        return false;
    }

    // The report of the wave on the medium; false when its sheet failed.
    bool Report(std::int16_t w) {
        if (Printing()) {
            PrintNow();
            return true;
        }
        job_.Progress->SetOutputtingMessage();
        return job_.workbooks_->ExcelOutReport(w, wave_) != 0;
    }
    void PrintNow() {
        job_.Progress->SetPrintingMessage();
        job_.Printed.PrintReport(wave_);
    }

    // The assembly of the work files into report workbooks; false when it
    // failed.
    bool DivideExcel() {
        if (job_.workbooks_->ExecReportDivideExcel(st_.Job.ReportKind) != 0) return true;
        job_.outputFailed_ = true;
        return false;
    }

    // The end of a run: a workbook job's assembly (0 when it failed) and the
    // fibre-name table.
    std::int16_t EndRun() {
        if (!Printing() && result_ == -1 && !DivideExcel()) return 0;
        FileNameTable();
        return result_;
    }

    // Graph counting on the printer: a page ends after the graphs it holds.
    void CountGraph(std::int16_t& counter) {
        if (!Printing()) return;
        ++counter;
        if (counter >= st_.GetWavesPerPage()) {
            NewPage();
            counter = 0;
        }
    }

    // The graph of every wavelength of the fibre, counted for the page;
    // false when a graph file could not be written.
    bool GraphEveryWave(bool pair) {
        std::int16_t counter = 0;
        for (std::int16_t w = 1; w <= job_.ReportWaveNum; ++w) {
            if (Cancelled()) break;
            SetWave(-1);
            if (!Graph(w, pair, w, 1)) return false;
            CountGraph(counter);
        }
        return true;
    }

    // The fibre-name table at the end of a run: printed, or its workbook due
    // once the report workbooks are delivered, so that it never stands
    // without them.
    void FileNameTable() {
        if (!p_.OutputFiberNameToFileNameMap || job_.Engine.CancelFlag != 0) return;
        if (Printing()) {
            NewPage();
            job_.Printed.PrintFileNameMatchTable();
            return;
        }
        job_.nameTableDue_ = true;
    }
    std::int16_t Ended() {
        FileNameTable();
        return result_;
    }

    // The error handling of fibre f: kErrorStop, kErrorRetry, else go on. A
    // failed fibre counts as handled.
    std::int16_t FiberError(std::int16_t f) {
        result_ = -1;
        return job_.FiberError(f);
    }
    // After fibre f failed as the user chose: false to stop the run;
    // otherwise f steps back so the loop reads it again (retry), or the
    // fibre counts as done (skip).
    bool AfterFiberError(std::int16_t& f) {
        const std::int16_t h = FiberError(f);
        if (h == kErrorStop) return false;
        if (h == kErrorRetry)
            --f;
        else
            EndOfFiber(f);
        return true;
    }

    // Every fibre in turn, read (with traces, also its combined trace of
    // every wavelength); a fibre that failed is handled as the user chooses.
    // output(f) outputs a fibre read: 1 to go on, else the run's result,
    // which ends the walk. 1 when every fibre was walked, -1 when stopped.
    template <class Output>
    std::int16_t EachFiber(bool traces, Output output) {
        for (std::int16_t f = 1; f <= job_.ReportFiberNum; ++f) {
            if (!ReadFiber(f, traces)) {
                if (!AfterFiberError(f)) return -1;
                continue;
            }
            result_ = -1;
            const std::int16_t r = output(f);
            if (r != 1) return r;
            EndOfFiber(f);
        }
        return 1;
    }
    bool ReadFiber(std::int16_t f, bool traces) {
        if (job_.ReadFiberFiles(f) != -1) return false;
        if (!traces) return true;
        for (std::int16_t i = 0; i < job_.ReportWaveNum && job_.Engine.CancelFlag != 1; ++i) {
            SetWave(i);
            if (!BothEndsTrace(i)) return false;
        }
        return true;
    }

    // The step to wavelength w of a fibre: false when the run is cancelled,
    // else the wave set to its slot.
    bool AtWave(std::int16_t w) {
        if (Cancelled()) return false;
        SetWave(SlotOf(w));
        return true;
    }

    // End of a fibre: the count of fibres done and the progress.
    void EndOfFiber(std::int16_t f) {
        ++st_.ReportFiberCount;
        if (f < job_.ReportFiberNum) job_.Progress->IncrementFile();
    }

    // The fibre's combined trace of slot a (0..2) into its work record;
    // false when it failed.
    bool BothEndsTrace(std::int16_t a) {
        return job_.MakeBothEndsTrace(a, job_.PatchCordEventNo[0], job_.PatchCordEventNo[1],
                                      st_.Job.RepBothMeasRec.at(static_cast<std::size_t>(a + 1))) == -1;
    }

    ReportJob& job_;
    report::ReportState& st_;
    report::ReportOutputParamVars& p_;
    bool both_ = false;
    std::int16_t result_ = 0;
    std::int16_t wave_ = 0;
};

namespace {

// Puts the report direction back on every way out of the Event Table run,
// which pairs pages by setting it to 1 for a while.
class DirectionKeeper {
public:
    explicit DirectionKeeper(std::int32_t& direction) : direction_(direction), saved_(direction) {}
    ~DirectionKeeper() { direction_ = saved_; }
    DirectionKeeper(const DirectionKeeper&) = delete;
    DirectionKeeper& operator=(const DirectionKeeper&) = delete;

private:
    std::int32_t& direction_;
    std::int32_t saved_;
};

// Event Table: every wavelength of a fibre; one way, wavelengths 1 and 2 on
// a page, and on the printer without graphs two fibres to a page.
class EventTableRun : public RunSteps {
public:
    using RunSteps::RunSteps;

private:
    std::int16_t Walk() override {
        report::ReportJobData& job = st_.Job;
        const DirectionKeeper keep(p_.Direction);
        job.EventTablePairFibers = p_.NumOfWave == 0 && !p_.OutputWaveOn && Printing() ? -1 : 0;
        waiting_ = false;
        const std::int16_t r =
            EachFiber(false, [this](std::int16_t f) { return both_ ? BothDirections() : OneWay(f); });
        if (r != 1) return r;
        // A fibre still waiting for its partner (the fibres after it failed)
        // gets its page alone.
        if (waiting_ && job_.Engine.CancelFlag == 0) {
            MoveSlot(0, 1);
            SetWave(0);
            PrintNow();
            NewPage();
        }
        return Ended();
    }

    // The fibre's wavelengths, both directions on a page each; 1 to go on,
    // else the run's result.
    std::int16_t BothDirections() {
        for (std::int16_t w = 1; w <= job_.ReportWaveNum; ++w) {
            if (!AtWave(w)) return result_;
            if (p_.OutputWaveOn) {
                if (!Graph(w, true, w, 1)) return 0;
                if (Printing() && job_.ReportWaveNum == 1) NewPage();
            }
            if (p_.OutputReportOn && !Report(w)) return 0;
            if (Cancelled()) return result_;
            if (Printing()) NewPage();
        }
        if (!Printing() && !DivideExcel()) return 0;
        return 1;
    }

    // One way: wavelengths 1 and 2 paired, or fibres paired; 1 to go on,
    // else the run's result.
    std::int16_t OneWay(std::int16_t f) {
        report::ReportJobData& job = st_.Job;
        job.EventTablePairWaves = job_.ReportWaveNum > 1 ? -1 : 0;
        if (p_.OutputWaveOn && !GraphEveryWave(false)) return 0;
        for (std::int16_t w = 1; w <= job_.ReportWaveNum; ++w) {
            if (!AtWave(w)) return result_;
            if (job.EventTablePairWaves && w == 1) {
                // Wavelength 2 to the B->A place of slot 1, wavelength 1
                // to slot 1: the report of w = 2 shows them side by side.
                MoveSlot(5, 1);
                MoveSlot(1, 0);
                p_.Direction = 1;
            } else if (job.EventTablePairFibers) {
                PairFibers(f);
            } else if (p_.OutputReportOn && !Report(w)) {
                return 0;
            }
            if (w == 2) p_.Direction = 0;
        }
        if (Cancelled()) return result_;
        if (Printing() && !waiting_) NewPage();
        if (!Printing() && !DivideExcel()) return 0;
        return 1;
    }

    // Two fibres to a page: the first waits in slot 1 for its partner, the
    // last one alone.
    void PairFibers(std::int16_t f) {
        job_.Progress->SetPrintingMessage();
        if (!waiting_) {
            if (f == job_.ReportFiberNum) {
                job_.Printed.PrintReport(wave_);
            } else {
                MoveSlot(1, 0);
                waiting_ = true;
            }
            return;
        }
        MoveSlot(4, 0);
        MoveSlot(0, 1);
        p_.Direction = 1;
        waiting_ = false;
        job_.Printed.PrintReport(wave_);
        p_.Direction = 0;
    }

    // Copies slot src's record and fibre name to slot dest.
    void MoveSlot(int dest, int src) {
        model::CopyWaveInfo(job_.Ws.WaveRec(dest), job_.Ws.WaveRec(src));
        if (st_.ReportFiberName.size() < 8) st_.ReportFiberName.resize(8);
        st_.ReportFiberName[static_cast<std::size_t>(dest)] = st_.ReportFiberName[static_cast<std::size_t>(src)];
    }

    bool waiting_ = false;
};

// Both Ends Measurement: every wavelength's combined trace of a fibre, the
// graphs of the fibre, then its reports.
class BothEndsRun : public RunSteps {
public:
    using RunSteps::RunSteps;

private:
    std::int16_t Walk() override {
        const std::int16_t r = EachFiber(both_, [this](std::int16_t) { return OutputFiber(); });
        return r != 1 ? r : Ended();
    }

    // The graphs of the fibre read, then its reports; 1 to go on, else the
    // run's result.
    std::int16_t OutputFiber() {
        if (p_.OutputWaveOn && !GraphEveryWave(both_)) return 0;
        for (std::int16_t w = 1; w <= job_.ReportWaveNum; ++w) {
            if (!AtWave(w)) return result_;
            if (p_.OutputReportOn && !Report(w)) return 0;
        }
        if (Cancelled()) return result_;
        if (Printing())
            NewPage();
        else if (!DivideExcel())
            return 0;
        return 1;
    }
};

// The traces alone: every wavelength's graph of every fibre, a failed
// fibre offered once per wavelength.
class TracesOnlyRun : public RunSteps {
public:
    using RunSteps::RunSteps;

private:
    std::int16_t Walk() override {
        std::int16_t counter = 0;
        for (std::int16_t f = 1; f <= job_.ReportFiberNum && job_.Engine.CancelFlag != 1; ++f) {
            bool readOk = job_.ReadFiberFiles(f) == -1;
            for (std::int16_t i = 0; i < job_.ReportWaveNum; ++i) {
                if (Cancelled()) return result_;
                SetWave(i);
                if (!readOk || (both_ && !BothEndsTrace(i))) {
                    const std::int16_t h = FiberError(f);
                    if (h == kErrorStop) return -1;
                    if (h == kErrorRetry) {
                        // The fibre is read again; this wavelength is tried again.
                        readOk = job_.ReadFiberFiles(f) == -1;
                        --i;
                    }
                    continue;
                }
                result_ = -1;
                SetWave(-1);
                if (!Graph(static_cast<std::int16_t>(i + 1), both_, f, 1)) return 0;
                if (Cancelled()) return result_;
                CountGraph(counter);
            }
            if (Cancelled()) return result_;
            EndOfFiber(f);
        }
        return EndRun();
    }
};

// Trace Summary: a row of every trace of every fibre, the graphs as they
// come, and the one report of all the rows at the end.
class TraceSummaryRun : public RunSteps {
public:
    using RunSteps::RunSteps;

private:
    std::int16_t Walk() override {
        std::int16_t counter = 0;
        std::int16_t n = 1;
        for (std::int16_t f = 1; f <= job_.ReportFiberNum; ++f) {
            job_.Progress->SetReadingMessage();
            const bool ok = job_.ReadFiberFiles(f) == -1;
            if (Cancelled()) break;
            if (!ok) {
                const std::int16_t h = FiberError(f);
                if (h == kErrorStop) return -1;
                if (h == kErrorRetry) {
                    --f;
                    continue;
                }
            } else {
                result_ = -1;
                for (std::int16_t w = 1; w <= job_.ReportWaveNum; ++w) {
                    if (!AtWave(w)) break;
                    std::int16_t slot = SlotOf(w);
                    st_.AddReportRow(slot);
                    if (both_) {
                        slot = static_cast<std::int16_t>(w + 3);
                        st_.AddReportRow(slot);
                    }
                    if (p_.OutputWaveOn) {
                        // Every graph placed is counted, so a page ends after
                        // the number of graphs it holds.
                        if (!Graph(w, false, n++, 1)) return 0;
                        CountGraph(counter);
                        if (both_) {
                            if (!Graph(w, false, n++, 2)) return 0;
                            CountGraph(counter);
                        }
                    }
                    if (Cancelled()) break;
                }
            }
            EndOfFiber(f);
            if (Cancelled()) break;
        }
        if (p_.OutputWaveOn && counter > 0 && Outputting() && Printing()) NewPage();
        if (p_.OutputReportOn && Outputting()) {
            job_.Progress->HidePrintedFileName();
            if (!Report(1)) return 0;
        }
        return EndRun();
    }
};

// The summary kinds (Fiber Acceptance and the splice-loss kinds): every
// fibre of a wavelength, then the wavelength's report of their rows.
class SummaryRun : public RunSteps {
public:
    using RunSteps::RunSteps;

private:
    std::int16_t Walk() override {
        const std::int32_t firstCount = st_.ReportFiberCount;
        for (std::int16_t w = 1; w <= job_.ReportWaveNum; ++w) {
            job_.Progress->ResetIncrementFile();
            if (Cancelled()) return result_;
            st_.ReportFiberCount = firstCount;
            std::int16_t counter = 0;
            SetWave(SlotOf(w));
            for (std::int16_t f = 1; f <= job_.ReportFiberNum; ++f) {
                job_.Progress->IncrementFile_Summary(w);
                if (Cancelled()) break;
                bool ok = false;
                for (;;) {
                    job_.Progress->SetReadingMessage();
                    ok = job_.ReadFiberFile(w, f) == -1;
                    if (ok && both_) ok = BothEndsTrace(SlotOf(w));
                    if (ok) break;
                    const std::int16_t h = FiberError(f);
                    if (h == kErrorStop) return -1;
                    if (h != kErrorRetry) break;
                }
                if (ok) {
                    result_ = -1;
                    std::int16_t slot = wave_;
                    st_.AddReportRow(slot);
                    if (p_.OutputWaveOn) {
                        if (!Graph(w, both_, static_cast<std::int16_t>(counter + 1), 1)) return 0;
                        if (Cancelled()) break;
                        if (Printing())
                            CountGraph(counter);
                        else
                            ++counter;
                    }
                }
                if (Cancelled()) break;
                ++st_.ReportFiberCount;
            }
            if (Printing() && p_.OutputWaveOn && counter > 0 && Outputting()) NewPage();
            if (p_.OutputReportOn && Outputting()) {
                job_.Progress->HidePrintedFileName();
                if (!Report(w)) return 0;
            }
            if (Printing() && Outputting()) NewPage();
            st_.ClearReportRows();
            if (Cancelled()) return result_;
        }
        if (!Printing() && Outputting() && !DivideExcel()) return 0;
        return Ended();
    }
};

}  // namespace

std::int16_t RunReportOfKind(ReportJob& job) { return MakeReportRun(job)->Run(); }

std::unique_ptr<ReportRun> MakeReportRun(ReportJob& job) {
    const report::ReportOutputParamVars& p = job.St.ReportOutputParam;
    if (!p.OutputReportOn && p.OutputWaveOn) return std::make_unique<TracesOnlyRun>(job);
    switch (job.St.Job.ReportKind) {
    case report::kKindBothEnds: return std::make_unique<BothEndsRun>(job);
    case report::kKindTraceSummary: return std::make_unique<TraceSummaryRun>(job);
    case report::kKindFiberAcceptance:
    case report::kKindBothEndsSpliceSummary:
    case report::kKindSpliceSummary:
    case report::kKindBothEndsSpliceLoss: return std::make_unique<SummaryRun>(job);
    default: return std::make_unique<EventTableRun>(job);
    }
}

}  // namespace reportrun
