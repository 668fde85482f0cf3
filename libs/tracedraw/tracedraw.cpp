#include "libs/tracedraw/tracedraw.h"

#include <QLine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tracedraw {
namespace {

// Coordinates further out than this are pulled in before they reach the
// rasteriser; the picture is a few thousand pixels at most.
constexpr double kCoordLimit = 1.0e6;

int ToPixel(double v) { return static_cast<int>(std::floor(std::clamp(v, -kCoordLimit, kCoordLimit) + 0.5)); }

// Turns the points of one trace, visited in trace order, into pixel lines.
// Every run of points falling into one pixel column becomes one vertical
// line from its lowest to its highest level, stretched to the last level of
// the column before when that column is the neighbour; points further apart
// than one column are joined by a sloped line.
class ColumnLines {
public:
    ColumnLines(double left, double right, double top, double bottom, int width, int height, bool reversed)
        : left_(left), right_(right), top_(top), reversed_(reversed) {
        sx_ = width > 1 ? (width - 1) / (right - left) : 0.0;
        sy_ = height > 1 ? (height - 1) / (top - bottom) : 0.0;
        lines_.reserve(static_cast<std::size_t>(width) + 8);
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

private:
    int Y(double value) const { return ToPixel((top_ - value) * sy_); }

    void Flush() {
        if (!open_) return;
        open_ = false;
        int yFirst = Y(first_), yLast = Y(last_);
        // Higher levels are smaller rows.
        int yTop = Y(hi_), yBottom = Y(lo_);
        if (havePrev_) {
            if (std::abs(col_ - prevCol_) <= 1) {
                yTop = std::min(yTop, prevY_);
                yBottom = std::max(yBottom, prevY_);
            } else {
                lines_.emplace_back(prevCol_, prevY_, col_, yFirst);
            }
        }
        lines_.emplace_back(col_, yTop, col_, yBottom);
        havePrev_ = true;
        prevCol_ = col_;
        prevY_ = yLast;
    }

    double left_, right_, top_;
    bool reversed_;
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
void AddPoints(ColumnLines& line, const T* row, int lo, int hi, double u0, double du) {
    int i = lo;
    while (i <= hi) {
        const double u = u0 + (i - lo) * du + 0.5;
        const int col = static_cast<int>(std::floor(u));
        // First index of the next column.
        int next = hi + 1;
        if (du > 0) {
            const double k = std::ceil((col + 1 - u) / du);
            if (k < next - i) next = i + std::max(1, static_cast<int>(k));
        } else if (du < 0) {
            const double k = std::floor((col - u) / du) + 1;
            if (k < next - i) next = i + std::max(1, static_cast<int>(k));
        }
        T low = row[i], high = row[i];
        for (int j = i + 1; j < next; ++j) {
            low = std::min(low, row[j]);
            high = std::max(high, row[j]);
        }
        line.AddRun(col, row[i], low, high, row[next - 1]);
        i = next;
    }
}

template <typename T>
void DrawRow(QPainter& dc, const T* row, const model::SamplingTable* sampling, std::int32_t left, std::int32_t right,
             std::int32_t top, std::int32_t bottom, std::int32_t width, std::int32_t height, std::int16_t reversed) {
    if (row == nullptr || sampling == nullptr) return;
    if (width < 1 || height < 1 || right <= left || top == bottom) return;

    ColumnLines line(left, right, top, bottom, width, height, reversed == 1);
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
    line.Draw(dc);
}

}  // namespace

void DrawGraph2(QPainter& dc, const std::uint16_t* levels, const model::SamplingTable* sampling, std::int32_t left,
                std::int32_t right, std::int32_t top, std::int32_t bottom, std::int32_t width, std::int32_t height,
                std::int16_t reversed, std::int16_t /*overview*/) {
    DrawRow(dc, levels, sampling, left, right, top, bottom, width, height, reversed);
}

void DrawGraph(QPainter& dc, const std::int32_t* values, const model::SamplingTable* sampling, std::int32_t left,
               std::int32_t right, std::int32_t top, std::int32_t bottom, std::int32_t width, std::int32_t height,
               std::int16_t reversed, std::int16_t /*overview*/) {
    DrawRow(dc, values, sampling, left, right, top, bottom, width, height, reversed);
}

}  // namespace tracedraw
