// Reads every ".sor" sample trace and compares what it finds with the
// reference values listed beside the samples (their SOURCES.md): those of
// samples/, and those of QL_EXTRA_SAMPLES when it is set.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "model/text_fields.h"
#include "libs/tracefile/record_extras.h"
#include "libs/tracefile/tracefile.h"
#include "test_support.h"
#include "testsupport/sample_files.h"

namespace {

using model::kNoValue;

struct RefEvent {
    QString Code;
    double Km, LossDb, ReflDb;
};

struct RefFile {
    QString Name;
    QString Path;  // the file in the folder whose SOURCES.md lists it
    int Points = -1;
    double MetresPerPoint = 0, Ior = 0;
    int Wavelength = 0;
    int Events = -1;  // -1: no KeyEvents block
    double TotalLoss = 0, Orl = 0;
    bool HasTotals = false;
    QString Checksum;
    std::vector<RefEvent> EventList;
};

// The column of a table header: the first whose name starts with one of
// `names` (lower case); -1 when none does.
int Column(const QStringList& header, std::initializer_list<const char*> names) {
    for (int i = 0; i < header.size(); ++i)
        for (const char* n : names)
            if (header[i].trimmed().toLower().startsWith(QLatin1String(n))) return i;
    return -1;
}

// The file table and the per-file event lists of a folder's SOURCES.md, for
// the files the folder holds. Columns are found by their names.
std::map<QString, RefFile> LoadReferences(const QString& dir) {
    std::map<QString, RefFile> refs;
    QFile f(dir + "/SOURCES.md");
    if (!f.open(QIODevice::ReadOnly)) return refs;
    QTextStream in(&f);
    QString current;
    const QRegularExpression heading(QStringLiteral("^### `([^`]+)`"));
    const QRegularExpression event(QStringLiteral("(\\d+): (\\S+) (-?[\\d.]+) km, ([+-][\\d.]+) dB, refl (-?[\\d.]+)"));
    int file = -1, wl = -1, points = -1, mpp = -1, ior = -1, events = -1, totals = -1, checksum = -1;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("| file "))) {
            const QStringList h = line.split(QLatin1Char('|'));
            file = Column(h, {"file"});
            wl = Column(h, {"wavelength", "nominal / actual wl"});
            points = Column(h, {"points"});
            mpp = Column(h, {"m/pt"});
            ior = Column(h, {"ior"});
            events = Column(h, {"events", "key events"});
            totals = Column(h, {"total loss / orl"});
            checksum = Column(h, {"checksum"});
        } else if (line.startsWith(QLatin1String("| `")) && file >= 0) {
            const QStringList c = line.split(QLatin1Char('|'));
            if (std::max({file, wl, points, mpp, ior, events, totals, checksum}) >= c.size() ||
                std::min({wl, points, mpp, ior, events, totals, checksum}) < 0)
                continue;
            RefFile r;
            r.Name = c[file].trimmed().remove(QLatin1Char('`'));
            r.Path = dir + "/" + r.Name;
            if (!QFile::exists(r.Path)) continue;
            r.Wavelength = c[wl].trimmed().section(QLatin1Char(' '), 0, 0).toInt();
            r.Points = c[points].trimmed().toInt();
            r.MetresPerPoint = c[mpp].trimmed().toDouble();
            r.Ior = c[ior].trimmed().toDouble();
            bool ok = false;
            r.Events = c[events].trimmed().toInt(&ok);
            if (!ok) r.Events = -1;
            const QStringList t = c[totals].trimmed().split(QLatin1Char('/'));
            if (t.size() == 2) {
                r.TotalLoss = t[0].trimmed().toDouble(&r.HasTotals);
                r.Orl = t[1].trimmed().toDouble();
            }
            r.Checksum = c[checksum].trimmed();
            refs[r.Name] = r;
        }
        const auto h = heading.match(line);
        if (h.hasMatch()) current = h.captured(1);
        if (line.startsWith(QLatin1String("Events:")) && refs.count(current)) {
            auto it = event.globalMatch(line);
            while (it.hasNext()) {
                const auto m = it.next();
                refs[current].EventList.push_back(
                    {m.captured(2), m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble()});
            }
        }
    }
    return refs;
}

// Whether the stored checksum is the CRC-16 of the bytes before it, in the
// words of either list.
bool ChecksumMatches(const QString& text) {
    return text.startsWith(QLatin1String("matches")) || text.startsWith(QLatin1String("CCITT-FALSE ok"));
}

const std::set<std::string> kStandard = {"GenParams", "SupParams", "FxdParams", "KeyEvents",
                                         "LnkParams", "DataPts",   "Cksum"};

