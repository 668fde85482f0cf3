// What the dispersion views set and read of the main window: the window busy,
// the open from a file name label, the waveform's pointer, the overlay
// parts, the cursor, the caption and the position readout.
#include "mainwindow/dispersion_view_host_over_trace.h"

#include <QMainWindow>

#include "mainwindow/core/settings.h"
#include "mainwindow/result_labels.h"
#include "mainwindow/window_context.h"
#include "platform/widgets/picture_box.h"
#include "view/trace_view.h"

namespace mainwindow {

bool DispersionViewHostOverTrace::WindowBusy() { return ctx_.State.Busy(); }

void DispersionViewHostOverTrace::OpenFromFileNameLabel(bool doubleClick) {
    if (ShortCutMatches(ctx_.Settings, doubleClick)) opening_.Menu_Open();
}

void DispersionViewHostOverTrace::SetWavePointerUpArrow() { ctx_.Trace->SetWavePointer(Qt::UpArrowCursor); }

FiberEndOverlay DispersionViewHostOverTrace::FiberEndOverlayParts() {
    return {&ctx_.Trace->FiberEnd(), ctx_.Settings.CursorMode};
}

void DispersionViewHostOverTrace::SetCursorPosition(std::int32_t position) { ctx_.Trace->SetCursorPosition(position); }

void DispersionViewHostOverTrace::SetFormCaption(const QString& text) { ctx_.Window.setWindowTitle(text); }

void DispersionViewHostOverTrace::ShowPositionReadout(const QString& text) { ctx_.Trace->ShowReadout(text); }

}  // namespace mainwindow
