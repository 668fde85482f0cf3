// The ".sor" reader and writer on files built by hand: values no public
// sample holds, broken files, texts, and the state block of kind 13.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include "model/text_fields.h"
#include "libs/tracefile/byte_io.h"
#include "libs/tracefile/checksums.h"
#include "libs/tracefile/record_extras.h"
#include "libs/tracefile/sor_format.h"
#include "libs/tracefile/tracefile.h"
#include "sor_builder.h"
#include "test_support.h"
#include "testsupport/synthetic_trace.h"

namespace {

using model::kNoValue;
using tftest::EventSpec;
using tftest::PulseSpec;
using tftest::ScaleRun;
using tftest::SorBuilder;
using tracefile::detail::kTimeToPos;

std::vector<std::uint16_t> Ramp(int n, int start, int stepBy) {
    std::vector<std::uint16_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>((start + i * stepBy) % 65536);
    return v;
}

class SorReader : public ::testing::Test {
protected:
    int ReadBytes(const std::vector<std::uint8_t>& bytes, tftest::RegisteredSlot& slot, const QString& name = "h.sor") {
        tftest::WriteBytes(tmp.path() + "/" + name, bytes);
        slot.Name(tmp.path(), name);
        return tracefile::DataFileRead(slot.Rec());
    }
    int WriteAndRead(tftest::RegisteredSlot& from, tftest::RegisteredSlot& to, int kind,
                     const QString& name = "w.sor") {
        from.Name(tmp.path(), name);
        const int w = tracefile::DataFileWrite(from.Rec(), kind);
        if (w != 0) return w;
        to.Name(tmp.path(), name);
        return tracefile::DataFileRead(to.Rec());
    }
    QTemporaryDir tmp;
};

// Two pulse widths with their own spacing, and two scale factors whose runs
// do not line up with them.
TEST_F(SorReader, SeveralPulseWidthsAndScaleFactors) {
    SorBuilder b;
    b.Gen().Fxd({{10, 20000, 100}, {100, 100000, 50}}, -300);
    b.Events({{50000, 120, -45000, "1F9999"}}, 1500, 30000);
    b.Points({{1000, Ramp(80, 1000, 10)}, {2000, Ramp(70, 3000, 10)}});
    tftest::RegisteredSlot slot(0), back(1);
    ASSERT_EQ(ReadBytes(b.Build(), slot), 0);
    const model::TraceRecord& r = slot.Rec();
    ASSERT_EQ(r.PointCount, 150);
    ASSERT_EQ(r.Sampling.SegmentCount, 2);
    const model::SamplingSegment& s0 = r.Sampling.Segments[0];
    const model::SamplingSegment& s1 = r.Sampling.Segments[1];
    EXPECT_DOUBLE_EQ(s0.Interval, 2.0 * kTimeToPos);
    EXPECT_DOUBLE_EQ(s1.Interval, 10.0 * kTimeToPos);
    EXPECT_EQ(s0.FirstPoint, 0);
    EXPECT_EQ(s0.LastPoint, 99);
    EXPECT_EQ(s1.FirstPoint, 100);
    EXPECT_EQ(s1.LastPoint, 149);
    EXPECT_EQ(r.StartPos, std::lround(-300 * kTimeToPos));
    EXPECT_EQ(s1.FirstPos, std::lround((-300 + 99 * 2 + 10) * kTimeToPos));
    EXPECT_EQ(r.EndPos, std::lround((-300 + 99 * 2 + 50 * 10) * kTimeToPos));
    EXPECT_EQ(r.PulseWidthCount, 2);
    EXPECT_EQ(r.PulseWidths[1].PulseWidth, 100);
    EXPECT_EQ(r.PulseWidths[1].PointCount, 50);
    // Point 5 lies in the first run (factor 1.0), point 85 in the second (2.0).
    EXPECT_EQ(slot.Rows16()[5], 65000 - 1050);
    EXPECT_EQ(slot.Rows16()[85], 65000 - 2 * 3050);
    EXPECT_EQ(slot.Rows16()[150], 0);

    // Our writer keeps the segments and levels.
    ASSERT_EQ(WriteAndRead(slot, back, tracefile::kKindSor), 0);
    EXPECT_EQ(std::memcmp(&back.Rec().Sampling, &r.Sampling, sizeof r.Sampling), 0);
    EXPECT_EQ(back.Rec().StartPos, r.StartPos);
    EXPECT_EQ(back.Rec().EndPos, r.EndPos);
    EXPECT_EQ(std::memcmp(back.Rows16(), slot.Rows16(), model::kPointRowLength * 2), 0);
}

// Every sample becomes 65000 - round(s * factor / 1000), cut at 0, whatever
// its factor and wherever it falls in its run: runs of lengths around the
// eight-sample groups, with the samples at the edges of the range.
TEST_F(SorReader, LevelsOfEverySampleAndFactor) {
    const std::int16_t factors[] = {1000, 1470, 1, 999, 1001, 32767};
    const int lengths[] = {1, 7, 8, 9, 15, 16, 17, 63, 200};
    std::vector<std::uint16_t> edges = {0, 1, 64999, 65000, 65001, 65535, 44, 45, 32767, 32768, 1234, 500};
    std::vector<ScaleRun> runs;
    std::vector<std::uint16_t> expected;
    unsigned seed = 93;
    int total = 0;
    for (const std::int16_t f : factors) {
        for (const int n : lengths) {
            std::vector<std::uint16_t> samples;
            for (int i = 0; i < n; ++i) {
                seed = seed * 1103515245u + 12345u;
                const std::uint16_t v =
                    i % 3 == 0 ? edges[(seed >> 16) % edges.size()] : static_cast<std::uint16_t>(seed >> 16);
                samples.push_back(v);
                const std::int64_t q = (static_cast<std::int64_t>(v) * f + 500) / 1000;
                expected.push_back(static_cast<std::uint16_t>(std::max<std::int64_t>(65000 - q, 0)));
            }
            runs.push_back({f, samples});
            total += n;
        }
    }
    SorBuilder b;
    b.Gen().Fxd({{10, 20000, total}}, 0);
    b.Points(runs);
    tftest::RegisteredSlot slot(0);
    ASSERT_EQ(ReadBytes(b.Build(), slot), 0);
    ASSERT_EQ(slot.Rec().PointCount, total);
    for (int i = 0; i < total; ++i) ASSERT_EQ(slot.Rows16()[i], expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(slot.Rows16()[total], 0);
}

// The points, the events and the zero offset on one axis from the front
// panel: the first point at the acquisition offset, the zero offset at the
// user offset that event times count from. The writer that cuts the lead-in
// points (it adds its own block) counts both a front-panel offset later.
TEST_F(SorReader, OffsetsPutPointsAndEventsOnOneAxis) {
    struct Case {
        const char* what;
        bool cutsLeadIn;
        std::int32_t firstTime, zeroTime;
    } const cases[] = {{"standard", false, -300, 5000}, {"lead-in cut", true, 0, 4700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SorBuilder b;
        b.Gen("op", "", 5000).Fxd({{100, 20000, 400}}, -300, 300);
        b.Events({{1000, 300, -45000, "1F9999"}, {-200, 100, 0, "0F9999"}}, 400, 0);
        b.Points({{1000, Ramp(400, 1000, 1)}});
        if (c.cutsLeadIn) b.Raw("ExfoNewProprietaryBlock 01", {1, 2, 3});
        tftest::RegisteredSlot slot(0), back(1);
        ASSERT_EQ(ReadBytes(b.Build(), slot), 0);
        model::TraceRecord& r = slot.Rec();
        EXPECT_EQ(r.StartPos, std::lround(c.firstTime * kTimeToPos));
        EXPECT_EQ(r.ZeroOffset, std::lround(c.zeroTime * kTimeToPos));
        EXPECT_EQ(r.Events[0].Position[0] - r.ZeroOffset, std::lround(1000 * kTimeToPos));
        EXPECT_EQ(r.Events[1].Position[0] - r.ZeroOffset, std::lround(-200 * kTimeToPos));
        EXPECT_EQ(r.FiberEndPos, kNoValue);

        // Written and read again: the same axis.
        ASSERT_EQ(WriteAndRead(slot, back, tracefile::kKindSor), 0);
        EXPECT_EQ(back.Rec().StartPos, r.StartPos);
        EXPECT_EQ(back.Rec().ZeroOffset, r.ZeroOffset);
        EXPECT_EQ(back.Rec().Events[0].Position[0], r.Events[0].Position[0]);

        // A zero offset the user moved is the file's new user offset; the
        // events stay where they are on the trace.
        r.ZeroOffset = 0;
        ASSERT_EQ(WriteAndRead(slot, back, tracefile::kKindSor, "moved.sor"), 0);
        EXPECT_EQ(back.Rec().ZeroOffset, 0);
        EXPECT_EQ(back.Rec().StartPos, r.StartPos);
        EXPECT_NEAR(back.Rec().Events[0].Position[0], r.Events[0].Position[0], 1);
        EXPECT_NEAR(back.Rec().Events[1].Position[0], r.Events[1].Position[0], 1);
    }
}

// More points than a row holds: every k-th point is kept, the positions follow.
TEST_F(SorReader, LongTraceIsThinnedToFitTheRow) {
    const int n = 120001;  // three points to one
    SorBuilder b;
    b.Gen().Fxd({{1000, 50000, n}});
    b.Points({{1000, Ramp(n, 0, 1)}});
    tftest::RegisteredSlot slot(0);
    ASSERT_EQ(ReadBytes(b.Build(), slot), 0);
    const model::TraceRecord& r = slot.Rec();
    EXPECT_EQ(r.PointCount, 40001);
    EXPECT_EQ(slot.Rows16()[1000], 65000 - 3000);
    EXPECT_EQ(slot.Rows16()[20000], std::max(0, 65000 - 60000));
    EXPECT_DOUBLE_EQ(r.Sampling.Segments[0].Interval, 15.0 * kTimeToPos);
    EXPECT_EQ(r.EndPos, std::lround(120000 * 5.0 * kTimeToPos));
}

// A stored acquisition range of 0, or one the points run well past, is
// taken from the points (points times step); a range that reaches the last
// point is the file's own, also when it ends a little before the step after.
TEST_F(SorReader, RangeShorterThanThePointsIsTakenFromThem) {
    // 400 points 2 (100 ps) apart from the front panel: 800 in all.
    const struct {
        const char* what;
        std::int32_t stored, want;
    } cases[] = {
        {"zero", 0, 800},
        {"negative", -50, 800},
        {"half the points", 400, 800},
        {"to the last point", 798, 798},
        {"within the last step", 799, 799},
        {"beyond the points", 5000, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SorBuilder b;
        b.Gen().Fxd({{100, 20000, 400}}, 0, 0, c.stored);
        b.Points({{1000, Ramp(400, 1000, 1)}});
        tftest::RegisteredSlot slot(0), back(1);
        ASSERT_EQ(ReadBytes(b.Build(), slot), 0);
        EXPECT_NEAR(slot.Rec().AcqRange, c.want * kTimeToPos, 1.0);
        model::TraceRecord header{};
        const QByteArray path = QFile::encodeName(tmp.path() + "/h.sor");
        ASSERT_EQ(tracefile::c_preview(path.constData(), header), 0);
        EXPECT_EQ(header.AcqRange, slot.Rec().AcqRange) << "the header read agrees";
        // Saved, the trace keeps the range it was read with.
        ASSERT_EQ(WriteAndRead(slot, back, tracefile::kKindSor), 0);
        EXPECT_NEAR(back.Rec().AcqRange, slot.Rec().AcqRange, 1);
    }
}

TEST_F(SorReader, EventTableLongerThanTheRecordKeepsItsTotals) {
    std::vector<EventSpec> events;
    for (int i = 0; i < 120; ++i) events.push_back({1000 * (i + 1), 100, 0});
    SorBuilder b;
    b.Gen().Fxd({{100, 50000, 10}}).Events(events, 12345, 31000).Points({{1000, Ramp(10, 0, 1)}});
    tftest::RegisteredSlot slot(0);
    ASSERT_EQ(ReadBytes(b.Build(), slot), 0);
    EXPECT_EQ(slot.Rec().EventCount, 99);
    EXPECT_EQ(slot.Rec().Events[98].Position[0], std::lround(99000 * kTimeToPos));
    EXPECT_EQ(slot.Rec().TotalLoss, 12345);
    EXPECT_EQ(slot.Rec().TotalReturnLoss, 31000);
    EXPECT_EQ(slot.Rec().TORLFlag, 1);
}

// Instruments that measured no total store 0, between markers at one place
// or at the fibre's two ends: not a measurement. A 0 this program measured
// and saved is one.
TEST_F(SorReader, AStoredTotalOfZeroIsNotMeasured) {
    struct Case {
        std::int32_t total, from, to, read;
    } cases[] = {{0, 0, 0, kNoValue}, {0, 0, 40000, kNoValue}, {1234, 0, 0, 1234}, {-20, 0, 40000, -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        SorBuilder b;
        b.Gen().Fxd({{100, 50000, 10}}).Events({{1000, 100, 0}, {40000, 0, 0}}, c.total, 0, c.from, c.to);
        b.Points({{1000, Ramp(10, 0, 1)}});
        tftest::RegisteredSlot slot(0);
        ASSERT_EQ(ReadBytes(b.Build(), slot), 0);
        EXPECT_EQ(slot.Rec().TotalLoss, c.read);
    }
    tftest::RegisteredSlot slot(0), back(1);
    testsupport::BuildSyntheticTrace({}, *slot.Slot);
    slot.Rec().TotalLoss = 0;
    ASSERT_EQ(WriteAndRead(slot, back, tracefile::kKindSor, "zero.sor"), 0);
    EXPECT_EQ(back.Rec().TotalLoss, 0);
}

// Event kinds from the event codes, and codes that come back when written.
TEST_F(SorReader, EventCodesAndReflectances) {
    SorBuilder b;
    b.Gen().Fxd({{100, 50000, 10}});
    b.Events({{1000, 300, -50000, "1F9999"},
              {2000, -150, 0, "0F9999"},         // a gainer
              {3000, 100, INT32_MIN, "0A9999"},  // reflectance not measured
              {4000, 0, 4045, "1F9999"},         // positive reflectance as some writers store it
              {5000, 0, -14000, "2E9999", "end"}},
             5000, 0);
    b.Points({{1000, Ramp(10, 0, 1)}});
    tftest::RegisteredSlot slot(0), back(1);
    ASSERT_EQ(ReadBytes(b.Build(), slot), 0);
    const model::TraceRecord& r = slot.Rec();
    const int kinds[] = {1, 3, 0, 1, 4};
    const std::int32_t returnLoss[] = {50000, kNoValue, kNoValue, -4045, 14000};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.Events[i].EventType, kinds[i]) << i;
        EXPECT_EQ(r.Events[i].ReturnLoss, returnLoss[i]) << i;
    }
    EXPECT_EQ(r.FiberEndPos, r.Events[4].Position[0]);
    EXPECT_EQ(r.TORLFlag, 0);  // no ORL stored
    EXPECT_EQ(model::ByteToStr(r.Events[4].Comment), QStringLiteral("end"));
    EXPECT_EQ(r.Events[4].CommentFlag, 1);
    EXPECT_NE(r.Events[0].Height, kNoValue);

    slot.Name(tmp.path(), "codes.sor");
    ASSERT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor), 0);
    const auto bytes = tftest::ReadBytes(tmp.path() + "/codes.sor");
    const std::string text(bytes.begin(), bytes.end());
    for (const char* code : {"1F9999LS", "0F9999LS", "0A9999LS", "2E9999LS"})
        EXPECT_NE(text.find(code), std::string::npos) << code;
}

TEST_F(SorReader, TextsInUtf8OrWindows1252) {
    const std::string longComment(100, 'c');
    tftest::RegisteredSlot slot(0), back(1);
    struct Case {
        std::string Operator, Comment;
        QString WantOperator, WantLine1, WantLine2;
    } cases[] = {
        {"Jos\xe9 \x80", "first\nsecond", QString::fromUtf8("José €"), "first", "second"},
        {"Zo\xc3\xab", longComment, QString::fromUtf8("Zoë"), QString(60, 'c'), QString(40, 'c')},
    };
    for (const Case& c : cases) {
        SorBuilder b;
        b.Gen(c.Operator, c.Comment).Fxd({{100, 50000, 0}});
        ASSERT_EQ(ReadBytes(b.Build(), slot), 0);
        EXPECT_EQ(model::ByteToStr(slot.Rec().Operator), c.WantOperator);
        EXPECT_EQ(model::ByteToStr(slot.Rec().Comment, 60), c.WantLine1);
        EXPECT_EQ(model::ByteToStr(slot.Rec().Comment + 60, 60), c.WantLine2);
        EXPECT_EQ(slot.Rec().HasWaveData, 0);
        ASSERT_EQ(WriteAndRead(slot, back, tracefile::kKindSor), 0);
        EXPECT_EQ(std::memcmp(back.Rec().Comment, slot.Rec().Comment, 120), 0);
        EXPECT_EQ(std::memcmp(back.Rec().Operator, slot.Rec().Operator, 60), 0);
    }
}

// Files that cannot be read are refused with -16 and change nothing.
TEST_F(SorReader, BrokenFilesAreRefusedWithoutChange) {
    SorBuilder good;
    good.Gen().Fxd({{100, 50000, 10}}).Points({{1000, Ramp(10, 0, 1)}});
    const std::vector<std::uint8_t> valid = good.Build();

    std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"map tag only", {'M', 'a', 'p', 0}});
    cases.push_back({"text", std::vector<std::uint8_t>(100, 'x')});
    auto mapTooLarge = valid;
    mapTooLarge[6] = 0xFF, mapTooLarge[7] = 0xFF, mapTooLarge[8] = 0xFF;
    cases.push_back({"map larger than the file", mapTooLarge});
    SorBuilder noSpacing;
    noSpacing.Gen().Fxd({{100, 0, 10}}).Points({{1000, Ramp(10, 0, 1)}});
    cases.push_back({"points without a spacing", noSpacing.Build()});
    SorBuilder negativePulses;
    negativePulses.Gen().Fxd({}).Points({{1000, Ramp(10, 0, 1)}});
    cases.push_back({"points without pulse widths", negativePulses.Build()});
    SorBuilder noKnownBlock;
    noKnownBlock.Raw("Vendor", {1, 2, 3});
    cases.push_back({"no block of the format", noKnownBlock.Build()});

    tftest::RegisteredSlot slot(0);
    ASSERT_EQ(ReadBytes(valid, slot), 0);
    const model::TraceRecord before = slot.Rec();
    const std::uint16_t level = slot.Rows16()[3];
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(ReadBytes(bytes, slot, "bad.sor"), tracefile::kErrNotReadable);
        slot.Name(tmp.path(), "h.sor");
        EXPECT_TRUE(tftest::SameRecordBytes(slot.Rec(), before));
        EXPECT_EQ(slot.Rows16()[3], level);
    }
}

