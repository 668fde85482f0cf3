// The drawing library: paints one point row of a trace, mapped through the
// record's sampling table, onto a painter with the pen the caller selected.
//
// The window [left, right] (positions) runs across the width and the levels
// from top down to bottom run down the height, in the painter's coordinates
// taken as pixels: left is pixel column 0 and right column width - 1, top is
// pixel row 0 and bottom row height - 1. Only the points of the window and
// one neighbour on each side are visited; they are reduced to the lowest and
// highest level of each pixel column, so a trace costs about as much as its
// width in pixels whatever its point count, and peaks and steps stay visible.
#pragma once

#include <cstdint>

#include "model/trace_record.h"

class QPainter;

namespace tracedraw {

// A row of unsigned 16-bit levels (0.001 dB). reversed = 1 draws the trace
// end for end: the window is given in the trace's own positions, and right is
// drawn at column 0. The overview flag marks a call for the overview picture;
// the trace is drawn the same way. A window or size that is empty or turned
// round (right <= left, top = bottom, width or height < 1) draws nothing.
void DrawGraph2(QPainter& dc, const std::uint16_t* levels, const model::SamplingTable* sampling, std::int32_t left,
                std::int32_t right, std::int32_t top, std::int32_t bottom, std::int32_t width, std::int32_t height,
                std::int16_t reversed, std::int16_t overview);

// The same row for a page (a PDF or SVG painter), as one path: the window
// reduced to `columns` columns spread evenly across the width, each a
// vertical stroke from its lowest to its highest level joined to the column
// before as above. A printed trace whose pen is several device units wide
// shows nothing finer than a part of its width; columns at that pitch, not
// at every device unit, keep the page to the strokes it can show.
void DrawGraphPath(QPainter& dc, const std::uint16_t* levels, const model::SamplingTable* sampling, std::int32_t left,
                   std::int32_t right, std::int32_t top, std::int32_t bottom, std::int32_t width, std::int32_t height,
                   std::int16_t reversed, std::int32_t columns);

// The same for a row of signed 32-bit values (the difference trace).
void DrawGraph(QPainter& dc, const std::int32_t* values, const model::SamplingTable* sampling, std::int32_t left,
               std::int32_t right, std::int32_t top, std::int32_t bottom, std::int32_t width, std::int32_t height,
               std::int16_t reversed, std::int16_t overview);

}  // namespace tracedraw
