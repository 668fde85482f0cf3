// What the report job shows in its progress window: the activity text, the
// file counter of the total and the file names of the six lists. The texts
// are kept here; the window shows them after every change (Changed).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace report {
class ReportFileTable;
}

namespace reportrun {

class ReportProgress {
public:
    // files: the report file lists; langOffset picks the texts' language.
    ReportProgress(const report::ReportFileTable* files, std::int32_t langOffset);
    virtual ~ReportProgress() = default;

    // The start state: counter 0, the total from list (1, 1), then the
    // first fibre by the kind and the medium.
    void Start(std::int32_t reportType, std::int32_t device);
    void IncrementFile();
    void IncrementFile_Summary(std::int16_t wave);
    void HidePrintedFileName();
    void ResetIncrementFile();
    void SetPrintingMessage() { SetMessage(5352); }
    void SetOutputtingMessage() { SetMessage(5353); }
    void SetReadingMessage() { SetMessage(5355); }
    void SetCalculatingMessage() { SetMessage(5356); }
    void SetPrintingTracesMessage() { SetMessage(5357); }
    void SetPlottingTracesMessage() { SetMessage(5358); }
    // The count line a writer shows while it works.
    void SetProgressText(const QString& text) {
        ProgressText = text;
        Changed();
    }
    // The splice line of a workbook splice-loss report, shown centred in the
    // label of wavelength 2 B->A.
    void SetSpliceText(const QString& text) {
        FileLabels[3] = text;
        SpliceTextCentred = true;
        Changed();
    }
    // Hides the window before the error list and the medium's end.
    virtual void HideWindow() {}
    // Unloads the window at the job's end.
    virtual void Close() {}

    QString Message;
    QString ProgressText;
    // Wavelength 1 A->B, 1 B->A, 2 A->B, 2 B->A, 3 A->B, 3 B->A.
    std::array<QString, 6> FileLabels;
    bool SpliceTextCentred = false;
    std::int16_t Counter() const { return counter_; }
    std::int16_t Total() const { return total_; }

protected:
    // The texts changed.
    virtual void Changed() {}

private:
    void SetMessage(int n);
    void Count();
    QString NameOf(int w, int d) const;

    const report::ReportFileTable* files_;
    std::int32_t langOffset_;
    std::int16_t counter_ = 0;
    std::int16_t total_ = 0;
};

}  // namespace reportrun
