#include "view/wave_overlay.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/color_table.h"
#include "model/workspace.h"
#include "view/wave_draw.h"
#include "platform/widgets/colors.h"
#include "testsupport/qt_app.h"
#include "testsupport/synthetic_trace.h"
#include "testsupport/three_events.h"
#include "view/core/tests/quarter_view.h"
#include "view/tests/diff_request_word.h"
#include "testsupport/picture_colours.h"

namespace {

using model::TraceRecord;
using model::Workspace;
using namespace view;

using testsupport::Rgb;

int CountColour(const QImage& img, QRgb c, QRect area) {
    int n = 0;
    area &= img.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += img.pixel(x, y) == c;
    return n;
}

// A flat trace at 20 dB with data from 0 to 100000, shown on a 501 x 201
// picture over positions 10000..35000 and levels 5..25 dB, so a position p
// in the data lies at x = (p - 10000) / 50, y = 50.
class WaveOverlayTest : public ::testing::Test {
protected:
    const bool app = (testing_qt::EnsureApplication(), true);
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
    WaveView v;
    OverlayState st;
    QWidget form;
    OverlayControls c;
    int fiberEnd = 0, fullWave = 0, diffWave = 0;
    testing_view::DiffRequestWord diffRequest;

    // Counts the steps the overlay asks of the fibre-end view and the windows.
    struct Counter : ViewRequests {
        WaveOverlayTest& t;
        explicit Counter(WaveOverlayTest& test) : t(test) {}
        void DrawFiberEndMarkers() override { ++t.fiberEnd; }
        void FullWaveRefresh() override { ++t.fullWave; }
        void DiffWaveRefresh() override { ++t.diffWave; }
    } requests{*this};

    void SetUp() override {
        model::InitColorTable(ws->Colors, 24);
        ws->Colors.MarkerLineColor = {0x00FF00, 0xFFFF};  // green, yellow
        testsupport::SetFlatTrace(*ws);
        ws->SelState.WaveCount = 1;
        ws->MeasState[0].Loaded = -1;
        testing_view::SetQuarterView(v.Scales.ScaleState);

        c.Wave = Child(20, 30, 501, 201);
        for (auto& line : c.MarkerLine) line = new QFrame(c.Wave);
        c.ZeroLine = new QFrame(c.Wave);
        c.HoriOffLabel = new QLabel(QStringLiteral("R-MEAS"), c.Wave);
        c.HBar = Child(20, 20, 501, 9);
        c.HBarMove = new QWidget(c.HBar);
        c.HBarMove->setGeometry(0, 0, 501, 9);
        c.VBarA = Child(5, 30, 12, 201);
        c.VBarMove = new QWidget(c.VBarA);
        c.VBarMove->setGeometry(0, 0, 12, 201);
        c.PosMarker = Child(20, 235, 501, 15);
    }

    QWidget* Child(int x, int y, int w, int h) {
        auto* child = new QWidget(&form);
        child->setGeometry(x, y, w, h);
        return child;
    }

    OverlayEnv Env() {
        OverlayEnv env{*ws, v, st, c, &requests};
        env.DiffWave = &diffRequest;
        return env;
    }

    void SetMode(std::int16_t mode, std::int16_t prev = 0) {
        ws->MeasState[0].Mode = mode;
        ws->PrevMeasMode = prev;
    }

    void SetMarkers(std::array<std::int32_t, 6> m, int selected) {
        std::memcpy(ws->CurWaveRec().Markers, m.data(), sizeof m);
        ws->CurWaveRec().CurMarker = static_cast<std::int16_t>(selected);
    }

    // Events at 12000 (x 40), 20000 (x 200) and 40000 (right of the view).
    void SetEvents() { testsupport::PlaceThreeEvents(ws->CurWaveRec(), v.Events); }

