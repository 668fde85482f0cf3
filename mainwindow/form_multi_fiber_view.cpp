// What the multi-fibre engine asks of the main window: the refresh after a
// fibre switch, the fibre list Files100, the view's event order and width,
// and for its limits the event table's row, each forwarded to the view or
// the control that holds it.
#include "mainwindow/form_multi_fiber_view.h"

#include <QComboBox>
#include <QLabel>

#include "view/core/markers.h"
#include "view/core/view_scale.h"
#include "view/event_table.h"
#include "view/trace_view.h"
#include "view/wave_draw.h"
#include "platform/widgets/flex_grid.h"
#include "mainwindow/core/analysis_window_host.h"
#include "mainwindow/parameter_panel.h"
#include "mainwindow/result_labels.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"

namespace mainwindow {

void FormMultiFiberView::ShowSwitchedFiber(int previous) {
    window_.DispParameter();
    view::InitScale(parts_.Ws, parts_.Trace->View.Scales);
    window_.SetCaption();
    view::DrawWave100Current(parts_.Ws, parts_.Trace->View, previous);
    view::CopyBackBuffer(parts_.Trace->View);
    parts_.Trace->RepaintWave();
    parts_.State.SetFullWaveRedraw(1);
    parts_.Trace->ResetMarkerOffset();
    window_.DispScreen();
}

void FormMultiFiberView::ScreenDisplay() { window_.ScreenDisplay(); }

void FormMultiFiberView::HideNoWaveLabel() { parts_.Trace->NoWaveLabel->hide(); }

void FormMultiFiberView::Files100Clear() { parts_.Parameters->Files100->clear(); }

void FormMultiFiberView::Files100AddItem(const QString& name) { parts_.Parameters->Files100->addItem(name); }

void FormMultiFiberView::Files100Select(int index, const QString& tag) {
    QComboBox* list = parts_.Parameters->Files100;
    list->setProperty("Tag", tag);
    list->setCurrentIndex(index);
    list->setProperty("Tag", QString());
}

const view::EventOrderState& FormMultiFiberView::EventOrder() const { return parts_.Trace->View.Events; }

void FormMultiFiberView::ClearEventDispRange() { parts_.Trace->View.Events.EventDispRange = {0, 0}; }

bool FormMultiFiberView::CheckMarkerRange() {
    view::EventOrderState& events = parts_.Trace->View.Events;
    view::CheckMarkerRange(parts_.Ws, events);
    return events.MarkerOutFlag[0] == 0;
}

double FormMultiFiberView::ViewDistWidth() const { return parts_.Trace->View.Scales.ScaleState.DistWidth; }

void FormMultiFiberView::ShowEventRow(int row) {
    analysis_.SetEventTblRow(row);
    window_.SelectEventRow();
}

bool FormMultiFiberView::ShortCutMatches(bool doubleClick) const {
    return mainwindow::ShortCutMatches(parts_.Settings, doubleClick);
}

}  // namespace mainwindow
