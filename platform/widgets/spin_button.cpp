/*
 * Splits the widget between two child arrow buttons and passes their clicks on as SpinDown and
 * SpinUp, laying them out again on each resize or change of orientation.
 */
#include "platform/widgets/spin_button.h"

#include <QToolButton>

namespace platform {

SpinButton::SpinButton(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation), down_(new QToolButton(this)), up_(new QToolButton(this)) {
    down_->setObjectName(QStringLiteral("SpinDown"));
    up_->setObjectName(QStringLiteral("SpinUp"));
    for (QToolButton* b : {down_, up_}) {
        // A held button then emits clicked repeatedly, so the connections below need no timer.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(down_, &QToolButton::clicked, this, &SpinButton::SpinDown);
    connect(up_, &QToolButton::clicked, this, &SpinButton::SpinUp);
    // Without this the buttons would keep Qt's own repeat timing until a caller set a delay.
    SetDelay(delay_);
    Arrange();
}

void SpinButton::SetOrientation(Qt::Orientation o) {
    orientation_ = o;
    Arrange();
}

void SpinButton::SetDelay(int ms) {
    // Zero or less becomes 1 ms, which Delay() then reports.
    delay_ = std::max(1, ms);
    for (QToolButton* b : {down_, up_}) {
        b->setAutoRepeatDelay(delay_);
        b->setAutoRepeatInterval(delay_);
    }
}

void SpinButton::resizeEvent(QResizeEvent*) { Arrange(); }

void SpinButton::Arrange() {
    const int w = width(), h = height();
    if (orientation_ == Qt::Horizontal) {
        down_->setArrowType(Qt::LeftArrow);
        up_->setArrowType(Qt::RightArrow);
        down_->setGeometry(0, 0, w / 2, h);
        // Takes the odd pixel: a width of 15 splits into 7 and 8.
        up_->setGeometry(w / 2, 0, w - w / 2, h);
    } else {
        up_->setArrowType(Qt::UpArrow);
        down_->setArrowType(Qt::DownArrow);
        up_->setGeometry(0, 0, w, h / 2);
        down_->setGeometry(0, h / 2, w, h - h / 2);
    }
}

}  // namespace platform
