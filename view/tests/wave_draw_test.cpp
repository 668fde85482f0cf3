#include "view/wave_draw.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>
#include <functional>
#include <memory>

#include "model/color_table.h"
#include "model/workspace.h"
#include "platform/widgets/colors.h"
#include "view/view_requests.h"
#include "view/wave_overlay.h"
#include "testsupport/picture_colours.h"

namespace {

using model::TraceSlot;
using model::Workspace;
using namespace view;

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "view_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};
const auto* const kQtEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

using testsupport::Rgb;
const QRgb kGrey = qRgb(0xC0, 0xC0, 0xC0);

// A flat trace of `points` points one position apart from position `start`.
void SetTrace(TraceSlot& t, std::uint16_t level, int points = 5001, std::int32_t start = 0) {
    model::EmptyRecord(t.Rec);
    t.Rec.PointCount = points;
    t.Rec.StartPos = start;
    t.Rec.EndPos = start + points - 1;
    t.Rec.HasWaveData = 1;
    t.Rec.DispOn = 1;
    t.Rec.Sampling.SegmentCount = 1;
    t.Rec.Sampling.Segments[0] = {1.0, 0, points - 1, start, start + points - 1};
    t.Data16.fill(0);
    for (int i = 0; i < points; ++i) t.Data16[static_cast<std::size_t>(i)] = level;
}

// Rows of a 65..0 dB window on a 201-pixel picture.
int RowOf(int level) { return static_cast<int>(std::lround((65000.0 - level) * 200 / 65000)); }

class WaveDrawTest : public ::testing::Test {
protected:
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    WaveView v;
    ScaleStateBlock& s = v.Scales.ScaleState;

    void SetUp() override {
        model::InitColorTable(ws->Colors, 24);
        // Positions 0..5000 across, 65 dB..0 down.
        s.DispLeft = 0;
        s.DispRight = 5000;
        s.DispBottom = 0;
        s.DispTop = 65000;
        s.LevelHeight = 65000;
        s.LevelSnap = 1300;
        ws->SelState.WaveCount = 1;
    }

    void Load(int slot, std::uint16_t level, int points = 5001) {
        SetTrace(ws->Wave(slot), level, points);
        ws->MeasState[static_cast<std::size_t>(slot)].Loaded = -1;
    }

    void SetCurrent(int slot) {
        ws->SelState.CurWave[0] = static_cast<std::int16_t>(slot);
        ws->SelState.MeasStateNo = static_cast<std::int16_t>(slot);
    }

    static QRgb At(const Picture& p, int x, int y) { return p.Image.pixel(x, y); }
};

TEST_F(WaveDrawTest, ClearGraphDrawsTheDottedGrid) {
    v.MarkerLineVisible.fill(true);
    v.WaveScaleDepth = 2;
    ClearGraph(*ws, v, TargetScreen);

    // 5 lines of 51 dots and 11 lines of 21 dots, 55 dots shared.
    int dots = 0;
    for (int y = 0; y < 201; ++y)
        for (int x = 0; x < 501; ++x) {
            const QRgb c = At(v.Wave2, x, y);
            const bool onGrid = (y % 50 == 0 && x % 10 == 0) || (x % 50 == 0 && y % 10 == 0);
            ASSERT_EQ(c, onGrid ? qRgb(0, 0, 0) : kGrey) << x << "," << y;
            dots += onGrid;
        }
    EXPECT_EQ(dots, 431);
    EXPECT_EQ(v.Wave.Image, v.Wave2.Image);  // copied onto the visible picture
    EXPECT_EQ(v.WaveTargetPic, &v.Wave2);
    EXPECT_EQ(v.Wave2.UserScale, QSizeF(501, 201));
    EXPECT_EQ(v.MarkerLineVisible, (std::array<bool, 6>{}));
    EXPECT_EQ(v.WaveScaleDepth, 0);

    // A larger buffer keeps the 501 x 201 user scale: the same 431 dots, the
    // last ones at 500 x 1000 / 501 and 200 x 400 / 201.
    v.SetWaveSize(QSize(1000, 400));
    ClearGraph(*ws, v, TargetScreen);
    int big = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 1000; ++x) big += At(v.Wave2, x, y) == qRgb(0, 0, 0);
    EXPECT_EQ(big, 431);
    EXPECT_EQ(At(v.Wave2, 998, 398), qRgb(0, 0, 0));

