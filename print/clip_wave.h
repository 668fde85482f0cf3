// The waveform picture: the main window's waveform view drawn afresh onto
// the canvas from the traces and the display state (grid, traces, event
// symbols, marker lines, zero line and, for the clipboard, the scale
// captions in a white margin), in the colours the settings ask for.
#pragma once

#include <cstdint>

#include "print/clip_canvas.h"

namespace print {

// Composes the picture for the canvas's tag: "Clip" puts it on the clipboard
// and empties the canvas; "Print", "MonoPrint" (and any other tag) leave it
// on the canvas. The drawing target and the event-mark colour are put back
// whatever happens on the way.
void ClipWave(PictureContext& ctx, ClipCanvas& canvas);

}  // namespace print