// A file cut inside a standard block is damaged and refused; one cut only
// inside a trailing vendor block reads whole.
TEST_F(SorReader, CutStandardBlocksAreRefusedCutVendorBlocksNot) {
    SorBuilder b;
    b.Gen().Fxd({{100, 50000, 1000}}).Events({{1000, 100, -40000, "1F9999"}}, 100, 0);
    b.Points({{1000, Ramp(1000, 0, 1)}});
    std::vector<std::uint8_t> bytes = b.Build();
    bytes.resize(bytes.size() - 8 - 600);  // the checksum block and the last 300 points are gone
    tftest::RegisteredSlot slot(0);
    EXPECT_EQ(ReadBytes(bytes, slot), tracefile::kErrNotReadable);

    SorBuilder v;
    v.Gen()
        .Fxd({{100, 50000, 1000}})
        .Points({{1000, Ramp(1000, 0, 1)}})
        .Raw("Vendor", std::vector<std::uint8_t>(40, 7));
    bytes = v.Build();
    // Drop the Cksum block, which the builder puts last: its Map entry (one
    // fewer in the count at byte 10) and its 8 bytes.
    --bytes[10];
    bytes.resize(bytes.size() - 8 - 20);
    ASSERT_EQ(ReadBytes(bytes, slot), 0);
    EXPECT_EQ(slot.Rec().PointCount, 1000);
    EXPECT_EQ(slot.Rows16()[999], 65000 - 999);
}

