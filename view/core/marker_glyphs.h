// The 7 x 7 pixel glyphs of the waveform overlay and the marker strip, as
// offsets from the centre (y downward): the bold X of events and markers,
// the star of the event marker "*" and the triangle of marker V. On a
// scaled screen the same shapes are drawn at the screen's own pixels.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace view {

struct GlyphPixel {
    std::int8_t dx;
    std::int8_t dy;
};

inline constexpr std::array<GlyphPixel, 23> kBoldXGlyph = {{
    {-3, -3}, {-2, -3}, {2, -3}, {3, -3},  //
    {-2, -2}, {-1, -2}, {1, -2}, {2, -2},  //
    {-1, -1}, {0, -1},  {1, -1},           //
    {0, 0},                                //
    {-1, 1},  {0, 1},   {1, 1},            //
    {-2, 2},  {-1, 2},  {1, 2},  {2, 2},   //
    {-3, 3},  {-2, 3},  {2, 3},  {3, 3},
}};

inline constexpr std::array<GlyphPixel, 25> kStarGlyph = {{
    {-3, -3}, {0, -3}, {3, -3},                                  //
    {-2, -2}, {0, -2}, {2, -2},                                  //
    {-1, -1}, {0, -1}, {1, -1},                                  //
    {-3, 0},  {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0},  //
    {-1, 1},  {0, 1},  {1, 1},                                   //
    {-2, 2},  {0, 2},  {2, 2},                                   //
    {-3, 3},  {0, 3},  {3, 3},
}};

inline constexpr std::array<GlyphPixel, 18> kTriangleGlyph = {{
    {-3, -3},
    {-2, -3},
    {-1, -3},
    {0, -3},
    {1, -3},
    {2, -3},
    {3, -3},  //
    {-3, -2},
    {3, -2},  //
    {-3, -1},
    {3, -1},  //
    {-2, 0},
    {2, 0},  //
    {-2, 1},
    {2, 1},  //
    {-1, 2},
    {1, 2},  //
    {0, 3},
}};

enum class GlyphShape : std::uint8_t { BoldX, Star, Triangle };

// The window pixels of a shape.
std::span<const GlyphPixel> GlyphPixels(GlyphShape shape);

// A glyph at the screen's pixels, `ratio` of them to a window pixel: a
// square of Size x Size of them, strokes Stroke wide and the X's arms Arm
// across. Size and Stroke share their parity, so every stroke lies evenly
// about the centre. At ratio 1 it is the 7 x 7 grid of the pixel glyphs.
struct DeviceGlyphGrid {
    int Size = 7;
    int Stroke = 1;
    int Arm = 2;
};

DeviceGlyphGrid DeviceGlyphGridFor(double ratio);

// Whether the shape covers screen pixel (i, j) of the grid, both counted
// from its top left corner.
bool DeviceGlyphCovers(GlyphShape shape, const DeviceGlyphGrid& grid, int i, int j);

}  // namespace view
