// The dispersion graph picture: the graph drawn afresh onto the canvas with
// its cursor line and, when asked, the axis values and captions in a white
// margin; to the clipboard, a picture file or left for the printed page.
#pragma once

#include <QImage>

#include "dispersion/core/cd_graph_copy.h"
#include "print/clip_canvas.h"

namespace print {

// What the picture takes of the dispersion views (their state and the
// graph drawn into a copy picture); without it the graph picture is empty.
using CDGraphSource = dispersion::CDGraphCopy*;

// The printer's canvas, whatever the window's size.
inline constexpr int kCDPrintWidth = 361;
inline constexpr int kCDPrintHeight = 402;

// The cursor's x in the curve scale (0 .. 450 across the nine divisions),
// ties to even; false when the cursor lies off the shown axis.
bool CDCursorX(int unit, double start, double step, double cursor, int& x);

// Steps 1 to 6: the canvas sized, the graph drawn, the cursor line and the
// captions the flag asks for. Flag 0 with the tag "Clip" and flags 1 and 2
// use the copy settings, flag 0 otherwise the printer's.
void ComposeCDGraph(PictureContext& ctx, ClipCanvas& canvas, CDGraphSource source, int flag);

// Flag 0: the clipboard (tag "Clip") or the canvas for the printer; 1 a
// picture file of the graph alone; 2 a picture file with axis values and
// captions. The graph's drawing target is put back whatever happens.
void ClipCDGraph(PictureContext& ctx, ClipCanvas& canvas, CDGraphSource source, int flag);

}  // namespace print