    QRgb Red() const { return Rgb(ws->Colors.EventMarkColor); }
};

TEST_F(WaveOverlayTest, GlyphPixelMaps) {
    v.Wave.Image.fill(Qt::white);
    v.WaveTargetPic = &v.Wave;
    DrawEventMark(*ws, v, 10, 10);
    DrawStarMark(*ws, v, 30, 10);
    const QImage& img = v.Wave.Image;
    EXPECT_EQ(CountColour(img, Red(), QRect(7, 7, 7, 7)), 23);
    EXPECT_EQ(CountColour(img, Red(), QRect(27, 7, 7, 7)), 25);
    EXPECT_EQ(CountColour(img, Red(), img.rect()), 48) << "nothing outside the 7 x 7 squares";
    // Their rows through the centre: the X has its centre alone, the star a full bar.
    EXPECT_EQ(CountColour(img, Red(), QRect(7, 10, 7, 1)), 1);
    EXPECT_EQ(CountColour(img, Red(), QRect(27, 10, 7, 1)), 7);
    EXPECT_EQ(img.pixel(7, 7), Red());
    EXPECT_NE(img.pixel(10, 7), Red());

    // A glyph at the picture's corner is clipped, not wrapped.
    v.Wave.Image.fill(Qt::white);
    DrawStarMark(*ws, v, 0, 0);
    EXPECT_EQ(CountColour(img, Red(), img.rect()), 10);

    // The triangle of marker V on the strip, in the strip colour.
    ws->Colors.PosMarkerColor = 0xFF0000;
    OverlayEnv env = Env();
    st.PosMarkerPic.Image = QImage(501, 15, QImage::Format_RGB32);
    st.PosMarkerPic.Cls();
    DrawPosMarkerGlyph(env, 5, 100, 7);
    EXPECT_EQ(CountColour(st.PosMarkerPic.Image, Rgb(0xFF0000), QRect(97, 4, 7, 7)), 18);
    EXPECT_EQ(st.PosMarkerPic.Image.pixel(100, 10), Rgb(0xFF0000)) << "apex at the bottom";
}

// The screen pixels of a colour in a picture, by rows: each row's first and
// last column, or (-1, -1) for a row without it.
std::vector<std::pair<int, int>> RowSpans(const QImage& img, QRgb c) {
    std::vector<std::pair<int, int>> rows(static_cast<std::size_t>(img.height()), {-1, -1});
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == c) {
                auto& r = rows[static_cast<std::size_t>(y)];
                if (r.first < 0) r.first = x;
                r.second = x;
            }
    return rows;
}

// On a scaled screen the glyphs are drawn at its pixels: as wide and high
// as seven window pixels and centred on their window pixel, their slanted
// strokes moving one screen pixel at a time and their level strokes a
// whole number of screen pixels high at every ratio.
TEST_F(WaveOverlayTest, GlyphsAtAScaledScreensPixels) {
    struct Case {
        double ratio;
        int stroke;
    };
    for (const Case& k : {Case{1.5, 2}, Case{2.0, 2}, Case{3.0, 3}}) {
        for (int shape = 0; shape < 3; ++shape) {
            Picture pic;
            pic.Resize(QSize(40, 30), k.ratio);
            pic.BackColor = Qt::white;
            pic.Cls();
            v.WaveTargetPic = &pic;
            const int x = 20 + shape % 2, y = 12;  // both parities of the centre
            if (shape == 0) DrawEventMark(*ws, v, x, y);
            if (shape == 1) DrawStarMark(*ws, v, x, y);
            if (shape == 2) {
                st.PosMarkerPic = pic;
                ws->Colors.PosMarkerColor = ws->Colors.EventMarkColor;
                OverlayEnv env = Env();
                DrawPosMarkerGlyph(env, 5, x, y);
                pic = st.PosMarkerPic;
            }
            const std::string name = std::to_string(k.ratio) + " shape " + std::to_string(shape);
            const std::vector<std::pair<int, int>> rows = RowSpans(pic.Image, Red());
            int top = -1, bottom = -1, left = 1 << 20, right = -1;
            for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
                if (rows[static_cast<std::size_t>(r)].first < 0) continue;
                if (top < 0) top = r;
                bottom = r;
                left = std::min(left, rows[static_cast<std::size_t>(r)].first);
                right = std::max(right, rows[static_cast<std::size_t>(r)].second);
            }
            ASSERT_GE(top, 0) << name;
            const int w = right - left + 1, h = bottom - top + 1;
            EXPECT_EQ(w, h) << name;
            EXPECT_LE(std::abs(w - 7 * k.ratio), 1.0) << name;
            EXPECT_LE(std::abs((left + right + 1) / 2.0 - (x + 0.5) * k.ratio), 0.5) << name;
            EXPECT_LE(std::abs((top + bottom + 1) / 2.0 - (y + 0.5) * k.ratio), 0.5) << name;
            EXPECT_EQ(CountColour(pic.Image, Red(), QRect(left, top, w, h)),
                      CountColour(pic.Image, Red(), pic.Image.rect()))
                << name;
            // The left edge down the upper half (below the star's corner):
            // the X's and the star's diagonals step one screen pixel a row,
            // the triangle's side one every two rows; a window pixel's block
            // would hold it for a whole ratio's rows.
            const int from = top + (shape == 1 ? 1 : 0);
            int held = 1, longest = 1;
            for (int r = from; r + 1 < top + h / 2 - 1; ++r) {
                const int step = rows[static_cast<std::size_t>(r + 1)].first - rows[static_cast<std::size_t>(r)].first;
                EXPECT_EQ(step, shape == 2 ? std::min(step, 1) : 1) << name << " row " << r;
                held = step == 0 ? held + 1 : 1;
                longest = std::max(longest, held);
            }
            EXPECT_LE(longest, shape == 2 ? 2 : 1) << name;
            // Level strokes: the star's bar, rows across the whole glyph,
            // and the triangle's top edge, upper rows unbroken from side to side.
            if (shape != 0) {
                int level = 0;
                for (int r = top; r <= bottom; ++r) {
                    const auto& [first, last] = rows[static_cast<std::size_t>(r)];
                    const int n = CountColour(pic.Image, Red(), QRect(left, r, w, 1));
                    level += shape == 1 ? n == w : n == last - first + 1 && n > w / 2 && r < top + h / 2;
                }
                EXPECT_EQ(level, k.stroke) << name;
            }
        }
    }
}