// Block bodies by name (without the name header of version 2), read by
// walking the Map as the format defines it.
std::map<std::string, std::vector<std::uint8_t>> Blocks(const std::vector<std::uint8_t>& f) {
    std::map<std::string, std::vector<std::uint8_t>> out;
    const bool v2 = f.size() > 4 && std::memcmp(f.data(), "Map", 4) == 0;
    std::size_t o = v2 ? 4 : 0;
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(f[at] | (f[at + 1] << 8)); };
    auto u32 = [&](std::size_t at) { return static_cast<std::size_t>(u16(at) | (u16(at + 2) << 16)); };
    const std::size_t mapSize = u32(o + 2);
    const unsigned count = u16(o + 6);
    o += 8;
    std::size_t at = mapSize;
    for (unsigned i = 1; i < count; ++i) {
        const std::string name(reinterpret_cast<const char*>(&f[o]));
        o += name.size() + 1;
        const std::size_t size = u32(o + 2);
        o += 6;
        std::size_t b = at, e = std::min(at + size, f.size());
        if (v2 && e - b > name.size() && std::memcmp(&f[b], name.c_str(), name.size() + 1) == 0) b += name.size() + 1;
        out[name] = std::vector<std::uint8_t>(f.begin() + static_cast<long>(b), f.begin() + static_cast<long>(e));
        at += size;
    }
    return out;
}

// Where the last standard block ends, by the Map: a file cut before it is
// damaged.
std::size_t StandardEnd(const std::vector<std::uint8_t>& f) {
    const bool v2 = f.size() > 4 && std::memcmp(f.data(), "Map", 4) == 0;
    std::size_t o = v2 ? 4 : 0;
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(f[at] | (f[at + 1] << 8)); };
    auto u32 = [&](std::size_t at) { return static_cast<std::size_t>(u16(at) | (u16(at + 2) << 16)); };
    std::size_t at = u32(o + 2), end = at;
    const unsigned count = u16(o + 6);
    o += 8;
    for (unsigned i = 1; i < count; ++i) {
        const std::string name(reinterpret_cast<const char*>(&f[o]));
        o += name.size() + 1;
        at += u32(o + 2);
        o += 6;
        if (kStandard.count(name)) end = at;
    }
    return end;
}

class SorFixtures : public ::testing::Test {
protected:
    void SetUp() override {
        // samples/ first: a file listed in both folders is read from there.
        for (const auto& dir : testsupport::SampleDirs())
            refs_.merge(LoadReferences(QString::fromStdString(dir.string())));
        // Every ".sor" present is listed, so none goes unchecked.
        for (const auto& file : testsupport::SampleTraces())
            EXPECT_TRUE(refs_.count(QString::fromStdString(file.filename().string())))
                << file << " is not listed in its folder's SOURCES.md";
        ASSERT_GE(refs_.size(), 20u) << "samples/ alone lists 20";
    }

    // Reads a sample through a short copy (record names hold 47 bytes).
    int Read(const QString& name, tftest::RegisteredSlot& slot) {
        const QString copy = tmp_.path() + "/t.sor";
        QFile::remove(copy);
        EXPECT_TRUE(refs_.count(name)) << name.toStdString();
        EXPECT_TRUE(QFile::copy(refs_[name].Path, copy));
        slot.Name(tmp_.path(), "t.sor");
        return tracefile::DataFileRead(slot.Rec());
    }

    QTemporaryDir tmp_;
    std::map<QString, RefFile> refs_;
};

