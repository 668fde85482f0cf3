// The main window's measurement mode switch: the Measurement Mode dialog
// and the move between the normal, both-ends and multi-fibre modes.
#include <QMainWindow>

#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "libs/analysis/analysis.h"
#include "libs/analysis/combine.h"
#include "mainwindow/core/trace_display.h"
#include "mainwindow/measurement_mode_switch.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "mainwindow/refresh_roles.h"

namespace mainwindow {

// Compares the mode before and after the dialog. Leaving multi-fibre is handled first, since it
// fills slot 0, which the normal branch then reads; the branch of the new mode follows.
void MeasurementModeSwitch::Menu_MeasMode() {
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    // Saved before the dialog runs, because the dialog writes its choice into the same field.
    const std::int16_t oldMode = sel.DispMode[0];
    if (RunDialog(ctx_, [this] { return ctx_.Links.AnalysisDialogs->ShowSelectDlg(); }) != model::DlgChanged) return;
    const std::int16_t newMode = sel.DispMode[0];

    if (oldMode == model::ModeMultiFiber && newMode != model::ModeMultiFiber) {
        if (ctx_.Ws.FiberNum > 0) {
            // The current fibre stays as trace 1 of the normal set.
            display_.AllWaveClear(1);
            panels_.InitGridLayout();
            panels_.SetScreenLayout();
            // Marked fixed before the copy: the normal mode below takes the
            // working copy from slot 0 again.
            ctx_.Ws.CurWaveRec().FixedEvents = 1;
            CopyTraceSlot(ctx_.Ws, 0, model::kSlotCur);
            // One trace remains, so the count, the current slot and the state number all have to
            // point at slot 0, where the fibre has just been copied.
            sel.WaveCount = 1;
            sel.CurWave[0] = 0;
            sel.MeasStateNo = 0;
            // Slot 0 takes over the mode and pending update of the multi-fibre state, so that the
            // fibre is measured in the state it was shown in. -1 marks the slot as loaded, and the
            // vertical offset starts at zero.
            model::MeasStateEntry& s0 = ctx_.Ws.MeasState[0];
            const model::MeasStateEntry& s9 = ctx_.Ws.MeasState[model::kMeasStateMultiFiber];
            s0.Loaded = -1;
            s0.Mode = s9.Mode;
            s0.VOffset = 0;
            s0.Update = s9.Update;
            display_.Exec_Measurement();
        }
        // Shrinks the set to one entry after the current fibre has been copied out, and runs for
        // an empty set as well.
        model::SizeFiberSet(ctx_.Ws, 1);
    }

    if (newMode == model::ModeNormal) {
        // The working copy is loaded from the slot of the current trace, and the state number
        // follows it so that state and trace match. Without a valid slot both stay as they are.
        if (model::IsDisplaySlot(sel.CurWave[0])) {
            CopyTraceSlot(ctx_.Ws, model::kSlotCur, sel.CurWave[0]);
            sel.MeasStateNo = sel.CurWave[0];
        }
        // Coming from both ends, the tabs of all loaded slots are set back to state 0; empty slots
        // are passed over.
        if (oldMode == model::ModeBothEnds) {
            for (int i = 0; i < model::kDisplaySlots; ++i)
                if (ctx_.Ws.MeasState[static_cast<std::size_t>(i)].Loaded == -1) tabs_.SSTabWave_State(i, 0);
        }
        display_.WaveDisplay();
    } else if (newMode == model::ModeBothEnds) {
        const int a = sel.WaveNoA;
        const int b = sel.WaveNoB;
        // Both traces must sit in display slots, as the numbers index the slots below; otherwise
        // nothing is combined.
        if (!model::IsDisplaySlot(a) || !model::IsDisplaySlot(b)) return;
        model::TraceRecord& both = ctx_.Ws.BothWaveRec();
        model::CopyWaveInfo(both, ctx_.Ws.WaveRec(a));
        both.FileKind = 1;
        // The combined trace is named after trace A with the extension "dat".
        QString name = model::FileNameOf(both);
        // Cuts the three letters of the extension and keeps the dot: "trace.abc" becomes "trace."
        // and then "trace.dat". The name must therefore end in a three-letter extension.
        name.chop(3);
        model::SetFileName(both, name + QStringLiteral("dat"));
        // Entering a marker measurement sets AnalysisMode to 2. A trace A left that way is
        // searched again before its results go into the combination.
        if (ctx_.Ws.WaveRec(a).AnalysisMode == 2) analysis::a_ReSearchExec(a, {1, static_cast<std::int16_t>(a)});
        // The fibre end of trace A, when it has one, is the end position for the combination, so
        // it is set before the call below.
        if (ctx_.Ws.WaveRec(a).FiberEndPos != model::kNoValue) both.EndPos = ctx_.Ws.WaveRec(a).FiberEndPos;
        analysis::a_WaveBothExe(a, b, model::kSlotBoth);
        // Set between the two calls, so that the automatic analysis finds the fibre end of the
        // combined waveform.
        both.FiberEndPos = both.EndPos;
        analysis::a_AutoBothExe(a, b, model::kSlotBoth);
        sel.CurWave[1] = 2;  // "A + B"
        // The combination has just been made, so a request left from before would repeat it at the
        // next measurement.
        sel.BothExecRequest = 0;
        // The working copy is trace A, and the state number names the same slot; the combined
        // trace stays in its own slot.
        CopyTraceSlot(ctx_.Ws, model::kSlotCur, a);
        sel.MeasStateNo = static_cast<std::int16_t>(a);
        ctx_.Ws.MeasState[model::kMeasStateBoth].Mode = 0;
        ctx_.Ws.MeasState[model::kMeasStateBoth].Update = 0;
        display_.WaveDisplay();
        for (int i = 0; i < model::kDisplaySlots; ++i) ctx_.Ws.MeasState[static_cast<std::size_t>(i)].VOffset = 0;
    } else if (newMode == model::ModeMultiFiber) {
        display_.AllWaveClear(1);
        // Selects the state entry of the whole set after the old traces are cleared; the menus are
        // updated last, from the new mode.
        sel.MeasStateNo = model::kMeasStateMultiFiber;
        display_.SetMenuState();
    }
}

void MeasurementModeSwitch::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine(QStringLiteral("Menu_MeasMode"), [this] { Menu_MeasMode(); });
}

}  // namespace mainwindow
