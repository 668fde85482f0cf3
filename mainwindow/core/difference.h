// The difference of two loaded traces into slot 202, as both the menu state
// (the two traces of the normal mode) and the pair choice make it.
#pragma once

#include "mainwindow/core/display_rules.h"

namespace model {
class Workspace;
}

namespace mainwindow {

class AnalysisDialogsLink;

// Difference of display slots a and b through link.WaveCompExe: slot 202's
// record starts as a copy of trace a narrowed to the range both traces
// cover; after the library it carries one uniform segment over its own
// points. Disjoint ranges give NoOverlap without a call. When the library
// reports that it made nothing, slot 202's record and rows are put back as
// they were and the result is Failed. Made also sets the difference pair
// (DiffWaveNo1 = a, DiffWaveNo2 = b); the other outcomes leave it.
DiffOutcome MakeDifference(model::Workspace& ws, int a, int b, AnalysisDialogsLink& link);

}  // namespace mainwindow
