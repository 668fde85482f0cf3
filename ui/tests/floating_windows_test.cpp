/*
 * Checks that windows flagged as shown lose and regain their stay-on-top flag in index order,
 * while one flagged as closed keeps it. Changing the flags of a Qt widget hides it, so each window
 * has to be shown again; an event filter logs those Show events and so gives the order.
 */
#include "ui/floating_windows.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <vector>

#include "testsupport/qt_app.h"

namespace {

// Notes the order in which windows are shown again.
class ShowLog : public QObject {
public:
    std::vector<QObject*> order;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) order.push_back(o);
        // False passes the event on, so the window still handles it.
        return false;
    }
};

bool OnTop(const QWidget& w) { return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

}  // namespace

TEST(FloatingWindows, OnlyTheShownOnesInTheirOrderLeaveAndReenterTheTopLayer) {
    testing_qt::EnsureApplication();
    QWidget full, diff, event, landmark;
    ui::FloatingWindows reg;
    QWidget* windows[] = {&full, &diff, &event, &landmark};
    ShowLog log;
    for (int i = 0; i < 4; ++i) {
        windows[i]->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
        windows[i]->move(100 + 10 * i, 50);
        windows[i]->show();
        // Installed after show(), so that the first showing stays out of the log.
        windows[i]->installEventFilter(&log);
        reg[i].Window = windows[i];
        reg[i].ShownFlag = 1;
    }
    reg[ui::kDiffWave].ShownFlag = 0;  // closed: left alone

    ui::ChildWinNoTopMost(reg);
    EXPECT_EQ(log.order, (std::vector<QObject*>{&full, &event, &landmark}));
    EXPECT_FALSE(OnTop(full));
    EXPECT_TRUE(OnTop(diff));
    EXPECT_FALSE(OnTop(event));
    EXPECT_FALSE(OnTop(landmark));
    EXPECT_TRUE(landmark.isVisible());
    // The third window was placed at 100 + 10 * 2 = 120 and must keep its place when shown again.
    EXPECT_EQ(event.pos(), QPoint(120, 50));

    log.order.clear();
    ui::ChildWinTopMost(reg);
    EXPECT_EQ(log.order, (std::vector<QObject*>{&full, &event, &landmark}));
    EXPECT_TRUE(OnTop(full) && OnTop(event) && OnTop(landmark));
}
