// What the dispersion layouts set of the main window: menu items by array
// and index, controls by object name.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "mainwindow/main_form.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "ui/window_look.h"
#include "view/scale_shift.h"
#include "view/trace_view.h"

namespace mainwindow {

void MainForm::SetMenuItemVisible(MenuArray menu, int index, bool visible) {
    // An index without a menu item is ignored, so callers may name items that do not exist.
    if (QAction* a = MenuItem(menu, index)) a->setVisible(visible);
}

void MainForm::SetMenuItemEnabled(MenuArray menu, int index, bool enabled) {
    if (QAction* a = MenuItem(menu, index)) a->setEnabled(enabled);
}

bool MainForm::MenuItemEnabled(MenuArray menu, int index) {
    const QAction* a = MenuItem(menu, index);
    // A missing item reads as disabled.
    return a && a->isEnabled();
}

void MainForm::SetControlVisible(const QString& name, bool visible) {
    // A name without a control is passed over. If several controls share the name, only the one
    // findChild returns is changed.
    if (QWidget* w = findChild<QWidget*>(name)) w->setVisible(visible);
}

void MainForm::PlaceDispersionMarkerFrame(bool graphView, bool visible) {
    QWidget* frame = MarkerMoves->FrmMarker;
    // Set before the parent test, so a frame without a parent still changes its visibility and
    // only keeps its place.
    frame->setVisible(visible);
    QWidget* parent = frame->parentWidget();
    if (!parent) return;
    if (!graphView) {
        // The results host and the frame may have different parents, so the host's corner is
        // turned into window coordinates first and then into those of the frame's parent.
        frame->move(parent->mapFrom(this, MultiFiberHost.Results->mapTo(this, QPoint(0, 0))));
        return;
    }
    const QWidget* label = Trace->ScaleShift->ScaleTitleLabel[5];
    // The point (0, height) is just below the label's last row. With the label's top at y 500 and
    // a height of 20 this is 520, and a frame 90 high then goes to 430, its lower edge level with
    // the label's.
    const QPoint bottomLeft = parent->mapFrom(this, label->mapTo(this, QPoint(0, label->height())));
    frame->move(bottomLeft.x(), bottomLeft.y() - frame->height());
}

void MainForm::SetScaleButtonState() { Trace->SetScaleButtonState(); }

QRect MainForm::ControlRect(const QString& name) {
    const QWidget* w = findChild<QWidget*>(name);
    // An unknown name gives a null rectangle. A hidden control still gives its geometry, so
    // callers cannot tell from the result whether it is shown.
    if (!w) return {};
    return QRect(w->mapTo(this, QPoint(0, 0)), w->size());
}

// The line's two labels stay in the host the window reserves for them: the
// host moves to the title's corner and grows to hold the name.
void MainForm::PlaceDispersionFileName(QPoint title, QPoint name) {
    QWidget* host = DispersionHost.FileName;
    auto* titleLabel = host->findChild<QWidget*>(QStringLiteral("LblCDfilename"));
    auto* nameLabel = host->findChild<QWidget*>(QStringLiteral("LblWdmFileName"));
    if (!titleLabel || !nameLabel) return;
    // The smaller x and the smaller y are taken separately, so both labels get offsets of zero or
    // more inside the host even when the name starts left of the title.
    const QPoint corner(std::min(title.x(), name.x()), std::min(title.y(), name.y()));
    QWidget* parent = host->parentWidget();
    host->move(parent ? parent->mapFrom(this, corner) : corner);
    titleLabel->move(title - corner);
    nameLabel->move(name - corner);
    const QRect both = titleLabel->geometry().united(nameLabel->geometry());
    // QRect's right and bottom name the last pixel inside, so one is added to get the size. The
    // labels must have their final sizes by now, as the host is fitted to them as they are.
    host->resize(both.right() + 1, both.bottom() + 1);
}

void MainForm::SetWavePointerDefault() { Trace->Wave->setCursor(Qt::ArrowCursor); }

void MainForm::SetIorLabelsCustomPointer() {
    for (QLabel* l : Parameters->IorLabels()) l->setCursor(CondMouseIcon);
}

// Stays on the waveform until another pointer is set, as SetWavePointerDefault does.
void MainForm::SetWavePointerUpArrow() { Trace->Wave->setCursor(Qt::UpArrowCursor); }

FiberEndOverlay MainForm::FiberEndOverlayParts() {
    // The view, marker picture and cursor position are handed over as addresses inside the trace
    // view, so the overlay works on the live objects and must not be used after the trace view is
    // gone.
    FiberEndOverlay o;
    o.View = &Trace->View;
    o.PosMarkerPic = &Trace->Overlay.PosMarkerPic;
    o.Wave = Trace->Wave;
    o.PosMarker = Trace->PosMarker;
    // The overlay's array sets the count, so the trace view must have at least that many marker
    // lines.
    for (std::size_t i = 0; i < o.MarkerLine.size(); ++i) o.MarkerLine[i] = Trace->MarkerLine[i];
    o.CursorPos = &Trace->Overlay.Markers.CursorPos;
    return o;
}

void MainForm::SetFormCaption(const QString& text) { setWindowTitle(text); }

void MainForm::ShowScaleOffsetRow() { Trace->ScaleShift->SetFrameLength(true, Look.SizeFactorY); }

}  // namespace mainwindow
