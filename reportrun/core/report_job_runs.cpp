// The report runs by kind: each walks the fibres and wavelengths of the job
// in its kind's order, has every fibre read, adds its rows, places its
// graphs and outputs its report, and ends with the fibre-name table.
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"

namespace reportrun {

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

// The wave the outputs report: slot 0..3 of the wavelength, or -1 while the
// graphs of every wavelength are placed. Only the job's loops set it.
void SetReportWave(report::ReportState& st, std::int16_t wave) { st.ReportWaveNo = wave; }

}  // namespace

bool ReportJob::Graph(std::int16_t w, bool pair, std::int16_t n, std::int16_t direction) {
    if (Printing()) {
        Progress->SetPrintingTracesMessage();
        Printed.PrintReportWave(w, pair, St.ReportOutputParam.OutputWaveNumber, direction);
        return true;
    }
    Progress->SetPlottingTracesMessage();
    // A graph file that could not be written ends the run as failed, so that
    // the workbook does not silently lack it.
    return Printed.MakeReportWaveMetaFile(workbooks_->GetWorkFolder(), w, pair, n, direction) != 0;
}

bool ReportJob::Report(std::int16_t w) {
    if (Printing()) {
        Progress->SetPrintingMessage();
        Printed.PrintReport();
        return true;
    }
    Progress->SetOutputtingMessage();
    return workbooks_->ExcelOutReport(w, St.ReportWaveNo) != 0;
}

void ReportJob::NewPage() { Printed.ReportNewPage(); }

bool ReportJob::DivideExcel() {
    if (workbooks_->ExecReportDivideExcel(St.Job.ReportKind) != 0) return true;
    assemblyFailed_ = true;
    return false;
}

std::int16_t ReportJob::EndRun(std::int16_t result) {
    if (!Printing() && result == -1 && !DivideExcel()) return 0;
    FileNameTable();
    return result;
}

bool ReportJob::GraphEveryWave(bool pair) {
    std::int16_t counter = 0;
    for (std::int16_t w = 1; w <= ReportWaveNum; ++w) {
        if (Cancelled()) break;
        SetReportWave(St, -1);
        if (!Graph(w, pair, w, 1)) return false;
        CountGraph(counter);
    }
    return true;
}

void ReportJob::CountGraph(std::int16_t& counter) {
    if (!Printing()) return;
    ++counter;
    if (counter >= St.GetWavesPerPage()) {
        NewPage();
        counter = 0;
    }
}

bool ReportJob::FileNameTable() {
    if (!St.ReportOutputParam.OutputFiberNameToFileNameMap || Engine.CancelFlag != 0) return true;
    if (Printing()) {
        NewPage();
        Printed.PrintFileNameMatchTable();
        return true;
    }
    return workbooks_->ExcelOutFileNameMatchTable() != 0;
}

std::int16_t ReportJob::FiberError(std::int16_t f, std::int16_t& result) {
    result = -1;
    const std::int16_t h = HandleReportFileError(f);
    if (h == kErrorStop) *WizardPage = 3;
    return h;
}

bool ReportJob::AfterFiberError(std::int16_t& f, std::int16_t& result) {
    const std::int16_t h = FiberError(f, result);
    if (h == kErrorStop) return false;
    if (h == kErrorRetry)
        --f;
    else
        EndOfFiber(f);
    return true;
}

void ReportJob::EndOfFiber(std::int16_t f) {
    ++St.ReportFiberCount;
    if (f < ReportFiberNum) Progress->IncrementFile();
}

void ReportJob::MoveSlot(int dest, int src) {
    model::CopyWaveInfo(Ws.WaveRec(dest), Ws.WaveRec(src));
    if (St.ReportFiberName.size() < 8) St.ReportFiberName.resize(8);
    St.ReportFiberName[static_cast<std::size_t>(dest)] = St.ReportFiberName[static_cast<std::size_t>(src)];
}

