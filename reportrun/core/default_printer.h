// The printer a report prints on. The report wizard may choose another
// printer for a report; the program's own printer choice (its printer and
// page set-up) is remembered when the wizard opens and put back when it
// closes. The system's default printer is never changed.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace reportrun {

// A printer choice as the program's printer holds it.
struct PrinterChoice {
    bool Pdf = false;  // a PDF file instead of a printer
    QString Name;      // the printer
    QString File;      // the PDF file
    int PageSizeId = 0;
    double PageWidthPt = 0;  // the page size, for sizes without an id
    double PageHeightPt = 0;
    int Orientation = 0;                                                      // 0 portrait, 1 landscape
    double MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;  // points
    int ColorMode = 1;                                                        // 0 grey scale, 1 colour
    bool operator==(const PrinterChoice&) const = default;
};

// The program's printer: its choice now, the installed printers' names in
// the system's order, and making a choice the program's.
class PrinterAccess {
public:
    virtual ~PrinterAccess() = default;
    virtual PrinterChoice Read() = 0;
    virtual QStringList Installed() = 0;
    virtual void Apply(const PrinterChoice& choice) = 0;
};

class DefaultPrinter {
public:
    explicit DefaultPrinter(PrinterAccess& printer) : printer_(printer) {}

    // The remembered printer's name; empty until one was remembered.
    QString SavedPrinterDevice;

    // Remembers the program's choice. A printer choice without a printer
    // (no printer installed) keeps what was remembered before.
    void SaveDefaultPrinter();
    // Puts the remembered choice back when the program's choice differs from
    // it; a remembered printer must still be installed (the first of that
    // name is taken), else nothing changes.
    void RestoreDefaultPrinter();
    void SetDefaultPrinter(const PrinterChoice& choice);

    const std::optional<PrinterChoice>& Saved() const { return saved_; }

private:
    PrinterAccess& printer_;
    std::optional<PrinterChoice> saved_;
};

}  // namespace reportrun
