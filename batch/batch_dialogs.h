// The options and batch runs' side of the main window's link: the options
// dialog so far; the batch runs answer as the null link does.
#pragma once

#include <functional>

#include "mainwindow/core/links.h"

namespace model {
class Workspace;
}
namespace ui {
class WindowLook;
}
namespace mainwindow {
class Shell;
}

namespace batch {

class BatchDialogs : public mainwindow::BatchLink {
public:
    BatchDialogs(model::Workspace& ws, const ui::WindowLook& look) : ws_(ws), look_(look) {}
    // The main window, once it exists: the parent of the dialogs, the
    // settings block and the refresh.
    void Attach(mainwindow::Shell& shell) { shell_ = &shell; }
    // The search of every fibre of the multi-fibre set (0 = success).
    std::function<int()> ReSearchAllFiber;

    // The options dialog, modal over the main window.
    void OptionDlg() override;

private:
    model::Workspace& ws_;
    const ui::WindowLook& look_;
    mainwindow::Shell* shell_ = nullptr;
};

}  // namespace batch
