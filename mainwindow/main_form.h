// The main window: its controls, menus, start-up, captions and shut-down.
// Controls and control arrays carry the names the rest of the program uses;
// element i of an array has the object name "Name(i)". An index that the
// window does not use holds nullptr.
#pragma once

#include <QCursor>
#include <QStringList>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/floating_windows.h"
#include "view/trace_view.h"
#include "mainwindow/core/grid_layout.h"
#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/links.h"
#include "mainwindow/core/menu_table.h"
#include "mainwindow/core/trace_display.h"
#include "mainwindow/analysis_window_host_over_view.h"
#include "mainwindow/automation_host_over_window.h"
#include "mainwindow/dialog_host_over_window.h"
#include "mainwindow/dispersion_layout_host_over_window.h"
#include "mainwindow/dispersion_view_host_over_trace.h"
#include "mainwindow/floating_window_host_over_view.h"
#include "mainwindow/multi_fiber_view_over_trace.h"
#include "mainwindow/analysis_step_commands.h"
#include "mainwindow/batch_commands.h"
#include "mainwindow/dialog_commands.h"
#include "mainwindow/floating_window_commands.h"
#include "mainwindow/menu_bar.h"
#include "mainwindow/print_commands.h"
#include "mainwindow/window_commands.h"
#include "mainwindow/trace_closing.h"
#include "mainwindow/trace_dialog_commands.h"
#include "mainwindow/trace_opening.h"
#include "mainwindow/trace_output_host_over_saving.h"
#include "mainwindow/trace_saving.h"
#include "mainwindow/window_picture_over_controls.h"
#include "mainwindow/event_table_controls.h"
#include "mainwindow/marker_results.h"
#include "mainwindow/measurement_engine.h"
#include "mainwindow/measurement_menu_commands.h"
#include "mainwindow/measurement_mode_switch.h"
#include "mainwindow/view_controls.h"
#include "mainwindow/position_bars.h"
#include "mainwindow/result_labels.h"
#include "mainwindow/trace_tabs.h"
#include "mainwindow/marker_drag.h"
#include "mainwindow/wave_edit_steps.h"
#include "mainwindow/wave_mouse.h"
#include "mainwindow/wave_popup.h"
#include "mainwindow/zero_cursor.h"
#include "mainwindow/floating_window_refresh.h"
#include "mainwindow/late_panel_hosts.h"
#include "mainwindow/trace_display_set.h"
#include "mainwindow/trace_refresh.h"
#include "mainwindow/refresh_roles.h"
#include "mainwindow/window_panels.h"
#include "mainwindow/window_context.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;

namespace model {
class Workspace;
}
namespace ui {
class WindowLook;
}
namespace platform {
class Panel3D;
class SpinButton;
}  // namespace platform

namespace mainwindow {

struct MainSettingsState;
class AutomationEvents;
class InstanceLock;
class ParameterPanel;
class AutoResultPanel;
class MarkerMovePanel;
class MarkerResultPanel;
using platform::PictureBox;

// The window builds the context every topic shares (window_context.h: the
// trace view, the links, the flags, the state) and its topics over it, each
// given the context, the roles it calls (topic_roles.h, refresh_roles.h) and
// the widgets it drives, never the window; it holds them and hands them out. Each panel, the tabs and the menu
// items belong to the topic that drives them; the window keeps the hosts of
// the subsystems' panels.
// The refreshes are the topics' (the traces shown, the panels, the floating
// windows, the late-built panels), given straight to the topics that ask for
// them; a role whose routines several topics do is a set over them
// (<role>Set, a member below), and each other role (mainwindow/core/) is a
// host of its own (<role>_over_<what>.h) over the window's context, the
// topics' roles and the window's own routines (WindowRoutines).
class MainForm : public QMainWindow, public WindowRoutines {
    Q_OBJECT
public:
    MainForm(model::Workspace& ws, MainSettingsState& settings, ui::WindowLook& look, MainLinks links = MainLinks(),
             QWidget* parent = nullptr);
    ~MainForm() override;

    // Start-up: the initialisation runs the load step; Main then shows the window.
    void Initialize();
    void Load();
    // The activation handler; runs whenever the window becomes active.
    void Activate() override;

    // Shut-down: the quit question (false: the window stays) and the
    // shut-down sequence after Yes.
    bool QueryUnload() override;
    void Unload() override;

