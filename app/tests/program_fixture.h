// The assembled program for window tests, started in a settings folder of
// the case's own.
#pragma once

#include <gtest/gtest.h>

#include "app/running_program.h"
#include "mainwindow/main_form.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"

namespace testing_app {

class ProgramTest : public ::testing::Test, public app::RunningProgram {
protected:
    ProgramTest() {
        testing_qt::EnsureApplication();
        Start();
    }

    // A trace of samples/ opened into a slot.
    void Open(const char* name, int slot) {
        const QString path = QString::fromStdString((testsupport::SamplesDir() / name).string());
        ASSERT_EQ(form->Opening().FileOpen(path, slot), 0) << name;
    }
    void OpenSample() { Open("sid5432__M200_Sample_005_S13.sor", 0); }
    // The multi-fibre mode as the measurement-mode dialog leaves it, with
    // no set read yet.
    void EnterMultiFibreMode() {
        ws->SelState.DispMode[0] = model::ModeMultiFiber;
        form->Traces().AllWaveClear(1);
        ws->SelState.MeasStateNo = model::kMeasStateMultiFiber;
        form->Menus().State().SetMenuState();
    }
};

}  // namespace testing_app
