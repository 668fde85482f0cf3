// The menu bar's tree: the menus of the menu table built into the bar's item
// arrays with their keyboard shortcuts, and the items' texts in a language.
#pragma once

class QMainWindow;

namespace mainwindow {

struct MainMenus;

// The bar's menus, File's two submenus, the automation client's hidden menu
// and the three popups, parented to `window`; each item in its array slot.
void BuildMenuTree(QMainWindow& window, MainMenus& items);

// Every item's text from the string table in the language at `langOffset`.
void SetMenuTexts(MainMenus& items, int langOffset);

}  // namespace mainwindow
