// The event search on the sample traces: the events the instrument
// stored (and found itself) whose loss or reflectance reaches the file's
// thresholds are found again, and the total loss agrees where the file
// stores one that its own event table bears out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "libs/analysis/analysis.h"
#include "libs/lossmeter/lossmeter.h"
#include "libs/tracefile/record_extras.h"
#include "libs/tracefile/sor_format.h"
#include "libs/tracefile/tracefile.h"
#include "registered_trace.h"

namespace fs = std::filesystem;
using analysis_test::ReadThroughCopy;
using analysis_test::RegisteredTrace;
using model::kNoValue;

namespace {

struct FileResult {
    std::string name;
    bool noSignal = false;
    int qualified = 0, found = 0;
    int lossCompared = 0, lossAgree = 0;  // matched events with a loss both sides
    std::vector<std::string> missed;
    bool hasTotal = false, supported = false, endsAgree = false;
    double storedTotal = 0, ownTotal = 0, total = 0;
};

// Whether the levels hold a trace at all: means over 1 % of the points
// that all lie within 3 dB of each other are receiver noise from start to
// end, with no backscatter, reflection or fibre end to find.
bool HoldsSignal(const model::TraceRecord& r, const std::uint16_t* y) {
    const int n = r.PointCount, block = std::max(16, n / 100);
    double lo = 1e300, hi = -1e300;
    for (int a = 0; a + block <= n; a += block) {
        double sum = 0;
        for (int i = a; i < a + block; ++i) sum += y[i];
        lo = std::min(lo, sum / block);
        hi = std::max(hi, sum / block);
    }
    return hi - lo >= 3000.0;
}

// The total the file's own event table gives from its zero offset to the
// end of its total: the losses of the events from the zero offset on
// (those at the end left out) and the stored attenuation of the fibre
// between.
double OwnTableTotal(const model::TraceRecord& r, std::int32_t end, double tol) {
    const double zero = r.ZeroOffset;
    double sum = 0;
    double prev = 0;  // the first section runs from the front panel
    for (int i = 0; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        const double pos = e.Position[0];
        const double a = std::max(prev, zero), b = std::min(pos, static_cast<double>(end));
        if (b > a && e.SectionLength > 0 && e.SectionLength != kNoValue && e.SectionLoss != kNoValue)
            sum += static_cast<double>(e.SectionLoss) * (b - a) / e.SectionLength;
        if (pos >= zero - tol && pos < end - tol && e.SpliceLoss != kNoValue) sum += e.SpliceLoss;
        prev = std::max(prev, pos);
    }
    return sum / 1000.0;
}

// Reads one sample into the slot (through a short copy: the record's name
// field holds 47 bytes) and searches it with the file's settings.
bool SearchFile(const fs::path& file, const fs::path& work, RegisteredTrace& t, FileResult& out) {
    const fs::path copy = work / ("trace" + file.extension().string());
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    model::TraceRecord& r = t.Rec();
    if (analysis_test::ReadInto(t, work, copy.filename().string()) != 0 || r.HasWaveData == 0) return false;
    if (analysis::a_SearchRecallIni(t.Request()) != analysis::kOk) return false;
    if (!HoldsSignal(r, t.slot->Data16.data())) {
        out.noSignal = true;
        return true;
    }
    // Within the larger of two points and the pulse's length in the fibre
    // (a pulse of t ns spans 20 t position units of fibre).
    const double tol = std::max(2.0 * r.PointStep, 20.0 * r.PulseWidth);

    // The instrument's events: those it found (not added by a user) up to
    // its own fibre end, the end included, qualify when they reach the
    // file's thresholds (the usual ones where the file has none).
    const std::int32_t splice = r.SpliceThreshold > 0 ? r.SpliceThreshold : 200;
    const std::int32_t refl = r.ReflThreshold > 0 ? r.ReflThreshold : 55000;
    const std::int32_t storedEnd = r.FiberEndPos;
    struct Stored {
        std::int32_t pos;
        int number;
        std::int32_t loss;
    };
    std::vector<Stored> stored;
    for (int i = 0; i < r.EventCount; ++i) {
        const model::EventEntry& e = r.Events[i];
        const bool added = e.Reserved2[1] == 'A';
        const bool beyondEnd = storedEnd != kNoValue && e.Position[0] > storedEnd;
        const bool loss = e.SpliceLoss != kNoValue && std::abs(e.SpliceLoss) >= splice;
        const bool reflection = e.ReturnLoss != kNoValue && e.ReturnLoss > 0 && e.ReturnLoss <= refl;
        if (!added && !beyondEnd && (loss || reflection || e.EventType == 4))
            stored.push_back({e.Position[0], i + 1, e.EventType == 4 ? kNoValue : e.SpliceLoss});
    }

    // The stored total, from the zero offset to the file's second loss
    // marker, is a reference where the marker lies in the trace and the
    // file's own table bears the total out (some instruments store a
    // two-point reading at the markers, or a total over unknown markers).
    tracefile::detail::SorExtras x{};
    const bool markers = tracefile::detail::LoadExtras(r, x);
    // The markers count from the file's zero point: the zero offset.
    const std::int32_t totalEnd =
        markers ? static_cast<std::int32_t>(std::clamp<double>(
                      r.ZeroOffset + std::round(x.LossMarker[1] * tracefile::detail::kTimeToPos), -2e9, 2e9))
                : kNoValue;
    out.hasTotal = r.TotalLoss != 0 && r.TotalLoss != kNoValue;
    out.storedTotal = r.TotalLoss / 1000.0;
    if (out.hasTotal && totalEnd != kNoValue && totalEnd > r.ZeroOffset && totalEnd >= r.StartPos &&
        totalEnd <= r.EndPos) {
        out.ownTotal = OwnTableTotal(r, totalEnd, tol);
        out.supported = std::fabs(out.ownTotal - out.storedTotal) <= 0.1;
    }

    r.FixedEvents = 0;
    if (t.Search() != analysis::kOk) return false;
    for (const Stored& s : stored) {
        ++out.qualified;
        // The nearest of ours within the tolerance, else the first one
        // after it within three: events keep the start of their step, where
        // some instruments place a small step up to a few pulse lengths
        // before it.
        int hit = -1;
        double best = tol;
        for (int i = 0; i < r.EventCount; ++i) {
            const double d = static_cast<double>(r.Events[i].Position[0]) - s.pos;
            if (std::fabs(d) <= best) {
                best = std::fabs(d);
                hit = i;
            }
        }
        for (int i = 0; i < r.EventCount && hit < 0; ++i) {
            const double d = static_cast<double>(r.Events[i].Position[0]) - s.pos;
            if (d > 0 && d <= 3.0 * tol) hit = i;
        }
        if (hit >= 0) {
            ++out.found;
            const std::int32_t own = r.Events[hit].SpliceLoss;
            if (s.loss != kNoValue && own != kNoValue && r.Events[hit].EventType != 4) {
                ++out.lossCompared;
                if (std::abs(own - s.loss) <= 100) ++out.lossAgree;
            }
        } else {
            out.missed.push_back(std::to_string(s.number));
        }
    }
    out.total = r.TotalLoss / 1000.0;
    out.endsAgree =
        out.supported && r.FiberEndPos != kNoValue && std::fabs(static_cast<double>(r.FiberEndPos) - totalEnd) <= tol;
    return true;
}

// The samples whose stored totals are compared: their own tables bear the
// total out and the search ends the fibre where the total ends.
const std::set<std::string> kComparedTotals = {
    "JamesHarrison__example2-exfo-maxtester730c.sor",
    "JamesHarrison__example4-1310nm.sor",
    "JamesHarrison__example4-1550nm.sor",
    "mjuenema__example.sor",
    "mooslerTxx__EXFO_FTB7400_1550_U.SOR",
    "mooslerTxx__JDSU_MTS6000_1310_G.sor",
    "sid5432__M200_Sample_005_S13.sor",
    "sid5432__sample1310_lowDR.sor",
    // In QL_EXTRA_SAMPLES:
    "Ravskij__RFG1310НМ_1_.sor",
    "lakeosoyoos__ELMMIL0001_1550.sor",
    "lakeosoyoos__MILELM0001_1550.sor",
};

// Counted: every sample with a trace in its levels (samples/, and
// QL_EXTRA_SAMPLES when set); per file the stored events described above.
// Compared totals: those the file's table bears out, where the search ends
// the fibre where the file's total ends; the listed files are among them.
TEST(FixtureSearch, FindsTheInstrumentsEventsAndTotals) {
    tracestore::d_ini_commem();
    RegisteredTrace trace(0);
    const fs::path work = fs::temp_directory_path() / ("analysis_fixtures_" + std::to_string(::getpid()));
    fs::create_directories(work);

    const std::vector<fs::path> files = testsupport::SampleTraces();
    ASSERT_GE(files.size(), 20u);

    int qualified = 0, found = 0, compared = 0, listed = 0, lossCompared = 0, lossAgree = 0;
    for (const fs::path& f : files) {
        FileResult res;
        res.name = f.filename().string();
        if (!SearchFile(f, work, trace, res)) {
            ADD_FAILURE() << res.name << " could not be read and searched";
            continue;
        }
        if (res.noSignal) {
            std::printf("%-60s not counted: its levels are receiver noise only\n", res.name.c_str());
            continue;
        }
        qualified += res.qualified;
        found += res.found;
        lossCompared += res.lossCompared;
        lossAgree += res.lossAgree;
        std::printf("%-60s events %d/%d", res.name.c_str(), res.found, res.qualified);
        if (!res.missed.empty()) {
            std::printf(" (missed");
            for (const std::string& m : res.missed) std::printf(" %s", m.c_str());
            std::printf(")");
        }
        if (res.hasTotal) {
            std::printf("  total %.3f dB, file %.3f dB", res.total, res.storedTotal);
            if (!res.supported)
                std::printf(" (its table gives %.3f: not compared)", res.ownTotal);
            else if (!res.endsAgree)
                std::printf(" (other end: not compared)");
        }
        std::printf("\n");
        if (kComparedTotals.count(res.name)) {
            ++listed;
            EXPECT_TRUE(res.supported && res.endsAgree) << res.name << ": its total was not compared";
        }
        if (res.supported && res.endsAgree) {
            ++compared;
            EXPECT_NEAR(res.total, res.storedTotal, 0.1) << res.name;
        }
    }
    fs::remove_all(work);
    std::printf("events found %d of %d; losses within 0.1 dB %d of %d; totals compared %d\n", found, qualified,
                lossAgree, lossCompared, compared);
    ASSERT_GT(qualified, 0);
    EXPECT_GE(found, 0.9 * qualified);
    ASSERT_GT(lossCompared, 0);
    EXPECT_GE(lossAgree, 0.9 * lossCompared);
    EXPECT_GE(listed, 8);
    EXPECT_GE(compared, listed);
}

// A trace re-saved by another writer holds the same points, less the
// lead-in at the start and with padding at the bottom of the level axis at
// the end: it is analysed like its original, event for event.
TEST(FixtureSearch, ReSavedTraceIsAnalysedLikeItsOriginal) {
    const fs::path original = testsupport::SamplesDir() / "JamesHarrison__example1-noyes-ofl280.sor";
    const fs::path resaved = testsupport::SamplesDir() / "JamesHarrison__example1-resaved.sor";
    tracestore::d_ini_commem();
    RegisteredTrace a(0), b(1);
    const fs::path work = fs::temp_directory_path() / ("analysis_resave_" + std::to_string(::getpid()));
    fs::create_directories(work);
    FileResult ra, rb;
    ASSERT_TRUE(SearchFile(original, work, a, ra));
    ASSERT_TRUE(SearchFile(resaved, work, b, rb));
    fs::remove_all(work);

    // The original's first event is the front panel, cut from the copy.
    const model::TraceRecord &x = a.Rec(), &y = b.Rec();
    ASSERT_EQ(x.EventCount, y.EventCount);
    const double cut = 215;  // points
    for (int i = 1; i < x.EventCount; ++i) {
        SCOPED_TRACE(i + 1);
        const double ix = (x.Events[i].Position[0] - x.StartPos) / x.Sampling.Segments[0].Interval;
        const double iy = (y.Events[i].Position[0] - y.StartPos) / y.Sampling.Segments[0].Interval;
        EXPECT_NEAR(ix - cut, iy, 1.5);
        EXPECT_EQ(x.Events[i].EventType, y.Events[i].EventType);
        if (x.Events[i].SpliceLoss != kNoValue || y.Events[i].SpliceLoss != kNoValue) {
            EXPECT_NEAR(x.Events[i].SpliceLoss, y.Events[i].SpliceLoss, 20);
        }
    }
    EXPECT_NE(y.FiberEndPos, kNoValue);
    EXPECT_NEAR(x.TotalLoss, y.TotalLoss, 20);
}

// The automatic markers around a reflective connector 91 m behind the
// launch connector: the range before it lies behind the launch
// reflection's dead zone, and the splice loss measured at the markers is
// the one the instrument stored.
TEST(FixtureSearch, AutoMarkersBehindTheLaunchMeasureTheStoredLoss) {
    tracestore::d_ini_commem();
    RegisteredTrace t(0);
    const int read = ReadThroughCopy(t, testsupport::SamplesDir() / "sid5432__M200_Sample_005_S13.sor", "automarker");
    ASSERT_EQ(read, 0);
    model::TraceRecord& r = t.Rec();
    ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
    ASSERT_GE(r.EventCount, 2);
    const model::EventEntry& launch = r.Events[0];
    const model::EventEntry& conn = r.Events[1];
    ASSERT_EQ(conn.SpliceLoss, 791);

    analysis::AutoMarkerRec mk{1, {}, {conn.Position[0], 0, 0, 0, 0, 0}};
    ASSERT_EQ(analysis::a_AutoMarker(mk, 0), analysis::kOk);
    const std::int32_t* m = mk.Markers;
    EXPECT_GT(m[1], launch.Position[0]);
    EXPECT_LT(m[1], m[2]);
    EXPECT_LT(m[2], m[0]);
    EXPECT_LT(m[0], m[5]);
    EXPECT_LT(m[5], m[3]);
    EXPECT_LT(m[3], m[4]);
    EXPECT_LT(m[4], r.Events[2].Position[0]);
    model::SpliceResultBlock res{};
    ASSERT_EQ(lossmeter::MeasSpliceReturn(lossmeter::kLossLSA, mk.Markers, r, res), lossmeter::kOk);
    EXPECT_NEAR(res.SpliceLoss / 1000.0, 0.791, 0.1);
}

// Strong reflections and the receiver's recovery after them: the recovery
// is part of the reflection, so the connector's loss is measured on the
// fibre behind it, and a saturated end with its tail is the end, with
// nothing after it.
TEST(FixtureSearch, RecoveryAfterStrongReflectionsIsNoFibre) {
    struct Case {
        const char* file;
        double connectorPos, connectorLoss;  // position units, dB
        double endPos, total;
    } const cases[] = {
        {"JamesHarrison__example2-exfo-maxtester730c.sor", 14708, 0.652, 365871, 1.912},
        {"mjuenema__example.sor", 98072, 0.812, 158718, 1.054},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        ASSERT_EQ(ReadThroughCopy(t, testsupport::SamplesDir() / c.file, "recovery"), 0);
        model::TraceRecord& r = t.Rec();
        ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
        r.FixedEvents = 0;
        ASSERT_EQ(t.Search(), analysis::kOk);
        const double tol = std::max(2.0 * r.PointStep, 20.0 * r.PulseWidth);
        int connectors = 0;
        for (int i = 0; i < r.EventCount; ++i) {
            const model::EventEntry& e = r.Events[i];
            if (e.EventType == 4) continue;
            if (std::fabs(e.Position[0] - c.connectorPos) <= tol) {
                ++connectors;
                EXPECT_NEAR(e.SpliceLoss / 1000.0, c.connectorLoss, 0.1);
            } else if (e.Position[0] > c.connectorPos) {
                ADD_FAILURE() << "event at " << e.Position[0] << " between the connector and the end";
            }
        }
        EXPECT_EQ(connectors, 1);
        ASSERT_GE(r.EventCount, 1);
        EXPECT_EQ(r.Events[r.EventCount - 1].EventType, 4);
        EXPECT_NEAR(r.FiberEndPos, c.endPos, tol);
        EXPECT_NEAR(r.TotalLoss / 1000.0, c.total, 0.1);
    }
}

}  // namespace

