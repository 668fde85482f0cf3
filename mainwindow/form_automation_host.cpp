// What the automation client's object sets of the main window: the Special
// menu's items, the top menus, and IFObject, on which the window raises
// the client's events; and what waits for the report wizard's close.
#include "mainwindow/form_automation_host.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <utility>

#include "mainwindow/core/automation_link.h"
#include "mainwindow/main_form.h"

namespace mainwindow {

MainForm& FormAutomationHost::Form() { return static_cast<MainForm&>(*this); }

void FormAutomationHost::SetSpecialItem(int index, const QString& caption, bool visible) {
    if (QAction* a = Form().Menus().MenuItem(MenuArray::Special, index)) a->setText(caption);
    Form().SetMenuItemVisible(MenuArray::Special, index, visible);
}

void FormAutomationHost::SetTopMenuEnabled(int index, bool enabled) {
    Form().SetMenuItemEnabled(MenuArray::Top, index, enabled);
}

bool FormAutomationHost::TopMenuEnabled(int index) { return Form().MenuItemEnabled(MenuArray::Top, index); }

void FormAutomationHost::SetSpecialMenuTitle(const QString& title) {
    Form().Parts().MenuItems.MenuSpecial->setTitle(title);
}

void FormAutomationHost::SetSpecialMenuVisible(bool visible) {
    Form().Parts().MenuItems.MenuSpecial->menuAction()->setVisible(visible);
}

void FormAutomationHost::BringWindowToFront() { Form().ActivateMainWindow(); }

void FormAutomationHost::SetFormEnabled(bool enabled) { Form().setEnabled(enabled); }

void FormAutomationHost::SetIFObject(std::shared_ptr<AutomationEvents> object) {
    // Without a client the window raises its events on the null object.
    Form().Parts().Links.Automation = object ? std::move(object) : std::make_shared<NullAutomationEvents>();
}

void FormAutomationHost::AfterReportWizard(std::function<void()> run) {
    if (reportWizardOpen_)
        afterReportWizard_.push_back(std::move(run));
    else
        QTimer::singleShot(0, &Form(), std::move(run));
}

// What the automation client asked for meanwhile (its release) runs once the
// wizard's handler has returned.
void FormAutomationHost::ReportWizardClosed() {
    reportWizardOpen_ = false;
    for (std::function<void()>& run : std::exchange(afterReportWizard_, {}))
        QTimer::singleShot(0, &Form(), std::move(run));
}

}  // namespace mainwindow
