// What the dispersion layouts set of the main window: menu items by array
// and index, controls by object name.
#include <QAction>
#include <QWidget>

#include "mainwindow/main_form.h"

namespace mainwindow {

void MainForm::SetMenuItemVisible(MenuArray menu, int index, bool visible) {
    if (QAction* a = MenuItem(menu, index)) a->setVisible(visible);
}

void MainForm::SetMenuItemEnabled(MenuArray menu, int index, bool enabled) {
    if (QAction* a = MenuItem(menu, index)) a->setEnabled(enabled);
}

bool MainForm::MenuItemEnabled(MenuArray menu, int index) {
    const QAction* a = MenuItem(menu, index);
    return a && a->isEnabled();
}

void MainForm::SetControlVisible(const QString& name, bool visible) {
    if (QWidget* w = findChild<QWidget*>(name)) w->setVisible(visible);
}

}  // namespace mainwindow
