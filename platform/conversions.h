// Conversions the desktop stand-ins share: colours written as 0x00BBGGRR and
// twips against pixels.
#pragma once

#include <QColor>
#include <cstdint>

namespace platform {

// A colour written as the program writes it (0x00BBGGRR).
inline QColor ColorFromBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

inline std::uint32_t BgrFromColor(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

// 15 twips a pixel at 96 dpi, times the window-size factor (1.0, 1.25, 1.6).
inline constexpr double kTwipsPerPixel = 15.0;

inline double TwipsToPixels(double twips, double sizeFactor = 1.0) {
    return twips / kTwipsPerPixel * sizeFactor;
}

inline double PixelsToTwips(double pixels, double sizeFactor = 1.0) {
    return pixels * kTwipsPerPixel / sizeFactor;
}

}  // namespace platform
