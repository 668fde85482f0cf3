// Twips against pixels, as the desktop stand-ins share them. Colours are
// converted in platform/widgets/colors.h.
#pragma once

namespace platform {

// 15 twips a pixel at 96 dpi, times the window-size factor (1.0, 1.25, 1.6).
inline constexpr double kTwipsPerPixel = 15.0;

inline double TwipsToPixels(double twips, double sizeFactor = 1.0) { return twips / kTwipsPerPixel * sizeFactor; }

inline double PixelsToTwips(double pixels, double sizeFactor = 1.0) { return pixels * kTwipsPerPixel / sizeFactor; }

}  // namespace platform
