// What the multi-fibre engine asks of the main window: the refresh after a
// fibre switch, the fibre list Files100, the view's event order and width,
// and for its limits the event table's row, each forwarded to the view or
// the control that holds it.
#include "mainwindow/multi_fiber_view_over_trace.h"
#include "mainwindow/result_labels.h"

#include <QComboBox>
#include <QLabel>

#include "view/core/markers.h"
#include "view/core/view_scale.h"
#include "view/event_table.h"
#include "view/trace_view.h"
#include "view/wave_draw.h"
#include "platform/widgets/flex_grid.h"
#include "mainwindow/analysis_window_host_over_view.h"
#include "mainwindow/window_context.h"

namespace mainwindow {

void MultiFiberViewOverTrace::ShowSwitchedFiber(int previous) {
    window_.DispParameter();
    ctx_.Trace->InitScale();
    window_.SetCaption();
    ctx_.Trace->DrawCurrentFiber(previous);
    ctx_.State.RequestFullWaveRedraw();
    ctx_.Trace->ResetMarkers(view::TraceView::MarkerReset::Offset);
    window_.DispScreen();
}

void MultiFiberViewOverTrace::ScreenDisplay() { window_.ScreenDisplay(); }

void MultiFiberViewOverTrace::HideNoWaveLabel() { ctx_.Trace->ShowNoWaveLabel(false); }

void MultiFiberViewOverTrace::Files100Clear() { fiberList_.clear(); }

void MultiFiberViewOverTrace::Files100AddItem(const QString& name) { fiberList_.addItem(name); }

void MultiFiberViewOverTrace::Files100Select(int index, const QString& tag) {
    fiberList_.setProperty("Tag", tag);
    fiberList_.setCurrentIndex(index);
    fiberList_.setProperty("Tag", QString());
}

const view::EventOrderState& MultiFiberViewOverTrace::EventOrder() const { return ctx_.Trace->Events(); }

void MultiFiberViewOverTrace::ClearEventDispRange() { ctx_.Trace->ClearEventRange(); }

bool MultiFiberViewOverTrace::CheckMarkerRange() {
    ctx_.Trace->CheckMarkerRange();
    return ctx_.Trace->Events().MarkerOutFlag[0] == 0;
}

const view::MarkerState& MultiFiberViewOverTrace::MarkerPlacement() const { return ctx_.Trace->Markers(); }

double MultiFiberViewOverTrace::ViewDistWidth() const { return ctx_.Trace->ScaleState().DistWidth; }

double MultiFiberViewOverTrace::ViewSnapDist() const { return ctx_.Trace->SnapDistance(); }

void MultiFiberViewOverTrace::ShowEventRow(int row) {
    ctx_.Trace->MoveEventTableRow(row);
    ctx_.Trace->SelectEventRow();
}

bool MultiFiberViewOverTrace::ShortCutMatches(bool doubleClick) const {
    return mainwindow::ShortCutMatches(ctx_.Settings, doubleClick);
}

}  // namespace mainwindow
