// What the main window does for the dispersion views (the fibre-end view
// and the graph view): its AutoFlag and BusyFlag(1), the open from a file
// name label, the waveform's pointer, the overlay parts, the cursor, the
// caption and the position readout. The waveform's popup menu is the
// measurement's routine, the marker-move question the pointer's.
#pragma once

#include <QString>
#include <cstdint>

#include "mainwindow/controller_roles.h"
#include "mainwindow/core/dispersion_view_host.h"

namespace mainwindow {

struct WindowParts;

// A part of MainForm over its parts and the commands of the pointer, the
// measurement and the trace files; implemented in
// form_dispersion_view_host.cpp.
class FormDispersionViewHost : public DispersionViewHost {
public:
    FormDispersionViewHost(WindowParts& parts, PointerCommands& pointer, MeasurementCommands& meas,
                           TraceFileCommands& files)
        : parts_(parts), pointer_(pointer), meas_(meas), files_(files) {}
    bool IsAutoSetting() override;
    void SetAutoSetting(bool on) override;
    std::int16_t BusyFlag1() override;
    void OpenFromFileNameLabel(bool doubleClick) override;
    void SetWavePointerUpArrow() override;
    FiberEndOverlay FiberEndOverlayParts() override;
    void SetCursorPosition(std::int32_t position) override;
    void SetFormCaption(const QString& text) override;
    void ShowPositionReadout(const QString& text) override;
    void ShowWavePopupMenu() override { meas_.ShowWavePopupMenu(); }
    bool AskPosition(const QString& text) override { return pointer_.AskPosition(text); }

private:
    WindowParts& parts_;
    PointerCommands& pointer_;
    MeasurementCommands& meas_;
    TraceFileCommands& files_;
};

}  // namespace mainwindow
