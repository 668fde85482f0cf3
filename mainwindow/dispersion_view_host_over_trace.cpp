// What the dispersion views set and read of the main window: the window busy,
// the open from a file name label, the waveform's pointer, the overlay
// parts, the cursor, the caption and the position readout.
#include "mainwindow/dispersion_view_host_over_trace.h"

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QWidget>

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

void DispersionViewHostOverTrace::SetWavePointerUpArrow() { ctx_.Trace->Wave->setCursor(Qt::UpArrowCursor); }

FiberEndOverlay DispersionViewHostOverTrace::FiberEndOverlayParts() {
    FiberEndOverlay o;
    o.View = &ctx_.Trace->View;
    o.PosMarkerPic = &ctx_.Trace->Overlay.PosMarkerPic;
    o.Wave = ctx_.Trace->Wave;
    o.PosMarker = ctx_.Trace->PosMarker;
    for (std::size_t i = 0; i < o.MarkerLine.size(); ++i) o.MarkerLine[i] = ctx_.Trace->MarkerLine[i];
    o.CursorMode = ctx_.Settings.CursorMode;
    return o;
}

void DispersionViewHostOverTrace::SetCursorPosition(std::int32_t position) {
    ctx_.Trace->Overlay.Markers.CursorPos = position;
}

void DispersionViewHostOverTrace::SetFormCaption(const QString& text) { ctx_.Window.setWindowTitle(text); }

void DispersionViewHostOverTrace::ShowPositionReadout(const QString& text) { ctx_.Trace->NowPos->setText(text); }

}  // namespace mainwindow
