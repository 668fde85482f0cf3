// Every dialog and floating window the program opens shows all its controls
// whole at each window size in both languages: in each scene (three open
// traces, the both-ends pair, a multi-fibre set, the dispersion set) each
// menu command is run, and every window it opens is checked as it shows,
// then closed; a scene answers the windows that lead on to others (the
// batch runs, the mode choice, the limits) as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "app/running_program.h"
#include "app/tests/batch_pages.h"
#include "dialogs/trace_pair_choice.h"
#include "dialogs/meas_mode_dialog.h"
#include "filesets/event_limits_dialog.h"
#include "filesets/many_file_open_window.h"
#include "filesets/out_of_limit_list.h"
#include "filesets/file_set_panels.h"
#include "filesets/limit_dlg.h"
#include "platform/widgets/multi_select_list.h"
#include "testsupport/fiber_files.h"
#include "mainwindow/auto_result_panel.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/layout_faults.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"

namespace {

using Case = std::tuple<const char*, int, const char*>;  // scene, window size, language

// A scene's answer to a window it leads on from: true when it acts (later,
// from the event loop), false to have the window closed.
using Answer = std::function<bool(QWidget&)>;

// The menu commands that change nothing a later command needs: every other
// one opens its dialogs or windows.
const std::set<QString>& Skipped() {
    static const std::set<QString> skipped = {
        QStringLiteral("Menu_Exit"),    QStringLiteral("Menu_Size(0)"), QStringLiteral("Menu_Size(1)"),
        QStringLiteral("Menu_Size(2)"), QStringLiteral("CloseWave"),    QStringLiteral("CloseWave(Tab)"),
        QStringLiteral("Menu_Clear"),   QStringLiteral("DisableTab"),
    };
    return skipped;
}

// Checks each window as it shows: a modal one from a timer while it runs
// (then it is closed, so that the command goes on), a floating one after the
// command. Faults are kept by window.
class WindowChecker {
public:
    explicit WindowChecker(QWidget& main) : main_(main) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (busy_ || !modal || modal == &main_) return;
            if (modal == answering_) return;
            QPointer<QWidget> shown(modal);
            Check(*modal);
            if (shown) Settle(*shown);
        });
        timer_.start();
    }

    void AfterCommand() {
        // A check lets events run: a window may go while others wait.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
        for (const QPointer<QWidget>& w : windows) {
            if (!w || w == &main_ || !w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
                continue;
            Check(*w);
            if (w) Settle(*w);
        }
        answered_.clear();
    }

    // The answer for the windows of the next commands.
    Answer Answers;

    std::set<QString> Checked;
    std::map<QString, std::vector<QString>> Faults;

    // Checks the shown panels of the main window: its frames named "...Host".
    void CheckPanels(QWidget& main, const QString& scene) {
        for (QWidget* host : main.findChildren<QWidget*>()) {
            if (!host->objectName().endsWith(QLatin1String("Host")) || !host->isVisibleTo(&main)) continue;
            const QString name = scene + QLatin1Char(' ') + host->objectName();
            Checked.insert(name);
            for (const QString& f : testing_qt::LayoutFaults(*host)) Faults[name].push_back(f);
        }
    }

private:
    // Hands the window to the scene's answer once a command (its action
    // queued, so that the windows it opens are checked in turn), else closes
    // it.
    void Settle(QWidget& w) {
        const QString name = w.objectName() + w.windowTitle();
        if (Answers && !answered_.count(name) && Answers(w)) {
            answered_.insert(name);
            answering_ = &w;
            return;
        }
        Close(w);
    }

public:
    // Runs the answer's action from the event loop, outside the check.
    void Later(const std::function<void()>& act) {
        QTimer::singleShot(0, [this, act] {
            answering_ = nullptr;
            act();
        });
    }

private:
    // Closes as the title bar's close box would; a dialog that refuses is
    // ended as cancelled.
    static void Close(QWidget& w) {
        w.close();
        if (!w.isVisible()) return;
        if (auto* d = qobject_cast<QDialog*>(&w))
            d->done(QDialog::Rejected);
        else
            w.hide();
    }

    // The check lets events run, so the timer fires inside it: that check
    // waits for this one.
    void Check(QWidget& w) {
        busy_ = true;
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        const QString name = w.objectName() + QStringLiteral(" \"") + w.windowTitle() + QLatin1Char('"');
        Checked.insert(name);
        if (qEnvironmentVariableIsSet("DIALOG_FIT_TRACE")) std::fprintf(stderr, "  window %s\n", qPrintable(name));
        for (const QString& f : testing_qt::LayoutFaultsOnEveryPage(w)) {
            std::vector<QString>& list = Faults[name];
            if (std::find(list.begin(), list.end(), f) == list.end()) list.push_back(f);
        }
        busy_ = false;
    }

    QWidget& main_;
    QTimer timer_;
    bool busy_ = false;
    QPointer<QWidget> answering_;
    std::set<QString> answered_;
};

