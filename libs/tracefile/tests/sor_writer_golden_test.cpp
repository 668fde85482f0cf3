// The ".sor" writer's bytes for records built field by field, compared with
// files it wrote before (tests/data/written_*.sor): any change of the bytes
// written shows here. Set QL_REWRITE_GOLDEN=1 to write the files anew after
// an intended change of the format.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "model/text_fields.h"
#include "libs/tracefile/carry_store.h"
#include "libs/tracestore/tracestore.h"
#include "libs/tracefile/record_extras.h"
#include "libs/tracefile/sor_writer.h"
#include "test_support.h"

namespace {

using model::kNoValue;
using model::TraceRecord;
namespace tfd = tracefile::detail;

// A record and its levels as the writer receives them.
struct Input {
    // A new Input holds an emptied record with no total loss and a full row of zero levels. Each
    // builder changes only what its case needs, so a field it leaves alone reaches the writer in
    // this starting state.
    std::unique_ptr<TraceRecord> Rec = std::make_unique<TraceRecord>();
    std::vector<std::uint16_t> Rows = std::vector<std::uint16_t>(model::kPointRowLength, 0);
    Input() {
        model::EmptyRecord(*Rec);
        Rec->TotalLoss = kNoValue;
    }
};

// The length is that of the target field and must match it, since a bare char pointer carries no
// size. Callers pass it by hand: 60 for a place name, 2 for a landmark code.
void Text(const char* s, char* field, int len) { model::StrToByte(QString::fromUtf8(s), field, len); }

// Header, texts, date and thresholds shared by the records below.
void FillHeader(TraceRecord& r) {
    // Nearly every text differs from the others, so a field written in the wrong place changes the
    // bytes. The builders call this first and then override single values, so a call after their
    // own settings would undo them.
    Text("EN", r.LanguageCode, 4);
    Text("BC", r.DataFlag, 4);
    Text("Ann", r.Operator, 60);
    Text("North", r.OrgLocation, 60);
    Text("South", r.TermLocation, 60);
    Text("C-12", r.CableID, 64);
    Text("F-3", r.FiberID, 64);
    Text("code", r.CableCode, 64);
    Text("first line", r.Comment, 60);
    // Comment holds two lines of 60 bytes in one array, and the second starts at byte 60.
    Text("second line", r.Comment + 60, 60);
    Text("Maker", r.SupplierName, 32);
    Text("MF-1", r.MainframeID, 20);
    Text("SN-1", r.MainframeSN, 20);
    Text("MOD-2", r.ModuleID, 20);
    Text("SN-2", r.ModuleSN, 20);
    Text("1.2.3", r.SoftwareRev, 20);
    Text("other", r.OtherInfo, 120);
    // The entry at index 2 is the year, which MadeByTheProgram later replaces alone. The copy is
    // byte for byte, so these must stay six 16-bit values.
    const std::int16_t when[6] = {14, 3, 2021, 42, 16, 5};
    std::memcpy(r.DateTime, when, sizeof when);
    r.Wavelength = 1550;
    r.ActualWavelength = 1551000;
    r.IOR = 1468200;
    r.BackscatterRef = 81000;
    r.BackscatterCoef = 80870;
    r.Averages = 4096;
    r.AverageTime = 180;
    r.NoiseFloor = 21000;
    r.NoiseFloorScale = 1000;
    r.PowerOffset = 5;
    r.SpliceThreshold = 50;
    r.ReflThreshold = 60000;
    r.EndThreshold = 3000;
    r.SingleModeFiber = 1;
}

// Fills the event at index i and numbers it i + 1. LandmarkNo is not touched here, so the builders
// set it after this call.
void Event(TraceRecord& r, int i, std::int16_t type, std::int32_t pos, std::int32_t loss, std::int32_t returnLoss,
           std::int32_t sectionLength, std::int32_t sectionLoss, const char* comment) {
    model::EventEntry& e = r.Events[i];
    e.EventNo = static_cast<std::int16_t>(i + 1);
    e.EventType = type;
    // Six different positions, 37 apart, keep a mix-up among them visible: an event at 2000 gets
    // 2000, 2037, 2074 and so on up to 2185.
    for (int k = 0; k < 6; ++k) e.Position[k] = pos + 37 * k;
    e.SpliceLoss = loss;
    e.ReturnLoss = returnLoss;
    e.SectionLength = sectionLength;
    e.SectionLoss = sectionLoss;
    Text(comment, e.Comment, 62);
}

// The number is given apart from the index i, so the two can differ, as with number 12 at index 1.
// The event argument counts from 1, like EventNo.
void Landmark(TraceRecord& r, int i, std::int16_t number, const char* code, std::int32_t pos, std::int16_t event) {
    model::LandmarkEntry& l = r.Landmarks[i];
    l.LandmarkNo = number;
    Text(code, l.Code, 2);
    l.Position = pos;
    l.EventNo = event;
    l.Longitude = 1234567;
    l.Latitude = -7654321;
    l.CorrFactor = 101;
    // The sheath marks depend on the index, so two landmarks never share them: 1000 and 2000 for
    // the first, 1001 and 2001 for the second.
    l.SheathIn = 1000 + i;
    l.SheathOut = 2000 + i;
    Text("ft", l.SheathUnit, 4);
    l.MFD = 104;
    Text("manhole", l.Comment, 60);
}

// A trace read from a file: its values the record cannot hold, three
// sampling segments, a vendor block that cuts the lead-in, events with their
// stored codes, landmarks, and a zero offset moved since the read.
void CarriedFromAFile(Input& in) {
    TraceRecord& r = *in.Rec;
    FillHeader(r);
    r.AcqRange = 300000;
    r.FrontPanelOffset = 150;
    r.ZeroOffset = 900;
    r.StartPos = -200;
    r.PulseWidth = 10;
    r.PulseWidthCount = 3;
    const std::int32_t pulses[3] = {10, 30, 100};
    const double intervals[3] = {20.0, 40.0, 100.0};
    std::int32_t first = 0;
    double pos = r.StartPos;
    r.Sampling.SegmentCount = 3;
    // Each segment starts one interval of its own after the last point of the one before. The
    // first has 6 points from -200 to -100, the second 8 from -80 to 200, the third 10 from 240 to
    // 1140. Point indexes run on without a gap: 0 to 5, 6 to 13, 14 to 23.
    for (int i = 0; i < 3; ++i) {
        const std::int32_t n = 6 + 2 * i;
        const std::int32_t firstPos = static_cast<std::int32_t>(pos);
        const std::int32_t lastPos = static_cast<std::int32_t>(pos + (n - 1) * intervals[i]);
        r.Sampling.Segments[i] = {intervals[i], first, first + n - 1, firstPos, lastPos};
        r.PulseWidths[i] = {pulses[i], static_cast<std::int32_t>(intervals[i]), n};
        pos = lastPos + intervals[i];
        first += n;
    }
    // The running index has become the total, 6 + 8 + 10 = 24 points. The level loop below depends
    // on it, so it must be set first.
    r.PointCount = first;
    r.EndPos = r.Sampling.Segments[2].LastPos;
    r.PointStep = 20;
    r.HasWaveData = 1;
    for (int i = 0; i < r.PointCount; ++i)
        in.Rows[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(60000 - 731 * i);

    r.EventCount = 4;
    Event(r, 0, 1, 2000, 300, 45000, 2000, 1, "connector");
    Event(r, 1, 0, 5000, 120, kNoValue, 3000, 150, "");
    Event(r, 2, 2, 7000, -80, 52000, 2000, 90, "joint");
    Event(r, 3, 4, 9000, kNoValue, 14000, 2000, kNoValue, "end");
    // Stored code, technique and lead-in attenuation of the events as read.
    const tfd::EventExtras stored[4] = {
        {{'1', 'M'}, {'L', 'S'}, 210, 1},
        {{'0', 'F'}, {'2', 'P'}, 199, 1},
        {{'2', 'A'}, {0, 0}, 0, 0},
        {{'1', 'D'}, {'L', 'S'}, 0, 1},
    };
    for (int i = 0; i < 4; ++i) tfd::StoreEventExtras(r.Events[i], stored[i]);
    // An event names its landmark by place in the table, counted from 1, not by the landmark's own
    // number. Here 2 means the landmark at index 1, whose number is 12, and that one points back
    // to event 3.
    r.Events[2].LandmarkNo = 2;
    r.Events[3].LandmarkNo = 1;
    r.TotalLoss = 1800;
    r.TORLFlag = 1;
    r.TotalReturnLoss = 31500;
    r.LandmarkCount = 2;
    Landmark(r, 0, 1, "MH", 9000, 4);
    Landmark(r, 1, 12, "SP", 7000, 3);

    tfd::SorExtras x{};
    std::memcpy(x.Magic, tfd::kExtrasMagic, 4);
    // The extras take only the nonce and serial of the returned key; the two blocks themselves are
    // handed to the carry store.
    const tfd::CarryKey key = tfd::KeepBlocks(tracestore::kMaxSlotNumber,
                                              {{"ExfoNewVendorBlock", 210, {1, 2, 3, 4, 5}}, {"Other", 100, {9, 8}}});
    x.CarryNonce = key.Nonce;
    x.CarrySerial = key.Serial;
    x.Revision = 200;
    x.FiberType = 657;
    // Two characters are copied without a terminator.
    std::memcpy(x.DistUnits, "mi", 2);
    std::memcpy(x.TraceType, "RT", 2);
    x.UserOffset = 0;  // differs from the offset written: its distance is computed again
    x.UserOffsetDist = 77;
    x.AcqOffsetDist = -11;
    x.AcqRangeDist = 22222;
    const std::int32_t window[4] = {1, -2, 3, -4};
    std::memcpy(x.Window, window, sizeof window);
    x.LossMarker[0] = 100;
    x.LossMarker[1] = 8000;
    x.OrlMarker[0] = -50;
    x.OrlMarker[1] = 9000;
    x.AvgTimeRaw = 180;
    // The values marked as read equal those now in the record, so these two count as unchanged
    // since the read, unlike the zero offset. The raw wavelength 1551 goes with 1551000 in the
    // record, a thousand times finer.
    x.AvgTimeRead = r.AverageTime;
    x.ActualWlRaw = 1551;
    x.ActualWlRead = r.ActualWavelength;
    x.ZeroTime = 500;
    // Stored last, when x is complete and the record values it was filled from are set.
    tfd::StoreExtras(r, x);
}

// A trace the program made: no values from a file, a sampling table that
// does not match the point count (one segment is written), events whose
// attenuation comes from their sections, and the analysis state.
void MadeByTheProgram(Input& in) {
    TraceRecord& r = *in.Rec;
    FillHeader(r);
    r.SingleModeFiber = 0;
    r.DateTime[2] = 1960;  // before 1970: no time stamp
    r.AcqRange = 100000;
    r.ZeroOffset = 0;
    r.StartPos = 0;
    r.PointStep = 98;
    r.PulseWidth = 100;
    r.PulseWidthCount = 1;
    r.PointCount = 30;
    r.EndPos = 29 * 98;
    r.HasWaveData = 1;
    r.Sampling.SegmentCount = 1;
    // The table covers indexes 0 to 40, which is 41 points, while PointCount is 30. EndPos follows
    // the point count: 29 steps of 98 give 2842.
    r.Sampling.Segments[0] = {98.0, 0, 40, 0, 40 * 98};
    for (int i = 0; i < r.PointCount; ++i)
        in.Rows[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(20000 + 97 * i);
    r.EventCount = 2;
    Event(r, 0, 0, 1500, 200, kNoValue, 1500, 40, "splice");
    Event(r, 1, 4, 2800, 0, 15000, 1300, 30, "");
    // Place 1 in the landmark table, although that landmark carries the number 9999.
    r.Events[1].LandmarkNo = 1;
    r.LandmarkCount = 1;
    Landmark(r, 0, 9999, "EN", 2800, 2);
    model::StrToByte(QStringLiteral("Span 7"), r.Title);
    r.AnalysisMode = 2;
    r.MarkerMode = 1;
    r.CurEvent = 2;
    r.HScale = 25000;
    r.VScale = 2500;
    r.ViewStart = 12345;
    r.SavedAnalysis = 7;
}

// One golden file, the builder of its record, and whether the writer is given the analysis state
// and the levels.
struct Case {
    const char* File;
    void (*Build)(Input&);
    bool WithState;
    bool WithLevels;
};

TEST(SorWriterGolden, BytesAsWrittenBefore) {
    const Case cases[] = {
        {"written_carried.sor", CarriedFromAFile, false, true},
        {"written_with_state.sor", MadeByTheProgram, true, true},
        {"written_empty.sor", [](Input&) {}, false, false},
    };
    const QDir data(QStringLiteral(QL_TEST_DATA_DIR));
    // Only the value 1 turns rewriting on; an unset or non-numeric variable reads as 0.
    const bool rewrite = qEnvironmentVariableIntValue("QL_REWRITE_GOLDEN") == 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        // A fresh Input for each case keeps values of one builder out of the next. The empty case
        // leaves it as constructed.
        Input in;
        c.Build(in);
        // The level pointer carries no length, and a null one stands for a record written without
        // levels.
        const std::vector<std::uint8_t> got =
            tfd::WriteSor(*in.Rec, c.WithLevels ? in.Rows.data() : nullptr, c.WithState);
        const QString path = data.filePath(QString::fromLatin1(c.File));
        // The file is read back right after it is written, so a rewriting run compares the bytes
        // with themselves. Only a later run without the variable tests the writer against the
        // stored files.
        if (rewrite) tftest::WriteBytes(path, got);
        const std::vector<std::uint8_t> want = tftest::ReadBytes(path);
        // A missing or empty file ends the whole test here, so later cases do not run. The checks
        // below let the loop go on to the next file.
        ASSERT_FALSE(want.empty()) << "missing " << path.toStdString();
        EXPECT_EQ(got.size(), want.size());
        // Both ends are passed, so the search stops at the shorter range. If one output is merely
        // the start of the other, only one iterator reaches its end, the check fails, and the
        // reported byte is the shorter length.
        const auto diff = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
        EXPECT_TRUE(diff.first == got.end() && diff.second == want.end())
            << "first difference at byte " << (diff.first - got.begin());
    }
}

}  // namespace
