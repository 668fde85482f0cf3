// The difference waveform window over recording roles: load, the zoom
// buttons, the labels and cursor line in every state, the layout, the
// minimised window, the unload and the refresh rules. Slot 202 holds a
// known difference; the main view shows positions 0 .. 50,000.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "dialogs/diff_wave.h"
#include "model/sel_state.h"
#include "pair_fixture.h"
#include "platform/widgets/picture_box.h"

namespace {

using testing_dialogs::PairFixture;

constexpr QRgb kYellow = 0xFFFFFF00;

// Each test starts with a complete pair and a stored placement but no window, so it can still
// change the workspace before calling Open().
class DiffWaveTest : public PairFixture {
protected:
    DiffWaveTest() {
        ws.SelState.DiffWaveNo1 = 0;
        // The two measurements whose difference the window shows, as indices into MeasState.
        // Setting both to -1 means there is no pair.
        ws.SelState.DiffWaveNo2 = 1;
        ws.MeasState[0].Loaded = ws.MeasState[1].Loaded = -1;
        ws.SelState.WaveCount = 2;
        // 1,000 points 100 positions apart: -3.456 dB up to 50,000, then -1 dB.
        model::TraceSlot& d = ws.Diff();
        d.Rec.StartPos = 0;
        d.Rec.PointStep = 100;
        d.Rec.PointCount = 1000;
        d.Rec.EndPos = 99900;
        d.Rec.Sampling.SegmentCount = 1;
        // The one segment spans the whole record: points 0 to 999 at 100 positions each, so the
        // last point lies at 999 * 100 = 99,900.
        d.Rec.Sampling.Segments[0] = {100.0, 0, 999, 0, 99900};
        // Levels are in thousandths of a dB. Point 500, at position 50,000, still belongs to the
        // first level, so the main view sees only -3.456 dB and anything beyond it reads -1 dB.
        for (int i = 0; i < 1000; ++i) d.Data32[static_cast<std::size_t>(i)] = i <= 500 ? -3456 : -1000;
        // The current trace (slot 0): zero offset at its first event, the
        // second event selected in the event table; viewed over 0 .. 50,000.
        ws.SelState.CurWave[0] = 0;
        ws.SelState.MeasStateNo = 0;
        ws.MeasState[0].Mode = model::StepEventTable;
        model::TraceRecord& cur = ws.CurWaveRec();
        cur.EventCount = 3;
        cur.Events[0].Position[0] = 0;
        cur.Events[1].Position[0] = 20000;
        cur.Events[2].Position[0] = 80000;
        // CurEvent counts from one: 2 selects Events[1], so the cursor starts at 20,000.
        cur.CurEvent = 2;
        cur.ViewStart = 0;
        // Ten times 5,000 gives the 50,000 positions of the view, matching DispLeft and DispRight
        // below.
        cur.HScale = 5000;
        cur.PointCount = 1000;
        cur.IOR = 1467700;
        ws.WaveRec(0).IOR = 1467700;
        view::ScaleStateBlock& s = view.Scales.ScaleState;
        s.DispLeft = 0;
        s.DispRight = 50000;
        // The stored placement is in units of 15 to the pixel, so 1,500 here puts the window at x
        // = 100.
        ini.DiffWaveLeft = 100 * 15;
        ini.DiffWaveTop = 80 * 15;
        ini.DiffWaveWidth = 577 * 15;
        ini.DiffWaveHeight = 101 * 15;
    }

