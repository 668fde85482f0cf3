/*
 * Fills two workbooks from template sheets, one listing fibre names with their files and one
 * listing failed files by error kind. Both open the sheet, write it row by row while polling for a
 * cancel, and end in SaveAs, which goes through the work folder. The table's methods share next_,
 * row_ and lastName_, which the entry point resets first; the error list keeps its row in a local
 * variable.
 */
#include "excel/core/name_map_books.h"

#include <QFile>

#include "report/core/report_state.h"
#include "reportrun/core/printed_error_list.h"
#include "reportrun/core/report_job.h"

namespace excel {

namespace {

const QString kBlank = QStringLiteral(" ");

}  // namespace

NameMapBooks::NameMapBooks(const SheetContext& context, const reportrun::ReportJob& job)
    : context_(context), job_(job) {}

bool NameMapBooks::Cancelled() const { return context_.Progress.Cancelled(); }

// "/data/out/a.xlsx" with "Error.xlsx" gives "/data/out/Error.xlsx"; a bare "a.xlsx" gives an
// empty string, which the callers take as a failure before they open anything.
QString NameMapBooks::BesideOutFile(const QString& outFile, const QString& name) {
    const qsizetype slash = outFile.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    return outFile.left(slash + 1) + name;
}

std::int16_t NameMapBooks::SaveAs(const QString& sheet, const QString& target) {
    ExcelLink& link = context_.Link;
    const QString folder = link.Folder.GetWorkFolder();
    // The callers leave the open workbook to this method, so it has to be closed here when there
    // is no folder to save it in.
    if (folder.isEmpty()) {
        link.Sheets.CloseWorkbook();
        return kFalse;
    }
    // The work file takes the target's bare name; the folder's path must end in a slash for this
    // to join up.
    const QString work = folder + target.mid(target.lastIndexOf(QLatin1Char('/')) + 1);
    if (link.Sheets.SaveExcelSheetAs(sheet, work) != kTrue) return kFalse;
    const std::int16_t copied = link.Folder.CopyOutFile(work, target);
    // The work file goes whether or not the copy succeeded; only the copy's result is reported.
    QFile::remove(work);
    return copied;
}

// ---- Fibre-name to file-name table

reportrun::FileNameMatchEntry NameMapBooks::GetFileNameMatchEntryFull(std::int32_t n) const {
    return reportrun::GetFileNameMatchEntry(context_.State, job_.Res(6764), job_.Res(6765), n);
}

void NameMapBooks::WriteFileNameMatchHeadings() {
    if (!Cancelled()) row_ += 1;
}

bool NameMapBooks::WriteFileNameMatchRows() {
    ExcelLink& link = context_.Link;
    const std::int32_t total = reportrun::FileNameMatchTotal(context_.State);
    // A cancel leaves next_ unchanged, while row_ has already moved past the lines written. With
    // no lines at all the loop is skipped and the call still succeeds.
    for (std::int32_t n = next_; n <= total; ++n) {
        if (Cancelled()) return false;
        const reportrun::FileNameMatchEntry e = GetFileNameMatchEntryFull(n);
        // lastName_ carries over from line to line, so column 1 is filled only on the lines for
        // which TakeFileNameMatchName asks for the name.
        if (reportrun::TakeFileNameMatchName(e, lastName_)) link.Sheets.SetCellsText(row_, 1, e.FiberName);
        link.Sheets.SetCellsText(row_, 2, e.WaveDir.isEmpty() ? kBlank : e.WaveDir);
        link.Sheets.SetCellsText(row_, 3, e.FileName);
        link.Sheets.SetCellsText(row_, 4, kBlank);
        row_ += 1;
    }
    next_ = total + 1;
    return true;
}

std::int16_t NameMapBooks::ExcelOutFileNameMatchTable() {
    if (Cancelled()) return kFalse;
    next_ = 1;
    row_ = 1;
    lastName_ = reportrun::FileNameMatchNoNameYet();
    const QString target = BesideOutFile(job_.St.Job.ReportOutFile, QStringLiteral("Mapping.xlsx"));
    if (target.isEmpty()) return kFalse;
    ExcelLink& link = context_.Link;
    const QString sheet = QStringLiteral("FileNameMatchTable");
    if (link.Sheets.OpenExcelSheet(link.Template.GetTemplatePath(), sheet) != kTrue) return kFalse;
    WriteFileNameMatchHeadings();
    if (!WriteFileNameMatchRows()) {
        link.Sheets.CloseWorkbook();
        return kFalse;
    }
    return SaveAs(sheet, target);
}

// ---- Error file list

std::int16_t NameMapBooks::ExcelOutErrorFileList() {
    const QString target = BesideOutFile(job_.St.Job.ReportOutFile, QStringLiteral("Error.xlsx"));
    if (target.isEmpty()) return kFalse;
    ExcelLink& link = context_.Link;
    const QString sheet = QStringLiteral("ErrorFileList");
    if (link.Sheets.OpenExcelSheet(link.Template.GetTemplatePath(), sheet) != kTrue) return kFalse;
    double row = 1;
    // The title and a kind's heading wait for the first file that needs them, so a kind without
    // files leaves no heading. The title goes to row 1, the first heading to row 3 and its first
    // path to row 4, column 2; the next kind follows without a gap.
    bool titlePending = true;
    bool cancelled = false;
    for (std::int16_t kind = 1; kind <= reportrun::kErrorKindCount && !cancelled; ++kind) {
        bool kindPending = true;
        if (Cancelled()) {
            cancelled = true;
            break;
        }
        reportrun::ForEachErrorFile(job_, kind, [&](const QString& path) {
            if (Cancelled()) {
                // The flag carries the cancel out of the callback: it ends the loop over the kinds
                // and has the workbook closed unsaved below.
                cancelled = true;
                return false;
            }
            if (titlePending) {
                link.Sheets.SetCellsText(row, 1, job_.Res(6908));
                row += 2;
            }
            if (titlePending || kindPending) {
                link.Sheets.SetCellsText(row, 1, reportrun::GetErrorKindPrintText(job_, kind));
                row += 1;
                titlePending = false;
                kindPending = false;
            }
            link.Sheets.SetCellsText(row, 2, path);
            row += 1;
            return true;
        });
    }
    if (cancelled) {
        link.Sheets.CloseWorkbook();
        return kFalse;
    }
    return SaveAs(sheet, target);
}

}  // namespace excel
