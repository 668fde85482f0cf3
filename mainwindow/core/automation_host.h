// The role of the main window toward the automation client's object: the
// Special menu, the menus' disabled state, the open of a file, the window's
// state, the quit and the report wizard.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "mainwindow/core/menu_table.h"

namespace mainwindow {

class AutomationEvents;

class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    // A menu item's caption by array and index (outside the array: nothing).
    virtual void SetMenuItemCaption(MenuArray menu, int index, const QString& text) = 0;
    // The Special menu on the menu bar: its title, shown or hidden.
    virtual void SetSpecialMenuTitle(const QString& title) = 0;
    virtual void SetSpecialMenuVisible(bool visible) = 0;
    // bMenuDisabled (-1 while the client holds the top menus disabled) and
    // MenuTopSaved, the top menus' states it brings back.
    virtual std::int16_t& MenuDisabledWord() = 0;
    virtual std::array<bool, 10>& MenuTopSavedStates() = 0;
    // The automation's open of one file into one slot: 0 opened, 1 folder
    // too long, 2 name too long, 3 not read.
    virtual int FileOpen(const QString& path, int slot) = 0;
    // The whole window enabled or disabled, as the report wizard does.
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
