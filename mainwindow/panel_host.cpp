/*
 * Builds a hidden widget whose visibility follows its contents. An event filter on the host hooks
 * each child widget as it is added; a hooked child's show or hide, or a child's removal, makes the
 * filter look through the children again.
 */
#include "mainwindow/panel_host.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>

#include "ui/form_design.h"

namespace mainwindow {

namespace {

// Watches the host for controls placed in it and each control for being
// shown or hidden.
class HostVisibility : public QObject {
public:
    explicit HostVisibility(QWidget* host) : QObject(host), host_(host) { host->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (watched == host_) {
                QObject* child = static_cast<QChildEvent*>(e)->child();
                if (child->isWidgetType()) child->installEventFilter(this);
            }
            break;
        case QEvent::ChildRemoved:
            if (watched == host_) Update();
            break;
        // Sent on an explicit show or hide even while the host is hidden, when plain show events
        // would not come.
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            if (watched != host_) Update();
            break;
        default: break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    // A control not hidden shows with its host.
    void Update() {
        bool shown = false;
        for (QObject* o : host_->children()) {
            const auto* w = qobject_cast<QWidget*>(o);
            // isHidden, not isVisible: inside a hidden host no child is visible, so the host could
            // never reappear.
            if (w && !w->isWindow() && !w->isHidden()) shown = true;
        }
        // Equal means out of step: shown true while the host is hidden.
        if (shown == host_->isHidden()) host_->setVisible(shown);
    }

    QWidget* host_;
};

}  // namespace

QWidget* MakePanelHost(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* host = ui::design::Make<QWidget>(parent, name, left, top, width, height);
    host->hide();
    // The host, as parent, deletes the watcher.
    new HostVisibility(host);
    return host;
}

}  // namespace mainwindow
