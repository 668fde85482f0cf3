// Colours written as the program writes them (0x00BBGGRR), to and from QColor.
#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>

namespace platform {

inline QColor ColorFromBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

inline std::uint32_t BgrFromColor(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

// A picture drawn in black on white, shown in `fore` on `back`: each grey
// at its place between the two, every other colour kept. The picture itself
// when the two are black and white.
QImage InColors(const QImage& picture, const QColor& back, const QColor& fore);
// One colour of such a picture.
QColor InColors(const QColor& color, const QColor& back, const QColor& fore);

}  // namespace platform
