// The main window's measurement commands: LSA/2PA, entering the splice and
// return loss or the loss and total return loss measurement, a typed marker
// position, the vertical adjustment, the measurement mode, the measurement
// parameters, the next or prior event or marker, Return and Undo.
#include <QMainWindow>
#include <QWidget>

#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "mainwindow/core/meas_rules.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/measurement_controller.h"
#include "mainwindow/modal_steps.h"
#include "platform/widgets/flex_grid.h"

namespace mainwindow {

namespace {

// Shows a modal dialog of another window between the floating windows'
// topmost steps; a dialog that is not there answers Cancel.
void AutoMarker(model::TraceRecord& cur) {
    // The library call works on its own record, so the six markers are copied in before it and
    // copied back afterwards. Nothing else in the record is read back.
    analysis::AutoMarkerRec rec{};
    rec.One = 1;
    for (int i = 0; i < 6; ++i) rec.Markers[i] = cur.Markers[i];
    analysis::a_AutoMarker(rec, model::kSlotCur);
    for (int i = 0; i < 6; ++i) cur.Markers[i] = rec.Markers[i];
}

}  // namespace

// Any method other than 0 goes back to 0, and 0 goes to 1. The state in effect is then measured
// again, so that the results shown belong to the new method.
void MeasurementController::ToggleLsa2Pa() {
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    cur.LossMethod = cur.LossMethod == 0 ? 1 : 0;
    // A trace of kind 1 outside both-ends mode has its markers normalized first, because
    // Exec_Measurement reads them as they stand.
    if (cur.FileKind == 1 && parts_.Ws.SelState.DispMode[0] != model::ModeBothEnds) parts_.Trace->NormalizeMarker();
    Exec_Measurement();
}

namespace {

// The markers of a marker measurement entered from another state: the
// default place with no event shown, the current event's set from Auto
// Zoom, otherwise the pattern around the current event.
void PlaceEntryMarkers(WindowParts& f, std::int16_t state) {
    // The state passed in must be the one being left. FinishMarkerEntry overwrites the mode with
    // StepMarker, so both callers place the markers before they call it.
    const model::TraceRecord& cur = f.Ws.CurWaveRec();
    // Tested before the state, because the other two branches place the markers from an event.
    if (f.Trace->View.Events.EventDispRange[1] == 0) {
        f.Trace->SetDefaultMarker();
    } else if (state == model::StepAutoZoom) {
        f.Trace->SetMarkerFromEvent();
        if (cur.FileKind == 1 && f.Ws.SelState.DispMode[0] != model::ModeBothEnds) f.Trace->NormalizeMarker();
    } else {
        f.Trace->SetMarkerAroundEvent();
    }
}

// Shared end of both marker commands. The mode has to be StepMarker before Exec_Measurement runs,
// since that picks its analysis from the mode, and MarkerMode must already be set by the caller,
// since it decides which of the two losses is measured.
void FinishMarkerEntry(WindowParts& f, MeasurementController& m, WindowDisplay& w) {
    model::MeasStateEntry& S = f.Ws.CurMeasState();
    model::TraceRecord& cur = f.Ws.CurWaveRec();
    S.Mode = model::StepMarker;
    cur.AnalysisMode = 2;
    // Drops the state left by an earlier loss measurement before the new one starts.
    cur.LossResult.TORLState = 0;
    m.Exec_Measurement();
    w.SetCaption();
}

// Re-applies the multi-fibre limits to the item of the new measurement,
// without the limit dialog.
void ApplyLimitItem(WindowParts& f, std::int16_t item) {
    // In the other display modes the call does nothing, so the commands can call it without
    // testing the mode themselves.
    if (f.Ws.SelState.DispMode[0] != model::ModeMultiFiber) return;
    f.Links.FileSets->ApplyLimitItem(item);
}

}  // namespace

// Enters the splice measurement, or switches to it when MarkerMode is already 1 or 2. A switch
// resets the markers to the splice pattern and leaves the saved scale alone; an entry from another
// state saves the scale and places the markers by that state.
void MeasurementController::Menu_SpliceReturnLoss() {
    parts_.FloatWins.Close(ui::kEventWin);
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const model::MeasStateEntry& S = parts_.Ws.CurMeasState();
    if (cur.MarkerMode == 1 || cur.MarkerMode == 2) {
        AutoMarker(cur);
        cur.MarkerMode = 1;
        cur.LossMethod = 0;
        parts_.Trace->ResetMarkerSplice();
    } else {
        // Saved before the markers and the mode change, so the scale kept is the one of the state
        // being left.
        view::SaveScale(parts_.Ws, parts_.Trace->View.Scales, model::MeasStateEntry{});
        AutoMarker(cur);
        cur.MarkerMode = 1;
        cur.LossMethod = 0;
        // S refers to the live state entry, which still holds the old mode here.
        PlaceEntryMarkers(parts_, S.Mode);
    }
    ApplyLimitItem(parts_, 2);
    FinishMarkerEntry(parts_, *this, window_);
}

// Counterpart of Menu_SpliceReturnLoss with MarkerMode 2 and LossMethod 1; both share the marker
// placement and the closing steps.
void MeasurementController::Menu_LossTORL() {
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const model::MeasStateEntry& S = parts_.Ws.CurMeasState();
    // Taken before MarkerMode is overwritten. Tested later it would be true on both paths, because
    // each of them sets MarkerMode to 2.
    const bool switching = cur.MarkerMode == 1 || cur.MarkerMode == 2;
    if (switching) {
        cur.MarkerMode = 2;
        cur.LossMethod = 1;
        parts_.Trace->ResetMarkerLoss();
    } else {
        AutoMarker(cur);
        view::SaveScale(parts_.Ws, parts_.Trace->View.Scales, model::MeasStateEntry{});
        cur.MarkerMode = 2;
        cur.LossMethod = 1;
        PlaceEntryMarkers(parts_, S.Mode);
    }
    ApplyLimitItem(parts_, switching ? 3 : 2);
    FinishMarkerEntry(parts_, *this, window_);
}

// The typed value has three uses: the fibre-end marker, the zero offset while Horizontal Offset is
// in effect, or otherwise the position of a marker. The last two are followed by a measurement;
// the fibre-end view only refreshes its own display.
void MeasurementController::Menu_MarkerPosition() {
    if (!RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->ShowMarkerDlg(); })) return;
    model::SelStateBlock& sel = parts_.Ws.SelState;
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] == 1) {
        // The fibre-end view counts the typed value from the zero offset.
        const std::int32_t p = model::RoundToInt32(cur.ZeroOffset + sel.MarkerDlgPos);
        // With a zero offset of 1000 and a typed value of 250, marker 0 goes to 1250.
        cur.Markers[0] = p;
        // The display slot gets the same marker as the working copy, so that the two stay in step.
        // The slot number is checked first because it is used as an index.
        if (model::IsDisplaySlot(sel.CurWave[0])) parts_.Ws.WaveRec(sel.CurWave[0]).Markers[0] = p;
        parts_.Links.Dispersion->DispFiberEnd(0);
        return;
    }
    // In this state the typed value replaces the zero offset itself, so the old offset is not
    // added to it.
    if (parts_.Ws.CurMeasState().Mode == model::StepHorizontalOffset) {
        cur.ZeroOffset = model::RoundToInt32(sel.MarkerDlgPos);
        window_.RefreshWave(0);
    } else {
        parts_.Trace->MoveMarker(sel.MarkerDlgPos);
    }
    Exec_Measurement();
}

