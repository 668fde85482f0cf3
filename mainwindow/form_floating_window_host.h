// What the main window does for its floating windows (the overview, the
// event and landmark windows): the cursor's position and the overview's
// redraw request.
#pragma once

#include <cstdint>

#include "mainwindow/core/floating_window_host.h"

namespace mainwindow {

struct WindowParts;

// A part of MainForm over its parts; implemented in form_floating_window_host.cpp.
class FormFloatingWindowHost : public FloatingWindowHost {
public:
    explicit FormFloatingWindowHost(WindowParts& parts) : parts_(parts) {}
    std::int32_t CursorPosition() override;
    bool FullWaveRedrawRequested() override;
    void SetFullWaveRedraw(bool on) override;

private:
    WindowParts& parts_;
};

}  // namespace mainwindow