    // The context every topic shares (window_context.h), and the topics.
    WindowContext& Context() { return ctx_; }
    const WindowContext& Context() const { return ctx_; }
    TraceOpening& Opening() { return opening_; }
    TraceSaving& Saving() { return saving_; }
    TraceClosing& Closing() { return closing_; }
    MenuBar& Menus() { return menus_; }
    const MenuBar& Menus() const { return menus_; }
    WindowCommands& WindowCmds() { return windowCommands_; }
    DialogCommands& DialogCmds() { return dialogCommands_; }
    TraceDialogCommands& TraceDialogCmds() { return traceDialogs_; }
    FloatingWindowCommands& FloatingCmds() { return floatingCommands_; }
    AnalysisStepCommands& StepCmds() { return stepCommands_; }
    WaveEditSteps& EditSteps() { return editSteps_; }
    PrintCommands& Printing() { return printCommands_; }
    BatchCommands& Batch() { return batchCommands_; }
    MeasurementEngine& Measurement() { return measEngine_; }
    MarkerResults& Markers() { return markerResults_; }
    const MarkerResults& Markers() const { return markerResults_; }
    EventTableControls& EventTable() { return eventTable_; }
    ViewControls& ViewButtons() { return viewControls_; }
    MeasurementMenuCommands& MeasCommands() { return measCommands_; }
    MeasurementModeSwitch& ModeSwitch() { return modeSwitch_; }
    WaveMouse& Mouse() { return mouse_; }
    MarkerDrag& Drag() { return markerDrag_; }
    PositionBars& Bars() { return *bars_; }
    const PositionBars& Bars() const { return *bars_; }
    TraceTabs& Tabs() { return tabs_; }
    const TraceTabs& Tabs() const { return tabs_; }
    ResultLabels& Labels() { return labels_; }
    WindowPanels& Panels() { return panels_; }
    const WindowPanels& Panels() const { return panels_; }
    TraceRefresh& Traces() { return traces_; }
    FloatingWindowRefresh& FloatingWindows() { return floating_; }
    // The hosts of the multi-fibre panels and of the dispersion views'
    // panels, which the subsystems' links fill.
    const MultiFiberHosts& MultiFiberPanelHosts() const { return multiFiberHost_; }
    const DispersionHosts& DispersionPanelHosts() const { return dispersionHost_; }
    // The roles the window's parts play for the subsystems.
    TraceDisplay& Display() { return display_; }
    DialogHost& Dialogs() { return dialogHost_; }
    FloatingWindowHost& Floating() { return floatingHost_; }
    TraceOutputHost& TraceOutput() { return traceOutput_; }
    MultiFiberView& FiberView() { return *multiFiber_; }
    AnalysisWindowHost& Analysis() { return analysis_; }
    DispersionLayoutHost& DispersionLayout() { return *dispersionLayout_; }
    DispersionViewHost& DispersionView() { return dispersionView_; }
    WindowPictureOverControls& Picture() { return picture_; }
    AutomationHost& Automation() { return automation_; }
    // The hosts of the panels the links build at their first use.
    LatePanelHosts& Late() { return late_; }
    // The single-instance lock; the default one when not set before Load.
    void SetInstanceLock(std::unique_ptr<InstanceLock> lock);

    // Help > About, and the routine the menu runs for it.
    void ShowAboutBox() override;

    void SetControlFonts();

    // 1 once the splash was shown (0: the next activation shows it).
    std::int16_t TitleFlag() const { return titleFlag_; }
    void SetTitleFlag(std::int16_t value) { titleFlag_ = value; }
    // -1 while the window is minimised.
    std::int16_t MinimizedFlag() const { return minimizedFlag_; }

    int HelpContextID() const;
    void SetHelpContextID(int id) override;

