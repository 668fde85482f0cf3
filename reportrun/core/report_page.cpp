/*
 * Lays out and prints report pages in twips through the engine's printer. Texts take one of two
 * paths: printed at once by PrintText, PrintTextXY and the header blocks, or queued as PrintItems
 * with fixed positions and printed later by FlushPrintItems. Both paths mark PageHasContent,
 * without which ReportNewPage ejects nothing; rules do not mark it. ReportCurY is the shared
 * writing position, which the header blocks move down as they print. InitReportPage has to run
 * first, because the right edge, bottom limit and centre are 0 until then.
 */
#include "reportrun/core/report_page.h"

#include "model/rounding.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "platform/strings.h"
#include "print/core/print_engine.h"
#include "report/core/report_headers.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_numbers.h"

namespace reportrun {

namespace {

constexpr double kCentimetre = 1440.0 / 2.54;  // 566.93 twips
constexpr std::uint32_t kBlack = 0;

std::int32_t Round32(double v) { return model::RoundToInt32(v); }

}  // namespace

ReportPage::ReportPage(print::PrintEngine& engine, report::ReportState& st) : Engine(engine), St(st) {}

// Throws when the engine has no printer, so callers need no null check of their own.
platform::Printer& ReportPage::Prn() {
    if (!Engine.Prn) throw platform::PrinterError("no printer for the report page");
    return *Engine.Prn;
}

// The language offset is added to the number: offset 10000 turns text 6722 into 16722.
QString ReportPage::Res(int n) const { return platform::LoadResString(static_cast<int>(St.Ws.LangOffset) + n); }

void ReportPage::DoEvents() { Engine.DoEvents(); }

// --- Page and position ---

void ReportPage::InitReportPage() {
    platform::Printer& prn = Prn();
    // Scale mode 1 is twips; it comes first because the page sizes below are read in that unit.
    prn.SetScaleMode(1);
    ReportLeftMargin = Round32(kCentimetre);
    ReportTopMargin = Round32(kCentimetre);
    ReportRightEdge = Round32(prn.ScaleWidth() - kCentimetre);
    // One text line is kept free above the bottom margin, so the footer printed at this limit
    // still fits.
    ReportBottomLimit = Round32(prn.ScaleHeight() - kCentimetre - prn.TextHeight(QStringLiteral("Page")));
    // The middle between the margins, not of the paper: edges 567 and 11339 give 5953.
    ReportPageCentre = Round32((ReportRightEdge - ReportLeftMargin) / 2.0 + ReportLeftMargin);
    StartEmptyPage();
    prn.FontBold = false;
    ClearPrintItems();
}

// Leaves the page number and the queue alone; the first-font flag makes the next font size print
// its opaque blank on the new page.
void ReportPage::StartEmptyPage() {
    ReportCurY = ReportTopMargin;
    GraphCellX = ReportLeftMargin;
    GraphCellY = ReportTopMargin;
    NewPageFlag = true;
    FirstFontFlag = true;
    PageHasContent = false;
}

void ReportPage::ReportNewPage() {
    // An empty page is neither numbered nor ejected, so repeated calls give no blank sheets.
    if (!PageHasContent) return;
    // The footer needs the number before it is raised. Printing it marks the page as holding
    // content, so the state is reset last.
    PrintPageNo();
    IncPageNo();
    Engine.PrinterNewPage();
    StartEmptyPage();
}

std::int32_t ReportPage::GetHeaderOffset() {
    NewPageFlag = false;
    return 0;
}

// Rounds once for all n lines, not per line: from 567, three lines of 226.4 lead to 1246, where
// rounded lines would lead to 1245.
void ReportPage::AddPrintLines(std::int32_t n) {
    const float h = static_cast<float>(TextHeight(QStringLiteral("0")));
    ReportCurY = Round32(static_cast<double>(h * static_cast<float>(n) + static_cast<float>(ReportCurY)));
}

// Returns the left edge to print at. With edges 567 and 11339 and centre 5953, a w of 1000 gives
// 1567, 10339 and 5453 for alignments 0, 1 and 2.
std::int32_t ReportPage::GetPrintX(int alignment, std::int32_t w) const {
    switch (alignment) {
    case 0: return ReportLeftMargin + w;
    case 1: return ReportRightEdge - w;
    case 2: return Round32(ReportPageCentre - w / 2.0);
    default: return 0;
    }
}

// --- Fonts and widths ---

void ReportPage::SetReportFontSize(float size) {
    Engine.SetPrinterFontSize(size);
    if (FirstFontFlag) {
        // An opaque blank at the page origin; every later text is transparent.
        platform::Printer& prn = Prn();
        // The blank moves the printer's position, so it is saved here, in whole twips, and put
        // back afterwards.
        const double x = Round32(prn.CurrentX);
        const double y = Round32(prn.CurrentY);
        prn.CurrentX = 0;
        prn.CurrentY = 0;
        prn.FontTransparent = false;
        prn.Print(QStringLiteral(" "), false);
        prn.FontTransparent = true;
        prn.CurrentX = x;
        prn.CurrentY = y;
    }
    FirstFontFlag = false;
}

float ReportPage::FitReportFontSize(const QString& text, std::int32_t width) {
    float size = 10.0f;
    // Counts in tenths of a point, so no error builds up from repeated subtraction. Each try
    // really sets the size, which is why the fitting one stays in force; at 6.0 the text may still
    // be wider than width.
    for (int n = 100; n >= 60; --n) {
        size = static_cast<float>(n) / 10.0f;
        SetReportFontSize(size);
        if (Prn().TextWidth(text) <= width) break;
    }
    return size;
}

double ReportPage::TextHeight(const QString& text) { return Prn().TextHeight(text); }
double ReportPage::TextWidth(const QString& text) { return Prn().TextWidth(text); }

std::int32_t ReportPage::GetPrintTextWidth(const QString& text, bool bold) {
    platform::Printer& prn = Prn();
    const bool saved = prn.FontBold;
    prn.FontBold = bold;
    double w = prn.TextWidth(text);
    // The same M / 14 by which EmulatedBoldText shifts its second strike, measured in bold: an M
    // of 140 adds 10.
    if (bold && St.Ws.LangOffset == 10000)
        w += static_cast<double>(static_cast<float>(prn.TextWidth(QStringLiteral("M"))) / 14.0f);
    prn.FontBold = saved;
    return Round32(w);
}

// --- Direct text output ---

void ReportPage::EmulatedBoldText(const QString& text, double x, double y, bool bold) {
    platform::Printer& prn = Prn();
    const bool saved = prn.FontBold;
    prn.FontBold = bold;
    prn.CurrentX = x;
    prn.CurrentY = y;
    prn.Print(text, false);
    // Asks the printer's own flag, not the parameter. The second strike sets both coordinates
    // again because printing has moved them.
    if (prn.FontBold) {
        const float d = static_cast<float>(prn.TextWidth(QStringLiteral("M"))) / 14.0f;
        prn.CurrentX = x + static_cast<double>(d);
        prn.CurrentY = y;
        prn.Print(text, false);
    }
    prn.FontBold = saved;
}

// Does not move ReportCurY, so several texts can share a line; the caller advances it.
void ReportPage::PrintText(const QString& text, std::int32_t x, bool bold) { PrintTextXY(text, x, ReportCurY, bold); }

void ReportPage::PrintTextXY(const QString& text, std::int32_t x, std::int32_t y, bool bold) {
    DoEvents();
    DoEvents();
    EmulatedBoldText(text, x, y, bold);
    DoEvents();
    DoEvents();
    PageHasContent = true;
}

// --- The queue ---

PrintItem ReportPage::MakePrintItem(std::int32_t x, std::int32_t y, const QString& text) {
    PrintItem item;
    item.X = x;
    item.Y = y;
    item.Text = text;
    return item;
}

// Items keep the positions worked out when they were queued, so the font size should be the one
// they were measured in. The caller clears the queue before the next table, or the same texts
// print again.
void ReportPage::FlushPrintItems() {
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The first text of a page fires the first-font rule.
        SetReportFontSize(static_cast<float>(Prn().FontSize()));
        const PrintItem& item = items_[i];
        EmulatedBoldText(item.Text, item.X, item.Y, item.Bold);
        PageHasContent = true;
    }
}

