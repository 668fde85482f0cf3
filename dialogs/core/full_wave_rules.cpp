/*
 * Does the geometry of the full trace overview: its dotted grid, the rectangle marking the
 * displayed region, the cursor, and the drag that moves that region. Positions are worked out in a
 * fixed user scale and turned into pixels for the actual widget size. A drag passes through
 * FullWaveGrabPoint, whose result can serve as the start point for FullWaveDrop, which returns the
 * new view start and level offset without applying them. Window placement is handled separately.
 */
#include "dialogs/core/full_wave_rules.h"

#include <algorithm>
#include <cmath>

#include "mainwindow/core/startup_rules.h"
#include "model/rounding.h"
#include "model/sel_state.h"
#include "platform/conversions.h"

namespace dialogs {

namespace {

int Nearest(double v) { return static_cast<int>(model::RoundHalfEven(v)); }

// Comparing as doubles first means a value beyond the limits is never narrowed to 32 bits.
std::int32_t Clamp(double v, std::int32_t lo, std::int32_t hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return model::RoundToInt32(v);
}

}  // namespace

std::vector<QPoint> FullWaveGridDots() {
    std::vector<QPoint> dots;
    // Seven horizontal lines of 51 dots and eleven vertical ones of 33 make 720. The 77 crossings
    // lie on both and are listed twice.
    dots.reserve(7 * 51 + 11 * 33);
    for (int y = 650; y >= 50; y -= 100)
        for (int x = 0; x <= 500; x += 10) dots.emplace_back(x, y);
    for (int x = 0; x <= 500; x += 50)
        for (int y = 650; y >= 10; y -= 20) dots.emplace_back(x, y);
    return dots;
}

QPointF FullWaveToPixels(QPointF user, QSize pixels) {
    return {user.x() * pixels.width() / kFullWaveScaleWidth, user.y() * pixels.height() / kFullWaveScaleHeight};
}

QPointF FullWaveFromPixels(QPointF pixel, QSize pixels) {
    // A widget without a size yet counts as one pixel, which avoids a division by zero.
    const double w = std::max(pixels.width(), 1);
    const double h = std::max(pixels.height(), 1);
    return {pixel.x() * kFullWaveScaleWidth / w, pixel.y() * kFullWaveScaleHeight / h};
}

QRectF DispRegRect(const FullWaveView& v) {
    const double f = 10.0 * v.DistScaleTbl0;
    // Without a positive distance scale there is no full width to relate the region to, so the
    // rectangle stays empty.
    if (f <= 0) return {};
    // User y grows downwards while levels grow upwards: a DispTop equal to kFullWaveLevelTop lands
    // at 0, and a DispTop of 0 lands at 650.
    const double top = 650.0 * (kFullWaveLevelTop - static_cast<double>(v.DispTop)) / kFullWaveLevelTop;
    const double height = 650.0 * v.LevelHeight / kFullWaveLevelTop + 1.0;
    const double left = 500.0 * v.DispLeft / f;
    // The extra unit here and in the height keeps a region of zero extent from vanishing. A region
    // a quarter of the full distance wide gets 125 + 1 = 126.
    const double width = 500.0 * v.DistWidth / f + 1.0;
    return {left, top, width, height};
}

QRect DispRegPixels(const QRectF& user, QSize pixels) {
    const QPointF topLeft = FullWaveToPixels(user.topLeft(), pixels);
    const QPointF size = FullWaveToPixels(QPointF(user.width(), user.height()), pixels);
    return {Nearest(topLeft.x()), Nearest(topLeft.y()), Nearest(size.x()), Nearest(size.y())};
}

QRect ViewWindowPixels(const QRect& dispReg, double sizeFactorX, double sizeFactorY) {
    // The frame lies one size factor outside the region on each side, hence twice the factor in
    // the sizes: with factor 1, left 100 and width 50 become 99 and 52.
    return {Nearest(dispReg.left() - sizeFactorX), Nearest(dispReg.top() - sizeFactorY),
            Nearest(dispReg.width() + 2.0 * sizeFactorX), Nearest(dispReg.height() + 2.0 * sizeFactorY)};
}

bool FullWaveCursorShown(std::int16_t measMode, std::int16_t shownEvents) {
    const bool tableState = measMode == model::StepEventTable || measMode == model::StepMixTable;
    // In the two table states the cursor stands for an event, so it is hidden when none is shown.
    return !tableState || shownEvents != 0;
}

int FullWaveCursorX(std::int32_t cursorPos, std::int32_t distScaleTbl0, int pixelWidth) {
    const double f = 10.0 * distScaleTbl0;
    const double span = kFullWaveScaleWidth - 1.0;
    int x = f > 0 ? Nearest(span * cursorPos / f) : 0;
    // This limit lies one pixel, in user units, before the end of the span, so that a cursor at
    // the last position is still drawn inside the widget.
    const double right = span - span / std::max(pixelWidth, 1);
    if (right < x) x = Nearest(right);
    return x;
}

QPointF FullWaveGrabPoint(QPointF press, const QRectF& handle) {
    const bool inside = press.x() >= handle.left() && press.x() <= handle.left() + handle.width() &&
                        press.y() >= handle.top() && press.y() <= handle.top() + handle.height();
    if (inside) return press;
    // A press beside the handle acts as if it had gripped the middle, so the region's centre jumps
    // to the pointer on the drop.
    return {handle.left() + handle.width() / 2.0 + 0.5, handle.top() + handle.height() / 2.0 + 0.5};
}

FullWaveDropResult FullWaveDrop(QPointF grab, QPointF drop, const FullWaveDropView& v) {
    FullWaveDropResult r;
    r.ViewStart = v.ViewStart;
    r.VOffset = v.VOffset;
    const float dxUnits = static_cast<float>(grab.x()) - static_cast<float>(drop.x());
    const float dyUnits = static_cast<float>(grab.y()) - static_cast<float>(drop.y());
    if (dxUnits == 0.0f && dyUnits == 0.0f) return r;
    // A drag over the full 500 units equals the whole distance range. With DistScaleTbl0 at 1000,
    // moving 50 units to the right gives dx = -1000, and subtracting it below raises the view
    // start by 1000.
    const float dx = dxUnits / 500.0f * (10.0f * static_cast<float>(v.DistScaleTbl0));
    const float dy = dyUnits * 100.0f;

    if (dy != 0.0f) {
        double off = model::RoundHalfEven(v.VOffset + static_cast<double>(dy));
        // Levels snap downwards, not to the nearest step: with a snap of 500, 1290 becomes 1000
        // and -10 becomes -500.
        if (v.LevelSnap > 0) off = model::RoundHalfEven(std::floor(off / v.LevelSnap) * v.LevelSnap);
        // The limits apply after the snap, so an offset held at a limit need not be a multiple of
        // the step. VChanged reports the movement even if the offset ends up where it was.
        r.VOffset = Clamp(off, v.MinLevelOffset, v.MaxLevelOffset);
        r.VChanged = true;
    }
    if (dx != 0.0f) {
        double start = model::RoundHalfEven(v.ViewStart - static_cast<double>(dx)) - v.StartPos;
        // The snap grid starts at StartPos, which is why it is taken off before and added back
        // after. With StartPos 30 and a snap of 100, a start of 1234 becomes 1204, then 1200, and
        // ends as 1230.
        if (v.SnapDist > 0) start = model::RoundHalfEven(model::RoundHalfEven(start / v.SnapDist) * v.SnapDist);
        start += v.StartPos;
        r.ViewStart = Clamp(start, v.MinDistStart, v.MaxDistStart);
        r.HChanged = true;
    }
    return r;
}

QRect FullWavePlacement(std::int32_t leftTwips, std::int32_t topTwips, std::int32_t widthTwips,
                        std::int32_t heightTwips, QSize designed, const QRect& mainFrame, QSize primaryScreen,
                        const std::vector<QRect>& screens, const QRect& menuBar, QSize frameExtra) {
    // Both sizes must be positive for the given placement to count; if either is not, the given
    // position is ignored too and the window goes to the right of the main frame in its designed
    // size.
    if (widthTwips > 0 && heightTwips > 0) {
        const QSize size(Nearest(platform::TwipsToPixels(widthTwips)), Nearest(platform::TwipsToPixels(heightTwips)));
        const QPoint pos = mainwindow::StartupFormPosition(leftTwips, topTwips, primaryScreen, size.width(), screens);
        return {pos, size};
    }
    return mainwindow::FloatingWindowFrame(designed, frameExtra, mainwindow::BesideMain::Right, mainFrame, menuBar,
                                           primaryScreen, screens, true);
}

}  // namespace dialogs
