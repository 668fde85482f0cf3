#include "view/scale_shift.h"

#include <QAction>
#include <QLabel>
#include <QVariant>
#include <QWidget>

#include "model/units.h"
#include "model/workspace.h"
#include "view/core/scale_buttons.h"
#include "view/wave_overlay.h"

namespace view {

using model::Workspace;

namespace {

void Enable(QWidget* w, bool on) {
    if (w) w->setEnabled(on);
}

void Show(QWidget* w, bool on) {
    if (w) w->setVisible(on);
}

void EnableItem(ScaleShiftControls& c, int i, bool on) {
    if (QAction* a = c.MenuScaleItem[static_cast<std::size_t>(i)]) a->setEnabled(on);
}

void SetText(QLabel* l, const QString& text) {
    if (l) l->setText(text);
}

bool Loaded(const Workspace& ws) { return ws.SelState.WaveCount != 0; }

QString Level(const Workspace& ws, double thousandths) {
    return model::FormatValue(thousandths / 1000.0, ws.Units.LevelFormat);
}

}  // namespace

void SetScaleButtonState(const Workspace& ws, const ViewScales& vs, ScaleShiftControls& c) {
    for (QWidget* b : {c.CmdFullView, c.CmdVin, c.CmdVout, c.CmdHin, c.CmdHout}) {
        Show(b, true);
        Enable(b, true);
    }
    const bool longFrame =
        c.FrmScaleShift && c.FrmScaleShift->property("Tag").toString() == QLatin1String("L");
    const ScaleButtonStates st = ComputeScaleButtonStates(ws, vs, longFrame);
    if (st.Locked) {
        for (QWidget* b : {c.CmdFullView, c.CmdVin, c.CmdVout, c.CmdHin, c.CmdHout}) Enable(b, false);
        for (QWidget* w : {c.HSpin, c.VSpinA, c.VSpinOff, c.Cmdrst}) Show(w, false);
        for (int i : {0, 1, 3, 4, 6, 8}) EnableItem(c, i, false);
        return;
    }
    Enable(c.CmdHin, st.HinEnabled);
    Enable(c.CmdHout, st.HoutEnabled);
    Show(c.HSpin, st.HSpinVisible);
    EnableItem(c, 0, st.HinEnabled);
    EnableItem(c, 1, st.HoutEnabled);

    Show(c.VSpinA, true);
    if (st.VSpinOffVisible) {
        Show(c.VSpinOff, true);
        Show(c.Cmdrst, true);
    }
    Enable(c.CmdVin, st.VinEnabled);
    Enable(c.CmdVout, st.VoutEnabled);
    EnableItem(c, 3, st.VinEnabled);
    EnableItem(c, 4, st.VoutEnabled);

    EnableItem(c, 6, st.FullViewEnabled);
    Enable(c.CmdFullView, st.FullViewEnabled);
    if (c.SetButtonTabStop) c.SetButtonTabStop();
}

void DispHScale(const Workspace& ws, ScaleShiftControls& c) {
    SetText(c.ScaleLabel[0], Loaded(ws) ? model::FormatValue(model::PosToDist(ws, 0, ws.CurWaveRec().HScale),
                                                              ws.Units.DistFormat)
                                        : QString());
    SetText(c.UnitLabel[0], ws.Units.UnitText + QStringLiteral("/div"));
}

void DispHShift(const Workspace& ws, ScaleShiftControls& c) {
    QString text;
    if (Loaded(ws)) {
        const int n = ws.SelState.MeasStateNo;
        const bool offsetState = n >= 0 && n < static_cast<int>(ws.MeasState.size()) &&
                                 ws.MeasState[static_cast<std::size_t>(n)].Mode == model::StepHorizontalOffset;
        text = model::FormatValue(model::PosToDist(ws, offsetState ? 0 : 2, ws.CurWaveRec().ViewStart),
                                  ws.Units.DistFormat);
    }
    SetText(c.ScaleLabel[2], text);
    SetText(c.UnitLabel[2], ws.Units.UnitText);
}

void DispVScale(const Workspace& ws, ScaleShiftControls& c) {
    SetText(c.ScaleLabel[1], Loaded(ws) ? Level(ws, ws.CurWaveRec().VScale) : QString());
}

void DispVShift(const Workspace& ws, ScaleShiftControls& c) {
    SetText(c.ScaleLabel[3], Loaded(ws) ? Level(ws, ws.CurWaveRec().VOffset) : QString());
    QString offset;
    const int slot = ws.SelState.CurWave[0];
    if (Loaded(ws) && slot >= 0 && slot < static_cast<int>(ws.MeasState.size()))
        offset = Level(ws, ws.MeasState[static_cast<std::size_t>(slot)].VOffset);
    SetText(c.ScaleLabel[4], offset);
}

void DispScale(OverlayEnv& env, ScaleShiftControls& c) {
    Workspace& ws = env.Ws;
    DispHScale(ws, c);
    DispHShift(ws, c);
    DrawHBar(env, 0);
    DispVScale(ws, c);
    DispVShift(ws, c);
    DrawVBar(env, 0);
    const int tab = ws.SelState.CurWave[1];
    if (ws.SelState.DispMode[0] == model::ModeBothEnds && tab >= 2 && tab <= 4)
        SetText(c.ScaleLabel[5],
                model::FormatValue(model::PosToDist(ws, 2, ws.BothWaveRec().EndPos), ws.Units.DistFormat) +
                    ws.Units.UnitText);
}

}  // namespace view
