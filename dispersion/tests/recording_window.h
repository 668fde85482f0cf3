// The main window's roles toward the dispersion views as recording
// stand-ins sharing one call log, and the link built over them.
#pragma once

#include <QStringList>

#include "dispersion/dispersion_panels.h"
#include "model/settings_block.h"
#include "testsupport/recording_dispersion_layout_host.h"
#include "testsupport/recording_dispersion_view_host.h"
#include "testsupport/recording_window_picture.h"
#include "testsupport/recording_window_roles.h"

namespace testing_dispersion {

struct RecordingWindow {
    // The link over these roles, reading `ini` (the window's own block when
    // none is given).
    dispersion::DispersionPanels Panels(model::Workspace& ws, const model::SettingsBlock* ini = nullptr) {
        return dispersion::DispersionPanels(ws, ini ? *ini : Ini, Display, Dialogs, Layout, Host, Picture);
    }

    QStringList Calls;
    testsupport::RecordingTraceDisplay Display{Calls};
    testsupport::RecordingDialogHost Dialogs{Calls};
    testsupport::RecordingDispersionLayoutHost Layout{Calls};
    testsupport::RecordingDispersionViewHost Host{Calls};
    testsupport::RecordingWindowPicture Picture{Calls};
    model::SettingsBlock Ini{};
};

}  // namespace testing_dispersion
