#include "libs/tracedraw/tracedraw.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <cpuid.h>
#define QL_AVX_STATE 1
#else
#define QL_AVX_STATE 0
#endif

#include "model/workspace.h"

namespace {

using model::TraceSlot;

// A slot with one sampling segment per entry of `segs` (interval, points),
// following each other without gaps; every level is `level`.
std::unique_ptr<TraceSlot> MakeSlot(std::initializer_list<std::pair<double, int>> segs, std::uint16_t level) {
    auto slot = std::make_unique<TraceSlot>();
    model::EmptyRecord(slot->Rec);
    int point = 0;
    double pos = 0;
    int n = 0;
    for (auto [interval, count] : segs) {
        model::SamplingSegment& g = slot->Rec.Sampling.Segments[n++];
        g.Interval = interval;
        g.FirstPoint = point;
        g.LastPoint = point + count - 1;
        g.FirstPos = static_cast<std::int32_t>(pos);
        g.LastPos = static_cast<std::int32_t>(pos + (count - 1) * interval);
        point += count;
        pos += count * interval;
    }
    slot->Rec.Sampling.SegmentCount = n;
    slot->Rec.PointCount = point;
    for (int i = 0; i < point; ++i) slot->Data16[static_cast<std::size_t>(i)] = level;
    return slot;
}

QImage Canvas(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

struct Call {
    std::int32_t left, right, top, bottom;
    std::int16_t reversed = 0;
};

QImage Draw16(const TraceSlot& s, const Call& c, int w = 501, int h = 201) {
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    tracedraw::DrawGraph2(p, s.Data16.data(), &s.Rec.Sampling, c.left, c.right, c.top, c.bottom, w, h, c.reversed, 0);
    return img;
}

// Lowest and highest painted row of a pixel column; (-1, -1) when empty.
std::pair<int, int> Rows(const QImage& img, int x) {
    int lo = -1, hi = -1;
    for (int y = 0; y < img.height(); ++y) {
        if (img.pixel(x, y) == qRgb(0, 0, 0)) {
            if (lo < 0) lo = y;
            hi = y;
        }
    }
    return {lo, hi};
}

bool Blank(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

// Whether the upper halves of the AVX registers hold data (the processor's
// in-use bit for them); nothing where the processor cannot tell.
std::optional<bool> AvxUpperInUse() {
#if QL_AVX_STATE
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xd, 1, &a, &b, &c, &d) || (a & 4) == 0)
        return std::nullopt;
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & 4) != 0;
#else
    return std::nullopt;
#endif
}

// Puts data into the upper half of one AVX register, as Qt's AVX2 fill
// leaves it.
void FillAvxUpper() {
#if QL_AVX_STATE
    asm volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
#endif
}

}  // namespace

// 5,001 points 2 positions apart: 30 dB, then 20 dB from point 2000
// (position 4000). Over the window 0..5000 on 501 columns every column holds
// five points, so the whole step falls into column 400; 30 dB is row 50 and
// 20 dB row 100 when the window spans 40..0 dB.
TEST(DrawGraph2, StepLandsOnItsColumnBothWays) {
    auto s = MakeSlot({{2.0, 5001}}, 30000);
    for (int i = 2000; i < 5001; ++i) s->Data16[static_cast<std::size_t>(i)] = 20000;

    const QImage fwd = Draw16(*s, {0, 5000, 40000, 0});
    EXPECT_EQ(Rows(fwd, 0), std::make_pair(50, 50));
    EXPECT_EQ(Rows(fwd, 399), std::make_pair(50, 50));
    EXPECT_EQ(Rows(fwd, 400), std::make_pair(50, 100));
    EXPECT_EQ(Rows(fwd, 401), std::make_pair(100, 100));
    EXPECT_EQ(Rows(fwd, 500), std::make_pair(100, 100));

    // End for end: position 5000 is column 0, so the step is at column 100.
    const QImage rev = Draw16(*s, {0, 5000, 40000, 0, 1});
    EXPECT_EQ(Rows(rev, 99), std::make_pair(100, 100));
    EXPECT_EQ(Rows(rev, 100), std::make_pair(50, 100));
    EXPECT_EQ(Rows(rev, 101), std::make_pair(50, 50));
    EXPECT_EQ(Rows(rev, 500), std::make_pair(50, 50));

    // A window starting before the trace leaves the columns before it empty:
    // window -5000..5000, position 0 is column 250.
    const QImage part = Draw16(*s, {-5000, 5000, 40000, 0});
    EXPECT_EQ(Rows(part, 249), std::make_pair(-1, -1));
    EXPECT_EQ(Rows(part, 250), std::make_pair(50, 50));
    EXPECT_EQ(Rows(part, 450), std::make_pair(50, 100));
}