    // The copy picture: its own back colour and the grid colour.
    ws->Colors.GridColor = 0xFF;
    v.ClipPic().BackColor = Qt::white;
    const QImage screen = v.Wave.Image;
    ClearGraph(*ws, v, TargetCopyBlack);
    EXPECT_EQ(At(v.ClipPic(), 0, 0), Rgb(0xFF));
    EXPECT_EQ(At(v.ClipPic(), 5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(v.Wave.Image, screen);
    ClearGraph(*ws, v, TargetCopyColour);
    EXPECT_EQ(At(v.ClipPic(), 0, 0), qRgb(0, 0, 0));
}

// Slot 2 is current; each slot is a flat line at its own row. The picture
// is read at column 25 (no grid dots) and column 400.
class EightTraceTest : public WaveDrawTest {
protected:
    void SetUp() override {
        WaveDrawTest::SetUp();
        Load(7, 52000);  // row 40, under the current trace
        Load(6, 45500);  // row 60, hidden by its tab
        ws->WaveRec(6).DispOn = 0;
        Load(5, 26000);  // row 120, drawn 6.5 dB lower: row 140
        ws->MeasState[5].VOffset = 6500;
        SetTrace(ws->Wave(4), 13000);  // row 160, not loaded
        Load(3, 39000);                // row 80, under slot 1
        Load(1, 39000);
        Load(0, 19500);             // row 140, over slot 5
        Load(2, 52000, 2501);       // current: row 40, positions 0..2500
        ws->WaveRec(2).DispOn = 0;  // drawn all the same
        SetCurrent(2);
    }

    void ExpectRows(const Picture& p, QRgb current, QRgb slot7, QRgb slot1, QRgb slot0, QRgb bg) {
        EXPECT_EQ(At(p, 25, RowOf(52000)), current);
        EXPECT_EQ(At(p, 400, RowOf(52000)), slot7);
        EXPECT_EQ(At(p, 25, RowOf(45500)), bg);
        EXPECT_EQ(At(p, 25, RowOf(39000)), slot1);
        EXPECT_EQ(At(p, 25, RowOf(26000)), bg);
        EXPECT_EQ(At(p, 25, RowOf(19500)), slot0);
        EXPECT_EQ(At(p, 25, RowOf(13000)), bg);
    }
};

TEST_F(EightTraceTest, ScreenDrawsShownSlotsWithTheCurrentOnTop) {
    ClearGraph(*ws, v, TargetScreen);
    DrawWaveAll(*ws, v, TargetScreen);
    const auto& c = ws->Colors.WaveColor;
    ExpectRows(v.Wave2, Rgb(c[2]), Rgb(c[7]), Rgb(c[1]), Rgb(c[0]), kGrey);
    EXPECT_EQ(At(v.Wave2, 400, RowOf(19500)), Rgb(c[0]));

    // Without slot 0 the offset trace of slot 5 shows at row 140.
    ws->MeasState[0].Loaded = 0;
    ClearGraph(*ws, v, TargetScreen);
    DrawWaveAll(*ws, v, TargetScreen);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(19500)), Rgb(c[5]));

    // The current trace uses the offset of its own state entry.
    ws->MeasState[2].VOffset = -6500;
    ClearGraph(*ws, v, TargetScreen);
    DrawWaveAll(*ws, v, TargetScreen);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(58500)), Rgb(c[2]));
    EXPECT_EQ(At(v.Wave2, 25, RowOf(52000)), Rgb(c[7]));  // slot 7 shows from under it
}

