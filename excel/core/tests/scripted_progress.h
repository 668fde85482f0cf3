// The job's cancel test and progress captions with a test's scripted steps;
// unset, as NoJobProgress.
#pragma once

#include <QString>
#include <functional>

#include "excel/core/job_progress.h"

namespace excel_testing {

class ScriptedProgress : public excel::JobProgress {
public:
    std::function<bool()> CancelStep;
    std::function<void(const QString&)> ProgressStep;
    std::function<void(const QString&)> SpliceStep;

    bool Cancelled() override { return CancelStep && CancelStep(); }
    void ShowProgress(const QString& text) override {
        if (ProgressStep) ProgressStep(text);
    }
    void ShowSpliceProgress(const QString& text) override {
        if (SpliceStep) SpliceStep(text);
    }
};

}  // namespace excel_testing
