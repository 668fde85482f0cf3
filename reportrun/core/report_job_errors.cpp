// Report errors: the message of a failed reference fibre, the decision for a
// failed file by the ErrorOperation setting, the marks left in the file
// lists and the error list at the end of the job.
#include <stdexcept>

#include "report/core/report_state.h"
#include "report/core/report_values.h"
#include "reportrun/core/report_job.h"

namespace reportrun {

void ReportJob::ShowReferenceFiberError() {
    const QString name = QStringLiteral(" \"") + ReportErrFileName + QLatin1Char('"');
    QString text;
    switch (St.Job.ReportErrorCode) {
    case report::kErrUnreadable: text = Res(6904) + name; break;
    case report::kErrNoFiberEnd: text = Res(6905) + name; break;
    case report::kErrPatchCordEvent: text = Res(6906) + name; break;
    case report::kErrMemory: text = Res(6909); break;
    case report::kErrNoReferenceEvent: text = Res(6917) + name; break;
    default:
        // Code 4, and a both-ends result the analysis gives no code for.
        text = Res(6907);
        break;
    }
    Window.MsgBox(text, JobMsg::Ok);
}

void ReportJob::SetErrorFileFlag(std::int16_t f) {
    const std::int16_t d = ReportErrSlot < 4 || ReportErrBothFlag ? 1 : 2;
    const std::int16_t w = report::GetFiberNo(ReportErrSlot);
    if (w < 1 || w > 3) return;
    report::ReportFileList& list = St.FileList(w, d);
    if (f < 1 || f > list.Count) return;
    const auto i = static_cast<std::size_t>(f - 1);
    ReportErrFileName = list.FileNames.at(i);
    if (St.ReportOutputParam.ErrorOperation == 0) return;
    const std::int16_t code = St.Job.ReportErrorCode;
    const auto mark = [&](report::ReportFileList& l) {
        if (f > l.Count) return;
        l.FileInfo.at(i).ErrorCode = code;
        l.FileInfo.at(i).ErrorFlag = -1;
    };
    if (ReportErrBothFlag) {
        mark(St.FileList(w, 1));
        mark(St.FileList(w, 2));
    } else {
        mark(list);
    }
}

std::int16_t ReportJob::AskReadError() {
    const QString text = ReportErrFileName + Res(St.Job.ReportErrorCode == report::kErrNoFiberEnd ? 6903 : 6900);
    const int answer = Window.MsgBox(text, JobMsg::AbortRetryIgnore);
    switch (answer) {
    case platform::MsgAbort: return 1;
    case platform::MsgRetry: return 2;
    case platform::MsgIgnore: return 3;
    default: return 0;
    }
}

std::int16_t ReportJob::HandleReportFileError(std::int16_t f) {
    SetErrorFileFlag(f);
    if (St.Job.ReportErrorCode == report::kErrMemory) {
        Window.MsgBox(Res(6909), JobMsg::Ok);
        return kErrorStop;
    }
    switch (St.ReportOutputParam.ErrorOperation) {
    case 0: return AskReadError();
    case 1:
    case 2: ReportErrorListFlag = true; return kErrorSkip;
    default: return 0;
    }
}

void ReportJob::OutputErrorFileList() {
    if (!ReportErrorListFlag) return;
    if (St.ReportOutputParam.ErrorOperation == 1) {
        Printed.ErrorFileListDlg(*this);
    } else if (Printing()) {
        NewPage();
        Printed.PrintErrorFileList(*this);
    } else {
        workbooks_->ExcelOutErrorFileList();
    }
}

std::int16_t ReportJob::GetErrorFileName(std::int16_t kind, std::int16_t w, std::int16_t f, std::int16_t d,
                                         QString& name) const {
    name.clear();
    if (w < 1 || w > 3 || d < 1 || d > 2) return 0;
    const report::ReportFileList& list = St.FileLists(w, d);
    if (f < 1 || f > list.Count) return 0;
    const auto i = static_cast<std::size_t>(f - 1);
    const report::ReportFileInfo& info = list.FileInfo.at(i);
    if (!info.ErrorFlag || info.ErrorCode != kind) return 0;
    name = list.FileNames.at(i);
    return -1;
}

report::WarningSetting ReportJob::GetWarningSetting(std::int16_t w) const {
    if (w < 1 || w > 3) throw std::out_of_range("GetWarningSetting: wavelength outside 1..3");
    return St.Settings.ReportWaveSetting.at(static_cast<std::size_t>(w)).Warning;
}

}  // namespace reportrun
