#include "testsupport/synthetic_samples.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "libs/tracefile/record_extras.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/synthetic_trace.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;
using model::kNoValue;

constexpr const char* kPairAB = "ql__pair_A_to_B_1550.sor";
constexpr const char* kPairBA = "ql__pair_B_to_A_1550.sor";
constexpr const char* kTwoWavelengths = "ql__two_wavelengths.dat";
constexpr const char* kNonReflectiveEnd = "ql__nonreflective_end_1310.sor";
constexpr const char* kDispersionSet = "ql__dispersion.cdm";
constexpr const char* kDispersionGroup = "ql__dispersion_four.dat";

// Text fields and the measurement time written into the header.
struct Header {
    const char* cable;
    const char* fibre;
    const char* from;
    const char* to;
    const char* comment;
    std::array<std::int16_t, 6> dateTime;  // day, month, year, seconds, hour, minute
};

void FillHeader(const Header& h, model::TraceRecord& r) {
    model::StrToByte(QStringLiteral("EN"), r.LanguageCode);
    model::StrToByte(QStringLiteral("BC"), r.DataFlag);
    model::StrToByte(QString::fromLatin1(h.cable), r.CableID);
    model::StrToByte(QString::fromLatin1(h.fibre), r.FiberID);
    model::StrToByte(QString::fromLatin1(h.from), r.OrgLocation);
    model::StrToByte(QString::fromLatin1(h.to), r.TermLocation);
    model::StrToByte(QString::fromLatin1(h.comment), r.Comment);
    model::StrToByte(QStringLiteral("QL518300C project"), r.SupplierName);
    model::StrToByte(QStringLiteral("make_samples"), r.MainframeID);
    model::StrToByte(QStringLiteral("1"), r.SoftwareRev);
    model::StrToByte(QStringLiteral("synthetic trace, not a measurement"), r.OtherInfo);
    std::copy(h.dateTime.begin(), h.dateTime.end(), r.DateTime);
    r.Averages = 16384;
    r.AverageTime = 30;
}

// The marker set an instrument stores with each event, in positions:
// X1..X2 the least-squares range of the fibre before it, X3..X4 the one
// after it, each clear of the pulse's transitions (and, before the event,
// of where the other end's reflection lands when the two directions are
// combined); V on the reflection, else between the event and X3.
void SetMarkers(model::EventEntry& e, std::int32_t prev, std::int32_t next, std::int32_t pulse, std::int32_t last) {
    const std::int32_t at = e.Position[0];
    const std::int32_t x2 = std::max(0, at - 2 * pulse);
    const std::int32_t x1 = std::min(x2, std::max(0, prev + 3 * pulse));
    const std::int32_t x3 = std::min(last, at + 3 * pulse);
    const std::int32_t x4 = std::max(x3, std::min(last, next - 2 * pulse));
    e.Position[1] = x1;
    e.Position[2] = x2;
    e.Position[3] = x3;
    e.Position[4] = x4;
    e.Position[5] = e.ReturnLoss != kNoValue ? std::min(last, at + pulse / 2) : (at + x3) / 2;
}

// The event table of the events the levels were built from, in order of
// distance, then the fibre end.
void FillEventTable(const SynthSpec& s, model::TraceRecord& r) {
    std::vector<SynthEvent> list = s.events;
    std::sort(list.begin(), list.end(), [](const SynthEvent& a, const SynthEvent& b) { return a.km < b.km; });
    list.push_back({s.fiberEndKm, 0.0, s.endReflectanceDb});
    std::int32_t prevPos = 0;
    double prevKm = 0.0;
    std::int64_t cum = 0;
    r.EventCount = static_cast<std::int16_t>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SynthEvent& x = list[i];
        const bool end = i + 1 == list.size();
        model::EventEntry& e = r.Events[i];
        e = {};
        const std::int32_t pos = KmToPosition(x.km, s.ior);
        e.EventNo = static_cast<std::int16_t>(i + 1);
        std::fill(std::begin(e.Position), std::end(e.Position), pos);
        e.SpliceLoss = end ? 0 : static_cast<std::int32_t>(std::lround(x.lossDb * 1000.0));
        e.ReturnLoss =
            x.reflectanceDb != 0.0 ? static_cast<std::int32_t>(std::lround(-x.reflectanceDb * 1000.0)) : kNoValue;
        e.EventType = end ? 4 : x.reflectanceDb != 0.0 ? 1 : x.lossDb < 0.0 ? 3 : 0;
        e.SectionLength = pos - prevPos;
        e.SectionLoss = static_cast<std::int32_t>(std::lround(s.attenDbPerKm * (x.km - prevKm) * 1000.0));
        e.CumLoss = static_cast<std::int32_t>(cum + e.SectionLoss);
        e.Height = e.SpliceError = e.AuxValue1 = e.AuxValue2 = kNoValue;
        cum = e.CumLoss + (end ? 0 : e.SpliceLoss);
        prevPos = pos;
        prevKm = x.km;
    }
    // A pulse of t ns spans 20 t positions of fibre.
    const std::int32_t pulse = std::max(20 * s.pulseNs, 2 * s.pointStep);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::int32_t prev = i > 0 ? r.Events[i - 1].Position[0] : 0;
        const std::int32_t next = i + 1 < list.size() ? r.Events[i + 1].Position[0] : r.EndPos;
        SetMarkers(r.Events[i], prev, next, pulse, r.EndPos);
    }
    r.FiberEndPos = r.Events[list.size() - 1].Position[0];
    r.TotalLoss = static_cast<std::int32_t>(cum);
    r.TORLFlag = 0;
    r.TotalReturnLoss = 0;
    r.FixedEvents = 1;
    r.CurEvent = 1;
    std::memcpy(r.Markers, r.Events[0].Position, sizeof r.Markers);
}

