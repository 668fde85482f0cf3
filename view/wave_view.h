// The pictures of the waveform view and the state its drawing routines keep.
// The main window owns one WaveView and shows its Wave picture; the floating
// overview and difference windows show FullWave and DiffWave.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QSizeF>
#include <QTransform>
#include <array>
#include <cstdint>

#include "view/core/event_order.h"
#include "view/core/markers.h"
#include "view/core/view_scale.h"

namespace view {

class ViewRequests;

// One picture: its pixels, back and fore colours, and an optional user
// scale (origin 0, 0 and the given width and height) in which code places
// what it draws. A picture shown on a scaled screen holds the screen's
// pixels, its device pixel ratio times as many each way; its width and
// height, and the pixels code places things at, stay those of the window.
struct Picture {
    QImage Image;
    QColor BackColor{0xC0, 0xC0, 0xC0};
    QColor ForeColor{Qt::black};
    QSizeF UserScale;  // empty: the picture is addressed in pixels

    int Width() const { return Size().width(); }
    int Height() const { return Size().height(); }
    QSize Size() const;
    double PixelRatio() const { return Image.isNull() ? 1.0 : Image.devicePixelRatio(); }
    // A new picture of `size` window pixels at `ratio` screen pixels each,
    // unless it has both already.
    void Resize(QSize size, double ratio = 1.0);
    // Clears to the back colour.
    void Cls();
};

// A painter's coordinates turned into the picture's own pixels (the
// screen's), for drawing that follows them one by one.
void UseDevicePixels(QPainter& dc, const Picture& p);

// The picture at the window's pixels, for what composes window pixels: each
// the screen pixel at its top left corner, where lines drawn along window
// pixels lie. The picture itself when it holds the window's pixels.
QImage WindowPixelImage(const Picture& p);

// From a picture's user scale to its pixels; identity for a pixel picture.
QTransform UserScaleTransform(const Picture& p);

// The first argument of ClearGraph, DrawWaveAll and DrawWave100.
enum DrawTarget : std::int16_t {
    TargetScreen = 0,      // the back buffer Wave2
    TargetCopyBlack = 1,   // the copy picture, every trace black
    TargetCopyColour = 2,  // the copy picture in trace colours
};

// The grid and every fibre in yellow as the multi-fibre drawing last left
// one picture, with the picture before the fibres and what they were drawn
// with (FixedFibers).
struct FiberLayer {
    QImage Before;
    QImage After;
    QByteArray Key;
};

struct WaveView {
    explicit WaveView(QSize waveSize = QSize(kDisplayPointsAcross, kDisplayPointsDown));
    WaveView(const WaveView&) = delete;
    WaveView& operator=(const WaveView&) = delete;

    // Resizes the visible picture together with its back buffer (at
    // `ratio` screen pixels a window pixel) and the copy picture sized like
    // it (at one).
    void SetWaveSize(QSize size, double ratio = 1.0);

    // The hidden copy picture for the clipboard and printing. Made, at the
    // size of the last resize and cleared, when first asked for: until then
    // it takes no memory.
    Picture& ClipPic();

    Picture Wave2;     // back buffer of the trace layer
    Picture Wave;      // visible picture: the back buffer plus the overlay
    Picture FullWave;  // overview of the whole trace (floating window)
    Picture DiffWave;  // difference trace (floating window)

    // The picture the trace and glyph routines draw into.
    Picture* WaveTargetPic = &Wave2;
    // Window of the last drawing-library call: positions and levels.
    std::int32_t DrawLeft = 0;
    std::int32_t DrawRight = 0;
    std::int32_t DrawTop = 0;
    std::int32_t DrawBottom = 0;

    ViewScales Scales;
    EventOrderState Events;
    // What the markers found on the trace drawn; emptied as it is drawn anew.
    TraceFacts Facts;

    // State of controls over and beside the picture.
    std::array<bool, 6> MarkerLineVisible{};
    std::int16_t WaveScaleDepth = 0;
    bool NoWaveLabelVisible = false;
    bool LooseContactPicVisible = false;
    // How often the trace layer has been drawn in full (DrawWave), for the
    // tests that hold the redraws to their count.
    int TraceLayerDraws = 0;

    // Who answers the steps of the full redraw that belong to the main
    // window (ViewRequests' ScaleDisplay .. OverlayRefresh); none: skipped.
    ViewRequests* Steps = nullptr;

    // Set while the fibres' samples cannot change: the multi-fibre drawing
    // then reuses its yellow layer of every fibre (Wave2, copy picture).
    bool FibersFixed = false;
    std::array<FiberLayer, 2> FiberLayers;

private:
    Picture clipPic_;
    QSize clipSize_;  // the size the copy picture takes when first asked for
    bool clipMade_ = false;
};

}  // namespace view
