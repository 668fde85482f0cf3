// The main window's caption, and the full refresh after a trace was loaded
// or selected: units, parameters, scales, caption, the trace layer, the
// event list and markers, the screen layout and the information windows.
#include <QLabel>

#include "model/units.h"
#include "model/workspace.h"
#include "view/wave_draw.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "platform/strings.h"

namespace mainwindow {

void MainForm::SetCaption() {
    const model::SelStateBlock& sel = Ws.SelState;
    const model::TraceRecord& cur = Ws.CurWaveRec();
    const int n = CaptionSuffixNo(sel.WaveCount, sel.DispMode[0], sel.DispMode[1], Ws.CurMeasState().Mode,
                                  cur.FixedEvents, cur.MarkerMode, cur.EditOp);
    if (n < 0) return;  // the caption of the state before stays
    const int LangOffset = Ws.LangOffset;
    QString caption = QString::fromLatin1(kAppTitle);
    if (n > 0) caption += platform::LoadResString(LangOffset + n);
    setWindowTitle(caption);
}

void MainForm::WaveDisplay() {
    model::SelStateBlock& sel = Ws.SelState;
    model::SetUnitFormat(Ws);
    DispParameter();
    view::InitScale(Ws, Trace->View.Scales);
    SetCaption();
    view::DrawWave(Ws, Trace->View);
    Trace->RepaintWave();
    Trace->NoWaveLabel->setVisible(sel.WaveCount != 0 && Trace->View.NoWaveLabelVisible);
    FullWaveFlag[1] = 1;

    const std::int16_t state = Ws.CurMeasState().Mode;
    if (sel.WaveCount > 0) {
        if (state != model::StepMarker) {
            // Auto Zoom: the saved scale of the event table goes back to its default.
            if (state == model::StepAutoZoom) view::InitModeScale(Ws, Trace->View.Scales, model::MeasStateEntry{});
            Trace->MakeEventList();
            Trace->SetMarkerFromEvent();
        }
        Trace->ResetMarkerOffset();
    }
    DispScreen();

    if (FloatWins[ui::kEventWin].ShownFlag == 1) {
        if (Ws.CurMeasState().Mode == model::StepEventTable) {
            emit EventWinRefresh(1);
        } else {
            FloatWins.Close(ui::kEventWin);
        }
    }
    if (FloatWins[ui::kLMinfo].ShownFlag == 1) {
        const std::int32_t landmarks = Ws.CurWaveRec().LandmarkCount;
        if (landmarks != 0) {
            emit LMinfoRefresh(landmarks);
        } else {
            FloatWins.Close(ui::kLMinfo);
        }
    }
}

void MainForm::ScreenDisplay() {
    view::ViewScales& scales = Trace->View.Scales;
    scales.ScaleState.DistFullScale = Ws.CurWaveRec().AcqRange;
    view::SetVRange(Ws, scales);
    view::SetHRange(Ws, scales);
    model::SetUnitFormat(Ws);
    DispParameter();
    view::DrawWave(Ws, Trace->View);
    Trace->RepaintWave();
    const std::int16_t state = Ws.CurMeasState().Mode;
    if (state == model::StepEventTable || state == model::StepMixTable) {
        Trace->MakeEventList();
        Trace->SetMarkerFromEvent();
    }
    Trace->ResetMarkerOffset();
    DispScreen();
}

}  // namespace mainwindow
