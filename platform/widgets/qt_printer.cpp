#include "platform/widgets/qt_printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/file_replace.h"
#include "platform/font_faces.h"
#include "platform/widgets/colors.h"

namespace platform {

namespace {

// The resolution of a PDF built here: fine enough that text placed in whole
// device units lines up as it is measured.
constexpr int kPdfResolution = 1200;

// Qt's PDF writer compresses every finished page through two arrays of
// 16 MiB it makes and frees itself. With the C library's own thresholds the
// heap grows by both and is trimmed back after each page, their pages
// faulted in again for the next (a third of a short page's time); from the
// first PDF on, blocks of up to 32 MiB come from the heap and up to 64 MiB of
// free heap is kept (the thresholds the library itself moves to once it has
// freed blocks that large).
void KeepPageBuffers() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

// Once a document is done, the free heap its pages left behind is given
// back to the system when the event loop next runs: the program keeps no
// more than before the document, and documents written one after another
// without a pass of the loop between them (a batch) keep reusing it.
void ReleasePageBuffersWhenIdle() {
#if defined(__GLIBC__)
    static bool pending = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (pending || !app) return;
    pending = true;
    QTimer::singleShot(0, app, [] {
        pending = false;
        malloc_trim(0);
    });
#endif
}

}  // namespace

QtPrinterBackend::QtPrinterBackend(QPrinter* printer) : printer_(printer) {
    if (printer_ && printer_->outputFormat() == QPrinter::PdfFormat) {
        pdfFile_ = printer_->outputFileName();
        pdf_ = std::make_unique<QPdfWriter>(&buffer_);
        pdf_->setResolution(kPdfResolution);
        pdf_->setPageLayout(printer_->pageLayout());
        pdf_->setCreator(printer_->creator());
        pdf_->setTitle(printer_->docName());
    }
    if (QPaintDevice* d = Device()) {
        dpiX_ = d->logicalDpiX();
        dpiY_ = d->logicalDpiY();
    }
    fonts_ = QFontDatabase::families();
    const QStringList installed = fonts_;
    for (const QString& name : StandInFaceNames())
        if (installed.contains(StandInFace(name)) && !fonts_.contains(name)) fonts_ << name;
}

QtPrinterBackend::~QtPrinterBackend() {
    if (painter_.isActive()) painter_.end();
}

PrinterTarget QtPrinterBackend::Target() const {
    if (pdf_) return {true, pdfFile_};
    return {false, printer_ ? printer_->printerName() : QString()};
}

QPaintDevice* QtPrinterBackend::Device() const {
    if (pdf_) return pdf_.get();
    return printer_;
}

bool QtPrinterBackend::Start() {
    if (!printer_) return false;
    if (pdf_) {
        if (pdfFile_.isEmpty()) return false;
        buffer_.setData(QByteArray());
        if (!buffer_.open(QIODevice::WriteOnly)) return false;
        KeepPageBuffers();
        return painter_.begin(pdf_.get());
    }
    if (!printer_->isValid()) return false;
    return painter_.begin(printer_);
}

double QtPrinterBackend::PageWidthTwips() const {
    const QPageLayout layout = pdf_ ? pdf_->pageLayout() : printer_ ? printer_->pageLayout() : QPageLayout();
    return layout.fullRectPoints().width() * 20.0;
}

double QtPrinterBackend::PrintableWidthTwips() const {
    const QPageLayout layout = pdf_ ? pdf_->pageLayout() : printer_ ? printer_->pageLayout() : QPageLayout();
    return layout.paintRectPoints().width() * 20.0;
}

double QtPrinterBackend::PrintableHeightTwips() const {
    const QPageLayout layout = pdf_ ? pdf_->pageLayout() : printer_ ? printer_->pageLayout() : QPageLayout();
    return layout.paintRectPoints().height() * 20.0;
}

QFont QtPrinterBackend::FontFor(const QString& face, double size) const {
    if (face != lastFace_ || size != lastSize_) {
        const QString standIn = StandInFace(face);
        lastFont_ = QFont(standIn.isEmpty() ? face : standIn);
        lastFont_.setPointSizeF(size);
        lastFace_ = face;
        lastSize_ = size;
    }
    return lastFont_;
}

namespace {

// Faces and sizes measured before their memo starts again.
constexpr std::size_t kMaxKeptFonts = 256;

}  // namespace

// The glyphs whose ink reaches furthest up and down in the printed texts:
// figures, brackets, descenders, and the Japanese texts' ideographs, kana and
// brackets; only those a face has itself count for its cell.
QtPrinterBackend::TextCell QtPrinterBackend::CellOf(const QFontMetricsF& fm) {
    static const QString kSample = QString::fromUtf16(
        u"0123456789()[]{}|/gjpqy\u6F22\u5B57\u63A5\u7D9A\u53CD\u5C04\u640D\u5931\u3042\u30A2\u300C\u300D\uFF08\uFF09");
    QString own;
    for (const QChar c : kSample)
        if (fm.inFont(c)) own += c;
    const QRectF ink = own.isEmpty() ? QRectF() : fm.tightBoundingRect(own);
    // A twentieth of the font's height keeps a rule visibly off the ink.
    const double clearance = fm.height() / 20.0;
    const double above = std::max(fm.ascent(), -ink.top()) + clearance;
    const double below = std::max(fm.descent(), ink.bottom()) + clearance;
    return {above + below, above};
}

QtPrinterBackend::FontMeasures& QtPrinterBackend::Measures(const QString& face, double size, bool bold) const {
    if (lastMeasures_ && lastMeasures_->Size == size && lastMeasures_->Bold == bold && lastMeasures_->Face == face)
        return *lastMeasures_;
    if (measures_.size() >= kMaxKeptFonts) {
        measures_.clear();
        lastMeasures_ = nullptr;
    }
    std::unique_ptr<FontMeasures>& kept = measures_[{face, size}][bold ? 1 : 0];
    if (!kept) {
        QFont font = FontFor(face, size);
        if (bold) font.setBold(true);
        kept = std::make_unique<FontMeasures>(
            FontMeasures{face, size, bold, ++lastId_, QFontMetricsF(font, Device()), {}});
    }
    return *(lastMeasures_ = kept.get());
}

const QtPrinterBackend::TextCell& QtPrinterBackend::Cell(const QString& face, double size, bool bold) const {
    FontMeasures& m = Measures(face, size, bold);
    if (!m.Cell) m.Cell = CellOf(m.Metrics);
    return *m.Cell;
}

double QtPrinterBackend::Advance(const FontMeasures& m, const QString& text) const {
    if (widths_.empty()) widths_.resize(kWidthSlots);
    WidthSlot& slot = widths_[qHash(text, m.Id) & (kWidthSlots - 1)];
    if (slot.Font != m.Id || slot.Text != text) {
        slot.Font = m.Id;
        slot.Text = text;
        slot.Width = m.Metrics.horizontalAdvance(text);
    }
    return slot.Width;
}

double QtPrinterBackend::TextWidth(const QString& face, double size, const QString& text) const {
    return StyledTextWidth(face, size, false, text);
}

QRectF QtPrinterBackend::TextInk(double x, double y, const QString& text, const QString& face, double size,
                                 bool bold) const {
    const double baseline = Cell(face, size, bold).Baseline;
    const QRectF ink = Measures(face, size, bold).Metrics.tightBoundingRect(text);
    return {x + ink.x() * 1440.0 / dpiX_, y + (baseline + ink.y()) * 1440.0 / dpiY_, ink.width() * 1440.0 / dpiX_,
            ink.height() * 1440.0 / dpiY_};
}

double QtPrinterBackend::TextHeight(const QString& face, double size) const {
    return Cell(face, size, false).Height * 1440.0 / dpiY_;
}

void QtPrinterBackend::Text(double x, double y, const QString& text, const QString& face, double size,
                            std::uint32_t color) {
    if (!painter_.isActive()) return;
    const QFont font = FontFor(face, size);
    painter_.setFont(font);
    painter_.setPen(ColorFromBgr(color));
    painter_.drawText(QPointF(DevX(x), DevY(y) + Cell(face, size, false).Baseline), text);
}

double QtPrinterBackend::StyledTextWidth(const QString& face, double size, bool bold, const QString& text) const {
    return Advance(Measures(face, size, bold), text) * 1440.0 / dpiX_;
}

void QtPrinterBackend::StyledText(double x, double y, const QString& text, const QString& face, double size,
                                  std::uint32_t color, bool bold, bool opaque) {
    if (!painter_.isActive()) return;
    QFont font = FontFor(face, size);
    font.setBold(bold);
    const TextCell cell = Cell(face, size, bold);
    const QPointF origin(DevX(x), DevY(y));
    if (opaque)
        painter_.fillRect(QRectF(origin, QSizeF(Advance(Measures(face, size, bold), text), cell.Height)), Qt::white);
    painter_.setFont(font);
    painter_.setPen(ColorFromBgr(color));
    painter_.drawText(QPointF(origin.x(), origin.y() + cell.Baseline), text);
}

void QtPrinterBackend::Line(double x1, double y1, double x2, double y2, std::uint32_t color, double widthTwips) {
    if (!painter_.isActive()) return;
    painter_.setPen(QPen(ColorFromBgr(color), DevX(widthTwips)));
    painter_.drawLine(QPointF(DevX(x1), DevY(y1)), QPointF(DevX(x2), DevY(y2)));
}

void QtPrinterBackend::Point(double x, double y, std::uint32_t color, double sizeTwips) {
    if (!painter_.isActive()) return;
    const double s = DevX(sizeTwips);
    painter_.fillRect(QRectF(DevX(x) - s / 2, DevY(y) - s / 2, s, s), ColorFromBgr(color));
}

void QtPrinterBackend::SolidRect(double x, double y, double w, double h, std::uint32_t color) {
    if (!painter_.isActive()) return;
    painter_.fillRect(QRectF(DevX(x), DevY(y), DevX(w), DevY(h)), ColorFromBgr(color));
}

void QtPrinterBackend::Picture(const QImage& image, double x, double y, double w, double h) {
    if (!painter_.isActive()) return;
    painter_.drawImage(QRectF(DevX(x), DevY(y), DevX(w), DevY(h)), image);
}

void QtPrinterBackend::NewPage() {
    if (!painter_.isActive()) return;
    if (pdf_)
        pdf_->newPage();
    else
        printer_->newPage();
}

void QtPrinterBackend::EndDoc() {
    if (!painter_.isActive()) return;
    if (!painter_.end()) throw PrinterError("the document could not be ended");
    if (!pdf_) return;
    buffer_.close();
    const QByteArray& bytes = buffer_.data();
    const int err =
        ReplaceFileContents(pdfFile_.toStdString(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    buffer_.setData(QByteArray());
    ReleasePageBuffersWhenIdle();
    if (err != 0) throw PrinterError("the PDF file could not be written", PrinterFault::NotWritten, err);
}

void QtPrinterBackend::KillDoc() {
    if (!painter_.isActive()) return;
    if (!pdf_) printer_->abort();
    painter_.end();
    buffer_.close();
    buffer_.setData(QByteArray());
    if (pdf_) ReleasePageBuffersWhenIdle();
}

int QtPrinterBackend::ColorMode() const {
    if (!printer_) return 2;
    return printer_->colorMode() == QPrinter::Color ? 2 : 1;
}

int QtPrinterBackend::BitsPerPixel() const {
    // Grey scale chosen in the print set-up prints one bit per pixel.
    if (printer_ && printer_->colorMode() == QPrinter::GrayScale) return 1;
    if (QPaintDevice* d = Device()) return d->depth();
    return 24;
}

std::unique_ptr<Printer> MakePrinter(QPrinter* printer) {
    return std::make_unique<Printer>(std::make_unique<QtPrinterBackend>(printer));
}

PrinterFactory& QtPrinters() {
    struct QtFactory : PrinterFactory {
        std::unique_ptr<Printer> MakePrinter(QPrinter* printer) override {
            return printer ? platform::MakePrinter(printer) : nullptr;
        }
    };
    static QtFactory factory;
    return factory;
}

bool PdfWhereNoPrinter(QPrinter& printer, const QStringList& systemPrinters, const QString& file) {
    if (!systemPrinters.isEmpty() || !PdfTargetFile(&printer).isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

QString DefaultPdfFile() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("QL518300C.pdf"));
}

QString PdfTargetFile(const QPrinter* printer) {
    if (!printer || printer->outputFormat() != QPrinter::PdfFormat) return {};
    return printer->outputFileName();
}

}  // namespace platform
