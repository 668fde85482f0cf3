#include "libs/tracedraw/tracedraw.h"

#include <QImage>
#include <QLine>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define QL_ZERO_UPPER 1
#include <immintrin.h>
#else
#define QL_ZERO_UPPER 0
#endif

namespace tracedraw {
namespace {

// Coordinates further out than this are pulled in before they reach the
// rasteriser; the picture is a few thousand pixels at most.
constexpr double kCoordLimit = 1.0e6;

// std::floor and std::ceil of a value inside the int range, from the
// truncation: exact, and much cheaper than the library's without SSE4.1.
int FloorInt(double x) {
    const int t = static_cast<int>(x);
    return t - (static_cast<double>(t) > x ? 1 : 0);
}
int CeilInt(double x) {
    const int t = static_cast<int>(x);
    return t + (static_cast<double>(t) < x ? 1 : 0);
}

// Rounds half up: the floor of v + 0.5.
int ToPixel(double v) { return FloorInt(std::clamp(v, -kCoordLimit, kCoordLimit) + 0.5); }

// The walk below is SSE code. Run while the upper halves of the AVX
// registers hold data, as Qt's AVX2 fill leaves them after clearing a
// picture, each SSE write to a register waits for the register's whole old
// value: the zeroing idioms no longer cut the chains, and the walk takes up
// to twice as long. So those halves are zeroed first, where the processor
// has AVX.
#if QL_ZERO_UPPER
[[gnu::target("avx")]] void ZeroUpperAvx() { _mm256_zeroupper(); }
void ZeroVectorUpper() {
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) ZeroUpperAvx();
}
#else
void ZeroVectorUpper() {}
#endif

// The pixels of a painter whose one-pixel solid pen lands on the image
// exactly as written: a 32-bit image, no transformation, no clipping, no
// antialiasing, an opaque colour put over. A vertical line there is one
// pixel column from its top to its bottom row, both included, as the
// painter draws it, so such lines are written straight into the image.
struct DirectPixels {
    std::uint32_t* Bits = nullptr;
    qsizetype Stride = 0;  // in pixels
    int Width = 0, Height = 0;
    std::uint32_t Colour = 0;

    explicit operator bool() const { return Bits != nullptr; }

    void Span(int x, int y0, int y1) const {
        if (x < 0 || x >= Width) return;
        y0 = std::max(y0, 0);
        y1 = std::min(y1, Height - 1);
        std::uint32_t* px = Bits + static_cast<qsizetype>(y0) * Stride + x;
        for (int y = y0; y <= y1; ++y, px += Stride) *px = Colour;
    }
};

DirectPixels Direct(QPainter& dc) {
    DirectPixels d;
    QPaintDevice* device = dc.device();
    if (device == nullptr || device->devType() != QInternal::Image || dc.paintEngine() == nullptr ||
        dc.paintEngine()->type() != QPaintEngine::Raster)
        return d;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) return d;
    // The device transform holds the image's pixel ratio: identity is one
    // painter unit a pixel, whatever the ratio.
    if (!dc.deviceTransform().isIdentity() || dc.hasClipping()) return d;
    if (dc.testRenderHint(QPainter::Antialiasing) || dc.compositionMode() != QPainter::CompositionMode_SourceOver ||
        dc.opacity() != 1.0)
        return d;
    const QPen& pen = dc.pen();
    if (pen.style() != Qt::SolidLine || pen.capStyle() != Qt::SquareCap || pen.brush().style() != Qt::SolidPattern ||
        !pen.brush().transform().isIdentity() || pen.widthF() > 1.0)
        return d;
    const QColor c = pen.color();
    if (!c.isValid() || c.alpha() != 255) return d;
    d.Width = image->width();
    d.Height = image->height();
    d.Stride = image->bytesPerLine() / 4;
    d.Colour = c.rgba64().toArgb32();
    d.Bits = reinterpret_cast<std::uint32_t*>(image->bits());
    return d;
}

// Lowest and highest of n >= 1 values.
template <typename T>
[[gnu::always_inline]] inline void LowHigh(const T* v, int n, T& low, T& high) {
    T lo = v[0], hi = v[0];
    for (int j = 1; j < n; ++j) {
        lo = std::min(lo, v[j]);
        hi = std::max(hi, v[j]);
    }
    low = lo;
    high = hi;
}