void AddAnalysisState(model::TraceRecord& r) {
    model::StrToByte(QStringLiteral("Span 7"), r.Title);
    model::StrToByte(QStringLiteral("Owner A"), r.Owner);
    r.IOR = 1468123;  // finer than the file's 1e-5 steps
    r.EventCount = 2;
    for (int i = 0; i < 2; ++i) {
        model::EventEntry& e = r.Events[i];
        e.EventNo = static_cast<std::int16_t>(i + 1);
        e.Position[0] = 20000 * (i + 1);
        for (int k = 1; k < 6; ++k) e.Position[k] = e.Position[0] + 100 * k;
        e.SpliceLoss = 250 + i;
        e.ReturnLoss = kNoValue;
        e.SpliceError = 17;
        e.GhostFlag = static_cast<std::int16_t>(i);
        e.EditMark = 1;
        model::StrToByte(QStringLiteral("joint %1").arg(i + 1), e.Comment);
        e.CommentFlag = 1;
    }
    r.LandmarkCount = 1;
    r.Landmarks[0].LandmarkNo = 1;
    r.Landmarks[0].EventNo = 2;
    r.Landmarks[0].Position = 40000;
    model::StrToByte(QStringLiteral("MH"), r.Landmarks[0].Code);
    r.Events[1].LandmarkNo = 1;
    r.AnalysisMode = 2;
    r.MarkerMode = 1;
    r.CurEvent = 2;
    r.CurMarker = 3;
    for (int k = 0; k < 6; ++k) r.Markers[k] = 1000 * (k + 1);
    r.HScale = 25000;
    r.VScale = 2500;
    r.ViewStart = 12345;
    r.VOffset = 30000;
    r.SpliceThreshold = 77;
    r.ReflThreshold = 61000;
    r.EndThreshold = 4000;
    r.BSL = 120;
    r.BackscatterCoef = r.BackscatterRef - r.BSL;
    r.SavedAnalysis = 7;
}

