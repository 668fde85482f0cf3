// What several parts of the main window read and set: the automatic setting
// of the dispersion views, the display conditions'
// change mask, the overview window's redraw request, the busy words and the
// trace tabs' states. Each property announces its change.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>

namespace mainwindow {

class WindowState : public QObject {
    Q_OBJECT
public:
    // AutoFlag: a popup command of the waveform runs in the dispersion
    // views' automatic setting (non-zero).
    std::int16_t AutoFlag() const { return autoFlag_; }
    void SetAutoFlag(std::int16_t value);
    // What the display-conditions dialog changed at its last OK (bit 0 the
    // distance unit).
    std::int16_t DispChangeMask() const { return dispChangeMask_; }
    void SetDispChangeMask(std::int16_t value);
    // FullWaveFlag(1): the overview window redraws at the next chance (1);
    // its open flag is kept in the floating windows' registry.
    std::int16_t FullWaveRedraw() const { return fullWaveRedraw_; }
    void SetFullWaveRedraw(std::int16_t value);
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
    void AutoFlagChanged(std::int16_t value);
    void DispChangeMaskChanged(std::int16_t value);
    void FullWaveRedrawChanged(std::int16_t value);
    void BusyFlagChanged(int index, std::int16_t value);
    void TabStateChanged(int index, std::int16_t value);

private:
    std::int16_t autoFlag_ = 0;
    std::int16_t dispChangeMask_ = 0;
    std::int16_t fullWaveRedraw_ = 0;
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