// What a scene works with: the started program over copies of the samples.
struct Stage {
    app::RunningProgram& Program;
    mainwindow::MainForm& Form;
    WindowChecker& Checker;
    QTemporaryDir& Copies;
};

// The batch runs as a user answers them: OK in the print dialog, the first
// trace copy in the batch list, the runner started, No at the print check.
Answer BatchAnswers(Stage& s) {
    return [&s](QWidget& w) {
        auto* d = qobject_cast<QDialog*>(&w);
        if (!d || (!w.inherits("print::PrintDlg") && !w.inherits("batch::ContiDlg") && !w.inherits("batch::BpDlg") &&
                   !w.inherits("print::WvBrkChk")))
            return false;
        QPointer<QDialog> dialog(d);
        const QString entry = s.Copies.filePath(QStringLiteral("ql__pair_A_to_B_1550.sor"));
        s.Checker.Later([dialog, entry] {
            if (dialog) testing_app::AnswerBatchPrint(*dialog, {entry});
        });
        return true;
    };
}

// Measurement Mode answered: option `mode` of the mode frame and `wave` of
// the waveform frame, OK; in the pair choice, the first two traces.
Answer ModeAnswers(Stage& s, int mode, int wave) {
    return [&s, mode, wave](QWidget& w) {
        if (auto* d = qobject_cast<dialogs::SelectDlg*>(&w)) {
            QPointer<dialogs::SelectDlg> dialog(d);
            s.Checker.Later([dialog, mode, wave] {
                if (!dialog) return;
                dialog->OptMode[static_cast<std::size_t>(mode)]->click();
                if (dialog->OptWave[static_cast<std::size_t>(wave)]->isEnabled())
                    dialog->OptWave[static_cast<std::size_t>(wave)]->click();
                dialog->CmdOk->click();
            });
            return true;
        }
        if (auto* d = qobject_cast<dialogs::SelWave*>(&w)) {
            QPointer<dialogs::SelWave> dialog(d);
            s.Checker.Later([dialog] {
                if (!dialog) return;
                dialog->ChkWave[0]->click();
                dialog->ChkWave[1]->click();
                dialog->CmdOk->click();
            });
            return true;
        }
        return false;
    };
}

// Runs every menu command but those that end or clear the scene.
void RunEveryCommand(Stage& s) {
    std::vector<QString> commands;
    for (const QString& name : s.Form.Menus().RoutineNames())
        if (!Skipped().count(name)) commands.push_back(name);
    for (const QString& command : commands) {
        SCOPED_TRACE(qPrintable(command));
        if (qEnvironmentVariableIsSet("DIALOG_FIT_TRACE")) std::fprintf(stderr, "command %s\n", qPrintable(command));
        s.Checker.Answers = command.startsWith(QLatin1String("Menu_Batch")) ? BatchAnswers(s) : Answer();
        s.Form.Menus().RunMenuRoutine(command);
        s.Checker.AfterCommand();
    }
    s.Checker.Answers = {};
}

void OpenCopies(Stage& s, std::initializer_list<const char*> names) {
    int slot = 0;
    for (const char* name : names) {
        const QString path = s.Copies.filePath(QLatin1String(name));
        ASSERT_TRUE(QFile::exists(path) ||
                    QFile::copy(QString::fromStdString((testsupport::SamplesDir() / name).string()), path))
            << name;
        ASSERT_EQ(s.Form.Opening().FileOpen(path, slot++), 0) << name;
    }
}

