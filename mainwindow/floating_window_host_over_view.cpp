// What the floating windows read and set of the main window.
#include "mainwindow/floating_window_host_over_view.h"

#include "mainwindow/core/settings.h"
#include "mainwindow/window_context.h"
#include "view/trace_view.h"

namespace mainwindow {

std::int32_t FloatingWindowHostOverView::CursorPosition() { return ctx_.Trace->Overlay.Markers.CursorPos; }

bool FloatingWindowHostOverView::FullWaveRedrawRequested() { return ctx_.State.FullWaveRedraw() == 1; }

void FloatingWindowHostOverView::SetFullWaveRedraw(bool on) { ctx_.State.SetFullWaveRedraw(on ? 1 : 0); }

}  // namespace mainwindow
