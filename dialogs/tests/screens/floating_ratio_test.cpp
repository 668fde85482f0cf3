// The full waveform and difference windows moved between two screens of
// different pixel ratios: each picture is made again at the ratio of the
// screen its window stands on, at the same size.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScreen>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/tests/window_roles.h"
#include "model/settings_block.h"
#include "platform/widgets/picture_box.h"
#include "testsupport/two_screens.h"
#include "ui/floating_windows.h"
#include "view/wave_view.h"

namespace {

// A base rather than a member, and listed before AnalysisBench, so that the two-screen application
// exists before the bench builds its main widget.
struct TwoScreens {
    TwoScreens() { testing_qt::EnsureTwoScreenApplication(); }
};

class FloatingRatioTest : public ::testing::Test, private TwoScreens, protected testing_dialogs::AnalysisBench {
protected:
    // Deletes the floating windows before the bench's view, registry and link are destroyed.
    ~FloatingRatioTest() override {
        for (int entry : {ui::kFullWave, ui::kDiffWave})
            if (registry[entry].Window) delete registry[entry].Window.data();
    }
};

TEST_F(FloatingRatioTest, TheOverviewAndDifferencePicturesFollowTheScreenTheWindowIsMovedTo) {
    QScreen* const two = testing_qt::ScreenAtRatio(2.0);
    QScreen* const one = testing_qt::ScreenAtRatio(1.0);
    ASSERT_TRUE(two && one);
    main.setGeometry(10, 10, 300, 200);
    roles.host.Parent = &main;
    // The placement must be in the settings before LoadFloatWindow is called.
    ini.FullWaveLeft = ini.DiffWaveLeft = 1500;
    ini.FullWaveTop = ini.DiffWaveTop = 1500;
    ini.FullWaveWidth = ini.DiffWaveWidth = 577 * 15;
    ini.FullWaveHeight = ini.DiffWaveHeight = 251 * 15;
    struct Window {
        int entry;
        // A reference, not a copy, so each check below reads the picture as it is after the latest
        // move.
        const view::Picture& picture;
    } windows[] = {{ui::kFullWave, view.FullWave}, {ui::kDiffWave, view.DiffWave}};
    for (const Window& win : windows) {
        SCOPED_TRACE(win.entry);
        link.LoadFloatWindow(win.entry);
        QWidget* w = registry[win.entry].Window.data();
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        // The window has to start on the ratio 2 screen; otherwise the first move below would
        // change nothing.
        ASSERT_EQ(w->devicePixelRatioF(), 2.0);
        ASSERT_EQ(win.picture.PixelRatio(), 2.0);
        const QSize size = win.picture.Size();

        // Going to ratio 1 first and then back to 2 makes both steps a real change and covers both
        // directions.
        for (auto [to, ratio] : {std::pair{one, 1.0}, std::pair{two, 2.0}}) {
            SCOPED_TRACE(ratio);
            w->move(to->geometry().topLeft() + QPoint(100, 100));
            // The second pass picks up events that handling the first may have posted.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            ASSERT_EQ(w->devicePixelRatioF(), ratio);
            EXPECT_EQ(win.picture.PixelRatio(), ratio);
            // The size stays that of the first load, whatever the ratio.
            EXPECT_EQ(win.picture.Size(), size);
        }
    }
}

}  // namespace
