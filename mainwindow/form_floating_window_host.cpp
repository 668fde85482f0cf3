// What the floating windows read and set of the main window.
#include "mainwindow/form_floating_window_host.h"

#include "mainwindow/core/settings.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"

namespace mainwindow {

std::int32_t FormFloatingWindowHost::CursorPosition() { return parts_.Trace->Overlay.Markers.CursorPos; }

bool FormFloatingWindowHost::FullWaveRedrawRequested() { return parts_.State.FullWaveRedraw() == 1; }

void FormFloatingWindowHost::SetFullWaveRedraw(bool on) { parts_.State.SetFullWaveRedraw(on ? 1 : 0); }

}  // namespace mainwindow