void MeasurementController::Menu_VerticalAdjust() {
    // The level adjustment here works on a normal set only; both-ends and multi-fibre mode are
    // handed to the file sets. The window is redrawn in either case.
    if (parts_.Ws.SelState.DispMode[0] == model::ModeNormal) {
        view::AdjustLevel(parts_.Ws, parts_.Trace->View.Scales, parts_.Trace->View.Events,
                          parts_.Settings.IniData.AdjustWidth);
    } else {
        parts_.Links.FileSets->VerticalAdjust();
    }
    window_.WaveDisplay();
}

// Changes the display mode in two steps: first it takes leave of multi-fibre mode, if that was in
// effect, then it sets up the new mode. The order matters because the first step puts the current
// fibre into slot 0, from which normal mode loads its working copy.
void MeasurementController::Menu_MeasMode() {
    model::SelStateBlock& sel = parts_.Ws.SelState;
    // Read before the dialog, which may change DispMode[0]; the new mode is read from the same
    // field afterwards.
    const std::int16_t oldMode = sel.DispMode[0];
    // In automatic operation the dialog's OK routine runs without the dialog being shown. The
    // answer is set to Cancel first, so the command goes on only if that routine reports a change.
    if (parts_.State.AutoFlag() != 0) {
        sel.DlgReturnVal = model::DlgCancelled;
        parts_.Links.AnalysisDialogs->SelectDlgOk();
        if (sel.DlgReturnVal != model::DlgChanged) return;
    } else if (!RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->ShowSelectDlg(); })) {
        return;
    }
    const std::int16_t newMode = sel.DispMode[0];

    if (oldMode == model::ModeMultiFiber && newMode != model::ModeMultiFiber) {
        // With no fibre there is nothing to carry over, and only the fibre set is resized.
        if (parts_.Ws.FiberNum > 0) {
            // The current fibre stays as trace 1 of the normal set.
            window_.AllWaveClear(1);
            window_.InitGridLayout();
            window_.SetScreenLayout();
            // Marked fixed before the copy: the normal mode below takes the
            // working copy from slot 0 again.
            parts_.Ws.CurWaveRec().FixedEvents = 1;
            // The destination comes first: the working copy, slot 200, is written to slot 0.
            CopyTraceSlot(parts_.Ws, 0, model::kSlotCur);
            sel.WaveCount = 1;
            sel.CurWave[0] = 0;
            // Makes entry 0 the current state before Exec_Measurement, which works on whatever
            // state is current.
            sel.MeasStateNo = 0;
            model::MeasStateEntry& s0 = parts_.Ws.MeasState[0];
            const model::MeasStateEntry& s9 = parts_.Ws.MeasState[model::kMeasStateMultiFiber];
            s0.Loaded = -1;
            // The multi-fibre state's mode and pending update move to state 0, so an update not
            // yet carried out is done by the measurement below.
            s0.Mode = s9.Mode;
            s0.VOffset = 0;
            s0.Update = s9.Update;
            Exec_Measurement();
        }
        model::SizeFiberSet(parts_.Ws, 1);
    }

    if (newMode == model::ModeNormal) {
        // Without a valid display slot the working copy and the state number stay as they are; the
        // window is still redrawn.
        if (model::IsDisplaySlot(sel.CurWave[0])) {
            CopyTraceSlot(parts_.Ws, model::kSlotCur, sel.CurWave[0]);
            sel.MeasStateNo = sel.CurWave[0];
        }
        // Both-ends mode may have left the tabs in another state, so those of the loaded traces
        // are set again.
        if (oldMode == model::ModeBothEnds) {
            for (int i = 0; i < model::kDisplaySlots; ++i)
                if (parts_.Ws.MeasState[static_cast<std::size_t>(i)].Loaded == -1) window_.SSTabWave_State(i, 0);
        }
        window_.WaveDisplay();
    } else if (newMode == model::ModeBothEnds) {
        const int a = sel.WaveNoA;
        const int b = sel.WaveNoB;
        // Both numbers are used as slot indexes below, so without two valid traces nothing is
        // combined.
        if (!model::IsDisplaySlot(a) || !model::IsDisplaySlot(b)) return;
        model::TraceRecord& both = parts_.Ws.BothWaveRec();
        // The combined trace starts with the information of trace A; the file kind, name and end
        // position are then replaced one by one.
        model::CopyWaveInfo(both, parts_.Ws.WaveRec(a));
        both.FileKind = 1;
        // The combined trace is named after trace A with the extension "dat".
        QString name = model::ByteToStr(both.FileName);
        // Removes three characters and keeps the dot, so "LINK01.SOR" becomes "LINK01." and then
        // "LINK01.dat". This relies on a three-letter extension.
        name.chop(3);
        model::StrToByte(name + QStringLiteral("dat"), both.FileName);
        // FinishMarkerEntry sets AnalysisMode to 2, so a trace A last used for a marker
        // measurement gets its event search before it is combined.
        if (parts_.Ws.WaveRec(a).AnalysisMode == 2) analysis::a_ReSearchExec(a, {1, static_cast<std::int16_t>(a)});
        // The end position has to be in place before the traces are combined. If trace A has no
        // fibre end, the copied information stands.
        if (parts_.Ws.WaveRec(a).FiberEndPos != model::kNoValue) both.EndPos = parts_.Ws.WaveRec(a).FiberEndPos;
        analysis::a_WaveBothExe(a, b, model::kSlotBoth);
        // Taken after the combination and before the event analysis, the same order as in
        // RecombineBothEnds.
        both.FiberEndPos = both.EndPos;
        analysis::a_AutoBothExe(a, b, model::kSlotBoth);
        sel.CurWave[1] = 2;  // "A + B"
        // The pair has just been combined, so an outstanding request would only repeat the work.
        sel.BothExecRequest = 0;
        // The view opens on trace A: the working copy and the state number both move to its slot,
        // and they must agree.
        CopyTraceSlot(parts_.Ws, model::kSlotCur, a);
        sel.MeasStateNo = static_cast<std::int16_t>(a);
        parts_.Ws.MeasState[model::kMeasStateBoth].Mode = 0;
        parts_.Ws.MeasState[model::kMeasStateBoth].Update = 0;
        window_.WaveDisplay();
        // Clears the vertical offset of every display slot, not only those of A and B.
        for (int i = 0; i < model::kDisplaySlots; ++i) parts_.Ws.MeasState[static_cast<std::size_t>(i)].VOffset = 0;
    } else if (newMode == model::ModeMultiFiber) {
        window_.AllWaveClear(1);
        // Set before the menus are refreshed, so that they are refreshed with the multi-fibre
        // state as the current one.
        sel.MeasStateNo = model::kMeasStateMultiFiber;
        menus_.SetMenuState();
    }
}

