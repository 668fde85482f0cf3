// The event table's controls in the main window.
#pragma once

#include <QString>

#include "mainwindow/topic_roles.h"

namespace mainwindow {

struct WindowContext;

// The event table's mouse and keys (a click selects the row unless the
// right button pressed it; Enter acts as a click), and the next or prior
// event or marker of the menus: the table's row in the table states, Next or
// Prior in Auto Zoom, otherwise the current marker.
class EventTableControls {
public:
    EventTableControls(WindowContext& context, MeasurementButtons& buttons, MarkerReadouts& markers)
        : ctx_(context), buttons_(buttons), markers_(markers) {}

    void EventTbl_Click();
    void EventTbl_KeyPress(int key);
    void Menu_NextEventMarker();
    void Menu_PriorEventMarker();
    // Connects the event table's click, button and keys; run once by the
    // window's construction.
    void ConnectControls();
    // Enters the next and prior commands in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

private:
    // One step (+1 or -1) through the events or the markers.
    void StepEventOrMarker(int d);

    WindowContext& ctx_;
    MeasurementButtons& buttons_;
    MarkerReadouts& markers_;
    // The event table's mouse button between its MouseDown and Click ("2"
    // the right one; empty when a routine clicks it).
    QString tag_;
};

}  // namespace mainwindow
