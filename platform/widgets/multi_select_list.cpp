/*
 * Keeps the current item and the selection apart: the mouse moves the current item without
 * selecting, and only a left press toggles. The mouse handlers replace the base class's, while the
 * key handlers run it first. In both cases the signal comes last, so a listener sees the list as
 * the event left it.
 */
#include "platform/widgets/multi_select_list.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {

MultiSelectList::MultiSelectList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::MultiSelection);
}

void MultiSelectList::SetListIndex(int row) {
    // Without NoUpdate, making a row current would also change the selection. A row out of range
    // is ignored.
    if (row >= 0 && row < count()) setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

int MultiSelectList::SelCount() const { return static_cast<int>(selectionModel()->selectedIndexes().size()); }

bool MultiSelectList::Selected(int row) const {
    const QListWidgetItem* it = item(row);
    return it && it->isSelected();
}

void MultiSelectList::SetSelected(int row, bool on) {
    // A row out of range gives a null item, and the call does nothing.
    QListWidgetItem* it = item(row);
    if (it && it->isSelected() != on) it->setSelected(on);
}

int MultiSelectList::RowAt(const QPoint& p) const {
    const QModelIndex i = indexAt(p);
    return i.isValid() ? i.row() : -1;
}

void MultiSelectList::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    const int row = RowAt(e->position().toPoint());
    if (row >= 0) {
        SetListIndex(row);
        // Another button makes the row current but leaves its selection as it was.
        if (e->button() == Qt::LeftButton) SetSelected(row, !Selected(row));
    }
    // Raised for a press below the last item too, where no row changes.
    emit MouseDown(e->button(), e->modifiers());
}

void MultiSelectList::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) {
        const int row = RowAt(e->position().toPoint());
        // A drag over empty space keeps the last row as the current one.
        if (row >= 0) {
            SetListIndex(row);
            scrollToItem(item(row));
        }
    }
    emit MouseMove(e->buttons(), e->modifiers());
}

void MultiSelectList::mouseReleaseEvent(QMouseEvent* e) { emit MouseUp(e->button(), e->modifiers()); }

// A second press in quick succession is one more press: it toggles again.
void MultiSelectList::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void MultiSelectList::keyPressEvent(QKeyEvent* e) {
    QListWidget::keyPressEvent(e);
    emit KeyDown(e->key(), e->modifiers());
}

void MultiSelectList::keyReleaseEvent(QKeyEvent* e) {
    QListWidget::keyReleaseEvent(e);
    // A held key repeats KeyDown but raises KeyUp once, when it is really let go.
    if (!e->isAutoRepeat()) emit KeyUp(e->key(), e->modifiers());
}

}  // namespace platform
