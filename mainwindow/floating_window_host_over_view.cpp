// What the floating windows read of the main window.
#include "mainwindow/floating_window_host_over_view.h"

#include "mainwindow/core/settings.h"
#include "mainwindow/window_context.h"
#include "view/trace_view.h"

namespace mainwindow {

std::int32_t FloatingWindowHostOverView::CursorPosition() { return ctx_.Trace->Markers().CursorPos; }

}  // namespace mainwindow
