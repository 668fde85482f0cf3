// What the main window does for the trace text output and the batch print
// check: the text sections chosen, kept in the window's flags. The save
// commands are the trace files' routines.
#pragma once

#include "mainwindow/controller_roles.h"
#include "mainwindow/core/trace_output_host.h"

namespace mainwindow {

struct WindowParts;

// A part of MainForm over its parts; implemented in form_trace_output_host.cpp.
class FormTraceOutputHost : public TraceOutputHost {
public:
    FormTraceOutputHost(WindowParts& parts, TraceFileCommands& files) : parts_(parts), files_(files) {}
    bool BatchTextChosen() override;
    void SetBatchTextSections(bool header, bool data, bool wave) override;
    void SetBatchTextChosen(bool on) override;
    int SaveCurrentData() override { return files_.SaveCurrentData(); }
    void Menu_Saveas() override { files_.Menu_Saveas(); }

private:
    WindowParts& parts_;
    TraceFileCommands& files_;
    // The batch text output's header, event table and points sections.
    bool batchTextHeader_ = false;
    bool batchTextData_ = false;
    bool batchTextWave_ = false;
};

}  // namespace mainwindow
