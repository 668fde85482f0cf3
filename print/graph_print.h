// The graph of the printed trace page: the waveform view as the window shows
// it (position bars, waveform, marker strip) or the dispersion graph,
// composed off screen and sent to the printer by the best transfer it
// offers: stretched whole, drawn as runs of pixels, or for the dispersion
// graph drawn anew from the graph data.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>

#include "print/cd_graph_picture.h"
#include "print/clip_canvas.h"
#include "print/core/print_engine.h"

namespace print {

// Everything the graph printing reads and what it asks of the windows.
struct GraphPrintEnv {
    GraphPrintEnv(PrintEngine& engine, PictureContext& ctx, ClipCanvas& canvas, CDGraphSource cd)
        : Engine(engine), Ctx(ctx), Canvas(canvas), CD(cd) {}
    PrintEngine& Engine;
    PictureContext& Ctx;
    ClipCanvas& Canvas;
    CDGraphSource CD;
    // A memory picture of the size; a null image is a failed allocation.
    std::function<QImage(QSize)> MakeMemoryPicture = [](QSize s) { return QImage(s, QImage::Format_RGB32); };
};

// The printer's depth (24 for a colour printer or one whose colour mode
// cannot be told) and its transfer: 0 the picture stretched whole, 1 a
// bitmap stretched, 2 drawn by the printer's own primitives.
int PrintDepth(platform::Printer& prn);
int TransferPath(platform::Printer& prn);

// Rewrites the control's area at (x0, y0) of the memory picture from the
// control's own pixels. Mode 1 (any non-zero mode): white stays white,
// every other colour turns black. Mode 0: the window colour turns white,
// the window-text colour black, other colours stay as they are in the memory
// picture. Colours are 0x00BBGGRR.
void RemapPrintColors(const QImage& control, QImage& memory, int x0, int y0, int mode, std::uint32_t backColor,
                      std::uint32_t textColor);

// The vertical scale of the dispersion graph's vector redraw: the curve's
// factor, its bottom and its top (5 divisions of d plus one unit).
struct VectorCurveScale {
    double Factor = 1.0;
    double Bottom = 0.0;
    double Top = 0.0;
};
VectorCurveScale MakeVectorCurveScale(double step, double bottom);

// The waveform picture with its top at CurrentY; leaves CurrentY at its
// bottom edge (also after a Cancel of the run drawing: the last row drawn)
// and CurrentX at 0.
void PrintWavePicture(GraphPrintEnv& env);
// The dispersion graph from character cell 8, 63 cells wide and 20 lines
// high, its top half a line above CurrentY; CurrentY stays, CurrentX is 0.
void PrintCDGraphPicture(GraphPrintEnv& env);

}  // namespace print
