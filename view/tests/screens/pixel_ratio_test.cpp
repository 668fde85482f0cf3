// The trace view on two screens side by side, one at two screen pixels a
// window pixel, the other at one. Moved from one to the other, the
// waveform shows what a view started there shows.
#include <gtest/gtest.h>

#include <QImage>
#include <QScreen>
#include <algorithm>
#include <memory>

#include "model/color_table.h"
#include "model/point_rows.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/widgets/picture_box.h"
#include "testsupport/two_screens.h"
#include "testsupport/trace_view_probe.h"
#include "ui/window_look.h"
#include "view/core/tests/quarter_view.h"
#include "view/tests/diff_request_word.h"
#include "view/trace_view.h"

namespace {

struct NoScaleMenu : view::ScaleMenuItems {
    void SetScaleItemEnabled(int, bool) override {}
};

// A trace view in its window, showing a falling trace over the grid.
struct ShownView {
    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    model::SettingsBlock ini{};
    ui::WindowLook look;
    std::int16_t cursorMode = 0, sortFlag = 0;
    testing_view::DiffRequestWord diffRequest;
    NoScaleMenu scaleMenu;
    QWidget window;
    view::TraceView tv{{*ws, ini, look, cursorMode, sortFlag, diffRequest, scaleMenu, window}, &window};
    view::TraceViewProbe probe{tv};

    // Shown on `screen`, its pictures then made and drawn.
    explicit ShownView(QScreen* screen) {
        model::InitColorTable(ws->Colors, 24);
        // Positions 0..100000, a point every 10, falling from 26 dB by 0.6 dB
        // a thousand positions: a slope across the view's 5..25 dB.
        model::TraceSlot& t = ws->Wave(0);
        t.Rec.StartPos = 0;
        t.Rec.EndPos = 100000;
        t.Rec.PointStep = 10;
        t.Rec.PointCount = 10001;
        t.Rec.Sampling.SegmentCount = 1;
        t.Rec.Sampling.Segments[0] = {10.0, 0, 10000, 0, 100000};
        t.Rec.HasWaveData = 1;
        t.Rec.DispOn = 1;
        for (std::size_t i = 0; i <= 10000; ++i)
            t.Data16[i] = static_cast<std::uint16_t>(std::max(0, 26000 - 6 * static_cast<int>(i)));
        model::RowWritten(t.Data16.data(), t.Data16.size());
        ws->SelState.WaveCount = 1;
        ws->MeasState[0].Loaded = -1;
        testing_view::SetQuarterView(probe.View().Scales.ScaleState);
        window.resize(700, 400);
        window.show();
        MoveTo(screen);
        tv.SetWaveSize(QSize(501, 201));
        tv.MarkStale(view::Stale::Traces);
        tv.RedrawNow();
        tv.MarkStale(view::Stale::Overlay);
        tv.RedrawNow();
    }

    void MoveTo(QScreen* screen) {
        window.move(screen->geometry().topLeft() + QPoint(20, 20));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QImage Shown() const { return probe.Wave()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(PixelRatio, TheWaveformShowsWhatAViewStartedOnTheScreenItWasMovedToShows) {
    testing_qt::EnsureTwoScreenApplication();
    QScreen* const two = testing_qt::ScreenAtRatio(2.0);
    QScreen* const one = testing_qt::ScreenAtRatio(1.0);
    ASSERT_TRUE(two && one);

    ShownView startedAt1(one), startedAt2(two);
    ASSERT_EQ(startedAt1.probe.Wave()->devicePixelRatioF(), 1.0);
    ASSERT_EQ(startedAt2.probe.Wave()->devicePixelRatioF(), 2.0);
    const QImage at1 = startedAt1.Shown(), at2 = startedAt2.Shown();
    ASSERT_NE(at1.size(), at2.size());

    ShownView moved(two);
    const view::WaveView& v = moved.probe.View();
    struct Step {
        QScreen* to;
        double ratio;
        const QImage& expected;
    } steps[] = {{one, 1.0, at1}, {two, 2.0, at2}, {one, 1.0, at1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.ratio);
        moved.MoveTo(step.to);
        ASSERT_EQ(moved.probe.Wave()->devicePixelRatioF(), step.ratio);
        for (const view::Picture* p : {&v.Wave, &v.Wave2}) {
            EXPECT_EQ(p->PixelRatio(), step.ratio);
            EXPECT_EQ(p->Size(), QSize(501, 201));
        }
        EXPECT_EQ(DifferentPixels(moved.Shown(), step.expected), 0);
    }
}

}  // namespace