// One whole trace in the slot: levels, noise, header and events.
void MakeTrace(const SynthSpec& fibre, double floorDb, const Header& h, model::TraceSlot& slot) {
    SynthSpec levels = fibre;
    levels.noiseFloorDb = floorDb;
    levels.noiseSigmaDb = 0.0;
    BuildSyntheticTrace(levels, slot);
    AddReceiverNoise(slot, floorDb, fibre.seed);
    FillHeader(h, slot.Rec);
    FillEventTable(fibre, slot.Rec);
}

// Writes the slot's trace as `name` in the current folder. The record keeps
// no folder name: a ".dat" stores the whole record, and the folder written
// to must not end up in the file.
int Write(model::TraceSlot& slot, const char* name, int kind) {
    std::memset(slot.Rec.FileDir, 0, sizeof slot.Rec.FileDir);
    std::memset(slot.Rec.FileName, 0, sizeof slot.Rec.FileName);
    model::StrToByte(QString::fromLatin1(name), slot.Rec.FileName);
    return tracefile::DataFileWrite(slot.Rec, kind);
}

// A 12 km span measured from both ends at 1550 nm. At 5 km a splice of
// true loss 0.12 dB joins a fibre that backscatters more: a 0.08 dB gainer
// from A, a 0.32 dB loss from B. Two connectors, one fusion splice and an
// open connector at the far end (a Fresnel reflection) in either direction.
SynthSpec PairFibre(bool fromB) {
    constexpr double kLength = 12.0;
    SynthSpec s;
    s.ior = 1.4682;
    s.wavelength = 1550;
    s.pulseNs = 100;
    s.pointStep = 98;  // about 1 m
    s.pointCount = 15000;
    s.backscatterCoefDb = -81.0;
    s.startLevelDb = 40.0;
    s.attenDbPerKm = 0.19;
    s.fiberEndKm = kLength;
    s.endReflectanceDb = -14.5;
    s.seed = fromB ? 2002 : 1001;
    auto at = [&](double km) { return fromB ? kLength - km : km; };
    s.events = {
        {0.0, 0.0, -47.0},                     // front connector
        {at(2.5), 0.35, -52.0},                // connector
        {at(5.0), fromB ? 0.32 : -0.08, 0.0},  // splice between unlike fibres
        {at(8.2), 0.06, 0.0},                  // fusion splice
        {at(10.4), 0.28, -49.0},               // connector
    };
    return s;
}

// One 22 km fibre at 1310 and 1550 nm: the usual attenuations, and a bend
// at 7.5 km that costs far more at the longer wavelength.
SynthSpec TwoWavelengthFibre(bool at1550) {
    SynthSpec s;
    s.ior = at1550 ? 1.4682 : 1.4677;
    s.wavelength = at1550 ? 1550 : 1310;
    s.pulseNs = 300;
    s.pointStep = 392;  // about 4 m
    s.pointCount = 6500;
    s.backscatterCoefDb = at1550 ? -81.5 : -79.0;
    s.startLevelDb = 45.0;
    s.attenDbPerKm = at1550 ? 0.19 : 0.33;
    s.fiberEndKm = 22.0;
    s.endReflectanceDb = -16.0;
    s.seed = at1550 ? 4004 : 3003;
    s.events = {
        {0.0, 0.0, -46.0},                     // front connector
        {3.2, at1550 ? 0.07 : 0.08, 0.0},      // fusion splice
        {7.5, at1550 ? 0.62 : 0.05, 0.0},      // bend
        {11.0, 0.30, at1550 ? -50.0 : -52.0},  // connector
        {14.6, at1550 ? 0.09 : 0.10, 0.0},     // fusion splice
    };
    return s;
}

