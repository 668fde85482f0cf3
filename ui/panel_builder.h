// What the main window's panels (the dispersion and the multi-fibre ones)
// share as they build themselves into the frames the window reserves for
// them: a frame that fills its host, a hook that hands the events of one
// kind on a control over to the window, and the window's side of a panel
// built at its first use.
#pragma once

#include <QEvent>
#include <QGroupBox>
#include <functional>
#include <utility>
#include <vector>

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

// The window, for panels built into its hosts at their first use instead of
// with the window: what its load step did to every control it held, done to
// controls built after that step, so that they are as if built at start-up.
// The panels' own steps (fonts, captions) come between the fonts and the
// scaling, as in the load step.
class LateHosts {
public:
    virtual ~LateHosts() = default;
    // Before the build: each host at its designed size again, where the
    // load step found the controls that it scaled.
    virtual void BeginLateBuild(const std::vector<QWidget*>& hosts) = 0;
    // The window's control font on every control in the hosts.
    virtual void LateControlFonts(const std::vector<QWidget*>& hosts) = 0;
    // The size mode's scaling of the controls in the hosts, and each host
    // back at its place.
    virtual void EndLateBuild(const std::vector<QWidget*>& hosts) = 0;
    // A build the window runs before it looks a control up by name.
    virtual void AddLateBuild(std::function<void()> build) = 0;
};

}  // namespace ui
