#include "dispersion/leave_check.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <algorithm>

namespace dispersion {

void LeaveCheck::AddBox(QLineEdit* box, int id) {
    boxes_.push_back({box, id, box->text()});
    box->installEventFilter(this);
}

void LeaveCheck::AddNonValidating(QWidget* control) { nonValidating_.push_back(control); }

void LeaveCheck::AddControl(QWidget* control) { control->installEventFilter(this); }

QString& LeaveCheck::LastAccepted(QLineEdit* box) {
    Box* b = Find(box);
    static QString none;
    return b ? b->Last : none;
}

LeaveCheck::Box* LeaveCheck::Find(QObject* o) {
    for (Box& b : boxes_)
        if (b.Edit == o) return &b;
    return nullptr;
}

void LeaveCheck::Leaving(Box& box, bool byMouse) {
    // The focus already points at the control that takes it.
    QWidget* next = QApplication::focusWidget();
    refused_ = nullptr;
    if (next && std::find(nonValidating_.begin(), nonValidating_.end(), next) != nonValidating_.end()) return;
    checking_ = true;
    const bool ok = checks_.CheckBox(box.Id);
    checking_ = false;
    if (ok) {
        box.Last = box.Edit->text();
        checks_.BoxAccepted(box.Id);
        return;
    }
    box.Edit->setText(box.Last);
    // A click gave the focus away: its press and release follow.
    if (byMouse) refused_ = next;
    box.Edit->setFocus(Qt::OtherFocusReason);
}

bool LeaveCheck::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusOut: {
        // Leaving for another window (a message box, the window deactivated)
        // or a popup is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (checking_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        // A window that hides or goes takes the focus without a check.
        Box* b = Find(watched);
        if (b && b->Edit->window()->isVisible()) Leaving(*b, reason == Qt::MouseFocusReason);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (refused_ && watched == refused_) return true;
        break;
    case QEvent::MouseButtonRelease:
        if (refused_ && watched == refused_) {
            refused_ = nullptr;
            return true;
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace dispersion