TEST_F(EightTraceTest, CopyTargetsInBlackOrInColour) {
    ws->Colors.GridColor = 0xFF;
    v.ClipPic().BackColor = Qt::white;
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    ClearGraph(*ws, v, TargetCopyBlack);
    DrawWaveAll(*ws, v, TargetCopyBlack);
    ExpectRows(v.ClipPic(), black, black, black, black, white);

    const auto& c = ws->Colors.WaveColor;
    ClearGraph(*ws, v, TargetCopyColour);
    DrawWaveAll(*ws, v, TargetCopyColour);
    ExpectRows(v.ClipPic(), Rgb(c[2]), Rgb(c[7]), Rgb(c[1]), Rgb(c[0]), white);

    // Neither touches the back buffer.
    EXPECT_EQ(At(v.Wave2, 25, RowOf(52000)), kGrey);
}

TEST_F(EightTraceTest, DispersionViewsDrawTheOthersYellow) {
    const QRgb yellow = Rgb(0xFFFF);
    ws->SelState.DispMode[1] = 1;  // fibre-end view: every trace with points
    ws->WaveRec(6).HasWaveData = 0;
    ClearGraph(*ws, v, TargetScreen);
    DrawWaveAll(*ws, v, TargetScreen);
    ExpectRows(v.Wave2, Rgb(ws->Colors.WaveAColor), yellow, yellow, yellow, kGrey);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(45500)), kGrey);  // slot 6 is hidden...

    ws->WaveRec(6).HasWaveData = 1;
    ClearGraph(*ws, v, TargetScreen);
    DrawWaveAll(*ws, v, TargetScreen);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(45500)), yellow);  // ... but has points

    ws->SelState.DispMode[1] = 3;  // a graph view: the tab decides
    ClearGraph(*ws, v, TargetScreen);
    DrawWaveAll(*ws, v, TargetScreen);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(45500)), kGrey);
}

// Both ends: A is flat at 30 dB; the second trace steps 20 -> 15 dB at its
// position 1000 and 15 -> 10 dB at 8000. The combined trace ends at 4000 and
// the second trace's zero offset is 1000, so the mirror is 5000 - p.
TEST_F(WaveDrawTest, SecondBothEndsTraceIsDrawnEndForEnd) {
    s.DispTop = 40000;
    s.DispBottom = 0;
    ws->SelState.DispMode[0] = model::ModeBothEnds;
    ws->SelState.MeasStateNo = model::kMeasStateBoth;
    ws->BothWaveRec().EndPos = 4000;
    auto stepped = [](TraceSlot& t) {
        SetTrace(t, 20000, 20001);
        for (int i = 1000; i < 20001; ++i) t.Data16[static_cast<std::size_t>(i)] = i < 8000 ? 15000 : 10000;
        t.Rec.ZeroOffset = 1000;
    };
    struct Case {
        std::int16_t tab;
        int a, b;  // slots of A and B
    };
    for (const Case& c : {Case{2, 0, 1}, Case{3, 0, 1}}) {
        SCOPED_TRACE(c.tab);
        const bool bSecond = c.tab == 2;
        ws->SelState.CurWave[1] = c.tab;
        ws->SelState.WaveNoA = static_cast<std::int16_t>(c.a);
        ws->SelState.WaveNoB = static_cast<std::int16_t>(c.b);
        TraceSlot& second = ws->Wave(bSecond ? c.b : c.a);
        TraceSlot& first = ws->Wave(bSecond ? c.a : c.b);
        stepped(second);
        SetTrace(first, 30000, 20001);
        const QRgb firstColour = Rgb(bSecond ? ws->Colors.WaveAColor : ws->Colors.WaveBColor);
        const QRgb secondColour = Rgb(bSecond ? ws->Colors.WaveBColor : ws->Colors.WaveAColor);

        // View 0..5000 lies on the combined trace: window 0..5000 mirrored,
        // the step at 1000 is column (5000 - 1000) / 10 = 400.
        ws->CurWaveRec().ViewStart = 0;
        ClearGraph(*ws, v, TargetScreen);
        DrawWaveAll(*ws, v, TargetScreen);
        EXPECT_EQ(At(v.Wave2, 25, 50), firstColour);
        EXPECT_EQ(At(v.Wave2, 395, 125), secondColour);
        EXPECT_EQ(At(v.Wave2, 405, 100), secondColour);
        EXPECT_EQ(At(v.Wave2, 405, 125), kGrey);

        // View 6000..11000 lies beyond it: the plain window, still end for
        // end: the step at 8000 is column (11000 - 8000) / 10 = 300.
        s.DispLeft = 6000;
        s.DispRight = 11000;
        ws->CurWaveRec().ViewStart = 6000;
        ClearGraph(*ws, v, TargetScreen);
        DrawWaveAll(*ws, v, TargetScreen);
        EXPECT_EQ(At(v.Wave2, 295, 150), secondColour);
        EXPECT_EQ(At(v.Wave2, 305, 125), secondColour);
        EXPECT_EQ(At(v.Wave2, 305, 150), kGrey);
        s.DispLeft = 0;
        s.DispRight = 5000;
    }
}

