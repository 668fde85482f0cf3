// What the main window does for the trace text output and the batch print
// check: the text sections chosen, kept in the window's flags. The save
// commands are the window's own routines.
#pragma once

#include "mainwindow/core/trace_output_host.h"

namespace mainwindow {

class MainForm;

// A base of MainForm; implemented in form_trace_output_host.cpp.
class FormTraceOutputHost : public TraceOutputHost {
public:
    bool BatchTextChosen() override;
    void SetBatchTextSections(bool header, bool data, bool wave) override;
    void SetBatchTextChosen(bool on) override;

private:
    MainForm& Form();
};

}  // namespace mainwindow