TEST(DrawGraph2, OnePointSpikeInAFullRowStaysVisible) {
    auto s = MakeSlot({{10.0, model::kPointRowLength}}, 20000);
    const int spike = 31337;
    s->Data16[spike] = 40000;
    // 50,001 points on 1,000 columns: about 50 points a column.
    const QImage img = Draw16(*s, {0, 500000, 50000, 0}, 1000, 400);
    const int col = static_cast<int>(std::lround(spike * 10.0 * 999 / 500000));
    const int spikeRow = static_cast<int>(std::lround((50000 - 40000) * 399.0 / 50000));
    const int flatRow = static_cast<int>(std::lround((50000 - 20000) * 399.0 / 50000));
    EXPECT_EQ(Rows(img, col), std::make_pair(spikeRow, flatRow));
    for (int x = 0; x < 1000; ++x) {
        if (x == col) continue;
        ASSERT_EQ(Rows(img, x), std::make_pair(flatRow, flatRow)) << "column " << x;
    }
}

// Zoomed in so far that no point lies inside the window: the line between
// the two points around it still crosses the whole picture.
TEST(DrawGraph2, LineBetweenPointsOutsideTheWindowIsDrawn) {
    auto s = MakeSlot({{100.0, 20}}, 20000);
    s->Data16[11] = 30000;  // rises from position 1000 to 1100
    const QImage img = Draw16(*s, {1010, 1090, 40000, 0});
    const auto a = Rows(img, 0), b = Rows(img, 250), c = Rows(img, 500);
    EXPECT_NE(a.first, -1);
    EXPECT_NE(c.first, -1);
    EXPECT_GT(a.first, b.first);  // higher level, lower row number
    EXPECT_GT(b.first, c.first);
}

// Two sampling segments with different intervals: a step in the second one
// is placed by that segment's positions.
TEST(DrawGraph2, FollowsEverySamplingSegment) {
    auto s = MakeSlot({{10.0, 1000}, {20.0, 500}}, 30000);
    for (int i = 1250; i < 1500; ++i) s->Data16[static_cast<std::size_t>(i)] = 20000;
    // Point 1250 is position 10000 + 250 x 20 = 15000: column 375 of 0..20000.
    const QImage img = Draw16(*s, {0, 20000, 40000, 0});
    EXPECT_EQ(Rows(img, 373), std::make_pair(50, 50));
    EXPECT_EQ(Rows(img, 375).second, 100);
    EXPECT_EQ(Rows(img, 377), std::make_pair(100, 100));
}

TEST(DrawGraph, SignedValuesMapOntoTheWindow) {
    auto s = MakeSlot({{10.0, 1001}}, 0);
    for (int i = 0; i < 1001; ++i) s->Data32[static_cast<std::size_t>(i)] = i < 500 ? 2500 : -2500;
    QImage img = Canvas(501, 201);
    {
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 1));
        tracedraw::DrawGraph(p, s->Data32.data(), &s->Rec.Sampling, 0, 10000, 5000, -5000, 501, 201, 0, 0);
    }
    EXPECT_EQ(Rows(img, 100), std::make_pair(50, 50));
    EXPECT_EQ(Rows(img, 400), std::make_pair(150, 150));
}

TEST(DrawGraph2, BadWindowsAndTablesDrawNothing) {
    struct Case {
        const char* name;
        Call call;
        int w, h;
        void (*damage)(model::SamplingTable&);
    };
    const Case cases[] = {
        {"right = left", {500, 500, 40000, 0}, 501, 201, nullptr},
        {"right < left", {900, 100, 40000, 0}, 501, 201, nullptr},
        {"top = bottom", {0, 1000, 5000, 5000}, 501, 201, nullptr},
        {"no width", {0, 1000, 40000, 0}, 0, 201, nullptr},
        {"no segments", {0, 1000, 40000, 0}, 501, 201, [](model::SamplingTable& t) { t.SegmentCount = 0; }},
        {"zero interval", {0, 1000, 40000, 0}, 501, 201, [](model::SamplingTable& t) { t.Segments[0].Interval = 0.0; }},
        {"window after the trace", {20000, 30000, 40000, 0}, 501, 201, nullptr},
    };
    for (const Case& c : cases) {
        auto s = MakeSlot({{10.0, 1001}}, 30000);
        if (c.damage) c.damage(s->Rec.Sampling);
        QImage img = Canvas(501, 201);
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 1));
        tracedraw::DrawGraph2(p, s->Data16.data(), &s->Rec.Sampling, c.call.left, c.call.right, c.call.top,
                              c.call.bottom, c.w, c.h, 0, 0);
        p.end();
        EXPECT_TRUE(Blank(img)) << c.name;
    }
}