void ThreeTraces(Stage& s) {
    OpenCopies(s, {"ql__pair_A_to_B_1550.sor", "ql__pair_B_to_A_1550.sor", "sid5432__M200_Sample_005_S13.sor"});
    // The main window's results frame: its texts in the frame's own font
    // size, none shrunk to fit.
    const QWidget& results = *s.Form.Panels().AutoResults()->AutoResult;
    for (const QLabel* l : results.findChildren<QLabel*>())
        EXPECT_EQ(QFontInfo(l->font()).pixelSize(), QFontInfo(results.font()).pixelSize())
            << qPrintable(l->objectName());
    RunEveryCommand(s);
}

// Measurement Mode > Both Ends Trace over three traces: the pair choice.
void BothEnds(Stage& s) {
    OpenCopies(s, {"ql__pair_A_to_B_1550.sor", "ql__pair_B_to_A_1550.sor", "sid5432__M200_Sample_005_S13.sor"});
    s.Checker.Answers = ModeAnswers(s, 0, 1);
    s.Form.Menus().RunMenuRoutine(QStringLiteral("Menu_MeasMode"));
    s.Checker.AfterCommand();
    EXPECT_TRUE(std::any_of(s.Checker.Checked.begin(), s.Checker.Checked.end(),
                            [](const QString& n) { return n.startsWith(QLatin1String("SelWave")); }));
    EXPECT_EQ(s.Program.ws->SelState.DispMode[0], model::ModeBothEnds);
    RunEveryCommand(s);
}

// A set of fibres with long names, read through Measurement Mode >
// Multi-Fibre and File > Open's many-file window; then the limits as a user
// sets them (the limit value dialog, the pass/fail limits, the out-of-limit
// window) and every command.
void MultiFibre(Stage& s) {
    QStringList names;
    for (int i = 0; i < 6; ++i) {
        testsupport::SynthSpec spec;
        spec.pointStep = 196;
        spec.pointCount = 4000;
        spec.fiberEndKm = 6.0;
        spec.attenDbPerKm = 0.1 + 0.05 * i;
        spec.events = {{2.0, i % 2 ? 0.45 : 0.15, 0.0}, {4.0, 0.2, -45.0}};
        const QString name =
            QStringLiteral("North_Route_Cable_Section_%1_Core_1550nm.sor").arg(i + 1, 2, 10, QLatin1Char('0'));
        ASSERT_EQ(testsupport::WriteSyntheticFile(spec, s.Copies.path(), name), 0);
        names << name;
    }
    s.Checker.Answers = ModeAnswers(s, 1, 0);
    s.Form.Menus().RunMenuRoutine(QStringLiteral("Menu_MeasMode"));
    s.Checker.AfterCommand();
    ASSERT_EQ(s.Program.ws->SelState.DispMode[0], model::ModeMultiFiber);
    s.Checker.Answers = [&s](QWidget& w) {
        auto* d = qobject_cast<filesets::E_OPEN*>(&w);
        if (!d) return false;
        QPointer<filesets::E_OPEN> open(d);
        s.Checker.Later([open, &s] {
            if (!open) return;
            // The folder typed and opened with OK, then every file chosen.
            open->DirText->setFocus();
            open->DirText->setText(s.Copies.path());
            open->CmdOk_Click();
            open->FileList->setFocus();
            for (int i = 0; i < open->FileList->ListCount(); ++i) open->FileList->SetSelected(i, true);
            open->CmdOk_Click();
        });
        return true;
    };
    s.Form.Menus().RunMenuRoutine(QStringLiteral("Menu_Open"));
    s.Checker.AfterCommand();
    ASSERT_EQ(s.Program.ws->FiberNum, 6);
    s.Checker.CheckPanels(s.Form, QStringLiteral("multi-fibre"));

    filesets::FileSetPanels& sets = *s.Program.parts->FileSets;
    // The loss limits, then every splice loss against 0.3 dB, then the
    // out-of-limit window.
    s.Checker.Answers = [&s](QWidget& w) {
        QPointer<QWidget> win(&w);
        if (dynamic_cast<filesets::LimitDlg*>(&w)) {
            s.Checker.Later([win] {
                auto* d = dynamic_cast<filesets::LimitDlg*>(win.data());
                if (!d) return;
                d->Value[0]->setText(QStringLiteral("1"));
                d->Check[0]->setChecked(true);
                d->CmdOK->click();
            });
            return true;
        }
        if (dynamic_cast<filesets::EventLimitsDialog*>(&w)) {
            s.Checker.Later([win] {
                auto* d = dynamic_cast<filesets::EventLimitsDialog*>(win.data());
                if (!d) return;
                d->Value[1]->setText(QStringLiteral("0.3"));
                d->Check[1]->setChecked(true);
                d->CmdOK->click();
            });
            return true;
        }
        return false;
    };
    sets.LimitLabelClick(1, 1, 0, 0.0f, 0.0f);
    s.Checker.AfterCommand();
    sets.Panel()->SetLimit->click();
    s.Checker.AfterCommand();
    sets.Panel()->ShowResult->click();
    s.Checker.AfterCommand();
    s.Checker.CheckPanels(s.Form, QStringLiteral("multi-fibre limits"));
    for (const char* window : {"LimitDlg", "AutoLimit", "ErrorDlg"})
        EXPECT_TRUE(std::any_of(s.Checker.Checked.begin(), s.Checker.Checked.end(), [window](const QString& n) {
            return n.startsWith(QLatin1String(window));
        })) << window;
    RunEveryCommand(s);
}

