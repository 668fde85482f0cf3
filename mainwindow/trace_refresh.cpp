/*
 * Brings the window in line with the workspace: caption, panels, slot tabs and the trace view's
 * stale marks. WaveDisplay is the full refresh; ScreenDisplay is a lighter one that leaves the
 * caption alone and sends no TraceShown. Both finish in DispScreen, which either hands over to a
 * dispersion view or lays out the panels and names the tabs. AllWaveClear empties the workspace
 * first and refreshes the window without DispScreen. The routines read the shared slot states,
 * trace count and display mode, so a caller sets these beforehand.
 */
#include "mainwindow/trace_refresh.h"

#include <QLabel>
#include <QMainWindow>

#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "ui/window_look.h"
#include "view/trace_view.h"
#include "view/wave_draw.h"
#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/modal_steps.h"
#include "mainwindow/window_context.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"

namespace mainwindow {

TraceRefresh::TraceRefresh(WindowContext& context, PanelLayout& panels, TraceTabStates& tabs)
    : context_(context), panels_(panels), tabs_(tabs) {}

// With flg 0 the user is asked first; any other value clears at once, as the open does with 1 when
// it gives up the fibre set.
void TraceRefresh::AllWaveClear(std::int16_t flg) {
    model::Workspace& ws = context_.Ws;
    view::TraceView& tv = *context_.Trace;
    if (flg == 0) {
        const int LangOffset = ws.LangOffset;
        const int answer = Modal(context_, [&] {
            return platform::MsgBox(platform::LoadResString(LangOffset + 8009), platform::MsgButtons::OKCancel,
                                    platform::MsgIcon::Question, QString(), &context_.Window);
        });
        if (answer != platform::MsgOK) return;
    }
    ws.FiberNum = 0;
    model::SizeFiberSet(ws, 1);
    const std::int16_t mode = ws.SelState.DispMode[0];
    // The display mode is 0 only while the slots are emptied, so the caption and tabs below are
    // set for that mode with no trace loaded.
    ws.SelState.DispMode[0] = 0;
    model::SetCDGraphKind(ws, 0);
    ws.SelState.WaveCount = 0;
    for (int i = 0; i < model::kDisplaySlots; ++i) ws.MeasState[static_cast<std::size_t>(i)].Loaded = 0;

    panels_.DispParameter();
    tv.MarkStale(view::Stale::Cleared | view::Stale::ScaleLabels);
    SetCaption();
    tv.ShowNoWaveLabel(false);
    for (int i = 0; i < 8; ++i) {
        tabs_.SetTabCaption(i, QString::number(i + 1));
        tabs_.SSTabWave_State(i, 3);
    }
    model::RegisterDisplaySlots(ws);
    // The mode comes back before the layout and the signal, so a caller that clears in the
    // multi-fibre mode is still in it afterwards.
    ws.SelState.DispMode[0] = mode;
    panels_.InitGridLayout();
    panels_.SetScreenLayout();
    emit AllCleared();
}

void TraceRefresh::SetCaption() {
    const model::Workspace& ws = context_.Ws;
    const model::SelStateBlock& sel = ws.SelState;
    const model::TraceRecord& cur = ws.CurWaveRec();
    const int n = CaptionSuffixNo(sel.WaveCount, sel.DispMode[0], sel.DispMode[1], ws.CurMeasState().Mode,
                                  cur.FixedEvents, cur.MarkerMode, cur.EditOp);
    // A number of 0 gives the bare title; a positive one is added to the language offset to load
    // the suffix.
    if (n < 0) return;  // the caption of the state before stays
    const int LangOffset = ws.LangOffset;
    QString caption = QString::fromLatin1(kAppTitle);
    if (n > 0) caption += platform::LoadResString(LangOffset + n);
    context_.Window.setWindowTitle(caption);
}

void TraceRefresh::WaveDisplay() {
    model::Workspace& ws = context_.Ws;
    view::TraceView& tv = *context_.Trace;
    model::SelStateBlock& sel = ws.SelState;
    model::SetUnitFormat(ws);
    panels_.DispParameter();
    tv.InitScale();
    SetCaption();
    tv.MarkStale(view::Stale::Traces | view::Stale::NoWaveLabel);
    context_.State.RequestFullWaveRedraw();

    const std::int16_t state = ws.CurMeasState().Mode;
    if (sel.WaveCount > 0) {
        // Marker measurement builds no event list, but the marker offsets below are reset in every
        // step once a trace is loaded.
        if (state != model::StepMarker) {
            // Auto Zoom: the saved scale of the event table goes back to its default.
            if (state == model::StepAutoZoom) tv.InitModeScale(model::MeasStateEntry{});
            tv.MakeEventList(view::TraceView::EventMarkers::FromEvent);
        }
        tv.ResetMarkers(view::TraceView::MarkerReset::Offset);
    }
    DispScreen();
    // Sent also when DispScreen returned early, for a dispersion view or with no trace loaded.
    emit TraceShown();
}

void TraceRefresh::ScreenDisplay() {
    model::Workspace& ws = context_.Ws;
    view::TraceView& tv = *context_.Trace;
    // The distance scale is taken from the current record's range; unlike WaveDisplay, InitScale
    // is not called here.
    tv.SetDistFullScale(ws.CurWaveRec().AcqRange);
    model::SetUnitFormat(ws);
    panels_.DispParameter();
    tv.MarkStale(view::Stale::Traces);
    const std::int16_t state = ws.CurMeasState().Mode;
    if (state == model::StepEventTable || state == model::StepMixTable)
        tv.MakeEventList(view::TraceView::EventMarkers::FromEvent);
    tv.ResetMarkers(view::TraceView::MarkerReset::Offset);
    DispScreen();
}

// In modes other than normal and both-ends the tabs stay untouched, and only the layout and the
// results are refreshed.
void TraceRefresh::DispScreen() {
    const model::Workspace& ws = context_.Ws;
    const model::SelStateBlock& sel = ws.SelState;
    // Second mode values 1 to 4 are dispersion views that return before the layout, so tabs and
    // results keep their state.
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] == 1) {
        context_.Links.Dispersion->DispFiberEnd(1);
        return;
    }
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] >= 2 && sel.DispMode[1] <= 4) {
        context_.Links.Dispersion->DispCDGraph();
        return;
    }
    panels_.SetScreenLayout();

    const int n = TabNameLength(context_.Look.SizeMode);
    // A trace's tab shows the start of its file name, its tool tip the
    // whole name.
    auto nameTab = [&](int tab, int slot) {
        // A slot number outside the display slots gives an empty name, hence an empty tool tip.
        const QString name = model::IsDisplaySlot(slot) ? model::FileNameOf(ws.WaveRec(slot)) : QString();
        tabs_.SetTabCaption(tab, TabName(name, n));
        tabs_.SetTabToolTip(tab, name);
    };
    if (sel.DispMode[0] == model::ModeNormal) {
        for (int i = 0; i < model::kDisplaySlots; ++i) {
            if (ws.MeasState[static_cast<std::size_t>(i)].Loaded == -1) {
                nameTab(i, i);
                // A loaded slot's tab state is not set here: it stays as the open left it, except
                // for the current one below.
                tabs_.SetTabEnabled(i, true);
            } else {
                tabs_.SetTabCaption(i, QString::number(i + 1));
                tabs_.SSTabWave_State(i, 3);
            }
        }
        // Without a trace there is no current tab to mark and no result to show.
        if (sel.WaveCount == 0) return;
        tabs_.SSTabWave_State(sel.CurWave[0], 0);
    } else if (sel.DispMode[0] == model::ModeBothEnds) {
        // Tabs 0 and 1 take their names from the slots WaveNoA and WaveNoB, so the first two
        // entries are never used; entries 5 to 7 are empty and blank their tabs.
        const QString captions[8] = {QString(), QString(), QStringLiteral("A + B"), QStringLiteral("B + A"),
                                     QStringLiteral("Both")};
        for (int i = 0; i < 8; ++i) {
            if (i < 2)
                nameTab(i, i == 0 ? sel.WaveNoA : sel.WaveNoB);
            else
                tabs_.SetTabCaption(i, captions[i]);
            tabs_.SetTabEnabled(i, i < 5);
        }
        for (int i = 0; i < 5; ++i) tabs_.SSTabWave_State(i, 1);
        for (int i = 5; i < 8; ++i) tabs_.SSTabWave_State(i, 3);
        // Here CurWave[1] is a tab index, not a trace slot: 2 marks "A + B". It must follow the
        // loops, which would otherwise overwrite its state.
        tabs_.SSTabWave_State(sel.CurWave[1], 0);
    }
    if (sel.WaveCount != 0) panels_.DispResult();
}

}  // namespace mainwindow
