/*
 * Turns drawing calls in scale units into back-end calls in twips and decides when the document
 * and its pages really begin. A visible call first passes BeforeDrawing, which opens the document
 * and carries out a postponed page break, and then converts its coordinates. The state never moves
 * back from Ended, while two flags tell whether the current page was drawn on and whether a break
 * is owed. The recording back end lists the calls instead of drawing.
 */
#include "platform/printer.h"

#include <cmath>

namespace platform {

namespace {

bool IsBlank(const QString& text) {
    for (QChar c : text)
        if (!c.isSpace()) return false;
    return true;
}

}  // namespace

Printer::Printer(std::unique_ptr<PrinterBackend> backend) : backend_(std::move(backend)) {}

Printer::~Printer() {
    try {
        EndDoc();
    } catch (const PrinterError&) {
        // A document that cannot be ended when the printer goes is lost.
    }
}

void Printer::StartDoc() {
    if (state_ != State::Idle) return;
    // A failed start leaves the state Idle, so the next drawing call tries again.
    if (backend_->Start()) {
        state_ = State::Open;
        return;
    }
    const PrinterTarget target = backend_->Target();
    throw PrinterError("the printer cannot start a document",
                       target.Pdf && target.Name.isEmpty() ? PrinterFault::NoFile : PrinterFault::NotReady);
}

void Printer::SetScaleMode(int mode) {
    scaleMode_ = mode;
    // Any other mode is only stored; origin and factors stay. With 2.4 twips per pixel, mode 3
    // turns x = 100 into 240 twips.
    if (mode == 1 || mode == 3) {
        scaleLeft_ = 0;
        scaleTop_ = 0;
        unitX_ = mode == 1 ? 1.0 : backend_->TwipsPerPixelX();
        unitY_ = mode == 1 ? 1.0 : backend_->TwipsPerPixelY();
    }
}

double Printer::ScaleWidth() const { return backend_->PrintableWidthTwips() / unitX_; }
double Printer::ScaleHeight() const { return backend_->PrintableHeightTwips() / unitY_; }
void Printer::SetScaleLeft(double v) { scaleLeft_ = v; }
void Printer::SetScaleTop(double v) { scaleTop_ = v; }

void Printer::SetScaleWidth(double v) {
    if (v == 0) throw PrinterError("scale width 0");
    // Twips per unit: 11506 printable twips over a width of 1000 give 11.506. A negative width
    // gives a negative factor, which mirrors the axis; the origin stays.
    unitX_ = backend_->PrintableWidthTwips() / v;
    scaleMode_ = 0;
}

void Printer::SetScaleHeight(double v) {
    if (v == 0) throw PrinterError("scale height 0");
    unitY_ = backend_->PrintableHeightTwips() / v;
    scaleMode_ = 0;
}

// On a printable height of 16438, Scale(0, 100, 200, 0) gives unitY_ = -164.38: y = 100 lands at 0
// twips and y = 0 at 16438, so y grows upwards.
void Printer::Scale(double x1, double y1, double x2, double y2) {
    SetScaleWidth(x2 - x1);
    SetScaleHeight(y2 - y1);
    scaleLeft_ = x1;
    scaleTop_ = y1;
}

void Printer::SetFontSize(double points) {
    // Written as a negation so that NaN is refused too.
    if (!(points > 0) || points > 2048) throw PrinterError("invalid font size");
    fontSize_ = points;
}

double Printer::TextWidth(const QString& text) const {
    return backend_->StyledTextWidth(fontName_, fontSize_, FontBold, text) / std::fabs(unitX_);
}

double Printer::TextHeight(const QString&) const {
    return backend_->TextHeight(fontName_, fontSize_) / std::fabs(unitY_);
}

bool Printer::BeforeDrawing() {
    if (state_ == State::Ended) return false;
    // StartDoc may throw, so it comes before the flags change; the owed page break must reach the
    // back end before the new drawing does.
    StartDoc();
    if (pagePending_) {
        backend_->NewPage();
        ++pagesEjected_;
        pagePending_ = false;
    }
    pageDrawn_ = true;
    return true;
}

void Printer::Print(const QString& text, bool lineEnd) {
    if (state_ == State::Ended) return;
    if (!text.isEmpty()) {
        // A blank text shows nothing: it neither opens a new page nor counts
        // as drawn on this one.
        if (!IsBlank(text)) {
            BeforeDrawing();
            backend_->StyledText(ToTwipsX(CurrentX), ToTwipsY(CurrentY), text, fontName_, fontSize_, ForeColor,
                                 FontBold, !FontTransparent);
        } else {
            // A blank text still opens the document, but is dropped while a break is owed, since
            // it would land on the page already finished.
            StartDoc();
            if (!pagePending_)
                backend_->StyledText(ToTwipsX(CurrentX), ToTwipsY(CurrentY), text, fontName_, fontSize_, ForeColor,
                                     FontBold, !FontTransparent);
        }
    }
    // An empty text with a line end only moves the position and starts no document.
    if (lineEnd) {
        CurrentY += TextHeight();
        CurrentX = scaleLeft_;
    } else {
        CurrentX += TextWidth(text);
    }
}

void Printer::Line(double x1, double y1, double x2, double y2, std::uint32_t color) {
    if (!BeforeDrawing()) return;
    backend_->Line(ToTwipsX(x1), ToTwipsY(y1), ToTwipsX(x2), ToTwipsY(y2), color, DrawWidth * TwipsPerPixelX());
    CurrentX = x2;
    CurrentY = y2;
}

void Printer::PSet(double x, double y, std::uint32_t color) {
    if (!BeforeDrawing()) return;
    backend_->Point(ToTwipsX(x), ToTwipsY(y), color, DrawWidth * TwipsPerPixelX());
    CurrentX = x;
    CurrentY = y;
}

void Printer::SolidRect(double x1, double y1, double x2, double y2, std::uint32_t color) {
    if (!BeforeDrawing()) return;
    // The corners may come in any order and an axis may be mirrored, so the back end gets the
    // smaller edges and sizes without a sign.
    const double l = std::min(ToTwipsX(x1), ToTwipsX(x2));
    const double t = std::min(ToTwipsY(y1), ToTwipsY(y2));
    backend_->SolidRect(l, t, std::fabs(ToTwipsX(x2) - ToTwipsX(x1)), std::fabs(ToTwipsY(y2) - ToTwipsY(y1)), color);
    CurrentX = x2;
    CurrentY = y2;
}

void Printer::PaintPicture(const QImage& image, double x, double y, double w, double h) {
    if (!BeforeDrawing()) return;
    backend_->Picture(image, ToTwipsX(x), ToTwipsY(y), w * unitX_, h * unitY_);
}

void Printer::NewPage() {
    if (state_ == State::Ended) return;
    // Only a drawn page owes a break, so several calls in a row still give one.
    if (pageDrawn_) {
        pagePending_ = true;
        pageDrawn_ = false;
    }
    CurrentX = scaleLeft_;
    CurrentY = scaleTop_;
}

void Printer::EndDoc() {
    if (state_ == State::Ended) return;
    const bool open = state_ == State::Open;
    // Set before the back end runs, so an exception from it cannot make the destructor end the
    // document again.
    state_ = State::Ended;
    if (open) {
        // Counts the last page: draw, NewPage, EndDoc gives 1; draw, NewPage, draw, EndDoc gives
        // 2, one of them from BeforeDrawing.
        if (pageDrawn_ || pagePending_) ++pagesEjected_;
        backend_->EndDoc();
    }
}

void Printer::KillDoc() {
    if (state_ == State::Ended) return;
    const bool open = state_ == State::Open;
    state_ = State::Ended;
    if (open) backend_->KillDoc();
}

void RecordingPrinterBackend::Record(const QString& what, double x, double y, double w, double h) {
    Call c;
    c.What = what;
    c.X = x;
    c.Y = y;
    c.W = w;
    c.H = h;
    Calls.push_back(c);
}

bool RecordingPrinterBackend::Start() {
    Record(QStringLiteral("Start"));
    return !StartFails;
}

void RecordingPrinterBackend::Text(double x, double y, const QString& text, const QString& face, double size,
                                   std::uint32_t color) {
    Call c{QStringLiteral("Text"), x, y, TextWidth(face, size, text), TextHeight(face, size), text, face, size, color};
    Calls.push_back(c);
    if (OnText) OnText(c);
}

void RecordingPrinterBackend::StyledText(double x, double y, const QString& text, const QString& face, double size,
                                         std::uint32_t color, bool bold, bool opaque) {
    Call c{QStringLiteral("Text"), x, y, TextWidth(face, size, text), TextHeight(face, size), text, face, size, color};
    c.Bold = bold;
    c.Opaque = opaque;
    Calls.push_back(c);
    // The handler gets the local copy, so calls it records cannot move the entry under it.
    if (OnText) OnText(c);
}

void RecordingPrinterBackend::Line(double x1, double y1, double x2, double y2, std::uint32_t color, double width) {
    // W and H hold the end point here, not a size.
    Record(QStringLiteral("Line"), x1, y1, x2, y2);
    Calls.back().Size = width;
    Calls.back().Color = color;
}

void RecordingPrinterBackend::Point(double x, double y, std::uint32_t color, double size) {
    Record(QStringLiteral("Point"), x, y);
    Calls.back().Size = size;
    Calls.back().Color = color;
}

void RecordingPrinterBackend::SolidRect(double x, double y, double w, double h, std::uint32_t color) {
    Record(QStringLiteral("Rect"), x, y, w, h);
    Calls.back().Color = color;
}

void RecordingPrinterBackend::Picture(const QImage&, double x, double y, double w, double h) {
    Record(QStringLiteral("Picture"), x, y, w, h);
}

QStringList RecordingPrinterBackend::Texts() const {
    QStringList out;
    for (const Call& c : Calls) {
        if (c.What == QLatin1String("Text")) out << c.Text;
        if (c.What == QLatin1String("NewPage")) out << QStringLiteral("|");
    }
    return out;
}

}  // namespace platform
