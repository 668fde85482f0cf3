// What the main window does for the trace text output and the batch print
// check: whether the text output is chosen, kept in the window's shared
// words, and its sections, kept here. The save commands are the trace
// files' routines.
#pragma once

#include "mainwindow/controller_roles.h"
#include "mainwindow/core/trace_output_host.h"

namespace mainwindow {

struct WindowContext;

// The trace output's host over the window's shared words and the trace
// files' saving; it keeps the batch text output's sections.
class TraceOutputHostOverSaving : public TraceOutputHost {
public:
    TraceOutputHostOverSaving(WindowContext& ctx, SaveCommands& saving) : ctx_(ctx), saving_(saving) {}
    bool BatchTextChosen() override;
    void SetBatchTextSections(bool header, bool data, bool wave) override;
    void SetBatchTextChosen(bool on) override;
    int SaveCurrentData() override { return saving_.SaveCurrentData(); }
    bool Menu_Saveas() override { return saving_.Menu_Saveas(); }

private:
    WindowContext& ctx_;
    SaveCommands& saving_;
    // The batch text output's header, event table and points sections.
    bool batchTextHeader_ = false;
    bool batchTextData_ = false;
    bool batchTextWave_ = false;
};

}  // namespace mainwindow
