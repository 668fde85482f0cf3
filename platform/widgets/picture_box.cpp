#include "platform/widgets/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/colors.h"

namespace platform {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), backColor_(0xFFFFFF) {}

void PictureBox::SetSource(const QImage* image) {
    source_ = image;
    update();
}

QImage& PictureBox::OwnImage() {
    const double ratio = screenPixels_ ? devicePixelRatioF() : 1.0;
    const QSize shown = size().expandedTo(QSize(1, 1));
    const QSize pixels = ratio == 1.0 ? shown : (QSizeF(shown) * ratio).toSize();
    if (own_.size() != pixels || own_.devicePixelRatio() != ratio) {
        QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::transparent);
        QPainter(&img).drawImage(0, 0, own_);
        own_ = img;
    }
    return own_;
}

void PictureBox::SetBackColor(std::uint32_t bgr) {
    backColor_ = bgr;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ColorFromBgr(backColor_));
    if (source_) {
        p.drawImage(0, 0, *source_);
    } else if (!own_.isNull()) {
        p.drawImage(0, 0, own_);
    }
}

void PictureBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!own_.isNull()) OwnImage();
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    emit MouseDown(e->button(), e->modifiers(), e->position().toPoint());
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMove(e->buttons(), e->modifiers(), e->position().toPoint());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    emit MouseUp(e->button(), e->modifiers(), e->position().toPoint());
}

}  // namespace platform
