/*
 * Turns a watched control's mouse events into signals, with one flag to tell a plain click from
 * the end of a double click.
 */
#include "ui/mouse_handlers.h"

#include <QMetaMethod>
#include <QMouseEvent>

namespace ui {

bool MouseHandlers::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        const bool releaseTaken = isSignalConnected(QMetaMethod::fromSignal(&MouseHandlers::Release));
        emit Release(m);
        if (m->button() == Qt::RightButton && releaseTaken) return true;
        // The release that ends a double click is no click of its own.
        if (m->button() == Qt::LeftButton) {
            if (afterDouble_)
                afterDouble_ = false;
            else
                emit Click();
        }
    } else if (e->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // Qt sends press, release, double click, release: the first release gives Click, then
        // comes DblClick, and this flag keeps the second release from giving another Click.
        afterDouble_ = true;
        emit DblClick();
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace ui