TEST_F(WaveDrawTest, BothEndsSingleTabsAndTheCombinedTrace) {
    ws->SelState.DispMode[0] = model::ModeBothEnds;
    ws->SelState.WaveNoA = 4;
    ws->SelState.WaveNoB = 6;
    SetTrace(ws->Wave(4), 52000);
    SetTrace(ws->Wave(6), 39000);
    SetTrace(ws->Both(), 26000);
    const std::tuple<std::int16_t, int, std::uint32_t> cases[] = {
        {0, 52000, ws->Colors.WaveAColor}, {1, 39000, ws->Colors.WaveBColor}, {4, 26000, ws->Colors.WaveAColor}};
    for (auto [tab, level, colour] : cases) {
        ws->SelState.CurWave[1] = tab;
        ClearGraph(*ws, v, TargetScreen);
        DrawWaveAll(*ws, v, TargetScreen);
        for (int other : {52000, 39000, 26000})
            EXPECT_EQ(At(v.Wave2, 25, RowOf(other)), other == level ? Rgb(colour) : kGrey) << tab;
    }
}

// Three fibres at their own levels; the current fibre's working copy in slot 200.
class MultiFiberTest : public WaveDrawTest {
protected:
    void SetUp() override {
        WaveDrawTest::SetUp();
        ws->SelState.DispMode[0] = model::ModeMultiFiber;
        ws->SelState.MeasStateNo = model::kMeasStateMultiFiber;
        ws->ResizeFiberSet(3);
        ws->FiberNum = 3;
        SetTrace(ws->Fiber(0), 52000);
        SetTrace(ws->Fiber(1), 39000);
        SetTrace(ws->Fiber(2), 26000);
        SetTrace(ws->Cur(), 13000);
        // Multi-fibre windows reach one display point below the view.
        s.LevelHeight = 65000 - 1300;
    }
    const QRgb yellow = Rgb(0xFFFF);
};

TEST_F(MultiFiberTest, FibresYellowThenTheCurrentFibre) {
    ws->Fiber(2).Rec.VOffset = -6500;  // drawn 6.5 dB higher
    ClearGraph(*ws, v, TargetScreen);
    DrawWaveAll(*ws, v, TargetScreen);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(52000)), yellow);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(39000)), yellow);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(26000)), kGrey);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(26000 + 6500)), yellow);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(13000)), Rgb(ws->Colors.WaveAColor));

    ClearGraph(*ws, v, TargetCopyBlack);
    DrawWaveAll(*ws, v, TargetCopyBlack);
    EXPECT_EQ(At(v.ClipPic(), 25, RowOf(52000)), qRgb(0, 0, 0));
    EXPECT_EQ(At(v.ClipPic(), 25, RowOf(13000)), qRgb(0, 0, 0));

    ws->FiberNum = 0;  // no fibres: nothing but the grid
    ClearGraph(*ws, v, TargetScreen);
    DrawWaveAll(*ws, v, TargetScreen);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(13000)), kGrey);
}