// Kind 13 brings back the whole record, analysis state included; kind 5
// keeps only what the format holds.
TEST_F(SorReader, StateBlockRestoresTheAnalysisState) {
    tftest::RegisteredSlot slot(0), back(1);
    testsupport::SynthSpec spec;
    spec.events = {{3.0, 0.3, -45.0}};
    testsupport::BuildSyntheticTrace(spec, *slot.Slot);
    AddAnalysisState(slot.Rec());

    ASSERT_EQ(WriteAndRead(slot, back, tracefile::kKindSorState), 0);
    EXPECT_EQ(back.Rec().FileKind, 13);
    model::TraceRecord want = slot.Rec(), got = back.Rec();
    want.FileKind = 13;
    // The bytes this library owns describe the file just read.
    std::memcpy(reinterpret_cast<char*>(&want) + tracefile::detail::kExtrasOffset,
                reinterpret_cast<const char*>(&got) + tracefile::detail::kExtrasOffset, 128);
    // So do the number-part pairs of Cable ID, Fiber ID and Title.
    for (std::size_t at : {std::size_t{416}, std::size_t{480}, std::size_t{712}})
        std::memcpy(reinterpret_cast<char*>(&want) + at, reinterpret_cast<const char*>(&got) + at, 4);
    EXPECT_TRUE(tftest::SameRecordBytes(want, got));
    EXPECT_EQ(std::memcmp(back.Rows16(), slot.Rows16(), model::kPointRowLength * 2), 0);

    ASSERT_EQ(WriteAndRead(slot, back, tracefile::kKindSor, "plain.sor"), 0);
    EXPECT_EQ(back.Rec().FileKind, 5);
    EXPECT_EQ(model::ByteToStr(back.Rec().Title), QString());
    EXPECT_EQ(back.Rec().IOR, 1468120);
    EXPECT_EQ(back.Rec().EventCount, 2);
    EXPECT_EQ(back.Rec().Events[1].Position[3], slot.Rec().Events[1].Position[3]);
    EXPECT_EQ(back.Rec().Events[1].LandmarkNo, 1);
    ASSERT_EQ(back.Rec().LandmarkCount, 1);
    EXPECT_EQ(back.Rec().Landmarks[0].Position, 40000);
    EXPECT_EQ(back.Rec().Landmarks[0].EventNo, 2);
    EXPECT_EQ(model::ByteToStr(back.Rec().Landmarks[0].Code), QStringLiteral("MH"));
    EXPECT_EQ(back.Rec().Events[1].LandmarkPos, 40000);
}

