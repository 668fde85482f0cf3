// A fibre-set engine over its own workspace and a recording shell, fed by a
// scripted many-file source, with synthetic fibres written to a temporary
// folder.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "core/slots/slot_ops.h"
#include "libs/tracestore/tracestore.h"
#include "filesets/core/fiber_set.h"
#include "filesets/core/many_file_source.h"
#include "testsupport/recording_shell.h"
#include "view/core/view_scale.h"
#include "testsupport/fiber_files.h"

namespace testing_filesets {

using ScriptedSource = testsupport::FolderSource;

// A short fibre (about 11.8 km in 3,000 points) with three events; `extra`
// dB more splice loss at the second.
inline testsupport::SynthSpec ShortFibre(double extra = 0.0, std::int32_t pointStep = 392) {
    testsupport::SynthSpec s;
    s.pointStep = pointStep;
    s.pointCount = 3000;
    s.fiberEndKm = 10.0;
    s.events = {{2.0, 0.20, 0.0}, {4.0, 0.30 + extra, -45.0}, {6.5, 0.15, 0.0}};
    return s;
}

class FiberSetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        shell.Scales = &scales;
        ASSERT_TRUE(dir.isValid());
        tracestore::d_ini_commem();
        ws->LangOffset = 20000;
        model::SetUnitFormat(*ws);
        ws->SelState.DispMode[0] = model::ModeMultiFiber;
        ws->SelState.MeasStateNo = model::kMeasStateMultiFiber;
        model::RegisterDisplaySlots(*ws);
        ini.AdjustWidth = 8;
        source.Folder = dir.path();
    }
    void TearDown() override { tracestore::d_ini_commem(); }

    // Writes a fibre file into the folder.
    void Write(const QString& name, const testsupport::SynthSpec& spec, int kind = 5,
               const std::function<void(model::TraceRecord&)>& edit = {}) {
        ASSERT_EQ(testsupport::WriteSyntheticFile(spec, dir.path(), name, kind, edit), 0) << name.toStdString();
    }
    // Opens the named files of the folder as the set.
    void Open(const QStringList& names) {
        source.Names = names;
        source.Labels.clear();
        set.OpenFiles100(source);
    }
    model::TraceRecord& Fiber(int i) { return ws->FiberWaveRec(i); }
    model::TraceRecord& Cur() { return ws->CurWaveRec(); }
    model::MeasStateEntry& State() { return ws->CurMeasState(); }

    QTemporaryDir dir;
    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    model::SettingsBlock ini{};
    testsupport::RecordingShell shell;
    view::ViewScales scales;  // the main view's, which the shell hands out
    ScriptedSource source;
    filesets::FiberSet set{*ws, ini, shell};
};

}  // namespace testing_filesets