TEST_F(MultiFiberTest, SwitchingFibresRepaintsOnlyTwoTracesWhileTheViewStays) {
    ClearGraph(*ws, v, TargetScreen);
    DrawWave100(*ws, v, TargetScreen);
    const QRgb mark = qRgb(255, 0, 255);
    v.Wave2.Image.setPixel(3, 3, mark);

    // Fibre 0 was current; the data of fibres 0 and 2 changed since.
    for (int i = 0; i < 5001; ++i) {
        ws->Fiber(0).Data16[static_cast<std::size_t>(i)] = 45500;
        ws->Fiber(2).Data16[static_cast<std::size_t>(i)] = 6500;
        ws->Cur().Data16[static_cast<std::size_t>(i)] = 19500;
    }
    DrawWave100Current(*ws, v, 0);
    EXPECT_EQ(At(v.Wave2, 3, 3), mark);                // nothing cleared
    EXPECT_EQ(At(v.Wave2, 25, RowOf(45500)), yellow);  // fibre 0 repainted
    EXPECT_EQ(At(v.Wave2, 25, RowOf(6500)), kGrey);    // fibre 2 not
    EXPECT_EQ(At(v.Wave2, 25, RowOf(19500)), Rgb(ws->Colors.WaveAColor));

    // A changed view window redraws everything.
    s.DispLeft = 10;
    DrawWave100Current(*ws, v, 0);
    EXPECT_EQ(At(v.Wave2, 3, 3), kGrey);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(6500)), yellow);

    // So does any vertical offset of the multi-fibre state.
    ws->MeasState[model::kMeasStateMultiFiber].VOffset = 100;
    DrawWave100(*ws, v, TargetScreen);
    v.Wave2.Image.setPixel(3, 3, mark);
    DrawWave100Current(*ws, v, 0);
    EXPECT_EQ(At(v.Wave2, 3, 3), kGrey);
}

// While the fibres are held fixed, every drawing equals one made without
// the kept layer, whatever changed between two drawings but the samples.
TEST_F(MultiFiberTest, FixedFibresDrawLikeAFreshDrawing) {
    ws->Fiber(1).Rec.VOffset = -3000;
    auto draw = [&](WaveView& view, std::int16_t target) {
        ClearGraph(*ws, view, target);
        DrawWave100(*ws, view, target);
        return (target == TargetScreen ? view.Wave2 : view.ClipPic()).Image.copy();
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"the current fibre", [&] { ws->Cur().Data16[100] = 30000; }},
        {"a fibre's offset", [&] { ws->Fiber(2).Rec.VOffset = 2000; }},
        {"the view window", [&] { s.DispLeft = 40; }},
        {"the state's offset", [&] { ws->MeasState[model::kMeasStateMultiFiber].VOffset = 700; }},
        {"the copy's background", [&] { v.ClipPic().BackColor = Qt::white; }},
        {"a fibre's sampling", [&] { ws->Fiber(0).Rec.Sampling.Segments[0].Interval = 2.0; }},
        {"the number of fibres", [&] { ws->FiberNum = 2; }},
    };
    const view::FixedFibers fixed(v);
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        for (const std::int16_t target : {TargetScreen, TargetCopyColour, TargetCopyBlack}) {
            WaveView plain;
            plain.Scales = v.Scales;
            plain.ClipPic().BackColor = v.ClipPic().BackColor;
            const QImage expected = draw(plain, target);
            EXPECT_EQ(draw(v, target), expected) << "target " << target;
            EXPECT_EQ(draw(v, target), expected) << "target " << target << ", drawn again";
        }
    }
    // The samples themselves are not read again while they are fixed.
    const QImage before = draw(v, TargetScreen);
    ws->Fiber(0).Data16.fill(6500);
    EXPECT_EQ(draw(v, TargetScreen), before);
}