#if defined(__SSE2__)
// The 16-bit levels eight at a time, as signed numbers shifted by 0x8000
// (SSE2 has only the signed comparisons).
template <>
[[gnu::always_inline]] inline void LowHigh<std::uint16_t>(const std::uint16_t* v, int n, std::uint16_t& low,
                                                          std::uint16_t& high) {
    if (n < 8) {
        std::uint16_t lo = v[0], hi = v[0];
        for (int j = 1; j < n; ++j) {
            lo = std::min(lo, v[j]);
            hi = std::max(hi, v[j]);
        }
        low = lo;
        high = hi;
        return;
    }
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    auto load = [&](int j) { return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + j)), bias); };
    __m128i lo = load(0), hi = lo;
    int j = 8;
    for (; j + 8 <= n; j += 8) {
        const __m128i x = load(j);
        lo = _mm_min_epi16(lo, x);
        hi = _mm_max_epi16(hi, x);
    }
    if (j < n) {  // the last eight again: the overlap changes neither end
        const __m128i x = load(n - 8);
        lo = _mm_min_epi16(lo, x);
        hi = _mm_max_epi16(hi, x);
    }
    lo = _mm_min_epi16(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(1, 0, 3, 2)));
    hi = _mm_max_epi16(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(1, 0, 3, 2)));
    lo = _mm_min_epi16(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(2, 3, 0, 1)));
    hi = _mm_max_epi16(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(2, 3, 0, 1)));
    lo = _mm_min_epi16(lo, _mm_shufflelo_epi16(lo, _MM_SHUFFLE(2, 3, 0, 1)));
    hi = _mm_max_epi16(hi, _mm_shufflelo_epi16(hi, _MM_SHUFFLE(2, 3, 0, 1)));
    low = static_cast<std::uint16_t>(_mm_cvtsi128_si32(lo) ^ 0x8000);
    high = static_cast<std::uint16_t>(_mm_cvtsi128_si32(hi) ^ 0x8000);
}
#endif

// Turns the points of one trace, visited in trace order, into pixel lines.
// Every run of points falling into one pixel column becomes one vertical
// line from its lowest to its highest level, stretched to the last level of
// the column before when that column is the neighbour; points further apart
// than one column are joined by a sloped line.
class ColumnLines {
public:
    ColumnLines(double left, double right, double top, double bottom, int width, int height, bool reversed,
                DirectPixels direct)
        : left_(left), right_(right), top_(top), reversed_(reversed), direct_(direct) {
        sx_ = width > 1 ? (width - 1) / (right - left) : 0.0;
        sy_ = height > 1 ? (height - 1) / (top - bottom) : 0.0;
        if (!direct_) lines_.reserve(static_cast<std::size_t>(width) + 8);
    }

    // Half a pixel column in positions: the window reaches that far.
    double HalfColumn() const { return sx_ > 0 ? 0.5 / sx_ : 0.0; }

    // Column coordinate of a position, before rounding.
    double X(double pos) const { return reversed_ ? (right_ - pos) * sx_ : (pos - left_) * sx_; }
    // Column coordinate per position step (negative when reversed).
    double XPerPos() const { return reversed_ ? -sx_ : sx_; }

    // A run of points in one column: first, lowest, highest and last value.
    void AddRun(int col, double first, double lo, double hi, double last) {
        if (open_ && col == col_) {
            lo_ = std::min(lo_, lo);
            hi_ = std::max(hi_, hi);
            last_ = last;
            return;
        }
        Flush();
        open_ = true;
        col_ = col;
        first_ = first;
        lo_ = lo;
        hi_ = hi;
        last_ = last;
    }

    // A neighbour just outside the window, kept at its own place so that the
    // line into or out of the window keeps its slope.
    void AddOutside(double pos, double value) { AddRun(ToPixel(X(pos)), value, value, value, value); }

    void Draw(QPainter& dc) {
        Flush();
        if (!lines_.empty()) dc.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    }

