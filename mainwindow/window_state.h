// What several parts of the main window read, set or announce: the busy
// words and the trace tabs' states, each announcing its change (the trace
// view follows the mouse's busy word, the trace tabs paint from their
// states), and the overview window's redraw request, which the overview
// window keeps until its next refresh.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>

namespace mainwindow {

class WindowState : public QObject {
    Q_OBJECT
public:
    // The overview window is to redraw the whole trace at its next refresh
    // (the view changed); the overview keeps the request until then.
    void RequestFullWaveRedraw() { emit FullWaveRedrawRequested(); }
    // BusyFlag(0): a mouse button held on the waveform; BusyFlag(1): -1
    // while the window loads or traces are being opened.
    std::int16_t BusyFlag(int index) const { return busyFlag_[static_cast<std::size_t>(index)]; }
    void SetBusyFlag(int index, std::int16_t value);
    // The trace tabs' states (0 the current trace, 1 shown, 2 hidden, 3 no
    // trace).
    std::int16_t TabState(int index) const { return tabState_[static_cast<std::size_t>(index)]; }
    const std::array<std::int16_t, 8>& TabStates() const { return tabState_; }
    void SetTabState(int index, std::int16_t value);

signals:
    void FullWaveRedrawRequested();
    void BusyFlagChanged(int index, std::int16_t value);
    void TabStateChanged(int index, std::int16_t value);

private:
    std::array<std::int16_t, 2> busyFlag_{};
    std::array<std::int16_t, 8> tabState_{};
};

// Marks the window busy (BusyFlag(1) = -1) while the window loads or
// refreshes after an open; clears it on every way out, an early return or an
// exception included.
class BusyGuard {
public:
    explicit BusyGuard(WindowState& state) : state_(state) { state_.SetBusyFlag(1, -1); }
    ~BusyGuard() { state_.SetBusyFlag(1, 0); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    WindowState& state_;
};

}  // namespace mainwindow
