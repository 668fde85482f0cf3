// The process's peak resident memory so far, for the memory goals of the
// benchmarks.
#pragma once

#include <sys/resource.h>

namespace bench {

// In MiB (the kernel counts it in KiB).
inline double PeakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace bench
