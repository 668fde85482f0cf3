// The report runs by kind, one run a kind behind one interface: each walks
// the fibres and wavelengths of the job in its kind's order, has every fibre
// read, adds its rows, places its graphs and outputs its report for the wave
// it is at, and ends with the fibre-name table. The job starts and ends the
// medium, reads the fibres and handles the failed files; the run only
// orders them.
#pragma once

#include <cstdint>
#include <memory>

namespace reportrun {

class ReportJob;

class ReportRun {
public:
    virtual ~ReportRun() = default;
    // The whole run: -1 when at least one fibre was output, 0 when an output
    // failed (also -1 when the user stopped at a failed file).
    virtual std::int16_t Run() = 0;
};

// The run of the job's kind: the traces alone when only graphs are asked
// for, else the run of St.Job.ReportKind (the Event Table's for a kind
// without a run of its own).
std::unique_ptr<ReportRun> MakeReportRun(ReportJob& job);

}  // namespace reportrun
