// The main window's roles the batch side is given, as recording stand-ins
// sharing one call log.
#pragma once

#include <QStringList>

#include "batch/batch_dialogs.h"
#include "testsupport/recording_analysis_window_host.h"
#include "testsupport/recording_multi_fiber_view.h"
#include "testsupport/recording_trace_output_host.h"
#include "testsupport/recording_window_picture.h"
#include "testsupport/recording_window_roles.h"

namespace batchtest {

struct BatchWindowRoles {
    batch::BatchWindow Window() { return {display, dialogHost, fiberView, textOutput, analysis, picture}; }

    QStringList calls;
    testsupport::RecordingTraceDisplay display{calls};
    testsupport::RecordingDialogHost dialogHost{calls};
    testsupport::RecordingMultiFiberView fiberView{calls};
    testsupport::RecordingTraceOutputHost textOutput{calls};
    testsupport::RecordingAnalysisWindowHost analysis{calls};
    testsupport::RecordingWindowPicture picture{calls};
};

}  // namespace batchtest
