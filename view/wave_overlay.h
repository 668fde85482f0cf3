// The overlay of the waveform view, drawn over the copy of the back buffer:
// the zero line with its "R-MEAS" label, the event symbols and the line of
// the current event, the marker lines and glyphs, the marker strip under the
// waveform and the two position bars. The same glyphs can be rendered onto
// the copy picture for the clipboard and printing.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

#include "view/core/markers.h"
#include "view/view_requests.h"
#include "view/wave_view.h"

class QFont;
class QWidget;

namespace model {
class Workspace;
}

namespace view {

// What the overlay keeps between calls: the nesting of the pixel scale of
// the waveform picture, the marker offsets and cursor, and the pictures of
// the position bars and the marker strip (shown by their controls).
struct OverlayState {
    std::array<std::int32_t, 4> SavedWaveScale{};  // left, top, width, height
    MarkerState Markers;
    Picture HBarPic;
    Picture VBarPic;
    Picture PosMarkerPic;

    OverlayState();
};

// The controls the overlay places, all in pixels. A control left nullptr is
// skipped (its geometry then comes from the pictures).
struct OverlayControls {
    QWidget* Wave = nullptr;
    std::array<QWidget*, 6> MarkerLine{};
    QWidget* ZeroLine = nullptr;
    QWidget* HoriOffLabel = nullptr;
    QWidget* HBar = nullptr;
    QWidget* HBarMove = nullptr;
    QWidget* VBarA = nullptr;
    QWidget* VBarMove = nullptr;
    QWidget* PosMarker = nullptr;
};

struct OverlayEnv {
    model::Workspace& Ws;
    WaveView& View;
    OverlayState& St;
    OverlayControls Controls;
    ViewRequests* Requests = nullptr;  // the fibre-end view's and floating windows' steps
    std::int16_t CursorMode = 0;       // 0 the selected marker's line, 1 all lines
    double SizeFactorX = 1.0;
    std::int16_t MouseBusy = 0;           // a mouse button held on the waveform
    DiffWaveRequest* DiffWave = nullptr;  // the difference window's redraw request
};

// Overlay refresh: target 0 copies the back buffer onto Wave, draws the
// zero line and the overlay of the measurement state and asks the floating
// windows to redraw; target 1 draws the glyphs onto the copy picture.
void RefreshWave(OverlayEnv& env, std::int16_t target);

void DrawZeroLine(OverlayEnv& env);
// flag 1 leaves out the view box (while the drag image is dragged).
void DrawHBar(OverlayEnv& env, int flag);
void DrawVBar(OverlayEnv& env, int flag);
void DrawEventSymbols(OverlayEnv& env);
void DrawMarkerGlyphs(OverlayEnv& env);
void DrawMarkerLines(OverlayEnv& env);
void DrawPosMarker(OverlayEnv& env);
void DrawPosMarkerGlyph(OverlayEnv& env, int marker, int x, int y);

// The bold X and the star in the event-mark colour into WaveTargetPic, at
// pixel x, y.
void DrawEventMark(const model::Workspace& ws, WaveView& v, int x, int y);
void DrawStarMark(const model::Workspace& ws, WaveView& v, int x, int y);

// Text with its left edge at x and its top at y, in the picture's fore
// colour, without smoothing.
void PrintAt(Picture& p, const QFont& font, int x, int y, const QString& text);

// Sizes a bar or strip picture like its control (when there is one), at the
// control's screen pixels, and clears it in its back colour.
void PrepareControlPicture(Picture& p, const QWidget* control);

// Switches Wave to pixels and back; nested pairs restore only at the
// outermost level.
void PushWaveScale(OverlayEnv& env);
void PopWaveScale(OverlayEnv& env);

// The geometry PosToWavePoint needs, from the controls (or the pictures).
WaveGeometry OverlayGeometry(const OverlayEnv& env);

}  // namespace view