// After OK the changed parameters either lead to a new measurement or, in the special views of
// normal mode, only to a redrawn display.
void MeasurementController::Menu_MeasParameter() {
    if (!RunDialog(parts_, [this] { parts_.Links.AnalysisDialogs->ShowMeasDlg(); })) return;
    model::SelStateBlock& sel = parts_.Ws.SelState;
    const model::MeasStateEntry& S = parts_.Ws.CurMeasState();
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    // Applies only while a marker measurement has an update pending; the markers must be
    // normalized before Exec_Measurement measures with them.
    if (S.Mode == model::StepMarker && cur.FileKind == 1 && sel.DispMode[0] != model::ModeBothEnds &&
        S.Update != model::UpdateNone)
        parts_.Trace->NormalizeMarker();
    // Exec_Measurement refreshes the event windows only when an update is pending, so with none
    // pending it has to be done here.
    if (sel.MeasParaFlag == 1 && S.Update == model::UpdateNone) window_.RefreshEventWindows(2);
    // With DispMode[1] other than 0 the command ends without a measurement.
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] != 0) {
        if (sel.MeasParaFlag == 1) {
            window_.DispParameter();
            window_.DispScreen();
        }
        return;
    }
    // A request of 2 recombines the pair on every both-ends tab, while 1 would leave out tab 4. In
    // the other modes Exec_Measurement merely clears it.
    sel.BothExecRequest = 2;
    Exec_Measurement();
}

