// What the main window does for the automation client's object: the Special
// menu and the top menus it sets, the window's state, IFObject and what
// waits for the report wizard's close. The open of a file, the quit
// question and the shut-down are the window's own routines.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "mainwindow/controller_roles.h"
#include "mainwindow/core/automation_host.h"

namespace mainwindow {

struct WindowParts;
class WindowRoutines;
class AnalysisWindowHost;

// A part of MainForm over its parts, its shut-down routines, the trace
// files' open and the window's activation; implemented in
// form_automation_host.cpp.
class FormAutomationHost : public AutomationHost, public ReportWizardWatch {
public:
    FormAutomationHost(WindowParts& parts, WindowRoutines& window, TraceFileCommands& files,
                       AnalysisWindowHost& analysis, MenuCommands& menus)
        : parts_(parts), window_(window), files_(files), analysis_(analysis), menus_(menus) {}
    void SetSpecialItem(int index, const QString& caption, bool visible) override;
    void SetTopMenuEnabled(int index, bool enabled) override;
    bool TopMenuEnabled(int index) override;
    int FileOpen(const QString& path, int slot) override { return files_.FileOpen(path, slot); }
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
    WindowParts& parts_;
    WindowRoutines& window_;
    TraceFileCommands& files_;
    AnalysisWindowHost& analysis_;
    MenuCommands& menus_;

    bool reportWizardOpen_ = false;
    std::vector<std::function<void()>> afterReportWizard_;
};

}  // namespace mainwindow
