// The eight trace tabs over the waveform: their look follows their state (0 the
// current trace, 1 loaded, 2 disabled: the trace stays loaded but is not
// drawn, 3 empty; SSTabWave_State alone changes it), the left button makes
// a tab's trace current, the right button opens the tab's file popup, whose
// Close and Disable act on that tab.
#pragma once

#include <QObject>
#include <Qt>
#include <array>
#include <memory>

#include "mainwindow/topic_roles.h"
#include "mainwindow/refresh_roles.h"

class QFrame;

namespace platform {
class Panel3D;
}

namespace mainwindow {

struct WindowContext;

// The tab frame and its tabs, as the window built them.
struct TraceTabWidgets {
    QFrame* Frame = nullptr;
    std::array<platform::Panel3D*, 8> Tabs{};
};

// Drives the trace tabs it is given and connects them as it takes them. It
// keeps the tab the file popup was opened on, and announces what the window
// does after a click: show the trace made current, close a tab's trace.
class TraceTabs : public QObject, public TraceTabStates {
    Q_OBJECT
public:
    explicit TraceTabs(WindowContext& ctx) : ctx_(ctx) {}
    // The tab frame and its tabs, once built: driven from here on.
    void Attach(TraceTabWidgets widgets);
    // The file popup, once the menus are built; none shows before.
    void AttachPopup(std::unique_ptr<PopupMenu> popup) { popup_ = std::move(popup); }

    // The tab frame and the tabs it drives, for the window's layout and for
    // lookups by tests and the pictures.
    QFrame* Frame() const { return widgets_.Frame; }
    const std::array<platform::Panel3D*, 8>& TabPanels() const { return widgets_.Tabs; }
    // The tab frame shown or hidden as the menu state shows its panel (other
    // panels change nothing).
    void ShowMenuPanel(int panel, bool shown);

    void SSTabWave_State(int index, int value) override;
    int TabState(int index) const override;
    void SetTabCaption(int index, const QString& caption) override;
    void SetTabToolTip(int index, const QString& text) override;
    void SetTabEnabled(int index, bool on) override;
    void SSTabWave_MouseDown(int index, Qt::MouseButton button);
    // Enters the file popup's Close and Disable in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& table);

signals:
    // A left click made the tab's trace current (the slots already switched).
    void TraceChosen();
    // The file popup's Close on tab `tab`.
    void CloseAsked(int tab);

private:
    void Connect();
    // Tab `index` takes state `value`, painted from the look of the state
    // it showed.
    void ShowState(int index, int value);

    WindowContext& ctx_;
    TraceTabWidgets widgets_;
    std::unique_ptr<PopupMenu> popup_;
    // The tab the file popup was last opened on; -1 before the first.
    int popupTab_ = -1;
    // The state each tab shows; the states start at 0.
    std::array<int, 8> states_{};
};

}  // namespace mainwindow