namespace {

// Moves one step on for d = 1 and one back for d = -1. In the tables it selects a row and clicks
// it, so the event goes through the same click routine as one chosen by mouse.
void StepEventOrMarker(WindowParts& f, MeasurementController& m, int d) {
    model::TraceRecord& cur = f.Ws.CurWaveRec();
    const view::EventOrderState& ev = f.Trace->View.Events;
    switch (f.Ws.CurMeasState().Mode) {
    case model::StepEventTable: {
        // CurEvent counts from 1 and the list from 0; an event outside the list would index past
        // its ends.
        if (cur.CurEvent < 1 || cur.CurEvent > static_cast<int>(ev.EventDispNo.size())) return;
        // For example, if CurEvent is 3, EventDispNo[2] is 4 and d is 1, row 5 is selected.
        f.Trace->Grids->EventTbl->SetRow(ev.EventDispNo[static_cast<std::size_t>(cur.CurEvent - 1)] + d);
        m.Tag.clear();
        f.Trace->Grids->EventTbl->Click();
        break;
    }
    case model::StepMixTable:
        // GetMixRow counts over the whole mixed list; subtracting MixDispStart gives the row
        // within the part on display.
        f.Trace->Grids->EventTbl->SetRow(view::GetMixRow(f.Ws, ev, cur.CurEvent + d) - ev.MixDispStart);
        m.Tag.clear();
        f.Trace->Grids->EventTbl->Click();
        break;
    case model::StepAutoZoom:
        if (d > 0)
            m.CmdNext_Click();
        else
            m.CmdPrior_Click();
        break;
    default:
        if (cur.MarkerMode == 2)
            cur.CurMarker = static_cast<std::int16_t>((cur.CurMarker + (d > 0 ? 1 : 5)) % 2);
        else
            cur.CurMarker = d > 0 ? NextMarker(cur.CurMarker) : PriorMarker(cur.CurMarker);
        // Only the marker in use has changed, not a position, so no measurement is needed.
        m.DispMarkerPosition();
        break;
    }
}

}  // namespace

void MeasurementController::Menu_NextEventMarker() { StepEventOrMarker(parts_, *this, 1); }

void MeasurementController::Menu_PriorEventMarker() { StepEventOrMarker(parts_, *this, -1); }

