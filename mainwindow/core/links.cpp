/*
 * Holds the link defaults that call or name library code: trace differences are still computed,
 * while dispersion sets answer with an error code.
 */
#include "mainwindow/core/links.h"

#include "libs/analysis/combine.h"
#include "libs/tracefile/tracefile.h"

namespace mainwindow {

int AnalysisDialogsLink::WaveCompExe(int a, int b, int out) { return analysis::a_WaveCompExe(a, b, out); }

int DispersionLink::DataFileReadCDM(int /*slot*/) { return tracefile::kErrNotReadable; }

int DispersionLink::DataFileWriteCDM() { return tracefile::kErrNoSaveData; }

}  // namespace mainwindow
