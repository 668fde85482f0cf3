// What the automation client's object sets of the main window: the Special
// menu's items, the top menus, and IFObject, on which the window raises
// the client's events; and what waits for the report wizard's close.
#include "mainwindow/form_automation_host.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <utility>

#include "mainwindow/core/automation_link.h"
#include "mainwindow/core/analysis_window_host.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"

namespace mainwindow {

void FormAutomationHost::SetSpecialItem(int index, const QString& caption, bool visible) {
    if (QAction* a = parts_.MenuItems.Item(MenuArray::Special, index)) {
        a->setText(caption);
        a->setVisible(visible);
    }
}

void FormAutomationHost::SetTopMenuEnabled(int index, bool enabled) {
    if (QAction* a = parts_.MenuItems.Item(MenuArray::Top, index)) a->setEnabled(enabled);
}

bool FormAutomationHost::TopMenuEnabled(int index) {
    const QAction* a = parts_.MenuItems.Item(MenuArray::Top, index);
    return a && a->isEnabled();
}

void FormAutomationHost::SetSpecialMenuTitle(const QString& title) { parts_.MenuItems.MenuSpecial->setTitle(title); }

void FormAutomationHost::SetSpecialMenuVisible(bool visible) {
    parts_.MenuItems.MenuSpecial->menuAction()->setVisible(visible);
}

void FormAutomationHost::BringWindowToFront() { analysis_.ActivateMainWindow(); }

// Enabling the window enables its bar's menus, its child widgets, with it:
// the menu state puts back the ones it disables.
void FormAutomationHost::SetFormEnabled(bool enabled) {
    parts_.Window.setEnabled(enabled);
    if (enabled) menus_.SetMenuState();
}

bool FormAutomationHost::QueryUnload() { return window_.QueryUnload(); }

void FormAutomationHost::Unload() { window_.Unload(); }

void FormAutomationHost::SetIFObject(std::shared_ptr<AutomationEvents> object) {
    // Without a client the window raises its events on the null object.
    parts_.Links.Automation = object ? std::move(object) : std::make_shared<NullAutomationEvents>();
}

void FormAutomationHost::AfterReportWizard(std::function<void()> run) {
    if (reportWizardOpen_)
        afterReportWizard_.push_back(std::move(run));
    else
        QTimer::singleShot(0, &parts_.Window, std::move(run));
}

// What the automation client asked for meanwhile (its release) runs once the
// wizard's handler has returned.
void FormAutomationHost::ReportWizardClosed() {
    reportWizardOpen_ = false;
    for (std::function<void()>& run : std::exchange(afterReportWizard_, {}))
        QTimer::singleShot(0, &parts_.Window, std::move(run));
}

}  // namespace mainwindow
