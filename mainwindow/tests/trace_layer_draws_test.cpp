// How often a user's action draws the trace layer (the grid and every shown
// trace, the view's costliest picture): each action draws it at most as
// often as listed, and the actions that change what the traces look like
// draw it at least once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <functional>

#include "mainwindow/marker_move_panel.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "mainwindow/tests/mouse_input.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"

namespace {

using testing_mainwindow::Click;
using testing_mainwindow::Move;
using testing_mainwindow::Press;
using testing_mainwindow::Release;

// Runs a fixed list of user actions against one shown main form and checks how far each moves the
// trace view's running count of layer draws. The actions share the form and its traces, so each
// starts from the state the earlier ones left, and their order matters. The count is read before
// an action and again once its events are handled, and the difference must lie between the row's
// two bounds.
class TraceLayerDrawsTest : public testing_mainwindow::MainFormFixture {
protected:
    // A running total that is not reset between actions, so callers compare two readings.
    int Draws() { return view::Probe(*form->Context().Trace).View().TraceLayerDraws; }
    view::TraceView& Trace() { return *form->Context().Trace; }
};

TEST_F(TraceLayerDrawsTest, EachActionDrawsTheTraceLayerNoMoreOftenThanListed) {
    const QString sample = QStringLiteral(QL_SOURCE_DIR "/libs/tracefile/tests/data/otdrparser_example.sor");
    // Qt paints no hidden widget. Painting still pending from here falls into the first action's
    // count.
    form->show();
    platform::MsgBoxScript boxes;
    struct Action {
        const char* name;
        std::function<void()> act;
        int least;
        int most;
    };
    // In each row the two bounds are equal, so 1, 1 demands exactly one draw and 0, 0 none.
    const Action actions[] = {
        {"open a trace", [&] { ASSERT_EQ(form->Opening().FileOpen(sample, 0), 0); }, 1, 1},
        {"zoom in", [&] { Trace().ScaleFrame().CmdHin->click(); }, 1, 1},
        {"level scale in", [&] { Trace().ScaleFrame().CmdVin->click(); }, 1, 1},
        {"shift right", [&] { emit Trace().ScaleFrame().HSpin->SpinUp(); }, 1, 1},
        {"drag the distance bar's thumb",
         [&] {
             // Press, move and release are three mouse events, yet together they may cost only one
             // draw.
             QWidget* thumb = view::Probe(Trace()).HBarMove();
             Press(thumb, QPoint(2, 2));
             Move(thumb, QPoint(40, 2));
             Release(thumb, QPoint(40, 2));
         },
         1, 1},
        {"full view", [&] { Trace().ScaleFrame().CmdFullView->click(); }, 1, 1},
        {"next event", [&] { form->EventTable().Menu_NextEventMarker(); }, 0, 0},
        {"event row clicked", [&] { Trace().ClickEventRow(2); }, 0, 0},
        {"add a trace to the overlay", [&] { ASSERT_EQ(form->Opening().FileOpen(sample, 1), 0); }, 1, 1},
        {"reset the offsets", [&] { Trace().ScaleFrame().Cmdrst->click(); }, 1, 1},
        {"splice loss markers", [&] { form->MeasCommands().Menu_SpliceReturnLoss(); }, 1, 1},
        {"marker stepped", [&] { emit form->Bars().MarkerMoves()->MarkerMove[1]->SpinUp(); }, 0, 0},
        {"marker dragged",
         [&] {
             // The marker's position is read when the action runs, because earlier rows may have
             // moved it. A line at x = 100 is pressed there and released at 120.
             platform::PictureBox* wave = view::Probe(Trace()).Wave();
             const int x = view::Probe(Trace()).MarkerLine()[0]->x();
             const int y = wave->height() - 2;
             Press(wave, QPoint(x, y));
             Move(wave, QPoint(x + 20, y));
             Release(wave, QPoint(x + 20, y));
         },
         0, 0},
    };
    for (const Action& a : actions) {
        const int before = Draws();
        a.act();
        // Qt defers and merges requested repaints until events are processed. Without this call,
        // an action's draws could be counted for the next one.
        QApplication::processEvents();
        const int drawn = Draws() - before;
        // The action's name identifies the failing row, and the loop goes on to the remaining
        // actions.
        EXPECT_GE(drawn, a.least) << a.name;
        EXPECT_LE(drawn, a.most) << a.name;
    }
}

}  // namespace
