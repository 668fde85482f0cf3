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
    for (Picture* p : {&Wave2, &Wave, &ClipPic}) {
        p->Image = QImage(size, QImage::Format_RGB32);
        p->Cls();
    }
}

}  // namespace view
