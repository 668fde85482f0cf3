// What several parts of the main window read, set or announce: the mouse's
// busy word, which announces its change (the trace view follows it), the
// window's busy question, and the overview window's redraw request, which
// the overview window keeps until its next refresh.
#pragma once

#include <QObject>
#include <cstdint>

namespace mainwindow {

class BusyGuard;

class WindowState : public QObject {
    Q_OBJECT
public:
    // The overview window is to redraw the whole trace at its next refresh
    // (the view changed); the overview keeps the request until then.
    void RequestFullWaveRedraw() { emit FullWaveRedrawRequested(); }
    // -1 while a mouse button is held on the waveform.
    std::int16_t MouseBusy() const { return mouseBusy_; }
    void SetMouseBusy(std::int16_t value);
    // True while the window loads or refreshes after an open (a BusyGuard
    // stands): the trace tabs, the result tabs and the dispersion views'
    // options take no click meanwhile.
    bool Busy() const { return busy_; }

signals:
    void FullWaveRedrawRequested();
    void MouseBusyChanged(std::int16_t value);

private:
    friend class BusyGuard;
    std::int16_t mouseBusy_ = 0;
    bool busy_ = false;
};

// Marks the window busy while the window loads or refreshes after an open;
// clears the mark on every way out, an early return or an exception
// included.
class BusyGuard {
public:
    explicit BusyGuard(WindowState& state) : state_(state) { state_.busy_ = true; }
    ~BusyGuard() { state_.busy_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    WindowState& state_;
};

}  // namespace mainwindow
