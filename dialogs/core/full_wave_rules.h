// The arithmetic of the full waveform window, without widgets: its user
// scale (501 units across for the distance axis, 651 down for 65 dB), the
// dotted grid, the rectangle of the region the main view shows with the drag
// handle around it, the cursor line, the pan by dragging the handle, and the
// window's placement from the settings block.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <vector>

namespace dialogs {

// The overview's user scale: x 0..500 spans 10 x DistScaleTbl(0) positions,
// y 0..650 spans the levels 65000 (top) down to 0 (0.001 dB).
inline constexpr double kFullWaveScaleWidth = 501.0;
inline constexpr double kFullWaveScaleHeight = 651.0;
inline constexpr std::int32_t kFullWaveLevelTop = 65000;

// The dots of the overview's grid in user units: seven horizontal lines
// (y 650, 550, ..., 50) of 51 dots (x 0, 10, ..., 500), then eleven vertical
// lines (x 0, 50, ..., 500) of 33 dots (y 650, 630, ..., 10).
std::vector<QPoint> FullWaveGridDots();

// A point of the user scale in the pixels of a picture of the given size,
// and back.
QPointF FullWaveToPixels(QPointF user, QSize pixels);
QPointF FullWaveFromPixels(QPointF pixel, QSize pixels);

// The main view's window as the overview reads it.
struct FullWaveView {
    std::int32_t DispLeft = 0;     // left end, position
    std::int32_t DistWidth = 0;    // width, positions
    std::int32_t DispTop = 0;      // top level, 0.001 dB
    std::int32_t LevelHeight = 0;  // height, 0.001 dB
    std::int32_t DistScaleTbl0 = 0;
};

// The displayed-region rectangle in user units: left 500 / F x DispLeft,
// width 500 / F x DistWidth + 1, top 650 / 65000 x (65000 - DispTop),
// height 650 / 65000 x LevelHeight + 1 (F = 10 x DistScaleTbl(0)). Empty
// while the distance table is not built.
QRectF DispRegRect(const FullWaveView& v);

// The rectangle and its drag handle in pixels of the picture: the handle
// frames the rectangle by the size factors on every side.
QRect DispRegPixels(const QRectF& user, QSize pixels);
QRect ViewWindowPixels(const QRect& dispReg, double sizeFactorX, double sizeFactorY);

// The cursor line: shown unless the state is the event table or the mix
// table with no event shown. Its x in user units, one pixel inside the right
// edge at most (pixelWidth: the picture's width in pixels).
bool FullWaveCursorShown(std::int16_t measMode, std::int16_t shownEvents);
int FullWaveCursorX(std::int32_t cursorPos, std::int32_t distScaleTbl0, int pixelWidth);

// The grab point of a press at `press` (user units): the press itself inside
// the handle (edges included), else the handle's centre plus half a unit.
QPointF FullWaveGrabPoint(QPointF press, const QRectF& handle);

// What a drop moves: the current trace's view and the view's limits.
struct FullWaveDropView {
    std::int32_t ViewStart = 0;
    std::int32_t VOffset = 0;
    std::int32_t StartPos = 0;
    std::int32_t DistScaleTbl0 = 0;
    double SnapDist = 0.0;
    double LevelSnap = 0.0;
    std::int32_t MinDistStart = 0;
    std::int32_t MaxDistStart = 0;
    std::int32_t MinLevelOffset = 0;
    std::int32_t MaxLevelOffset = 0;
};

struct FullWaveDropResult {
    bool HChanged = false;  // a new view start
    bool VChanged = false;  // a new vertical offset
    std::int32_t ViewStart = 0;
    std::int32_t VOffset = 0;
};

// The drop of the handle grabbed at `grab` at the point `drop` (user
// units). The offset is taken in single precision: 500 units across are
// 10 x DistScaleTbl(0) positions, one unit down is 100 (0.001 dB). The view
// start moves against the horizontal offset, snapped to the nearest
// SnapDist step counted from StartPos; the vertical offset moves with the
// vertical one, snapped down to LevelSnap; both stay within their limits.
// A drop at the grab point changes nothing.
FullWaveDropResult FullWaveDrop(QPointF grab, QPointF drop, const FullWaveDropView& v);

// The window's placement in pixels from the settings fields (twips). A
// stored width or height of 0 (no placement stored yet) gives the designed
// size beside the main window's right edge, kept on the main window's screen
// and off its title and menu bar (`menuBar`); a stored position whose title
// bar would lie on no screen is replaced as the main window's is.
QRect FullWavePlacement(std::int32_t leftTwips, std::int32_t topTwips, std::int32_t widthTwips,
                        std::int32_t heightTwips, QSize designed, const QRect& mainFrame, QSize primaryScreen,
                        const std::vector<QRect>& screens, const QRect& menuBar = QRect(),
                        QSize frameExtra = QSize(0, 0));

}  // namespace dialogs
