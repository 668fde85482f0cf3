// The two dispersion layouts as far as the main window's own menus and
// controls go; the dispersion panels show and hide their own controls.
#pragma once

#include <cstdint>

namespace mainwindow {
class DispersionLayoutHost;
}

namespace dispersion {

// The fibre-end view: the graph commands (Measurement 17..19) with the
// measurement mode and marker position; Save disabled for members of a
// ".dat" group (file kind 10); the trace view's event and result controls
// hidden; the file name line placed and the IOR labels given the custom
// pointer. Returns whether the marker frame is shown (Measurement item 22
// enabled).
bool ApplyFiberEndViewLayout(mainwindow::DispersionLayoutHost& host, std::int16_t curFileKind,
                             bool cdCommandsEnabled[3]);

// The graph views: the result table and the way back (Measurement 1, 20);
// the trace view's zoom, spins, bars and parameter panels hidden; the file
// name line placed by the selectors; the waveform's default pointer and the
// IOR labels' custom one. Returns whether the marker frame is shown.
bool ApplyCDGraphViewLayout(mainwindow::DispersionLayoutHost& host, std::int16_t curFileKind);

}  // namespace dispersion
