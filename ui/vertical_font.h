// Fonts for captions that run upwards (vertical axis captions).
#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace ui {

// The font currently set on the painter.
QFont GetCurrentFont(const QPainter& painter);

// A font like the painter's current one, turned by Escapement tenths of a
// degree counter-clockwise (900: the text runs upwards).
struct VerticalFont {
    QFont Font;
    int Escapement = 900;
};
VerticalFont CreateVerticalFont(const QPainter& painter);

// Draws text in the turned font with the top-left corner of its unturned
// text box at pos, as text drawn in such a font is placed. The painter's
// state is left as it was.
void DrawVerticalText(QPainter& painter, const VerticalFont& font, QPointF pos, const QString& text);

}  // namespace ui
