/*
 * Recolours black-on-white pictures and single colours for another pair of colours. Both InColors
 * overloads return their input untouched for plain black on white and otherwise send each colour
 * through Between.
 */
#include "platform/widgets/colors.h"

namespace platform {

namespace {

// A grey at its place between fore (black's) and back (white's); any other
// colour as it is.
QRgb Between(QRgb c, const QColor& back, const QColor& fore) {
    const int level = qRed(c);
    if (qGreen(c) != level || qBlue(c) != level) return c;
    // Adding 127 rounds to the nearest value: level 51 with fore 200 and back 50 gives (40800 +
    // 2550 + 127) / 255 = 170.
    auto at = [level](int f, int b) { return (f * (255 - level) + b * level + 127) / 255; };
    return qRgba(at(fore.red(), back.red()), at(fore.green(), back.green()), at(fore.blue(), back.blue()), qAlpha(c));
}

bool BlackOnWhite(const QColor& back, const QColor& fore) {
    return back.rgb() == qRgb(255, 255, 255) && fore.rgb() == qRgb(0, 0, 0);
}

}  // namespace

QColor InColors(const QColor& color, const QColor& back, const QColor& fore) {
    return BlackOnWhite(back, fore) ? color : QColor::fromRgba(Between(color.rgba(), back, fore));
}

QImage InColors(const QImage& picture, const QColor& back, const QColor& fore) {
    if (BlackOnWhite(back, fore) || picture.isNull()) return picture;
    // Both formats hold 32 bits a pixel with colour not multiplied by alpha, which the QRgb row
    // access and the grey mix need.
    QImage out = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) row[x] = Between(row[x], back, fore);
    }
    return out;
}

}  // namespace platform
