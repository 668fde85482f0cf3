// The main window in the roles the file sets' link and the multi-fibre
// panel's handlers work with: the workspace and settings, the look of the
// windows they show, the trace refreshes, the dialogs' owner and the
// multi-fibre view.
#pragma once

#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

namespace mainwindow {
class DialogHost;
class MultiFiberView;
class TraceDisplay;
struct MainSettingsState;
}  // namespace mainwindow

namespace filesets {

struct SetWindowParts {
    model::Workspace& Ws;
    mainwindow::MainSettingsState& Settings;
    const ui::WindowLook& Look;
    mainwindow::TraceDisplay& Display;
    mainwindow::DialogHost& Dialogs;
    mainwindow::MultiFiberView& View;
};

}  // namespace filesets
