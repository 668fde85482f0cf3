#include "view/event_pictures.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <span>

namespace view {

namespace {

// One stroke of a picture, in window pixels: an upright run of pixels at
// column A from row B to row C; a level run at row A from column B to C; a
// single pixel at (A, B); or the trace, the line y = A + x / 5 from x = B to
// x = C, where a trace pixel's centre lies within half a pixel of it.
struct Stroke {
    enum Kind { Upright, Level, Dot, Trace } kind;
    int a, b, c;
};

using S = Stroke;

// Each a trace falling left to right with its mark: a broken pair of
// uprights, two pulses, a step down, one pulse, a dashed pulse, a drop into
// scattered dots.
constexpr Stroke kPicture1[] = {{S::Trace, 7, 0, 12},   {S::Upright, 11, 7, 9},  {S::Upright, 11, 2, 4},
                                {S::Upright, 15, 2, 4}, {S::Upright, 15, 7, 10}, {S::Trace, 7, 15, 28}};
constexpr Stroke kPicture2[] = {{S::Trace, 7, 0, 9},    {S::Upright, 8, 2, 8},   {S::Level, 2, 8, 10},
                                {S::Upright, 10, 2, 9}, {S::Trace, 7, 10, 15},   {S::Upright, 15, 4, 10},
                                {S::Level, 4, 15, 17},  {S::Upright, 17, 4, 10}, {S::Trace, 7, 17, 28}};
constexpr Stroke kPicture3[] = {{S::Trace, 5, 0, 14}, {S::Upright, 13, 7, 12}, {S::Trace, 10, 13, 28}};
constexpr Stroke kPicture4[] = {{S::Trace, 8, 0, 13},
                                {S::Upright, 12, 0, 10},
                                {S::Level, 0, 12, 14},
                                {S::Upright, 14, 0, 10},
                                {S::Trace, 8, 14, 28}};
constexpr Stroke kPicture5[] = {{S::Trace, 8, 0, 13},    {S::Upright, 12, 1, 1}, {S::Upright, 12, 3, 3},
                                {S::Upright, 12, 5, 10}, {S::Upright, 15, 1, 1}, {S::Upright, 15, 3, 3},
                                {S::Upright, 15, 5, 10}, {S::Level, 0, 13, 14},  {S::Trace, 8, 15, 28}};
constexpr Stroke kPicture6[] = {{S::Trace, 5, 0, 15}, {S::Upright, 14, 7, 14}, {S::Dot, 15, 13, 0},
                                {S::Dot, 17, 14, 0},  {S::Dot, 19, 15, 0},     {S::Dot, 21, 14, 0},
                                {S::Dot, 23, 12, 0},  {S::Dot, 25, 13, 0},     {S::Dot, 27, 14, 0}};

std::span<const Stroke> Strokes(int number) {
    switch (number) {
    case 1: return kPicture1;
    case 2: return kPicture2;
    case 3: return kPicture3;
    case 4: return kPicture4;
    case 5: return kPicture5;
    case 6: return kPicture6;
    default: return {};
    }
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

QImage DrawEventPicture(int number, double ratio) {
    const std::span<const Stroke> strokes = Strokes(number);
    if (strokes.empty() || !(ratio > 0.0) || !std::isfinite(ratio)) return {};
    const int t = std::max(1, Round(ratio));
    QImage img(Round(28 * ratio), Round(16 * ratio), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter dc(&img);
    // Whole screen pixels from x0 to x1 and y0 to y1, ends excluded.
    auto fill = [&](int x0, int x1, int y0, int y1) {
        if (x1 > x0 && y1 > y0) dc.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), Qt::black);
    };
    // The first of the t screen pixels across window pixel c's stroke.
    auto across = [&](int c) { return Round((c + 0.5) * ratio - t / 2.0); };
    for (const Stroke& s : strokes) {
        switch (s.kind) {
        case Stroke::Upright: fill(across(s.a), across(s.a) + t, Round(s.b * ratio), Round((s.c + 1) * ratio)); break;
        case Stroke::Level: fill(Round(s.b * ratio), Round((s.c + 1) * ratio), across(s.a), across(s.a) + t); break;
        case Stroke::Dot: fill(across(s.a), across(s.a) + t, across(s.b), across(s.b) + t); break;
        case Stroke::Trace:
            for (int i = Round(s.b * ratio); i < Round(s.c * ratio); ++i) {
                const double x = (i + 0.5) / ratio;
                const int top = Round((s.a + x / 5.0) * ratio - t / 2.0);
                fill(i, i + 1, top, top + t);
            }
            break;
        }
    }
    dc.end();
    img.setDevicePixelRatio(ratio);
    return img;
}

}  // namespace view
