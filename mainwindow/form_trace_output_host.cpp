// The batch text output's choice as the window's shared state keeps it, and
// its sections as this part keeps them.
#include "mainwindow/form_trace_output_host.h"

#include "mainwindow/window_parts.h"

namespace mainwindow {

bool FormTraceOutputHost::BatchTextChosen() { return parts_.State.BatchTextChosen(); }

void FormTraceOutputHost::SetBatchTextSections(bool header, bool data, bool wave) {
    batchTextHeader_ = header;
    batchTextData_ = data;
    batchTextWave_ = wave;
}

void FormTraceOutputHost::SetBatchTextChosen(bool on) { parts_.State.SetBatchTextChosen(on); }

}  // namespace mainwindow
