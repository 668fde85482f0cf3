/*
 * Copies a QPrinter's settings into a plain PrinterChoice and puts such a choice back on a
 * printer. The read and apply functions mirror each other, so a setting added to one must be added
 * to the other. ProgramPrinterAccess runs both on the program's printer, which it gets at first
 * use and then keeps.
 */
#include "reportrun/default_printer_link.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace reportrun {

PrinterChoice ReadPrinterChoice(const QPrinter& printer) {
    PrinterChoice c;
    c.Pdf = printer.outputFormat() == QPrinter::PdfFormat;
    // Just one of Name and File is filled, depending on Pdf.
    c.Name = c.Pdf ? QString() : printer.printerName();
    c.File = c.Pdf ? printer.outputFileName() : QString();
    const QPageLayout layout = printer.pageLayout();
    c.PageSizeId = static_cast<int>(layout.pageSize().id());
    // Kept beside the id because a custom size cannot be rebuilt from its id alone.
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    c.PageWidthPt = size.width();
    c.PageHeightPt = size.height();
    c.Orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    const QMarginsF m = layout.margins(QPageLayout::Point);
    c.MarginLeft = m.left();
    c.MarginTop = m.top();
    c.MarginRight = m.right();
    c.MarginBottom = m.bottom();
    c.ColorMode = printer.colorMode() == QPrinter::GrayScale ? 0 : 1;
    return c;
}

void ApplyPrinterChoice(QPrinter& printer, const PrinterChoice& c) {
    // The output is chosen first, so that the page layout and colour mode below are set on the
    // output that will print.
    if (c.Pdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.File);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(c.Name);
    }
    const auto id = static_cast<QPageSize::PageSizeId>(c.PageSizeId);
    const QPageSize size =
        id == QPageSize::Custom ? QPageSize(QSizeF(c.PageWidthPt, c.PageHeightPt), QPageSize::Point) : QPageSize(id);
    printer.setPageLayout(QPageLayout(size, c.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(c.MarginLeft, c.MarginTop, c.MarginRight, c.MarginBottom),
                                      QPageLayout::Point));
    printer.setColorMode(c.ColorMode == 0 ? QPrinter::GrayScale : QPrinter::Color);
}

QStringList InstalledPrinterNames() { return QPrinterInfo::availablePrinterNames(); }

QPrinter* ProgramPrinterAccess::Printer() {
    // A null answer is not remembered: the function is asked again at the next read or apply.
    if (!printer_ && printerOf_) printer_ = printerOf_();
    return printer_;
}

PrinterChoice ProgramPrinterAccess::Read() {
    QPrinter* printer = Printer();
    return printer ? ReadPrinterChoice(*printer) : PrinterChoice{};
}

void ProgramPrinterAccess::Apply(const PrinterChoice& choice) {
    if (QPrinter* printer = Printer()) ApplyPrinterChoice(*printer, choice);
}

}  // namespace reportrun
