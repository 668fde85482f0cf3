// The window state the window's parts share: the mouse's busy word tells of
// a change of its value, and only of a change; the busy guard marks the
// window busy for its scope.
#include <gtest/gtest.h>

#include <QList>
#include <stdexcept>

#include "mainwindow/window_state.h"

namespace {

using mainwindow::WindowState;

TEST(WindowStateTest, TheMouseBusyWordAnnouncesAChangeOnce) {
    WindowState s;
    QList<int> told;
    QObject::connect(&s, &WindowState::MouseBusyChanged, [&](std::int16_t value) { told << value; });
    s.SetMouseBusy(-1);
    s.SetMouseBusy(-1);  // the same value again: no news
    EXPECT_EQ(s.MouseBusy(), -1);
    s.SetMouseBusy(0);
    EXPECT_EQ(told, (QList<int>{-1, 0}));
}

// The busy guard marks the window busy for its scope and clears the mark on
// every way out: the end of the scope, an early return, an exception.
TEST(WindowStateTest, BusyGuardClearsOnEveryWayOut) {
    WindowState s;
    QList<int> told;
    QObject::connect(&s, &WindowState::MouseBusyChanged, [&](std::int16_t value) { told << value; });
    auto run = [&](int way) {
        const mainwindow::BusyGuard busy(s);
        EXPECT_TRUE(s.Busy());
        if (way == 1) return;
        if (way == 2) throw std::runtime_error("stopped");
    };
    for (int way = 0; way < 3; ++way) {
        try {
            run(way);
        } catch (const std::runtime_error&) {}
        EXPECT_FALSE(s.Busy()) << way;
    }
    // The mouse's word is another matter.
    EXPECT_EQ(s.MouseBusy(), 0);
    EXPECT_TRUE(told.isEmpty());
}

}  // namespace