void ReportPage::AddColumnHeader(const QString* texts, int n, std::int32_t columnWidth, std::int32_t lineHeight,
                                 std::int32_t columnX) {
    for (int i = 0; i < n; ++i) {
        const std::int32_t w = Round32(TextWidth(texts[i]));
        // A text 400 wide in a column of 1000 at 2000 starts at 2300; one wider than the column
        // starts left of it. ReportCurY stays, so the caller moves past the n lines.
        AddPrintItem(MakePrintItem(Round32((columnWidth - w) / 2.0 + columnX), ReportCurY + i * lineHeight, texts[i]));
    }
}

void ReportPage::AddColumnText(const QString* texts, int n, std::int32_t lineHeight, std::int32_t x) {
    for (int i = 0; i < n; ++i) AddPrintItem(MakePrintItem(x, ReportCurY + i * lineHeight, texts[i]));
}

// Only the length of templ counts: "12.5" with a template of 8 characters gets four leading
// blanks. The width is taken in the weight it prints in, or bold cells would miss the right edge.
void ReportPage::AddCellText(std::int32_t rightX, const QString& text, const QString& templ, std::int32_t y,
                             bool bold) {
    const QString s = PadLeft(text, static_cast<int>(templ.size()));
    PrintItem item = MakePrintItem(rightX - GetPrintTextWidth(s, bold), y, s);
    item.Bold = bold;
    AddPrintItem(item);
}

