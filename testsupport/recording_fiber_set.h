// A multi-fibre set over recording stand-ins of the window's roles, for the
// tests and benchmarks that drive the set without a window.
#pragma once

#include <QStringList>

#include "filesets/core/fiber_set.h"
#include "testsupport/recording_multi_fiber_view.h"
#include "testsupport/recording_window_roles.h"

namespace testsupport {

// Counts the rebuilds of the out-of-limit list.
struct CountingOutOfLimitFiles : filesets::OutOfLimitFiles {
    void SetErrorFile() override { ++Runs; }
    int Runs = 0;
};

struct RecordedFiberSet {
    RecordedFiberSet(model::Workspace& ws, model::SettingsBlock& ini) : set(ws, ini, view, display, errorFiles) {}
    QStringList calls;
    RecordingMultiFiberView view{calls};
    RecordingTraceDisplay display{calls};
    CountingOutOfLimitFiles errorFiles;
    filesets::FiberSet set;
};

}  // namespace testsupport
