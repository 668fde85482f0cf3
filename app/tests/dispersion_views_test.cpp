// The dispersion sample in the assembled program: its fibre-end view opens
// with the members in sight although the view stored with it shows none of
// them, its actions draw the trace layer no more often than listed, and the
// graph view drawn after the trace view leaves no piece of the trace picture
// beside its graph.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <cstdlib>
#include <functional>

#include "app/tests/program_fixture.h"
#include "dispersion/core/fiber_end_rules.h"
#include "view/core/view_scale.h"
#include "view/wave_view.h"
#include "testsupport/trace_view_probe.h"

namespace {

using testing_app::ProgramTest;

// Colours the same but for the rounding of a composed picture.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 24;
}

class DispersionViewsTest : public testing_app::ProgramTest {
protected:
    void SetUp() override {
        Open("ql__dispersion.cdm", 0);
        ASSERT_EQ(ws->SelState.DispMode[1], 1);
    }
};

TEST_F(DispersionViewsTest, TheSampleOpensWithItsFourFibresInView) {
    const view::ScaleStateBlock& s = form->Context().Trace->ScaleState();
    for (int slot = 0; slot < dispersion::kSetMembers; ++slot) EXPECT_TRUE(view::ViewShowsTrace(*ws, s, slot)) << slot;
}

// The fibre-end view draws its marks through the trace view and redraws its
// trace layer only where the traces shown change.
TEST_F(ProgramTest, FiberEndActionsDrawTheTraceLayerNoMoreOftenThanListed) {
    view::TraceView& trace = *form->Context().Trace;
    const auto draws = [&trace] { return view::Probe(trace).View().TraceLayerDraws; };
    const auto click = [this](const QString& name) { form->findChild<QAbstractButton*>(name)->click(); };
    struct Action {
        const char* name;
        std::function<void()> act;
        int least;
        int most;
    };
    const Action actions[] = {
        {"open the set (its stored view shows no member)", [&] { Open("ql__dispersion.cdm", 0); }, 1, 2},
        {"zoom in", [&] { trace.ScaleFrame().CmdHin->click(); }, 1, 1},
        {"full view", [&] { trace.ScaleFrame().CmdFullView->click(); }, 1, 1},
        {"a member made invalid", [&] { click(QStringLiteral("ChkInvalid(1)")); }, 1, 1},
        {"the member made valid again", [&] { click(QStringLiteral("ChkInvalid(1)")); }, 1, 1},
        {"the fibre end stepped", [&] { form->Bars().FiberEndMarkerUp(0); }, 0, 0},
        {"another member chosen", [&] { click(QStringLiteral("OptWaveLength(2)")); }, 1, 1},
    };
    for (const Action& a : actions) {
        const int before = draws();
        a.act();
        QCoreApplication::processEvents();
        const int drawn = draws() - before;
        EXPECT_GE(drawn, a.least) << a.name;
        EXPECT_LE(drawn, a.most) << a.name;
    }
    EXPECT_EQ(ws->SelState.DispMode[1], 1);
}

TEST_F(DispersionViewsTest, TheGraphViewLeavesNoPieceOfTheTracePicture) {
    QWidget* wave = form->findChild<QWidget*>(QStringLiteral("Wave"));
    QWidget* graph = form->findChild<QWidget*>(QStringLiteral("PicGraph"));
    ASSERT_TRUE(wave && graph);
    // The trace picture painted in a colour nothing else uses; what of it
    // shows outside the graph's own picture.
    const QRgb marked = qRgb(255, 0, 255);
    const auto piecesOutsideTheGraph = [&] {
        view::Probe(*form->Context().Trace).View().Wave.Image.fill(marked);
        wave->repaint();
        const QImage shot = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect area(wave->mapTo(form.get(), QPoint(0, 0)), wave->size());
        const QRect drawn(graph->mapTo(form.get(), QPoint(0, 0)), graph->size());
        int pieces = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (!drawn.contains(x, y) && Near(shot.pixel(x, y), marked)) ++pieces;
        return pieces;
    };
    ASSERT_GT(piecesOutsideTheGraph(), 10000);  // the trace view shows it
    qobject_cast<QPushButton*>(form->findChild<QWidget*>(QStringLiteral("CmdCD(0)")))->click();
    ASSERT_EQ(ws->SelState.DispMode[1], 2);
    EXPECT_EQ(piecesOutsideTheGraph(), 0);
}

}  // namespace