    // The lines as one path, columns spread `pitch` units apart.
    void DrawPath(QPainter& dc, double pitch) {
        Flush();
        if (lines_.empty()) return;
        // One stroke through the columns: each span goes on from the one
        // before it, so a flat stretch is a line. Apart, its spans would be
        // strokes of no length, which a PDF page paints nothing for with the
        // pen's square cap.
        // A point level with the two before it moves the last one on, so a
        // flat stretch is one segment.
        QPainterPath path;
        path.reserve(static_cast<int>(2 * lines_.size()));
        int run = 0;  // points of the open subpath
        auto to = [&](QPointF p) {
            const int last = path.elementCount() - 1;
            const QPointF end = path.elementAt(last);
            if (p == end) return;
            if (run > 1 && p.y() == end.y() && QPointF(path.elementAt(last - 1)).y() == end.y()) {
                path.setElementPositionAt(last, p.x(), p.y());
                return;
            }
            path.lineTo(p);
            ++run;
        };
        int endColumn = 0;
        for (const QLine& l : lines_) {
            const QPointF from(l.x1() * pitch, l.y1());
            if (run == 0 || std::abs(l.x1() - endColumn) > 1) {
                path.moveTo(from);
                run = 1;
            } else {
                to(from);
            }
            to(QPointF(l.x2() * pitch, l.y2()));
            endColumn = l.x2();
        }
        dc.drawPath(path);
    }

private:
    int Y(double value) const { return ToPixel((top_ - value) * sy_); }

    void Flush() {
        if (!open_) return;
        open_ = false;
        // Higher levels are smaller rows.
        int yTop = Y(hi_), yBottom = Y(lo_);
        // Where the last level is the highest or the lowest, its row is known.
        const int yLast = last_ == hi_ ? yTop : last_ == lo_ ? yBottom : Y(last_);
        if (havePrev_) {
            if (std::abs(col_ - prevCol_) <= 1) {
                yTop = std::min(yTop, prevY_);
                yBottom = std::max(yBottom, prevY_);
            } else {
                lines_.emplace_back(prevCol_, prevY_, col_, Y(first_));
            }
        }
        if (direct_)
            direct_.Span(col_, yTop, yBottom);
        else
            lines_.emplace_back(col_, yTop, col_, yBottom);
        havePrev_ = true;
        prevCol_ = col_;
        prevY_ = yLast;
    }

    double left_, right_, top_;
    bool reversed_;
    DirectPixels direct_;  // vertical lines go straight into these pixels
    double sx_ = 0.0, sy_ = 0.0;
    std::vector<QLine> lines_;
    bool open_ = false;
    int col_ = 0;
    double first_ = 0, last_ = 0, lo_ = 0, hi_ = 0;
    bool havePrev_ = false;
    int prevCol_ = 0, prevY_ = 0;
};

// Points lo .. hi of one segment, whose point i lies at column coordinate
// u0 + (i - lo) * du, split into runs of one column each.
template <typename T>
[[gnu::always_inline]] inline void AddPoints(ColumnLines& line, const T* row, int lo, int hi, double u0, double du) {
    // The walk from column to column is one chain of dependent steps, so its
    // latency sets the pace: the step count q is first taken with the
    // reciprocal, and only when that lands next to a whole number (where
    // its rounding could matter) with the exact division.
    const double inverse = du > 0 ? 1.0 / du : 0.0;
    int i = lo;
    while (i <= hi) {
        const double u = u0 + (i - lo) * du + 0.5;
        // The points lie inside the window and half a column beyond, so u
        // is within the int range.
        int col = static_cast<int>(u);
        if (col > u) --col;
        // First index of the next column: k = ceil(q) points on when that is
        // fewer than the points left. q > 0 in both directions, and k is
        // taken only when q is below the count left, so inside the int range.
        int next = hi + 1;
        if (du > 0) {
            const double rest = col + 1 - u;
            const double guess = rest * inverse;
            const int whole = static_cast<int>(guess);
            const double frac = guess - whole;
            // Far from a whole number the two quotients have the same ceiling.
            if (guess < next - i - 1 && frac > 1e-6 && frac < 1 - 1e-6) {
                next = i + whole + 1;
            } else {
                const double q = rest / du;
                if (q <= next - i - 1) next = i + std::max(1, CeilInt(q));
            }
        } else if (du < 0) {
            const double q = (col - u) / du;  // k = floor(q) + 1
            if (q < next - i - 1) next = i + std::max(1, FloorInt(q) + 1);
        }
        T low, high;
        LowHigh(row + i, next - i, low, high);
        line.AddRun(col, row[i], low, high, row[next - 1]);
        i = next;
    }
}

