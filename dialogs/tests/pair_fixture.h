// A workspace with synthetic traces registered with the data library, the
// window's recording roles in place of the main window, and the dialogs' link whose
// difference computation a test may replace.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>

#include "slots/slot_ops.h"
#include "dialogs/analysis_dialogs.h"
#include "libs/tracestore/tracestore.h"
#include "dialogs/tests/window_roles.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "testsupport/qt_app.h"
#include "testsupport/synthetic_trace.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"
#include "view/wave_view.h"

namespace testing_dialogs {

using testing_qt::WithApplication;

// The analysis library's difference unless a test answers in its place.
class ScriptedDialogs : public dialogs::AnalysisDialogs {
public:
    using AnalysisDialogs::AnalysisDialogs;
    // While this is empty the call goes to the real library; Calls goes up either way, so a test
    // can count attempts without scripting an answer.
    std::function<int(int, int, int)> OnWaveCompExe;
    int Calls = 0;
    int WaveCompExe(int a, int b, int out) override {
        ++Calls;
        return OnWaveCompExe ? OnWaveCompExe(a, b, out) : AnalysisDialogs::WaveCompExe(a, b, out);
    }
};

// The application is a base, so it is built before the QWidget member `main` and outlives it; Qt
// needs it in place before a widget is made.
class PairFixture : public ::testing::Test, private WithApplication {
protected:
    static constexpr std::uint32_t kBack = 0x000000;   // PicColor(0)
    static constexpr std::uint32_t kTrace = 0x00FFFF;  // PicColor(1): yellow

    PairFixture() {
        tracestore::d_ini_commem();
        model::RegisterDisplaySlots(ws);
        ws.LangOffset = 20000;
        ws.Units.DistUnit = 0;
        ws.Units.LevelResolution = 1;
        model::SetUnitFormat(ws);
        ws.Colors.PicColor = {kBack, kTrace};
        ws.Colors.MarkerLineColor = {0x0000FF, 0x00FF00};
        // -1 means no trace chosen. Slot 0 is a valid choice, so a zero here would make the pair
        // choice open with a box already checked.
        ws.SelState.DiffWaveNo1 = ws.SelState.DiffWaveNo2 = -1;
        main.setGeometry(10, 10, 600, 400);
        roles.host.Parent = &main;
    }
    ~PairFixture() override {
        // The windows go while the workspace, the roles and the link still exist, since members
        // are destroyed after this body. An entry whose window is already gone yields null, which
        // delete accepts.
        for (ui::FloatingWindowEntry& e : registry.Entries) delete e.Window.data();
        delete link.SelWave.data();
        tracestore::d_ini_commem();
    }

    // A 5 km trace of 3,000 points in slot `slot`, loaded.
    static testsupport::SynthSpec Fibre(int wavelength = 1550, double startLevelDb = 40.0) {
        testsupport::SynthSpec s;
        s.pointCount = 3000;
        s.fiberEndKm = 0;
        s.wavelength = wavelength;
        s.startLevelDb = startLevelDb;
        return s;
    }
    // Call once per slot: WaveCount goes up on every call, even for a slot already filled. Without
    // a name, slot 3 gets "trace3.sor".
    void Load(int slot, const testsupport::SynthSpec& spec, const QString& name = QString()) {
        model::TraceSlot& t = ws.Wave(slot);
        testsupport::BuildSyntheticTrace(spec, t);
        t.Rec.FileKind = 2;
        model::StrToByte(name.isEmpty() ? QStringLiteral("trace%1.sor").arg(slot) : name, t.Rec.FileName);
        // -1 is the value the pair choice tests for; with another value the slot's box stays
        // disabled.
        ws.MeasState[static_cast<std::size_t>(slot)].Loaded = -1;
        ++ws.SelState.WaveCount;
    }

    // The order of these members matters: the references bind into `roles`, and `link`, built
    // last, takes the workspace, look and roles above it.
    model::Workspace ws;
    ui::WindowLook look;
    QWidget main;
    testing_dialogs::WindowRoles roles;
    ui::FloatingWindows& registry = roles.registry;
    view::WaveView& view = roles.view;
    model::SettingsBlock& ini = roles.settings.IniData;
    ScriptedDialogs link = testing_dialogs::MakeLink<ScriptedDialogs>(ws, look, roles);
};

}  // namespace testing_dialogs