TEST_F(WaveOverlayTest, ZeroLineAndRMeasLabel) {
    struct Case {
        const char* name;
        std::int16_t mode;
        std::int32_t zero;
        bool label, control, painted;
    };
    const Case cases[] = {
        {"no offset", model::StepEventTable, 0, false, false, false},
        {"offset in view", model::StepEventTable, 15000, true, false, true},
        {"offset left of the view", model::StepMarker, 5000, true, false, false},
        {"offset in view, Horizontal Offset", model::StepHorizontalOffset, 15000, false, true, false},
        {"offset 0 out of view, Horizontal Offset", model::StepHorizontalOffset, 0, false, false, false},
    };
    const QRgb magenta = Rgb(ws->Colors.ZeroLineColor);
    for (const Case& k : cases) {
        SetMode(k.mode, 1);
        ws->CurWaveRec().ZeroOffset = k.zero;
        c.HoriOffLabel->show();
        c.ZeroLine->show();
        CopyBackBuffer(v);
        OverlayEnv env = Env();
        DrawZeroLine(env);
        EXPECT_EQ(!c.HoriOffLabel->isHidden(), k.label) << k.name;
        EXPECT_EQ(!c.ZeroLine->isHidden(), k.control) << k.name;
        EXPECT_EQ(CountColour(v.Wave.Image, magenta, QRect(100, 0, 1, 201)) > 20, k.painted) << k.name;
        if (k.control) {
            EXPECT_EQ(c.ZeroLine->geometry().left(), 100) << k.name;
        }
        EXPECT_EQ(v.WaveScaleDepth, 0) << k.name;
    }
    EXPECT_EQ(st.Markers.CursorPos, 0) << "the Horizontal Offset state puts the cursor on the offset";
}

