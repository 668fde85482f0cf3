// What the automation client's object sets of the main window: the Special
// menu's items, the top menus, and IFObject, on which the window raises
// the client's events; and what waits for the report wizard's close.
#include "mainwindow/automation_host_over_window.h"

#include <QMainWindow>
#include <QTimer>
#include <utility>

#include "mainwindow/core/automation_link.h"
#include "mainwindow/window_context.h"

namespace mainwindow {

void AutomationHostOverWindow::SetSpecialItem(int index, const QString& caption, bool visible) {
    menuItems_.SetItemText(MenuArray::Special, index, caption);
    menuItems_.SetItemVisible(MenuArray::Special, index, visible);
}

void AutomationHostOverWindow::SetTopMenuEnabled(int index, bool enabled) {
    menuItems_.SetItemEnabled(MenuArray::Top, index, enabled);
}

bool AutomationHostOverWindow::TopMenuEnabled(int index) { return menuItems_.ItemEnabled(MenuArray::Top, index); }

void AutomationHostOverWindow::SetSpecialMenuTitle(const QString& title) {
    menuItems_.SetMenuTitle(MenuArray::Special, title);
}

void AutomationHostOverWindow::SetSpecialMenuVisible(bool visible) {
    menuItems_.SetMenuVisible(MenuArray::Special, visible);
}

void AutomationHostOverWindow::BringWindowToFront() { window_.BringWindowToFront(); }

// Enabling the window enables its bar's menus, its child widgets, with it:
// the menu state puts back the ones it disables.
void AutomationHostOverWindow::SetFormEnabled(bool enabled) {
    ctx_.Window.setEnabled(enabled);
    if (enabled) window_.SetMenuState();
}

bool AutomationHostOverWindow::QueryUnload() { return window_.QueryUnload(); }

void AutomationHostOverWindow::Unload() { window_.Unload(); }

void AutomationHostOverWindow::SetIFObject(std::shared_ptr<AutomationEvents> object) {
    // Without a client the window raises its events on the null object.
    ctx_.Links.Automation = object ? std::move(object) : std::make_shared<NullAutomationEvents>();
}

void AutomationHostOverWindow::AfterReportWizard(std::function<void()> run) {
    if (reportWizardOpen_)
        afterReportWizard_.push_back(std::move(run));
    else
        QTimer::singleShot(0, &ctx_.Window, std::move(run));
}

// What the automation client asked for meanwhile (its release) runs once the
// wizard's handler has returned.
void AutomationHostOverWindow::ReportWizardClosed() {
    reportWizardOpen_ = false;
    for (std::function<void()>& run : std::exchange(afterReportWizard_, {}))
        QTimer::singleShot(0, &ctx_.Window, std::move(run));
}

}  // namespace mainwindow
