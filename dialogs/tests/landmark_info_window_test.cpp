// The landmark information window over recording roles: its size and
// scroll bar by landmark count, the rows it makes and removes, scrolling,
// the landmarks following their events, the reload when the count changed,
// and its placement.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <cstdio>
#include <cstring>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/landmark_info_window.h"
#include "dialogs/tests/window_roles.h"
#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/flex_grid.h"
#include "testsupport/qt_app.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"
#include "view/wave_view.h"

namespace {

using testing_qt::WithApplication;

// Checks the landmark window against the working trace. Open writes n landmarks into the trace's
// record and loads the window through the link, and the tests then read the window's rows, scroll
// bar and size. The window is reached through the registry entry, which a reload fills with a new
// window, so Win() has to be asked again afterwards. LMinfoRefresh is the path by which a changed
// record reaches an open window. Stored places and widths are in twips, 15 to a pixel.
class LMinfoTest : public ::testing::Test, private WithApplication, protected testing_dialogs::AnalysisBench {
protected:
    LMinfoTest() {
        roles.host.Parent = &main;
        // 3000 / 15 = 200 and 1500 / 15 = 100, the pixel position the first test expects.
        ini.LMinfoLeft = 3000;
        ini.LMinfoTop = 1500;
        ws.Units.DistUnit = 1;  // m
        model::SetUnitFormat(ws);
        model::TraceRecord& r = ws.CurWaveRec();
        r.IOR = 1500000;
        r.EventCount = 3;
        for (int i = 0; i < 3; ++i) r.Events[i].Position[0] = 10000 * (i + 1);  // 100, 200, 300 m
    }
    // This body runs before the base classes are destroyed, so the window goes while the bench it
    // works on still exists. The pointer is tested because a test may have deleted the window
    // already.
    ~LMinfoTest() override {
        if (registry[ui::kLMinfo].Window) delete registry[ui::kLMinfo].Window.data();
    }

