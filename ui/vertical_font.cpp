/*
 * Draws turned captions by moving and rotating the painter itself, so the font stays unturned and
 * only its angle is carried along.
 */
#include "ui/vertical_font.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ui {

QFont GetCurrentFont(const QPainter& painter) { return painter.font(); }

VerticalFont CreateVerticalFont(const QPainter& painter) { return VerticalFont{GetCurrentFont(painter), 900}; }

void DrawVerticalText(QPainter& painter, const VerticalFont& font, QPointF pos, const QString& text) {
    painter.save();
    painter.setFont(font.Font);
    painter.translate(pos);
    // QPainter turns clockwise for positive degrees, so 900 becomes -90.
    painter.rotate(-font.Escapement / 10.0);
    painter.drawText(QPointF(0, QFontMetricsF(font.Font, painter.device()).ascent()), text);
    painter.restore();
}

}  // namespace ui
