// The main window's event grids: the event table routines of the waveform
// view bound to this window's grids, controls and settings.
#include <QGroupBox>

#include "ui/window_look.h"
#include "view/core/event_order.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "mainwindow/marker_result_panel.h"

namespace mainwindow {

// Gathers the window's grids, labels and settings into the one structure that the view's table
// routines take. The wrappers below that need it build it anew on each call, so they work with the
// pointers and EventHooks of that moment and keep no copy between calls.
view::EventTableEnv MainForm::EventGridEnv() {
    view::EventTableEnv env{Ws, View.Events, Settings.IniData, view::DefaultMixTableLibrary()};
    env.SizeFactorX = Look.SizeFactorX;
    env.EventTbl = EventTbl;
    env.EventZoom = EventZoom;
    env.ZoomResult = ZoomResult;
    // These two controls come through the file sets' link, which therefore has to be set before a
    // grid routine runs, as does MarkerResults below.
    const EventItemControls item = Links.FileSets->EventListControls();
    env.EventItem = item.EventItem;
    env.OptItem2 = item.OptItem2;
    env.MakPos2 = MarkerResults->MakPos2;
    env.MakPos6 = MarkerResults->MakPos6;
    env.MsgParent = this;
    env.Hooks = EventHooks;
    return env;
}

// Needs no environment: the list is made from the workspace into View.Events, ordered by
// EventSortFlag, without handing over any grid.
void MainForm::MakeEventList() {
    view::MakeEventList(Ws, View.Events, EventSortFlag, view::DefaultMixTableLibrary());
}

void MainForm::DispEventTable() {
    view::EventTableEnv env = EventGridEnv();
    view::DispEventTable(env);
}

void MainForm::DispEventTable100() {
    view::EventTableEnv env = EventGridEnv();
    view::DispEventTable100(env);
}

void MainForm::SelectEventRow() {
    view::EventTableEnv env = EventGridEnv();
    view::SelectEventRow(env);
}

void MainForm::SelectEventAtPos(std::int32_t position, int button) {
    view::EventTableEnv env = EventGridEnv();
    view::SelectEventAtPos(env, position, button);
}

void MainForm::DispZoomResult() {
    view::EventTableEnv env = EventGridEnv();
    view::DispZoomResult(env);
}

}  // namespace mainwindow