std::int16_t ReportJob::OutputEventTableLoop() {
    report::ReportOutputParamVars& p = St.ReportOutputParam;
    report::ReportJobData& job = St.Job;
    const DirectionKeeper keep(p.Direction);
    Printed.ResetPageNo();
    const bool both = BothWays();
    std::int16_t result = 0;
    job.EventTablePairFibers = p.NumOfWave == 0 && !p.OutputWaveOn && Printing() ? -1 : 0;
    bool waiting = false;
    for (std::int16_t f = 1; f <= ReportFiberNum; ++f) {
        if (ReadFiberFiles(f) != -1) {
            if (!AfterFiberError(f, result)) return -1;
            continue;
        }
        result = -1;
        if (both) {
            for (std::int16_t w = 1; w <= ReportWaveNum; ++w) {
                if (Cancelled()) return result;
                SetReportWave(St, static_cast<std::int16_t>(w - 1));
                if (p.OutputWaveOn) {
                    if (!Graph(w, both, w, 1)) return 0;
                    if (Printing() && ReportWaveNum == 1) NewPage();
                }
                if (p.OutputReportOn && !Report(w)) return 0;
                if (Cancelled()) return result;
                if (Printing()) NewPage();
            }
            if (!Printing() && !DivideExcel()) return 0;
        } else {
            job.EventTablePairWaves = ReportWaveNum > 1 ? -1 : 0;
            if (p.OutputWaveOn && !GraphEveryWave(false)) return 0;
            for (std::int16_t w = 1; w <= ReportWaveNum; ++w) {
                if (Cancelled()) return result;
                SetReportWave(St, static_cast<std::int16_t>(w - 1));
                if (job.EventTablePairWaves && w == 1) {
                    // Wavelength 2 to the B->A place of slot 1, wavelength 1
                    // to slot 1: the report of w = 2 shows them side by side.
                    MoveSlot(5, 1);
                    MoveSlot(1, 0);
                    p.Direction = 1;
                } else if (job.EventTablePairFibers) {
                    Progress->SetPrintingMessage();
                    if (!waiting) {
                        if (f == ReportFiberNum) {
                            Printed.PrintReport();
                        } else {
                            MoveSlot(1, 0);
                            waiting = true;
                        }
                    } else {
                        MoveSlot(4, 0);
                        MoveSlot(0, 1);
                        p.Direction = 1;
                        waiting = false;
                        Printed.PrintReport();
                        p.Direction = 0;
                    }
                } else if (p.OutputReportOn && !Report(w)) {
                    return 0;
                }
                if (w == 2) p.Direction = 0;
            }
            if (Cancelled()) return result;
            if (Printing() && !waiting) NewPage();
            if (!Printing() && !DivideExcel()) return 0;
        }
        EndOfFiber(f);
    }
    // A fibre still waiting for its partner (the fibres after it failed)
    // gets its page alone.
    if (waiting && Engine.CancelFlag == 0) {
        MoveSlot(0, 1);
        SetReportWave(St, 0);
        Progress->SetPrintingMessage();
        Printed.PrintReport();
        NewPage();
    }
    return FileNameTable() ? result : 0;
}

std::int16_t ReportJob::OutputBothEndsMeasLoop() {
    const report::ReportOutputParamVars& p = St.ReportOutputParam;
    Printed.ResetPageNo();
    const bool both = BothWays();
    std::int16_t result = 0;
    for (std::int16_t f = 1; f <= ReportFiberNum; ++f) {
        bool ok = ReadFiberFiles(f) == -1;
        if (ok && both) {
            for (std::int16_t i = 0; i < ReportWaveNum && Engine.CancelFlag != 1; ++i) {
                SetReportWave(St, i);
                if (MakeBothEndsTrace(i, PatchCordEventNo[0], PatchCordEventNo[1],
                                      St.Job.RepBothMeasRec.at(static_cast<std::size_t>(i + 1))) != -1) {
                    ok = false;
                    break;
                }
            }
        }
        if (!ok) {
            if (!AfterFiberError(f, result)) return -1;
            continue;
        }
        result = -1;
        if (p.OutputWaveOn && !GraphEveryWave(both)) return 0;
        for (std::int16_t w = 1; w <= ReportWaveNum; ++w) {
            if (Cancelled()) return result;
            SetReportWave(St, static_cast<std::int16_t>(w - 1));
            if (p.OutputReportOn && !Report(w)) return 0;
        }
        if (Cancelled()) return result;
        if (Printing())
            NewPage();
        else if (!DivideExcel())
            return 0;
        EndOfFiber(f);
    }
    return FileNameTable() ? result : 0;
}

std::int16_t ReportJob::OutputTraceOnlyLoop() {
    Printed.ResetPageNo();
    const bool both = BothWays();
    std::int16_t result = 0;
    std::int16_t counter = 0;
    for (std::int16_t f = 1; f <= ReportFiberNum && Engine.CancelFlag != 1; ++f) {
        bool readOk = ReadFiberFiles(f) == -1;
        for (std::int16_t i = 0; i < ReportWaveNum; ++i) {
            if (Cancelled()) return result;
            SetReportWave(St, i);
            const bool failed =
                !readOk || (both && MakeBothEndsTrace(i, PatchCordEventNo[0], PatchCordEventNo[1],
                                                      St.Job.RepBothMeasRec.at(static_cast<std::size_t>(i + 1))) != -1);
            if (failed) {
                const std::int16_t h = FiberError(f, result);
                if (h == kErrorStop) return -1;
                if (h == kErrorRetry) {
                    // The fibre is read again; this wavelength is tried again.
                    readOk = ReadFiberFiles(f) == -1;
                    --i;
                }
                continue;
            }
            result = -1;
            SetReportWave(St, -1);
            if (!Graph(static_cast<std::int16_t>(i + 1), both, f, 1)) return 0;
            if (Cancelled()) return result;
            CountGraph(counter);
        }
        if (Cancelled()) return result;
        EndOfFiber(f);
    }
    return EndRun(result);
}