namespace {

// A trace that starts on the front panel's falling tail, its peak before
// the first point, the tail falling unevenly for some metres: the tail is
// the panel's recovery, so no reflection behind it takes it as fibre for
// its range before and reads as a gainer, at the file's thresholds or a
// user's.
TEST(FixtureSearch, TraceStartingOnThePanelsTailShowsNoGainer) {
    struct Set {
        std::int32_t splice, refl, end;
    };
    for (const Set set : {Set{0, 0, 0}, Set{200, 55000, 3000}, Set{500, 40000, 3000}, Set{10, 60000, 1000}}) {
        SCOPED_TRACE(testing::Message() << set.splice << " / " << set.refl << " / " << set.end);
        tracestore::d_ini_commem();
        RegisteredTrace t(0);
        ASSERT_EQ(ReadThroughCopy(t, testsupport::SamplesDir() / "JamesHarrison__example5-1650nm.sor", "tail"), 0);
        model::TraceRecord& r = t.Rec();
        ASSERT_EQ(analysis::a_SearchRecallIni(t.Request()), analysis::kOk);
        r.FixedEvents = 0;
        if (set.splice > 0) {
            r.SpliceThreshold = set.splice;
            r.ReflThreshold = set.refl;
            r.EndThreshold = set.end;
        }
        ASSERT_EQ(t.Search(), analysis::kOk);
        for (int i = 0; i < r.EventCount; ++i)
            if (r.Events[i].SpliceLoss != kNoValue) {
                EXPECT_GE(r.Events[i].SpliceLoss, -400) << "a gainer at " << r.Events[i].Position[0];
            }
    }
}

// The stored tables of the samples measured again on their traces (the
// instrument's events kept where they are): no fibre end shows a gain,
// however its reflection's tail stands over the fibre before it.
TEST(FixedTables, NoEndShowsAGain) {
    int ends = 0;
    for (const auto& entry : fs::directory_iterator(testsupport::SamplesDir())) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".sor" && ext != ".SOR") continue;
        RegisteredTrace r;
        if (ReadThroughCopy(r, entry.path(), "fixedends") != 0) continue;
        model::TraceRecord& rec = r.Rec();
        if (rec.FixedEvents != 1 || r.Search() != analysis::kOk) continue;
        for (int i = 0; i < rec.EventCount; ++i) {
            const model::EventEntry& e = rec.Events[i];
            if (e.EventType != analysis::kFiberEnd) continue;
            ++ends;
            if (e.SpliceLoss != kNoValue) {
                EXPECT_GE(e.SpliceLoss, 0) << entry.path().filename().string() << ", event " << i + 1;
            }
        }
    }
    EXPECT_GT(ends, 0);
}

}  // namespace