TEST_F(SorFixtures, EveryFileReadsWithItsReferenceValues) {
    tftest::RegisteredSlot slot(0);
    for (const auto& [name, ref] : refs_) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(Read(name, slot), 0);
        const model::TraceRecord& r = slot.Rec();
        EXPECT_EQ(r.FileKind, tracefile::kKindSor);
        EXPECT_EQ(r.Wavelength, ref.Wavelength);
        EXPECT_EQ(r.PointCount, ref.Points);
        EXPECT_EQ(r.HasWaveData, 1);
        EXPECT_NEAR(r.IOR / 1e6, ref.Ior, 5e-6);
        const double mpp = r.Sampling.Segments[0].Interval * 0.015 / (r.IOR / 1e6);
        EXPECT_NEAR(mpp, ref.MetresPerPoint, 0.00051 * std::max(1.0, ref.MetresPerPoint));
        EXPECT_EQ(r.EventCount, std::max(ref.Events, 0));
        ASSERT_EQ(r.EventCount, static_cast<int>(ref.EventList.size()));
        for (int i = 0; i < r.EventCount; ++i) {
            SCOPED_TRACE(i + 1);
            const model::EventEntry& e = r.Events[i];
            const RefEvent& x = ref.EventList[static_cast<std::size_t>(i)];
            // The program shows distances from the zero offset.
            EXPECT_NEAR(tftest::PosToKm(e.Position[0] - r.ZeroOffset, r.IOR), x.Km, 0.00006);
            EXPECT_NEAR(e.SpliceLoss / 1000.0, x.LossDb, 0.0005);
            if (x.ReflDb == 0.0 || x.ReflDb < -2000000.0)
                EXPECT_EQ(e.ReturnLoss, kNoValue);
            else
                EXPECT_NEAR(-e.ReturnLoss / 1000.0, x.ReflDb, 0.0005);
            const bool end = x.Code[1] == 'E' || x.Code[1] == 'D';
            EXPECT_EQ(e.EventType == 4, end);
        }
        if (ref.Events >= 0 && ref.HasTotals) {
            // A stored total of 0 was not measured (each such file stores
            // 0 for its return loss too, or for the total's markers).
            if (ref.TotalLoss == 0.0)
                EXPECT_EQ(r.TotalLoss, kNoValue);
            else
                EXPECT_NEAR(r.TotalLoss / 1000.0, ref.TotalLoss, 0.0005);
            EXPECT_NEAR(r.TotalReturnLoss / 1000.0, ref.Orl, 0.0005);
            EXPECT_EQ(r.TORLFlag, ref.Orl != 0.0 ? 1 : 0);
        }
        tracefile::detail::SorExtras x{};
        ASSERT_TRUE(tracefile::detail::LoadExtras(r, x));
        const bool valid = ChecksumMatches(ref.Checksum);
        EXPECT_EQ(x.ChecksumState, valid ? tracefile::detail::kCksumValid : tracefile::detail::kCksumInvalid);
    }
}

// The stored events sit on the trace: every clear reflection the
// instrument reported (stronger than -65 dB) has its peak within a pulse
// after the event's position. This holds only when the points, the events
// and the zero offset share one axis (user offsets, acquisition offsets
// and the writer that cuts the lead-in).
TEST_F(SorFixtures, StoredReflectionsSitOnTheirPeaks) {
    tftest::RegisteredSlot slot(0);
    int checked = 0;
    for (const auto& [name, ref] : refs_) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(Read(name, slot), 0);
        const model::TraceRecord& r = slot.Rec();
        const model::SamplingSegment& s = r.Sampling.Segments[0];
        const double pulse = std::max(2.0, 10.0 * r.PulseWidth / s.Interval);  // points
        const int w = static_cast<int>(std::ceil(pulse));
        auto level = [&](int i) { return static_cast<int>(slot.Rows16()[i]); };
        for (int k = 0; k < r.EventCount; ++k) {
            const model::EventEntry& e = r.Events[k];
            const bool reflective = e.EventType == 1 || e.EventType == 2 || e.EventType == 4;
            if (!reflective || e.ReturnLoss == kNoValue || e.ReturnLoss <= 0 || e.ReturnLoss > 65000) continue;
            const int i = static_cast<int>(std::lround((e.Position[0] - s.FirstPos) / s.Interval));
            if (i < 3 * w || i + 2 * w >= r.PointCount) continue;
            std::vector<int> before;
            for (int j = i - 5 * w; j <= i - 2 * w; ++j)
                if (j >= 0) before.push_back(level(j));
            std::nth_element(before.begin(), before.begin() + static_cast<long>(before.size() / 2), before.end());
            int top = 0;
            for (int j = i - 2; j <= i + 2 * w; ++j) top = std::max(top, level(j));
            EXPECT_GT(top - before[before.size() / 2], 300) << "event " << k + 1;
            ++checked;
        }
    }
    // At least as many as the references list beyond the zero point (some
    // files add reflections at it, behind a lead-in).
    int listed = 0;
    for (const auto& [name, ref] : refs_)
        for (const RefEvent& x : ref.EventList) listed += x.Km > 0 && x.ReflDb < 0 && x.ReflDb > -65;
    EXPECT_GE(listed, 38);
    EXPECT_GE(checked, listed);
}

