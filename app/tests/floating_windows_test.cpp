// The floating windows in the assembled program: closing them all at once,
// the placement kept from one run to the next, the refresh rules of the
// full waveform window, the pan of the main view from it, and the top layer
// around a modal dialog.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <functional>
#include <utility>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>

#include "app/assembly.h"
#include "dialogs/analysis_dialogs.h"
#include "dialogs/full_wave.h"
#include "libs/tracedialogs/dialog_runner.h"
#include "libs/tracedialogs/open_dialog.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/instance_lock.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "model/workspace.h"
#include "platform/widgets/picture_box.h"
#include "app/tests/program_fixture.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"
#include "ui/window_look.h"
#include "testsupport/trace_view_probe.h"

namespace {

// A stand-in of a floating window not built yet: its unload stores its
// left into a settings field and notes the order of the closes.
class StandIn : public QWidget {
public:
    StandIn(QString name, QStringList& log, std::int32_t* field) : name_(std::move(name)), log_(log), field_(field) {}

protected:
    // Runs for each close the window receives. It writes a fixed mark instead of a real position,
    // so a test can tell that this field was written by this close and not left at an earlier
    // value.
    void closeEvent(QCloseEvent* e) override {
        if (field_) *field_ = 4321;
        log_ << name_;
        // Accepting lets Qt carry the close through and hide the window.
        e->accept();
    }

private:
    QString name_;
    QStringList& log_;
    std::int32_t* field_;
};

// Notes the close of the real window in the same log.
class CloseLog : public QObject {
public:
    CloseLog(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}
    // Returning false passes the event on, so the real window's own close handling still runs and
    // stores its placement. Returning true would swallow the close.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close) log_ << name_;
        return false;
    }

private:
    QString name_;
    QStringList& log_;
};

// Reports whether the window is on top while the dialog shows.
class DialogProbe : public dialogs::AnalysisDialogs {
public:
    using AnalysisDialogs::AnalysisDialogs;
    // May stay empty, in which case the dialog only reports that it was cancelled.
    std::function<void()> OnGenPara;
    // Stands in for the modal dialog: the callback runs at the moment the real one would be on
    // screen, and the cancelled result ends the command without any input.
    model::DlgResult GenPara() override {
        if (OnGenPara) OnGenPara();
        return model::DlgCancelled;
    }
};

class FloatingWindowsTest : public testing_app::ProgramTest {
protected:
    // Gives null when the entry holds no window or one of another type, so tests check it before
    // use.
    dialogs::FullWave* Full() {
        return qobject_cast<dialogs::FullWave*>(form->Context().FloatWins[ui::kFullWave].Window.data());
    }
    // Pixels of the overview that are not its grey background: the grid's
    // dots and the trace.
    int DrawnPixels() const {
        // Reads the live image through the probe, so a count taken after a redraw reflects that
        // redraw.
        const QImage& img = view::Probe(*form->Context().Trace).View().FullWave.Image;
        int n = 0;
        // The grey is compared as opaque ARGB. An image filled with white therefore counts in
        // full: 200 by 100 pixels would give 20000, and a real redraw brings the number down by
        // restoring the grey.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != 0xFFC0C0C0;
        return n;
    }
};

TEST_F(FloatingWindowsTest, UnloadAllClosesNothingWhenNoneIsOpen) {
    QStringList log;
    StandIn diff(QStringLiteral("diff"), log, nullptr);
    form->Context().FloatWins[ui::kDiffWave] = {&diff, 0};
    form->FloatingWindows().ChildWinUnloadAll();
    EXPECT_TRUE(log.isEmpty());
    // A width still at 0 shows that no placement was stored for the full waveform window either.
    EXPECT_EQ(settings->IniData.FullWaveWidth, 0);
}

