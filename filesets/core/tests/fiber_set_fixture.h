// A fibre-set engine over its own workspace and recording stand-ins of the
// main window's roles (one call log), fed by a scripted many-file source,
// with synthetic fibres written to a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "libs/tracestore/tracestore.h"
#include "filesets/core/fiber_set.h"
#include "filesets/core/many_file_source.h"
#include "filesets/core/set_saver.h"
#include "testsupport/recording_fiber_set.h"
#include "testsupport/recording_multi_fiber_view.h"
#include "testsupport/recording_window_roles.h"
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

// The save loop's services as a test scripts them; one not set answers as
// a run without windows: no file exists, No to the question, no stop, and
// the write fails.
struct ScriptedSaveIo : filesets::SaveSetIo {
    int AskOverwrite(const QString& path) override { return Ask ? Ask(path) : filesets::kOverwriteNo; }
    void ShowProgress(const QString&) override {}
    void ShowFile(const QString&, const QString&) override {}
    bool ProcessEvents() override { return Events && Events(); }
    int FileExist(const QString& path) override { return Exists ? Exists(path) : 0; }
    int Write(model::TraceRecord& rec, int kind) override { return WriteFile ? WriteFile(rec, kind) : -1; }
    void Message(const QString&) override {}

    std::function<int(const QString&)> Ask;
    std::function<bool()> Events;
    std::function<int(const QString&)> Exists;
    std::function<int(model::TraceRecord&, int)> WriteFile;
};

class FiberSetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        multiView.Ws = ws.get();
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
    QStringList calls;
    testsupport::RecordingMultiFiberView multiView{calls};
    testsupport::RecordingTraceDisplay display{calls};
    testsupport::RecordingDialogHost dialogs{calls};
    testsupport::CountingOutOfLimitFiles errorFiles;
    ScriptedSource source;
    filesets::FiberSet set{*ws, ini, multiView, display, errorFiles};
};

}  // namespace testing_filesets
