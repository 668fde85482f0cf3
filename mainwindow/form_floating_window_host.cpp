// What the floating windows read and set of the main window.
#include "mainwindow/form_floating_window_host.h"

#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "view/trace_view.h"

namespace mainwindow {

MainForm& FormFloatingWindowHost::Form() { return static_cast<MainForm&>(*this); }

std::int32_t FormFloatingWindowHost::CursorPosition() { return Form().Parts().Trace->Overlay.Markers.CursorPos; }

bool FormFloatingWindowHost::FullWaveRedrawRequested() { return Form().Parts().Flags.FullWaveFlag[1] == 1; }

void FormFloatingWindowHost::SetFullWaveRedraw(bool on) { Form().Parts().Flags.FullWaveFlag[1] = on ? 1 : 0; }

}  // namespace mainwindow
