// The full waveform window over recording roles: load and placement, the
// drawing and its guards, the region rectangle and cursor line, the pan by
// dragging the handle, and the unload that stores the normal placement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/full_wave.h"
#include "dialogs/tests/window_roles.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/widgets/picture_box.h"
#include "testsupport/qt_app.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"
#include "view/wave_view.h"

namespace {

// Runs the full waveform window through the dialogs link and checks the drawn image, the placed
// widgets, the trace record and the recorded calls. The fixture sets scales and a stored size that
// make pixel positions easy to work out, and Open loads the window from them. A full redraw takes
// two steps, a request that sets a flag and a refresh that draws and clears it. The drag tests
// send mouse events to the picture and read the new view start and offset from the current trace
// record.
constexpr QRgb kGrid = 0xFF000000;  // GridColor 0: black on the grey picture

using testing_qt::WithApplication;

// WithApplication stands before the bench in the base list because bases are built in that order,
// and Qt needs its application before any widget such as main exists.
class FullWaveTest : public ::testing::Test, private WithApplication, protected testing_dialogs::AnalysisBench {
protected:
    FullWaveTest() {
        main.setGeometry(10, 10, 300, 200);
        roles.host.Parent = &main;
        // A 10,000,000-position axis viewed whole over the 65 dB levels.
        view::ScaleStateBlock& s = view.Scales.ScaleState;
        // Ten divisions of 1,000,000 make the axis. Over 500 pixel steps that is 20,000 positions
        // a pixel, and 65,000 level units over 650 steps are 100 a pixel.
        s.DistScaleTbl[0] = 1000000;
        s.DispLeft = 0;
        s.DistWidth = 10000000;
        s.DispTop = 65000;
        s.LevelHeight = 65000;
        // The picture at 501 x 651 pixels: one pixel a user unit.
        ini.FullWaveLeft = 1500;
        ini.FullWaveTop = 1500;
        ini.FullWaveWidth = 501 * 15;
        ini.FullWaveHeight = 651 * 15;
    }
    ~FullWaveTest() override {
        // Done before the base classes go, because the window uses the bench's view and settings.
        if (registry[ui::kFullWave].Window) delete registry[ui::kFullWave].Window.data();
    }

