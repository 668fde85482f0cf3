// What the multi-fibre engine asks of the main window: the refresh after a
// fibre switch, the fibre list Files100, the view's event order and width,
// and for its limits the event table's row, each forwarded to the view or
// the control that holds it.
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

void MainForm::ShowSwitchedFiber(int previous) {
    DispParameter();
    view::InitScale(Ws, Trace->View.Scales);
    SetCaption();
    view::DrawWave100Current(Ws, Trace->View, previous);
    view::CopyBackBuffer(Trace->View);
    Trace->RepaintWave();
    FullWaveFlag[1] = 1;
    Trace->ResetMarkerOffset();
    DispScreen();
}

void MainForm::HideNoWaveLabel() { Trace->NoWaveLabel->hide(); }

void MainForm::Files100Clear() { Parameters->Files100->clear(); }

void MainForm::Files100AddItem(const QString& name) { Parameters->Files100->addItem(name); }

void MainForm::Files100Select(int index, const QString& tag) {
    QComboBox* list = Parameters->Files100;
    list->setProperty("Tag", tag);
    list->setCurrentIndex(index);
    list->setProperty("Tag", QString());
}

const view::EventOrderState& MainForm::EventOrder() const { return Trace->View.Events; }

void MainForm::ClearEventDispRange() { Trace->View.Events.EventDispRange = {0, 0}; }

bool MainForm::CheckMarkerRange() {
    view::CheckMarkerRange(Ws, Trace->View.Events);
    return Trace->View.Events.MarkerOutFlag[0] == 0;
}

double MainForm::ViewDistWidth() const { return Trace->View.Scales.ScaleState.DistWidth; }

void MainForm::ShowEventRow(int row) {
    SetEventTblRow(row);
    SelectEventRow();
}

}  // namespace mainwindow