// Values beyond the event table, checked on files whose sources publish them.
TEST_F(SorFixtures, HeaderValuesAndLevels) {
    tftest::RegisteredSlot slot(0);
    ASSERT_EQ(Read("sid5432__demo_ab.sor", slot), 0);
    const model::TraceRecord& a = slot.Rec();
    EXPECT_EQ(model::ByteToStr(a.SupplierName), QStringLiteral("Hewlett Packard"));
    EXPECT_EQ(a.BackscatterRef, 81500);  // -81.5 dB
    EXPECT_EQ(a.PulseWidth, 1000);
    EXPECT_NEAR(tftest::PosToKm(a.AcqRange, a.IOR), 2944236e-10 * 299792458.0 / 1.4711 / 1000, 0.00001);
    // Highest and lowest levels: 65.535 and 15.829 dB below the top raw value.
    const auto [lo, hi] = std::minmax_element(slot.Rows16(), slot.Rows16() + a.PointCount);
    EXPECT_EQ(*lo, 0);  // 65.535 dB below the 65 dB top is clipped at 0
    EXPECT_EQ(*hi, 65000 - 15829);

    ASSERT_EQ(Read("JamesHarrison__example1-noyes-ofl280.sor", slot), 0);
    const model::TraceRecord& n = slot.Rec();
    EXPECT_EQ(n.Averages, 2704);
    EXPECT_EQ(n.AverageTime, 30);            // stored as 3000
    EXPECT_EQ(n.ActualWavelength, 1550000);  // stored in nm, not 0.1 nm
    EXPECT_EQ(n.PulseWidthCount, 1);
    EXPECT_EQ(n.PulseWidths[0].PulseWidth, 30);
    EXPECT_LT(n.StartPos, 0);  // the first points lie inside the instrument
    // 1569835674 = 2019-09-30 09:27:54 UTC
    EXPECT_EQ(n.DateTime[0], 30);
    EXPECT_EQ(n.DateTime[1], 9);
    EXPECT_EQ(n.DateTime[2], 2019);
    EXPECT_EQ(n.DateTime[4], 9);
    EXPECT_EQ(n.DateTime[5], 27);

    ASSERT_EQ(Read("mjuenema__example.sor", slot), 0);
    const model::TraceRecord& e = slot.Rec();
    // Last data point at 2501.388 m with -60.749 dB below the top raw value.
    EXPECT_NEAR(tftest::PosToKm(e.EndPos, e.IOR) * 1000, 2501.388, 0.05);
    EXPECT_EQ(slot.Rows16()[e.PointCount - 1], 65000 - 60749);

    ASSERT_EQ(Read("fabry44__example6-viavi-smartotdr-1310nm.sor", slot), 0);
    EXPECT_EQ(model::ByteToStr(slot.Rec().LanguageCode), QStringLiteral("FR"));
    EXPECT_EQ(slot.Rec().LandmarkCount, 0);  // LnkParams listed with size 0
}

// Every sample read, written as ".sor" and read again gives the same record
// and rows, and the rewritten file keeps the blocks it did not interpret.
TEST_F(SorFixtures, RoundTripKeepsRecordRowsAndUnknownBlocks) {
    tftest::RegisteredSlot first(0), second(1);
    for (const auto& [name, ref] : refs_) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(Read(name, first), 0);
        first.Name(tmp_.path(), "rt.sor");
        ASSERT_EQ(tracefile::DataFileWrite(first.Rec(), tracefile::kKindSor), 0);
        second.Name(tmp_.path(), "rt.sor");
        ASSERT_EQ(tracefile::DataFileRead(second.Rec()), 0);

        model::TraceRecord a = first.Rec(), b = second.Rec();
        // What may differ: the file the record came from, the checksum state
        // of that file, and the key of the kept blocks.
        std::memcpy(a.FileName, b.FileName, sizeof a.FileName);
        tracefile::detail::SorExtras xa{}, xb{};
        tracefile::detail::LoadExtras(a, xa);
        tracefile::detail::LoadExtras(b, xb);
        EXPECT_EQ(xb.ChecksumState, tracefile::detail::kCksumValid);
        xb.ChecksumState = xa.ChecksumState;
        xb.CarryNonce = xa.CarryNonce;
        xb.CarrySerial = xa.CarrySerial;
        xb.Revision = xa.Revision;
        tracefile::detail::StoreExtras(b, xb);
        EXPECT_TRUE(tftest::SameRecordBytes(a, b));
        EXPECT_EQ(std::memcmp(first.Rows16(), second.Rows16(), model::kPointRowLength * 2), 0);

        // Blocks that are not interpreted come back byte for byte.
        const auto orig = Blocks(tftest::ReadBytes(ref.Path));
        const auto copy = Blocks(tftest::ReadBytes(tmp_.path() + "/rt.sor"));
        for (const auto& [block, body] : orig) {
            if (kStandard.count(block)) continue;
            ASSERT_TRUE(copy.count(block)) << block;
            EXPECT_TRUE(copy.at(block) == body) << block;
        }
    }
}

