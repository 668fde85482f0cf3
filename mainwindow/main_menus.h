// The main window's menus and their item arrays, sized by the menu table;
// element i of an array has the object name "Name(i)".
#pragma once

#include <array>

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/menu_table.h"

class QAction;
class QMenu;

namespace mainwindow {

struct MainMenus : MenuItemSwitches {
    // Item `index` of a menu array: its slot in the array, and its action
    // (nullptr outside the array); the menu an array's items stand in
    // (nullptr for the bar's own items).
    QAction*& Slot(MenuArray array, int index);
    QAction* Item(MenuArray array, int index) const;
    QMenu* Menu(MenuArray array) const;

    // The items as other topics switch them.
    void SetItemEnabled(MenuArray array, int index, bool on) override;
    bool ItemEnabled(MenuArray array, int index) const override;
    void SetItemVisible(MenuArray array, int index, bool on) override;
    void SetItemText(MenuArray array, int index, const QString& text) override;
    void SetMenuTitle(MenuArray array, const QString& title) override;
    void SetMenuVisible(MenuArray array, bool visible) override;
    // For the menu bar's state: an item's check mark.
    void SetItemChecked(MenuArray array, int index, bool on);

    QMenu* MenuFile = nullptr;
    QMenu* MenuFileGraph = nullptr;
    QMenu* MenuFileBach = nullptr;
    QMenu* MenuCopy = nullptr;
    QMenu* MenuExec = nullptr;
    QMenu* MenuMeas = nullptr;
    QMenu* MenuPara = nullptr;
    QMenu* MenuScale = nullptr;
    QMenu* MenuWin = nullptr;
    QMenu* MenuSize = nullptr;
    QMenu* MenuHelp = nullptr;
    QMenu* MenuSpecial = nullptr;
    QMenu* MenuPopup = nullptr;
    QMenu* MenuWavePopup = nullptr;
    QMenu* MenuFilePopup = nullptr;
    std::array<QAction*, MenuItemCount(MenuArray::Top)> MenuTopItem{};
    std::array<QAction*, MenuItemCount(MenuArray::File)> MenuFileItem{};
    std::array<QAction*, MenuItemCount(MenuArray::FileGraph)> MenuFileGraphItem{};
    std::array<QAction*, MenuItemCount(MenuArray::FileBach)> MenuFileBachItem{};
    std::array<QAction*, MenuItemCount(MenuArray::Copy)> MenuCopyItem{};
    std::array<QAction*, MenuItemCount(MenuArray::Exec)> MenuExecItem{};
    std::array<QAction*, MenuItemCount(MenuArray::Meas)> MenuMeasItem{};
    std::array<QAction*, MenuItemCount(MenuArray::Para)> MenuParaItem{};
    std::array<QAction*, MenuItemCount(MenuArray::Scale)> MenuScaleItem{};
    std::array<QAction*, MenuItemCount(MenuArray::Win)> MenuWinItem{};
    std::array<QAction*, MenuItemCount(MenuArray::Size)> MenuSizeItem{};
    std::array<QAction*, MenuItemCount(MenuArray::Help)> MenuHelpItem{};
    std::array<QAction*, MenuItemCount(MenuArray::Special)> MenuSpecialSub{};
    std::array<QAction*, MenuItemCount(MenuArray::Popup)> MenuPopupItem{};
    std::array<QAction*, MenuItemCount(MenuArray::WavePopup)> MenuWavePopupItem{};
    std::array<QAction*, MenuItemCount(MenuArray::FilePopup)> MenuFilePopupItem{};
};

// One popup menu of the arrays (Popup, WavePopup, FilePopup), as the topic
// that shows it holds it: at the mouse, until closed, answering the index of
// the item chosen, -1 for none.
class MenuPopup : public PopupMenu {
public:
    MenuPopup(MainMenus& items, MenuArray popup) : items_(items), popup_(popup) {}
    int PopUp() override;
    void SetItemEnabled(int index, bool on) override;
    void SetItemVisible(int index, bool on) override;
    void SetItemText(int index, const QString& text) override;

private:
    MainMenus& items_;
    MenuArray popup_;
};

}  // namespace mainwindow
