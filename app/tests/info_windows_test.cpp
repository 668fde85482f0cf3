// The event and landmark information windows in the assembled program: a
// row chosen in the event window selects that event in the main window,
// the landmark window follows the trace shown, and both windows come back
// at their places after a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstring>
#include <cstdio>

#include "app/assembly.h"
#include "dialogs/analysis_dialogs.h"
#include "dialogs/event_info_window.h"
#include "dialogs/landmark_info_window.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/instance_lock.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "model/workspace.h"
#include "platform/widgets/flex_grid.h"
#include "app/tests/program_fixture.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"
#include "ui/window_look.h"

namespace {

class InfoWindowsTest : public testing_app::ProgramTest {
protected:
    // Landmarks on the first n events of the trace shown, in its slot too.
    void GiveLandmarks(int n) {
        for (model::TraceRecord* r : {&ws->CurWaveRec(), &ws->WaveRec(0)}) {
            r->LandmarkCount = n;
            for (int i = 0; i < n; ++i) {
                model::LandmarkEntry& lm = r->Landmarks[i];
                lm = model::LandmarkEntry{};
                lm.LandmarkNo = static_cast<std::int16_t>(i + 1);
                lm.EventNo = static_cast<std::int16_t>(i + 1);
                std::snprintf(lm.Comment, sizeof lm.Comment, "landmark %d", i + 1);
            }
        }
    }
    dialogs::EventWin* EventWin() {
        return qobject_cast<dialogs::EventWin*>(form->Context().FloatWins[ui::kEventWin].Window.data());
    }
    dialogs::LMinfo* Landmarks() {
        return qobject_cast<dialogs::LMinfo*>(form->Context().FloatWins[ui::kLMinfo].Window.data());
    }
    static void ClickRow(platform::FlexGrid& g, int r) {
        const QPoint at = g.visualRect(g.model()->index(r - 1, 1)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, QPointF(at), g.viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                          Qt::NoModifier);
            QApplication::sendEvent(g.viewport(), &e);
        }
    }
};

TEST_F(InfoWindowsTest, FourthRowChosenInTheEventWindowIsSelectedInTheMainWindow) {
    OpenSample();
    form->FloatingCmds().Menu_EventInfo();
    dialogs::EventWin* w = EventWin();
    ASSERT_NE(w, nullptr);
    const view::EventOrderState& ev = form->Context().Trace->Events();
    const int shown = ev.EventDispRange[1];
    ASSERT_GE(shown, 4);
    platform::FlexGrid& g = *w->EventInfo;
    EXPECT_EQ(g.Rows(), shown + 1);
    platform::FlexGrid& table = *form->Context().Trace->EventGrids().EventTbl;
    for (int i = 1; i <= shown; ++i) EXPECT_EQ(g.TextMatrix(i, 0), table.TextMatrix(i, 0));

    ClickRow(g, 4);
    // The activation applies the row, at once when the window is already active.
    if (parts->AnalysisDialogs->Flags.EventWinClick == 1) form->Activate();
    EXPECT_EQ(parts->AnalysisDialogs->Flags.EventWinClick, 0);
    EXPECT_EQ(ws->CurWaveRec().CurEvent, ev.EventDispOrder[3] + 1);
    EXPECT_EQ(table.Row(), 4);
    // The main window's selection comes back to the event window.
    EXPECT_EQ(g.selectionModel()->selectedRows().value(0).row(), 3);

    // Selecting in the main table moves the event window's row too.
    table.SetRow(2);
    form->Context().Trace->SelectEventRow();
    EXPECT_EQ(g.selectionModel()->selectedRows().value(0).row(), 1);
}

TEST_F(InfoWindowsTest, LandmarkWindowListsTheTracesLandmarksAndClosesWithoutThem) {
    OpenSample();
    GiveLandmarks(3);
    form->FloatingCmds().Menu_LandmarkInfo();
    dialogs::LMinfo* w = Landmarks();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(form->Context().FloatWins[ui::kLMinfo].ShownFlag, 1);
    EXPECT_EQ(w->NoInfo.size(), 3u);
    EXPECT_EQ(w->Comment[2]->text(), QStringLiteral("Comment :landmark 3"));
    // Each landmark stands at its event.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ws->CurWaveRec().Landmarks[i].Position, ws->CurWaveRec().Events[i].Position[0]);

    form->Traces().WaveDisplay();  // the same trace again: refreshed in place
    EXPECT_EQ(Landmarks(), w);
    GiveLandmarks(0);
    form->Traces().WaveDisplay();
    EXPECT_EQ(form->Context().FloatWins[ui::kLMinfo].ShownFlag, 0);
}

TEST_F(InfoWindowsTest, BothWindowsComeBackAtTheirPlacesAfterARestart) {
    OpenSample();
    GiveLandmarks(2);
    form->FloatingCmds().Menu_EventInfo();
    form->FloatingCmds().Menu_LandmarkInfo();
    ASSERT_NE(EventWin(), nullptr);
    ASSERT_NE(Landmarks(), nullptr);
    EventWin()->move(110, 80);
    Landmarks()->move(160, 240);
    form->setWindowState(Qt::WindowNoState);
    form->Unload();
    Stop();

    Start();
    EXPECT_EQ(settings->IniData.EventWinLeft, 110 * 15);
    EXPECT_EQ(settings->IniData.LMinfoTop, 240 * 15);
    OpenSample();
    GiveLandmarks(2);
    form->FloatingCmds().Menu_EventInfo();
    form->FloatingCmds().Menu_LandmarkInfo();
    ASSERT_NE(EventWin(), nullptr);
    ASSERT_NE(Landmarks(), nullptr);
    EXPECT_EQ(EventWin()->frameGeometry().topLeft(), QPoint(110, 80));
    EXPECT_EQ(Landmarks()->frameGeometry().topLeft(), QPoint(160, 240));
}

}  // namespace
