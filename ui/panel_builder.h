// What the main window's panels (the dispersion and the multi-fibre ones)
// share as they build themselves into the frames the window reserves for
// them: a frame that fills its host, and a hook that hands the events of one
// kind on a control over to the window.
#pragma once

#include <QEvent>
#include <QGroupBox>
#include <functional>
#include <utility>

namespace ui {

// A frame named `name`, with the caption, filling its host.
inline QGroupBox* HostFrame(QWidget* host, const char* name, const char* caption = "") {
    auto* f = new QGroupBox(host);
    f->setObjectName(QString::fromLatin1(name));
    f->setTitle(QString::fromLatin1(caption));
    f->setGeometry(host->rect());
    return f;
}

// Calls the handler for every event of one type on the objects it watches;
// an event the handler answers true for goes no further.
class EventHook : public QObject {
public:
    EventHook(QEvent::Type type, std::function<bool(QEvent*)> handler, QObject* parent)
        : QObject(parent), type_(type), handler_(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == type_ && handler_(e)) return true;
        return QObject::eventFilter(watched, e);
    }

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> handler_;
};

}  // namespace ui
