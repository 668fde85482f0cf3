// The trace view as the main window builds it: its controls at their places
// under their names, and the window's steps asked through its signals, in
// order, reading the window's flags as they stand at each call.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "ui/window_look.h"
#include "view/trace_view.h"
#include "view/tests/diff_request_word.h"
#include "view/tests/event_grid_fixture.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"
#include "view/core/view_mapping.h"
#include "testsupport/input_events.h"
#include "testsupport/qt_app.h"
#include "testsupport/trace_view_probe.h"

namespace {

using view::TraceView;

// A window without menus: the Scale items' switches go nowhere.
struct NoScaleMenu : view::ScaleMenuItems {
    void SetScaleItemEnabled(int, bool) override {}
};

class TraceViewTest : public ::testing::Test {
protected:
    const bool app = (testing_qt::EnsureApplication(), true);
    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    model::SettingsBlock ini{};
    ui::WindowLook look;
    std::int16_t cursorMode = 0, sortFlag = 0;
    testing_view::DiffRequestWord diffRequest;
    NoScaleMenu scaleMenu;
    QWidget window;
    TraceView tv{{*ws, ini, look, cursorMode, sortFlag, diffRequest, scaleMenu, window}, &window};
    std::vector<std::string> calls;  // the signals, in order

    void SetUp() override {
        auto record = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
        QObject::connect(&tv, &TraceView::FullWaveRefresh, record("fullwave"));
        QObject::connect(&tv, &TraceView::DiffWaveRefresh, record("diffwave"));
        QObject::connect(&tv, &TraceView::DrawFiberEndMarkers, record("fiberend"));
        QObject::connect(&tv, &TraceView::EventCommentChanged, record("comment"));
        QObject::connect(&tv, &TraceView::ButtonTabStopChanged, record("tabstop"));
        // The markers as the window finds them when it is asked.
        QObject::connect(&tv, &TraceView::PriorNextStateChanged,
                         [this] { calls.push_back("prior at " + std::to_string(Cur().Markers[0])); });
        QObject::connect(&tv, &TraceView::MarkerPositionChanged,
                         [this] { calls.push_back("position at " + std::to_string(Cur().Markers[0])); });
        QObject::connect(&tv, &TraceView::EventWinRefresh,
                         [this](int kind) { calls.push_back("eventwin " + std::to_string(kind)); });
    }

    model::TraceRecord& Cur() { return ws->CurWaveRec(); }
};

TEST_F(TraceViewTest, ControlsStandUnderTheirNamesAndParents) {
    struct Case {
        const char* name;
        const char* parent;  // nullptr: the area itself
    } cases[] = {
        {"Wave", nullptr},
        {"MarkerLine(5)", "Wave"},
        {"ZeroLine", "Wave"},
        {"HoriOffLabel", "Wave"},
        {"HBarMove", "HBar"},
        {"VBarMove", "VBarA"},
        {"NowPos", nullptr},
        {"CmdHin", "FrmScaleShift"},
        {"VSpinOff", "FrmScaleShift"},
        {"ScaleLabel(4)", "FrmScaleShift"},
        {"ScaleLabel(5)", nullptr},
        {"EventTbl", nullptr},
        {"ZoomCmtLabel(1)", nullptr},
    };
    for (const Case& c : cases) {
        const QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        const QWidget* parent = c.parent ? window.findChild<QWidget*>(QString::fromLatin1(c.parent)) : &window;
        EXPECT_EQ(w->parentWidget(), parent) << c.name;
    }
    // Designed in twips, 15 to a pixel before the size scaling.
    EXPECT_EQ(view::Probe(tv).Wave()->geometry(), QRect(20, 100, 501, 201));
    EXPECT_EQ(tv.ScaleFrame().FrmScaleShift->geometry(), QRect(526, 71, 228, 168));
    EXPECT_EQ(tv.EventGrids().EventTbl->geometry(), QRect(0, 324, 473, 116));
    EXPECT_EQ(view::Probe(tv).HBar()->Source(), &view::Probe(tv).Overlay().HBarPic.Image);
}

// A new current event from the table: the window is asked for the Prior/Next
// state, then, with the markers already on the event, for the marker
// positions, then the event window refreshes. The same row again asks nothing.
TEST_F(TraceViewTest, NewCurrentEventAsksTheWindowInOrder) {
    Cur().EventCount = 3;
    for (int i = 0; i < 3; ++i) viewtest::SetEvent(Cur().Events[i], i, {.pos = 1000 * (i + 1)});
    Cur().CurEvent = 1;
    tv.MakeEventList();
    platform::FlexGrid& tbl = *tv.EventGrids().EventTbl;
    tbl.SetRows(4);
    tv.DispEventTable({});

    tbl.SetRow(3);
    tv.SelectEventRow();
    EXPECT_EQ(Cur().CurEvent, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"prior at 0", "position at 3000", "eventwin 4"}));

    calls.clear();
    tv.SelectEventRow();
    EXPECT_TRUE(calls.empty());
}