// File > Open that leaves no trace loaded closes the information windows,
// as closing the last trace does.
TEST_F(FloatingWindowsTest, AnOpenThatLeavesNoTraceClosesThem) {
    OpenSample();
    form->FloatingCmds().Menu_FullWave();
    ASSERT_NE(Full(), nullptr);
    ASSERT_EQ(form->Context().FloatWins[ui::kFullWave].ShownFlag, 1);
    // Takes the place of the user: every file name is emptied and the dialog is accepted, so the
    // command goes on with nothing to load.
    tracedialogs::SetDialogRunner([](QDialog& d) {
        for (QLineEdit* name : dynamic_cast<tracedialogs::OpenFileDialog&>(d).FileName) name->clear();
        return static_cast<int>(QDialog::Accepted);
    });
    form->Opening().Menu_Open();
    // The runner is set through a free function and not kept in the fixture, so it is taken away
    // here or it would answer later dialogs too.
    tracedialogs::SetDialogRunner({});
    EXPECT_EQ(ws->SelState.WaveCount, 0);
    EXPECT_EQ(form->Context().FloatWins[ui::kFullWave].ShownFlag, 0);
}

TEST_F(FloatingWindowsTest, UnloadAllClosesTheFiveInOrderEachStoringItsPlacement) {
    OpenSample();
    QStringList log;
    model::SettingsBlock& ini = settings->IniData;
    form->FloatingCmds().Menu_FullWave();
    ASSERT_NE(Full(), nullptr);
    // An event filter sees the close before the window does, so the name is logged ahead of the
    // window's own handling.
    CloseLog fullLog(QStringLiteral("full"), log);
    Full()->installEventFilter(&fullLog);
    Full()->move(120, 90);
    Full()->resize(300, 380);
    StandIn diff(QStringLiteral("diff"), log, &ini.DiffWaveLeft);
    StandIn event(QStringLiteral("event"), log, &ini.EventWinLeft);
    StandIn landmark(QStringLiteral("landmark"), log, &ini.LMinfoLeft);
    // Has no field to write, so only its place in the order is checked.
    StandIn pair(QStringLiteral("pair"), log, nullptr);
    for (QWidget* w : {static_cast<QWidget*>(&diff), static_cast<QWidget*>(&event), static_cast<QWidget*>(&landmark),
                       static_cast<QWidget*>(&pair)})
        w->show();
    // The flag of 1 marks each window as open, which is what makes the close-all take it.
    form->Context().FloatWins[ui::kDiffWave] = {&diff, 1};
    form->Context().FloatWins[ui::kEventWin] = {&event, 1};
    form->Context().FloatWins[ui::kLMinfo] = {&landmark, 1};
    // This window has no entry in FloatWins. The close-all reaches it through the analysis
    // dialogs, with its own open flag.
    parts->AnalysisDialogs->SelWave = &pair;
    parts->AnalysisDialogs->Flags.SelWaveOpen = 1;

    form->FloatingWindows().ChildWinUnloadAll();
    EXPECT_EQ(log, (QStringList{"full", "diff", "event", "landmark", "pair"}));
    for (const ui::FloatingWindowEntry& e : form->Context().FloatWins.Entries) EXPECT_EQ(e.ShownFlag, 0);
    EXPECT_EQ(parts->AnalysisDialogs->Flags.SelWaveOpen, 0);
    // Placement is stored at fifteen units to the pixel: a left of 120 becomes 1800 and a height
    // of 380 becomes 5700.
    EXPECT_EQ(ini.FullWaveLeft, 120 * 15);
    EXPECT_EQ(ini.FullWaveHeight, 380 * 15);
    EXPECT_EQ(ini.DiffWaveLeft, 4321);
    EXPECT_EQ(ini.EventWinLeft, 4321);
    EXPECT_EQ(ini.LMinfoLeft, 4321);
}

