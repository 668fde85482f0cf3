// The placement a floating window leaves in the settings when it closes.
#pragma once

#include <cstdint>

class QWidget;

namespace dialogs {

// In twips: left and top of the frame (as move() places it), width and
// height of the client area (as resize() sets it).
struct FloatPlacement {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// The window's normal placement. A maximised or minimised window is brought
// back to normal first, with `guard` holding `busy` meanwhile so that its
// resize handling does nothing, and 0 afterwards.
FloatPlacement NormalPlacement(QWidget& window, std::int16_t& guard, std::int16_t busy);

}  // namespace dialogs
