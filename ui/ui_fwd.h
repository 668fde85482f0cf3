// The window helpers' types by name only, for headers that pass them by
// reference.
#pragma once

namespace ui {
class WindowLook;
struct FloatingWindows;
}  // namespace ui