// A kind-13 file changed by another program keeps its own header and events
// and takes only the analysis state from the block.
TEST_F(SorReader, StateBlockOfAnEditedFileGivesOnlyTheState) {
    tftest::RegisteredSlot slot(0), back(1);
    testsupport::BuildSyntheticTrace({}, *slot.Slot);
    model::StrToByte(QStringLiteral("Ann"), slot.Rec().Operator);
    AddAnalysisState(slot.Rec());
    slot.Name(tmp.path(), "edited.sor");
    ASSERT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSorState), 0);
    auto bytes = tftest::ReadBytes(tmp.path() + "/edited.sor");
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t at = text.find("Ann");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'B';  // same length, so the layout stays
    tftest::WriteBytes(tmp.path() + "/edited.sor", bytes);
    back.Name(tmp.path(), "edited.sor");
    ASSERT_EQ(tracefile::DataFileRead(back.Rec()), 0);
    const model::TraceRecord& r = back.Rec();
    EXPECT_EQ(r.FileKind, 13);
    EXPECT_EQ(model::ByteToStr(r.Operator), QStringLiteral("Bnn"));
    EXPECT_EQ(model::ByteToStr(r.Title), QStringLiteral("Span 7"));
    EXPECT_EQ(r.Markers[5], 6000);
    EXPECT_EQ(r.ViewStart, 12345);
    EXPECT_EQ(r.CurEvent, 2);
    EXPECT_EQ(r.SpliceThreshold, 77);
    EXPECT_EQ(r.Events[0].SpliceError, kNoValue);  // the events are the file's
}

}  // namespace

