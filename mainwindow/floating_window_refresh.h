// The floating windows as the main window's refreshes drive them: every one
// closed, the refreshes they follow (as signals the subsystems' windows
// connect to), and what they do after a full refresh of the current trace.
#pragma once

#include <QObject>

#include "mainwindow/refresh_roles.h"

namespace mainwindow {

struct WindowContext;

class FloatingWindowRefresh : public QObject, public FloatingRefreshes {
    Q_OBJECT
public:
    explicit FloatingWindowRefresh(WindowContext& context);

    // The floating windows in registry order (full waveform, difference,
    // event information, landmark information), then the pair choice
    // window; each stores its own placement as it closes.
    void ChildWinUnloadAll() override;
    void RefreshEventWindows(int kind) override { emit EventWinRefresh(kind); }
    void RefreshLandmarkWindows(int landmarks) override { emit LMinfoRefresh(landmarks); }
    void RefreshDiffWindows() override { emit DiffWaveRefresh(); }
    // The full waveform and the difference windows redraw.
    void RefreshWaveWindows();
    // After a full refresh: the event window follows the event table and
    // closes in other states; the landmark window follows a trace with
    // landmarks and closes for one without.
    void FollowCurrentTrace();
    // After the events were edited: the event window shows the new list and
    // the landmark window follows the trace.
    void FollowEventEdit();

signals:
    void FullWaveRefresh();
    void DiffWaveRefresh();
    void EventWinRefresh(int kind);
    void LMinfoRefresh(int landmarks);

private:
    WindowContext& context_;
};

// The landmark window follows the current trace: refreshed through
// `floating` while the trace has landmarks, closed otherwise; nothing while
// it is not shown.
void FollowLandmarks(WindowContext& ctx, FloatingRefreshes& floating);

}  // namespace mainwindow
