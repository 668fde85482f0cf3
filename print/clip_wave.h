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

// The pixel of a position on the curve of trace slot 0..7 in the waveform
// view: 0 inside the view, 1 left of it, 2 right of it (x, y then unchanged).
std::int16_t PosToWavePointOf(const model::Workspace& ws, const view::WaveView& v, std::int32_t position,
                              std::int32_t& x, std::int32_t& y, int slot);

}  // namespace print
