/*
 * Sizes, clears and scales the view's pictures. A picture may store more pixels than it has window
 * pixels, so its reported size, the painter transform and the reduced image all go through the
 * device pixel ratio. SetWaveSize brings the back buffer and the visible picture to a new size and
 * clears them, while the copy picture only has its size noted until ClipPic first makes it.
 */
#include "view/wave_view.h"

#include <algorithm>
#include <cmath>

namespace view {

void Picture::Cls() {
    if (!Image.isNull()) Image.fill(BackColor);
}

QSize Picture::Size() const {
    if (Image.isNull() || Image.devicePixelRatio() == 1.0) return Image.size();
    return Image.deviceIndependentSize().toSize();
}

void Picture::Resize(QSize size, double ratio) {
    const QSize pixels = ratio == 1.0 ? size : (QSizeF(size) * ratio).toSize();
    // When pixels, ratio and format all match, the old contents stay; a new image starts with
    // uninitialised pixels, so a Cls has to follow in either case.
    if (Image.size() == pixels && PixelRatio() == ratio && Image.format() == QImage::Format_RGB32) return;
    Image = QImage(pixels, QImage::Format_RGB32);
    Image.setDevicePixelRatio(ratio);
}

void UseDevicePixels(QPainter& dc, const Picture& p) {
    const double r = p.PixelRatio();
    if (r != 1.0) dc.setWorldTransform(QTransform::fromScale(1.0 / r, 1.0 / r));
}

QImage WindowPixelImage(const Picture& p) {
    const double r = p.PixelRatio();
    if (r == 1.0) return p.Image;
    const QSize size = p.Size();
    const QImage src = p.Image.convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    for (int y = 0; y < size.height(); ++y) {
        // At a ratio of 1.5, window rows 0, 1, 2 and 3 read screen rows 0, 1, 3 and 4.
        const int sy = std::min(static_cast<int>(std::floor(y * r)), h - 1);
        const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) to[x] = from[std::min(static_cast<int>(std::floor(x * r)), w - 1)];
    }
    return out;
}

QTransform UserScaleTransform(const Picture& p) {
    if (p.UserScale.isEmpty() || p.Image.isNull()) return QTransform();
    return QTransform::fromScale(p.Width() / p.UserScale.width(), p.Height() / p.UserScale.height());
}

WaveView::WaveView(QSize waveSize) { SetWaveSize(waveSize); }

void WaveView::SetWaveSize(QSize size, double ratio) {
    // A picture already of the size is cleared in place: a new one would be
    // mapped and faulted in again, which costs more than the fill.
    for (Picture* p : {&Wave2, &Wave}) {
        p->Resize(size, ratio);
        p->Cls();
    }
    if (!clipMade_) {
        clipSize_ = size;
        return;
    }
    // Once made, the copy picture follows each resize and loses what was drawn on it.
    clipPic_.Resize(size, 1.0);
    clipPic_.Cls();
}

Picture& WaveView::ClipPic() {
    if (!clipMade_) {
        clipMade_ = true;
        clipPic_.Resize(clipSize_, 1.0);
        clipPic_.Cls();
    }
    return clipPic_;
}

}  // namespace view