// A 7 km fibre at 1310 nm broken at its end: the backscatter falls into
// the noise with no reflection.
SynthSpec BrokenFibre() {
    SynthSpec s;
    s.ior = 1.4677;
    s.wavelength = 1310;
    s.pulseNs = 30;
    s.pointStep = 49;  // about 0.5 m
    s.pointCount = 16000;
    s.backscatterCoefDb = -79.0;
    s.startLevelDb = 38.0;
    s.attenDbPerKm = 0.34;
    s.fiberEndKm = 7.0;
    s.endReflectanceDb = 0.0;
    s.seed = 5005;
    s.events = {
        {0.0, 0.0, -45.0},   // front connector
        {1.5, 0.25, -55.0},  // connector
        {3.8, 0.15, 0.0},    // fusion splice
    };
    return s;
}

// One 50 km standard fibre at one of the dispersion set's wavelengths.
SynthSpec DispersionFibre(int wavelength, int member) {
    SynthSpec s;
    s.ior = 1.4682;
    s.wavelength = wavelength;
    s.pulseNs = 1000;
    s.pointStep = 784;  // about 8 m
    s.pointCount = 7000;
    s.backscatterCoefDb = wavelength < 1400 ? -79.0 : -81.5;
    s.startLevelDb = 45.0;
    s.attenDbPerKm = wavelength < 1400 ? 0.33 : 0.20;
    s.fiberEndKm = 50.0;
    s.endReflectanceDb = -16.0;
    s.seed = 6006 + member;
    s.events = {
        {0.0, 0.0, -46.0},   // front connector
        {18.0, 0.08, 0.0},   // fusion splice
        {33.0, 0.30, -50.0}  // connector
    };
    return s;
}

