// The context's trace view, following the words of the window it reads.
#include "mainwindow/window_context.h"

#include "view/trace_view.h"

namespace mainwindow {

void WindowContext::SetTraceView(view::TraceView* trace) {
    Trace = trace;
    if (!trace) return;
    trace->SetMouseBusy(State.MouseBusy());
    QObject::connect(&State, &WindowState::MouseBusyChanged, trace,
                     [trace](std::int16_t value) { trace->SetMouseBusy(value); });
}

}  // namespace mainwindow