TEST_F(WaveOverlayTest, MarkerLinesGlyphsStripAndBar) {
    SetMode(model::StepMarker);
    ws->CurWaveRec().SmpEnd = 35000;
    // "*" 20000, X1 12000, X2 15000, X3 30000, X4 40000 (right of the view), V 25000.
    SetMarkers({20000, 12000, 15000, 30000, 40000, 25000}, 0);

    for (std::int16_t cursorMode : {0, 1}) {
        OverlayEnv env = Env();
        env.CursorMode = cursorMode;
        RefreshWave(env, 0);
        const std::array<bool, 6> shown = cursorMode == 0 ? std::array<bool, 6>{true, false, false, false, false, false}
                                                          : std::array<bool, 6>{true, true, true, true, false, true};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(!c.MarkerLine[static_cast<std::size_t>(i)]->isHidden(), shown[static_cast<std::size_t>(i)])
                << "mode " << cursorMode << " line " << i;
            EXPECT_EQ(v.MarkerLineVisible[static_cast<std::size_t>(i)], shown[static_cast<std::size_t>(i)]);
        }
    }
    // The selected line spans the height; the others start below the trace.
    EXPECT_EQ(c.MarkerLine[0]->geometry(), QRect(200, 0, 1, 202));
    EXPECT_EQ(c.MarkerLine[0]->palette().color(QPalette::Window).rgb(), Rgb(0x00FF00));
    EXPECT_EQ(c.MarkerLine[3]->geometry(), QRect(400, 51, 1, 151));
    EXPECT_EQ(c.MarkerLine[3]->palette().color(QPalette::Window).rgb(), Rgb(0xFFFF));
    EXPECT_EQ(st.Markers.CursorPos, 20000);
    EXPECT_EQ(v.Events.MarkerOutFlag[0], 1) << "X4 lies beyond SmpEnd";

    // Glyphs on the trace for the five markers in view.
    for (int x : {40, 100, 200, 300, 400}) EXPECT_EQ(v.Wave.Image.pixel(x, 50), Red()) << x;
    EXPECT_EQ(CountColour(v.Wave.Image, Red(), v.Wave.Image.rect()), 5 * 23);

    // The strip: "*" as a star under x 200, X4 at the right end (X centred
    // 16 + 4 pixels before it, its digit after).
    const QImage& strip = st.PosMarkerPic.Image;
    const QRgb stripRed = Rgb(ws->Colors.PosMarkerColor);
    EXPECT_EQ(CountColour(strip, stripRed, QRect(197, 4, 7, 7)), 25);
    EXPECT_EQ(CountColour(strip, stripRed, QRect(478, 4, 7, 7)), 23);
    EXPECT_GT(CountColour(strip, stripRed, QRect(485, 0, 16, 15)), 3) << "the digit 4";

    // The bar: X4 as a tick at its place on the bar, none for markers in view.
    const QImage& bar = st.HBarPic.Image;
    EXPECT_EQ(bar.pixel(80, 0), Red());  // 40000 / (250000 / 501 - 1)
    EXPECT_EQ(CountColour(bar, Red(), bar.rect()), bar.height());
}

TEST_F(WaveOverlayTest, EventSymbolsAndTheCurrentEvent) {
    SetMode(model::StepEventTable);
    SetEvents();
    ws->CurWaveRec().CurEvent = 3;  // right of the view
    c.MarkerLine[0]->show();
    OverlayEnv env = Env();
    RefreshWave(env, 0);

    EXPECT_TRUE(c.MarkerLine[0]->isHidden());
    EXPECT_EQ(st.Markers.CursorPos, 40000);
    EXPECT_EQ(v.Events.ViewEventRange, (std::array<std::int16_t, 2>{0, 1}));
    EXPECT_EQ(v.Wave.Image.pixel(40, 50), Red());
    EXPECT_EQ(v.Wave.Image.pixel(200, 50), Red());
    EXPECT_EQ(v.WaveScaleDepth, 0);
    const QImage& strip = st.PosMarkerPic.Image;
    const QRgb stripRed = Rgb(ws->Colors.PosMarkerColor);
    EXPECT_GT(CountColour(strip, stripRed, QRect(493, 0, 8, 15)), 3) << "number 3 at the right end";
    EXPECT_EQ(CountColour(strip, stripRed, QRect(0, 0, 493, 15)), 0);
    EXPECT_EQ(st.HBarPic.Image.pixel(80, 0), Red()) << "tick of the event outside the view";

    // The current event in view gets the full-height line; with all lines
    // the others get a line from the bottom up to the trace and a number.
    ws->CurWaveRec().CurEvent = 2;
    env.CursorMode = 1;
    RefreshWave(env, 0);
    EXPECT_FALSE(c.MarkerLine[0]->isHidden());
    EXPECT_EQ(c.MarkerLine[0]->geometry(), QRect(200, 0, 1, 202));
    EXPECT_EQ(st.Markers.CursorPos, 20000);
    EXPECT_EQ(v.Wave.Image.pixel(40, 150), Rgb(0xFFFF));
    EXPECT_NE(v.Wave.Image.pixel(40, 40), Rgb(0xFFFF)) << "the line stops at the trace";
    EXPECT_GT(CountColour(strip, Rgb(0x404040), QRect(44, 0, 8, 15)), 3) << "number 1 at x + 4";
    EXPECT_GT(CountColour(strip, stripRed, QRect(204, 0, 8, 15)), 3) << "current number 2";

    // Horizontal Offset entered from the event table shows the symbols
    // without the event line.
    SetMode(model::StepHorizontalOffset, 0);
    c.MarkerLine[0]->hide();
    RefreshWave(env, 0);
    EXPECT_TRUE(c.MarkerLine[0]->isHidden());
    EXPECT_EQ(v.Wave.Image.pixel(200, 50), Red());
}

