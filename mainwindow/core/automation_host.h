// The role of the main window toward the automation client's object: the
// Special menu, the top menus' states, the open of a file, the window's
// state, the quit and the report wizard. The client's hold on the top menus
// is the automation's own state; the window reads it through its link
// (automation_link.h).
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace mainwindow {

class AutomationEvents;

class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    // Item `index` of the Special menu: its caption, shown or hidden
    // (outside the menu's ten items: nothing).
    virtual void SetSpecialItem(int index, const QString& caption, bool visible) = 0;
    // Top menu `index` (0..9) enabled or not, and whether it is.
    virtual void SetTopMenuEnabled(int index, bool enabled) = 0;
    virtual bool TopMenuEnabled(int index) = 0;
    // The Special menu on the menu bar: its title, shown or hidden.
    virtual void SetSpecialMenuTitle(const QString& title) = 0;
    virtual void SetSpecialMenuVisible(bool visible) = 0;
    // The automation's open of one file into one slot: 0 opened, 1 folder
    // too long, 2 name too long, 3 not read.
    virtual int FileOpen(const QString& path, int slot) = 0;
    // The window shown and made the active one; the whole window enabled or
    // disabled, as the report wizard does.
    virtual void BringWindowToFront() = 0;
    virtual void SetFormEnabled(bool enabled) = 0;
    // IFObject: the client's object the window raises its events on; null
    // for none.
    virtual void SetIFObject(std::shared_ptr<AutomationEvents> object) = 0;
    // The "Quit?" question (true: Yes) and the shut-down after it.
    virtual bool QueryUnload() = 0;
    virtual void Unload() = 0;
    // Whether the report wizard is open (its pages or its job run in their
    // own event loops, the window disabled meanwhile).
    virtual bool ReportWizardOpen() = 0;
    // Runs `run` once the report wizard has closed, from the event loop
    // after its close; without an open wizard from the next pass of it.
    virtual void AfterReportWizard(std::function<void()> run) = 0;
};

}  // namespace mainwindow
