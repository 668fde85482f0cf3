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
#include "mainwindow/main_form.h"
#include "mainwindow/parameter_panel.h"

namespace mainwindow {

MainForm& FormMultiFiberView::Form() { return static_cast<MainForm&>(*this); }

const MainForm& FormMultiFiberView::Form() const { return static_cast<const MainForm&>(*this); }

void FormMultiFiberView::ShowSwitchedFiber(int previous) {
    MainForm& f = Form();
    f.DispParameter();
    view::InitScale(f.Parts().Ws, f.Parts().Trace->View.Scales);
    f.SetCaption();
    view::DrawWave100Current(f.Parts().Ws, f.Parts().Trace->View, previous);
    view::CopyBackBuffer(f.Parts().Trace->View);
    f.Parts().Trace->RepaintWave();
    f.Parts().Flags.FullWaveFlag[1] = 1;
    f.Parts().Trace->ResetMarkerOffset();
    f.DispScreen();
}

void FormMultiFiberView::HideNoWaveLabel() { Form().Parts().Trace->NoWaveLabel->hide(); }

void FormMultiFiberView::Files100Clear() { Form().Parts().Parameters->Files100->clear(); }

void FormMultiFiberView::Files100AddItem(const QString& name) { Form().Parts().Parameters->Files100->addItem(name); }

void FormMultiFiberView::Files100Select(int index, const QString& tag) {
    QComboBox* list = Form().Parts().Parameters->Files100;
    list->setProperty("Tag", tag);
    list->setCurrentIndex(index);
    list->setProperty("Tag", QString());
}

const view::EventOrderState& FormMultiFiberView::EventOrder() const { return Form().Parts().Trace->View.Events; }

void FormMultiFiberView::ClearEventDispRange() { Form().Parts().Trace->View.Events.EventDispRange = {0, 0}; }

bool FormMultiFiberView::CheckMarkerRange() {
    view::EventOrderState& events = Form().Parts().Trace->View.Events;
    view::CheckMarkerRange(Form().Parts().Ws, events);
    return events.MarkerOutFlag[0] == 0;
}

double FormMultiFiberView::ViewDistWidth() const { return Form().Parts().Trace->View.Scales.ScaleState.DistWidth; }

void FormMultiFiberView::ShowEventRow(int row) {
    Form().SetEventTblRow(row);
    Form().SelectEventRow();
}

}  // namespace mainwindow