TEST_F(FloatingWindowsTest, PlacementComesBackAfterARestart) {
    OpenSample();
    form->FloatingCmds().Menu_FullWave();
    Full()->move(140, 70);
    Full()->resize(320, 410);
    form->setWindowState(Qt::WindowNoState);
    // The unload comes before the stop because the shut-down writes the settings file that the
    // next start reads.
    form->Unload();
    Stop();

    Start();
    // Checked before the window is opened again, so 2100, which is 140 times 15, can only have
    // come from the settings file.
    EXPECT_EQ(settings->IniData.FullWaveLeft, 140 * 15);
    OpenSample();
    form->FloatingCmds().Menu_FullWave();
    ASSERT_NE(Full(), nullptr);
    // Opening turns the stored units back into the same pixels, without loss from rounding.
    EXPECT_EQ(Full()->pos(), QPoint(140, 70));
    EXPECT_EQ(Full()->size(), QSize(320, 410));
}

TEST_F(FloatingWindowsTest, LoadingATraceDrawsTheWholeOverviewAgain) {
    form->FloatingCmds().Menu_FullWave();
    ASSERT_NE(Full(), nullptr);
    // No trace is loaded yet, so this count is the grid alone and serves as the base for the
    // comparison below.
    const int grid = DrawnPixels();
    EXPECT_GT(grid, 0);
    OpenSample();
    // The margin of 100 asks for a real curve on top of the grid, not a few stray pixels.
    EXPECT_GT(DrawnPixels(), grid + 100);
    EXPECT_EQ(parts->AnalysisDialogs->Flags.FullWaveRedraw, 0);
}

// Redraws twice, first with the mouse held and then with it free, and compares what happens to the
// image and to the two redraw requests.
TEST_F(FloatingWindowsTest, NoPictureWindowIsDrawnWhileTheMouseIsHeldOnTheWaveform) {
    OpenSample();
    form->FloatingCmds().Menu_FullWave();
    ASSERT_NE(Full(), nullptr);
    // The difference window open too: a closed one clears its request.
    form->FloatingCmds().Menu_DiffWave();
    ASSERT_EQ(parts->AnalysisDialogs->Flags.DiffWaveOpen, 1);
    QImage& img = view::Probe(*form->Context().Trace).View().FullWave.Image;
    // White differs from the grey background, so every pixel counts as drawn until the overview is
    // really painted again.
    img.fill(Qt::white);
    form->Context().State.RequestFullWaveRedraw();
    parts->AnalysisDialogs->Flags.DiffWaveRedraw = 1;
    form->Context().State.SetMouseBusy(1);
    // Marks the overlay stale and redraws at once, without waiting for the event loop's next turn.
    form->Context().Trace->MarkStale(view::Stale::Overlay);
    form->Context().Trace->RedrawNow();
    EXPECT_EQ(DrawnPixels(), img.width() * img.height());  // untouched white
    // The request for the overview outlasts the held mouse, so the drawing is put off and not
    // lost. The difference window's request is dropped instead.
    EXPECT_EQ(parts->AnalysisDialogs->Flags.FullWaveRedraw, 1);
    EXPECT_EQ(parts->AnalysisDialogs->Flags.DiffWaveRedraw, 0);

    form->Context().State.SetMouseBusy(0);
    form->Context().Trace->MarkStale(view::Stale::Overlay);
    form->Context().Trace->RedrawNow();
    // A painted overview is mostly grey, so fewer than half of its pixels may still count as
    // drawn.
    EXPECT_LT(DrawnPixels(), img.width() * img.height() / 2);
    EXPECT_EQ(parts->AnalysisDialogs->Flags.FullWaveRedraw, 0);
    // The redraw with the mouse free leaves a request standing for the difference window, which
    // had none after the held one.
    EXPECT_EQ(parts->AnalysisDialogs->Flags.DiffWaveRedraw, 1);
}

TEST_F(FloatingWindowsTest, EveryRefreshClearsTheRequestAlsoWithTheWindowClosed) {
    form->Context().State.RequestFullWaveRedraw();
    EXPECT_EQ(parts->AnalysisDialogs->Flags.FullWaveRedraw, 1);
    // The signal is sent by hand with no window open. The request must still go, or it would
    // linger until some later refresh.
    emit form->FullWaveRefresh();
    EXPECT_EQ(parts->AnalysisDialogs->Flags.FullWaveRedraw, 0);
}

