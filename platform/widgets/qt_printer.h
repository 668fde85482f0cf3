// The printer back end over the program's QPrinter: a system printer, or a
// PDF file when the printer is set to PDF output (chosen in the set-up, or
// the only output there is without a system printer). A PDF is built in
// memory and written over its file at EndDoc through a temporary file in the
// same folder; KillDoc drops it, so a discarded document leaves no file.
#pragma once

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QHashFunctions>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/printer.h"

class QPrinter;
class QPdfWriter;
class QPaintDevice;

namespace platform {

class QtPrinterBackend : public PrinterBackend {
public:
    explicit QtPrinterBackend(QPrinter* printer);
    ~QtPrinterBackend() override;

    bool Start() override;
    PrinterTarget Target() const override;
    double PageWidthTwips() const override;
    double PrintableWidthTwips() const override;
    double PrintableHeightTwips() const override;
    double TwipsPerPixelX() const override { return 1440.0 / dpiX_; }
    double TwipsPerPixelY() const override { return 1440.0 / dpiY_; }
    QStringList Fonts() const override { return fonts_; }
    double TextWidth(const QString& face, double size, const QString& text) const override;
    double TextHeight(const QString& face, double size) const override;
    void Text(double x, double y, const QString& text, const QString& face, double size, std::uint32_t color) override;
    double StyledTextWidth(const QString& face, double size, bool bold, const QString& text) const override;
    void StyledText(double x, double y, const QString& text, const QString& face, double size, std::uint32_t color,
                    bool bold, bool opaque) override;
    void Line(double x1, double y1, double x2, double y2, std::uint32_t color, double widthTwips) override;
    void Point(double x, double y, std::uint32_t color, double sizeTwips) override;
    void SolidRect(double x, double y, double w, double h, std::uint32_t color) override;
    void Picture(const QImage& image, double x, double y, double w, double h) override;
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;
    int ColorMode() const override;
    int BitsPerPixel() const override;
    QPainter* Painter() override { return painter_.isActive() ? &painter_ : nullptr; }
    // The box the ink of a text drawn at (x, y) covers, in twips.
    QRectF TextInk(double x, double y, const QString& text, const QString& face, double size, bool bold) const;

private:
    QFont FontFor(const QString& face, double size) const;
    // The device text is measured on and drawn into.
    QPaintDevice* Device() const;
    double DevX(double twips) const { return twips * dpiX_ / 1440.0; }
    double DevY(double twips) const { return twips * dpiY_ / 1440.0; }

    QPrinter* printer_;
    std::unique_ptr<QPdfWriter> pdf_;
    QBuffer buffer_;
    QString pdfFile_;
    QPainter painter_;
    QStringList fonts_;
    double dpiX_ = 1200, dpiY_ = 1200;
    mutable QString lastFace_;
    mutable double lastSize_ = -1;
    mutable QFont lastFont_;
    // The cell a line of text stands in, in device units: its height and the
    // baseline's depth below its top. It holds the ink of the face's own
    // glyphs (the Japanese faces' ideographs reach past their ascent, and
    // brackets and descenders past the descent) with a clearance above and
    // below, so that rules at the cells' edges clear the text.
    struct TextCell {
        double Height = 0;
        double Baseline = 0;
    };
    static TextCell CellOf(const QFontMetricsF& fm);
    // The measures of one face, size and weight on the device, made once,
    // and its text cell, taken when first asked for: the cell's ink takes far
    // longer to measure than a text, and a size being fitted is only measured
    // for widths.
    struct FontMeasures {
        QString Face;
        double Size = 0;
        bool Bold = false;
        std::uint32_t Id = 0;  // never 0, never used again
        QFontMetricsF Metrics;
        std::optional<TextCell> Cell;
    };
    FontMeasures& Measures(const QString& face, double size, bool bold) const;
    const TextCell& Cell(const QString& face, double size, bool bold) const;
    // The width of `text` in device units with the measures `m`. A page
    // measures the same texts again and again (the column sample at every
    // font size tried, headings and units on every page, a text placed, drawn
    // and moved past), so widths are kept in a table of fixed size indexed by
    // the hash of font and text, where a text takes the place of the one
    // before: one that never comes again costs its hash and no memory.
    double Advance(const FontMeasures& m, const QString& text) const;
    struct WidthSlot {
        std::uint32_t Font = 0;  // the measures' Id; 0: empty
        QString Text;
        double Width = 0;
    };
    static constexpr std::size_t kWidthSlots = 4096;
    struct FontKeyHash {
        std::size_t operator()(const std::pair<QString, double>& k) const {
            return qHash(k.first) ^ (std::hash<double>{}(k.second) * 0x9E3779B97F4A7C15ull);
        }
    };
    // By face and size; the regular weight first, then the bold.
    mutable std::unordered_map<std::pair<QString, double>, std::array<std::unique_ptr<FontMeasures>, 2>, FontKeyHash>
        measures_;
    mutable FontMeasures* lastMeasures_ = nullptr;
    mutable std::uint32_t lastId_ = 0;
    mutable std::vector<WidthSlot> widths_;
};

// A printer object over the program's printer.
std::unique_ptr<Printer> MakePrinter(QPrinter* printer);
// The printer objects of the jobs over the program's back end.
PrinterFactory& QtPrinters();

// Where the system offers no printer (systemPrinters empty), points a printer
// that has no PDF file yet at `file`, so that printing needs no set-up step.
// Returns whether it did.
bool PdfWhereNoPrinter(QPrinter& printer, const QStringList& systemPrinters, const QString& file);
// The PDF file of a machine without a printer: "QL518300C.pdf" in the user's
// documents folder, or in the home folder when there is none.
QString DefaultPdfFile();
// The printer's PDF file; empty when it prints on a system printer.
QString PdfTargetFile(const QPrinter* printer);

}  // namespace platform
