// Mouse releases, clicks and double clicks of a control as signals (labels
// and panels that have no click signals of their own): the filter is
// installed on the control, and the owner connects what it handles.
#pragma once

#include <QObject>

class QEvent;
class QMouseEvent;

namespace ui {

class MouseHandlers : public QObject {
    Q_OBJECT
public:
    explicit MouseHandlers(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* e) override;

signals:
    // Every release. A right release goes no further once a slot takes
    // releases: the panel behind would open the popup menu once more.
    void Release(QMouseEvent* m);
    // A left release that does not end a double click.
    void Click();
    void DblClick();

private:
    bool afterDouble_ = false;
};

}  // namespace ui
