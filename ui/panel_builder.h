// What the main window's panels (the dispersion and the multi-fibre ones)
// share as they build themselves into the frames the window reserves for
// them: a frame that fills its host, a hook that hands the events of one
// kind on a control over to the window, and the two sides of panels built at
// their first use.
#pragma once

#include <QEvent>
#include <QGroupBox>
#include <QPointer>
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
    // Runs build, which makes controls in the hosts, and look, the panels'
    // own fonts and captions, as the load step would have: the hosts at
    // their designed size during the build, the window's control font on
    // the new controls before look, the size mode's scaling after it.
    virtual void LateBuild(const std::vector<QWidget*>& hosts, const std::function<void()>& build,
                           const std::function<void()>& look) = 0;
    // A build the window runs before it looks a control up by name.
    virtual void AddLateBuild(std::function<void()> build) = 0;
};

// Panels that build themselves into hosts of a window, when the hosts are
// given or, after BuildAtFirstUse, when first needed. A late build gives the
// new controls what the window's load step gave every control, in its order:
// the window's font, the panels' own look (fonts and captions), the scaling,
// then what the panels were asked before they stood.
class LatePanels {
public:
    virtual ~LatePanels() = default;

    // The panels are built at their first use, into hosts of window; what
    // the window asked of them before is done to them as they are built.
    void BuildAtFirstUse(LateHosts& window) {
        late_ = &window;
        window.AddLateBuild([this] { Built(); });
    }

protected:
    // Whether the hosts were given already.
    bool HostsTaken() const { return built_ || hostsAlive_; }
    // The hosts are given (host stands for all of them): the panels are
    // built now unless they wait for their first use.
    void TakeHosts(QWidget* host) {
        hostsAlive_ = host;
        if (!late_) Build();
    }
    // Whether the panels stand; builds them first when they wait for their
    // first use.
    bool Built() {
        if (!built_ && late_ && hostsAlive_) {
            late_->LateBuild(
                Hosts(), [this] { Build(); }, [this] { ApplyLook(); });
            AfterLateBuild();
        }
        return Ready();
    }
    bool IsBuilt() const { return built_; }

private:
    void Build() {
        built_ = true;
        BuildPanels();
    }
    // The hosts the panels are built into.
    virtual std::vector<QWidget*> Hosts() const = 0;
    virtual void BuildPanels() = 0;
    // The panels' own fonts and captions, as far as the window gave them.
    virtual void ApplyLook() = 0;
    // What was asked of the panels after the load step, done again.
    virtual void AfterLateBuild() = 0;
    virtual bool Ready() const = 0;

    LateHosts* late_ = nullptr;
    QPointer<QWidget> hostsAlive_;
    bool built_ = false;
};

}  // namespace ui
