// The 7 x 7 pixel glyphs of the waveform overlay and the marker strip, as
// offsets from the centre (y downward): the bold X of events and markers,
// the star of the event marker "*" and the triangle of marker V.
#pragma once

#include <array>
#include <cstdint>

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

}  // namespace view
