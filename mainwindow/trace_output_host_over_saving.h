// What the main window does for the trace text output and the batch print
// check: whether the text output is chosen, kept by the batch commands, and
// its sections, kept here. The save commands are the trace
// files' routines.
#pragma once

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/trace_output_host.h"

namespace mainwindow {

class BatchTextChoice;

// The trace output's host over the batch text choice and the trace files'
// saving; it keeps the batch text output's sections.
class TraceOutputHostOverSaving : public TraceOutputHost {
public:
    TraceOutputHostOverSaving(BatchTextChoice& choice, SaveCommands& saving) : choice_(choice), saving_(saving) {}
    bool BatchTextChosen() override;
    void SetBatchTextSections(bool header, bool data, bool wave) override;
    void SetBatchTextChosen(bool on) override;
    int SaveCurrentData() override { return saving_.SaveCurrentData(); }
    bool Menu_Saveas() override { return saving_.Menu_Saveas(); }

private:
    BatchTextChoice& choice_;
    SaveCommands& saving_;
    // The batch text output's header, event table and points sections.
    bool batchTextHeader_ = false;
    bool batchTextData_ = false;
    bool batchTextWave_ = false;
};

}  // namespace mainwindow
