// The process's resident memory, at its peak so far and now, for the memory
// goals of the benchmarks.
#pragma once

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

// In MiB (the kernel counts it in KiB).
inline double PeakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The process's resident memory now, in MiB.
inline double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The resident memory now by kind, in MiB: the process's own (heap, stacks,
// anonymous maps) and pages of mapped files (the program's and libraries'
// code, fonts), which the kernel may drop and read again.
struct ResidentKinds {
    double Anon = 0, File = 0;
};
inline ResidentKinds ResidentByKind() {
    ResidentKinds r;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kb = 0;
        while (std::fgets(line, sizeof line, f) != nullptr) {
            if (std::sscanf(line, "RssAnon: %ld kB", &kb) == 1) r.Anon = static_cast<double>(kb) / 1024.0;
            if (std::sscanf(line, "RssFile: %ld kB", &kb) == 1) r.File = static_cast<double>(kb) / 1024.0;
        }
        std::fclose(f);
    }
    return r;
}

}  // namespace bench
