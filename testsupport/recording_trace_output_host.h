// A recording stand-in for the main window toward the trace text output and
// the batch print check: the flags are kept here; the save and the Save As
// are recorded and answer by script (SaveResult; SaveAs runs when set).
#pragma once

#include <QStringList>
#include <array>
#include <functional>

#include "mainwindow/core/trace_output_host.h"

namespace testsupport {

class RecordingTraceOutputHost : public mainwindow::TraceOutputHost {
public:
    explicit RecordingTraceOutputHost(QStringList& calls) : Calls(calls) {}
    bool BatchTextChosen() override { return BatchText; }
    void SetBatchTextSections(bool header, bool data, bool wave) override { BatchTextSections = {header, data, wave}; }
    void SetBatchTextChosen(bool on) override { BatchText = on; }
    int SaveCurrentData() override {
        Calls << QStringLiteral("SaveCurrentData");
        return SaveResult;
    }
    bool Menu_Saveas() override {
        Calls << QStringLiteral("Menu_Saveas");
        return SaveAs && SaveAs();
    }

    QStringList& Calls;
    bool BatchText = false;
    std::array<bool, 3> BatchTextSections{};
    int SaveResult = 0;
    std::function<bool()> SaveAs;
};

}  // namespace testsupport
