// What the sheet writers and the assembly of a workbook job ask of the job
// while they run: whether its Cancel was pressed and the captions of its
// progress window. The job's owner gives it when the writers are made.
#pragma once

#include <QString>

namespace excel {

class JobProgress {
public:
    virtual ~JobProgress() = default;
    // Processes pending window events; true when the job's Cancel was
    // pressed.
    virtual bool Cancelled() = 0;
    // The progress window's lblProgress caption.
    virtual void ShowProgress(const QString& text) = 0;
    // The progress window's lblWave2BA caption (the splice being written).
    virtual void ShowSpliceProgress(const QString& text) = 0;
};

// No job: never cancelled, no progress window.
class NoJobProgress : public JobProgress {
public:
    bool Cancelled() override { return false; }
    void ShowProgress(const QString&) override {}
    void ShowSpliceProgress(const QString&) override {}
    static NoJobProgress& Instance() {
        static NoJobProgress none;
        return none;
    }
};

}  // namespace excel