    // n landmarks numbered from 1, each on event (i % 3) + 1.
    void Landmarks(int n) {
        model::TraceRecord& r = ws.CurWaveRec();
        r.LandmarkCount = n;
        // The count is stored as given, but entries are written only as far as the array reaches.
        for (int i = 0; i < n && i < model::kMaxLandmarks; ++i) {
            model::LandmarkEntry& lm = r.Landmarks[i];
            // Clearing the entry sets its position to 0, so a position found later must have come
            // from the landmark's event.
            lm = model::LandmarkEntry{};
            lm.LandmarkNo = static_cast<std::int16_t>(i + 1);
            lm.EventNo = static_cast<std::int16_t>(i % 3 + 1);
            std::memcpy(lm.Code, "MH", 2);
            // Stored in hundredths and shown as 1.50; the 92 below is in tenths and shown as 9.2.
            lm.CorrFactor = 150;
            lm.MFD = 92;
            std::snprintf(lm.Comment, sizeof lm.Comment, "landmark %d", i + 1);
        }
    }
    dialogs::LMinfo* Open(int n) {
        Landmarks(n);
        link.LoadFloatWindow(ui::kLMinfo);
        return Win();
    }
    dialogs::LMinfo* Win() { return qobject_cast<dialogs::LMinfo*>(registry[ui::kLMinfo].Window.data()); }
    static int OuterWidthTwips(const QWidget* w) { return w->frameGeometry().width() * 15; }
    // Rows whose grid and comment are shown.
    static QList<int> ShownRows(const dialogs::LMinfo* w) {
        QList<int> rows;
        // isVisibleTo ignores whether the window itself is shown and whether its edge cuts the row
        // off, so a clipped row counts as shown. Grid and comment must both be shown, as they are
        // separate widgets of one row.
        for (std::size_t i = 0; i < w->NoInfo.size(); ++i)
            if (w->NoInfo[i]->isVisibleTo(w) && w->Comment[i]->isVisibleTo(w)) rows << static_cast<int>(i);
        return rows;
    }
    static QList<int> Range(int from, int to) {
        QList<int> r;
        for (int i = from; i <= to; ++i) r << i;
        return r;
    }
};

TEST_F(LMinfoTest, LoadShowsTheHeadingsAndARowOnTopAtItsStoredPlace) {
    dialogs::LMinfo* w = Open(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(registry[ui::kLMinfo].ShownFlag, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Landmark Information"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(200, 100));
    EXPECT_EQ(w->Info[1]->text(), QStringLiteral("Position \n(m)"));
    EXPECT_EQ(w->Info[10]->text(), QStringLiteral("Diameter  (um)"));
    EXPECT_EQ(w->lmnum, 1);
    EXPECT_EQ(w->Scrl->pageStep(), 9);
    EXPECT_EQ(w->Scrl->x(), w->Info[10]->x() + w->Info[10]->width());

    const platform::FlexGrid& g = *w->NoInfo[0];
    EXPECT_EQ(g.objectName(), QStringLiteral("NoInfo(0)"));
    const QStringList cells{
        "01", model::FormatValue(100.0, ws.Units.DistFormat).trimmed(), "MH", "0:0:0.00", "0:0:0.00", "1.50", "0", "0",
        "9.2"};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(g.TextMatrix(0, c).trimmed(), cells[c]) << c;
    EXPECT_EQ(g.ColAlignment(2), platform::FlexGrid::AlignCenterCenter);
    EXPECT_EQ(g.ColAlignment(1), platform::FlexGrid::AlignRightCenter);
    // Each cell spans its heading less the grid's line.
    EXPECT_EQ(g.ColWidth(0), (w->Info[1]->x() - w->Info[0]->x()) * 15 - 15);
    EXPECT_EQ(g.ColWidth(8), w->Info[10]->width() * 15 - 15);
    EXPECT_EQ(w->Comment[0]->text(), QStringLiteral("Comment :landmark 1"));
}

TEST_F(LMinfoTest, SizeAndScrollBarByLandmarkCount) {
    // Ten rows fit, so the bar appears from the eleventh on and its maximum is the count less 10:
    // 11 gives 1, 99 gives 89. The bar widens the window by 9415 - 9160 = 255 twips, which is 17
    // pixels.
    const struct {
        int count;
        bool bar;
        int max, width;
    } cases[] = {{1, false, 0, 9160}, {10, false, 0, 9160}, {11, true, 1, 9415}, {99, true, 89, 9415}};
    for (const auto& c : cases) {
        dialogs::LMinfo* w = Open(c.count);
        ASSERT_NE(w, nullptr);
        // The Tag property holds the height designed for a single row; each further row shown adds
        // one pitch.
        const int tag = w->property("Tag").toInt();
        EXPECT_EQ(static_cast<int>(w->NoInfo.size()), c.count);
        EXPECT_EQ(w->LastRow, c.count - 1);
        EXPECT_EQ(w->Scrl->isVisibleTo(w), c.bar) << c.count;
        if (c.bar) {
            EXPECT_EQ(w->Scrl->maximum(), c.max);
        }
        EXPECT_NEAR(OuterWidthTwips(w), c.width, 15) << c.count;
        const int pitch = w->RowPitch();
        // The designed height, grown where the last shown row's comment
        // would pass the bottom edge.
        const int lastShown = std::min(c.count, 10) - 1;
        EXPECT_EQ(w->height(), std::max(tag + lastShown * pitch, w->Comment[lastShown]->geometry().bottom() + 1))
            << c.count;
        EXPECT_EQ(ShownRows(w), Range(0, std::min(c.count, 10) - 1)) << c.count;
        // Row i lies i pitches below row 0.
        const int last = c.count - 1;
        // Hidden rows are made and placed too: with 99 landmarks the last one lies 98 pitches
        // below the first, far outside the window.
        EXPECT_EQ(w->NoInfo[last]->y(), w->NoInfo[0]->y() + last * pitch);
        EXPECT_EQ(w->Comment[last]->y(), w->Comment[0]->y() + last * pitch);
        EXPECT_EQ(w->Comment[last]->objectName(), QStringLiteral("Comment(%1)").arg(last));
        w->close();
        delete w;
    }
}

TEST_F(LMinfoTest, CountAbove99BecomesNinetyNineInTheCallersVariable) {
    dialogs::LMinfo* w = Open(99);
    std::int32_t n = 120;
    // The count is passed by reference and cut to 99 in place. This equals the number of rows
    // already there, so the same window stays.
    link.LMinfoRefresh(n);
    EXPECT_EQ(n, 99);
    EXPECT_EQ(static_cast<int>(w->NoInfo.size()), 99);
    EXPECT_EQ(Win(), w);
}

TEST_F(LMinfoTest, LargeStepShowsRowsNineToNineteenOfWhichTheWindowShowsNineteenClipped) {
    dialogs::LMinfo* w = Open(25);
    const int pitch = w->RowPitch();
    const int top0 = w->NoInfo[0]->y();
    w->Scrl->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(w->Scrl->value(), 9);
    EXPECT_EQ(w->CurPos, 9);
    // After a scroll eleven rows are shown, from the bar's value to ten beyond it: 9 to 19 here.
    // Loading shows only ten, which is why the return to 0 below gives rows 0 to 10.
    EXPECT_EQ(ShownRows(w), Range(9, 19));
    EXPECT_EQ(w->NoInfo[9]->y(), top0);
    EXPECT_EQ(w->NoInfo[19]->y(), top0 + 10 * pitch);
    // Rows 9 to 18 lie in the window; the eleventh is cut by its bottom edge.
    EXPECT_LE(w->Comment[18]->geometry().bottom(), w->height() - 1);
    EXPECT_GT(w->NoInfo[19]->geometry().bottom(), w->height() - 1);
    // A small step back moves every row down one pitch.
    w->Scrl->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(ShownRows(w), Range(8, 18));
    EXPECT_EQ(w->NoInfo[8]->y(), top0);
    // The main window's reset of the trace change goes through the properties.
    w->setProperty("Scrl", 0);
    EXPECT_EQ(ShownRows(w), Range(0, 10));
    EXPECT_EQ(w->NoInfo[0]->y(), top0);
    w->setProperty("lmnum", 3);
    EXPECT_EQ(w->lmnum, 3);
}

TEST_F(LMinfoTest, LandmarkFollowsItsMovedEventAndAnInvalidEventNumberKeepsItsPosition) {
    dialogs::LMinfo* w = Open(2);
    model::TraceRecord& r = ws.CurWaveRec();
    // Loading filled this in from event 2, as the entry began with 0.
    EXPECT_EQ(r.Landmarks[1].Position, 20000);
    r.Events[1].Position[0] = 25000;  // a re-analysis moved event 2
    // The trace has three events, so 7 matches none. The landmark then keeps its own 5000, shown
    // as 50 m, instead of being moved.
    r.Landmarks[0].EventNo = 7;       // names no event of the trace
    r.Landmarks[0].Position = 5000;
    std::int32_t n = 2;
    link.LMinfoRefresh(n);
    EXPECT_EQ(w->NoInfo[1]->TextMatrix(0, 1).trimmed(), model::FormatValue(250.0, ws.Units.DistFormat).trimmed());
    EXPECT_EQ(r.Landmarks[1].Position, 25000);
    EXPECT_EQ(w->NoInfo[0]->TextMatrix(0, 1).trimmed(), model::FormatValue(50.0, ws.Units.DistFormat).trimmed());
    EXPECT_EQ(r.Landmarks[0].Position, 5000);
}

TEST_F(LMinfoTest, ChangedLandmarkCountLoadsTheWindowAnewFewerRowsAreRemoved) {
    dialogs::LMinfo* w = Open(12);
    QWidget editor;
    editor.show();
    // The link knows the open editor by this pointer, and loading the window anew hides it.
    link.LMsetForm = &editor;
    w->move(50, 70);
    Landmarks(3);
    std::int32_t n = 3;
    // The record now counts 3 while the window was loaded with 12, which makes the link replace
    // the window. The new one opens where the old one had been moved to, not at the place stored
    // in the fixture.
    link.LMinfoRefresh(n);
    EXPECT_FALSE(editor.isVisible());
    dialogs::LMinfo* again = Win();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, w);
    EXPECT_EQ(registry[ui::kLMinfo].ShownFlag, 1);
    EXPECT_EQ(again->lmnum, 3);
    EXPECT_EQ(static_cast<int>(again->NoInfo.size()), 3);
    EXPECT_EQ(again->frameGeometry().topLeft(), QPoint(50, 70));

    // The same count refreshes in place; a smaller one passed in removes rows.
    n = 2;
    link.LMinfoRefresh(n);
    EXPECT_EQ(Win(), again);
    EXPECT_EQ(static_cast<int>(again->NoInfo.size()), 2);
    EXPECT_EQ(again->LastRow, 1);
}

TEST_F(LMinfoTest, CloseStoresThePlaceAndRemovesTheExtraRows) {
    dialogs::LMinfo* w = Open(5);
    w->move(30, 45);
    w->close();
    EXPECT_EQ(registry[ui::kLMinfo].ShownFlag, 0);
    // The place goes back into the settings in twips, the reverse of what loading does with it.
    EXPECT_EQ(ini.LMinfoLeft, 30 * 15);
    EXPECT_EQ(ini.LMinfoTop, 45 * 15);
    // The first row outlives the close, and the refresh below makes no new ones because the window
    // is no longer marked as shown.
    EXPECT_EQ(w->NoInfo.size(), 1u);
    EXPECT_EQ(w->LastRow, 0);
    std::int32_t n = 5;
    link.LMinfoRefresh(n);  // closed: nothing
    EXPECT_EQ(w->NoInfo.size(), 1u);
}

}  // namespace
