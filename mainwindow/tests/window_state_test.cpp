// The window state the window's parts share: each property tells of a
// change of its value, and only of a change.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <stdexcept>

#include "mainwindow/window_state.h"

namespace {

using mainwindow::WindowState;

TEST(WindowStateTest, EachPropertyAnnouncesAChangeOnce) {
    WindowState s;
    QStringList told;
    auto tell = [&told](const char* name) {
        return [&told, name](auto... values) {
            QStringList parts{QString::fromLatin1(name)};
            (parts << ... << QString::number(values));
            told << parts.join(QLatin1Char(' '));
        };
    };
    QObject::connect(&s, &WindowState::BusyFlagChanged, tell("busy"));
    QObject::connect(&s, &WindowState::TabStateChanged, tell("tab"));

    struct Case {
        std::function<void()> set;
        std::function<int()> get;
        int value;
        const char* told;
    };
    const Case cases[] = {
        {[&] { s.SetBusyFlag(1, -1); }, [&] { return s.BusyFlag(1); }, -1, "busy 1 -1"},
        {[&] { s.SetTabState(5, 3); }, [&] { return s.TabState(5); }, 3, "tab 5 3"},
    };
    for (const Case& c : cases) {
        told.clear();
        c.set();
        EXPECT_EQ(c.get(), c.value) << c.told;
        c.set();  // the same value again: no news
        EXPECT_EQ(told, QStringList{QString::fromLatin1(c.told)});
    }
    EXPECT_EQ(s.TabStates()[5], 3);
}

// The busy guard marks the window busy for its scope and clears the mark on
// every way out: the end of the scope, an early return, an exception.
TEST(WindowStateTest, BusyGuardClearsOnEveryWayOut) {
    WindowState s;
    QStringList told;
    QObject::connect(&s, &WindowState::BusyFlagChanged,
                     [&](int index, std::int16_t value) { told << QStringLiteral("%1 %2").arg(index).arg(value); });
    auto run = [&](int way) {
        const mainwindow::BusyGuard busy(s);
        EXPECT_EQ(s.BusyFlag(1), -1);
        if (way == 1) return;
        if (way == 2) throw std::runtime_error("stopped");
    };
    for (int way = 0; way < 3; ++way) {
        told.clear();
        try {
            run(way);
        } catch (const std::runtime_error&) {}
        EXPECT_EQ(s.BusyFlag(1), 0) << way;
        EXPECT_EQ(told, (QStringList{QStringLiteral("1 -1"), QStringLiteral("1 0")})) << way;
    }
    EXPECT_EQ(s.BusyFlag(0), 0);
}

}  // namespace
