// The role of the main window toward the trace text output and the batch
// print check: the text sections chosen and the save commands.
#pragma once

#include <QString>
#include <cstdint>

namespace mainwindow {

class TraceOutputHost {
public:
    virtual ~TraceOutputHost() = default;
    // bBatchText(0): a batch text output is being prepared.
    virtual bool BatchTextChosen() = 0;
    // bBatchText(1), bBatchTextData, bBatchTextWave: the sections the batch
    // text output writes, as the "Save as Text" dialog chose them.
    virtual void SetBatchTextSections(bool header, bool data, bool wave) = 0;
    // bBatchText(0) set or cleared.
    virtual void SetBatchTextChosen(bool on) = 0;
    // File > Save's writing of the current trace, its group or its
    // dispersion set, without its question: 0 = written.
    virtual int SaveCurrentData() = 0;
    // File > Save As; true when it wrote.
    virtual bool Menu_Saveas() = 0;
};

}  // namespace mainwindow
