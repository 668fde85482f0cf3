// Every dialog and floating window the program opens shows all its controls
// whole at each window size in both languages: each menu command is run over
// three open traces, and every window it opens is checked as it shows,
// then closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "app/running_program.h"
#include "mainwindow/auto_result_panel.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/layout_faults.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"

namespace {

using Case = std::tuple<int, const char*>;  // window size, language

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
            QPointer<QWidget> shown(modal);
            Check(*modal);
            if (shown) Close(*shown);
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
            if (w) Close(*w);
        }
    }

    std::set<QString> Checked;
    std::map<QString, std::vector<QString>> Faults;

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
};

class DialogFitTest : public ::testing::TestWithParam<Case> {};

TEST_P(DialogFitTest, EveryWindowShowsAllItsControlsWhole) {
    const auto [size, lang] = GetParam();
    testing_qt::EnsureApplication();
    app::RunningProgram program;
    ASSERT_TRUE(program.WriteSettings(QStringLiteral("Language=%1\nWindowSize=%2\n").arg(lang).arg(size).toUtf8()));
    platform::MsgBoxScript boxes;
    program.Start();
    mainwindow::MainForm& form = *program.form;
    // The commands save and overwrite: they work on copies of the samples.
    QTemporaryDir copies;
    ASSERT_TRUE(copies.isValid());
    for (const auto& [name, slot] : {std::pair{"ql__pair_A_to_B_1550.sor", 0}, std::pair{"ql__pair_B_to_A_1550.sor", 1},
                                     std::pair{"sid5432__M200_Sample_005_S13.sor", 2}}) {
        const QString path = copies.filePath(QLatin1String(name));
        ASSERT_TRUE(QFile::copy(QString::fromStdString((testsupport::SamplesDir() / name).string()), path)) << name;
        ASSERT_EQ(form.FileOpen(path, slot), 0) << name;
    }

    // The main window's results frame: its texts in the frame's own font
    // size, none shrunk to fit.
    {
        const QWidget& results = *form.AutoResults->AutoResult;
        for (const QLabel* l : results.findChildren<QLabel*>())
            EXPECT_EQ(QFontInfo(l->font()).pixelSize(), QFontInfo(results.font()).pixelSize())
                << qPrintable(l->objectName());
    }

    WindowChecker checker(form);
    std::vector<QString> commands;
    for (const auto& [name, routine] : form.Menus.Routines)
        if (!Skipped().count(name)) commands.push_back(name);
    for (const QString& command : commands) {
        SCOPED_TRACE(qPrintable(command));
        if (qEnvironmentVariableIsSet("DIALOG_FIT_TRACE")) std::fprintf(stderr, "command %s\n", qPrintable(command));
        form.Menus.RunMenuRoutine(command);
        checker.AfterCommand();
    }
    EXPECT_GT(checker.Checked.size(), 20u);
    for (const auto& [window, faults] : checker.Faults)
        for (const QString& f : faults) ADD_FAILURE() << qPrintable(window) << ": " << qPrintable(f);
    program.Stop();
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, DialogFitTest,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values("EN", "JA")),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return QStringLiteral("Size%1_%2")
                                 .arg(std::get<0>(info.param))
                                 .arg(QLatin1String(std::get<1>(info.param)))
                                 .toStdString();
                         });

}  // namespace