// The same redraw is run without and then with a request, so the request is the only difference
// between the two results.
TEST_F(FloatingWindowsTest, TheOverviewRedrawsTheWholeTraceAfterTheWindowAsksForIt) {
    OpenSample();
    form->FloatingCmds().Menu_FullWave();
    ASSERT_NE(Full(), nullptr);
    QImage& img = view::Probe(*form->Context().Trace).View().FullWave.Image;
    img.fill(Qt::white);
    form->Context().Trace->MarkStale(view::Stale::Overlay);
    form->Context().Trace->RedrawNow();
    EXPECT_EQ(DrawnPixels(), img.width() * img.height());  // not asked: untouched white
    form->Context().State.RequestFullWaveRedraw();
    form->Context().Trace->MarkStale(view::Stale::Overlay);
    form->Context().Trace->RedrawNow();
    EXPECT_LT(DrawnPixels(), img.width() * img.height() / 2);
}

TEST_F(FloatingWindowsTest, ZoomShrinksTheRectangleAndADragPansTheMainView) {
    OpenSample();
    form->FloatingCmds().Menu_FullWave();
    dialogs::FullWave* w = Full();
    ASSERT_NE(w, nullptr);
    // Taken before any zoom, as the width the rectangle has when the view is at its widest here.
    const int whole = w->DispReg->width();
    form->ViewButtons().CmdHin_Click();
    form->ViewButtons().CmdHin_Click();
    const QRect zoomed = w->DispReg->geometry();
    EXPECT_LT(zoomed.width(), whole);

    const std::int32_t start = ws->CurWaveRec().ViewStart;
    const QPoint from = w->ViewWindow->geometry().center();
    // A drag to the right by a fifth of the overview's width, starting from the middle of the view
    // rectangle.
    const QPoint to = from + QPoint(w->Wave->width() / 5, 0);
    auto mouse = [&](QEvent::Type type, QPoint at) {
        // Qt reports the buttons still down after the event, so a release carries none while the
        // press and the move carry the left one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), w->Wave->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w->Wave, &e);
    };
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, to);
    mouse(QEvent::MouseButtonRelease, to);
    EXPECT_GT(ws->CurWaveRec().ViewStart, start);
    // The scale follows the record within the drag itself, before the event loop has run.
    EXPECT_EQ(form->Context().Trace->ScaleState().DispLeft, ws->CurWaveRec().ViewStart);
    // The main view's redraw, at the event loop's next turn, moved the
    // rectangle along.
    QApplication::processEvents();
    EXPECT_GT(w->DispReg->x(), zoomed.x());
    // A pan moves the rectangle but must not change the zoom, so its width stays the same.
    EXPECT_EQ(w->DispReg->width(), zoomed.width());
}