// --- Rules ---

void ReportPage::Outline(double x1, double y1, double x2, double y2) {
    platform::Printer& prn = Prn();
    // A flat rectangle is drawn as one line instead of back and forth over itself.
    if (x1 == x2 || y1 == y2) {
        prn.Line(x1, y1, x2, y2, kBlack);
        return;
    }
    prn.Line(x1, y1, x2, y1, kBlack);
    prn.Line(x2, y1, x2, y2, kBlack);
    prn.Line(x2, y2, x1, y2, kBlack);
    prn.Line(x1, y2, x1, y1, kBlack);
}

// end is an absolute coordinate, x for a horizontal rule and y for a vertical one, not a length.
void ReportPage::DrawReportLine(bool horizontal, std::int32_t x, std::int32_t y, std::int32_t end,
                                std::int32_t offset) {
    if (horizontal)
        Outline(x, y, end, Round32(static_cast<double>(y) + offset));
    else
        Outline(x, y, static_cast<double>(x) + offset, end);
}

void ReportPage::DrawReportDashLine(bool horizontal, std::int32_t x, std::int32_t y, std::int32_t end) {
    Prn().Line(x, y, x, y, kBlack);
    const std::int64_t start = horizontal ? x : y;
    // From 100 to 106 this draws 101-102 and 103-104 after the dot at 100. The 64-bit counter
    // cannot overflow near the largest coordinates.
    for (std::int64_t a = start + 1; a + 1 < end; a += 2) {
        const auto from = static_cast<std::int32_t>(a);
        const auto to = static_cast<std::int32_t>(a + 1);
        if (horizontal)
            DrawReportLine(true, from, y, to, 0);
        else
            DrawReportLine(false, x, from, to, 0);
    }
}

// --- Header blocks ---

void ReportPage::PrintReportTitle(const QString& title) {
    SetReportFontSize(20.0f);
    PrintText(title, GetPrintX(2, Round32(TextWidth(title))), false);
    const double h = TextHeight(title);
    // Moves down one and a quarter lines: a height of 400 advances 500.
    ReportCurY += Round32(h / 4 + h);
}