std::int16_t ReportJob::OutputTraceSummaryLoop() {
    const report::ReportOutputParamVars& p = St.ReportOutputParam;
    Printed.ResetPageNo();
    const bool both = BothWays();
    std::int16_t result = 0;
    std::int16_t counter = 0;
    std::int16_t n = 1;
    for (std::int16_t f = 1; f <= ReportFiberNum; ++f) {
        Progress->SetReadingMessage();
        const bool ok = ReadFiberFiles(f) == -1;
        if (Cancelled()) break;
        if (!ok) {
            const std::int16_t h = FiberError(f, result);
            if (h == kErrorStop) return -1;
            if (h == kErrorRetry) {
                --f;
                continue;
            }
        } else {
            result = -1;
            for (std::int16_t w = 1; w <= ReportWaveNum; ++w) {
                if (Cancelled()) break;
                SetReportWave(St, static_cast<std::int16_t>(w - 1));
                std::int16_t slot = static_cast<std::int16_t>(w - 1);
                St.AddReportRow(slot);
                if (both) {
                    slot = static_cast<std::int16_t>(w + 3);
                    St.AddReportRow(slot);
                }
                if (p.OutputWaveOn) {
                    // Every graph placed is counted, so a page ends after
                    // the number of graphs it holds.
                    if (!Graph(w, false, n++, 1)) return 0;
                    CountGraph(counter);
                    if (both) {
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
    if (p.OutputWaveOn && counter > 0 && Engine.CancelFlag == 0 && result == -1 && Printing()) NewPage();
    if (p.OutputReportOn && Engine.CancelFlag == 0 && result == -1) {
        Progress->HidePrintedFileName();
        if (!Report(1)) return 0;
    }
    return EndRun(result);
}

std::int16_t ReportJob::OutputSummaryLoop() {
    const report::ReportOutputParamVars& p = St.ReportOutputParam;
    Printed.ResetPageNo();
    const bool both = BothWays();
    std::int16_t result = 0;
    const std::int32_t firstCount = St.ReportFiberCount;
    for (std::int16_t w = 1; w <= ReportWaveNum; ++w) {
        Progress->ResetIncrementFile();
        if (Cancelled()) return result;
        St.ReportFiberCount = firstCount;
        std::int16_t counter = 0;
        SetReportWave(St, static_cast<std::int16_t>(w - 1));
        for (std::int16_t f = 1; f <= ReportFiberNum; ++f) {
            Progress->IncrementFile_Summary(w);
            if (Cancelled()) break;
            bool ok = false;
            for (;;) {
                Progress->SetReadingMessage();
                ok = ReadFiberFile(w, f) == -1;
                if (ok && both)
                    ok = MakeBothEndsTrace(static_cast<std::int16_t>(w - 1), PatchCordEventNo[0], PatchCordEventNo[1],
                                           St.Job.RepBothMeasRec.at(static_cast<std::size_t>(w))) == -1;
                if (ok) break;
                const std::int16_t h = FiberError(f, result);
                if (h == kErrorStop) return -1;
                if (h != kErrorRetry) break;
            }
            if (ok) {
                result = -1;
                std::int16_t slot = St.ReportWaveNo;
                St.AddReportRow(slot);
                if (p.OutputWaveOn) {
                    if (!Graph(w, both, static_cast<std::int16_t>(counter + 1), 1)) return 0;
                    if (Cancelled()) break;
                    if (Printing())
                        CountGraph(counter);
                    else
                        ++counter;
                }
            }
            if (Cancelled()) break;
            ++St.ReportFiberCount;
        }
        if (Printing() && p.OutputWaveOn && counter > 0 && Engine.CancelFlag == 0 && result == -1) NewPage();
        if (p.OutputReportOn && Engine.CancelFlag == 0 && result == -1) {
            Progress->HidePrintedFileName();
            if (!Report(w)) return 0;
        }
        if (Printing() && Engine.CancelFlag == 0 && result == -1) NewPage();
        St.ClearReportRows();
        if (Cancelled()) return result;
    }
    if (!Printing() && Engine.CancelFlag == 0 && result == -1 && !DivideExcel()) return 0;
    return FileNameTable() ? result : 0;
}

}  // namespace reportrun
