// The batch text output's choice as the batch commands keep it, and its
// sections as this host keeps them.
#include "mainwindow/trace_output_host_over_saving.h"

#include "mainwindow/batch_commands.h"

namespace mainwindow {

bool TraceOutputHostOverSaving::BatchTextChosen() { return choice_.BatchTextChosen(); }

void TraceOutputHostOverSaving::SetBatchTextSections(bool header, bool data, bool wave) {
    batchTextHeader_ = header;
    batchTextData_ = data;
    batchTextWave_ = wave;
}

void TraceOutputHostOverSaving::SetBatchTextChosen(bool on) { choice_.SetBatchTextChosen(on); }

}  // namespace mainwindow
