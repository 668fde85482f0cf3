// The printed report of the job's kind: the one entry that chooses among the
// printed layouts, kept apart from the page layer they all print on.
#pragma once

#include <cstdint>

namespace reportrun {

class ReportPage;

// Starts the printed layout of the job's report kind (St.Job.ReportKind) for
// the wave (slot 0..3 of the wavelength); kinds without a printed layout yet
// print nothing.
void PrintReport(ReportPage& page, std::int16_t wave);

}  // namespace reportrun
