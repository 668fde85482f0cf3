// What the dispersion views set and read of the main window: its AutoFlag
// and BusyFlag(1), the open from a file name label, the waveform's pointer,
// the overlay parts, the cursor, the caption and the position readout.
#include "mainwindow/form_dispersion_view_host.h"

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QWidget>

#include "mainwindow/core/settings.h"
#include "mainwindow/result_labels.h"
#include "mainwindow/window_parts.h"
#include "platform/widgets/picture_box.h"
#include "view/trace_view.h"

namespace mainwindow {

bool FormDispersionViewHost::IsAutoSetting() { return parts_.State.AutoFlag() != 0; }

void FormDispersionViewHost::SetAutoSetting(bool on) { parts_.State.SetAutoFlag(on ? 1 : 0); }

std::int16_t FormDispersionViewHost::BusyFlag1() { return parts_.State.BusyFlag(1); }

void FormDispersionViewHost::OpenFromFileNameLabel(bool doubleClick) {
    if (ShortCutMatches(parts_.Settings, doubleClick)) files_.Menu_Open();
}

void FormDispersionViewHost::SetWavePointerUpArrow() { parts_.Trace->Wave->setCursor(Qt::UpArrowCursor); }

FiberEndOverlay FormDispersionViewHost::FiberEndOverlayParts() {
    FiberEndOverlay o;
    o.View = &parts_.Trace->View;
    o.PosMarkerPic = &parts_.Trace->Overlay.PosMarkerPic;
    o.Wave = parts_.Trace->Wave;
    o.PosMarker = parts_.Trace->PosMarker;
    for (std::size_t i = 0; i < o.MarkerLine.size(); ++i) o.MarkerLine[i] = parts_.Trace->MarkerLine[i];
    o.CursorMode = parts_.Settings.CursorMode;
    return o;
}

void FormDispersionViewHost::SetCursorPosition(std::int32_t position) {
    parts_.Trace->Overlay.Markers.CursorPos = position;
}

void FormDispersionViewHost::SetFormCaption(const QString& text) { parts_.Window.setWindowTitle(text); }

void FormDispersionViewHost::ShowPositionReadout(const QString& text) { parts_.Trace->NowPos->setText(text); }

}  // namespace mainwindow