void ReportPage::PrintOutputDate(double date) {
    SetReportFontSize(10.0f);
    report::ReportDate parts;
    report::ReportState::SplitReportDate(date, parts);
    const QString text = St.FormatReportDate(parts);
    PrintText(text, GetPrintX(1, Round32(TextWidth(text))), false);
    const double h = TextHeight(text);
    ReportCurY += Round32(h / 2 + h);
}

void ReportPage::PrintSeparator() {
    DrawReportLine(true, ReportLeftMargin, ReportCurY, ReportRightEdge, 57);  // 1 mm
    // The 57 of the outline and as much again as a gap below it.
    ReportCurY += 114;
}

// Label and bold value are centred as one text: widths 900 and 600 around 5953 put the label at
// 5203 and the value at 6103. Without advance the next text can share the line.
void ReportPage::PrintWavelength(std::int32_t wavelength, bool advance) {
    SetReportFontSize(10.0f);
    const QString label = Res(6726) + QStringLiteral(":");
    const QString value = QString::number(wavelength) + QStringLiteral("nm");
    const std::int32_t labelWidth = GetPrintTextWidth(label, false);
    const std::int32_t x = GetPrintX(2, labelWidth + GetPrintTextWidth(value, true));
    PrintText(label, x, false);
    PrintText(value, x + labelWidth, true);
    if (advance) ReportCurY += Round32(TextHeight(value));
}

// Site 1 takes text 6708, any other value 6709.
void ReportPage::PrintSite(const QString& name, int site, bool advance) {
    SetReportFontSize(10.0f);
    PrintText(Res(site == 1 ? 6708 : 6709) + QStringLiteral(":") + name, ReportLeftMargin, false);
    if (advance) ReportCurY += Round32(TextHeight(name));
}

// The order matters, as each block prints where the one before left ReportCurY.
void ReportPage::PrintDateAndCable(const report::ReportHeader& header) {
    PrintOutputDate(header.Date);
    PrintSeparator();
    PrintCable({header.SiteA, header.SiteB});
}

void ReportPage::PrintCable(const std::array<QString, 2>& names) {
    SetReportFontSize(10.0f);
    PrintText(Res(6722) + QStringLiteral(":") + names[0] + QStringLiteral(" - ") + names[1], ReportLeftMargin, false);
    ReportCurY += Round32(TextHeight());
}

void ReportPage::PrintCable2(const std::array<QString, 2>& namesA, const std::array<QString, 2>& namesB) {
    SetReportFontSize(10.0f);
    const QString cable = Res(6722) + QStringLiteral(":");
    PrintText(cable + namesA[0] + QStringLiteral(" - ") + namesA[1], ReportLeftMargin, false);
    PrintText(cable + namesB[0] + QStringLiteral(" - ") + namesB[1], ReportPageCentre, false);
    ReportCurY += Round32(TextHeight());
}

// Leaves ReportCurY alone but 10 pt in force. IsPageOver tests the same limit, so rows it lets
// through start above the footer.
void ReportPage::PrintPageNo() {
    SetReportFontSize(10.0f);
    const QString text = QStringLiteral("Page") + QString::number(ReportPageNo);
    PrintTextXY(text, GetPrintX(1, Round32(TextWidth(text))), ReportBottomLimit, false);
}

// Only measures, without moving ReportCurY, so a changed advance in the header blocks has to be
// repeated here. Heights of 460 and 230 give 575 for the title, 920 with the date, 1033 with the
// separator and 1263 in all.
std::int32_t ReportPage::GetHeaderHeight() {
    SetReportFontSize(20.0f);
    const double h20 = TextHeight(QStringLiteral("M"));
    SetReportFontSize(10.0f);
    const double h10 = TextHeight(QStringLiteral("M"));
    const std::int32_t t1 = Round32(h20 + h20 / 4);
    const std::int32_t t2 = Round32(h10 + t1 + h10 / 2);
    const std::int32_t t3 = Round32(2 * 14400.0 / 254 + t2);
    return Round32(h10 + t3);
}

}  // namespace reportrun