// The four members of a dispersion set in slots 0..3: a 50 km standard
// fibre whose group delay follows b*wl^2 + c*wl^-2 ps/km with zero
// dispersion at 1310 nm and slope 0.092 ps/(nm^2 km) there; each member's
// fibre-end marker lies where that delay puts it (1550 nm the reference).
int WriteDispersionSamples() {
    tracestore::d_ini_commem();
    std::unique_ptr<model::TraceSlot> members[4];
    const int wavelengths[4] = {1310, 1383, 1490, 1550};
    const double b = 0.092 / 8.0;
    const double c = b * std::pow(1310.0, 4);
    auto delay = [&](double wl) { return b * wl * wl + c / (wl * wl); };
    constexpr double kLengthKm = 50.0;
    for (int i = 0; i < 4; ++i) {
        members[i] = std::make_unique<model::TraceSlot>();
        model::TraceSlot& t = *members[i];
        tracestore::d_SetAddr5183(i, &t.Rec, t.Data16.data(), t.Data32.data());
        MakeTrace(DispersionFibre(wavelengths[i], i), 24.0,
                  {"SAMPLE-50K",
                   "F21",
                   "Exchange",
                   "Exchange (loop)",
                   "Dispersion set, four wavelengths",
                   {12, 6, 2024, 0, 11, static_cast<std::int16_t>(2 * i)}},
                  t);
        model::TraceRecord& r = t.Rec;
        r.DispOn = 1;
        const double refPositions = kLengthKm * 1e5 * (r.IOR / 1000000.0) / 1.5;
        const double ps = (delay(wavelengths[i]) - delay(1550.0)) * kLengthKm;
        r.Markers[0] =
            r.ZeroOffset + static_cast<std::int32_t>(std::lround(refPositions + ps * 1e-12 * 29979245800.0 / 1.5));
        std::memset(r.FileDir, 0, sizeof r.FileDir);
        std::memset(r.FileName, 0, sizeof r.FileName);
        model::StrToByte(QString::fromLatin1(kDispersionGroup), r.FileName);
    }
    members[0]->Rec.CDMarker = 1550.0;
    members[0]->Rec.CDCurSlot = 0;
    const std::uint8_t flags[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    int result = tracefile::DataFileWriteM(tracefile::kKindDispersionMember, 1, flags);
    if (result == 0) {
        std::memset(members[0]->Rec.FileName, 0, sizeof members[0]->Rec.FileName);
        model::StrToByte(QString::fromLatin1(kDispersionSet), members[0]->Rec.FileName);
        model::CDData settings;
        settings.AproxFormula = 0;
        settings.RefWave = 3;
        result = tracefile::DataFileWriteCDM(4, settings);
    }
    tracestore::d_ini_commem();
    return result;
}

// Slots 0 and 1 registered for the generator and emptied again when done.
struct Slots {
    Slots() {
        tracestore::d_ini_commem();
        for (int i = 0; i < 2; ++i)
            tracestore::d_SetAddr5183(i, &slot[i]->Rec, slot[i]->Data16.data(), slot[i]->Data32.data());
    }
    ~Slots() { tracestore::d_ini_commem(); }
    std::unique_ptr<model::TraceSlot> slot[2] = {std::make_unique<model::TraceSlot>(),
                                                 std::make_unique<model::TraceSlot>()};
};

// Works in `folder` for the life of the object (see Write).
struct InFolder {
    explicit InFolder(const fs::path& folder) : saved(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() {
        std::error_code ec;
        fs::current_path(saved, ec);
    }
    fs::path saved;
};

int WriteAll() {
    Slots s;
    model::TraceSlot& a = *s.slot[0];
    model::TraceSlot& b = *s.slot[1];
    constexpr double kPairFloor = 26.0;
    MakeTrace(PairFibre(false), kPairFloor,
              {"SAMPLE-12K", "F07", "Site A", "Site B", "Both-ends pair, measured from A", {14, 5, 2024, 0, 10, 30}},
              a);
    if (const int e = Write(a, kPairAB, tracefile::kKindSor)) return e;
    MakeTrace(PairFibre(true), kPairFloor,
              {"SAMPLE-12K", "F07", "Site B", "Site A", "Both-ends pair, measured from B", {14, 5, 2024, 0, 14, 5}}, b);
    if (const int e = Write(b, kPairBA, tracefile::kKindSor)) return e;

    // The ".dat" holds the traces as the program holds them after reading
    // each wavelength's ".sor": written, read back, then saved together.
    // The key of the blocks kept from a read names memory of this run only.
    constexpr double kDatFloor = 25.0;
    const char* singles[2] = {"ql__single_1310.sor", "ql__single_1550.sor"};
    for (int i = 0; i < 2; ++i) {
        model::TraceSlot& t = *s.slot[i];
        MakeTrace(TwoWavelengthFibre(i == 1), kDatFloor,
                  {"SAMPLE-22K",
                   "F12",
                   "Exchange",
                   "Cabinet 4",
                   "Two wavelengths of one fibre",
                   {3, 9, 2024, 0, 9, static_cast<std::int16_t>(15 + 2 * i)}},
                  t);
        if (const int e = Write(t, singles[i], tracefile::kKindSor)) return e;
        if (const int e = tracefile::DataFileRead(t.Rec)) return e;
        fs::remove(singles[i]);
        tracefile::detail::SorExtras x{};
        if (tracefile::detail::LoadExtras(t.Rec, x)) {
            x.CarryNonce = 0;
            x.CarrySerial = 0;
            tracefile::detail::StoreExtras(t.Rec, x);
        }
    }
    for (auto& t : s.slot) {
        std::memset(t->Rec.FileName, 0, sizeof t->Rec.FileName);
        model::StrToByte(QString::fromLatin1(kTwoWavelengths), t->Rec.FileName);
    }
    const std::uint8_t flags[8] = {1, 1, 0, 0, 0, 0, 0, 0};
    if (const int e = tracefile::DataFileWriteM(tracefile::kKindDat, 1, flags)) return e;

    MakeTrace(
        BrokenFibre(), 22.0,
        {"SAMPLE-7K", "F02", "Depot", "Break", "Fibre broken at its end: no reflection", {21, 11, 2024, 0, 16, 45}}, a);
    return Write(a, kNonReflectiveEnd, tracefile::kKindSor);
}

}  // namespace

const std::vector<std::string>& SyntheticSampleNames() {
    static const std::vector<std::string> names = {kPairAB,           kPairBA,        kTwoWavelengths,
                                                   kNonReflectiveEnd, kDispersionSet, kDispersionGroup};
    return names;
}

int WriteSyntheticSamples(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return tracefile::kErrNoDir;
    InFolder here(folder);
    if (const int e = WriteAll()) return e;
    return WriteDispersionSamples();
}

}  // namespace testsupport
