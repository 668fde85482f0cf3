// The batch text output's choices as the main window's flags keep them.
#include "mainwindow/form_trace_output_host.h"

#include "mainwindow/main_form.h"

namespace mainwindow {

MainForm& FormTraceOutputHost::Form() { return static_cast<MainForm&>(*this); }

bool FormTraceOutputHost::BatchTextChosen() { return Form().Parts().Flags.bBatchText[0]; }

void FormTraceOutputHost::SetBatchTextSections(bool header, bool data, bool wave) {
    MainForm& f = Form();
    f.Parts().Flags.bBatchText[1] = header;
    f.Parts().Flags.bBatchTextData = data;
    f.Parts().Flags.bBatchTextWave = wave;
}

void FormTraceOutputHost::SetBatchTextChosen(bool on) { Form().Parts().Flags.bBatchText[0] = on; }

}  // namespace mainwindow
