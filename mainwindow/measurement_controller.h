// The measurement controller of the main window.
#pragma once

#include <Qt>
#include <cstdint>

namespace mainwindow {

class MainForm;

// Drives the window's measurement: the analysis of the state in effect on the
// current trace (slot 200) and the window's refresh after it, the marker
// result and marker position panels, the zoom, full-view and "RST" buttons,
// Next, Prior and Return, the event table's mouse and keys, the two popup
// menus, the end of Editing Events and the measurement commands of the menus.
// It works on the window's workspace, trace view and panels through the
// window it belongs to, and keeps the event-type choice of Editing Events.
class MeasurementController {
public:
    explicit MeasurementController(MainForm& form) : form_(form) {}

    // ---- Measurement engine (measurement_controller_engine.cpp) ----
    // Exec_Measurement runs the analysis of the state in effect on the
    // current trace (slot 200) and refreshes the window; CmdExecute_Click
    // finishes or repeats that state.
    void Exec_Measurement();
    void CmdExecute_Click();

    // ---- Marker results (measurement_controller_results.cpp) ----
    void DispManualResult();
    void DispManualResult100();
    void DispManualResultMask();
    void DispMarkerPosition();

    // ---- View and event-table controls (measurement_controller_view.cpp) ----
    // Scale buttons, "RST", Next, Prior and Return.
    void CmdHin_Click();
    void CmdHout_Click();
    void CmdVin_Click();
    void CmdVout_Click();
    void CmdFullView_Click();
    void FullViewCommand();
    void Cmdrst_Click();
    void CmdNext_Click();
    void CmdPrior_Click();
    void CmdReturn_Click();
    // The event table's and the result panels' mouse and keys.
    void EventTbl_Click();
    void EventTbl_KeyPress(int key);
    void EventTbl_MouseUp(Qt::MouseButton button);
    void EventZoom_MouseUp(Qt::MouseButton button);
    void ShowPopupMenu();
    void ShowWavePopupMenu();
    // Ends Editing Events: 1 applies the prepared edit, any other value
    // gives it up.
    void EndEventEdit(int action);
    // Connects the buttons and grids above; run once by the window's
    // construction.
    void ConnectMeasurementControls();

    // ---- The measurement commands (measurement_controller_commands.cpp) ----
    void ToggleLsa2Pa();
    void Menu_SpliceReturnLoss();
    void Menu_LossTORL();
    void Menu_MarkerPosition();
    void Menu_VerticalAdjust();
    void Menu_MeasMode();
    void Menu_MeasParameter();
    void Menu_NextEventMarker();
    void Menu_PriorEventMarker();
    void Menu_Return();
    void Menu_Undo();

    // The choice of the event-type dialog (0 Reflect, 1 Non Reflect,
    // 2 Fiber End, 3 Group Event, 4 Ghost); kept between showings.
    std::int16_t SelEventType = 0;
    // The zero offset when Horizontal Offset was entered (set by the menu
    // command that enters it); Return and Undo go back to it.
    std::int32_t SavedZeroOffset = 0;

private:
    MainForm& form_;
};

}  // namespace mainwindow
