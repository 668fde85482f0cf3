// The main window's menu bar: the menu items it owns, built from the menu
// table (menu_bar_tree.h) and kept in line with the display by its state
// (menu_bar_state.h), the captions of the window, and the router that runs
// each item's routine by name.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/menu_table.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/menu_bar_state.h"
#include "view/scale_shift.h"

namespace mainwindow {

struct WindowContext;

// Builds the menus into the item arrays it owns (which only the menu bar's
// files reach), gives them their texts, and runs every click through the
// routine table. The window's topics switch and read the items through the
// named routines of State(), the subsystems' hosts by their place through
// ItemSwitches(); each topic enters its routines through MenuRoutineTable.
class MenuBar : public QObject, public MenuRoutineTable, public view::ScaleMenuItems {
    Q_OBJECT
public:
    explicit MenuBar(WindowContext& ctx);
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

    // Every item's state in line with the display, and the items as the
    // topics switch and read them.
    MenuBarState& State() { return state_; }
    // The items by their place, as the subsystems' hosts switch them.
    MenuItemSwitches& ItemSwitches() { return items_; }
    // The items themselves, for lookups by tests and the pictures.
    const MainMenus& Items() const { return items_; }
    // Popup menu `popup` (Popup, WavePopup, FilePopup), for the topic that
    // shows it; the window hands each to its topic once.
    std::unique_ptr<PopupMenu> Popup(MenuArray popup);
    void SetScaleItemEnabled(int index, bool on) override;

    // -1 after an item of File > Batch: the window's activation then puts
    // the floating windows back on top; 0 while such an item runs.
    std::int16_t ActiveFrontFlag() const { return activeFrontFlag_; }

signals:
    // The menus took the texts of the language at `langOffset`: the
    // window's panels take theirs.
    void CaptionsSet(int langOffset);

private:
    WindowContext& ctx_;
    MainMenus items_;
    MenuBarState state_;
    std::map<QString, std::unique_ptr<MenuRoutine>> routines_;
    std::int16_t activeFrontFlag_ = 0;
};

}  // namespace mainwindow
