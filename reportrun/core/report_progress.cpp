/*
 * Keeps the texts of the progress window and calls Changed after each update, for a derived window
 * to show them. One counter drives both the count text and the file names, so each step has to be
 * counted exactly once. Names past the end of a list come out empty.
 */
#include "reportrun/core/report_progress.h"

#include "model/text_fields.h"
#include "platform/strings.h"
#include "report/core/report_files.h"

namespace reportrun {

ReportProgress::ReportProgress(const report::ReportFileTable* files, std::int32_t langOffset)
    : files_(files), langOffset_(langOffset) {}

// Counts the first fibre itself, so EndOfFiber in the runs steps only between fibres.
void ReportProgress::Start(std::int32_t reportType, std::int32_t device) {
    counter_ = 0;
    total_ = files_ ? (*files_)(1, 1).Count : 0;
    HidePrintedFileName();
    const bool summary = reportType >= 2 && reportType <= 6;
    if (summary) {
        SetReadingMessage();
        IncrementFile_Summary(1);
    } else {
        if (device == 0)
            SetPrintingMessage();
        else
            SetOutputtingMessage();
        IncrementFile();
    }
}

void ReportProgress::Count() {
    ++counter_;
    // The third of 12 reads "(0003/0012)"; past the total the old text stays.
    if (total_ >= counter_)
        ProgressText =
            QStringLiteral("(%1/%2)").arg(counter_, 4, 10, QLatin1Char('0')).arg(total_, 4, 10, QLatin1Char('0'));
}

QString ReportProgress::NameOf(int w, int d) const {
    if (!files_) return QString();
    const report::ReportFileList& list = (*files_)(w, d);
    if (counter_ < 1 || counter_ > list.Count) return QString();
    const auto i = static_cast<std::size_t>(counter_ - 1);
    return i < list.FileNames.size() ? model::GetFileName(list.FileNames[i]) : QString();
}

void ReportProgress::IncrementFile() {
    Count();
    // Wavelength 2 B->A lands in label 3, the one SetSpliceText writes.
    for (int w = 1; w <= 3; ++w)
        for (int d = 1; d <= 2; ++d) FileLabels[static_cast<std::size_t>((w - 1) * 2 + d - 1)] = NameOf(w, d);
    Changed();
}

void ReportProgress::IncrementFile_Summary(std::int16_t wave) {
    Count();
    // A wave outside 1..3 is shown as wavelength 1.
    const int w = wave < 1 || wave > 3 ? 1 : wave;
    FileLabels.fill(QString());
    FileLabels[0] = NameOf(w, 1);
    FileLabels[1] = NameOf(w, 2);
    Changed();
}

void ReportProgress::HidePrintedFileName() {
    FileLabels.fill(QString());
    Changed();
}

// ProgressText keeps the old count until the next step.
void ReportProgress::ResetIncrementFile() {
    counter_ = 0;
    HidePrintedFileName();
}

void ReportProgress::SetMessage(int n) {
    Message = platform::LoadResString(langOffset_ + n);
    Changed();
}

}  // namespace reportrun
