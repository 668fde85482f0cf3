// The main window's menus: the menu tree, its captions and states, the
// router that runs each item's routine, and the window and dialog commands
// the menus run.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>

#include "mainwindow/controller_roles.h"
#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/menu_table.h"

class QAction;
class QPrinter;

namespace mainwindow {

struct WindowParts;
class WindowDisplay;

// Drives the menus of one main window: builds the menu tree over the
// window's item arrays (MainMenus), gives the items their texts and brings
// their states in line with the display, and routes every click through the
// controller's Routines. The commands that open the dialogs and floating
// windows, switch the analysis shown and print live here too; they act on
// the window's parts, refresh through its display role and reach the
// measurement through its role.
class MenuController : public MenuCommands, public MenuRoutineTable {
public:
    MenuController(WindowParts& parts, WindowDisplay& window, MeasurementCommands& meas, ReportWizardWatch& wizard);

    // Construction of the menus and their connections, and the
    // language-dependent texts of the window; run once by the window.
    void BuildMenus();
    void ConnectMenus();
    void SetCaptions();

    // Every menu item runs its routine from the menu table
    // (mainwindow/core/menu_table.h) through Routines, by
    // the routine's name (with its arguments where it takes some,
    // "HZoom(+1)"). ConnectMenus registers the menus' own routines, the
    // other controllers theirs (RegisterMenuRoutines), the program's
    // assembly those that only run a subsystem's link
    // (mainwindow/link_menu_routines.h); tests replace entries to see which
    // routine an item runs.
    void RegisterMenuRoutine(const QString& name, std::function<void()> routine) override;
    void RunMenuRoutine(const QString& name);
    std::map<QString, std::function<void()>> Routines;
    // A click on item `index` of a menu array, and the item's action
    // (nullptr outside the array).
    void MenuItem_Click(MenuArray array, int index);
    QAction* MenuItem(MenuArray array, int index) const;

    // Every menu item, the two context menus and the fixed set of panels
    // brought in line with the mode, the view and the measurement state;
    // and the automatic difference of the two loaded traces of the normal
    // mode (slot 202), which the menu state runs.
    void SetMenuState() override;
    DiffOutcome MakeAutoDifference();

    // The window-size command of the Screen Size menu.
    void Menu_Size(int index);
    void Menu_Help();
    void Menu_Exit();
    // File > Remote File Transfer..., Print Setup... and Text Output...
    void Menu_RemoteTransfer();
    void Menu_PrnSet();
    void Menu_TextOutput();
    // The window and dialog commands.
    void Menu_About();
    void Menu_Header();
    void Menu_BlockInfo();
    void Menu_Landmark();
    void Menu_Unzip();
    void Menu_SamplingInfo();
    void Menu_ResultTable();
    void Menu_Title() override;
    void Menu_EventComment();
    void Menu_Shift();
    void Menu_FullView();
    void Menu_FullWave();
    void Menu_EventInfo();
    void Menu_LandmarkInfo();
    // The landmark window follows the current trace: refreshed while it has
    // landmarks, closed otherwise.
    void RefreshLandmarkWindow() override;
    void Menu_DiffWave();
    void Menu_Clear();
    void Menu_Execute();
    void Menu_EventTable();
    void Menu_MixEventTable();
    void Menu_AutoZoom();
    void Menu_EditEvents();
    void Menu_HorizontalOffset();
    void Menu_FiberEnd() override;
    void Menu_DispCondition();
    void Menu_Print();
    // File > Batch: the report wizard (the window disabled and the default
    // printer remembered while its pages and the report job run) and the two
    // batch runs.
    void Menu_BatchPrint();
    void Menu_ReportOutput();
    void Menu_BatchTextOutput();
    // The program's printer, used by print set-up and printing; made at the
    // first call, which also runs the set-up step given for it, if any.
    static QPrinter* ProgramPrinter();
    // The step the printer's first use runs (the program's start gives its
    // check for a system printer there, so the print system loads only when
    // something prints or asks for the printer).
    static void SetUpProgramPrinterAtFirstUse(void (*setUp)(QPrinter&));

    // -1 after an item of File > Batch: the window's activation then puts
    // the floating windows back on top; 0 while such an item runs.
    std::int16_t ActiveFrontFlag = 0;

private:
    void RegisterMenuRoutines();

    WindowParts& parts_;
    WindowDisplay& window_;
    MeasurementCommands& meas_;
    ReportWizardWatch& wizard_;
};

}  // namespace mainwindow