    dialogs::FullWave* Open() {
        link.LoadFloatWindow(ui::kFullWave);
        return qobject_cast<dialogs::FullWave*>(registry[ui::kFullWave].Window.data());
    }
    // Counts pixels of exactly the grid colour, so it tells whether the grid has been drawn. A
    // null image has no pixels and gives 0.
    int GridPixels() const {
        const QImage& img = view.FullWave.Image;
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == kGrid;
        return n;
    }
    static void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Positions are in the picture's coordinates for the three events. The events go straight to
    // the picture, even where the handle lies at that point.
    void Drag(dialogs::FullWave* w, QPoint from, QPoint to) {
        Mouse(w->Wave, QEvent::MouseButtonPress, from);
        Mouse(w->Wave, QEvent::MouseMove, to);
        Mouse(w->Wave, QEvent::MouseButtonRelease, to);
    }
};

TEST_F(FullWaveTest, LoadShowsTheWindowOnTopAtItsStoredPlaceAndDrawsIt) {
    // Requested before the load to show that loading draws the trace itself and leaves no request
    // behind.
    link.RequestFullWaveRedraw();
    dialogs::FullWave* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(registry[ui::kFullWave].ShownFlag, 1);
    EXPECT_EQ(link.Flags.FullWaveRedraw, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Full Waveform"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), &main);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->pos(), QPoint(100, 100));
    EXPECT_EQ(w->size(), QSize(501, 651));
    EXPECT_EQ(w->Wave->geometry(), QRect(0, 0, 501, 651));
    EXPECT_EQ(view.FullWave.Image.size(), QSize(501, 651));
    EXPECT_EQ(w->ViewWindow->property("Tag").toString(), QStringLiteral("View"));
}

TEST_F(FullWaveTest, NothingStoredGivesTheDesignedSizeBesideTheMainWindow) {
    // A zero size counts as nothing stored, and the stored left and top of 1500 are then passed
    // over as well.
    ini.FullWaveWidth = 0;
    ini.FullWaveHeight = 0;
    const QRect mainFrame = main.frameGeometry();
    dialogs::FullWave* w = Open();
    EXPECT_EQ(w->size(), QSize(dialogs::FullWave::kDesignedWidth, dialogs::FullWave::kDesignedHeight));
    // QRect::right() is the last column inside the frame, so + 1 is the first one beside it.
    EXPECT_EQ(w->pos(), QPoint(mainFrame.right() + 1, mainFrame.top()));
}

TEST_F(FullWaveTest, GridOfSevenRowsAndElevenColumnsOfDots) {
    Open();
    // 7 x 51 + 11 x 33 dots, 77 of them shared by a row and a column.
    EXPECT_EQ(GridPixels(), 7 * 51 + 11 * 33 - 77);
    const QImage& img = view.FullWave.Image;
    int row = 0, column = 0;
    // Pixel row 50 is 5,000 units below the top, the 60,000 level; pixel column 100 is position
    // 2,000,000. Both are grid lines.
    for (int x = 0; x < img.width(); ++x) row += img.pixel(x, 50) == kGrid;
    for (int y = 0; y < img.height(); ++y) column += img.pixel(100, y) == kGrid;
    EXPECT_EQ(row, 51);
    EXPECT_EQ(column, 33);
}

TEST_F(FullWaveTest, NothingIsDrawnWhileMinimisedAndEverythingAfterTheRestore) {
    dialogs::FullWave* w = Open();
    w->setWindowState(Qt::WindowMinimized);
    link.RequestFullWaveRedraw();  // a trace was loaded meanwhile
    link.FullWaveRefresh();
    EXPECT_EQ(link.Flags.FullWaveRedraw, 0);
    // Opening had drawn a grid, so a count of 0 also means that the old drawing is gone from the
    // image.
    EXPECT_EQ(GridPixels(), 0);
    w->resize(400, 500);  // resizing while minimised does nothing either
    EXPECT_EQ(GridPixels(), 0);
    w->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(view.FullWave.Image.size(), QSize(400, 500));
    // A lower bound, because the exact 643 holds for one pixel a unit and this picture is smaller.
    EXPECT_GT(GridPixels(), 600);
    EXPECT_EQ(link.Flags.FullWaveRedraw, 0);
}

TEST_F(FullWaveTest, ResizeWhileTheMainWindowIsMinimisedWaitsForTheNextResize) {
    dialogs::FullWave* w = Open();
    main.setWindowState(Qt::WindowMinimized);
    w->resize(400, 500);
    // The image keeps its old size, which shows that the resize was passed over and not just drawn
    // late.
    EXPECT_EQ(view.FullWave.Image.size(), QSize(501, 651));
    main.setWindowState(Qt::WindowNoState);
    w->resize(420, 500);
    EXPECT_EQ(view.FullWave.Image.size(), QSize(420, 500));
    EXPECT_GT(GridPixels(), 600);
}

TEST_F(FullWaveTest, TheWholeTraceIsRedrawnOnlyAtARefreshAfterARequest) {
    dialogs::FullWave* w = Open();
    // Wiping the image by hand makes any later grid pixel proof of a full redraw.
    view.FullWave.Image.fill(Qt::white);
    link.FullWaveRefresh();
    EXPECT_EQ(GridPixels(), 0);  // the cursor line only
    link.RequestFullWaveRedraw();
    w->resize(400, 500);  // the pending request holds off the resize handling
    EXPECT_EQ(view.FullWave.Image.size(), QSize(501, 651));
    EXPECT_EQ(GridPixels(), 0);
    link.FullWaveRefresh();
    // The full 643 dots are back, although the window has been resized to 400 x 500 in between.
    EXPECT_EQ(GridPixels(), 7 * 51 + 11 * 33 - 77);
    EXPECT_EQ(link.Flags.FullWaveRedraw, 0);
}

TEST_F(FullWaveTest, RefreshOfAClosedWindowOnlyClearsTheRequest) {
    link.RequestFullWaveRedraw();
    link.FullWaveRefresh();
    // Must cope with a missing window too, since callers need not check whether it is open.
    link.FullWaveDispReg();
    EXPECT_EQ(link.Flags.FullWaveRedraw, 0);
    EXPECT_TRUE(view.FullWave.Image.isNull());
}

TEST_F(FullWaveTest, RectangleAndHandleFollowTheMainView) {
    dialogs::FullWave* w = Open();
    EXPECT_TRUE(w->DispReg->isVisible());
    EXPECT_EQ(w->DispReg->geometry(), QRect(0, 0, 501, 651));
    view::ScaleStateBlock& s = view.Scales.ScaleState;
    s.DispLeft = 2500000;
    s.DistWidth = 1000000;
    s.DispTop = 30000;
    s.LevelHeight = 10000;
    link.FullWaveDispReg();
    // Left is 2,500,000 / 20,000 = 125 and top (65,000 - 30,000) / 100 = 350. The sizes are 50 and
    // 100 steps plus one, as both end pixels count.
    EXPECT_EQ(w->DispReg->geometry(), QRect(125, 350, 51, 101));
    // The handle reaches one pixel beyond the rectangle on each side.
    EXPECT_EQ(w->ViewWindow->geometry(), QRect(124, 349, 53, 103));
}

TEST_F(FullWaveTest, CursorLineAtTheCursorOrHiddenInTheTableWithoutEvents) {
    dialogs::FullWave* w = Open();
    ws.CurMeasState().Mode = model::StepMarker;
    roles.floating.Cursor = 2500000;
    link.FullWaveRefresh();
    EXPECT_TRUE(w->SelLine->isVisible());
    EXPECT_EQ(w->SelLine->geometry(), QRect(125, 0, 1, 651));
    roles.floating.Cursor = 30000000;  // beyond the axis end
    link.FullWaveRefresh();
    // A cursor past the axis end is held at x 499, inside the 501 pixel wide picture.
    EXPECT_EQ(w->SelLine->x(), 499);

    ws.CurMeasState().Mode = model::StepEventTable;
    // The line is hidden for the event table with an empty range; in the step before it showed
    // without regard to events.
    view.Events.EventDispRange[1] = 0;
    link.FullWaveRefresh();
    EXPECT_FALSE(w->SelLine->isVisible());
    view.Events.EventDispRange[1] = 2;
    link.FullWaveRefresh();
    EXPECT_TRUE(w->SelLine->isVisible());
}

// Sets a 20,000,000 position axis, 40,000 a pixel, with a view of 2,000,000 by 10,000 on it. The
// handle then covers (99, 349) to (151, 451), and Inside gives its centre (125, 400).
class FullWaveDragTest : public FullWaveTest {
protected:
    FullWaveDragTest() {
        view::ScaleStateBlock& s = view.Scales.ScaleState;
        s.DistScaleTbl[0] = 2000000;  // 50 units: 2,000,000 positions
        s.DistWidth = 2000000;
        s.LevelHeight = 10000;
        s.SnapDist = 1.0;
        s.LevelSnap = 1.0;
        s.MinDistStart = 0;
        // The limits keep the view on the axis: 20,000,000 - 2,000,000 across and, below, 65,000 -
        // 10,000 in level.
        s.MaxDistStart = 18000000;
        s.MinLevelOffset = 0;
        s.MaxLevelOffset = 55000;
        model::TraceRecord& cur = ws.CurWaveRec();
        cur.ViewStart = 4000000;
        cur.VOffset = 20000;
        // The scale state has to agree with the record before the load, because the rectangle is
        // placed from it; its top is the offset plus the height, 30,000.
        s.DispLeft = cur.ViewStart;
        s.DispTop = cur.VOffset + s.LevelHeight;
        win = Open();
        // Drops what the load recorded, so the tests see the calls of the drag alone.
        roles.calls.clear();
    }
    QPoint Inside() const { return win->ViewWindow->geometry().center(); }

    dialogs::FullWave* win = nullptr;
};

TEST_F(FullWaveDragTest, DragFiftyUnitsRightMovesTheViewStartAndKeepsTheOffset) {
    const QRect home = win->ViewWindow->geometry();
    // 50 pixels of 40,000 positions add 2,000,000 to the start of 4,000,000.
    Drag(win, Inside(), Inside() + QPoint(50, 0));
    EXPECT_EQ(ws.CurWaveRec().ViewStart, 6000000);
    EXPECT_EQ(view.Scales.ScaleState.DispLeft, 6000000);
    EXPECT_EQ(ws.CurWaveRec().VOffset, 20000);
    EXPECT_EQ(roles.calls, QStringList{QStringLiteral("ViewMoved")});  // redrawn by the view
    EXPECT_EQ(win->ViewWindow->geometry(), home);                      // until the main view moves it
}

TEST_F(FullWaveDragTest, DragBeyondTheEdgesStopsAtTheLimits) {
    // To the picture's top right corner: 375 units right, 400 up.
    Drag(win, Inside(), QPoint(500, 0));
    EXPECT_EQ(ws.CurWaveRec().ViewStart, 18000000);
    EXPECT_EQ(ws.CurWaveRec().VOffset, 55000);
    EXPECT_EQ(view.Scales.ScaleState.DispTop, 65000);
    // From the same place to the bottom left corner.
    ws.CurWaveRec().ViewStart = 4000000;
    ws.CurWaveRec().VOffset = 20000;
    // The handle has not moved, so Inside is (125, 400) again. 125 left and 250 down would give
    // -1,000,000 and -5,000, which stop at 0.
    Drag(win, Inside(), QPoint(0, 650));
    EXPECT_EQ(ws.CurWaveRec().ViewStart, 0);
    EXPECT_EQ(ws.CurWaveRec().VOffset, 0);
}

TEST_F(FullWaveDragTest, DropAtTheGrabPointChangesAndRedrawsNothing) {
    Drag(win, Inside(), Inside());
    EXPECT_EQ(ws.CurWaveRec().ViewStart, 4000000);
    EXPECT_EQ(ws.CurWaveRec().VOffset, 20000);
    EXPECT_TRUE(roles.calls.isEmpty());
}

TEST_F(FullWaveDragTest, ClickOutsideTheRectangleCentresItThere) {
    const QRect h = win->ViewWindow->geometry();
    const QPoint click(400, h.top() + h.height() / 2);
    // Press and release share one point, so the move comes from the press outside the handle and
    // not from a drag distance.
    Drag(win, click, click);
    // The handle's centre plus half a unit moves to the click.
    const double centre = h.left() + h.width() / 2.0 + 0.5;
    // The centre is 99 + 26.5 + 0.5 = 126, so the start becomes 4,000,000 + 274 x 40,000 =
    // 14,960,000.
    const double expected = 4000000 + (400 - centre) / 500.0 * 20000000;
    EXPECT_NEAR(ws.CurWaveRec().ViewStart, expected, 1.0);
    EXPECT_EQ(roles.calls, QStringList{QStringLiteral("ViewMoved")});  // redrawn by the view
}

TEST_F(FullWaveDragTest, ReleaseOutsideThePictureDropsNothing) {
    // The move events alone must not change the record; it is the release over the picture that
    // drops.
    Drag(win, Inside(), QPoint(-20, -20));
    EXPECT_EQ(ws.CurWaveRec().ViewStart, 4000000);
    EXPECT_TRUE(roles.calls.isEmpty());
}

TEST_F(FullWaveDragTest, OnlyTheHandleIsDropped) {
    QWidget other;
    // The picture tells its handle by the Tag "View". With another tag, the same 50 pixel drop has
    // to be ignored.
    other.setProperty("Tag", QStringLiteral("Other"));
    win->Wave_MouseDown(QPointF(200, 300));
    win->Wave_DragDrop(&other, QPointF(250, 300));
    EXPECT_EQ(ws.CurWaveRec().ViewStart, 4000000);
    EXPECT_TRUE(roles.calls.isEmpty());
}

TEST_F(FullWaveTest, UnloadStoresTheNormalPlacementFromEveryState) {
    for (Qt::WindowState state : {Qt::WindowNoState, Qt::WindowMaximized, Qt::WindowMinimized}) {
        dialogs::FullWave* w = Open();
        w->move(150, 120);
        w->resize(360, 420);
        // The state changes after the move and resize, so the close has to store the normal
        // geometry and not the maximised or minimised one.
        w->setWindowState(state);
        w->close();
        EXPECT_EQ(registry[ui::kFullWave].ShownFlag, 0) << state;
        EXPECT_EQ(link.Flags.FullWaveRedraw, 0) << state;
        EXPECT_EQ(ini.FullWaveLeft, 150 * 15) << state;
        EXPECT_EQ(ini.FullWaveTop, 120 * 15) << state;
        EXPECT_EQ(ini.FullWaveWidth, 360 * 15) << state;
        EXPECT_EQ(ini.FullWaveHeight, 420 * 15) << state;
        // Closing keeps the object in the registry; deleting it makes the next Open build a window
        // from the stored values.
        delete registry[ui::kFullWave].Window.data();

        // Opened again it comes back there.
        w = Open();
        EXPECT_EQ(w->pos(), QPoint(150, 120)) << state;
        EXPECT_EQ(w->size(), QSize(360, 420)) << state;
        w->close();
        delete registry[ui::kFullWave].Window.data();
    }
}

TEST_F(FullWaveTest, ModalDialogIsAboveTheShownWindowsAndTheClosedOnesAreLeftAlone) {
    dialogs::FullWave* w = Open();
    QWidget closed;  // a floating window that is not open
    // Registered with a shown flag of 0, which is what should make the pause leave it alone.
    registry[ui::kLMinfo] = {&closed, 0};
    {
        // Needs a name to live until the closing brace, where its destructor puts the flag back.
        const ui::TopMostPause pause(registry);
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Changing window flags hides a widget in Qt, so the pause has to show the window again;
        // the same holds after the restore.
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(closed.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(closed.isVisible());
}

TEST_F(FullWaveTest, UnloadingThePairChoiceClosesItAndClearsItsFlag) {
    // Lives on the stack, so the unload may close it but must not delete it.
    QWidget pair;
    pair.show();
    link.SelWave = &pair;
    link.Flags.SelWaveOpen = 1;
    link.UnloadSelWave();
    EXPECT_FALSE(pair.isVisible());
    EXPECT_EQ(link.Flags.SelWaveOpen, 0);
}

}  // namespace
