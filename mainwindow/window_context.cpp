// The context's trace view, following the words of the window it reads.
#include "mainwindow/window_context.h"

#include "view/trace_view.h"

namespace mainwindow {

void WindowContext::SetTraceView(view::TraceView* trace) {
    Trace = trace;
    if (!trace) return;
    trace->SetMouseBusy(State.BusyFlag(0));
    QObject::connect(&State, &WindowState::BusyFlagChanged, trace, [trace](int index, std::int16_t value) {
        if (index == 0) trace->SetMouseBusy(value);
    });
}

}  // namespace mainwindow
