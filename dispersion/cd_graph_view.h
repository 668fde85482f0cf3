// The graph view of a dispersion set: the delay, dispersion or slope curve
// with its grid, axis labels and delay marks, the cursor with its results,
// the commands between the views with the refit, the formula and reference
// choices, and the axis unit, scale, scroll and cursor controls.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <cstdint>

#include "dispersion/core/cd_graph_rules.h"
#include "dispersion/window_roles.h"
#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

class QImage;

namespace model {
struct SettingsBlock;
}

namespace dispersion {

class CDGraphPanel;
class FiberEndPanel;
struct DispersionState;

class CDGraphView : public QObject {
    Q_OBJECT
public:
    // Connects the graph view's controls and the graph commands; `ini` is
    // the settings block whose marker choice the copies follow.
    CDGraphView(model::Workspace& ws, const model::SettingsBlock& ini, WindowRoles window, DispersionState& state,
                CDGraphPanel& panel, FiberEndPanel& commands);

    // The graph kind in force: its result option on, the graph and the cursor.
    void DispCDGraph();
    // Target 0 the graph picture with its axis labels; target 1 `copy`, the
    // hidden copy picture, sized and cleared by the caller.
    void DrawCDGraph(int target, QImage* copy = nullptr);
    void DispCDCursor();

    void ShowCDGraph(int kind, int recalculate);
    void BackToOTDRScreen();
    void Set_CDParameter();
    void Set_CDScale();
    // The axis captions, the cursor result's title and the cursor label's
    // width of the unit in force.
    void SetUnitCaptions();
    void CDMarkerWaveDown(int index);
    void CDMarkerWaveUp(int index);

    // Control handlers.
    void CmdCD_Click(int index);
    void OptCDResult_Click(int index);
    void CboAproxFormula_Click();
    void CboRefWavelength_Click();
    void OptCDUnit_Click(int index);
    void SpnScale_Event(int button, bool up);
    void HscGraph_Change();
    // The pointer on PicGraph, in pixels.
    void PicGraph_MouseDown(Qt::MouseButton button, QPoint pos);
    void PicGraph_MouseMove(Qt::MouseButtons buttons, QPoint pos);
    void PicGraph_MouseUp(Qt::MouseButton button, QPoint pos);

    // The window's look: its size factor sets the cursor label's width (none:
    // the factor 1). Read when used: the window sets its size after the
    // fonts.
    const ui::WindowLook* Look = nullptr;

private:
    // A formula or reference change: select, refit and redraw, or put the
    // old choice back.
    void ChangeSelection(bool formula);
    void DrawCDDelayMark(QImage& image, const QColor& colour, std::int32_t wavelength, double y);
    void DispCDWaveLabels();
    void DrawVerticalCaption(int kind);
    void CannotCalculate();
    // A pixel of the picture in the curve scale, x limited to its right end
    // first when `pin`.
    QPointF ToScale(QPoint pos) const;
    bool Inside(QPointF p) const;
    double PositionOf(double value) const;

    model::Workspace& ws_;
    const model::SettingsBlock& ini_;
    WindowRoles window_;
    // CDScaleFlag: -1 while the scale routine sets the scroll bar, whose
    // change then does nothing.
    std::int16_t scaleBusy_ = 0;
    DispersionState& state_;
    CDGraphPanel& panel_;
    FiberEndPanel& commands_;
    CurveScale curve_;
    // Whether an option pressed was on already: its click then runs its
    // handler, as no toggle does; the same for a combo item chosen again.
    bool wasOn_ = false;
    bool comboChanged_ = false;
};

}  // namespace dispersion
