// What the main window shows of its traces: the full refresh after traces
// were loaded or another one selected, the screen refresh it ends with (the
// layout, the trace tabs and the result values), the refresh of a
// batch-printed trace, the clear of all traces back to the state with no
// trace loaded, the caption and the overlay. The floating windows follow
// through the signals.
#pragma once

#include <QObject>

#include "mainwindow/refresh_roles.h"

namespace mainwindow {

struct WindowContext;

class TraceRefresh : public QObject, public TraceRefreshes {
    Q_OBJECT
public:
    TraceRefresh(WindowContext& context, PanelLayout& panels, TraceTabStates& tabs);

    void WaveDisplay() override;
    void DispScreen() override;
    void ScreenDisplay() override;
    // Every slot emptied, the view, the tabs and the panels back to the
    // state with no trace loaded; flg 0 asks first.
    void AllWaveClear(std::int16_t flg) override;
    void SetCaption() override;

signals:
    // Every trace was cleared: the floating windows close.
    void AllCleared();
    // A full refresh showed the current trace: the floating windows follow it.
    void TraceShown();

private:
    WindowContext& context_;
    PanelLayout& panels_;
    TraceTabStates& tabs_;
};

}  // namespace mainwindow
