// The printed report of the job's kind: the one entry that chooses among the
// printed layouts, kept apart from the page layer they all print on.
#pragma once

namespace reportrun {

class ReportPage;

// Starts the printed layout of the job's report kind (St.Job.ReportKind);
// kinds without a printed layout yet print nothing.
void PrintReport(ReportPage& page);

}  // namespace reportrun
