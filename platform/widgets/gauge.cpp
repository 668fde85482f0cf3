/*
 * Splits the bar at the end of its filled part so that text over it can change colour there. The
 * gauge computes that end from its style, range and value, and the label reads it at each paint.
 */
#include "platform/widgets/gauge.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace platform {

Gauge::Gauge(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

QColor Gauge::ForeColor() const { return palette().color(QPalette::Active, QPalette::Highlight); }

void Gauge::SetForeColor(const QColor& color) {
    QPalette p = palette();
    // Set for the three groups alike, so the bar keeps its colour in an inactive or disabled
    // window, and reading the active group is enough.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Highlight, color);
    setPalette(p);
}

int Gauge::FillEnd() const {
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
    const qint64 span = static_cast<qint64>(maximum()) - minimum();
    // An empty range would divide by zero below. With 200 pixels of contents, range 0 to 100 and
    // value 25, the end is left + 50; the 64-bit values keep the product from overflowing.
    if (span <= 0) return contents.left();
    const qint64 filled = static_cast<qint64>(value()) - minimum();
    return contents.left() + static_cast<int>(contents.width() * filled / span);
}

GaugeLabel::GaugeLabel(Gauge& gauge) : QLabel(&gauge), gauge_(gauge) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&gauge, &QProgressBar::valueChanged, this, [this] { update(); });
}

void GaugeLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = contentsRect();
    // From the gauge's pixels to the label's: an end at 50 under a label at x 10 splits the text
    // at 40.
    const int split = gauge_.FillEnd() - x();
    const std::pair<QRect, QPalette::ColorRole> parts[] = {
        {QRect(QPoint(r.left(), r.top()), QPoint(split - 1, r.bottom())), QPalette::HighlightedText},
        {QRect(QPoint(split, r.top()), r.bottomRight()), QPalette::WindowText}};
    for (const auto& [clip, role] : parts) {
        if (clip.isEmpty()) continue;
        p.setClipRect(clip);
        p.setPen(palette().color(role));
        // Both passes lay the text out in the whole rectangle, so the letters meet at the split;
        // only the clip differs.
        p.drawText(r, static_cast<int>(alignment()), text());
    }
}

}  // namespace platform
