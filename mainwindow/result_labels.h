// The manual result tabs and the clickable labels of the result and
// parameter panels: entering the measurement of a result tab, the
// measurement popup from the result labels, the labels that open a dialog
// and the loss method's option buttons.
#pragma once

#include "mainwindow/topic_roles.h"

class QTabWidget;

namespace mainwindow {

struct WindowContext;
struct MainSettingsState;
class MarkerResultPanel;
class ParameterPanel;

// Whether a click (doubleClick false) or a double click (true) on a label
// opens its dialog, as the settings' ShortCutAction chooses.
bool ShortCutMatches(const MainSettingsState& settings, bool doubleClick);

// Runs the result tabs and the clickable labels; connects them once the
// window built the panels. It keeps the result tab's correction guard.
class ResultLabels {
public:
    ResultLabels(WindowContext& ctx, MeasurementDialogCommands& dialogs, WindowMenuCommands& commands,
                 MenuSwitches& menus, ViewCommands& view);

    // A result tab chosen: enters its measurement, or turns back to the tab
    // the state allows.
    void TabManualResult_Click();
    // Connects the result tabs and the labels; run once, after the window
    // built the panels.
    void Connect(MarkerResultPanel& results, ParameterPanel& parameters);

private:
    WindowContext& ctx_;
    MeasurementDialogCommands& dialogs_;
    WindowMenuCommands& commands_;
    MenuSwitches& menus_;
    // Holds the measurement (event) popup the result labels show.
    ViewCommands& view_;
    QTabWidget* tabs_ = nullptr;
    // Guards the result-tab correction against switching back and forth.
    bool tabCorrecting_ = false;
};

}  // namespace mainwindow
