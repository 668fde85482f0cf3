// The print engine: the table of print rows that the page blocks fill, and
// the routines that set the printer up, choose and fit the printer font and
// print the rows on an 80-column grid. Every print job runs the same start:
// the system colours, PrinterInit, SelectPrinterFont, FitFontSize, each
// followed by a pass of pending events and a test of CancelFlag (StartJob).
// What the engine asks of the windows comes through the PrintHost it is
// given when it is made.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/printer.h"

namespace print {

inline constexpr int kPrintRows = 1000;

struct PrintRowEntry {
    std::int16_t Column = 0;  // character column where the row starts
    QString Text;
    // n > 0: n line ends after the row; -1: a page break; else nothing (the
    // next row continues the line).
    std::int16_t Feeds = 0;
    // 0 at Column; 1 at Column, in a smaller font when far too wide; k >= 2
    // right-aligned to end at Column + k; -k at Column with ":" at Column + k.
    std::int16_t Align = 0;
};

// The table of print rows, made at the first row written to: an engine that
// never prints (the program holds two from its start) takes no memory for
// it. A row read before then reads as empty.
class PrintRowTable {
public:
    PrintRowEntry& operator[](std::size_t i) { return Rows()[i]; }
    const PrintRowEntry& operator[](std::size_t i) const;
    // Every row empty again.
    void Clear();
    bool Made() const { return rows_ != nullptr; }
    static constexpr std::size_t size() { return kPrintRows; }

private:
    std::array<PrintRowEntry, kPrintRows>& Rows();

    std::unique_ptr<std::array<PrintRowEntry, kPrintRows>> rows_;
};

// The 80-character text whose width fixes the page's font size.
extern const QString PrintSampleText;

// What the engine asks of the windows: a pass of pending events at every
// check point (where a progress window's Cancel gets in), message 8004
// "Printer error." with the fault's cause, and closing the print progress
// window if it is open; and the time in milliseconds the engine spaces its
// passes of events by while it prints lines (a steady clock).
class PrintHost {
public:
    virtual ~PrintHost() = default;
    virtual void ProcessEvents() = 0;
    virtual void ShowPrinterError(const platform::PrinterError& e) = 0;
    virtual void ClosePrintProgress() = 0;
    virtual std::int64_t Milliseconds();

    // The application's pending events; no message and no window.
    static PrintHost& Application();
    // Nothing at all: no events, no message, no window.
    static PrintHost& None();
};

class PrintEngine {
public:
    explicit PrintEngine(PrintHost& host = PrintHost::Application());

    PrintRowTable PrintRow;
    std::int16_t PrintRowCount = 0;     // rows filled since the last flush
    std::int16_t PrintPageLines = 0;    // text lines used on the current page
    std::int16_t PrintRowsPerPage = 0;  // text lines a page holds
    std::int16_t PrintPictureRows = 0;  // text lines the page's picture takes
    std::int16_t PrintWidth = 0;        // usable width, twips
    float PrintColWidth = 0;            // one character column, twips
    QStringList PrintFontTable;         // the candidate printer fonts
    QString PrinterFontName;
    float PrinterFontSize = 0;
    std::uint32_t PrintTextColor = 0;         // 0x00BBGGRR
    std::uint32_t PrintBackColor = 0xFFFFFF;  // 0x00BBGGRR
    // 1: stop. Set by the progress window and by a failed set-up.
    std::int16_t CancelFlag = 0;
    std::int32_t LangOffset = 20000;
    // The printer of the job in progress.
    platform::Printer* Prn = nullptr;

    // Writes row `index`; an index outside the table is refused with a
    // PrinterError (the job reports it as a printer error).
    void SetRow(int index, int column, const QString& text, int feeds, int align);
    // Writes the next row (at PrintRowCount) and counts it; its line ends
    // (feeds > 0) are added to PrintPageLines.
    void AddRow(int column, const QString& text, int feeds = 0, int align = 0);

    void PrintLineClear();
    void PrinterInit();
    void SelectPrinterFont();
    void FitFontSize(const QString& text, std::int16_t width);
    void PrintLineOut(const PrintRowEntry& row);
    // Prints the rows and clears them. Between lines it passes pending
    // events only once kYieldMilliseconds have gone by since the last pass,
    // so that the windows do not repaint for every line; CancelFlag is
    // tested after every line and stops the flush with the rest kept.
    void PrintLineFlush();
    static constexpr std::int64_t kYieldMilliseconds = 50;
    void SetPrinterFontSize(float size);
    void PrinterNewPage();

    // Steps 2 to 4 of every job's start; false when CancelFlag stopped it.
    bool StartJob();
    // A pass of pending events through the host (a check point).
    void DoEvents();
    // For a run that passes events through a window of its own between
    // pages: whether a pass is due by the same interval, and that one was
    // made.
    bool EventsDue() { return host_.Milliseconds() - lastEvents_ >= kYieldMilliseconds; }
    void EventsPassed() { lastEvents_ = host_.Milliseconds(); }

private:
    platform::Printer& P();

    PrintHost& host_;
    // When the last pass of events ended, by the host's clock (long ago
    // before the first).
    std::int64_t lastEvents_ = std::numeric_limits<std::int64_t>::min() / 2;
};

}  // namespace print
