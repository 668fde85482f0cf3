// What the dispersion layouts set of the main window: menu items by array
// and index, controls by object name.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "mainwindow/main_form.h"
#include "mainwindow/marker_move_panel.h"
#include "ui/window_look.h"
#include "view/scale_shift.h"
#include "view/trace_view.h"

namespace mainwindow {

void MainForm::SetMenuItemVisible(MenuArray menu, int index, bool visible) {
    if (QAction* a = MenuItem(menu, index)) a->setVisible(visible);
}

void MainForm::SetMenuItemEnabled(MenuArray menu, int index, bool enabled) {
    if (QAction* a = MenuItem(menu, index)) a->setEnabled(enabled);
}

bool MainForm::MenuItemEnabled(MenuArray menu, int index) {
    const QAction* a = MenuItem(menu, index);
    return a && a->isEnabled();
}

void MainForm::SetControlVisible(const QString& name, bool visible) {
    if (QWidget* w = findChild<QWidget*>(name)) w->setVisible(visible);
}

void MainForm::PlaceDispersionMarkerFrame(bool graphView, bool visible) {
    QWidget* frame = MarkerMoves->FrmMarker;
    frame->setVisible(visible);
    QWidget* parent = frame->parentWidget();
    if (!parent) return;
    if (!graphView) {
        frame->move(parent->mapFrom(this, MultiFiberHost.Results->mapTo(this, QPoint(0, 0))));
        return;
    }
    const QWidget* label = Trace->ScaleShift->ScaleTitleLabel[5];
    const QPoint bottomLeft = parent->mapFrom(this, label->mapTo(this, QPoint(0, label->height())));
    frame->move(bottomLeft.x(), bottomLeft.y() - frame->height());
}

void MainForm::SetScaleButtonState() { Trace->SetScaleButtonState(); }

void MainForm::ShowScaleOffsetRow() { Trace->ScaleShift->SetFrameLength(true, Look.SizeFactorY); }

}  // namespace mainwindow
