// The main window's measurement commands: LSA/2PA, entering the splice and
// return loss or the loss and total return loss measurement, a typed marker
// position, the vertical adjustment and the measurement parameters.
#include <QMainWindow>

#include "model/rounding.h"
#include "model/workspace.h"
#include "view/core/view_scale.h"
#include "libs/analysis/analysis.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/trace_display.h"
#include "mainwindow/measurement_menu_commands.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"
#include "view/trace_view.h"

namespace mainwindow {

namespace {

// The automatic markers of the current trace.
void AutoMarker(model::TraceRecord& cur) {
    analysis::AutoMarkerRec rec{};
    rec.One = 1;
    // The six markers are copied into the request and back after the call, so the trace takes
    // whatever positions the analysis left in the record.
    for (int i = 0; i < 6; ++i) rec.Markers[i] = cur.Markers[i];
    analysis::a_AutoMarker(rec, model::kSlotCur);
    for (int i = 0; i < 6; ++i) cur.Markers[i] = rec.Markers[i];
}

}  // namespace

void MeasurementMenuCommands::ToggleLsa2Pa() {
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    // Flips between 0 and 1; a value other than 0 becomes 0. Entering a marker measurement sets it
    // again: 0 for splice, 1 for loss.
    cur.LossMethod = cur.LossMethod == 0 ? 1 : 0;
    // Markers of a FileKind 1 trace are normalised before the measurement, so that it reads the
    // adjusted positions. In both-ends mode this step is left out.
    if (cur.FileKind == 1 && ctx_.Ws.SelState.DispMode[0] != model::ModeBothEnds) ctx_.Trace->NormalizeMarker();
    display_.Exec_Measurement();
}

namespace {

// The markers of a marker measurement entered from another state: the
// default place with no event shown, the current event's set from Auto
// Zoom, otherwise the pattern around the current event; the pattern stays
// within the fibre.
void PlaceEntryMarkers(WindowContext& f, std::int16_t state) {
    // `state` must be the mode from before the entry, so callers run this ahead of
    // FinishMarkerEntry, which overwrites it. The test for no events comes first because the other
    // two branches place markers by the current event.
    const model::TraceRecord& cur = f.Ws.CurWaveRec();
    if (f.Trace->EventRange() == 0) {
        f.Trace->SetDefaultMarker();
    } else if (state == model::StepAutoZoom) {
        f.Trace->SetMarkerFromEvent();
        if (cur.FileKind == 1 && f.Ws.SelState.DispMode[0] != model::ModeBothEnds) f.Trace->NormalizeMarker();
    } else {
        f.Trace->SetMarkerAroundEvent();
    }
}

// Re-applies the multi-fibre limits to the item of the new measurement,
// without the limit dialog.
void ApplyLimitItem(WindowContext& f, std::int16_t item) {
    // In the normal and both-ends modes there are no set limits to apply, so the call does
    // nothing.
    if (f.Ws.SelState.DispMode[0] != model::ModeMultiFiber) return;
    f.Links.FileSets->ApplyLimitItem(item);
}

}  // namespace

// The shared end of both entry commands. The state is written before the measurement, which
// chooses its analysis by it, and the total return loss state is reset so that no earlier result
// is carried into the new one. The caption follows last.
void MeasurementMenuCommands::FinishMarkerEntry() {
    model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    S.Mode = model::StepMarker;
    cur.AnalysisMode = 2;
    cur.LossResult.TORLState = 0;
    display_.Exec_Measurement();
    display_.SetCaption();
}

void MeasurementMenuCommands::Menu_SpliceReturnLoss() {
    ctx_.FloatWins.Close(ui::kEventWin);
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    // MarkerMode 1 or 2 means that a marker measurement is already on, so its markers are placed
    // anew. Otherwise this is an entry from another state, which also saves the scale and picks a
    // starting pattern.
    if (cur.MarkerMode == 1 || cur.MarkerMode == 2) {
        // A pattern without room on a side stays as it was placed.
        if (cur.MarkerMode == 2 || ctx_.Trace->MarkerSidesWithoutRoom() == 0) AutoMarker(cur);
        // The mode is written before the reset, after the test above has read the old one. From
        // mode 2 the automatic markers are always computed; from mode 1 they are skipped when a
        // side has no room.
        cur.MarkerMode = 1;
        cur.LossMethod = 0;
        ctx_.Trace->ResetMarkers(view::TraceView::MarkerReset::Splice);
    } else {
        // The scale is saved before the markers are placed, while it still belongs to the state
        // being left.
        ctx_.Trace->SaveScale(model::MeasStateEntry{});
        AutoMarker(cur);
        cur.MarkerMode = 1;
        cur.LossMethod = 0;
        // S is a reference and still holds the old mode here; FinishMarkerEntry changes it
        // afterwards.
        PlaceEntryMarkers(ctx_, S.Mode);
    }
    ApplyLimitItem(ctx_, 2);
    FinishMarkerEntry();
}

void MeasurementMenuCommands::Menu_LossTORL() {
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    // Worked out before MarkerMode is overwritten, because the limit item further down depends on
    // it too.
    const bool switching = cur.MarkerMode == 1 || cur.MarkerMode == 2;
    if (switching) {
        cur.MarkerMode = 2;
        cur.LossMethod = 1;
        // Switching resets the markers without computing automatic ones first, unlike the splice
        // command, which does so from mode 2.
        ctx_.Trace->ResetMarkers(view::TraceView::MarkerReset::Loss);
    } else {
        AutoMarker(cur);
        ctx_.Trace->SaveScale(model::MeasStateEntry{});
        cur.MarkerMode = 2;
        cur.LossMethod = 1;
        PlaceEntryMarkers(ctx_, S.Mode);
    }
    // The item depends on the way in: 3 when a marker measurement was already on, 2 when coming
    // from another state. In other display modes than multi-fibre it has no effect.
    ApplyLimitItem(ctx_, switching ? 3 : 2);
    FinishMarkerEntry();
}

void MeasurementMenuCommands::Menu_MarkerPosition() {
    // Any answer but DlgChanged leaves the markers and the offset as they were.
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->ShowMarkerDlg(); }) != model::DlgChanged) return;
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] == 1) {
        // The fibre-end view counts the typed value from the zero offset.
        const std::int32_t p = model::RoundToInt32(cur.ZeroOffset + sel.MarkerDlgPos);
        // With a zero offset of 1000 and a typed 250, the marker goes to 1250. It is written to
        // the working copy and also to the display slot, so that the two agree; a current number
        // outside the display slots skips the second write.
        cur.Markers[0] = p;
        if (model::IsDisplaySlot(sel.CurWave[0])) ctx_.Ws.WaveRec(sel.CurWave[0]).Markers[0] = p;
        // This view is refreshed on its own, and the return below keeps it from being measured
        // like an ordinary trace.
        ctx_.Links.Dispersion->DispFiberEnd(0);
        return;
    }
    // While the horizontal offset is being set, the typed value is the new zero offset itself and
    // no marker moves. The overlay is marked stale because it was drawn for the old zero.
    if (ctx_.Ws.CurMeasState().Mode == model::StepHorizontalOffset) {
        cur.ZeroOffset = model::RoundToInt32(sel.MarkerDlgPos);
        display_.MarkOverlayStale();
    } else {
        ctx_.Trace->MoveMarker(sel.MarkerDlgPos);
    }
    display_.Exec_Measurement();
}