namespace {

// Three measured events, then every value a table stores as 0 left unset in
// one of them: the splice loss of event 1, the section before event 2, the
// cumulated loss of event 3, and both totals. Event 1's section and event
// 2's splice loss are measured zeros.
void LeaveValuesUnset(model::TraceRecord& r) {
    r.EventCount = 3;
    std::int32_t cum = 0;
    for (int i = 0; i < 3; ++i) {
        model::EventEntry& e = r.Events[i];
        e = {};
        e.EventNo = static_cast<std::int16_t>(i + 1);
        e.EventType = i == 2 ? 4 : 0;
        for (std::int32_t& p : e.Position) p = 20000 * (i + 1);
        e.SpliceLoss = 250;
        e.ReturnLoss = e.Height = e.SpliceError = kNoValue;
        e.SectionLength = 20000;
        e.SectionLoss = 400;
        e.CumLoss = cum + e.SectionLoss;
        cum = e.CumLoss + e.SpliceLoss;
    }
    r.Events[0].SpliceLoss = kNoValue;
    r.Events[0].SectionLoss = 0;
    r.Events[1].SpliceLoss = 0;
    r.Events[1].SectionLoss = kNoValue;
    r.Events[1].SectionLength = kNoValue;
    r.Events[2].CumLoss = kNoValue;
    r.TotalLoss = kNoValue;
    r.TORLFlag = 1;
    r.TotalReturnLoss = kNoValue;
}

}  // namespace

