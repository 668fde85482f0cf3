// Colours as the pictures under test hold them.
#pragma once

#include <QColor>

#include <cstdint>

#include "platform/widgets/colors.h"

namespace testsupport {

// A colour given as the program's BGR value.
inline QRgb Rgb(std::uint32_t bgr) { return platform::ColorFromBgr(bgr).rgb(); }
inline const QRgb kWhite = qRgb(255, 255, 255);
inline const QRgb kBlack = qRgb(0, 0, 0);

}  // namespace testsupport