// A segment claiming points past the end of the row and a segment count
// past the table are held to the row and the table.
TEST(DrawGraph2, OversizedSamplingTableStaysInsideTheRow) {
    auto s = MakeSlot({{10.0, 1001}}, 30000);
    s->Rec.Sampling.Segments[0].LastPoint = 1000000;
    s->Rec.Sampling.SegmentCount = 5000;
    const QImage img = Draw16(*s, {0, 1000000, 40000, 0});
    // Points 1001.. hold 0 dB (row 200); the row ends at point 50,000,
    // position 500,000, column 250.
    EXPECT_EQ(Rows(img, 0), std::make_pair(50, 50));
    EXPECT_EQ(Rows(img, 200), std::make_pair(200, 200));
    EXPECT_EQ(Rows(img, 250), std::make_pair(200, 200));
    EXPECT_EQ(Rows(img, 251), std::make_pair(-1, -1));
}

// A painter that draws straight into its image and one that leaves every
// line to Qt (a clip of the whole picture changes no pixel but takes the
// painter's own path) paint the same pixels: noisy rows with spikes, zoomed
// out and in, shifted, turned round, levels beyond the picture, two pens.
TEST(DrawGraph2, DirectPixelsMatchThePaintersLines) {
    auto s = MakeSlot({{10.0, 30000}, {20.0, 20001}}, 0);
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < model::kPointRowLength; ++i) {
        int level = 40000 - i / 2 + static_cast<int>(next() >> 16) % 600;
        if (next() % 997 == 0) level += 15000;  // one-point spikes
        s->Data16[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::clamp(level, 0, 65535));
    }
    const Call calls[] = {
        {0, 1000000, 65000, 0},
        {0, 1000000, 65000, 0, 1},
        {-200000, 900000, 50000, 10000},
        {123457, 127001, 42000, 30000},
        {299000, 301000, 40000, 20000, 1},
        {299990, 300050, 40000, 20000},
        {500000, 700000, 30000, 25000},
        {0, 2000000, 65000, 0},
    };
    const QSize sizes[] = {{1000, 400}, {317, 143}, {2, 2}};
    for (const QSize size : sizes) {
        for (const Call& c : calls) {
            for (const QPen& pen : {QPen(QColor(0x12, 0x80, 0xEF), 1), QPen(Qt::black, 0)}) {
                QImage direct = Canvas(size.width(), size.height()), viaQt = direct;
                for (QImage* img : {&direct, &viaQt}) {
                    QPainter p(img);
                    if (img == &viaQt) p.setClipRect(img->rect());
                    p.setPen(pen);
                    tracedraw::DrawGraph2(p, s->Data16.data(), &s->Rec.Sampling, c.left, c.right, c.top, c.bottom,
                                          size.width(), size.height(), c.reversed, 0);
                }
                ASSERT_FALSE(Blank(direct));
                ASSERT_EQ(direct, viaQt) << size.width() << "x" << size.height() << " window " << c.left << ".."
                                         << c.right << " reversed " << c.reversed;
            }
        }
    }
}

// The column walk is SSE code: run while the AVX registers' upper halves hold
// data, each of its register writes waits for the register's old value and
// the walk takes up to twice as long (bench_draw). Both drawings start by
// zeroing those halves, and draw straight into the picture after that.
TEST(DrawGraph2, DrawsWithTheAvxUpperHalvesZeroed) {
    FillAvxUpper();
    if (AvxUpperInUse() != std::optional<bool>(true)) GTEST_SKIP() << "the processor does not tell";
    auto s = MakeSlot({{2.0, 5001}}, 30000);
    for (int i = 0; i < 5001; i += 3) s->Data16[static_cast<std::size_t>(i)] = 30400;
    QImage img = Canvas(501, 201);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    FillAvxUpper();
    tracedraw::DrawGraph2(p, s->Data16.data(), &s->Rec.Sampling, 0, 10000, 40000, 0, 501, 201, 0, 0);
    EXPECT_EQ(AvxUpperInUse(), std::optional<bool>(false)) << "levels";
    FillAvxUpper();
    tracedraw::DrawGraph(p, s->Data32.data(), &s->Rec.Sampling, 0, 10000, 40000, 0, 501, 201, 0, 0);
    EXPECT_EQ(AvxUpperInUse(), std::optional<bool>(false)) << "signed values";
    p.end();
    EXPECT_FALSE(Blank(img));
}
