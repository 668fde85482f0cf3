// The main window's display state: the clear of all traces (every slot
// emptied, the view, the tabs and the panels brought back to the state with
// no trace loaded); the caption, and the full refresh after a trace was
// loaded or selected: units, parameters, scales, caption, the trace layer,
// the event list and markers, the screen layout and the information windows.
#include <QFont>
#include <QLabel>

#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/wave_draw.h"
#include "mainwindow/main_form.h"
#include "mainwindow/modal_steps.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/panel3d.h"
#include "platform/strings.h"
#include "model/units.h"
#include "mainwindow/core/settings.h"

namespace mainwindow {

// With flg 0 the user is asked first, and any answer but OK leaves everything as it was; any other
// flg clears at once. The workspace is emptied before the screen is redrawn, since the display
// methods called further down read their state from it.
void MainForm::AllWaveClear(std::int16_t flg) {
    if (flg == 0) {
        const int LangOffset = parts_.Ws.LangOffset;
        const int answer = Modal(parts_, [&] {
            return platform::MsgBox(platform::LoadResString(LangOffset + 8009), platform::MsgButtons::OKCancel,
                                    platform::MsgIcon::Question, QString(), this);
        });
        if (answer != platform::MsgOK) return;
    }
    parts_.Ws.FiberNum = 0;
    model::SizeFiberSet(parts_.Ws, 1);
    // The display mode is held at 0 while the view, caption and tabs are brought back, and the
    // saved value returns before the layout step.
    const std::int16_t mode = parts_.Ws.SelState.DispMode[0];
    parts_.Ws.SelState.DispMode[0] = 0;
    model::SetCDGraphKind(parts_.Ws, 0);
    // WaveCount must be 0 before DispParameter runs: that count makes it, DispAcqRange and
    // DispSampling clear their labels instead of reading a trace.
    parts_.Ws.SelState.WaveCount = 0;
    for (int i = 0; i < model::kDisplaySlots; ++i) parts_.Ws.MeasState[static_cast<std::size_t>(i)].Loaded = 0;

    DispParameter();
    view::ClearGraph(parts_.Ws, parts_.Trace->View, view::TargetScreen);
    parts_.Trace->RepaintWave();
    parts_.Trace->DispScale();
    SetCaption();
    parts_.Trace->NoWaveLabel->hide();
    for (int i = 0; i < 8; ++i) {
        parts_.SSTabWave[i]->SetCaption(QString::number(i + 1));
        SSTabWave_State(i, 3);
    }
    model::RegisterDisplaySlots(parts_.Ws);
    // SetScreenLayout passes DispMode[0] on to the layout rules, so the real mode has to be back
    // by now.
    parts_.Ws.SelState.DispMode[0] = mode;
    InitGridLayout();
    SetScreenLayout();
    ChildWinUnloadAll();
}

// CaptionSuffixNo gives three kinds of answer: below 0 keeps the title, 0 gives the bare
// application title, and above 0 is a string number, counted from the language offset, whose text
// is appended.
void MainForm::SetCaption() {
    const model::SelStateBlock& sel = parts_.Ws.SelState;
    const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
    const int n = CaptionSuffixNo(sel.WaveCount, sel.DispMode[0], sel.DispMode[1], parts_.Ws.CurMeasState().Mode,
                                  cur.FixedEvents, cur.MarkerMode, cur.EditOp);
    if (n < 0) return;  // the caption of the state before stays
    const int LangOffset = parts_.Ws.LangOffset;
    QString caption = QString::fromLatin1(kAppTitle);
    if (n > 0) caption += platform::LoadResString(LangOffset + n);
    setWindowTitle(caption);
}

void MainForm::WaveDisplay() {
    model::SelStateBlock& sel = parts_.Ws.SelState;
    // The units come first because the parameter texts are formatted with them.
    model::SetUnitFormat(parts_.Ws);
    DispParameter();
    view::InitScale(parts_.Ws, parts_.Trace->View.Scales);
    SetCaption();
    view::DrawWave(parts_.Ws, parts_.Trace->View);
    parts_.Trace->RepaintWave();
    parts_.Trace->NoWaveLabel->setVisible(sel.WaveCount != 0 && parts_.Trace->View.NoWaveLabelVisible);
    parts_.State.SetFullWaveRedraw(1);

    const std::int16_t state = parts_.Ws.CurMeasState().Mode;
    if (sel.WaveCount > 0) {
        // The marker state skips the event list and the move to the current event; the other
        // states rebuild the list before the marker is set from it.
        if (state != model::StepMarker) {
            // Auto Zoom: the saved scale of the event table goes back to its default.
            if (state == model::StepAutoZoom)
                view::InitModeScale(parts_.Ws, parts_.Trace->View.Scales, model::MeasStateEntry{});
            parts_.Trace->MakeEventList();
            parts_.Trace->SetMarkerFromEvent();
        }
        parts_.Trace->ResetMarkerOffset();
    }
    DispScreen();

    // An open event window is refreshed only in the event table state; in any other state it is
    // closed.
    if (parts_.FloatWins[ui::kEventWin].ShownFlag == 1) {
        if (parts_.Ws.CurMeasState().Mode == model::StepEventTable) {
            emit EventWinRefresh(1);
        } else {
            parts_.FloatWins.Close(ui::kEventWin);
        }
    }
    if (parts_.FloatWins[ui::kLMinfo].ShownFlag == 1) {
        const std::int32_t landmarks = parts_.Ws.CurWaveRec().LandmarkCount;
        if (landmarks != 0) {
            emit LMinfoRefresh(landmarks);
        } else {
            parts_.FloatWins.Close(ui::kLMinfo);
        }
    }
}

// A lighter refresh than WaveDisplay: the scales are not initialised again, and the caption and
// the information windows are left alone. The full-scale distance is taken from the current trace
// before the two range calls.
void MainForm::ScreenDisplay() {
    view::ViewScales& scales = parts_.Trace->View.Scales;
    scales.ScaleState.DistFullScale = parts_.Ws.CurWaveRec().AcqRange;
    view::SetVRange(parts_.Ws, scales);
    view::SetHRange(parts_.Ws, scales);
    model::SetUnitFormat(parts_.Ws);
    DispParameter();
    view::DrawWave(parts_.Ws, parts_.Trace->View);
    parts_.Trace->RepaintWave();
    const std::int16_t state = parts_.Ws.CurMeasState().Mode;
    if (state == model::StepEventTable || state == model::StepMixTable) {
        parts_.Trace->MakeEventList();
        parts_.Trace->SetMarkerFromEvent();
    }
    parts_.Trace->ResetMarkerOffset();
    DispScreen();
}

}  // namespace mainwindow
