#include "ui/fixed_size_screens.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

void RefixWindowSize(QWidget& window) {
    if (!window.isWindow()) return;
    const QSize fixed = window.minimumSize();
    if (fixed != window.maximumSize()) return;
    // Limits equal to the ones held are not sent again: they are cleared
    // first, so that the fixed ones go out at the new ratio.
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.setFixedSize(fixed);
    // The widget may still hold the fixed size while its window on the
    // screen does not.
    if (QWindow* handle = window.windowHandle(); handle && handle->size() != fixed) handle->resize(fixed);
}

namespace {

class FixedSizeOnScreenChange : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        bool change = e->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        change = change || e->type() == QEvent::DevicePixelRatioChange;
#endif
        if (!change || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || w->minimumSize() != w->maximumSize()) return false;
        // Queued: the platform's own geometry change for the new screen
        // comes after the screen change.
        QMetaObject::invokeMethod(
            w, [w] { RefixWindowSize(*w); }, Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

void InstallFixedSizeOnScreenChange(QCoreApplication& app) {
    app.installEventFilter(new FixedSizeOnScreenChange(&app));
}

}  // namespace ui
