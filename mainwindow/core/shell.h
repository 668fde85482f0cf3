// What a subsystem may ask of the main window, by role: each role is in a
// header of its own. The main window implements every role; tests use the
// recording stand-ins of testsupport/.
#pragma once

#include "mainwindow/core/analysis_window_host.h"
#include "mainwindow/core/automation_host.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/dispersion_layout_host.h"
#include "mainwindow/core/dispersion_view_host.h"
#include "mainwindow/core/floating_window_host.h"
#include "mainwindow/core/multi_fiber_view.h"
#include "mainwindow/core/trace_display.h"
#include "mainwindow/core/trace_output_host.h"
#include "mainwindow/core/window_picture.h"

namespace mainwindow {

// All the roles together, as the main window implements them.
class Shell : public TraceDisplay,
              public DialogHost,
              public FloatingWindowHost,
              public MultiFiberView,
              public AnalysisWindowHost,
              public DispersionLayoutHost,
              public DispersionViewHost,
              public WindowPicture,
              public TraceOutputHost,
              public AutomationHost {};

}  // namespace mainwindow