    // The window is read back from the registry, which the link fills while loading. The result is
    // null if no DiffWave is found there, so the first test asserts on it.
    dialogs::DiffWave* Open() {
        link.LoadFloatWindow(ui::kDiffWave);
        return qobject_cast<dialogs::DiffWave*>(registry[ui::kDiffWave].Window.data());
    }
    // Counts exact matches, alpha included, in the image held by the view and not on the screen. A
    // test can therefore wipe that image and tell afterwards whether anything was drawn.
    int Pixels(QRgb colour) const {
        const QImage& img = view.DiffWave.Image;
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
        return n;
    }
    static QString Text(const dialogs::DiffWave* w, int i) { return w->DataLabel[static_cast<std::size_t>(i)]->text(); }
    // Redraws as the main window's overlay refresh asks.
    void Refresh() {
        // The request has to be set before the call, since DiffWaveRefresh() draws nothing without
        // it.
        link.Flags.DiffWaveRedraw = 1;
        link.DiffWaveRefresh();
    }
};

TEST_F(DiffWaveTest, LoadShowsTheWindowOnTopAndCentresTheRangeOnTheCursor) {
    dialogs::DiffWave* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(link.Flags.DiffWaveOpen, 1);
    EXPECT_EQ(registry[ui::kDiffWave].ShownFlag, 1);
    // Loading draws the picture itself and leaves no request standing.
    EXPECT_EQ(link.Flags.DiffWaveRedraw, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Difference Waveform"));
    EXPECT_EQ(w->CmdIn->text(), QStringLiteral("V-IN"));
    EXPECT_EQ(w->CmdOut->text(), QStringLiteral("V-OUT"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->parentWidget(), &main);
    EXPECT_EQ(w->pos(), QPoint(100, 80));
    EXPECT_EQ(w->size(), QSize(577, 101));
    EXPECT_FALSE(w->Wave->isEnabled());
    EXPECT_DOUBLE_EQ(w->CmdIn->font().pointSizeF(), 8.999);
    EXPECT_EQ(view.DiffWave.Image.size(), w->Wave->size());

    // The cursor at 20,000 falls on point 200, whose level is -3456, and that level becomes the
    // middle of the range.
    EXPECT_EQ(w->Scale.CenterLevel, -3456);
    EXPECT_EQ(Text(w, 2), QStringLiteral("-3.456dB"));
    EXPECT_EQ(Text(w, 4), QStringLiteral("Level     :-3.456dB"));
    EXPECT_TRUE(Text(w, 3).startsWith(QStringLiteral("Position  :"))) << Text(w, 3).toStdString();
    EXPECT_TRUE(Text(w, 3).endsWith(QStringLiteral("km")));
    EXPECT_GT(Pixels(kYellow), 100) << "the difference is drawn";
    ASSERT_TRUE(w->SelLine->isVisibleTo(w));
    // With a picture 501 wide this is 498 * 20000 / 50000 = 199.2, cut to 199 by the integer
    // division.
    EXPECT_EQ(w->SelLine->x(), (501 - 3) * 20000 / 50000);
    EXPECT_EQ(w->SelLine->height(), w->Wave->height());
}

TEST_F(DiffWaveTest, ZoomButtonsStepTheRangeFromOneToTwoHundredFiftySixDb) {
    dialogs::DiffWave* w = Open();
    EXPECT_FALSE(w->CmdIn->isEnabled());
    EXPECT_TRUE(w->CmdOut->isEnabled());
    // The range starts at 1 dB either side of the centre: -3.456 + 1 = -2.456 at the top and
    // -4.456 at the bottom.
    EXPECT_EQ(Text(w, 0), QStringLiteral("-2.456dB"));
    EXPECT_EQ(Text(w, 1), QStringLiteral("-4.456dB"));
    // Each click doubles the half range, so seven clicks take 1 dB to 128 dB and the top label to
    // 128 - 3.456 = 124.544.
    for (int i = 0; i < 7; ++i) w->CmdOut->click();
    EXPECT_EQ(w->Scale.RangeHigh, 128000);
    EXPECT_TRUE(w->CmdIn->isEnabled());
    EXPECT_TRUE(w->CmdOut->isEnabled());
    EXPECT_EQ(Text(w, 0), QStringLiteral("124.544dB"));
    // The eighth step reaches 256 dB, the end of the scale, where only zooming in is left.
    w->CmdOut->click();
    EXPECT_EQ(w->Scale.RangeHigh, 256000);
    EXPECT_EQ(Text(w, 1), QStringLiteral("-259.456dB"));
    EXPECT_FALSE(w->CmdOut->isEnabled());
    w->CmdIn->click();
    EXPECT_EQ(w->Scale.RangeLow, -128000);
    EXPECT_TRUE(w->CmdOut->isEnabled());
}

TEST_F(DiffWaveTest, RangeLabelsFollowTheOverlayOffsetsAndTheResolution) {
    dialogs::DiffWave* w = Open();
    ws.MeasState[0].VOffset = 500;
    ws.MeasState[1].VOffset = 2500;  // the second trace 2 dB above the first
    Refresh();
    // The offsets differ by 2500 - 500 = 2000, which moves the centre label from -3.456 to -1.456
    // and the edges along with it. The level at the cursor is the bare difference and stays at
    // -3.456.
    EXPECT_EQ(Text(w, 0), QStringLiteral("-0.456dB"));
    EXPECT_EQ(Text(w, 2), QStringLiteral("-1.456dB"));
    EXPECT_EQ(Text(w, 1), QStringLiteral("-2.456dB"));
    EXPECT_EQ(Text(w, 4), QStringLiteral("Level     :-3.456dB"));

    // Equal offsets cancel out, so only the resolution can change the labels now: -3.456 is
    // rounded to two decimals.
    ws.MeasState[1].VOffset = 500;
    ws.Units.LevelResolution = 0;
    model::SetUnitFormat(ws);
    Refresh();
    EXPECT_EQ(Text(w, 2), QStringLiteral("-3.46dB"));
    EXPECT_EQ(Text(w, 4), QStringLiteral("Level     :-3.46dB"));
}

TEST_F(DiffWaveTest, CursorFollowsTheStateAndKeepsTheRangeOutOfView) {
    dialogs::DiffWave* w = Open();
    model::TraceRecord& cur = ws.CurWaveRec();
    struct Case {
        const char* name;
        std::int16_t mode;
        std::int32_t pos;
    } cases[] = {
        {"marker 3 in the marker measurement", model::StepMarker, 30000},
        {"marker 3 while editing events", model::StepEditEvents, 30000},
        {"zero offset in horizontal offset", model::StepHorizontalOffset, 10000},
        {"the selected event in auto zoom", model::StepAutoZoom, 20000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ws.MeasState[0].Mode = k.mode;
        // Marker, zero offset and event all hold different positions in every pass, so a match
        // proves that the mode alone picked the source.
        cur.CurMarker = 3;
        cur.Markers[3] = 30000;
        cur.ZeroOffset = 10000;
        Refresh();
        EXPECT_EQ(w->Cursor.Pos, k.pos);
        EXPECT_EQ(w->SelLine->x(), dialogs::DiffCursorX(k.pos, 0, 5000, 501));
        EXPECT_TRUE(w->SelLine->isVisibleTo(w));
    }

    // Out of the main view (the third event at 80,000): the range stays,
    // no line, the level is still shown.
    ws.MeasState[0].Mode = model::StepEventTable;
    // The zero offset left by the loop is taken back, so that the change of event is the only
    // reason for the cursor to move.
    cur.ZeroOffset = 0;
    cur.CurEvent = 3;
    Refresh();
    EXPECT_EQ(w->Scale.CenterLevel, -3456);
    EXPECT_FALSE(w->SelLine->isVisibleTo(w));
    // Position 80,000 is point 800, past the step at point 500, so the level is read there even
    // though the range is not centred on it.
    EXPECT_EQ(Text(w, 4), QStringLiteral("Level     :-1.000dB"));
    EXPECT_EQ(Text(w, 2), QStringLiteral("-3.456dB"));

    // No event after the zero offset: no cursor.
    cur.ZeroOffset = 90000;
    // The last event is at 80,000, before the new zero offset. The centre falls back to 0 instead
    // of keeping the old level.
    Refresh();
    EXPECT_FALSE(w->SelLine->isVisibleTo(w));
    EXPECT_EQ(Text(w, 3), QStringLiteral("Position  :******km"));
    EXPECT_EQ(Text(w, 4), QStringLiteral("Level     :") + ws.Units.NoValueText + QStringLiteral("dB"));
    EXPECT_EQ(Text(w, 2), QStringLiteral("0.000dB"));
}

TEST_F(DiffWaveTest, WithoutAPairThePictureStaysEmpty) {
    // Set before Open(), while the difference slot still holds its samples: the missing pair alone
    // must keep the picture empty.
    ws.SelState.DiffWaveNo1 = ws.SelState.DiffWaveNo2 = -1;
    dialogs::DiffWave* w = Open();
    EXPECT_EQ(Pixels(kYellow), 0);
    EXPECT_FALSE(w->SelLine->isVisibleTo(w));
    EXPECT_EQ(Text(w, 3), QStringLiteral("Position  :******km"));
    EXPECT_EQ(Text(w, 4), QStringLiteral("Level     :") + ws.Units.NoValueText + QStringLiteral("dB"));
}

TEST_F(DiffWaveTest, LayoutKeepsTheDesignWhenSmallerAndStretchesWhenLarger) {
    dialogs::DiffWave* w = Open();
    const QRect wave = w->Wave->geometry();
    const QRect out = w->CmdOut->geometry();
    // Smaller than the 577 x 101 design in both directions, so the controls are cut off and not
    // squeezed.
    w->resize(400, 70);
    EXPECT_EQ(w->Wave->geometry(), wave);
    EXPECT_EQ(w->CmdOut->geometry(), out);

    // 200 wider and 100 higher than the design: the picture takes all of it, growing from 501 x 53
    // to 701 x 153.
    w->resize(777, 201);
    EXPECT_EQ(w->Wave->geometry(), QRect(8, 8, 701, 153));
    EXPECT_EQ(view.DiffWave.Image.size(), QSize(701, 153));
    // The buttons and the text labels keep their distance from the right edge; for CmdOut that is
    // 577 - 516 = 61.
    EXPECT_EQ(777 - w->CmdOut->x(), 577 - out.x());
    EXPECT_EQ(777 - w->CmdIn->x(), 577 - dialogs::DiffWaveDesign().CmdIn.x());
    EXPECT_EQ(777 - w->DataLabel[3]->x(), 577 - dialogs::DiffWaveDesign().DataLabel[3].x());
    // The range labels follow the picture instead: its right edge is 8 + 701 = 709 and its bottom
    // 8 + 153 = 161.
    EXPECT_EQ(w->DataLabel[0]->x(), 709);
    EXPECT_EQ(w->DataLabel[1]->y(), 161 - w->DataLabel[1]->height() / 2);
    EXPECT_EQ(w->CmdOut->y() + w->CmdOut->height() / 2, 161 + 20) << "centred in the band under the picture";
    EXPECT_GT(Pixels(kYellow), 150) << "drawn again at the new size";
}

// With no stored size the window opens at its design scaled to the window
// size, its font grown with it; a smaller window keeps that scaled design.
TEST_F(DiffWaveTest, OpensAtTheDesignScaledToTheWindowSize) {
    struct Case {
        int windowSize;
        QSize client;
        QRect cmdOut, wave;
        double points;
    };
    const Case cases[] = {
        {0, {577, 101}, {516, 69, 49, 24}, {8, 8, 501, 53}, 8.999},
        {1, {721, 126}, {645, 86, 61, 30}, {10, 10, 626, 66}, 10.5},
        {2, {923, 162}, {826, 111, 78, 38}, {13, 13, 802, 85}, 13.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowSize);
        // Repeated in every pass, because closing the window stores its size and the next pass
        // would open at that.
        ini.DiffWaveWidth = ini.DiffWaveHeight = 0;  // nothing stored
        look.SetSizeMode(c.windowSize);
        look.WindowSize = c.windowSize;
        dialogs::DiffWave* w = Open();
        EXPECT_EQ(w->size(), c.client);
        EXPECT_EQ(w->CmdOut->geometry(), c.cmdOut);
        EXPECT_EQ(w->Wave->geometry(), c.wave);
        EXPECT_EQ(view.DiffWave.Image.size(), c.wave.size());
        EXPECT_DOUBLE_EQ(w->DataLabel[4]->font().pointSizeF(), c.points);
        // Shrinking must fall back on the scaled design and not on the unscaled one.
        w->resize(c.client - QSize(100, 30));
        EXPECT_EQ(w->CmdOut->geometry(), c.cmdOut);
        EXPECT_EQ(w->Wave->geometry(), c.wave);
        w->close();
        // Deleted so that the next pass builds a new window at its own size and font.
        delete registry[ui::kDiffWave].Window.data();
    }
}

TEST_F(DiffWaveTest, MinimisedItIsNotRedrawnAndTheRestoreRedrawsIt) {
    dialogs::DiffWave* w = Open();
    w->setWindowState(Qt::WindowMinimized);
    // Wiping the image first means that any yellow found later comes from a new drawing.
    view.DiffWave.Image.fill(Qt::white);
    Refresh();
    EXPECT_EQ(Pixels(kYellow), 0);
    EXPECT_EQ(link.Flags.DiffWaveRedraw, 1) << "the request stands";
    // No refresh is called here; the change of state has to draw by itself.
    w->setWindowState(Qt::WindowNoState);
    EXPECT_GT(Pixels(kYellow), 100);
}

TEST_F(DiffWaveTest, RefreshDrawsOnlyOnRequestAndClearsItWhenClosed) {
    dialogs::DiffWave* w = Open();
    view.DiffWave.Image.fill(Qt::white);
    link.Flags.DiffWaveRedraw = 0;
    link.DiffWaveRefresh();
    EXPECT_EQ(Pixels(kYellow), 0);
    Refresh();
    EXPECT_GT(Pixels(kYellow), 100);
    // Drawing does not clear the request while the window is open; only the closed window's
    // refresh does.
    EXPECT_EQ(link.Flags.DiffWaveRedraw, 1);

    w->close();
    EXPECT_EQ(link.Flags.DiffWaveOpen, 0);
    EXPECT_EQ(registry[ui::kDiffWave].ShownFlag, 0);
    Refresh();
    EXPECT_EQ(link.Flags.DiffWaveRedraw, 0);
}

TEST_F(DiffWaveTest, UnloadStoresTheNormalPlacementAndReopensAtOneDb) {
    for (Qt::WindowState state : {Qt::WindowNoState, Qt::WindowMaximized, Qt::WindowMinimized}) {
        dialogs::DiffWave* w = Open();
        w->move(150, 120);
        w->resize(640, 140);
        w->CmdOut->click();
        // The state changes after the move and resize, so the stored values must be the normal
        // geometry and not the maximised or minimised one.
        w->setWindowState(state);
        w->close();
        EXPECT_EQ(link.Flags.DiffWaveOpen, 0) << state;
        EXPECT_EQ(link.Flags.DiffWaveRedraw, 0) << state;
        EXPECT_EQ(ini.DiffWaveLeft, 150 * 15) << state;
        EXPECT_EQ(ini.DiffWaveTop, 120 * 15) << state;
        EXPECT_EQ(ini.DiffWaveWidth, 640 * 15) << state;
        EXPECT_EQ(ini.DiffWaveHeight, 140 * 15) << state;
        // With the old window gone, the placement can only come from the settings, and the zoom
        // click made above must not survive.
        delete registry[ui::kDiffWave].Window.data();

        w = Open();
        EXPECT_EQ(w->pos(), QPoint(150, 120)) << state;
        EXPECT_EQ(w->size(), QSize(640, 140)) << state;
        EXPECT_EQ(w->Scale.ZoomStep, 0) << state;
        EXPECT_EQ(w->Scale.RangeHigh, 1000) << state;
        w->close();
        delete registry[ui::kDiffWave].Window.data();
    }
}

}  // namespace
