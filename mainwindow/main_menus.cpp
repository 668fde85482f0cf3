// The menu arrays' items by array and index.
#include "mainwindow/main_menus.h"

#include <QAction>
#include <QMenu>
#include <cstddef>

#include "platform/widgets/popup_menu.h"

namespace mainwindow {

// Callers get a reference to the array element itself, so an action can be stored through it as
// well as read.
QAction*& MainMenus::Slot(MenuArray array, int index) {
    // Static because the returned reference must outlive the call; every failed lookup shares this
    // one pointer.
    static QAction* outside = nullptr;
    // Generic because std::array types differ by size; the explicit return type keeps the result a
    // reference to the element rather than a copy.
    auto at = [&](auto& items) -> QAction*& {
        // Clears whatever a caller stored through an earlier out-of-range reference, so a bad
        // index reads as nullptr again.
        outside = nullptr;
        return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : outside;
    };
    switch (array) {
    case MenuArray::Top: return at(MenuTopItem);
    case MenuArray::File: return at(MenuFileItem);
    case MenuArray::FileGraph: return at(MenuFileGraphItem);
    case MenuArray::FileBach: return at(MenuFileBachItem);
    case MenuArray::Copy: return at(MenuCopyItem);
    case MenuArray::Exec: return at(MenuExecItem);
    case MenuArray::Meas: return at(MenuMeasItem);
    case MenuArray::Para: return at(MenuParaItem);
    case MenuArray::Scale: return at(MenuScaleItem);
    case MenuArray::Win: return at(MenuWinItem);
    case MenuArray::Size: return at(MenuSizeItem);
    case MenuArray::Help: return at(MenuHelpItem);
    case MenuArray::Special: return at(MenuSpecialSub);
    case MenuArray::Popup: return at(MenuPopupItem);
    case MenuArray::WavePopup: return at(MenuWavePopupItem);
    case MenuArray::FilePopup: return at(MenuFilePopupItem);
    }
    // Reached only for a value that matches no case.
    outside = nullptr;
    return outside;
}

// The const_cast lets reading share Slot's table; Slot writes only its own static, and the pointer
// is returned by value.
QAction* MainMenus::Item(MenuArray array, int index) const { return const_cast<MainMenus&>(*this).Slot(array, index); }

QMenu* MainMenus::Menu(MenuArray array) const {
    switch (array) {
    case MenuArray::Top: return nullptr;
    case MenuArray::File: return MenuFile;
    case MenuArray::FileGraph: return MenuFileGraph;
    case MenuArray::FileBach: return MenuFileBach;
    case MenuArray::Copy: return MenuCopy;
    case MenuArray::Exec: return MenuExec;
    case MenuArray::Meas: return MenuMeas;
    case MenuArray::Para: return MenuPara;
    case MenuArray::Scale: return MenuScale;
    case MenuArray::Win: return MenuWin;
    case MenuArray::Size: return MenuSize;
    case MenuArray::Help: return MenuHelp;
    case MenuArray::Special: return MenuSpecial;
    case MenuArray::Popup: return MenuPopup;
    case MenuArray::WavePopup: return MenuWavePopup;
    case MenuArray::FilePopup: return MenuFilePopup;
    }
    return nullptr;
}

// An index outside the array and an element not yet filled both give nullptr, and the call then
// does nothing.
void MainMenus::SetItemEnabled(MenuArray array, int index, bool on) {
    if (QAction* a = Item(array, index)) a->setEnabled(on);
}

// A missing item counts as disabled.
bool MainMenus::ItemEnabled(MenuArray array, int index) const {
    const QAction* a = Item(array, index);
    return a && a->isEnabled();
}

void MainMenus::SetItemVisible(MenuArray array, int index, bool on) {
    if (QAction* a = Item(array, index)) a->setVisible(on);
}

void MainMenus::SetItemText(MenuArray array, int index, const QString& text) {
    if (QAction* a = Item(array, index)) a->setText(text);
}

// Qt ignores setChecked on an action that is not checkable.
void MainMenus::SetItemChecked(MenuArray array, int index, bool on) {
    if (QAction* a = Item(array, index)) a->setChecked(on);
}

void MainMenus::SetMenuTitle(MenuArray array, const QString& title) {
    if (QMenu* m = Menu(array)) m->setTitle(title);
}

// The menu's entry in its parent is its menuAction; setVisible on the QMenu itself would act on
// the popup window.
void MainMenus::SetMenuVisible(MenuArray array, bool visible) {
    if (QMenu* m = Menu(array)) m->menuAction()->setVisible(visible);
}

// The chosen action is caught by a temporary connection and turned back into its array index; -1
// also covers a menu that was never set.
int MenuPopup::PopUp() {
    QMenu* m = items_.Menu(popup_);
    if (!m) return -1;
    int chosen = -1;
    const QMetaObject::Connection c = QObject::connect(m, &QMenu::triggered, m, [&](QAction* a) {
        // An action that is not in the array leaves chosen at -1.
        for (int i = 0; i < MenuItemCount(popup_); ++i)
            if (items_.Item(popup_, i) == a) chosen = i;
    });
    platform::ExecPopupMenu(m);
    // The lambda refers to the local chosen, so it must be disconnected before this returns.
    QObject::disconnect(c);
    return chosen;
}

void MenuPopup::SetItemEnabled(int index, bool on) {
    if (QAction* a = items_.Item(popup_, index)) a->setEnabled(on);
}

void MenuPopup::SetItemVisible(int index, bool on) {
    if (QAction* a = items_.Item(popup_, index)) a->setVisible(on);
}

void MenuPopup::SetItemText(int index, const QString& text) {
    if (QAction* a = items_.Item(popup_, index)) a->setText(text);
}

}  // namespace mainwindow
