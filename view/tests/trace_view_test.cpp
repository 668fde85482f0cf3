// The trace view as the main window builds it: its controls at their places
// under their names, and the window's steps asked through its signals, in
// order, reading the window's flags as they stand at each call.
#include <gtest/gtest.h>

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "model/settings_block.h"
#include "model/workspace.h"
#include "ui/window_look.h"
#include "view/trace_view.h"
#include "view/tests/diff_request_word.h"
#include "view/tests/event_grid_fixture.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/picture_box.h"
#include "testsupport/qt_app.h"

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
    EXPECT_EQ(tv.Wave->geometry(), QRect(20, 100, 501, 201));
    EXPECT_EQ(tv.ScaleShift->FrmScaleShift->geometry(), QRect(526, 71, 228, 168));
    EXPECT_EQ(tv.Grids->EventTbl->geometry(), QRect(0, 324, 473, 116));
    EXPECT_EQ(tv.HBar->Source(), &tv.Overlay.HBarPic.Image);
}

// A new current event from the table: the window is asked for the Prior/Next
// state, then, with the markers already on the event, for the marker
// positions, then the event window refreshes. The same row again asks nothing.
TEST_F(TraceViewTest, NewCurrentEventAsksTheWindowInOrder) {
    Cur().EventCount = 3;
    for (int i = 0; i < 3; ++i) viewtest::SetEvent(Cur().Events[i], i, {.pos = 1000 * (i + 1)});
    Cur().CurEvent = 1;
    tv.MakeEventList();
    platform::FlexGrid& tbl = *tv.Grids->EventTbl;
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
    tv.RefreshWave(0);
    EXPECT_EQ(diffRequest.Word, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"fullwave", "diffwave"}));

    calls.clear();
    tv.SetMouseBusy(-1);
    tv.RefreshWave(0);
    EXPECT_EQ(diffRequest.Word, 0);
    EXPECT_TRUE(calls.empty());

    ws->SelState.DispMode[1] = 1;  // the fibre-end view draws its own markers
    tv.RefreshWave(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"fiberend"}));
}

}  // namespace
