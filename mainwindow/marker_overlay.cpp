// The main window's markers, scale and shift controls and waveform overlay:
// the view routines bound to this window's controls, settings and flags.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "model/workspace.h"
#include "ui/window_look.h"
#include "view/core/markers.h"
#include "view/core/scale_buttons.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "mainwindow/picture_box.h"
#include "platform/widgets/spin_button.h"

namespace mainwindow {

// Connects the shared view state to this form by filling its callback slots, so that view code can
// ask for a redraw without knowing MainForm. The lambdas capture the form's address and not the
// link object, so they stay usable as long as the form exists and must not be called after it.
MainForm::OverlayLink::OverlayLink(MainForm& form) {
    MainForm* f = &form;
    // With no trace loaded the redraw only empties the labels and hides the
    // bars; the buttons keep the state the menu-state routine gave them.
    f->View.ScaleDisplay = [f] {
        if (f->Ws.SelState.WaveCount != 0) f->SetScaleButtonState();
        f->DispScale();
    };
    f->View.WaveRefresh = [f] {
        // ClearGraph hides the marker lines; the picture shows the new Wave.
        for (int i = 0; i < 6; ++i)
            if (f->MarkerLine[i] && !f->View.MarkerLineVisible[static_cast<std::size_t>(i)]) f->MarkerLine[i]->hide();
        f->RepaintWave();
    };
    // A refresh asked for by view code takes the same path as a direct call: RefreshWave builds a
    // new environment and passes the target on.
    f->View.OverlayRefresh = [f](std::int16_t target) { f->RefreshWave(target); };
    f->EventHooks.SetMarkerFromEvent = [f] { f->SetMarkerFromEvent(); };
    // The floating windows and the fibre-end view follow through signals.
    f->EventHooks.EventWinRefresh = [f](int kind) { emit f->EventWinRefresh(kind); };
    f->OverlayHooks.FullWaveRefresh = [f] { emit f->FullWaveRefresh(); };
    f->OverlayHooks.DiffWaveRefresh = [f] { emit f->DiffWaveRefresh(); };
    f->OverlayHooks.DrawFiberEndMarkers = [f] { emit f->DrawFiberEndMarkers(); };
}

// Gathers what the drawing routines need into one value, built anew on each call. The drawing
// methods below each fetch their own copy, so a changed cursor mode, text colour or busy flag
// counts from the next draw; an environment kept for later would hold old values. The first call
// also binds the pictures to their widgets, and the comparisons skip that step once it is done.
view::OverlayEnv MainForm::OverlayEnv() {
    // The bars and the strip show the overlay's pictures.
    if (HBar->Source() != &Overlay.HBarPic.Image) HBar->SetSource(&Overlay.HBarPic.Image);
    if (VBarA->Source() != &Overlay.VBarPic.Image) VBarA->SetSource(&Overlay.VBarPic.Image);
    if (PosMarker->Source() != &Overlay.PosMarkerPic.Image) PosMarker->SetSource(&Overlay.PosMarkerPic.Image);

    view::OverlayEnv env{Ws, View, Overlay, {}, OverlayHooks};
    view::OverlayControls& c = env.Controls;
    c.Wave = Wave;
    for (int i = 0; i < 6; ++i) c.MarkerLine[static_cast<std::size_t>(i)] = MarkerLine[i];
    c.ZeroLine = ZeroLine;
    c.HoriOffLabel = HoriOffLabel;
    c.HBar = HBar;
    c.HBarMove = HBarMove;
    c.VBarA = VBarA;
    c.VBarMove = VBarMove;
    c.PosMarker = PosMarker;
    env.CursorMode = Settings.CursorMode;
    env.SizeFactorX = Look.SizeFactorX;
    env.FormForeColor = palette().color(QPalette::WindowText);
    env.MouseBusy = BusyFlag[0];
    // Passes the address of the form's own flag, not its value, so view code works on the same
    // element the form holds.
    env.DiffWaveRequest = &DiffWaveFlag[1];
    return env;
}

// The marker routines from here to CheckMarkerRange work on workspace and view state alone. They
// build no environment and redraw nothing themselves.
void MainForm::NormalizeMarker() { view::NormalizeMarker(Ws, View.Scales.ScaleState); }

void MainForm::SetMarkerFromEvent() { view::SetMarkerFromEvent(Ws, Overlay.Markers); }

void MainForm::SetMarkerAroundEvent() {
    view::SetMarkerAroundEvent(Ws, View.Scales.ScaleState, Overlay.Markers);
}

void MainForm::SetDefaultMarker() { view::SetDefaultMarker(Ws, View.Scales.ScaleState, Overlay.Markers); }

bool MainForm::MoveMarker(double position) {
    return view::MoveMarker(Ws, View.Scales.ScaleState, Overlay.Markers, position);
}

void MainForm::ResetMarkerOffset() { view::ResetMarkerOffset(Overlay.Markers); }

void MainForm::ResetMarkerSplice() { view::ResetMarkerSplice(Ws, View.Scales.ScaleState, Overlay.Markers); }

void MainForm::ResetMarkerLoss() { view::ResetMarkerLoss(Ws, View.Scales.ScaleState, Overlay.Markers); }

void MainForm::CheckMarkerRange() { view::CheckMarkerRange(Ws, View.Events); }

void MainForm::DrawMarkerLines() {
    view::OverlayEnv env = OverlayEnv();
    view::DrawMarkerLines(env);
}

// The position is converted with geometry taken from the current controls, which is why an
// environment is built although nothing is drawn. The caller's x and y are passed through by
// reference.
std::int16_t MainForm::PosToWavePoint(std::int32_t position, std::int32_t& x, std::int32_t& y) {
    const view::OverlayEnv env = OverlayEnv();
    return view::PosToWavePoint(Ws, View.Scales.ScaleState, view::OverlayGeometry(env), position, x, y);
}

bool MainForm::IsFullView() { return view::IsFullView(Ws, View.Scales); }

// The tab order is rebuilt only when the panel returns true.
void MainForm::SetScaleButtonState() {
    if (ScalePanel->SetScaleButtonState(Ws, View.Scales, MenuScaleItem)) SetButtonTabStop();
}

void MainForm::DispHScale() { ScalePanel->DispHScale(Ws); }

void MainForm::DispHShift() { ScalePanel->DispHShift(Ws); }

void MainForm::DispVScale() { ScalePanel->DispVScale(Ws); }

void MainForm::DispVShift() { ScalePanel->DispVShift(Ws); }

// Refreshes the horizontal readouts and bar first, then the vertical ones, then the fibre end. The
// button states are left alone here; the ScaleDisplay callback updates them beforehand when a
// trace is loaded.
void MainForm::DispScale() {
    ScalePanel->DispHScale(Ws);
    ScalePanel->DispHShift(Ws);
    DrawHBar(0);
    ScalePanel->DispVScale(Ws);
    ScalePanel->DispVShift(Ws);
    DrawVBar(0);
    ScalePanel->DispFiberEnd(Ws);
}

void MainForm::RefreshWave(std::int16_t target) {
    view::OverlayEnv env = OverlayEnv();
    view::RefreshWave(env, target);
}

void MainForm::DrawZeroLine() {
    view::OverlayEnv env = OverlayEnv();
    view::DrawZeroLine(env);
}

void MainForm::DrawHBar(int flag) {
    view::OverlayEnv env = OverlayEnv();
    view::DrawHBar(env, flag);
}

void MainForm::DrawVBar(int flag) {
    view::OverlayEnv env = OverlayEnv();
    view::DrawVBar(env, flag);
}

}  // namespace mainwindow
