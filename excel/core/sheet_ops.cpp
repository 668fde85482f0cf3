/*
 * Fills one workbook at a time: OpenBook makes the application instance when it is missing and
 * picks the source, the setters and border operations work on the current sheet, and a successful
 * save or keep closes the workbook and ends the instance. ExcelBook and ExcelSheet are the state
 * they share; after CloseWorkbook has reset both, cell operations throw and border operations do
 * nothing. During a job the template and finished work workbooks can be held in memory. Labels of
 * the sheet "Template" must be read before the save, which deletes the other sheets.
 */
#include "excel/core/sheet_ops.h"

#include <QFileInfo>

#include "model/units.h"
#include "report/core/report_values.h"

namespace excel {

namespace {

using workbook::Border;
using workbook::Range;
using workbook::Worksheet;

// The cast drops a fraction and keeps large rows out of exponent form: as a double, 1000000 would
// be written "1e+06", which is no row address.
QString RowText(double row) { return QString::number(static_cast<qint64>(row)); }

bool IsBlank(const QString& text) { return text.isEmpty() || text == QLatin1String(" "); }

// A text for a value setter: blank texts stay texts, any other is a number.
void SetNumberOrText(Range range, const QString& text) {
    if (IsBlank(text)) {
        range.SetValue(text);
        return;
    }
    bool ok = false;
    // Spaces around the digits are allowed: " 12.5 " is set as the number 12.5, while "n/a" or two
    // spaces throw before the cell is touched.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) throw workbook::Error(QStringLiteral("\"%1\" is not a number.").arg(text));
    range.SetValue(value);
}

// Edge lines as the border operations set them; each step that fails is
// passed over.
enum class Line { None, Hair, Thin, Keep };

// Keep leaves the edge as it is, whereas None removes its line. The catch sits here, for a single
// edge, so that one refused edge does not stop the next ones in SetEdges.
void SetEdge(const Range& range, int edge, Line line) {
    if (line == Line::Keep) return;
    try {
        Border b = range.Borders(edge);
        if (line == Line::None) {
            b.SetLineStyle(workbook::kLineStyleNone);
        } else {
            b.SetWeight(line == Line::Hair ? workbook::kHairline : workbook::kThin);
            b.SetColorIndex(workbook::kColorIndexAutomatic);
        }
    } catch (const workbook::Error&) {}
}

void SetEdges(const Worksheet& ws, int r1, int c1, int r2, int c2, Line left, Line right, Line top, Line bottom) {
    try {
        const Range range = ws.GetRange(ws.Cells(r1, c1), ws.Cells(r2, c2));
        SetEdge(range, workbook::kEdgeLeft, left);
        SetEdge(range, workbook::kEdgeRight, right);
        SetEdge(range, workbook::kEdgeTop, top);
        SetEdge(range, workbook::kEdgeBottom, bottom);
    } catch (const workbook::Error&) {}
}

}  // namespace

SheetOps::SheetOps(LinkMessages& messages) : messages_(messages) {}

SheetOps::~SheetOps() = default;

// Cell and row operations reach the sheet through here, so a call without an open sheet throws
// instead of reading an empty optional. The const_cast lets const readers such as GetCellPosition
// share it.
workbook::Worksheet& SheetOps::Sheet() const {
    if (!ExcelSheet) throw workbook::Error(QStringLiteral("No worksheet is open."));
    return const_cast<workbook::Worksheet&>(*ExcelSheet);
}

// ---- Workbook and sheet

void SheetOps::BeginJobBooks(const TemplateLocation* templates, bool keepWorkBooks) {
    EndJobBooks();
    templates_ = templates;
    keepWorkBooks_ = keepWorkBooks;
}

void SheetOps::EndJobBooks() {
    templates_ = nullptr;
    keepWorkBooks_ = false;
    templatePath_.reset();
    template_.reset();
    prunedTemplates_.clear();
    workBooks_.clear();
}

workbook::Workbook SheetOps::OpenBook(const QString& path, const QStringList& sheets) {
    if (!ExcelApp) {
        ExcelApp = std::make_unique<workbook::Application>();
        SetAlerts(false);
    }
    // A kept work workbook comes before the template and the file, since KeepExcelSheetAs wrote no
    // file under its path.
    if (auto it = workBooks_.find(path); it != workBooks_.end())
        return it->second.IsOpen() ? ExcelApp->OpenCopy(it->second) : ExcelApp->Reopen(it->second);
    if (templates_ && !templatePath_) templatePath_ = templates_->GetTemplatePath();
    if (!templatePath_ || path != *templatePath_) return ExcelApp->Open(path);
    if (!template_) {
        // Read into an instance of its own and closed there: it stays as read.
        workbook::Application reader;
        workbook::Workbook book = reader.Open(path);
        book.Close();
        template_ = book;
    }
    if (sheets.isEmpty()) return ExcelApp->OpenCopy(*template_);
    // The template's copy with only these sheets is made once a job, and
    // copied as it is after: deleting the other sheets goes through all the
    // workbook's names for each sheet.
    auto pruned = prunedTemplates_.find(sheets);
    // The key is the list of names in its order: a second open for the same sheet finds its copy
    // here, another sheet makes a new one.
    if (pruned == prunedTemplates_.end()) {
        workbook::Application reader;
        workbook::Workbook book = reader.OpenCopy(*template_, sheets);
        book.Close();
        pruned = prunedTemplates_.emplace(sheets, book).first;
    }
    return ExcelApp->OpenCopy(pruned->second);
}

QStringList SheetOps::KeptWorkBooks() const {
    QStringList paths;
    for (const auto& [path, book] : workBooks_) paths << path;
    return paths;
}

void SheetOps::DropKeptWorkBooks() { workBooks_.clear(); }

std::int16_t SheetOps::OpenExcelSheet(const QString& path, const QString& sheet) {
    try {
        // The sheet "Template" stays in the copy because GetTemplateText reads its labels from the
        // open workbook.
        const QStringList sheets = sheet.isEmpty() ? QStringList() : QStringList{sheet, QStringLiteral("Template")};
        ExcelBook = OpenBook(path, sheets);
        if (!sheet.isEmpty()) {
            ExcelBook->SelectSheet(sheet);
            ExcelSheet = ExcelBook->Worksheets(sheet);
        } else {
            ExcelSheet = ExcelBook->Worksheets(1);
        }
        return kTrue;
    } catch (const workbook::Error& e) {
        // The failure can come after ExcelBook was set, as when selecting the sheet fails, so both
        // handles are cleared before the user is told. The application instance stays for the next
        // open.
        CloseWorkbook();
        messages_.Show(e.Message(), BoxButtons::OK, BoxIcon::None);
        return kFalse;
    }
}

void SheetOps::CloseWorkbook() {
    if (ExcelBook) {
        try {
            if (ExcelBook->IsOpen()) ExcelBook->Close();
        } catch (const workbook::Error&) {}
    }
    ExcelBook.reset();
    ExcelSheet.reset();
}

// ExcelSheet changes only after the workbook has accepted the selection; with no match or an error
// the former sheet stays current and the result is kFalse.
std::int16_t SheetOps::SelectSheet(const QString& sheet) {
    if (!ExcelBook) return kFalse;
    try {
        const int count = ExcelBook->SheetCount();
        for (int i = 1; i <= count; ++i) {
            workbook::Worksheet ws = ExcelBook->Worksheets(i);
            if (ws.Name() != sheet) continue;
            ExcelBook->SelectSheet(sheet);
            ExcelSheet = ws;
            return kTrue;
        }
    } catch (const workbook::Error&) {}
    return kFalse;
}

// A name exists when reading its text does not throw. With no open sheet the answer is kFalse too,
// as Sheet() throws inside the try.
std::int16_t SheetOps::ExistCellName(const QString& name) const {
    try {
        (void)Sheet().GetRange(name).Text();
        return kTrue;
    } catch (const workbook::Error&) {
        return kFalse;
    }
}

std::int16_t SheetOps::SaveExcelSheetAs(const QString& keep, const QString& path) {
    if (!keep.isEmpty()) DeleteOtherSheets(keep);
    if (!path.isEmpty() && ExcelBook) {
        try {
            ExcelBook->Close(true, path);
            QuitApp();
            return kTrue;
        } catch (const workbook::Error&) {}
    }
    return SaveFailed();
}

std::int16_t SheetOps::KeepExcelSheetAs(const QString& keep, const QString& path) {
    if (!keepWorkBooks_ || path.isEmpty() || !ExcelBook) return SaveExcelSheetAs(keep, path);
    try {
        // The other sheets go before the workbook is put into workBooks_, so that a later OpenBook
        // of this path finds the kept sheet alone. A second keep under the same path replaces the
        // first.
        if (!keep.isEmpty()) DeleteOtherSheets(keep);
        workbook::Workbook book = *ExcelBook;
        book.Close();
        workBooks_.insert_or_assign(path, book);
        QuitApp();
        return kTrue;
    } catch (const workbook::Error&) {}
    return SaveFailed();
}

std::int16_t SheetOps::SaveFailed() {
    CloseWorkbook();
    messages_.Show(messages_.Res(6912), BoxButtons::OK, BoxIcon::Warning);
    return kFalse;
}

std::int16_t SheetOps::DeleteOtherSheets(const QString& keep) {
    if (!ExcelBook) throw workbook::Error(QStringLiteral("No workbook is open."));
    // Every other sheet goes, from the first, as long as more than one is
    // left (without the kept sheet, the last stays).
    QStringList others;
    // The names are gathered before any deletion, because each deletion shifts the numbers of the
    // sheets after it.
    for (int i = 1; i <= ExcelBook->SheetCount(); ++i)
        if (const QString name = ExcelBook->Worksheets(i).Name(); name != keep) others << name;
    for (const QString& name : others) {
        if (ExcelBook->SheetCount() <= 1) break;
        ExcelBook->DeleteSheet(name);
    }
    // The current sheet may have been deleted.
    if (ExcelSheet) {
        try {
            ExcelSheet = ExcelBook->Worksheets(ExcelSheet->Name());
        } catch (const workbook::Error&) {
            ExcelSheet = ExcelBook->Worksheets(1);
        }
    }
    return kTrue;
}

// The workbook closes before its instance ends, and alerts go back on while the instance still
// exists. Clearing ExcelApp makes the next OpenBook create a new one with alerts off.
void SheetOps::QuitApp() {
    CloseWorkbook();
    if (!ExcelApp) return;
    SetAlerts(true);
    ExcelApp->Quit();
    ExcelApp.reset();
}

void SheetOps::SetAlerts(bool on) {
    if (!ExcelApp) return;
    ExcelApp->SetDisplayAlerts(on);
    ExcelApp->SetScreenUpdating(on);
}

// ---- Cells

void SheetOps::SetCellText(const QString& name, const QString& text) { Sheet().GetRange(name).SetValue(text); }

void SheetOps::SetCellValue(const QString& name, const QString& text) { SetNumberOrText(Sheet().GetRange(name), text); }

void SheetOps::SetCellPair(const QString& name, const QString& first, const QString& second) {
    SetCellText(name, first + QStringLiteral(" - ") + second);
}

void SheetOps::SetCellBold(const QString& name) { Sheet().GetRange(name).SetBold(true); }

void SheetOps::SetCellsText(double row, double column, const QString& text) {
    Sheet().Cells(row, column).SetValue(text);
}

void SheetOps::SetCellsValue(double row, double column, const QString& text) {
    SetNumberOrText(Sheet().Cells(row, column), text);
}

void SheetOps::SetCellsBold(double row, double column, bool bold) { Sheet().Cells(row, column).SetBold(bold); }

void SheetOps::GetCellPosition(const QString& name, double& row, double& column) const {
    const Range r = Sheet().GetRange(name);
    row = r.Row();
    column = r.Column();
}

void SheetOps::GetCellsHeight(double row, double column, double& height) const {
    const Range cell = Sheet().Cells(row, column);
    height = Sheet().GetRange(cell, cell).Height();
}

QString SheetOps::GetTemplateText(std::int16_t group, std::int16_t index) const {
    if (!ExcelBook) throw workbook::Error(QStringLiteral("No workbook is open."));
    // The labels stand in column 1 in blocks: index 1 is row 1 in group 1, row 4 in group 2 and
    // row 14 in any other group.
    const int row = group == 1 ? index : group == 2 ? index + 3 : index + 13;
    return ExcelBook->Worksheets(QStringLiteral("Template")).Cells(row, 1).Text();
}

QString SheetOps::ValueOrBlank(const QString& text, const QString& fallback) {
    return text == QLatin1String("2147483647") ? fallback : text;
}

QString SheetOps::SetValueWithWarning(double value, double row, double column, double limit, std::int16_t on,
                                      const QString& fallback) {
    const QString text = ValueOrBlank(model::GeneralNumberText(value), fallback);
    // CheckWarning runs only for a text other than the fallback, so the no-value is never marked.
    // Only the format is set here: the caller has to write the returned text to the cell.
    SetCellsBold(row, column, text != fallback && report::CheckWarning(value, limit, on) == 1);
    return text;
}

// ---- Rows and ranges

void SheetOps::DeleteRows(const QString& address) { Sheet().GetRange(address).Delete(workbook::kShiftUp); }

void SheetOps::InsertRow(double row) {
    Sheet().GetRange(RowText(row) + QLatin1Char(':') + RowText(row)).Insert(workbook::kShiftDown);
}

void SheetOps::InsertCellsDown(double row1, double column1, double row2, double column2) {
    Sheet().GetRange(Sheet().Cells(row1, column1), Sheet().Cells(row2, column2)).Insert(workbook::kShiftDown);
}

void SheetOps::InsertCellsRight(double row1, double column1, double row2, double column2) {
    Sheet().GetRange(Sheet().Cells(row1, column1), Sheet().Cells(row2, column2)).Insert(workbook::kShiftToRight);
}

void SheetOps::ClearRows(double first, double last) {
    Sheet().Rows(RowText(first) + QLatin1Char(':') + RowText(last)).Clear();
}

// Side 0 is the left block, any other side the right one: rows 3 to 20 on side 0 give "B3:H20".
// The cells are emptied in place and nothing moves up.
void SheetOps::ClearColumns(std::int16_t side, double first, double last) {
    const QString address = side == 0 ? QStringLiteral("B%1:H%2") : QStringLiteral("J%1:P%2");
    Sheet().GetRange(address.arg(RowText(first), RowText(last))).Clear();
}

void SheetOps::ClearEventArea() { Sheet().GetRange(QStringLiteral("J3:P65536")).Delete(workbook::kShiftUp); }

void SheetOps::AutoFitRows(double row) {
    Sheet().Rows(RowText(row) + QLatin1Char(':') + RowText(row)).EntireRow().AutoFit();
}

void SheetOps::CopyTemplateRow(std::int16_t style, double row, double column) {
    QString source;
    // Style 1 copies from the fixed row 11, styles 2 and 3 from 2 or 3 rows below the target: row
    // 20 with style 2 takes G22:J22. Another style copies nothing.
    if (style == 1)
        source = QStringLiteral("G11:J11");
    else if (style == 2 || style == 3)
        source = QStringLiteral("G%1:J%1").arg(RowText(row + style));
    else
        return;
    try {
        Sheet().GetRange(source).Copy();
    } catch (const workbook::Error&) {}
    try {
        Sheet().Cells(row, column).Select();
    } catch (const workbook::Error&) {}
    try {
        Sheet().Paste();
    } catch (const workbook::Error&) {}
}

// The component's BorderAround with no line removes the outer edges; the
// edges drawn here are meant to stay, so the row and frame operations end
// after their edges.
void SheetOps::RowBorders(std::int16_t style, int row, int sideFirst, int sideLast, int thinColumn, int first,
                          int last) {
    // Style 1 is a block's top row with a thin upper line, style 3 its bottom row with a thin
    // lower one, and style 2 a row between with hairlines on both.
    Line top = Line::Hair, bottom = Line::Hair;
    if (style == 1)
        top = Line::Thin;
    else if (style == 3)
        bottom = Line::Thin;
    else if (style != 2)
        return;
    if (!ExcelSheet) return;
    const Worksheet& ws = *ExcelSheet;
    // The order matters: the first two calls remove top and bottom lines from inner cells, and the
    // third draws them again along the whole row, with Keep sparing its outer left and right
    // edges.
    SetEdges(ws, row, sideFirst, row, sideLast, Line::Hair, Line::Hair, Line::None, Line::None);
    SetEdges(ws, row, thinColumn, row, thinColumn, Line::Thin, Line::Hair, Line::None, Line::None);
    SetEdges(ws, row, first, row, last, Line::Keep, Line::Keep, top, bottom);
}

// The row spans columns B to K: hairlines stand left of E and right of J, a thin line left of C
// and a hairline right of it.
void SheetOps::SetRowBorder(std::int16_t style, double row) {
    RowBorders(style, static_cast<int>(row), 5, 10, 3, 2, 11);
}

// The right block is the left one moved by eight columns: 2 to 8 becomes 10 to 16, and the thin
// column 3 becomes 11.
void SheetOps::SetEventRowBorder(std::int16_t side, std::int16_t style, double row) {
    if (side == 0)
        RowBorders(style, static_cast<int>(row), 5, 7, 3, 2, 8);
    else
        RowBorders(style, static_cast<int>(row), 13, 15, 11, 10, 16);
}

void SheetOps::SetTableFrame(double row1, double column1, double row2, double column2) {
    if (!ExcelSheet) return;
    const Worksheet& ws = *ExcelSheet;
    const int r1 = static_cast<int>(row1), c1 = static_cast<int>(column1);
    const int r2 = static_cast<int>(row2), c2 = static_cast<int>(column2);
    // A range's top and bottom edges are its outer ones only: each row
    // between the first and the last takes its own, so every row of the
    // block is underlined.
    for (int r = r1 + 1; r < r2; ++r) SetEdges(ws, r, c1, r, c2, Line::None, Line::None, Line::Hair, Line::Hair);
    SetEdges(ws, r1, c1, r1, c1, Line::None, Line::None, Line::Thin, Line::Hair);
    SetEdges(ws, r2, c2, r2, c2, Line::None, Line::None, Line::Hair, Line::Thin);
}

void SheetOps::SetTableFrame2(double row1, double column1, double row2, double column2) {
    if (!ExcelSheet) return;
    const Worksheet& ws = *ExcelSheet;
    const int r1 = static_cast<int>(row1), c1 = static_cast<int>(column1);
    const int r2 = static_cast<int>(row2), c2 = static_cast<int>(column2);
    // The hairlines come first and the thin frame is laid over them; if BorderAround fails, the
    // hairline outline is what stays.
    SetEdges(ws, r1, c1, r2, c2, Line::Hair, Line::Hair, Line::Hair, Line::Hair);
    try {
        ws.GetRange(ws.Cells(r1, c1), ws.Cells(r2, c2))
            .BorderAround(workbook::kContinuous, workbook::kThin, workbook::kColorIndexAutomatic);
    } catch (const workbook::Error&) {}
}

void SheetOps::SetTableFrame3(double row1, double column1, double row2, double column2) {
    SetTableFrame2(row1, column1, row2, column2);
    if (!ExcelSheet) return;
    // This must follow SetTableFrame2, which draws the right edge removed here: the last column
    // gets a hairline on its left and is open on the right, while top and bottom keep the frame's
    // lines.
    SetEdges(*ExcelSheet, static_cast<int>(row1), static_cast<int>(column2), static_cast<int>(row2),
             static_cast<int>(column2), Line::Hair, Line::None, Line::Keep, Line::Keep);
}

void SheetOps::SetRowLine(double row) {
    if (!ExcelSheet) return;
    const int r = static_cast<int>(row);
    try {
        const Range range = ExcelSheet->GetRange(ExcelSheet->Cells(r, 2), ExcelSheet->Cells(r, 13));
        // Each edge has a try of its own, so a failed top line does not cost the row its bottom
        // one.
        for (int edge : {workbook::kEdgeTop, workbook::kEdgeBottom}) {
            try {
                Border b = range.Borders(edge);
                b.SetLineStyle(workbook::kContinuous);
                b.SetWeight(workbook::kHairline);
                b.SetColorIndex(workbook::kColorIndexAutomatic);
            } catch (const workbook::Error&) {}
        }
        SetEdge(range, workbook::kEdgeRight, Line::None);
    } catch (const workbook::Error&) {}
}

}  // namespace excel
