// The main window's menu bar: the menu tree over the window's item arrays,
// the captions of the window, every item's state in line with the display,
// and the router that runs each item's routine by name.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>

#include "mainwindow/controller_roles.h"
#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/menu_table.h"
#include "mainwindow/main_menus.h"
#include "view/scale_shift.h"

namespace mainwindow {

struct WindowContext;
class WindowRoutines;

// The window's panels as the menu state shows them and the captions name
// them.
class MenuPanels {
public:
    virtual ~MenuPanels() = default;
    // The parameter, result and marker panels' texts in the language at
    // `langOffset`.
    virtual void SetPanelCaptions(int langOffset) = 0;
    // Shows or hides the window's panel `panel` (a MenuPanel); a panel of the
    // trace view or of the dispersion views changes nothing.
    virtual void ShowMenuPanel(int panel, bool shown) = 0;
    // The pointer over the parameter panel's index labels: the custom
    // conditions' pointer (true) or the arrow.
    virtual void SetConditionPointer(bool custom) = 0;
    // The marker frame at the place of the multi-fibre results.
    virtual void PlaceMarkerFrame() = 0;
};

// Whether a menu item carries its check mark: the commands that switch what
// is shown read it to tell the state they are in (false outside an array).
class MenuChecks {
public:
    virtual ~MenuChecks() = default;
    virtual bool ItemChecked(MenuArray array, int index) const = 0;
};

// Builds the menus into the item arrays it owns (which it alone reaches),
// gives them their texts and states, and runs every click through the
// routine table. Other topics switch items through MenuItemSwitches and
// enter their routines through MenuRoutineTable.
class MenuBar : public MenuState, public MenuRoutineTable, public MenuChecks, public view::ScaleMenuItems {
public:
    MenuBar(WindowContext& ctx, MenuPanels& panels, WindowRoutines& window);
    ~MenuBar() override;

    // Construction of the menus and their connections, and the
    // language-dependent texts of the window; run once by the window.
    void BuildMenus();
    void ConnectMenus();
    void SetCaptions();

    // Every menu item runs its routine from the menu table
    // (mainwindow/core/menu_table.h) by the routine's name (with its
    // arguments where it takes some, "HZoom(+1)"). Each topic enters its own
    // routines, the program's assembly those that only run a subsystem's
    // link (mainwindow/link_menu_routines.h); tests replace entries to see
    // which routine an item runs. An unknown name runs nothing.
    void EnterMenuRoutine(const QString& name, std::unique_ptr<MenuRoutine> routine) override;
    void RunMenuRoutine(const QString& name);
    bool HasMenuRoutine(const QString& name) const;
    QStringList RoutineNames() const;
    // A click on item `index` of a menu array.
    void MenuItem_Click(MenuArray array, int index);

    // Every menu item, the two context menus and the fixed set of panels
    // brought in line with the mode, the view and the measurement state;
    // and the automatic difference of the two loaded traces of the normal
    // mode (slot 202), which the menu state runs.
    void SetMenuState() override;
    DiffOutcome MakeAutoDifference();

    bool ItemChecked(MenuArray array, int index) const override;
    // The items as other topics switch them.
    MenuItemSwitches& ItemSwitches() { return items_; }
    // The items themselves, for lookups by tests and the pictures.
    const MainMenus& Items() const { return items_; }
    void SetScaleItemEnabled(int index, bool on) override;

    // -1 after an item of File > Batch: the window's activation then puts
    // the floating windows back on top; 0 while such an item runs.
    std::int16_t ActiveFrontFlag() const { return activeFrontFlag_; }

private:
    WindowContext& ctx_;
    MainMenus items_;
    MenuPanels& panels_;
    WindowRoutines& window_;
    std::map<QString, std::unique_ptr<MenuRoutine>> routines_;
    std::int16_t activeFrontFlag_ = 0;
};

}  // namespace mainwindow
