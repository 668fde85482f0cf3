// Layout operations for making a workbook from nothing: sheets, defined
// names, fonts, alignment, number formats, column widths and page set-up.
// The template generator uses them; the report writers never do.
#pragma once

#include <QString>

#include "platform/workbook/workbook.h"

namespace workbook {

// Appends a worksheet; a workbook from Application::Add has "Sheet1", which
// RenameSheet can rename.
Worksheet AddSheet(Workbook& book, const QString& name);
void RenameSheet(Workbook& book, int index, const QString& name);
// A workbook-wide name for the range.
void DefineName(Workbook& book, const QString& name, const Range& target);
// The print area of the range's sheet.
void SetPrintArea(Workbook& book, const Range& area);

// Font of the workbook's default format (cells without a format of their own).
void SetDefaultFont(Workbook& book, const QString& face, double size);

enum class Align { General, Left, Center, Right };
struct CellFormat {
    QString face;     // empty: keep
    double size = 0;  // 0: keep
    bool bold = false;
    Align horizontal = Align::General;
    bool wrap = false;
    bool verticalCenter = true;
    QString numberFormat;  // empty: General
};
void SetFormat(Range& range, const CellFormat& format);

void SetColumnWidth(Worksheet& sheet, int first, int last, double characters);
void SetDefaultRowHeight(Worksheet& sheet, double points);

// A4 portrait, margins in centimetres, fitted to one page wide, with the
// footer text (header and footer codes such as "&P" allowed).
void SetA4Portrait(Worksheet& sheet, double marginCm, const QString& footer);

}  // namespace workbook
