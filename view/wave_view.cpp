#include "view/wave_view.h"

namespace view {

void Picture::Cls() {
    if (!Image.isNull()) Image.fill(BackColor);
}

QTransform UserScaleTransform(const Picture& p) {
    if (p.UserScale.isEmpty() || p.Image.isNull()) return QTransform();
    return QTransform::fromScale(p.Width() / p.UserScale.width(), p.Height() / p.UserScale.height());
}

WaveView::WaveView(QSize waveSize) { SetWaveSize(waveSize); }

void WaveView::SetWaveSize(QSize size) {
    // A picture already of the size is cleared in place: a new one would be
    // mapped and faulted in again, which costs more than the fill.
    for (Picture* p : {&Wave2, &Wave, &ClipPic}) {
        if (p->Image.size() != size || p->Image.format() != QImage::Format_RGB32)
            p->Image = QImage(size, QImage::Format_RGB32);
        p->Cls();
    }
}

}  // namespace view