// The standard blocks have no "not measured" and store 0 there; this
// program's own block marks which zeros were never measured, and the file
// read again shows none of them as a measurement. Other readers see the
// zeros, and a table that another program changed keeps its values.
TEST_F(SorReader, ValuesNotMeasuredStayUnsetThroughAPlainSor) {
    tftest::RegisteredSlot slot(0), back(1);
    testsupport::BuildSyntheticTrace({}, *slot.Slot);
    model::TraceRecord& r = slot.Rec();
    LeaveValuesUnset(r);

    ASSERT_EQ(WriteAndRead(slot, back, tracefile::kKindSor, "unset.sor"), 0);
    const model::TraceRecord& b = back.Rec();
    ASSERT_EQ(b.EventCount, r.EventCount);
    EXPECT_EQ(b.Events[0].SpliceLoss, kNoValue);
    EXPECT_EQ(b.Events[0].SectionLoss, 0);
    EXPECT_EQ(b.Events[1].SpliceLoss, 0);
    EXPECT_EQ(b.Events[1].SectionLoss, kNoValue);
    EXPECT_EQ(b.Events[1].SectionLength, kNoValue);
    EXPECT_EQ(b.Events[2].CumLoss, kNoValue);
    EXPECT_EQ(b.TotalLoss, kNoValue);
    EXPECT_EQ(b.TotalReturnLoss, kNoValue);
    // The measured values are the file's.
    EXPECT_EQ(b.Events[2].SpliceLoss, r.Events[2].SpliceLoss);
    EXPECT_NE(b.Events[2].SectionLoss, kNoValue);
    EXPECT_NE(b.Events[0].CumLoss, kNoValue);
    // Saved again as read, the marks stay.
    ASSERT_EQ(WriteAndRead(back, slot, tracefile::kKindSor, "again.sor"), 0);
    EXPECT_EQ(slot.Rec().Events[0].SpliceLoss, kNoValue);
    EXPECT_EQ(slot.Rec().Events[1].SectionLoss, kNoValue);
    EXPECT_EQ(slot.Rec().TotalLoss, kNoValue);

    // What other readers see: the zeros of the standard blocks.
    std::vector<std::uint8_t> bytes = tftest::ReadBytes(tmp.path() + "/unset.sor");
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_NE(text.find(tracefile::detail::kUnsetBlockName), std::string::npos);
    // Another program's change of the event table (here an event code):
    // the table's zeros are its values.
    const std::size_t key = text.find("KeyEvents", text.find("KeyEvents") + 1);
    ASSERT_NE(key, std::string::npos);
    const std::size_t code = text.find(std::string(1, '\0') + "0F9999", key);
    ASSERT_NE(code, std::string::npos);
    bytes[code + 1] = '1';  // event 1's code: kind 1 in place of 0
    tftest::WriteBytes(tmp.path() + "/unset.sor", bytes);
    back.Name(tmp.path(), "unset.sor");
    ASSERT_EQ(tracefile::DataFileRead(back.Rec()), 0);
    EXPECT_EQ(back.Rec().Events[0].SpliceLoss, 0);
    EXPECT_EQ(back.Rec().Events[1].SectionLoss, 0);
    // Its total of 0, unmarked, was not measured.
    EXPECT_EQ(back.Rec().TotalLoss, kNoValue);
}

