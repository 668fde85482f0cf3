// A recording stand-in for the main window's automation role: the calls by
// name, in order, into the test's call log; the Special menu's items, the
// top menus' enabled states and the window's state are kept; FileOpen answers by
// OpenFile (3 when unset) and QueryUnload by QuitAnswer.
#pragma once

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "mainwindow/core/automation_host.h"

namespace testsupport {

class RecordingAutomationHost : public mainwindow::AutomationHost {
public:
    explicit RecordingAutomationHost(QStringList& calls) : Calls(calls) {}
    // An item never set has no caption, is shown and enabled.
    void SetSpecialItem(int index, const QString& caption, bool visible) override {
        SpecialCaption[index] = caption;
        SpecialItemVisible[index] = visible;
    }
    bool IsSpecialItemVisible(int index) const {
        const auto it = SpecialItemVisible.find(index);
        return it == SpecialItemVisible.end() || it->second;
    }
    void SetTopMenuEnabled(int index, bool enabled) override { TopEnabled[index] = enabled; }
    bool TopMenuEnabled(int index) override {
        const auto it = TopEnabled.find(index);
        return it == TopEnabled.end() || it->second;
    }
    void SetSpecialMenuTitle(const QString& title) override { SpecialTitle = title; }
    void SetSpecialMenuVisible(bool visible) override { SpecialVisible = visible; }
    int FileOpen(const QString& path, int slot) override {
        Calls << QStringLiteral("FileOpen(%1,%2)").arg(path).arg(slot);
        return OpenFile ? OpenFile(path, slot) : 3;
    }
    void BringWindowToFront() override { Calls << QStringLiteral("BringWindowToFront"); }
    void SetFormEnabled(bool enabled) override { FormEnabled = enabled; }
    void SetIFObject(std::shared_ptr<mainwindow::AutomationEvents> object) override { IFObject = std::move(object); }
    bool QueryUnload() override {
        Calls << QStringLiteral("QueryUnload");
        return QuitAnswer;
    }
    void Unload() override { Calls << QStringLiteral("Unload"); }
    bool ReportWizardOpen() override { return WizardOpen; }
    void AfterReportWizard(std::function<void()> run) override { AfterWizard.push_back(std::move(run)); }

    QStringList& Calls;
    std::map<int, QString> SpecialCaption;
    std::map<int, bool> SpecialItemVisible;
    std::map<int, bool> TopEnabled;
    QString SpecialTitle;
    bool SpecialVisible = false;
    std::function<int(const QString&, int)> OpenFile;
    bool FormEnabled = true;
    std::shared_ptr<mainwindow::AutomationEvents> IFObject;
    bool QuitAnswer = false;
    // The report wizard's state; what waits for its close, which the test runs.
    bool WizardOpen = false;
    std::vector<std::function<void()>> AfterWizard;
};

}  // namespace testsupport
