// The batch text output's choice as the window's shared state keeps it, and
// its sections as this host keeps them.
#include "mainwindow/trace_output_host_over_saving.h"

#include "mainwindow/window_context.h"

namespace mainwindow {

bool TraceOutputHostOverSaving::BatchTextChosen() { return ctx_.State.BatchTextChosen(); }

void TraceOutputHostOverSaving::SetBatchTextSections(bool header, bool data, bool wave) {
    batchTextHeader_ = header;
    batchTextData_ = data;
    batchTextWave_ = wave;
}

void TraceOutputHostOverSaving::SetBatchTextChosen(bool on) { ctx_.State.SetBatchTextChosen(on); }

}  // namespace mainwindow
