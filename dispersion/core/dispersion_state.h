// Dispersion state the program owns and registers with the dispersion library.
#pragma once

#include <cstdint>

#include "libs/cdcalc/cdcalc.h"
#include "model/cd_data.h"
#include "model/zero_pages.h"

class QImage;

namespace dispersion {

struct DispersionState {
    // Zeros that take memory only once the dispersion library writes them.
    model::ZeroPageArray<double> CDGraphDataPos{cdcalc::kGraphDataPoints};
    std::int16_t CDUnitFlag = 0;   // 0 nm, 1 THz
    double CDScaleStep = 40.0;     // axis value per horizontal division
    double CDScaleStart = 1300.0;  // axis value at the left edge
    double CDMarkerWave = 1550.0;  // cursor, in the axis unit
    std::int16_t FreqPlanNo = 0;
    double CustomStartFreq = 0.0;        // THz
    double CustomEndFreq = 0.0;          // THz
    std::int16_t CustomFreqSpacing = 0;  // GHz
    // Approximation settings read and written with the set file.
    model::CDData CDData;
    // The image the dispersion graph is drawn into: the graph picture's on
    // screen, the hidden copy picture's for the clipboard, a picture file or
    // the printer. None until the panels are placed.
    QImage* CDTargetPic = nullptr;
};

// The main window's load step: plan 0 and the custom plan from 196.1 to
// 192.1 THz every 100 GHz; the graph data and the unit flag registered with
// the dispersion library with the axis step, which it works on in place.
void LoadState(DispersionState& state);

}  // namespace dispersion
