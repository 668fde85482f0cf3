// The roles the trace files' topics call, as recorded calls: each call by
// name, in order. Nothing is refreshed.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "mainwindow/trace_opening.h"
#include "mainwindow/window_display.h"

namespace testing_mainwindow {

// Four of the window's roles are taken on by one object, so calls made through different
// interfaces land in the same list and their order relative to each other can be checked. A call
// without arguments adds its bare name, one with arguments adds them in brackets, and no call
// changes any other state.
class RecordingFileRoles : public mainwindow::TraceRefreshes,
                           public mainwindow::TraceTabStates,
                           public mainwindow::FloatingRefreshes,
                           public mainwindow::OpenFollowUps {
public:
    // Grows with each call and is not emptied by the class, so whoever holds the object clears it
    // to look at one step alone.
    QStringList Calls;

    void WaveDisplay() override { Calls << QStringLiteral("WaveDisplay"); }
    void DispScreen() override { Calls << QStringLiteral("DispScreen"); }
    void ScreenDisplay() override { Calls << QStringLiteral("ScreenDisplay"); }
    // The number is written in decimal with its sign, so -1 gives "AllWaveClear(-1)".
    void AllWaveClear(std::int16_t flg) override { Calls << QStringLiteral("AllWaveClear(%1)").arg(flg); }
    void SetScreenLayout() override { Calls << QStringLiteral("SetScreenLayout"); }
    void InitGridLayout() override { Calls << QStringLiteral("InitGridLayout"); }
    void SetCaption() override { Calls << QStringLiteral("SetCaption"); }
    void RefreshWave(std::int16_t target) override { Calls << QStringLiteral("RefreshWave(%1)").arg(target); }
    void SSTabWave_State(int index, int value) override {
        Calls << QStringLiteral("SSTabWave_State(%1,%2)").arg(index).arg(value);
    }
    void SetTabCaption(int index, const QString& caption) override {
        // The caption is filled in last, so a "%1" inside it stays as literal text.
        Calls << QStringLiteral("SetTabCaption(%1,%2)").arg(index).arg(caption);
    }
    void SetTabEnabled(int index, bool on) override {
        // The bool is written as a number: tab 2 switched off gives "SetTabEnabled(2,0)".
        Calls << QStringLiteral("SetTabEnabled(%1,%2)").arg(index).arg(on);
    }
    void ChildWinUnloadAll() override { Calls << QStringLiteral("ChildWinUnloadAll"); }
    void RefreshEventWindows(int kind) override { Calls << QStringLiteral("RefreshEventWindows(%1)").arg(kind); }
    void RefreshLandmarkWindows(int n) override { Calls << QStringLiteral("RefreshLandmarkWindows(%1)").arg(n); }
    void RefreshDiffWindows() override { Calls << QStringLiteral("RefreshDiffWindows"); }
    void SetMenuState() override { Calls << QStringLiteral("SetMenuState"); }
    void FullViewCommand() override { Calls << QStringLiteral("FullViewCommand"); }
};

}  // namespace testing_mainwindow
