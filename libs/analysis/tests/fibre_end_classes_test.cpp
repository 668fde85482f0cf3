// Fibre ends that the instrument's own shaping makes hard to place, each
// over several lengths and pulses: a fibre only a few pulses long behind a
// front panel's reflection that holds the receiver at its top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "libs/analysis/analysis.h"
#include "model/point_rows.h"
#include "registered_trace.h"

using analysis_test::kIor;
using analysis_test::RegisteredTrace;
using testsupport::KmToPosition;
using testsupport::SynthSpec;

namespace {

double KmPerPoint(const SynthSpec& s) { return s.pointStep * 1.5 / s.ior * 1e-5; }
int PointOf(const SynthSpec& s, double km) { return static_cast<int>(std::lround(km / KmPerPoint(s))); }

// Adds, in linear power, the receiver's recovery after a strong
// reflection: from point `from` on a level falling `dbPerKm` from
// `startDb`.
void AddRecovery(model::TraceSlot& slot, const SynthSpec& s, int from, double startDb, double dbPerKm) {
    for (int i = std::max(0, from); i < slot.Rec.PointCount; ++i) {
        std::uint16_t& y = slot.Data16[static_cast<std::size_t>(i)];
        const double tail = startDb - dbPerKm * (i - from) * KmPerPoint(s);
        const double power = std::pow(10.0, y / 5000.0) + std::pow(10.0, tail / 5.0);
        y = static_cast<std::uint16_t>(std::lround(std::clamp(5.0 * std::log10(power), 0.0, 65.0) * 1000.0));
    }
    model::RowWritten(slot.Data16.data(), static_cast<std::size_t>(slot.Rec.PointCount));
}

// Holds every level at `topDb` or below: the receiver's saturation.
void Clip(model::TraceSlot& slot, double topDb) {
    for (int i = 0; i < slot.Rec.PointCount; ++i) {
        std::uint16_t& y = slot.Data16[static_cast<std::size_t>(i)];
        y = static_cast<std::uint16_t>(std::min<long>(y, std::lround(topDb * 1000.0)));
    }
    model::RowWritten(slot.Data16.data(), static_cast<std::size_t>(slot.Rec.PointCount));
}

struct Found {
    std::int32_t end = model::kNoValue;
    int count = 0;
    bool lastIsEnd = false;
};

Found SearchTrace(RegisteredTrace& t) {
    Found f;
    model::TraceRecord& r = t.Rec();
    if (t.Search() != analysis::kOk || r.EventCount == 0) return f;
    f.count = r.EventCount;
    f.end = r.FiberEndPos;
    f.lastIsEnd = r.Events[r.EventCount - 1].EventType == analysis::kFiberEnd;
    return f;
}

// Expects the end as the last event within `tolM` metres of `km`.
void ExpectEnd(const Found& f, const SynthSpec& s, double km, double tolM) {
    ASSERT_GT(f.count, 0);
    EXPECT_TRUE(f.lastIsEnd);
    const double offM = (f.end - KmToPosition(km, s.ior)) * 1.5 / s.ior * 1e-2;
    EXPECT_LE(std::fabs(offM), tolM) << "off by " << offM << " m";
}

// A fibre of a few kilometres behind a pulse a kilometre or more long: the
// front panel's reflection holds the receiver at its top for a pulse, its
// recovery falls into the fibre, and the fibre ends into a floor clipped
// at the bottom of the axis. The end must lie within two pulse lengths,
// past the front panel's reflection.
TEST(FibreEndClasses, ShortFibreBehindAPulseKilometresLong) {
    struct Case {
        int pulseNs;
        double endKm;
    };
    for (const Case c : {Case{5000, 2.5}, Case{10000, 3.35}, Case{10000, 5.0}, Case{20000, 6.0}, Case{10000, 2.5}})
        for (const double refl : {0.0, -30.0}) {
            SCOPED_TRACE(testing::Message() << c.pulseNs << " ns, " << c.endKm << " km, " << refl << " dB");
            tracestore::d_ini_commem();
            RegisteredTrace t(0);
            SynthSpec s;
            s.pulseShaped = true;
            s.pulseNs = c.pulseNs;
            s.pointStep = 400;
            s.pointCount = 29320;
            s.startLevelDb = 34.0;
            s.attenDbPerKm = 0.35;
            s.fiberEndKm = c.endKm;
            s.endReflectanceDb = refl;
            s.noiseFloorDb = -10.0;
            s.events = {{0.0, 0.0, -14.0}};
            t.Build(s);
            testsupport::AddReceiverNoise(*t.slot, 1.0, 1);
            Clip(*t.slot, 43.0);
            const double pulseKm = c.pulseNs * 1e-9 * 299792458.0 / s.ior / 2.0 * 1e-3;
            AddRecovery(*t.slot, s, PointOf(s, pulseKm), 38.0, 12.0);
            ExpectEnd(SearchTrace(t), s, c.endKm, 2.0 * pulseKm * 1000.0);
        }
}

}  // namespace