// The normal mode shifts the level by the width kept in the settings. Both-ends and multi-fibre
// traces go to the file sets instead, and each way ends in a redisplay rather than a measurement.
void MeasurementMenuCommands::Menu_VerticalAdjust() {
    if (ctx_.Ws.SelState.DispMode[0] == model::ModeNormal) {
        ctx_.Trace->AdjustLevel(ctx_.Settings.IniData.AdjustWidth);
    } else {
        ctx_.Links.FileSets->VerticalAdjust();
    }
    display_.WaveDisplay();
}

void MeasurementMenuCommands::Menu_MeasParameter() {
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->ShowMeasDlg(); }) != model::DlgChanged) return;
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    const model::MeasStateEntry& S = ctx_.Ws.CurMeasState();
    const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    // Applies to a marker measurement with an update pending: the markers are normalised before
    // the measurement at the end reads them.
    if (S.Mode == model::StepMarker && cur.FileKind == 1 && sel.DispMode[0] != model::ModeBothEnds &&
        S.Update != model::UpdateNone)
        ctx_.Trace->NormalizeMarker();
    // Exec_Measurement refreshes the event windows when an update is pending. Parameters changed
    // without one would leave those windows with old values, so they are refreshed here.
    if (sel.MeasParaFlag == 1 && S.Update == model::UpdateNone) floating_.RefreshEventWindows(2);
    // A normal-mode view with a non-zero DispMode[1] is not measured again: changed parameters are
    // shown in the panel and on the screen, and the command ends.
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] != 0) {
        if (sel.MeasParaFlag == 1) {
            panels_.DispParameter();
            display_.DispScreen();
        }
        return;
    }
    // The stronger request: in both-ends mode the traces are recombined with the new parameters
    // even when the combined one is shown.
    sel.BothExecRequest = 2;
    display_.Exec_Measurement();
}

// The strings are the keys under which the table finds the routines, so renaming a method does not
// change its key. Each lambda keeps `this`, so the object must outlive the calls made through the
// table.
void MeasurementMenuCommands::RegisterMenuRoutines(MenuRoutineTable& menus) {
    auto add = [&menus](const QString& name, std::function<void()> fn) {
        menus.RegisterMenuRoutine(name, std::move(fn));
    };
    add(QStringLiteral("Menu_SpliceReturnLoss"), [this] { Menu_SpliceReturnLoss(); });
    add(QStringLiteral("Menu_LossTORL"), [this] { Menu_LossTORL(); });
    add(QStringLiteral("ToggleLsa2Pa"), [this] { ToggleLsa2Pa(); });
    add(QStringLiteral("Menu_MarkerPosition"), [this] { Menu_MarkerPosition(); });
    add(QStringLiteral("Menu_VerticalAdjust"), [this] { Menu_VerticalAdjust(); });
    add(QStringLiteral("Menu_MeasParameter"), [this] { Menu_MeasParameter(); });
}

}  // namespace mainwindow
