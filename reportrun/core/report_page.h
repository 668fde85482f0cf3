// The page layer of the printed reports: the page state in twips, the queue
// of table texts printed in one pass, direct text output with an emulated
// bold, rules, the header blocks that open a report page, the page footer
// and the page ejection, and font sizes fitted to a width.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class Printer;
}
namespace print {
class PrintEngine;
}
namespace report {
class ReportState;
struct ReportHeader;
}  // namespace report

namespace reportrun {

// One queued text: its top-left corner, and whether it prints bold.
struct PrintItem {
    double X = 0;
    QString Text;
    std::int32_t Y = 0;
    bool Bold = false;
};

class ReportPage {
public:
    // Prints through the engine's printer (engine.Prn) with the engine's font
    // sizing and event passes; dates and strings come from the report state.
    ReportPage(print::PrintEngine& engine, report::ReportState& st);

    // --- Page state (twips) ---
    std::int32_t ReportLeftMargin = 567;  // 1 cm
    std::int32_t ReportTopMargin = 567;
    std::int32_t ReportRightEdge = 0;
    std::int32_t ReportBottomLimit = 0;  // the footer's line
    std::int32_t ReportPageCentre = 0;
    std::int32_t ReportCurY = 0;
    std::int32_t GraphCellX = 0;
    std::int32_t GraphCellY = 0;
    std::int32_t ReportPageNo = 1;
    bool NewPageFlag = true;      // from a page start until the layout printed its header
    bool PageHasContent = false;  // a text was printed on the page
    bool FirstFontFlag = true;    // until the first font size of the page

    // --- Page and position ---
    // Twips, margins and edges from the printer's page; the first page.
    void InitReportPage();
    void ResetPageNo() { ReportPageNo = 1; }
    void IncPageNo() { ++ReportPageNo; }
    // Footer, page count and ejection, only when something was printed on
    // the page; then the state of a fresh page.
    void ReportNewPage();
    bool IsPageOver(std::int32_t y) const { return y >= ReportBottomLimit; }
    bool GetNewPageFlag() const { return NewPageFlag; }
    // Clears NewPageFlag; 0.
    std::int32_t GetHeaderOffset();
    void AddPrintY(std::int32_t height) { ReportCurY += height; }
    // n lines of the height of "0".
    void AddPrintLines(std::int32_t n);
    // 0: indent w from the left margin; 1: a text of width w ending at the
    // right edge; 2: a text of width w centred; any other alignment 0.
    std::int32_t GetPrintX(int alignment, std::int32_t w) const;

    // --- Fonts and widths ---
    // Sets the size; the first size of a page also prints an opaque blank at
    // the page origin and turns text output transparent.
    void SetReportFontSize(float size);
    // The largest size from 10.0 down to 6.0 points (steps of 0.1) at which
    // the text is at most width wide, 6.0 when none; the printer keeps it.
    float FitReportFontSize(const QString& text, std::int32_t width);
    // Rounded width in the requested weight; a bold Japanese text gets the
    // emulated bold's offset added.
    std::int32_t GetPrintTextWidth(const QString& text, bool bold);
    double TextHeight(const QString& text = QStringLiteral("0"));
    double TextWidth(const QString& text);

    // --- Direct text output (marks the page as holding content) ---
    void PrintText(const QString& text, std::int32_t x, bool bold);
    void PrintTextXY(const QString& text, std::int32_t x, std::int32_t y, bool bold);

    // --- The queue ---
    void ClearPrintItems() { items_.clear(); }
    static PrintItem MakePrintItem(std::int32_t x, std::int32_t y, const QString& text);
    void AddPrintItem(const PrintItem& item) { items_.push_back(item); }
    // Prints the queue in order at the font size in force; keeps the queue.
    void FlushPrintItems();
    std::int32_t PrintItemCount() const { return static_cast<std::int32_t>(items_.size()); }
    const std::vector<PrintItem>& PrintItems() const { return items_; }
    // texts[0..n-1] centred in the column, one line apart from ReportCurY.
    void AddColumnHeader(const QString* texts, int n, std::int32_t columnWidth, std::int32_t lineHeight,
                         std::int32_t columnX);
    void AddColumnHeader3(const std::array<QString, 3>& texts, std::int32_t columnWidth, std::int32_t lineHeight,
                          std::int32_t columnX) {
        AddColumnHeader(texts.data(), 3, columnWidth, lineHeight, columnX);
    }
    // texts[0..n-1] left-aligned at x, one line apart from ReportCurY.
    void AddColumnText(const QString* texts, int n, std::int32_t lineHeight, std::int32_t x);
    // The text padded to the template's length, right-aligned at rightX.
    void AddCellText(std::int32_t rightX, const QString& text, const QString& templ, std::int32_t y, bool bold);

    // --- Rules (black, the printer's pen) ---
    // The outline of the rectangle (x, y)-(end, y + offset) when horizontal,
    // (x, y)-(x + offset, end) otherwise; offset 0 gives a straight rule.
    void DrawReportLine(bool horizontal, std::int32_t x, std::int32_t y, std::int32_t end, std::int32_t offset);
    // A dotted rule (1-twip dots and gaps) from (x, y) towards end.
    void DrawReportDashLine(bool horizontal, std::int32_t x, std::int32_t y, std::int32_t end);

    // --- Header blocks ---
    void PrintReportTitle(const QString& title);
    void PrintOutputDate(double date);
    void PrintSeparator();
    void PrintWavelength(std::int32_t wavelength, bool advance);
    void PrintSite(const QString& name, int site, bool advance);
    void PrintCable(const std::array<QString, 2>& names);
    void PrintCable2(const std::array<QString, 2>& namesA, const std::array<QString, 2>& namesB);
    // The output date, the separator and the cable line of the header.
    void PrintDateAndCable(const report::ReportHeader& header);
    // "Page" and the number, right-aligned at the bottom limit.
    void PrintPageNo();
    // Title, date line, separator and one 10-pt line; leaves 10 pt set.
    std::int32_t GetHeaderHeight();

    print::PrintEngine& Engine;
    report::ReportState& St;
    platform::Printer& Prn();
    QString Res(int n) const;
    // A pass of pending window events.
    void DoEvents();

private:
    // The position and flags of an empty page: the writing position and the
    // graph cell at the top-left margin, the header and the first font due.
    void StartEmptyPage();
    // Prints at (x, y), twice d apart when bold.
    void EmulatedBoldText(const QString& text, double x, double y, bool bold);
    void Outline(double x1, double y1, double x2, double y2);

    std::vector<PrintItem> items_;
};

}  // namespace reportrun
