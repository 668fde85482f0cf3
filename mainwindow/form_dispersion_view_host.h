// What the main window does for the dispersion views (the fibre-end view
// and the graph view): its AutoFlag and BusyFlag(1), the open from a file
// name label, the waveform's pointer, the overlay parts, the cursor, the
// caption and the position readout. The waveform's popup menu and the
// marker-move question are the window's own routines.
#pragma once

#include <QString>
#include <cstdint>

#include "mainwindow/core/dispersion_view_host.h"

namespace mainwindow {

class MainForm;

// A base of MainForm; implemented in form_dispersion_view_host.cpp.
class FormDispersionViewHost : public DispersionViewHost {
public:
    bool IsAutoSetting() override;
    void SetAutoSetting(bool on) override;
    std::int16_t BusyFlag1() override;
    void OpenFromFileNameLabel(bool doubleClick) override;
    void SetWavePointerUpArrow() override;
    FiberEndOverlay FiberEndOverlayParts() override;
    void SetCursorPosition(std::int32_t position) override;
    void SetFormCaption(const QString& text) override;
    void ShowPositionReadout(const QString& text) override;

private:
    MainForm& Form();
};

}  // namespace mainwindow
