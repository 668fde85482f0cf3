// The printer object: a page in twips (or a user scale) with a current
// position, fonts, text, lines, points, solid rectangles and pictures, pages
// and the end of the document. The coordinates, the current position, the
// font and the page logic live here; a back end draws: the program's printer
// or a PDF file (platform/widgets/qt_printer.h), or a recording of the calls
// with fixed metrics for tests (RecordingPrinterBackend below).
//
// A new page is ejected only once something is drawn after NewPage, so no
// document ends with a blank page. After EndDoc or KillDoc nothing more
// reaches the output; a second EndDoc or KillDoc does nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QImage;
class QPainter;
class QPrinter;

namespace platform {

// Why a print job failed, so that its message can name the cause.
enum class PrinterFault {
    Other,       // a fault of the job itself
    NotReady,    // the printer cannot start a document
    NoFile,      // a PDF printer without a file name
    NotWritten,  // the PDF file could not be written (Error() holds the errno)
};

// A printer call that cannot be carried out (no valid printer, a document
// that does not start): the run-time error of the print job.
class PrinterError : public std::runtime_error {
public:
    explicit PrinterError(const char* what, PrinterFault fault = PrinterFault::Other, int error = 0)
        : std::runtime_error(what), fault_(fault), error_(error) {}
    PrinterFault Fault() const { return fault_; }
    int Error() const { return error_; }

private:
    PrinterFault fault_;
    int error_;
};

// What a job prints on: a system printer by its name, or a PDF file by its
// path (empty when none is chosen).
struct PrinterTarget {
    bool Pdf = false;
    QString Name;
};

// What a back end offers. Positions and sizes are twips from the top left
// corner of the printable area; colours are 0x00BBGGRR.
class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    // Starts the document; false when the printer cannot print.
    virtual bool Start() = 0;
    // The printer or PDF file the document goes to.
    virtual PrinterTarget Target() const { return {}; }
    virtual double PageWidthTwips() const = 0;       // the whole page
    virtual double PrintableWidthTwips() const = 0;  // the printable area
    virtual double PrintableHeightTwips() const = 0;
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;
    // The font faces the printer offers, in its order.
    virtual QStringList Fonts() const = 0;
    virtual double TextWidth(const QString& face, double size, const QString& text) const = 0;
    virtual double TextHeight(const QString& face, double size) const = 0;
    // Text whose cell's top left corner is at (x, y).
    virtual void Text(double x, double y, const QString& text, const QString& face, double size,
                      std::uint32_t color) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, std::uint32_t color, double widthTwips) = 0;
    virtual void Point(double x, double y, std::uint32_t color, double sizeTwips) = 0;
    virtual void SolidRect(double x, double y, double w, double h, std::uint32_t color) = 0;
    virtual void Picture(const QImage& image, double x, double y, double w, double h) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void KillDoc() = 0;
    // The capability model: 1 monochrome, 2 colour; bits per pixel; whether
    // pictures may be stretched (block transfer, device-independent bits).
    virtual int ColorMode() const { return 2; }
    virtual int BitsPerPixel() const { return 24; }
    virtual bool CanStretchBlt() const { return true; }
    virtual bool CanStretchDib() const { return true; }
    // The painter of the document while it is open; nullptr when there is none.
    virtual QPainter* Painter() { return nullptr; }
    // Text in a bold face, and text on an opaque (white) cell. A back end
    // without them measures and draws the plain text.
    virtual double StyledTextWidth(const QString& face, double size, bool bold, const QString& text) const {
        (void)bold;
        return TextWidth(face, size, text);
    }
    virtual void StyledText(double x, double y, const QString& text, const QString& face, double size,
                            std::uint32_t color, bool bold, bool opaque) {
        (void)bold;
        (void)opaque;
        Text(x, y, text, face, size, color);
    }
};

class Printer {
public:
    explicit Printer(std::unique_ptr<PrinterBackend> backend);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    PrinterBackend& Backend() { return *backend_; }
    PrinterTarget Target() const { return backend_->Target(); }

    // Starts the document. Throws PrinterError when the printer cannot print
    // (NoFile for a PDF printer without a file, else NotReady).
    void StartDoc();
    bool Started() const { return state_ == State::Open; }
    // True once EndDoc or KillDoc ended the document.
    bool Ended() const { return state_ == State::Ended; }