namespace {

// Edits of a written file: the place of a block's size in the Map and of
// the block itself, and the file's checksum made to hold again.
struct SorBytes {
    std::vector<std::uint8_t> Bytes;
    std::string Text() const { return std::string(Bytes.begin(), Bytes.end()); }
    std::size_t MapSizeAt(const std::string& name) const { return Text().find(name + '\0') + name.size() + 1 + 2; }
    std::size_t BlockAt(const std::string& name) const {
        const std::string text = Text();
        return text.find(name + '\0', text.find(name + '\0') + 1);
    }
    void AddToU32(std::size_t at, int d) {
        const std::uint32_t v = tracefile::detail::GetU32(&Bytes[at]) + static_cast<std::uint32_t>(d);
        for (int k = 0; k < 4; ++k) Bytes[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    void FixChecksum() {
        const std::uint16_t c = tracefile::detail::Crc16CcittFalse(Bytes.data(), Bytes.size() - 2);
        Bytes[Bytes.size() - 2] = static_cast<std::uint8_t>(c);
        Bytes[Bytes.size() - 1] = static_cast<std::uint8_t>(c >> 8);
    }
};

}  // namespace

// The marks count only where they are the bytes written: a flipped mark,
// with or without the file's checksum made to hold again, and a block that
// lost bytes (the Map's size and places unchanged, so that the next block's
// name stands where its marks were) leave every measured value as the table
// stores it. A block written before the block carried its own CRC is read
// as it was while it is whole and the file's checksum holds.
TEST_F(SorReader, DamagedNotMeasuredMarksLeaveTheMeasuredValues) {
    tftest::RegisteredSlot slot(0), back(1);
    testsupport::BuildSyntheticTrace({}, *slot.Slot);
    LeaveValuesUnset(slot.Rec());
    slot.Name(tmp.path(), "unset.sor");
    ASSERT_EQ(tracefile::DataFileWrite(slot.Rec(), tracefile::kKindSor), 0);
    const std::string name = tracefile::detail::kUnsetBlockName;
    const SorBytes written{tftest::ReadBytes(tmp.path() + "/unset.sor")};
    const std::size_t marks = written.BlockAt(name) + name.size() + 1 + tracefile::detail::kUnsetHeaderSize;
    // The block as the writer before wrote it: without its CRC.
    SorBytes older = written;
    older.Bytes.erase(older.Bytes.begin() + static_cast<std::ptrdiff_t>(marks + 3),
                      older.Bytes.begin() + static_cast<std::ptrdiff_t>(marks + 7));
    older.AddToU32(older.MapSizeAt(name), -4);
    older.FixChecksum();

    auto flipped = [&](SorBytes f, bool fixChecksum) {
        f.Bytes[marks + 2] |= tracefile::detail::kUnsetSpliceLoss;  // event 3's measured 0.250 dB
        if (fixChecksum) f.FixChecksum();
        return f;
    };
    // Three bytes fewer in the block, three more at the end of the file.
    auto cut = [&](SorBytes f) {
        f.Bytes.erase(f.Bytes.begin() + static_cast<std::ptrdiff_t>(marks),
                      f.Bytes.begin() + static_cast<std::ptrdiff_t>(marks + 3));
        f.Bytes.insert(f.Bytes.end(), 3, 0);
        return f;
    };
    const struct {
        const char* What;
        SorBytes File;
        bool Marked;
    } cases[] = {
        {"as written", written, true},
        {"older block", older, true},
        {"flipped mark", flipped(written, false), false},
        {"flipped mark, checksum fixed", flipped(written, true), false},
        {"older block, flipped mark", flipped(older, false), false},
        {"marks cut", cut(written), false},
        {"older block, marks cut", cut(older), false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(ReadBytes(c.File.Bytes, back, "damaged.sor"), 0) << c.What;
        const model::TraceRecord& b = back.Rec();
        ASSERT_EQ(b.EventCount, 3) << c.What;
        EXPECT_EQ(b.Events[2].SpliceLoss, 250) << c.What;
        EXPECT_EQ(b.Events[0].SectionLoss, 0) << c.What;
        EXPECT_EQ(b.Events[1].SpliceLoss, 0) << c.What;
        EXPECT_NE(b.Events[0].CumLoss, kNoValue) << c.What;
        EXPECT_NE(b.Events[2].SectionLoss, kNoValue) << c.What;
        // The marks themselves.
        EXPECT_EQ(b.Events[0].SpliceLoss == kNoValue, c.Marked) << c.What;
        EXPECT_EQ(b.Events[1].SectionLength == kNoValue, c.Marked) << c.What;
        EXPECT_EQ(b.Events[2].CumLoss == kNoValue, c.Marked) << c.What;
    }
}