// The points of the row inside the window [left, right] and one neighbour
// on each side, into the columns. The walk, with the point loop and the
// scan for the lowest and highest level, is inlined into each of its two
// callers.
template <typename T>
[[gnu::always_inline]] inline void AddRow(ColumnLines& line, const T* row, const model::SamplingTable* sampling,
                                          std::int32_t left, std::int32_t right) {
    const double winLo = left - line.HalfColumn();
    const double winHi = right + line.HalfColumn();

    // The last point before the window, for the line that enters it.
    bool havePrev = false;
    double prevPos = 0, prevValue = 0;
    bool started = false;

    const int segments = std::clamp<int>(sampling->SegmentCount, 0, model::kMaxSegments);
    for (int s = 0; s < segments; ++s) {
        const model::SamplingSegment& g = sampling->Segments[s];
        if (!(g.Interval > 0.0) || !std::isfinite(g.Interval)) continue;
        const int first = std::max(g.FirstPoint, 0);
        const int last = std::min(g.LastPoint, model::kPointRowLength - 1);
        if (first > last) continue;
        auto posOf = [&](int i) { return g.FirstPos + (static_cast<double>(i) - g.FirstPoint) * g.Interval; };
        auto value = [&](int i) { return static_cast<double>(row[i]); };
        const double p0 = posOf(first);
        const double p1 = posOf(last);

        if (p1 < winLo) {  // the whole segment lies before the window
            havePrev = true;
            prevPos = p1;
            prevValue = value(last);
            continue;
        }
        if (p0 > winHi) {  // ... or after it: its first point closes the line
            if (!started && havePrev) line.AddOutside(prevPos, prevValue);
            if (started || havePrev) line.AddOutside(p0, value(first));
            break;
        }

        const double span = static_cast<double>(last - first);
        const int lo = first + static_cast<int>(std::clamp(std::ceil((winLo - p0) / g.Interval), 0.0, span));
        const int hi = first + static_cast<int>(std::clamp(std::floor((winHi - p0) / g.Interval), -1.0, span));
        if (!started) {
            if (lo > first)
                line.AddOutside(posOf(lo - 1), value(lo - 1));
            else if (havePrev)
                line.AddOutside(prevPos, prevValue);
            started = true;
        }
        if (lo <= hi) AddPoints(line, row, lo, hi, line.X(posOf(lo)), line.XPerPos() * g.Interval);
        if (hi < last) {
            line.AddOutside(posOf(hi + 1), value(hi + 1));
            break;
        }
    }
}

bool Drawable(const void* row, const model::SamplingTable* sampling, std::int32_t left, std::int32_t right,
              std::int32_t top, std::int32_t bottom, std::int32_t width, std::int32_t height) {
    return row != nullptr && sampling != nullptr && width >= 1 && height >= 1 && right > left && top != bottom;
}

template <typename T>
void DrawRow(QPainter& dc, const T* row, const model::SamplingTable* sampling, std::int32_t left, std::int32_t right,
             std::int32_t top, std::int32_t bottom, std::int32_t width, std::int32_t height, std::int16_t reversed) {
    if (!Drawable(row, sampling, left, right, top, bottom, width, height)) return;
    ColumnLines line(left, right, top, bottom, width, height, reversed == 1, Direct(dc));
    ZeroVectorUpper();
    AddRow(line, row, sampling, left, right);
    line.Draw(dc);
}

}  // namespace

void DrawGraph2(QPainter& dc, const std::uint16_t* levels, const model::SamplingTable* sampling, std::int32_t left,
                std::int32_t right, std::int32_t top, std::int32_t bottom, std::int32_t width, std::int32_t height,
                std::int16_t reversed, std::int16_t /*overview*/) {
    DrawRow(dc, levels, sampling, left, right, top, bottom, width, height, reversed);
}

void DrawGraphPath(QPainter& dc, const std::uint16_t* levels, const model::SamplingTable* sampling, std::int32_t left,
                   std::int32_t right, std::int32_t top, std::int32_t bottom, std::int32_t width, std::int32_t height,
                   std::int16_t reversed, std::int32_t columns) {
    if (!Drawable(levels, sampling, left, right, top, bottom, width, height)) return;
    columns = std::clamp(columns, 1, width);
    ColumnLines line(left, right, top, bottom, columns, height, reversed == 1, DirectPixels{});
    ZeroVectorUpper();
    AddRow(line, levels, sampling, left, right);
    line.DrawPath(dc, columns > 1 ? (width - 1) / static_cast<double>(columns - 1) : 0.0);
}

void DrawGraph(QPainter& dc, const std::int32_t* values, const model::SamplingTable* sampling, std::int32_t left,
               std::int32_t right, std::int32_t top, std::int32_t bottom, std::int32_t width, std::int32_t height,
               std::int16_t reversed, std::int16_t /*overview*/) {
    DrawRow(dc, values, sampling, left, right, top, bottom, width, height, reversed);
}

}  // namespace tracedraw