TEST_F(MultiFiberTest, LayersGoWhenTheFibresAreFreeAgain) {
    {
        const view::FixedFibers fixed(v);
        ClearGraph(*ws, v, TargetScreen);
        DrawWave100(*ws, v, TargetScreen);
        EXPECT_FALSE(v.FiberLayers[0].After.isNull());
    }
    EXPECT_FALSE(v.FibersFixed);
    EXPECT_TRUE(v.FiberLayers[0].After.isNull());
    ws->Fiber(0).Data16.fill(6500);
    ClearGraph(*ws, v, TargetScreen);
    DrawWave100(*ws, v, TargetScreen);
    EXPECT_EQ(At(v.Wave2, 25, RowOf(6500)), yellow);
}

TEST_F(WaveDrawTest, FullRedrawCopiesTheLayerAndSetsTheLabels) {
    struct Steps : view::ViewRequests {
        int scale = 0, refresh = 0, reg = 0;
        void ScaleDisplay() override { ++scale; }
        void WaveRefresh() override { ++refresh; }
        void FullWaveDispReg() override { ++reg; }
    } steps;
    v.Steps = &steps;
    int& scale = steps.scale;
    int& refresh = steps.refresh;
    int& reg = steps.reg;

    // Nothing loaded: the grid only, and the label keeps its state.
    ws->SelState.WaveCount = 0;
    v.NoWaveLabelVisible = true;
    DrawWave(*ws, v);
    EXPECT_EQ(At(v.Wave, 0, 0), qRgb(0, 0, 0));
    EXPECT_TRUE(v.NoWaveLabelVisible);
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(refresh, 1);
    EXPECT_EQ(reg, 0);

    ws->SelState.WaveCount = 1;
    Load(0, 39000);
    SetCurrent(0);
    ws->CurWaveRec().HasWaveData = 1;
    ws->CurWaveRec().PoorLaunch = 1;
    DrawWave(*ws, v);
    EXPECT_EQ(v.Wave.Image, v.Wave2.Image);
    EXPECT_EQ(At(v.Wave, 25, RowOf(39000)), Rgb(ws->Colors.WaveColor[0]));
    EXPECT_FALSE(v.NoWaveLabelVisible);
    EXPECT_TRUE(v.LooseContactPicVisible);
    EXPECT_EQ(scale, 2);
    EXPECT_EQ(reg, 1);

    ws->CurWaveRec().HasWaveData = 0;
    DrawWave(*ws, v);
    EXPECT_TRUE(v.NoWaveLabelVisible);
}

// The copy picture, made when first asked for, is the one the resizes
// before would have left: the last size at one pixel a window pixel,
// cleared to its back colour; made, it follows each resize again.
TEST(WaveViewCopyPicture, TakesTheLastSizeClearedAndFollowsResizes) {
    view::WaveView w;
    w.SetWaveSize(QSize(700, 300), 2.0);
    w.SetWaveSize(QSize(640, 250), 1.5);
    const view::Picture& clip = w.ClipPic();
    EXPECT_EQ(clip.Image.size(), QSize(640, 250));
    EXPECT_EQ(clip.PixelRatio(), 1.0);
    EXPECT_EQ(clip.Image.format(), QImage::Format_RGB32);
    QImage cleared(640, 250, QImage::Format_RGB32);
    cleared.fill(clip.BackColor);
    EXPECT_EQ(clip.Image, cleared);

    w.ClipPic().Image.fill(Qt::red);
    w.SetWaveSize(QSize(640, 250), 2.0);
    EXPECT_EQ(w.ClipPic().Image, cleared);
    w.SetWaveSize(QSize(300, 100));
    EXPECT_EQ(w.ClipPic().Image.size(), QSize(300, 100));
    EXPECT_EQ(&w.ClipPic(), &clip);
}