// The dispersion set: its fibre-end view, each graph view, and every
// command in each.
void Dispersion(Stage& s) {
    OpenCopies(s, {"ql__dispersion.cdm"});
    s.Checker.CheckPanels(s.Form, QStringLiteral("fibre-end view"));
    RunEveryCommand(s);
    for (int graph = 0; graph < 3; ++graph) {
        s.Form.Menus().RunMenuRoutine(QStringLiteral("BackToOTDRScreen"));
        auto* show = s.Form.findChild<QPushButton*>(QStringLiteral("CmdCD(%1)").arg(graph));
        ASSERT_TRUE(show);
        show->click();
        s.Checker.AfterCommand();
        s.Checker.CheckPanels(s.Form, QStringLiteral("graph %1 view").arg(graph + 1));
    }
    RunEveryCommand(s);
}

const std::map<std::string, std::function<void(Stage&)>>& Scenes() {
    static const std::map<std::string, std::function<void(Stage&)>> scenes = {
        {"Traces", ThreeTraces}, {"BothEnds", BothEnds}, {"MultiFibre", MultiFibre}, {"Dispersion", Dispersion}};
    return scenes;
}

class DialogFitTest : public ::testing::TestWithParam<Case> {};

// A home folder with a long path, whatever the machine's is: the windows
// that open there (the batch file selection) show it at every size.
class LongHome {
public:
    LongHome() : saved_(qgetenv("HOME")) {
        const QString home = dir_.filePath(QStringLiteral("home_of_a_user_with_a_long_name/measurements_2024"));
        EXPECT_TRUE(QDir().mkpath(home));
        qputenv("HOME", home.toUtf8());
    }
    ~LongHome() { qputenv("HOME", saved_); }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

TEST_P(DialogFitTest, EveryWindowShowsAllItsControlsWhole) {
    const auto [scene, size, lang] = GetParam();
    testing_qt::EnsureApplication();
    const LongHome home;
    ASSERT_GT(QDir::homePath().size(), 60);
    app::RunningProgram program;
    ASSERT_TRUE(program.WriteSettings(QStringLiteral("Language=%1\nWindowSize=%2\n").arg(lang).arg(size).toUtf8()));
    platform::MsgBoxScript boxes;
    program.Start();
    // The commands save and overwrite: they work on copies of the samples.
    QTemporaryDir copies;
    ASSERT_TRUE(copies.isValid());
    WindowChecker checker(*program.form);
    Stage stage{program, *program.form, checker, copies};
    Scenes().at(scene)(stage);
    EXPECT_GT(checker.Checked.size(), 10u);
    for (const auto& [window, faults] : checker.Faults)
        for (const QString& f : faults) ADD_FAILURE() << qPrintable(window) << ": " << qPrintable(f);
    program.Stop();
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, DialogFitTest,
                         ::testing::Combine(::testing::Values("Traces", "BothEnds", "MultiFibre", "Dispersion"),
                                            ::testing::Values(0, 1, 2), ::testing::Values("EN", "JA")),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return QStringLiteral("%1_Size%2_%3")
                                 .arg(QLatin1String(std::get<0>(info.param)))
                                 .arg(std::get<1>(info.param))
                                 .arg(QLatin1String(std::get<2>(info.param)))
                                 .toStdString();
                         });

}  // namespace
