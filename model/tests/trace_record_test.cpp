/*
 * Pins the byte layout of a trace record and checks the functions that work on records and slots:
 * finding the point for a position, copying a record, comparing two traces and reading the fibre
 * end. Yes/no results are 16-bit words, -1 for yes and 0 for no. Records are built on the heap, as
 * one takes about 30 KB, and the slot tests take theirs from a Workspace. The last test covers the
 * trace colours.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/trace_record.h"
#include "model/trace_slots.h"
#include "model/workspace.h"

using namespace model;

namespace {

// A two-segment table: points 0..99 at 10 positions each from position 0,
// then points 100..149 at 20 positions each.
void TwoSegments(TraceRecord& r) {
    r.PointCount = 150;
    r.Sampling.SegmentCount = 2;
    // Each entry holds the step, the first and last point, then the first and last position: 99 x
    // 10 = 990, and 1010 + 49 x 20 = 1990. Positions 991 to 1009 lie between the segments.
    r.Sampling.Segments[0] = {10.0, 0, 99, 0, 990};
    r.Sampling.Segments[1] = {20.0, 100, 149, 1010, 1990};
}

}  // namespace

TEST(TraceRecord, LayoutSizes) {
    EXPECT_EQ(sizeof(TraceRecord), 30696u);
    EXPECT_EQ(sizeof(EventEntry), 152u);
    EXPECT_EQ(sizeof(LandmarkEntry), 104u);
    EXPECT_EQ(sizeof(SamplingTable), 2408u);
    // Field offsets are pinned by static_asserts in the header; spot-check a
    // field past the event and landmark tables through raw bytes.
    auto r = std::make_unique<TraceRecord>();
    EmptyRecord(*r);
    r->DispOn = 0x1234;
    const auto* bytes = reinterpret_cast<const unsigned char*>(r.get());
    // The low byte comes first, so this check expects a little-endian machine.
    EXPECT_EQ(bytes[30684], 0x34);
    EXPECT_EQ(bytes[30685], 0x12);
}

// The segment is picked by its LastPos, then the offset from its first position is divided by the
// step and added to its first point. For 1030 that is (1030 - 1010) / 20 + 100 = 101.
TEST(TraceRecord, PositionToPointIndexAtSegmentEdges) {
    auto r = std::make_unique<TraceRecord>();
    TwoSegments(*r);
    struct Case {
        std::int32_t pos, index;
    } cases[] = {
        {0, 0},                    // first point
        {15, 2},                   // 1.5 -> 2 (half to even)
        {25, 2},                   // 2.5 -> 2 (half to even)
        {990, 99},                 // exactly on LastPos belongs to segment 0
        {991, 99},                 // in segment 1 by LastPos: (991 - 1010) / 20 + 100 = 99.05
        {1010, 100},               // first point of segment 1
        {1030, 101}, {1990, 149},  // last point
        {5000, 149},               // beyond every segment: clamped to the last point
        {-500, 0},                 // before the start: clamped to 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PosToPointIndex(*r, c.pos), c.index) << c.pos;
    }
}

TEST(TraceRecord, PointIndexClampedToRowWhenCountIsBogus) {
    auto r = std::make_unique<TraceRecord>();
    TwoSegments(*r);
    r->PointCount = 0;
    // By the table this would be point 149; a count of 0 still gives index 0 and not -1.
    EXPECT_EQ(PosToPointIndex(*r, 1990), 0);
    r->PointCount = 900000;  // a count no row can hold
    // Moves the end of segment 1 so far out that the computed index is about 100 million. The
    // count would let 899,999 through, so the row length has to be the limit.
    r->Sampling.Segments[1].LastPos = 2000000000;
    EXPECT_EQ(PosToPointIndex(*r, 2000000000), kPointRowLength - 1);
}

// The 16 bits are read again without a sign, which adds 65536 to negative values: -32768 becomes
// 32768.
TEST(TraceSlots, IntToUnsigned) {
    EXPECT_EQ(IntToUnsigned(-1), 65535);
    EXPECT_EQ(IntToUnsigned(-32768), 32768);
    EXPECT_EQ(IntToUnsigned(0), 0);
    EXPECT_EQ(IntToUnsigned(32767), 32767);
}

TEST(TraceSlots, CopyWaveInfoKeepsDestinationSlotWords) {
    auto ws = std::make_unique<Workspace>();
    TraceRecord& src = ws->WaveRec(3);
    TraceRecord& dst = ws->CurWaveRec();
    // A nonzero pattern in each byte lets the comparisons below catch a field the copy skipped.
    // The slot words must be set after this, or the fill would overwrite them.
    std::memset(static_cast<TraceRecordFields*>(&src), 0x5A, sizeof src);
    src.SlotWords[0] = 11;
    src.SlotWords[1] = 12;
    dst.SlotWords[0] = 21;
    dst.SlotWords[1] = 22;
    CopyWaveInfo(dst, src);
    EXPECT_EQ(dst.SlotWords[0], 21);
    EXPECT_EQ(dst.SlotWords[1], 22);
    // SlotWords is left out of the comparison, so the bytes before it and those after it are
    // compared separately.
    EXPECT_EQ(std::memcmp(&dst, &src, offsetof(TraceRecord, SlotWords)), 0);
    const std::size_t after = offsetof(TraceRecord, SlotWords) + sizeof src.SlotWords;
    EXPECT_EQ(
        std::memcmp(reinterpret_cast<char*>(&dst) + after, reinterpret_cast<char*>(&src) + after, sizeof src - after),
        0);
}

// The ranges must share more than an end point, in either order of the two traces.
TEST(TraceSlots, IsWaveOverlap) {
    auto a = std::make_unique<TraceRecord>();
    auto b = std::make_unique<TraceRecord>();
    struct Case {
        std::int32_t as, ae, bs, be;
        std::int16_t want;
    } cases[] = {
        {0, 100, 50, 150, -1}, {0, 100, 100, 200, 0},  // touching ends do not overlap
        {100, 200, 0, 100, 0}, {0, 100, 10, 20, -1},   // one inside the other
        {0, 100, 200, 300, 0},
    };
    for (const auto& c : cases) {
        a->StartPos = c.as;
        a->EndPos = c.ae;
        b->StartPos = c.bs;
        b->EndPos = c.be;
        EXPECT_EQ(IsWaveOverlap(*a, *b), c.want) << c.as << ".." << c.ae << " / " << c.bs << ".." << c.be;
    }
}

TEST(TraceSlots, IsBothEndsPair) {
    auto base = std::make_unique<TraceRecord>();
    base->FileKind = 5;
    base->Wavelength = 1550;
    base->PointStep = 40;
    base->PointCount = 20000;
    base->PulseWidth = 100;
    base->SingleModeFiber = 1;
    auto a = std::make_unique<TraceRecord>();
    auto b = std::make_unique<TraceRecord>();
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        void (*change)(TraceRecord& a, TraceRecord& b);
        std::int16_t want;
    } cases[] = {
        {"matching", [](TraceRecord&, TraceRecord&) {}, -1},
        {"A print mode", [](TraceRecord& a, TraceRecord&) { a.FileKind = 1; }, 0},
        {"B print mode", [](TraceRecord&, TraceRecord& b) { b.FileKind = 1; }, 0},
        {"B kind 7", [](TraceRecord&, TraceRecord& b) { b.FileKind = 7; }, 0},
        {"A starts late", [](TraceRecord& a, TraceRecord&) { a.StartPos = 10; }, 0},
        {"B starts late, A fine", [](TraceRecord&, TraceRecord& b) { b.StartPos = -10; }, 0},
        {"fibre type", [](TraceRecord&, TraceRecord& b) { b.SingleModeFiber = 0; }, 0},
        {"wavelength", [](TraceRecord&, TraceRecord& b) { b.Wavelength = 1310; }, 0},
        {"point step", [](TraceRecord&, TraceRecord& b) { b.PointStep = 80; }, 0},
        {"point count", [](TraceRecord&, TraceRecord& b) { b.PointCount = 20001; }, 0},
        {"pulse width", [](TraceRecord&, TraceRecord& b) { b.PulseWidth = 30; }, 0},
        {"other header fields may differ",
         [](TraceRecord&, TraceRecord& b) {
             b.IOR = 1;
             b.EndPos = 9;
         },
         -1},
    };
    for (const auto& c : cases) {
        *a = *base;
        *b = *base;
        // Both records were just reset from base, so a change from one case does not reach the
        // next.
        c.change(*a, *b);
        EXPECT_EQ(IsBothEndsPair(*a, *b), c.want) << c.what;
    }
}

TEST(TraceSlots, GetFiberEndA) {
    auto ws = std::make_unique<Workspace>();
    ws->SelState.WaveNoA = 2;
    ws->WaveRec(2).FiberEndPos = 123456;
    EXPECT_EQ(GetFiberEndA(*ws), 123456);
    ws->WaveRec(2).FiberEndPos = kNoValue;
    // The missing-value mark is not passed on: callers have to test for -2.
    EXPECT_EQ(GetFiberEndA(*ws), -2);
}

TEST(ColorTable, OneBitScreenDrawsEveryTraceBlack) {
    ColorTable t;
    InitColorTable(t, 24);
    EXPECT_EQ(t.WaveColor[1], 0xFFu);
    EXPECT_EQ(t.WaveColor[5], 0x404080u);
    EXPECT_EQ(t.PicColor[0], 0xC0C0C0u);
    // The same table is set up again without a reset, so the black must replace colours already
    // stored.
    InitColorTable(t, 1);
    for (auto c : t.WaveColor) EXPECT_EQ(c, 0u);
    EXPECT_EQ(t.WaveAColor, 0x8000u);  // only the slot colours change
}
