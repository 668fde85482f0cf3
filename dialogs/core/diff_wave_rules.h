// The arithmetic of the difference waveform window, without widgets: the
// vertical range of +-2^n dB around a centre level, the cursor the window
// follows and the value under it, the texts of its five labels, its layout
// when it is resized, and its placement from the settings block.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "model/model_fwd.h"

namespace dialogs {

inline constexpr std::int16_t kDiffMaxZoomStep = 8;

// The vertical range (0.001 dB): centre + RangeHigh at the top, centre +
// RangeLow at the bottom, RangeHigh = 2^ZoomStep dB.
struct DiffScale {
    std::int32_t RangeHigh = 0;
    std::int32_t RangeLow = 0;
    std::int32_t CenterLevel = 0;
    std::int16_t ZoomStep = 0;
};

// +-1 dB around 0 dB at step 0.
void DiffWaveScaleInit(DiffScale& s);
// One step in (halves the range) or out (doubles it); false at the end
// (step 0 in, step 8 out), which changes nothing.
bool DiffWaveVIn(DiffScale& s);
bool DiffWaveVOut(DiffScale& s);
// V-IN enabled above step 0, V-OUT below step 8.
struct DiffZoomEnabled {
    bool In = false;
    bool Out = false;
};
DiffZoomEnabled DiffWaveZoomButtons(std::int16_t zoomStep);

// The cursor as the window reads it.
enum DiffCursorState : std::int16_t {
    DiffCursorInView = 0,   // a value, inside the main view: the range centres on it, a line is drawn
    DiffCursorOutside = 1,  // a value, outside the main view: the range stays, no line
    DiffCursorNoValue = 2,  // no value at the cursor
};
struct DiffCursor {
    std::int16_t NoCursor = 0;  // 1: the window has no cursor
    std::int16_t State = DiffCursorNoValue;
    std::int32_t Level = 0;  // difference at the cursor, 0.001 dB
    std::int32_t Pos = 0;    // the cursor's position
};

// Finds the cursor of the current trace `cur` in the measurement state
// `measMode` and reads the difference (record `diff`, values `row`) under
// it; moves the range's centre onto the value when the cursor is in view.
// The cursor: the selected marker in the marker and editing states (an
// unknown marker keeps the last position), the zero offset in the
// horizontal-offset state, otherwise the selected event. No cursor (the
// range centred on 0 dB) in the event and mix tables when no event lies
// after the zero offset; none either when the selected event is outside
// the table (0 while no event is selected). In view: a point of the
// difference at the cursor and the cursor within the main view's window,
// ViewStart .. ViewStart + 10 x HScale.
void DiffWaveCursor(const model::TraceRecord& cur, std::int16_t measMode, const model::TraceRecord& diff,
                    const std::int32_t* row, DiffCursor& c, DiffScale& s);

// The cursor line's x in a picture `waveWidth` pixels wide.
int DiffCursorX(std::int32_t pos, std::int32_t viewStart, std::int32_t hScale, int waveWidth);

// The five labels: the levels at the top (0), bottom (1) and centre (2) of
// the range, shifted by `overlayOffset` (the second trace's overlay offset
// less the first's), the cursor's distance (3) and the difference at the
// cursor (4). positionText and levelText are the texts before the values;
// distance is the cursor's distance in the display unit.
std::array<QString, 5> DiffWaveLabels(const DiffScale& s, const DiffCursor& c, std::int32_t overlayOffset,
                                      double distance, const model::UnitFormatState& units, const QString& positionText,
                                      const QString& levelText);

// The window's design in pixels of its client area: the picture, the five
// labels and the two buttons.
struct DiffWaveGeometry {
    QRect Wave;
    std::array<QRect, 5> DataLabel;
    QRect CmdIn;
    QRect CmdOut;
};
inline constexpr QSize kDiffWaveDesignedClient{577, 101};
DiffWaveGeometry DiffWaveDesign();

// DiffLayout: (0) (1) the designed client width and height, (2) (3) the
// picture's right and bottom margins, (4)..(7) the distances from the right
// edge to the left edges of DataLabel(3), DataLabel(4), CmdIn and CmdOut.
using DiffLayoutValues = std::array<int, 8>;
DiffLayoutValues DiffLayoutOf(QSize client, const DiffWaveGeometry& g);

// The layout for a client area: never below the designed size (a smaller
// window clips it); the picture takes the rest of the width and height, the
// range labels follow its right edge, its middle and its bottom, and the
// lower labels and buttons keep their distance from the right edge,
// centred in the band under the picture.
DiffWaveGeometry DiffWaveLayout(QSize client, const DiffLayoutValues& layout, const DiffWaveGeometry& g);

// The placement in pixels from the settings fields (twips): the stored one,
// or with nothing stored yet (width or height 0) the designed size under
// the main window's lower left corner, kept on the main window's screen and
// off its title and menu bar (`menuBar`).
QRect DiffWavePlacement(std::int32_t leftTwips, std::int32_t topTwips, std::int32_t widthTwips,
                        std::int32_t heightTwips, QSize designed, const QRect& mainFrame, QSize primaryScreen,
                        const std::vector<QRect>& screens, const QRect& menuBar = QRect(),
                        QSize frameExtra = QSize(0, 0));

}  // namespace dialogs
