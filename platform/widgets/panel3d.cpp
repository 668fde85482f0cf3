/*
 * Draws a caption inside a frame and turns mouse events into signals. The setters store a value
 * and then pass it to the frame or the palette, or just ask for a repaint; painting lets QFrame
 * draw the bevel before the caption goes on top. A click is put together from a press and a
 * release, with pressed_ carrying the state between them.
 */
#include "platform/widgets/panel3d.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "platform/widgets/colors.h"

namespace platform {

Panel3D::Panel3D(QWidget* parent) : QFrame(parent) {
    // The two colours have no initial value in the class, so they must be set before ApplyPalette
    // reads them.
    foreColor_ = BgrFromColor(QApplication::palette().color(QPalette::ButtonText));
    backColor_ = ButtonFaceColor();
    // Without this the Window colour set in the palette would not be painted behind the caption.
    setAutoFillBackground(true);
    ApplyFrame();
    ApplyPalette();
}

std::uint32_t Panel3D::ButtonFaceColor() { return BgrFromColor(QApplication::palette().color(QPalette::Button)); }

void Panel3D::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void Panel3D::SetBevelOuter(int bevel) {
    bevelOuter_ = bevel;
    ApplyFrame();
}

void Panel3D::SetBevelWidth(int width) {
    bevelWidth_ = std::max(0, width);
    ApplyFrame();
}

void Panel3D::SetForeColor(std::uint32_t bgr) {
    foreColor_ = bgr;
    ApplyPalette();
}

void Panel3D::SetBackColor(std::uint32_t bgr) {
    backColor_ = bgr;
    ApplyPalette();
}

void Panel3D::SetAlignment(Qt::Alignment a) {
    alignment_ = a;
    update();
}

void Panel3D::ApplyFrame() {
    switch (bevelOuter_) {
    case BevelInset: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case BevelRaised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    // BevelNone and any unknown value draw no frame.
    default: setFrameStyle(QFrame::NoFrame); break;
    }
    setLineWidth(bevelWidth_);
    update();
}

void Panel3D::ApplyPalette() {
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBgr(backColor_));
    p.setColor(QPalette::WindowText, ColorFromBgr(foreColor_));
    setPalette(p);
    update();
}

void Panel3D::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter painter(this);
    painter.setPen(ColorFromBgr(foreColor_));
    painter.setFont(font());
    // contentsRect leaves out the bevel, so a wider one narrows the caption's room.
    painter.drawText(contentsRect(), static_cast<int>(alignment_) | Qt::TextSingleLine, caption_);
}

void Panel3D::mousePressEvent(QMouseEvent* e) {
    // Pressing another button while the left one is held clears this, and the left release then
    // gives no Click.
    pressed_ = e->button() == Qt::LeftButton;
    emit MouseDown(e->button(), e->modifiers(), e->position().toPoint());
}

void Panel3D::mouseReleaseEvent(QMouseEvent* e) {
    emit MouseUp(e->button(), e->modifiers(), e->position().toPoint());
    // A release outside the panel gives MouseUp alone.
    if (pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        pressed_ = false;
        emit Click();
    }
}

// The second press arrives here and not in mousePressEvent, so pressed_ stays false: a double
// click inside gives MouseDown, MouseUp, Click, DblClick, MouseUp, with one Click.
void Panel3D::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit DblClick();
}

}  // namespace platform
