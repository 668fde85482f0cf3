// The batch text output's choices as the main window's flags keep them.
#include "mainwindow/form_trace_output_host.h"

#include "mainwindow/window_parts.h"

namespace mainwindow {

bool FormTraceOutputHost::BatchTextChosen() { return parts_.Flags.bBatchText[0]; }

void FormTraceOutputHost::SetBatchTextSections(bool header, bool data, bool wave) {
    parts_.Flags.bBatchText[1] = header;
    batchTextData_ = data;
    batchTextWave_ = wave;
}

void FormTraceOutputHost::SetBatchTextChosen(bool on) { parts_.Flags.bBatchText[0] = on; }

}  // namespace mainwindow
