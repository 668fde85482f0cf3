// The dialog commands over a window's context with the real analysis
// dialogs, on a public trace: the dialogs are answered by script as a user
// would. No main window is built.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/block_info_window.h"
#include "dialogs/modal_dialogs.h"
#include "dialogs/sampling_info_window.h"
#include "mainwindow/analysis_window_host_over_view.h"
#include "mainwindow/dialog_commands.h"
#include "mainwindow/dialog_host_over_window.h"
#include "mainwindow/floating_window_host_over_view.h"
#include "mainwindow/tests/trace_file_scripts.h"
#include "mainwindow/tests/window_context_fixture.h"
#include "mainwindow/trace_opening.h"
#include "mainwindow/trace_saving.h"
#include "model/units.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/trace_view_probe.h"

namespace {

// The analysis dialogs' fibre store where no file set is there: nothing kept.
struct NoFibers : dialogs::FiberStore {
    void StoreFiberData(int) override {}
};

// The dialog commands and the real analysis dialogs over their hosts on the
// context, with a public trace opened as the current one.
class DialogCommandsOverContextTest : public testing_mainwindow::WindowContextTest {
protected:
    void SetUp() override {
        WindowContextTest::SetUp();
        ScriptLinks();
        links->OnGenInfo = [this] { return real->GenInfo(); };
        links->OnInfoDlg = [this] { return real->InfoDlg(); };
        const QString sample = testing_mainwindow::SamplePath("JamesHarrison__example1-noyes-ofl280.sor");
        ASSERT_EQ(opening.FileOpen(QDir(sample).canonicalPath(), 0), 0);
        model::SetUnitFormat(ws);
    }

    mainwindow::TraceSaving saving{ctx};
    testing_mainwindow::RecordedOpening opening{ctx, roles, roles, roles};
    mainwindow::DialogHostOverWindow dialogHost{ctx, saving};
    mainwindow::FloatingWindowHostOverView floatingHost{ctx};
    mainwindow::AnalysisWindowHostOverView analysisHost{ctx, roles};
    NoFibers noFibers;
    std::shared_ptr<dialogs::AnalysisDialogs> real = std::make_shared<dialogs::AnalysisDialogs>(
        ws, settings, look, trace.Windows(), ctx.FloatWins, noFibers, dialogHost, roles, floatingHost, analysisHost);
    mainwindow::DialogCommands commands{ctx, roles, roles, roles};
    std::unique_ptr<dialogs::ModalDialogScript> script;
    platform::MsgBoxScript boxes;
};

// The file's values: 30 ns pulses, 2704 averages over 30 s at 1550 nm,
// taken 30 September 2019 09:27.
TEST_F(DialogCommandsOverContextTest, InformationWindowsShowTheFilesValues) {
    settings.DateFormat = 0;
    int shown = 0;
    script = std::make_unique<dialogs::ModalDialogScript>([&shown](QDialog& d) {
        ++shown;
        auto& g = dynamic_cast<dialogs::GenInfo&>(d);
        g.infoTab->setCurrentIndex(2);
        EXPECT_EQ(g.info[0]->text(), QStringLiteral("30-Sep-2019"));
        EXPECT_EQ(g.info[1]->text(), QStringLiteral(" 09:27"));
        EXPECT_EQ(g.info[3]->text(), QStringLiteral("1550.000 nm"));
        EXPECT_EQ(g.info[5]->text(), QStringLiteral("1"));
        EXPECT_EQ(g.info[6]->text(), QStringLiteral("30ns"));
        // 10,000 points take 100000 x 100 ps: 0.2043 m a point.
        EXPECT_EQ(g.info[7]->text(), QStringLiteral("0.00020km"));
        EXPECT_EQ(g.info[8]->text(), QStringLiteral("30000"));
        g.infoTab->setCurrentIndex(3);
        EXPECT_EQ(g.info[0]->text(), QStringLiteral("1.467500"));
        EXPECT_EQ(g.info[2]->text(), QStringLiteral("2704"));
        g.CmdOK->click();
    });
    commands.Menu_BlockInfo();

    script.reset();
    script = std::make_unique<dialogs::ModalDialogScript>([&shown](QDialog& d) {
        ++shown;
        auto& s = dynamic_cast<dialogs::InfoDlg&>(d);
        EXPECT_EQ(s.InfoLabel[1]->text().left(6), QStringLiteral("1550nm"));
        EXPECT_EQ(s.InfoLabel[3]->text(), QStringLiteral("30ns"));
        EXPECT_EQ(s.InfoLabel[8]->text(), QStringLiteral("2704 times"));
        EXPECT_EQ(s.InfoLabel[9]->text(), QStringLiteral("30 seconds"));
        EXPECT_EQ(s.InfoLabel[11]->text(), QStringLiteral("30-Sep-2019 09:27"));
        s.CmdOk->click();
    });
    commands.Menu_SamplingInfo();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
