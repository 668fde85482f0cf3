// The main window's roles toward printing and the text output as recording
// stand-ins sharing one call log, and a trace view of their own.
#pragma once

#include <QStringList>
#include <memory>

#include "testsupport/recording_trace_output_host.h"
#include "testsupport/recording_window_picture.h"
#include "testsupport/recording_window_roles.h"
#include "testsupport/bare_trace_roles.h"
#include "view/wave_view.h"

namespace testing_print {

struct PrintWindow {
    QStringList Calls;
    view::WaveView View;
    testsupport::RecordingWindowPicture Picture{Calls};
    testsupport::RecordingDialogHost Dialogs{Calls};
    testsupport::RecordingTraceDisplay Display{Calls};
    testsupport::RecordingTraceOutputHost Output{Calls};

    // The view's copy canvas over View and the workspace `ws`.
    view::CopyCanvas& Copy(model::Workspace& ws) {
        if (!roles_) roles_ = std::make_unique<testsupport::BareTraceRoles>(ws, View);
        return roles_->Roles;
    }

private:
    std::unique_ptr<testsupport::BareTraceRoles> roles_;
};

}  // namespace testing_print