TEST_F(FloatingWindowsTest, ModalDialogIsShownAboveTheFloatingWindows) {
    OpenSample();
    form->FloatingCmds().Menu_FullWave();
    dialogs::FullWave* w = Full();
    ASSERT_NE(w, nullptr);
    QWidget closed;
    // An entry whose flag is 0: lowering and raising the floating windows must neither show it nor
    // put it on top.
    form->Context().FloatWins[ui::kDiffWave] = {&closed, 0};
    // Built on the program's own workspace, settings and window table, so the command works on the
    // same floating windows as with the real dialogs.
    auto probe = std::make_shared<DialogProbe>(*ws, *settings, look, form->Context().Trace->Windows(),
                                               form->Context().FloatWins, *parts->FiberStore, form->Dialogs(),
                                               form->Display(), form->Floating(), form->Analysis());
    bool checked = false;
    // Runs inside the command, between the lowering of the windows and their return to the top
    // layer.
    probe->OnGenPara = [&] {
        checked = true;
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Qt hides a window when its flags change, so visibility has to be checked apart from the
        // flag, here and after the dialog.
        EXPECT_TRUE(w->isVisible());
    };
    form->Context().Links.AnalysisDialogs = probe;
    form->DialogCmds().Menu_Header();
    // Without this the test would pass even if the command never reached the dialog.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(closed.isVisible());
    EXPECT_FALSE(closed.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Puts the real dialogs back, since the probe's callback refers to locals of this test.
    form->Context().Links.AnalysisDialogs = parts->AnalysisDialogs;
}

// A fresh settings file (no stored places) with the main window at the
// screen's top-left corner, at its own size and filling the screen: each of
// the four windows opens inside the screen and off the main window's title
// and menu bar.
TEST_F(FloatingWindowsTest, WithoutAStoredPlaceEachWindowOpensOffTheMainWindowsMenus) {
    Open("ql__pair_A_to_B_1550.sor", 0);
    Open("mooslerTxx__EXFO_FTB7400_1550_U.SOR", 1);
    // The landmark window closes for a trace without landmarks, so one is given to the current
    // record and to the record in its slot.
    for (model::TraceRecord* r : {&ws->CurWaveRec(), &ws->WaveRec(ws->SelState.CurWave[0])}) {
        r->LandmarkCount = 1;
        r->Landmarks[0] = model::LandmarkEntry{};
        r->Landmarks[0].LandmarkNo = 1;
        r->Landmarks[0].EventNo = 1;
    }
    const QScreen* screenObject = QGuiApplication::primaryScreen();
    ASSERT_NE(screenObject, nullptr);
    const QRect screen = screenObject->geometry();
    // Used only in failure messages, in the order of the entries in the window table.
    const char* names[] = {"full waveform", "difference", "event information", "landmark information"};
    for (const bool filling : {false, true}) {
        // Must come before the settings are cleared: closing a window stores its placement, which
        // would overwrite the zeros below on the second pass.
        form->FloatingWindows().ChildWinUnloadAll();
        model::SettingsBlock& ini = settings->IniData;
        // All zeros stand for no stored place, as in a fresh settings file.
        ini.FullWaveLeft = ini.FullWaveTop = ini.FullWaveWidth = ini.FullWaveHeight = 0;
        ini.DiffWaveLeft = ini.DiffWaveTop = ini.DiffWaveWidth = ini.DiffWaveHeight = 0;
        ini.EventWinLeft = ini.EventWinTop = ini.LMinfoLeft = ini.LMinfoTop = 0;
        if (filling) form->setGeometry(screen);
        // Setting the geometry places the area inside the frame, while a move places the frame
        // itself, so the title bar ends up at the screen's corner.
        form->move(screen.topLeft());
        // Lets the new size and position take effect before the menu bar is measured.
        QCoreApplication::processEvents();
        const QMenuBar* bar = form->menuBar();
        // Covers the title and menu bars, from the frame's corner to the bar's last pixel row. The
        // corners of a QRect are inclusive, so a bar 24 high ends at its row 23.
        const QRect menus(form->frameGeometry().topLeft(),
                          QPoint(form->frameGeometry().right(), bar->mapToGlobal(QPoint(0, bar->height() - 1)).y()));
        form->FloatingCmds().Menu_FullWave();
        form->FloatingCmds().Menu_DiffWave();
        form->FloatingCmds().Menu_EventInfo();
        form->FloatingCmds().Menu_LandmarkInfo();
        for (int i = 0; i < 4; ++i) {
            const QWidget* w = form->Context().FloatWins[i].Window.data();
            ASSERT_NE(w, nullptr) << names[i];
            ASSERT_TRUE(w->isVisible()) << names[i];
            // The frame includes the window's own title bar, so that must be clear of the menus
            // and on the screen as well.
            const QRect frame = w->frameGeometry();
            EXPECT_FALSE(frame.intersects(menus)) << names[i] << " " << filling << " at " << frame.x() << ","
                                                  << frame.y() << " menus to " << menus.bottom();
            EXPECT_TRUE(screen.contains(frame)) << names[i] << " " << filling << " " << frame.width() << "x"
                                                << frame.height() << "+" << frame.x() << "+" << frame.y();
        }
    }
}

}  // namespace