// On a screen of two pixels a window pixel the pictures hold the screen's
// pixels: the trace a line one screen pixel wide across every screen
// column, the grid dots single screen pixels evenly apart, and the glyphs
// placed by window pixels; the copy picture keeps the window's pixels.
TEST_F(WaveDrawTest, PicturesOnAScaledScreenHoldItsPixels) {
    v.SetWaveSize(QSize(501, 201), 2.0);
    EXPECT_EQ(v.Wave2.Image.size(), QSize(1002, 402));
    EXPECT_EQ(v.Wave2.Width(), 501);
    EXPECT_EQ(v.Wave2.Height(), 201);
    EXPECT_EQ(v.ClipPic().Image.size(), QSize(501, 201));

    Load(0, 39000);
    SetCurrent(0);
    ws->CurWaveRec().HasWaveData = 1;
    ws->Colors.WaveColor[0] = 0xFF;  // red, apart from the black grid
    DrawWave(*ws, v);
    const QRgb trace = Rgb(ws->Colors.WaveColor[0]);
    const int row = 2 * RowOf(39000);
    for (int x = 0; x < 1002; ++x) {
        int lit = 0;
        for (int y = 0; y < 402; ++y) lit += At(v.Wave, x, y) == trace;
        ASSERT_EQ(lit, 1) << "column " << x;
        ASSERT_EQ(At(v.Wave, x, row), trace) << "column " << x;
    }

    int dots = 0;
    for (int y = 0; y < 402; ++y)
        for (int x = 0; x < 1002; ++x) dots += At(v.Wave, x, y) == qRgb(0, 0, 0);
    EXPECT_EQ(dots, 431 - 11);  // eleven lie under the trace
    for (int x = 0; x <= 1000; x += 20) EXPECT_EQ(At(v.Wave, x, 0), qRgb(0, 0, 0)) << x;

    v.WaveTargetPic = &v.Wave;
    DrawEventMark(*ws, v, 100, 50);
    const QRgb mark = Rgb(ws->Colors.EventMarkColor);
    // The X on the screen pixels of window pixels 97..103 each way.
    QRect marked;
    for (int y = 80; y < 120; ++y)
        for (int x = 180; x < 220; ++x)
            if (At(v.Wave, x, y) == mark) marked |= QRect(x, y, 1, 1);
    EXPECT_EQ(marked, QRect(194, 94, 14, 14));
    EXPECT_EQ(At(v.Wave, 200, 100), mark);
    EXPECT_EQ(At(v.Wave, 201, 101), mark);
}

TEST_F(WaveDrawTest, OverviewAndDifferencePictures) {
    // Overview: the whole axis 0 .. 10 x the coarsest step, 65 dB .. 0.
    s.DistScaleTbl[0] = 1000;
    v.FullWave.Image = QImage(501, 201, QImage::Format_RGB32);
    v.FullWave.Cls();
    SetCurrent(3);
    SetTrace(ws->Cur(), 39000, 5001);
    for (int i = 2000; i < 5001; ++i) ws->Cur().Data16[static_cast<std::size_t>(i)] = 26000;
    DrawFullWave(*ws, v);
    const QRgb c3 = Rgb(ws->Colors.WaveColor[3]);
    EXPECT_EQ(At(v.FullWave, 90, RowOf(39000)), c3);
    EXPECT_EQ(At(v.FullWave, 110, RowOf(26000)), c3);  // step at 2000 of 10000: column 100
    EXPECT_EQ(v.FullWave.UserScale, QSizeF(501, 651));

    // Difference: signed values over top .. top + span, two pixels narrower.
    v.DiffWave.Image = QImage(503, 201, QImage::Format_RGB32);
    v.DiffWave.Cls();
    TraceSlot& d = ws->Diff();
    SetTrace(d, 0, 5001);
    for (int i = 0; i < 5001; ++i) d.Data32[static_cast<std::size_t>(i)] = i < 2500 ? 1000 : -1000;
    DrawDiffWave(*ws, v, 2000, -4000);
    const QRgb diff = Rgb(ws->Colors.PicColor[1]);
    EXPECT_EQ(At(v.DiffWave, 100, 50), diff);
    EXPECT_EQ(At(v.DiffWave, 400, 150), diff);
    EXPECT_EQ(At(v.DiffWave, 501, 150), kGrey);
}

}  // namespace
