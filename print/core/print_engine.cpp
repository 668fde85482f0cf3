/*
 * Turns a table of text rows into printed pages. StartJob readies the printer in a fixed order:
 * PrinterInit opens the document and measures the usable width, SelectPrinterFont picks a
 * typeface, and FitFontSize sizes it so that 80 sample characters fill that width, which yields
 * PrintColWidth. Callers then queue rows with AddRow, and PrintLineFlush sends them through
 * PrintLineOut, which places them by that column width. Pending events run between the steps, so a
 * handler can set CancelFlag, the shared stop signal. Prn must point at a printer before StartJob
 * runs.
 */
#include "print/core/print_engine.h"

#include <QCoreApplication>
#include <chrono>
#include <limits>

#include "model/rounding.h"

namespace print {

const QString PrintSampleText =
    QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQR");

namespace {

const QString kVerticalGothic = QString::fromUtf8("@ＭＳ ゴシック");
const QString kVerticalMincho = QString::fromUtf8("@ＭＳ 明朝");

constexpr std::uint32_t kWhite = 0xFFFFFF;

class ApplicationHost : public PrintHost {
public:
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    void ShowPrinterError(const platform::PrinterError&) override {}
    void ClosePrintProgress() override {}
};

class NoHost : public PrintHost {
public:
    void ProcessEvents() override {}
    void ShowPrinterError(const platform::PrinterError&) override {}
    void ClosePrintProgress() override {}
};

}  // namespace

std::int64_t PrintHost::Milliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

PrintHost& PrintHost::Application() {
    static ApplicationHost host;
    return host;
}

PrintHost& PrintHost::None() {
    static NoHost host;
    return host;
}

PrintEngine::PrintEngine(PrintHost& host) : host_(host) {}

void PrintEngine::DoEvents() {
    // The time is noted after the events have run, so a slow pass does not count towards the next
    // interval.
    host_.ProcessEvents();
    EventsPassed();
}

platform::Printer& PrintEngine::P() {
    if (!Prn) throw platform::PrinterError("no printer");
    return *Prn;
}

void PrintEngine::SetRow(int index, int column, const QString& text, int feeds, int align) {
    // The table's own index operator checks nothing, so the limit is kept here: rows 0 to 999 pass
    // and 1000 throws before anything is written.
    if (index < 0 || index >= kPrintRows) throw platform::PrinterError("print row out of the table");
    PrintRowEntry& r = PrintRow[static_cast<std::size_t>(index)];
    r.Column = static_cast<std::int16_t>(column);
    r.Text = text;
    r.Feeds = static_cast<std::int16_t>(feeds);
    r.Align = static_cast<std::int16_t>(align);
}

void PrintEngine::AddRow(int column, const QString& text, int feeds, int align) {
    // SetRow comes first because it may throw; a refused row then leaves both counters as they
    // were.
    SetRow(PrintRowCount, column, text, feeds, align);
    ++PrintRowCount;
    if (feeds > 0) PrintPageLines = static_cast<std::int16_t>(PrintPageLines + feeds);
}

void PrintEngine::PrintLineClear() { PrintRow.Clear(); }

std::array<PrintRowEntry, kPrintRows>& PrintRowTable::Rows() {
    if (!rows_) rows_ = std::make_unique<std::array<PrintRowEntry, kPrintRows>>();
    return *rows_;
}

const PrintRowEntry& PrintRowTable::operator[](std::size_t i) const {
    static const PrintRowEntry empty;
    return rows_ ? (*rows_)[i] : empty;
}

void PrintRowTable::Clear() {
    if (rows_)
        for (PrintRowEntry& r : *rows_) r = PrintRowEntry{};
}

void PrintEngine::PrinterInit() {
    // The order is the order of preference in SelectPrinterFont, which also relies on the Japanese
    // names filling places 0 to 5 and the Latin ones starting at 6.
    PrintFontTable = QStringList{QString::fromUtf8("ＭＳ Ｐ明朝"),
                                 QString::fromUtf8("ＭＳ Ｐゴシック"),
                                 kVerticalMincho,
                                 kVerticalGothic,
                                 QString::fromUtf8("標準ゴシック"),
                                 QString::fromUtf8("標準明朝"),
                                 QStringLiteral("Century"),
                                 QStringLiteral("Times New Roman"),
                                 QStringLiteral("Arial"),
                                 QStringLiteral("Arial Rounded MT Bold"),
                                 QStringLiteral("Bookman Old Style"),
                                 QStringLiteral("Footlight MT Light"),
                                 QStringLiteral("Century Gothic"),
                                 QStringLiteral("Courier New"),
                                 QStringLiteral("MS LineDraw"),
                                 QStringLiteral("Britannic Bold")};
    try {
        platform::Printer& prn = P();
        prn.SetScaleMode(1);
        prn.StartDoc();
        DoEvents();
        if (CancelFlag == 1) return;
        // The left edge of the page becomes -1440, so that x 0 lies one inch (1440 twips) in from
        // it.
        prn.SetScaleLeft(-1440.0);
        DoEvents();
        if (CancelFlag == 1) return;
        prn.CurrentX = 0;
        // An inch is taken off at both sides: a page 11906 twips wide leaves 9026.
        const double width = prn.Width() - 2880;
        // Written as a negated range test so that a NaN width fails too; the cast to 16 bits below
        // needs a value in range.
        if (!(width >= std::numeric_limits<std::int16_t>::min() && width <= std::numeric_limits<std::int16_t>::max()))
            throw platform::PrinterError("page width out of range");
        PrintWidth = static_cast<std::int16_t>(model::RoundHalfEven(width));
    } catch (const platform::PrinterError& e) {
        host_.ShowPrinterError(e);
        CancelFlag = 1;
        host_.ClosePrintProgress();
    }
}

void PrintEngine::SelectPrinterFont() {
    platform::Printer& prn = P();
    prn.CurrentX = 0;
    prn.CurrentY = 0;
    const QStringList fonts = prn.Fonts();
    prn.SetFontName(fonts.value(0));
    prn.SetFontSize(10);
    prn.ForeColor = kWhite;
    prn.Print(QStringLiteral(" "), true);
    prn.ForeColor = 0;
    prn.CurrentX = 0;
    prn.CurrentY = 0;
    // The outer loop runs over the table and the inner one over the printer's fonts, so the
    // earliest name in the table wins whatever order the printer lists them in. If none matches,
    // the printer's first font stays set and PrinterFontName is not changed.
    for (int i = LangOffset == 10000 ? 0 : 6; i <= 15; ++i) {
        for (const QString& font : fonts) {
            if (PrintFontTable.value(i) != font) continue;
            // A match on a vertical face, marked by a leading @, selects the upright face by
            // dropping that character.
            QString name = PrintFontTable.value(i);
            if (name == kVerticalGothic)
                name = kVerticalGothic.mid(1);
            else if (name == kVerticalMincho)
                name = kVerticalMincho.mid(1);
            prn.SetFontName(name);
            PrinterFontName = prn.FontName();
            return;
        }
    }
}

// Steps up from 4 points until the text is too wide, then interpolates between the last two
// widths. For a width of 9000, with 8500 at 10 points and 9500 at 11, the size becomes 10 +
// 500/1000 = 10.5. PrinterFontSize and PrintColWidth change with it, whatever text was fitted.
void PrintEngine::FitFontSize(const QString& text, std::int16_t width) {
    platform::Printer& prn = P();
    double s = 4.0;
    double p = 0;
    double w = 0;
    while (s <= 64.0) {
        prn.SetFontSize(s);
        w = model::RoundHalfEven(prn.TextWidth(text));
        if (w > width) break;
        p = w;
        s += 1;
    }
    // A text that still fits at 64 points keeps 64 points.
    const double size = s > 64.0 ? 64.0 : (s - 1) + (width - p) / (w - p);
    const auto single = static_cast<float>(size);
    prn.SetFontSize(single);
    PrinterFontSize = single;
    PrintColWidth = static_cast<float>(prn.TextWidth(PrintSampleText) / 80);
}

void PrintEngine::PrintLineOut(const PrintRowEntry& row) {
    platform::Printer& prn = P();
    prn.CurrentX = static_cast<float>(row.Column * PrintColWidth);
    if (row.Align >= 2) {
        prn.CurrentX = static_cast<float>((row.Column + row.Align) * PrintColWidth) - prn.TextWidth(row.Text);
        prn.Print(row.Text, false);
    } else if (row.Align == 1) {
        // Measured from column 0, the text may run through the one-inch right margin before it is
        // shrunk; the smaller size then ends it 300 twips inside the page edge.
        if (prn.TextWidth(row.Text) > PrintWidth + 1440) {
            FitFontSize(row.Text, static_cast<std::int16_t>(PrintWidth + 1140));
            prn.Print(row.Text, false);
            // The fit above also changed the size and column width that later rows use; fitting
            // the sample text brings them back.
            FitFontSize(PrintSampleText, PrintWidth);
        } else {
            prn.Print(row.Text, false);
        }
    } else if (row.Align == 0) {
        prn.Print(row.Text, false);
    } else {
        prn.Print(row.Text, false);
        prn.CurrentX = static_cast<float>((row.Column - row.Align) * PrintColWidth);
        prn.Print(QStringLiteral(":"), false);
    }

    if (row.Feeds == -1) {
        prn.NewPage();
        prn.CurrentX = 0;
        prn.CurrentY = 0;
        const QString fontInUse = prn.FontName();
        prn.SetFontName(prn.Fonts().value(0));
        prn.SetFontSize(10);
        const std::uint32_t kept = prn.ForeColor;
        prn.ForeColor = kWhite;
        prn.Print(QStringLiteral(" "), true);
        prn.ForeColor = kept;
        // Without a chosen font the page keeps the one in use.
        prn.SetFontName(PrinterFontName.isEmpty() ? fontInUse : PrinterFontName);
        prn.SetFontSize(PrinterFontSize);
        prn.CurrentX = 0;
        prn.CurrentY = 0;
        prn.Print(QString(), true);
    } else if (row.Feeds > 0) {
        for (int n = 0; n < row.Feeds; ++n) prn.Print(QString(), true);
    }
}

void PrintEngine::PrintLineFlush() {
    const int count = std::min<int>(PrintRowCount, kPrintRows);
    for (int i = 0; i < count; ++i) {
        PrintRowEntry& row = PrintRow[static_cast<std::size_t>(i)];
        PrintLineOut(row);
        row = PrintRowEntry{};
        // Events go before the test, since a handler they run may set CancelFlag. The return
        // leaves PrintRowCount and PrintPageLines as they were, while the rows already printed are
        // blank.
        if (EventsDue()) DoEvents();
        if (CancelFlag == 1) return;
    }
    PrintRowCount = 0;
    PrintPageLines = 0;
}

void PrintEngine::SetPrinterFontSize(float size) {
    platform::Printer& prn = P();
    prn.SetFontSize(size);
    PrinterFontSize = size;
    try {
        PrintColWidth = static_cast<float>(prn.TextWidth(PrintSampleText) / 80);
    } catch (const platform::PrinterError&) {
        // The column width stays as it was.
    }
}

void PrintEngine::PrinterNewPage() { P().NewPage(); }

bool PrintEngine::StartJob() {
    PrinterInit();
    DoEvents();
    if (CancelFlag == 1) return false;
    SelectPrinterFont();
    DoEvents();
    if (CancelFlag == 1) return false;
    FitFontSize(PrintSampleText, PrintWidth);
    DoEvents();
    return CancelFlag != 1;
}

}  // namespace print
