// What the main window does for the automation client's object: the Special
// menu and the top menus it sets, the window's state, IFObject and what
// waits for the report wizard's close. The open of a file is the trace
// files' routine; the quit question and the shut-down are the window's own.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/analysis_window_host.h"
#include "mainwindow/core/automation_host.h"
#include "mainwindow/refresh_roles.h"

namespace mainwindow {

struct WindowContext;

// What the automation client's requests run of the window: the quit
// question (false: the window stays) and the shut-down, the window brought
// to the front, and the menus' state in line after the window is enabled
// again.
class AutomationWindowRoutines {
public:
    virtual ~AutomationWindowRoutines() = default;
    virtual bool QueryUnload() = 0;
    virtual void Unload() = 0;
    virtual void BringWindowToFront() = 0;
    virtual void SetMenuState() = 0;
};

// AutomationWindowRoutines over who does them: the window's own routines,
// the analysis windows' host that brings the window to the front, and the
// menus' state.
class AutomationWindowRoutineSet final : public AutomationWindowRoutines {
public:
    AutomationWindowRoutineSet(WindowRoutines& window, AnalysisWindowHost& analysis, MenuState& menus)
        : window_(window), analysis_(analysis), menus_(menus) {}
    bool QueryUnload() override { return window_.QueryUnload(); }
    void Unload() override { window_.Unload(); }
    void BringWindowToFront() override { analysis_.ActivateMainWindow(); }
    void SetMenuState() override { menus_.SetMenuState(); }

private:
    WindowRoutines& window_;
    AnalysisWindowHost& analysis_;
    MenuState& menus_;
};

// The automation's host over the window's context, its routines, the
// trace files' open and the menus' items; it keeps what waits for the
// report wizard's close.
class AutomationHostOverWindow : public AutomationHost, public ReportWizardWatch {
public:
    AutomationHostOverWindow(WindowContext& ctx, AutomationWindowRoutines& window, OpenCommands& opening,
                             MenuItemSwitches& menuItems)
        : ctx_(ctx), window_(window), opening_(opening), menuItems_(menuItems) {}
    void SetSpecialItem(int index, const QString& caption, bool visible) override;
    void SetTopMenuEnabled(int index, bool enabled) override;
    bool TopMenuEnabled(int index) override;
    int FileOpen(const QString& path, int slot) override { return opening_.FileOpen(path, slot); }
    void SetSpecialMenuTitle(const QString& title) override;
    void SetSpecialMenuVisible(bool visible) override;
    void BringWindowToFront() override;
    void SetFormEnabled(bool enabled) override;
    void SetIFObject(std::shared_ptr<AutomationEvents> object) override;
    bool QueryUnload() override;
    void Unload() override;
    bool ReportWizardOpen() override { return reportWizardOpen_; }
    void AfterReportWizard(std::function<void()> run) override;
    // File > Batch > report wizard: opened, and closed (what waited for the
    // close then runs from the event loop); the menu's command tells.
    void ReportWizardOpened() override { reportWizardOpen_ = true; }
    void ReportWizardClosed() override;

private:
    WindowContext& ctx_;
    AutomationWindowRoutines& window_;
    OpenCommands& opening_;
    MenuItemSwitches& menuItems_;

    bool reportWizardOpen_ = false;
    std::vector<std::function<void()>> afterReportWizard_;
};

}  // namespace mainwindow