    // Coordinates: ScaleMode 1 twips, 3 pixels, 0 a user scale. Setting the
    // mode to 1 or 3 puts the origin at the printable area's top left.
    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode);
    double ScaleLeft() const { return scaleLeft_; }
    double ScaleTop() const { return scaleTop_; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    void SetScaleLeft(double v);
    void SetScaleTop(double v);
    void SetScaleWidth(double v);
    void SetScaleHeight(double v);
    // The user scale whose corner (x1, y1) is the printable area's top left
    // and (x2, y2) its bottom right.
    void Scale(double x1, double y1, double x2, double y2);

    // The page's width in twips, whatever the scale.
    double Width() const { return backend_->PageWidthTwips(); }
    double TwipsPerPixelX() const { return backend_->TwipsPerPixelX(); }
    double TwipsPerPixelY() const { return backend_->TwipsPerPixelY(); }

    double CurrentX = 0;
    double CurrentY = 0;

    QStringList Fonts() const { return backend_->Fonts(); }
    int FontCount() const { return static_cast<int>(backend_->Fonts().size()); }
    QString FontName() const { return fontName_; }
    void SetFontName(const QString& name) { fontName_ = name; }
    double FontSize() const { return fontSize_; }
    void SetFontSize(double points);
    std::uint32_t ForeColor = 0;
    // Bold face for the texts printed and measured from now on; an opaque
    // text cell (FontTransparent false) hides what lies under it.
    bool FontBold = false;
    bool FontTransparent = true;

    // In the current scale's units and font.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text = QStringLiteral("A")) const;

    // Prints the text at the current position; with a line end the position
    // moves to the left edge of the next line, else to the end of the text.
    void Print(const QString& text, bool lineEnd);
    void Line(double x1, double y1, double x2, double y2, std::uint32_t color);
    void PSet(double x, double y, std::uint32_t color);
    void SolidRect(double x1, double y1, double x2, double y2, std::uint32_t color);
    void PaintPicture(const QImage& image, double x, double y, double w, double h);
    int DrawWidth = 1;  // pixels

    void NewPage();
    void EndDoc();
    void KillDoc();

    int ColorMode() const { return backend_->ColorMode(); }
    int BitsPerPixel() const { return backend_->BitsPerPixel(); }
    bool CanStretchBlt() const { return backend_->CanStretchBlt(); }
    bool CanStretchDib() const { return backend_->CanStretchDib(); }
    // The painter of the open document (nullptr on the recording back end).
    QPainter* Painter() { return Started() ? backend_->Painter() : nullptr; }
    // Pages ejected so far (the page in progress not counted).
    int PagesEjected() const { return pagesEjected_; }

private:
    enum class State { Idle, Open, Ended };
    double ToTwipsX(double x) const { return (x - scaleLeft_) * unitX_; }
    double ToTwipsY(double y) const { return (y - scaleTop_) * unitY_; }
    // Before something visible is drawn: opens the document when it is not
    // yet, and ejects the page a NewPage asked for. False once it has ended.
    bool BeforeDrawing();

    std::unique_ptr<PrinterBackend> backend_;
    State state_ = State::Idle;
    int scaleMode_ = 1;
    double scaleLeft_ = 0, scaleTop_ = 0;
    double unitX_ = 1, unitY_ = 1;  // twips per unit
    QString fontName_;
    double fontSize_ = 10;
    bool pageDrawn_ = false;
    bool pagePending_ = false;
    int pagesEjected_ = 0;
};

// Makes the printer object of a job over a Qt printer (none for none): the
// program's back end (platform/widgets/qt_printer.h), or a test's recording.
class PrinterFactory {
public:
    virtual ~PrinterFactory() = default;
    virtual std::unique_ptr<Printer> MakePrinter(QPrinter* printer) = 0;
};

// Fixed metrics and a record of every call, so that layouts are tested
// without fonts: a text is CharWidth twips a character and point wide, a line
// LineHeight twips a point high.
class RecordingPrinterBackend : public PrinterBackend {
public:
    struct Call {
        QString What;  // "Start", "Text", "Line", "Point", "Rect", "Picture", "NewPage", "EndDoc", "KillDoc"
        double X = 0, Y = 0, W = 0, H = 0;
        QString Text;
        QString Face;
        double Size = 0;
        std::uint32_t Color = 0;
        bool Bold = false;    // a text printed with FontBold
        bool Opaque = false;  // a text printed with FontTransparent false
    };
    // Records a call with its kind and position.
    void Record(const QString& what, double x = 0, double y = 0, double w = 0, double h = 0);

    double PageWidth = 11906;  // A4
    double PrintableWidth = 11506;
    double PrintableHeight = 16438;
    double PixelTwips = 1440.0 / 600.0;
    double CharWidth = 10;
    double LineHeight = 24;
    QStringList FontList{QStringLiteral("Courier New"), QStringLiteral("Arial"), QStringLiteral("Times New Roman")};
    bool StartFails = false;
    int Color = 2;
    PrinterTarget Destination;
    std::vector<Call> Calls;
    // Called after a text is recorded (a test may press Cancel there).
    std::function<void(const Call&)> OnText;

    bool Start() override;
    PrinterTarget Target() const override { return Destination; }
    double PageWidthTwips() const override { return PageWidth; }
    double PrintableWidthTwips() const override { return PrintableWidth; }
    double PrintableHeightTwips() const override { return PrintableHeight; }
    double TwipsPerPixelX() const override { return PixelTwips; }
    double TwipsPerPixelY() const override { return PixelTwips; }
    QStringList Fonts() const override { return FontList; }
    double TextWidth(const QString& face, double size, const QString& text) const override {
        return CharWidth * size * static_cast<double>(text.size());
    }
    double TextHeight(const QString& face, double size) const override { return LineHeight * size; }
    void Text(double x, double y, const QString& text, const QString& face, double size, std::uint32_t color) override;
    void StyledText(double x, double y, const QString& text, const QString& face, double size, std::uint32_t color,
                    bool bold, bool opaque) override;
    void Line(double x1, double y1, double x2, double y2, std::uint32_t color, double widthTwips) override;
    void Point(double x, double y, std::uint32_t color, double sizeTwips) override;
    void SolidRect(double x, double y, double w, double h, std::uint32_t color) override;
    void Picture(const QImage& image, double x, double y, double w, double h) override;
    void NewPage() override { Record(QStringLiteral("NewPage")); }
    void EndDoc() override { Record(QStringLiteral("EndDoc")); }
    void KillDoc() override { Record(QStringLiteral("KillDoc")); }
    int ColorMode() const override { return Color; }

    // The texts recorded, in order, with "|" for every NewPage.
    QStringList Texts() const;
};

}  // namespace platform
