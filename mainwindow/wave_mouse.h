// The mouse on the waveform picture: the cursor readout, picking a marker by
// its line or its position label, dragging a marker, the zero cursor or the
// fibre-end marker, choosing an event in the event-table states, and the
// right-button popup with its position questions.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

#include "mainwindow/controller_roles.h"

namespace mainwindow {

struct WindowContext;
class MarkerResultPanel;

// What the waveform's mouse has others do beyond the measurement and the
// marker readouts: the waveform's popup, the fibre end its popup may choose
// (applied without the fibre-end dialog), and the zero position's readout
// after the zero cursor moved.
class WaveMouseRequests {
public:
    virtual ~WaveMouseRequests() = default;
    // What the popup answers (ViewCommands::ShowWavePopupMenu).
    virtual model::DlgResult ShowWavePopupMenu() = 0;
    virtual void ApplyFiberEnd() = 0;
    virtual void DispZeroPosition() = 0;
};

// Runs the waveform picture's mouse over the context's trace view. It keeps
// a drag's pending measurement: a marker moved by a drag is measured when
// the pointer rests or the button is released.
class WaveMouse : public PointerCommands {
public:
    WaveMouse(WindowContext& ctx, MeasurementRun& run, MarkerReadouts& readouts, WaveMouseRequests& requests);

    // Buttons and modifiers as Qt reports them.
    void Wave_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Wave_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void Wave_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Wave_LostFocus();
    void FrmGraph_MouseMove() override;
    // Makes marker `index` of `count` (6 or 2) current, in the marker states.
    void SelectMarker(int index, int count);
    bool AskPosition(const QString& text) override;

    // True while a drag has moved a marker and the measurement has not run
    // since; the window's load step drops it.
    bool MeasurementPending() const { return mustMeas_ != 0; }
    void DropPendingMeasurement() { mustMeas_ = 0; }

    // Connects the waveform picture and the marker-position labels of the
    // result panel; run once, after the window built them.
    void Connect(MarkerResultPanel& results);

private:
    void RunDragMeasurement();
    void SetZeroOffset(std::int32_t p);
    bool AskPositionAt(const QString& head, const QString& tail, int mode, std::int32_t p);

    WindowContext& ctx_;
    MeasurementRun& run_;
    MarkerReadouts& readouts_;
    WaveMouseRequests& requests_;
    // -1 while a drag's measurement is pending.
    std::int16_t mustMeas_ = 0;
};

}  // namespace mainwindow
