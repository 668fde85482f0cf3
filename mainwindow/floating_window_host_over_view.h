// What the main window does for its floating windows (the overview, the
// event and landmark windows): the cursor's position.
#pragma once

#include <cstdint>

#include "mainwindow/core/floating_window_host.h"

namespace mainwindow {

struct WindowContext;

// The floating windows' host over the trace view's cursor.
class FloatingWindowHostOverView : public FloatingWindowHost {
public:
    explicit FloatingWindowHostOverView(WindowContext& ctx) : ctx_(ctx) {}
    std::int32_t CursorPosition() override;

private:
    WindowContext& ctx_;
};

}  // namespace mainwindow
