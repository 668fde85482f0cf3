// Mouse releases, clicks and double clicks of a control handed to functions
// (labels and panels that have no click signals of their own).
#pragma once

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <functional>

namespace ui {

class MouseHandlers : public QObject {
public:
    std::function<void(QMouseEvent*)> Release;
    std::function<void()> Click;
    std::function<void()> DblClick;

    explicit MouseHandlers(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (Release) Release(m);
            // A right release handled here goes no further: the panel
            // behind would open the popup menu once more.
            if (m->button() == Qt::RightButton && Release) return true;
            // The release that ends a double click is no click of its own.
            if (m->button() == Qt::LeftButton) {
                if (afterDouble_)
                    afterDouble_ = false;
                else if (Click)
                    Click();
            }
        } else if (e->type() == QEvent::MouseButtonDblClick &&
                   static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            afterDouble_ = true;
            if (DblClick) DblClick();
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool afterDouble_ = false;
};

}  // namespace ui