TEST_F(WaveOverlayTest, PositionBars) {
    OverlayEnv env = Env();
    env.SizeFactorX = 1.25;
    DrawHBar(env, 0);
    DrawVBar(env, 0);
    EXPECT_FALSE(c.HBar->isHidden());
    EXPECT_FALSE(c.VBarA->isHidden());
    // 10000 .. 35000 of 250000 on 500 pixels x 1.25.
    EXPECT_EQ(c.HBarMove->geometry(), QRect(25, 0, 62, 9));
    // 25 .. 5 dB of 65 dB on 201 pixels.
    EXPECT_EQ(c.VBarMove->geometry(), QRect(0, 124, 12, 62));
    EXPECT_EQ(st.HBarPic.Image.pixel(10, 4), Rgb(ws->Colors.BarColor)) << "the track";
    EXPECT_EQ(st.HBarPic.Image.pixel(40, 4), Rgb(0xFF0000)) << "the view box";

    ws->SelState.WaveCount = 0;
    DrawHBar(env, 0);
    DrawVBar(env, 0);
    EXPECT_TRUE(c.HBar->isHidden());
    EXPECT_TRUE(c.VBarA->isHidden());
}

// The bars drawn at a scaled screen's pixels come back at the window's
// pixels (for printing) as they are drawn at the window's.
TEST_F(WaveOverlayTest, BarsAtAScaledScreensPixels) {
    SetMode(model::StepMarker);
    SetMarkers({20000, 12000, 15000, 30000, 40000, 25000}, 0);
    std::array<QImage, 2> hbar, vbar;
    for (const double ratio : {1.0, 2.0}) {
        // Without their controls the pictures keep their size and ratio.
        c.HBar = c.VBarA = nullptr;
        st.HBarPic.Resize(QSize(501, 9), ratio);
        st.VBarPic.Resize(QSize(12, 201), ratio);
        OverlayEnv env = Env();
        DrawHBar(env, 0);
        DrawVBar(env, 0);
        EXPECT_EQ(st.HBarPic.Image.size(), QSize(501, 9) * ratio);
        hbar[ratio == 1.0 ? 0 : 1] = WindowPixelImage(st.HBarPic);
        vbar[ratio == 1.0 ? 0 : 1] = WindowPixelImage(st.VBarPic);
    }
    EXPECT_EQ(hbar[1], hbar[0]);
    EXPECT_EQ(vbar[1], vbar[0]);
    EXPECT_EQ(hbar[0].pixel(80, 0), Red()) << "the tick of X4";
}

TEST_F(WaveOverlayTest, FloatingWindowsAndTargets) {
    SetMode(model::StepEventTable);
    SetEvents();
    struct Case {
        const char* name;
        std::int16_t busy, before, after;
        int refreshed;
    };
    const Case cases[] = {
        {"idle", 0, 0, 1, 1},
        {"mouse held", 1, 0, 0, 0},
        {"difference window loading", 0, -1, 0, 0},
    };
    for (const Case& k : cases) {
        fullWave = diffWave = 0;
        diffRequest.Word = k.before;
        OverlayEnv env = Env();
        env.MouseBusy = k.busy;
        RefreshWave(env, 0);
        EXPECT_EQ(diffRequest.Word, k.after) << k.name;
        EXPECT_EQ(fullWave, k.refreshed) << k.name;
        EXPECT_EQ(diffWave, k.refreshed) << k.name;
    }

    // The copy picture receives the glyphs; the screen and the windows stay.
    fullWave = 0;
    v.ClipPic().Image.fill(Qt::white);
    v.Wave.Image.fill(Qt::white);
    OverlayEnv env = Env();
    RefreshWave(env, 1);
    EXPECT_EQ(v.ClipPic().Image.pixel(200, 50), Red());
    EXPECT_EQ(CountColour(v.Wave.Image, Red(), v.Wave.Image.rect()), 0);
    EXPECT_EQ(fullWave, 0);

    // The fibre-end view draws its own markers.
    ws->SelState.DispMode[1] = 1;
    RefreshWave(env, 0);
    EXPECT_EQ(fiberEnd, 1);
    EXPECT_EQ(fullWave, 0);
}

}  // namespace
