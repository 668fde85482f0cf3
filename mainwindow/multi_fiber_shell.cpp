// What the multi-fibre engine asks of the main window: the refresh steps of
// a fibre switch, the fibre list Files100, the view's event order and width,
// and for its limits the event table's row and the user's pick in Files100,
// each forwarded to the view or the control that holds it.
#include <QComboBox>
#include <QLabel>

#include "view/core/view_scale.h"
#include "view/event_table.h"
#include "view/trace_view.h"
#include "view/wave_draw.h"
#include "platform/widgets/flex_grid.h"
#include "mainwindow/main_form.h"
#include "mainwindow/parameter_panel.h"

namespace mainwindow {

void MainForm::InitScale() { view::InitScale(Ws, Trace->View.Scales); }

void MainForm::DrawWave100Current(int k) {
    view::DrawWave100Current(Ws, Trace->View, k);
    view::CopyBackBuffer(Trace->View);
    Trace->RepaintWave();
}

void MainForm::ResetMarkerOffset() { Trace->ResetMarkerOffset(); }

void MainForm::HideNoWaveLabel() { Trace->NoWaveLabel->hide(); }

void MainForm::Files100Clear() { Parameters->Files100->clear(); }

void MainForm::Files100AddItem(const QString& name) { Parameters->Files100->addItem(name); }

void MainForm::Files100Select(int index, const QString& tag) {
    QComboBox* list = Parameters->Files100;
    list->setProperty("Tag", tag);
    list->setCurrentIndex(index);
    list->setProperty("Tag", QString());
}

view::EventOrderState& MainForm::EventOrder() { return Trace->View.Events; }

void MainForm::ConnectFiles100Click(std::function<void(int)> click) {
    QComboBox* list = Parameters->Files100;
    connect(list, &QComboBox::activated, this, [list, click = std::move(click)](int index) {
        if (list->property("Tag").toString().isEmpty() && click) click(index);
    });
}

}  // namespace mainwindow
