// The main window's link to an automation client: the events it raises on
// the client's object. Until the automation interface exists the program has
// no client; tests use the recording stand-in.
#pragma once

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

}  // namespace mainwindow
