// What the automation client's object sets of the main window: the Special
// menu's captions and visibility, and IFObject, on which the window raises
// the client's events; and what waits for the report wizard's close.
#include <QAction>
#include <QMenu>
#include <QTimer>

#include "mainwindow/core/automation_link.h"
#include "mainwindow/main_form.h"

namespace mainwindow {

void MainForm::SetMenuItemCaption(MenuArray menu, int index, const QString& text) {
    if (QAction* a = MenuItem(menu, index)) a->setText(text);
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
