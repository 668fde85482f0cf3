// The main window's links to the automation: the events it raises on the
// client's object, and the client's hold on the top menus, which the
// automation keeps. Until the automation interface exists the program has
// no client and no hold; tests use the recording stand-in.
#pragma once

#include <array>
#include <utility>
#include <vector>

namespace mainwindow {

// RaiseEvents kinds.
inline constexpr int kEventSpecialMenu = 0;  // OnClickSpecialMenu(index)
inline constexpr int kEventExit = 1;         // OnExitApplication

class AutomationEvents {
public:
    virtual ~AutomationEvents() = default;
    virtual void RaiseEvents(int kind, int index) = 0;
};

// Keeps every event raised, in order.
class RecordingAutomationEvents : public AutomationEvents {
public:
    void RaiseEvents(int kind, int index) override { Raised.emplace_back(kind, index); }
    std::vector<std::pair<int, int>> Raised;
};

// The client's hold on the top menus. While it holds them the window keeps
// them disabled and opens no pop-up menu or tab; a refresh meanwhile hands
// over the top menus' states it computed, which the release brings back.
// This base is the null object: no hold.
class MenuHold {
public:
    virtual ~MenuHold() = default;
    virtual bool MenusHeld() const { return false; }
    virtual void KeepTopMenuStates(const std::array<bool, 10>& states) {}
};

}  // namespace mainwindow
