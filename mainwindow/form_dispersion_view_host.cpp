// What the dispersion views set and read of the main window: its AutoFlag
// and BusyFlag(1), the open from a file name label, the waveform's pointer,
// the overlay parts, the cursor, the caption and the position readout.
#include "mainwindow/form_dispersion_view_host.h"

#include <QFrame>
#include <QWidget>

#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "platform/widgets/picture_box.h"
#include "view/trace_view.h"

namespace mainwindow {

MainForm& FormDispersionViewHost::Form() { return static_cast<MainForm&>(*this); }

bool FormDispersionViewHost::IsAutoSetting() { return Form().Parts().Flags.AutoFlag != 0; }

void FormDispersionViewHost::SetAutoSetting(bool on) { Form().Parts().Flags.AutoFlag = on ? 1 : 0; }

std::int16_t FormDispersionViewHost::BusyFlag1() { return Form().Parts().Flags.BusyFlag[1]; }

void FormDispersionViewHost::OpenFromFileNameLabel(bool doubleClick) {
    if (Form().ShortCutMatches(doubleClick)) Form().Files().Menu_Open();
}

void FormDispersionViewHost::SetWavePointerUpArrow() { Form().Parts().Trace->Wave->setCursor(Qt::UpArrowCursor); }

FiberEndOverlay FormDispersionViewHost::FiberEndOverlayParts() {
    const MainForm& f = Form();
    FiberEndOverlay o;
    o.View = &f.Parts().Trace->View;
    o.PosMarkerPic = &f.Parts().Trace->Overlay.PosMarkerPic;
    o.Wave = f.Parts().Trace->Wave;
    o.PosMarker = f.Parts().Trace->PosMarker;
    for (std::size_t i = 0; i < o.MarkerLine.size(); ++i) o.MarkerLine[i] = f.Parts().Trace->MarkerLine[i];
    o.CursorMode = f.Parts().Settings.CursorMode;
    return o;
}

void FormDispersionViewHost::SetCursorPosition(std::int32_t position) {
    Form().Parts().Trace->Overlay.Markers.CursorPos = position;
}

void FormDispersionViewHost::SetFormCaption(const QString& text) { Form().setWindowTitle(text); }

void FormDispersionViewHost::ShowPositionReadout(const QString& text) { Form().SetNowPos(text); }

}  // namespace mainwindow
