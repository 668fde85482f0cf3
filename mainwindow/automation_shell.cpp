// What the automation client's object sets of the main window: the Special
// menu's items, the top menus, and IFObject, on which the window raises
// the client's events; and what waits for the report wizard's close.
#include <QAction>
#include <QMenu>
#include <QTimer>

#include "mainwindow/core/automation_link.h"
#include "mainwindow/main_form.h"

namespace mainwindow {

void MainForm::SetSpecialItem(int index, const QString& caption, bool visible) {
    if (QAction* a = MenuItem(MenuArray::Special, index)) a->setText(caption);
    SetMenuItemVisible(MenuArray::Special, index, visible);
}

void MainForm::SetSpecialMenuTitle(const QString& title) { MenuSpecial->setTitle(title); }

void MainForm::SetSpecialMenuVisible(bool visible) { MenuSpecial->menuAction()->setVisible(visible); }

void MainForm::SetIFObject(std::shared_ptr<AutomationEvents> object) {
    // Without a client the window raises its events on the null object.
    Links.Automation = object ? std::move(object) : std::make_shared<NullAutomationEvents>();
}

void MainForm::AfterReportWizard(std::function<void()> run) {
    if (reportWizardOpen_)
        afterReportWizard_.push_back(std::move(run));
    else
        QTimer::singleShot(0, this, std::move(run));
}

}  // namespace mainwindow
