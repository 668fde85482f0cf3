#include "excel/core/divide_books.h"

#include "excel/core/excel_link.h"
#include "report/core/report_state.h"

namespace excel {

DivideBooks::DivideBooks(ExcelLink& link, const report::ReportState& state, DivideState& d)
    : link_(link), state_(state), D(d) {}

std::int16_t DivideBooks::OpenDivideBook(std::int16_t report, const QString& path, const QString& sheetName) {
    SheetOps& sheets = link_.Sheets;
    if (report == 1) {
        // The template's copy need not hold the sheets deleted next.
        D.DstBook = sheets.OpenBook(path, sheetName.isEmpty() ? QStringList() : QStringList{sheetName});
        D.DstSheet = D.DstBook->Worksheets(1);
        sheets.ExcelApp->SetDisplayAlerts(false);
        if (!sheetName.isEmpty()) D.DstBook->SelectSheet(sheetName);
        DeleteOtherDivideSheets(sheetName);
        D.DstSheet = D.DstBook->Worksheets(1);
    } else {
        D.SrcBook = sheets.OpenBook(path);
        D.SrcSheet = D.SrcBook->Worksheets(1);
        sheets.ExcelApp->SetDisplayAlerts(false);
        if (!sheetName.isEmpty()) D.SrcBook->SelectSheet(sheetName);
        D.SrcSheet = D.SrcBook->ActiveSheet();
    }
    workbook::Application& app = *sheets.ExcelApp;
    app.SetDisplayAlerts(false);
    app.SetScreenUpdating(false);
    return kTrue;
}

void DivideBooks::DeleteOtherDivideSheets(const QString& sheetName) {
    workbook::Workbook& book = *D.DstBook;
    try {
        const int n = book.SheetCount() - 1;
        for (int i = 1; i <= n; ++i) {
            if (i == 0 || i > book.SheetCount()) i = 1;
            const QString name = book.Worksheets(i).Name();
            if (name != sheetName) {
                book.DeleteSheet(name);
                i = 0;
            }
            if (book.SheetCount() <= 1) break;
        }
    } catch (const workbook::Error&) {
        RestoreAlerts();
    }
}

std::int16_t DivideBooks::CloseDivideBook(std::int16_t report, const QString& name) {
    try {
        if (link_.Sheets.ExcelApp) link_.Sheets.ExcelApp->SetDisplayAlerts(false);
        if (report == 1) {
            std::optional<workbook::Workbook> book = std::move(D.DstBook);
            D.DstBook.reset();
            D.DstSheet.reset();
            // The program's jobs keep the report workbook in memory until
            // it is copied out, where the work folder takes it.
            WorkFolder& folder = link_.Folder;
            if (book) book->SaveAs(name, [&](const QByteArray& bytes) { return folder.KeepResultBook(name, bytes); });
        } else {
            std::optional<workbook::Workbook> book = std::move(D.SrcBook);
            D.SrcBook.reset();
            D.SrcSheet.reset();
            if (book) book->Close();
        }
        return kTrue;
    } catch (const workbook::Error&) {
        link_.Messages.Show(link_.Messages.Res(6911), BoxButtons::OK, BoxIcon::Warning);
        RestoreAlerts();
        return kFalse;
    }
}

void DivideBooks::RestoreAlerts() {
    if (!link_.Sheets.ExcelApp) return;
    link_.Sheets.ExcelApp->SetDisplayAlerts(true);
    link_.Sheets.ExcelApp->SetScreenUpdating(true);
}

void DivideBooks::ReleaseDivideBooks() {
    for (std::optional<workbook::Workbook>* book : {&D.SrcBook, &D.DstBook}) {
        if (*book) {
            try {
                if ((*book)->IsOpen()) (*book)->Close();
            } catch (const workbook::Error&) {}
        }
        book->reset();
    }
    D.SrcSheet.reset();
    D.DstSheet.reset();
}

// "<work folder><work folder name>_<stem>[_nnnn].xlsx": the stem is the
// output file's name without its extension, whatever its folder holds.
QString DivideBooks::MakeDivideBookName(const QString& outPath) {
    QString stem = outPath.mid(outPath.lastIndexOf(QLatin1Char('/')) + 1);
    if (const qsizetype dot = stem.lastIndexOf(QLatin1Char('.')); dot > 0) stem.truncate(dot);
    QString name = link_.Folder.GetWorkFolder() + link_.Folder.WorkFolderName + QLatin1Char('_') + stem;
    if (D.OutBookNo != 1) name += QStringLiteral("_%1").arg(static_cast<int>(D.OutBookNo), 4, 10, QLatin1Char('0'));
    name += QStringLiteral(".xlsx");
    ++D.OutBookNo;
    return name;
}

// The report workbook is saved and the rest goes on in a further one, cleared
// like the first and with its pages counted from its row 1.
void DivideBooks::StartNextDivideBook() {
    // A workbook that could not be saved ends the assembly at once, without
    // numbering a further one as if divided.
    if (CloseDivideBook(1, D.OutBookName) != kTrue) throw DivideBookNotSaved{};
    D.OutBookName = MakeDivideBookName(state_.Job.ReportOutFile);
    OpenDivideBook(1, D.TemplatePath, D.DivideSheetName);
    if (D.DivideKind != report::kKindTracesOnly) D.Dst().GetRange(QStringLiteral("A1:R19")).Clear();
    D.DividePageNo = 1;
    D.DstRow = 1;
    D.DstCol = 1;
    D.LineCounter = 1;
    D.PicIndex = 1;
    D.RowShift = 0;
}

}  // namespace excel