// Leaves Editing Events or Horizontal Offset and gives up the change; in any other state it does
// nothing. CmdExecute_Click is the way out that keeps the change.
void MeasurementController::Menu_Return() {
    model::MeasStateEntry& S = parts_.Ws.CurMeasState();
    if (S.Mode == model::StepEditEvents) {
        EndEventEdit(2);
    } else if (S.Mode == model::StepHorizontalOffset) {
        view::RestoreScale(parts_.Ws, parts_.Trace->View.Scales, model::StepHorizontalOffset);
        S.Mode = parts_.Ws.PrevMeasMode;
        // Put back before the sampling display and the drawing below, so that both show the offset
        // from before the state was entered.
        parts_.Ws.CurWaveRec().ZeroOffset = SavedZeroOffset;
        window_.DispSampling();
        view::DrawWave(parts_.Ws, parts_.Trace->View);
        window_.DispScreen();
    }
}

// Takes back the change but stays in the state, unlike Menu_Return: the mode is not touched.
void MeasurementController::Menu_Undo() {
    const model::MeasStateEntry& S = parts_.Ws.CurMeasState();
    model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const std::int16_t prev = parts_.Ws.PrevMeasMode;
    if (S.Mode == model::StepEditEvents) {
        // Comes before the tests of the edit kind, because without a displayed event there is none
        // to place markers around.
        if (prev == model::StepEventTable && parts_.Trace->View.Events.EventDispRange[1] == 0) {
            view::RestoreScale(parts_.Ws, parts_.Trace->View.Scales, prev);
            parts_.Trace->SetDefaultMarker();
            parts_.Trace->KeepMarkersInFiber();
        } else if (cur.EditOp == analysis::kEditAdd) {
            view::RestoreScale(parts_.Ws, parts_.Trace->View.Scales, prev);
            parts_.Trace->SetMarkerAroundEvent();
            parts_.Trace->KeepMarkersInFiber();
        } else if (cur.EditOp == analysis::kEditMove) {
            if (prev == model::StepEventTable) {
                // The same detour as the Auto Zoom step of Exec_Measurement: the library's new
                // vertical offset is taken out of the record, the old one put back, and the shift
                // then made through StoreVShift.
                const std::int32_t kept = cur.VOffset;
                analysis::a_AutoZoom(cur.CurEvent, model::kSlotCur);
                const std::int32_t framed = cur.VOffset;
                cur.VOffset = kept;
                view::StoreVShift(parts_.Ws, framed);
            } else {
                view::RestoreScale(parts_.Ws, parts_.Trace->View.Scales, prev);
            }
            // Runs after either way of restoring the view, so the markers return to the event's
            // own positions.
            parts_.Trace->SetMarkerFromEvent();
        }
        // Editing Events measures with the splice routine, which takes this method; the
        // measurement then redraws the view.
        cur.LossMethod = 0;
        Exec_Measurement();
    } else if (S.Mode == model::StepHorizontalOffset) {
        view::RestoreScale(parts_.Ws, parts_.Trace->View.Scales, model::StepHorizontalOffset);
        cur.ZeroOffset = SavedZeroOffset;
        view::DrawWave(parts_.Ws, parts_.Trace->View);
        window_.RefreshWave(0);
        window_.DispScreen();
    }
}

// The names are the keys under which the table finds the routines. Each entry captures this
// controller, so it must live as long as the table may call them.
void MeasurementController::RegisterMenuRoutines(MenuRoutineTable& menus) {
    auto add = [&menus](const QString& name, std::function<void()> fn) {
        menus.RegisterMenuRoutine(name, std::move(fn));
    };
    add(QStringLiteral("Menu_Undo"), [this] { Menu_Undo(); });
    add(QStringLiteral("Menu_Return"), [this] { Menu_Return(); });
    add(QStringLiteral("Menu_MeasMode"), [this] { Menu_MeasMode(); });
    add(QStringLiteral("Menu_SpliceReturnLoss"), [this] { Menu_SpliceReturnLoss(); });
    add(QStringLiteral("Menu_LossTORL"), [this] { Menu_LossTORL(); });
    add(QStringLiteral("ToggleLsa2Pa"), [this] { ToggleLsa2Pa(); });
    add(QStringLiteral("Menu_NextEventMarker"), [this] { Menu_NextEventMarker(); });
    add(QStringLiteral("Menu_PriorEventMarker"), [this] { Menu_PriorEventMarker(); });
    add(QStringLiteral("Menu_MarkerPosition"), [this] { Menu_MarkerPosition(); });
    add(QStringLiteral("Menu_VerticalAdjust"), [this] { Menu_VerticalAdjust(); });
    add(QStringLiteral("Menu_MeasParameter"), [this] { Menu_MeasParameter(); });
}

}  // namespace mainwindow