// Files that store an acquisition range of 0 read with the range their
// points span (points times metres per point), as the instrument measured.
TEST_F(SorFixtures, StoredRangeOfZeroIsTakenFromThePoints) {
    if (testsupport::ExtraSamplesDir().empty()) GTEST_SKIP() << testsupport::kNoExtraSamples;
    const struct {
        const char* name;
        double km;
    } cases[] = {{"iloveghq__File_030.sor", 39173 * 4.0844e-3},
                 {"iloveghq__File_1550_50ns_2km_0009.sor", 1958 * 1.0211e-3}};
    tftest::RegisteredSlot slot(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Read(QString::fromLatin1(c.name), slot), 0);
        const model::TraceRecord& r = slot.Rec();
        EXPECT_NEAR(tftest::PosToKm(r.AcqRange, r.IOR), c.km, 0.01 * c.km);
        // Every point and event lies within the range.
        EXPECT_GE(r.AcqRange, r.EndPos);
        ASSERT_GT(r.EventCount, 0);
        EXPECT_LT(r.Events[r.EventCount - 1].Position[0], r.AcqRange);
    }
}

}  // namespace

// Copies of every sample cut at each 64th of its length: a cut that leaves a
// standard block short is refused; one inside trailing vendor blocks reads.
TEST_F(SorFixtures, CutFilesAreRefused) {
    tftest::RegisteredSlot slot(0);
    int refused = 0;
    for (const auto& [name, ref] : refs_) {
        SCOPED_TRACE(name.toStdString());
        const std::vector<std::uint8_t> whole = tftest::ReadBytes(ref.Path);
        const std::size_t end = StandardEnd(whole);
        ASSERT_LE(end, whole.size());
        for (std::size_t k = 1; k < 64; ++k) {
            const std::size_t cut = whole.size() * k / 64;
            SCOPED_TRACE(cut);
            tftest::WriteBytes(tmp_.path() + "/cut.sor", {whole.begin(), whole.begin() + static_cast<long>(cut)});
            slot.Name(tmp_.path(), "cut.sor");
            const int result = tracefile::DataFileRead(slot.Rec());
            EXPECT_EQ(result, cut < end ? tracefile::kErrNotReadable : 0);
            refused += result != 0;
        }
    }
    EXPECT_GT(refused, 0);
}

// Whole files whose Map or point count promises more than they hold.
TEST_F(SorFixtures, FilesPromisingMoreThanTheyHoldAreRefused) {
    tftest::RegisteredSlot slot(0);
    const std::vector<std::uint8_t> whole = tftest::ReadBytes(refs_.at("sid5432__M200_Sample_005_S13.sor").Path);
    // The size field of DataPts' Map entry and the point count at the head
    // of the block, found by walking the Map.
    const bool v2 = std::memcmp(whole.data(), "Map", 4) == 0;
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(whole[at] | (whole[at + 1] << 8)); };
    auto u32 = [&](std::size_t at) { return static_cast<std::size_t>(u16(at) | (u16(at + 2) << 16)); };
    std::size_t o = v2 ? 4 : 0, at = u32(o + 2), mapEntry = 0, points = 0;
    const unsigned count = u16(o + 6);
    o += 8;
    for (unsigned i = 1; i < count && mapEntry == 0; ++i) {
        const std::string name(reinterpret_cast<const char*>(&whole[o]));
        o += name.size() + 1;
        if (name == "DataPts") {
            mapEntry = o + 2;
            points = at + (v2 ? name.size() + 1 : 0);
        }
        at += u32(o + 2);
        o += 6;
    }
    ASSERT_GT(mapEntry, 0u);
    ASSERT_LT(points + 4, whole.size());

    const struct {
        const char* What;
        std::size_t At;
        std::uint32_t Value;
    } cases[] = {
        {"Map block past the end", mapEntry, 0x7FFFFFF0u},
        {"2147483647 points declared", points, 0x7FFFFFFFu},
        {"one point more than held", points, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::uint8_t> f = whole;
        std::uint32_t v = c.Value;
        if (v == 0)
            v = static_cast<std::uint32_t>(f[c.At] | f[c.At + 1] << 8 | f[c.At + 2] << 16 | f[c.At + 3] << 24) + 1;
        for (int i = 0; i < 4; ++i) f[c.At + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        tftest::WriteBytes(tmp_.path() + "/bad.sor", f);
        slot.Name(tmp_.path(), "bad.sor");
        EXPECT_EQ(tracefile::DataFileRead(slot.Rec()), tracefile::kErrNotReadable);
    }
}
