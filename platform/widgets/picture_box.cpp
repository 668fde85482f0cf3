/*
 * Paints a background and, over it, either a borrowed image or the control's own, which is created
 * when first needed. Drawing on the own image can be put off: the request keeps the size it was
 * made at, resizes record the smallest size since, and the next paint or use replays them.
 * OwnImageAt does the resizing for both the direct and the delayed path.
 */
#include "platform/widgets/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/colors.h"

namespace platform {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), backColor_(0xFFFFFF) {}

void PictureBox::SetSource(const QImage* image) {
    // Only the pointer is kept, so the image must outlive its use here, and a change to its pixels
    // needs an update of its own.
    source_ = image;
    update();
}

QImage& PictureBox::OwnImage() {
    DrawPendingImage();
    return OwnImageAt(size());
}

void PictureBox::DrawOwnImageAtFirstUse(std::function<void(QImage&)> draw) {
    // A drawing still waiting is done first, so the new one goes over it instead of replacing it.
    DrawPendingImage();
    pendingDraw_ = std::move(draw);
    pendingSize_ = pendingSmallest_ = size();
}

// The image as a resize after each size would have left it: drawn at the
// first, cut to the smallest, then grown with room on the right and below.
void PictureBox::DrawPendingImage() {
    if (!pendingDraw_) return;
    const std::function<void(QImage&)> draw = std::move(pendingDraw_);
    // Cleared before the call, so a draw that asks for OwnImage does not start itself again.
    pendingDraw_ = nullptr;
    draw(OwnImageAt(pendingSize_));
    // Asked for at 200 wide, shrunk to 120 and back at 200, the image ends with its right 80
    // columns transparent, as if drawn at once.
    OwnImageAt(pendingSmallest_);
    OwnImageAt(size());
}

QImage& PictureBox::OwnImageAt(QSize size) {
    const double ratio = screenPixels_ ? devicePixelRatioF() : 1.0;
    // At least 1 by 1, since an empty control would otherwise give a null image that cannot be
    // painted on.
    const QSize shown = size.expandedTo(QSize(1, 1));
    const QSize pixels = ratio == 1.0 ? shown : (QSizeF(shown) * ratio).toSize();
    if (own_.size() != pixels || own_.devicePixelRatio() != ratio) {
        QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::transparent);
        // Copies the old picture to the top-left corner: a smaller size cuts it, a larger one
        // leaves transparent room. The temporary painter is gone before img is assigned.
        QPainter(&img).drawImage(0, 0, own_);
        own_ = img;
    }
    return own_;
}

void PictureBox::SetBackColor(std::uint32_t bgr) {
    backColor_ = bgr;
    update();
}

void PictureBox::SetInPaletteColors(bool on) {
    paletteColors_ = on;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    DrawPendingImage();
    QPainter p(this);
    const QImage* shown = source_ ? source_ : own_.isNull() ? nullptr : &own_;
    if (!paletteColors_) {
        p.fillRect(rect(), ColorFromBgr(backColor_));
        if (shown) p.drawImage(0, 0, *shown);
        return;
    }
    const QColor base = palette().color(QPalette::Base), text = palette().color(QPalette::Text);
    p.fillRect(rect(), InColors(ColorFromBgr(backColor_), base, text));
    if (shown) p.drawImage(0, 0, InColors(*shown, base, text));
}

void PictureBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Width and height are bounded separately, so the smallest size may be one the control never
    // had.
    if (pendingDraw_) pendingSmallest_ = pendingSmallest_.boundedTo(size());
    // An image that exists follows at once, which also runs a waiting draw; otherwise creation is
    // left to the first use.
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