    // The window's outer height and position in twips, as the start-up and
    // the shut-down read and set them.
    int HeightTwips() const;
    void SetHeightTwips(int twips);

signals:
    // Refreshes the floating windows and views of the subsystems follow: the
    // full waveform, the difference waveform, the event information (with
    // its kind of refresh), the landmark information (with the landmark
    // count) and the fibre-end markers.
    void FullWaveRefresh();
    void DiffWaveRefresh();
    // The overview window is to redraw the whole trace at its next refresh.
    void FullWaveRedrawRequested();
    // The overview window's view rectangle after a full redraw of the view.
    void FullWaveDispReg();
    void EventWinRefresh(int kind);
    void LMinfoRefresh(int landmarks);
    void DrawFiberEndMarkers();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Construction of the controls and menus (the window's design).
    void BuildControls();
    void BuildTraceTabs(QWidget* form);
    void BuildTraceView(QWidget* form);
    void ConnectTraceView();
    void BuildMultiFiberPanels(QWidget* form);
    void BuildDispersionPanels(QWidget* form);
    // Has the links place the subsystems' panels in their hosts, once.
    void PlacePanels();

    // Load-step pieces.
    void SetBuildDate();
    void LoadMouseIcons();
    void PlaceWindow();
    void CorrectGridRows();
    // Room on the result and parameter panels for the widest texts their
    // labels show in our fonts.
    void FitLabels();
    void FitWave();
    void SetColors();

    // Handlers.
    void Resize();
    void FormMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

    // The context first: the topics are built over it. Each member is built
    // before the members given it.
    WindowContext ctx_;
    // The single-instance lock; the default one when not set before Load.
    std::unique_ptr<InstanceLock> instance_;
    // The menus: their items, tree, captions, states and router; built
    // before the topics that switch the items.
    MenuBar menus_;
    // ---- The topics of the window's refreshes: the floating windows, the
    // hosts of the late-built panels, the marker results and the panels, the
    // trace tabs and the traces shown (built over the controls they drive) ----
    FloatingWindowRefresh floating_;
    LatePanelHosts late_;
    MarkerResults markerResults_;
    WindowPanels panels_;
    TraceTabs tabs_;
    TraceRefresh traces_;
    // ---- The topics of the window's work beyond its controls, each with
    // the state only it uses ----
    // Closing the traces of the slots.
    TraceClosing closing_;
    // The measurement engine, the view and event-table controls, the
    // measurement commands and the measurement mode; display_ stands for the
    // traces' display to the subsystems.
    MeasurementEngine measEngine_;
    ViewControls viewControls_;
    EventTableControls eventTable_;
    TraceDisplaySet display_;
    MeasurementMenuCommands measCommands_;
    MeasurementModeSwitch modeSwitch_;
    // Opening and saving the traces of the slots.
    TraceOpening opening_;
    TraceSaving saving_;
    // The commands the menus run; the analysis windows' host and the
    // automation's host, which the batch commands tell when the report
    // wizard opens and closes.
    WindowCommands windowCommands_;
    DialogCommands dialogCommands_;
    TraceDialogCommands traceDialogs_;
    FloatingWindowCommands floatingCommands_;
    AnalysisStepCommands stepCommands_;
    WaveEditSteps editSteps_;
    PrintCommands printCommands_;
    AnalysisWindowHostOverView analysis_;
    AutomationWindowRoutineSet automationRoutines_;
    AutomationHostOverWindow automation_;
    BatchCommands batchCommands_;
    // The mouse on the waveform with the markers, the zero cursor and the
    // popup it moves and asks, and the result tabs and labels; the
    // position bars with the spins, built over the controls they drive.
    MarkerDrag markerDrag_;
    ZeroCursor zeroCursor_;
    WavePopup wavePopup_;
    WaveMouse mouse_;
    ResultLabels labels_;
    std::unique_ptr<PositionBars> bars_;
    // The roles the hosts play over the window's context, the topics'
    // roles and the window's routines. The hosts of the fibre list and of
    // the dispersion layouts are built with the controls they drive.
    DialogHostOverWindow dialogHost_;
    FloatingWindowHostOverView floatingHost_;
    TraceOutputHostOverSaving traceOutput_;
    WindowPictureOverControls picture_;
    FiberViewRoutineSet fiberViewRoutines_;
    std::unique_ptr<MultiFiberViewOverTrace> multiFiber_;
    DispersionLayoutRoutineSet dispersionRoutines_;
    std::unique_ptr<DispersionLayoutHostOverWindow> dispersionLayout_;
    DispersionViewHostOverTrace dispersionView_;

    QWidget* form_ = nullptr;  // the client area the controls stand on
    // Hosts of the multi-fibre panels and of the dispersion views' panels
    // (the subsystems' links build them).
    MultiFiberHosts multiFiberHost_;
    DispersionHosts dispersionHost_;
    // The difference window's redraw request as the trace view reaches it:
    // through the dialogs' link in effect at each call.
    std::unique_ptr<view::DiffWaveRequest> diffWaveRequest_;
    // Tells of a stored level scale the view has no step for.
    std::unique_ptr<view::ScaleErrorReport> scaleErrors_;
    bool unloading_ = false;
    std::int16_t titleFlag_ = 0;
    // While minimised: the floating windows hidden (-1), and which were shown.
    std::int16_t minimizedFlag_ = 0;
    std::int16_t childWinHidden_ = 0;
    std::array<std::int16_t, 4> childWinWasShown_{};
    std::int16_t expandFix_ = 0;
    // The key the event list is sorted by; the trace view reads it.
    std::int16_t eventSortFlag_ = 0;
    QString helpFilePath_;
    // The pointer over the title labels: designed, or the picture the
    // settings name.
    QCursor titleMouseIcon_{Qt::PointingHandCursor};
    bool panelsPlaced_ = false;
};

}  // namespace mainwindow
