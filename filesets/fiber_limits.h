// The limit handlers of the multi-fibre panel: the out-of-limit file list
// (SetErrorFile and its clicks, the ErrorON ribbon), the limit labels with
// the panel limit's dialog and text, the fibre list Files100, the loss
// method label, Set Limit (the per-event limits) and Show Result (the
// out-of-limit window).
#pragma once

#include <QObject>
#include <functional>

#include "filesets/core/panel_limit.h"

namespace model {
class Workspace;
}
namespace ui {
class WindowLook;
}
namespace mainwindow {
class Shell;
struct MainSettingsState;
}  // namespace mainwindow

namespace filesets {

class FiberSet;
class MultiFiberPanel;

class FiberLimits : public QObject {
public:
    // Connects the panel's controls; setCurrentFiber is the link's fibre
    // switch, which keeps the out-of-limit list's selection.
    FiberLimits(MultiFiberPanel& panel, FiberSet& fibers, model::Workspace& ws, mainwindow::MainSettingsState& settings,
                const ui::WindowLook& look, mainwindow::Shell& shell, std::function<void(int)> setCurrentFiber);

    // Rebuilds ErrorFile from the current results and the panel limit.
    void SetErrorFile();
    // A mouse release over limit(index): button 1 left, 2 right, 4 middle.
    void LimitLabelClick(int index, int button, int shift, float x, float y);
    void ErrorFile_Click();
    void Files100_Click(int listIndex);
    void ErrorON_MouseUp(int button);
    void SetLimit_Click();
    void ShowResult_Click();
    // A line of the out-of-limit window: its fibre made current, its event
    // row selected and the item option of its code chosen.
    void ShowOutOfLimit(int fiber, const QString& code);

    // The panel limit in effect (LimitItem with the set's limit words).
    PanelLimit CurrentLimit() const;

private:
    void SelectOptItem(int index);
    void RefreshEventList();

    MultiFiberPanel& panel_;
    FiberSet& fibers_;
    model::Workspace& ws_;
    mainwindow::MainSettingsState& settings_;
    const ui::WindowLook& look_;
    mainwindow::Shell& shell_;
    std::function<void(int)> setCurrentFiber_;
};

}  // namespace filesets