// The overlay refresh reads the mouse busy word set on the view and writes
// the difference window's request where the window keeps it, at every call.
TEST_F(TraceViewTest, OverlayRefreshFollowsTheWindowsFlags) {
    Cur().EndPos = 100000;
    ws->SelState.WaveCount = 1;
    tv.MarkStale(view::Stale::Overlay);
    tv.RedrawNow();
    EXPECT_EQ(diffRequest.Word, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"fullwave", "diffwave"}));

    calls.clear();
    tv.SetMouseBusy(-1);
    tv.MarkStale(view::Stale::Overlay);
    tv.RedrawNow();
    EXPECT_EQ(diffRequest.Word, 0);
    EXPECT_TRUE(calls.empty());

    ws->SelState.DispMode[1] = 1;  // the fibre-end view draws its own markers
    tv.MarkStale(view::Stale::Overlay);
    tv.RedrawNow();
    EXPECT_EQ(calls, (std::vector<std::string>{"fiberend"}));
}

// Stale parts marked one after another are drawn together in one redraw at
// the event loop's next turn, the trace layer once, the overlay after it;
// RedrawNow draws them at once and leaves the queued redraw nothing to do.
TEST_F(TraceViewTest, MarksGatherIntoOneRedraw) {
    Cur().EndPos = 100000;
    ws->SelState.WaveCount = 1;
    tv.InitScale();
    const view::WaveView& v = view::Probe(tv).View();
    const int drawn = v.TraceLayerDraws;
    // The overlay refreshes: each asks the overview window to redraw.
    const auto overlays = [this] { return std::count(calls.begin(), calls.end(), "fullwave"); };
    using S = view::Stale;
    tv.MarkStale(S::Traces);
    tv.MarkStale(S::Overlay);
    tv.MarkStale(S::Traces | S::ScaleLabels);
    EXPECT_EQ(v.TraceLayerDraws, drawn) << "nothing drawn before the event loop turns";
    EXPECT_TRUE(calls.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(v.TraceLayerDraws, drawn + 1);
    EXPECT_EQ(overlays(), 1);

    tv.MarkStale(S::Traces | S::Overlay);
    tv.RedrawNow();
    EXPECT_EQ(v.TraceLayerDraws, drawn + 2);
    EXPECT_EQ(overlays(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(v.TraceLayerDraws, drawn + 2);
    EXPECT_EQ(overlays(), 2);

    // Only the overlay: the trace layer stays as it is.
    tv.MarkStale(S::Overlay);
    QCoreApplication::processEvents();
    EXPECT_EQ(v.TraceLayerDraws, drawn + 2);
    EXPECT_EQ(overlays(), 3);
}

// The fibre-end view's marks are drawn by the view on its own lines and
// strip, in the room it gives; the window's pictures read the bars' pictures
// and the lines as shown, what was marked stale drawn first.
TEST_F(TraceViewTest, FiberEndMarksAreDrawnByTheViewAndReadAsShown) {
    Cur().EndPos = 100000;
    ws->SelState.WaveCount = 1;
    ws->Colors.ZeroLineColor = 0x00FF00;
    tv.InitScale();
    const view::TraceViewProbe probe = view::Probe(tv);
    const view::ShownView& shown = tv.Shown();
    EXPECT_EQ(shown.BarPicture(view::ShownView::Bar::Distance), &probe.Overlay().HBarPic);
    EXPECT_EQ(shown.BarPicture(view::ShownView::Bar::Level), &probe.Overlay().VBarPic);
    EXPECT_EQ(shown.BarPicture(view::ShownView::Bar::Strip), &probe.Overlay().PosMarkerPic);
    EXPECT_EQ(shown.ZeroLine().Colour, 0x00FF00u);

    view::FiberEndRoom room;
    tv.FiberEnd().DrawFiberEndMarks([&](const view::FiberEndRoom& r) {
        room = r;
        view::FiberEndDrawing d;
        d.Lines.push_back({2, true, true, 40, 30, 0x0000FF});
        d.Lines.push_back({3, false, false});
        d.Numbers.push_back({36, QStringLiteral("3"), 0x000000});
        return d;
    });
    EXPECT_EQ(room.Wave.WaveWidth, probe.Wave()->width());
    EXPECT_EQ(room.Wave.WaveHeight, probe.Wave()->height());
    EXPECT_EQ(room.StripWidth, probe.PosMarker()->width());
    const view::WaveLineState line = shown.MarkerLine(2);
    EXPECT_TRUE(line.Visible);
    EXPECT_EQ(line.Geometry, QRect(40, 30, 1, room.Wave.WaveHeight - 30 + 1));
    EXPECT_EQ(line.Colour, 0x0000FFu);
    EXPECT_FALSE(shown.MarkerLine(3).Visible);

    // The trace layer drawn anew empties the waveform of its lines.
    tv.MarkStale(view::Stale::Traces);
    EXPECT_FALSE(shown.MarkerLine(2).Visible);
    const int drawn = probe.View().TraceLayerDraws;
    tv.FiberEnd().RedrawTraceLayer();
    EXPECT_EQ(probe.View().TraceLayerDraws, drawn + 1);
}

// The event table of a new analysis: the list made anew, the markers on the
// current event and the whole trace in view.
TEST_F(TraceViewTest, ShowEventTableRemakesTheListPlacesTheMarkersAndShowsTheWholeTrace) {
    ws->SelState.WaveCount = 1;
    Cur().StartPos = 0;
    Cur().EndPos = 100000;
    Cur().AcqRange = 100000;
    Cur().EventCount = 3;
    for (int i = 0; i < 3; ++i) viewtest::SetEvent(Cur().Events[i], i, {.pos = 20000 * (i + 1)});
    tv.InitScale();
    Cur().ViewStart = 30000;  // zoomed away from the start
    Cur().CurEvent = 2;
    tv.ShowEventTable();
    EXPECT_EQ(tv.EventRange(), 3);
    EXPECT_EQ(Cur().Markers[0], 40000);
    EXPECT_EQ(Cur().CurMarker, 0);
    EXPECT_EQ(Cur().ViewStart, tv.ScaleState().MinDistStart);

    // From the first shown event: it becomes the current one.
    Cur().CurEvent = 3;
    Cur().ViewStart = 30000;
    tv.ShowEventTable(TraceView::CurrentEvent::FromFirst);
    EXPECT_EQ(Cur().CurEvent, tv.Events().EventDispOrder[0] + 1);
    EXPECT_EQ(Cur().Markers[0], Cur().Events[Cur().CurEvent - 1].Position[0]);
    EXPECT_EQ(Cur().ViewStart, tv.ScaleState().MinDistStart);
}

// A move a floating window asks for is drawn with the view's next redraw,
// the trace layer once, and only when the view moved; drawing on the copy
// picture leaves the view's own drawing target alone.
TEST_F(TraceViewTest, MovesFromTheFloatingWindowsAreRedrawnAndTheCopyLeavesTheViewAlone) {
    Cur().EndPos = 100000;
    ws->SelState.WaveCount = 1;
    tv.InitScale();
    const int drawn = view::Probe(tv).View().TraceLayerDraws;
    EXPECT_FALSE(tv.Windows().MoveView([](view::ViewScales&) { return false; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(view::Probe(tv).View().TraceLayerDraws, drawn);
    EXPECT_TRUE(tv.Windows().MoveView([](view::ViewScales& s) {
        s.ScaleState.DispLeft = 500;
        return true;
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(view::Probe(tv).View().TraceLayerDraws, drawn + 1);
    EXPECT_EQ(tv.ScaleState().DispLeft, 500);

    view::WaveView& v = view::Probe(tv).View();
    const view::Picture* target = v.WaveTargetPic;
    tv.Copy().DrawTraces(Qt::white, true);
    EXPECT_EQ(v.WaveTargetPic, target);
    EXPECT_EQ(tv.Copy().CopyPicture().Image.size(), v.Wave2.Image.size());
    bool overlaid = false;
    tv.Copy().DrawEventSymbols(false, [&] {
        overlaid = true;
        EXPECT_EQ(v.WaveTargetPic, &tv.Copy().CopyPicture());
    });
    EXPECT_TRUE(overlaid);
    EXPECT_EQ(v.WaveTargetPic, target);
}

// Each panel shows and hides its own controls and no other; hidden marker
// lines leave the overlay's record of the lines it shows.
TEST_F(TraceViewTest, PanelsSwitchTheirOwnControls) {
    using view::ViewPanel;
    const struct {
        ViewPanel panel;
        std::vector<const char*> names;
    } cases[] = {
        {ViewPanel::EventTable, {"EventTbl"}},
        {ViewPanel::ZoomGrids, {"EventZoom", "ZoomResult", "ZoomCmtLabel(0)", "ZoomCmtLabel(1)"}},
        {ViewPanel::MarkerLines, {"MarkerLine(1)", "MarkerLine(5)"}},
        {ViewPanel::CursorLine, {"MarkerLine(0)"}},
        {ViewPanel::Readout, {"NowPosLabel", "NowPos"}},
        {ViewPanel::LevelBar, {"VBarA"}},
        {ViewPanel::FiberEndScale, {"ScaleTitleLabel(5)", "ScaleLabel(5)"}},
        {ViewPanel::OffsetSpin, {"VSpinOff"}},
    };
    auto widget = [this](const char* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); };
    for (const auto& c : cases) {
        tv.SetPanelVisible(c.panel, true);
        for (const char* name : c.names) EXPECT_FALSE(widget(name)->isHidden()) << name;
        tv.SetPanelVisible(c.panel, false);
        for (const char* name : c.names) EXPECT_TRUE(widget(name)->isHidden()) << name;
    }
    EXPECT_FALSE(widget("Wave")->isHidden());
    EXPECT_FALSE(widget("HBar")->isHidden());

    // The poor-launch warning is drawn when first shown, not with the view.
    auto* warning = window.findChild<platform::PictureBox*>(QStringLiteral("LooseContactPic"));
    EXPECT_TRUE(warning->OwnImageWaits());
    tv.SetPanelVisible(ViewPanel::LooseContact, true);
    warning->grab();
    EXPECT_FALSE(warning->OwnImageWaits());
    EXPECT_NE(warning->OwnImage().pixel(warning->width() / 2, warning->height() / 2), 0u);

    std::array<bool, 6>& shown = view::Probe(tv).View().MarkerLineVisible;
    shown.fill(true);
    tv.SetPanelVisible(ViewPanel::MarkerLines, true);
    EXPECT_EQ(shown, (std::array<bool, 6>{true, true, true, true, true, true}));
    tv.SetPanelVisible(ViewPanel::MarkerLines, false);
    EXPECT_EQ(shown, (std::array<bool, 6>{true, false, false, false, false, false}));
    tv.SetPanelVisible(ViewPanel::CursorLine, false);
    EXPECT_FALSE(shown[0]);
}

// The user's input on the view's controls reaches the window as the view's
// signals: the scale buttons, the spins, and a thumb let go where it was
// dragged to, as the position it shows.
TEST_F(TraceViewTest, InputOnTheControlsIsAnnounced) {
    std::vector<std::string> got;
    QObject::connect(&tv, &TraceView::ScaleButtonClicked,
                     [&](view::ScaleButton b) { got.push_back("button " + std::to_string(static_cast<int>(b))); });
    QObject::connect(&tv, &TraceView::ShiftStepped, [&](view::ShiftSpin s, int d) {
        got.push_back("spin " + std::to_string(static_cast<int>(s)) + " " + std::to_string(d));
    });
    tv.ScaleFrame().CmdVout->click();
    tv.ScaleFrame().Cmdrst->click();
    tv.ScaleFrame().VSpinA->UpButton()->click();
    tv.ScaleFrame().HSpin->DownButton()->click();
    EXPECT_EQ(got, (std::vector<std::string>{"button 3", "button 5", "spin 1 1", "spin 0 -1"}));

    std::vector<std::int32_t> released;
    QObject::connect(&tv, &TraceView::HThumbReleased, [&](std::int32_t p) { released.push_back(p); });
    view::Probe(tv).View().Scales.ScaleState.DistFullScale = 100000;
    platform::PictureBox* bar = view::Probe(tv).HBar();
    platform::PictureBox* thumb = view::Probe(tv).HBarMove();
    thumb->setGeometry(0, 0, 100, bar->height());
    testing_qt::Press(thumb, QPoint(10, 2));
    testing_qt::Drag(thumb, QPoint(60, 2));
    EXPECT_EQ(thumb->x(), 50);
    testing_qt::Drag(thumb, QPoint(1000, 2));  // held at the bar's end
    EXPECT_EQ(thumb->x(), bar->width() - 100);
    testing_qt::Release(thumb, QPoint(10, 2));
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], model::RoundToInt32(view::BarColumnToPosition(100000, bar->width(), thumb->x())));
    testing_qt::Release(thumb, QPoint(10, 2), {}, Qt::RightButton);  // only the left button
    EXPECT_EQ(released.size(), 1u);
}

}  // namespace
