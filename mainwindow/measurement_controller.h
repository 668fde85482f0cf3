// The measurement controller of the main window.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

#include "mainwindow/controller_roles.h"

namespace mainwindow {

struct WindowParts;
class WindowDisplay;

// Drives the window's measurement: the analysis of the state in effect on the
// current trace (slot 200) and the window's refresh after it, the marker
// result and marker position panels, the zoom, full-view and "RST" buttons,
// Next, Prior and Return, the event table's mouse and keys, the two popup
// menus, the end of Editing Events and the measurement commands of the menus.
// It works on the window's parts (workspace, trace view, panels), refreshes
// through the window's display role, asks the menus for their state, and keeps the event-type choice of Editing Events.
class MeasurementController : public MeasurementCommands {
public:
    MeasurementController(WindowParts& parts, WindowDisplay& window, MenuCommands& menus)
        : parts_(parts), window_(window), menus_(menus) {}

    // ---- Measurement engine (measurement_controller_engine.cpp) ----
    // Exec_Measurement runs the analysis of the state in effect on the
    // current trace (slot 200) and refreshes the window; CmdExecute_Click
    // finishes or repeats that state.
    void Exec_Measurement() override;
    void CmdExecute_Click() override;

    // ---- Marker results (measurement_controller_results.cpp) ----
    void DispManualResult();
    void DispManualResult100();
    void DispManualResultMask() override;
    void DispMarkerPosition() override;

    // ---- View and event-table controls (measurement_controller_view.cpp) ----
    // Scale buttons, "RST", Next, Prior and Return.
    void CmdHin_Click();
    void CmdHout_Click();
    void CmdVin_Click();
    void CmdVout_Click();
    void CmdFullView_Click();
    void FullViewCommand() override;
    void Cmdrst_Click();
    void CmdNext_Click();
    void CmdPrior_Click();
    void CmdReturn_Click();
    // The event table's and the result panels' mouse and keys.
    void EventTbl_Click();
    void EventTbl_KeyPress(int key);
    void EventTbl_MouseUp(Qt::MouseButton button);
    void EventZoom_MouseUp(Qt::MouseButton button);
    void ShowPopupMenu() override;
    void ShowWavePopupMenu() override;
    // Ends Editing Events: 1 applies the prepared edit, any other value
    // gives it up.
    void EndEventEdit(int action);
    // Connects the buttons and grids above; run once by the window's
    // construction.
    void ConnectMeasurementControls();

    // ---- The measurement commands (measurement_controller_commands.cpp) ----
    void ToggleLsa2Pa() override;
    void Menu_SpliceReturnLoss() override;
    void Menu_LossTORL() override;
    void Menu_MarkerPosition();
    void Menu_VerticalAdjust();
    void Menu_MeasMode();
    void Menu_MeasParameter() override;
    void Menu_NextEventMarker();
    void Menu_PriorEventMarker();
    void Menu_Return();
    void Menu_Undo();
    // Enters the routines of the measurement commands in the menus' table.
    void RegisterMenuRoutines(MenuRoutineTable& menus);

    // The choice of the event-type dialog (0 Reflect, 1 Non Reflect,
    // 2 Fiber End, 3 Group Event, 4 Ghost); kept between showings.
    std::int16_t SelEventType = 0;
    // The zero offset when Horizontal Offset was entered (set by the menu
    // command that enters it); Return and Undo go back to it.
    std::int32_t SavedZeroOffset = 0;
    void KeepZeroOffset(std::int32_t offset) override { SavedZeroOffset = offset; }
    // The event table's mouse button between its MouseDown and Click ("2"
    // the right one; empty when a routine clicks it).
    QString Tag;

private:
    WindowParts& parts_;
    WindowDisplay& window_;
    MenuCommands& menus_;
};

}  // namespace mainwindow
