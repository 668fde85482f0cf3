// Event Table report data: the trace block, the rows with their type texts,
// loss per distance and T.Loss, the headings and the paired header.
#include <cstring>
#include <memory>

#include "libs/analysis/analysis.h"
#include "model/units.h"
#include "platform/strings.h"
#include "report/core/tests/report_fixture.h"
#include "report/core/tests/trace_builders.h"
#include "view/core/total_loss.h"

namespace {

using report::kNoValueD;
using report_testing::Ev;
using report_testing::Pos;
using report_testing::ReportTest;
using report_testing::SetTrace;

// Fixture for the event table tests, set to distance unit 0, which is kilometres. SetUnitFormat
// follows the change of DistUnit here and again in the mile test, so that the unit format agrees
// with the unit.
class EventTableTest : public ReportTest {
protected:
    EventTableTest() {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
    }
    // Text n in the current language: the language offset is added to the number, so a change of
    // LangOffset in a test changes the text returned here too.
    QString Res(int n) const { return platform::LoadResString(static_cast<int>(ws->LangOffset) + n); }
};

TEST_F(EventTableTest, TypeTextAndCodeForEveryTypeAndFlag) {
    struct Case {
        std::int16_t type, ghost, group;
        const char* text;
        std::int16_t code;
    };
    // The group flag wins over the ghost flag, and both win over the type. Types 0 and 3 share
    // text and code, while types 1 and 2 share the text but have codes 4 and 5. An unknown type
    // gives an empty text and code 0.
    const Case cases[] = {
        {1, 1, 1, "Group", 1},   {0, 1, 0, "Ghost", 2},   {0, 0, 0, "Connect", 3},
        {3, 0, 0, "Connect", 3}, {1, 0, 0, "Reflect", 4}, {2, 0, 0, "Reflect", 5},
        {4, 0, 0, "End", 6},     {5, 0, 0, "", 0},        {-1, 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        model::EventEntry e{};
        e.EventType = c.type;
        e.GhostFlag = c.ghost;
        e.GroupFlag = c.group;
        EXPECT_EQ(state->GetEventTypeName(e), QString::fromLatin1(c.text)) << c.type;
        EXPECT_EQ(report::GetEventTypeCode(e), c.code) << c.type;
    }
    // The Japanese texts are their own.
    ws->LangOffset = platform::kLangJapanese;
    model::EventEntry e{};
    e.EventType = 4;
    EXPECT_EQ(state->GetEventTypeName(e), platform::LoadResString(10000 + 6715));
    // The comparison above would also hold if both numbers gave the English text, so that is ruled
    // out here.
    EXPECT_NE(state->GetEventTypeName(e), QStringLiteral("End"));
}

// Loss per distance: 1 km sections of an IOR of 1.5 in km and in mi.
TEST_F(EventTableTest, LossPerDistanceLimitsAndMissingSections) {
    model::TraceRecord& r = ws->WaveRec(2);
    SetTrace(r, {{0.0}, {1.0}});
    // The index is stored times 1000000, so this is 1.5.
    r.IOR = 1500000;
    const std::int32_t kmLength = 100000;  // 1 km at IOR 1.5
    struct Case {
        std::int32_t length, loss;
        double before;
        std::int16_t valid;
        double after;
    };
    // Losses are in thousandths of a dB: 350 over 1 km is 0.35 dB/km. A result of 100 is kept, but
    // 100.001 and -150 become the no-value while still marked valid. A section without length or
    // loss is marked 0 and the row keeps what it held, yet the limit is applied to that as well:
    // 5.0 stays and 150.0 turns into the no-value.
    const Case cases[] = {
        {kmLength, 100000, 0.0, -1, 100.0},
        {kmLength, 100001, 0.0, -1, kNoValueD},
        {kmLength, -150000, 0.0, -1, kNoValueD},
        {kmLength, 350, 0.0, -1, 0.35},
        {0, 350, 5.0, 0, 5.0},
        {0, 350, 150.0, 0, kNoValueD},
        {model::kNoValue, 350, -7.0, 0, -7.0},
        {kmLength, model::kNoValue, 2.0, 0, 2.0},
    };
    for (const Case& c : cases) {
        r.Events[1].SectionLength = c.length;
        r.Events[1].SectionLoss = c.loss;
        report::EventTableRow row;
        // The earlier content is part of the test, since a missing section does not overwrite it.
        row.LossPerDist = c.before;
        state->GetEventTableRow(2, 1, row);
        EXPECT_EQ(row.LossPerDistValid, c.valid) << c.length << " " << c.loss;
        if (c.after == kNoValueD) {
            EXPECT_EQ(row.LossPerDist, kNoValueD) << c.loss;
        } else {
            EXPECT_NEAR(row.LossPerDist, c.after, 1e-9) << c.loss;
        }
        // The calculation itself reports the no-value for a missing section; it is
        // GetEventTableRow that keeps the row's old number instead.
        if (c.valid == 0) {
            EXPECT_EQ(state->CalcLossPerDistance(2, r.Events[1]), kNoValueD);
        }
    }
    // In miles the base unit is the mile.
    ws->Units.DistUnit = 4;
    model::SetUnitFormat(*ws);
    r.Events[1].SectionLength = kmLength;
    r.Events[1].SectionLoss = 1000;
    // 1 dB over 1 km, which is 0.621371 mi, gives 1.609344 dB/mi.
    EXPECT_NEAR(state->CalcLossPerDistance(2, r.Events[1]), 1.609344, 1e-6);
}

TEST_F(EventTableTest, RowsFollowTheirTraceAndTheZeroOffset) {
    model::TraceRecord& r = ws->WaveRec(5);
    // Each event gives position, type, splice loss and return loss, with trailing values left out
    // where they do not matter.
    SetTrace(r, {{0.0, 0, 0.2, 40.0}, {0.5, 0, 0.3}, {2.0, 1, 0.4, 45.0}, {4.0, 4, 1.5, 14.0}});
    r.ZeroOffset = Pos(0.5);
    // Differs from the return loss of 45.0, so RLValue shows which of the two fields it was read
    // from.
    r.Events[2].Height = 31500;
    report::EventTableRow row;
    state->GetEventTableRow(5, 0, row);
    // Flags are 0 for no and -1 for yes. This event at 0.0 lies before the zero offset at 0.5.
    EXPECT_EQ(row.AfterStart, 0);
    // Exactly at the zero offset counts as after the start.
    state->GetEventTableRow(5, 1, row);
    EXPECT_EQ(row.AfterStart, -1);
    EXPECT_NEAR(row.Position, 0.0, 1e-12);
    state->GetEventTableRow(5, 2, row);
    // The wave number starts again at slot 4, so slot 5 is wave 2, as slot 1 is. The event number
    // is the index plus one.
    EXPECT_EQ(row.WaveNo, 2);
    EXPECT_EQ(row.EventNo, 3);
    // The raw position keeps the stored value, while Position is measured from the zero offset:
    // 2.0 - 0.5 = 1.5.
    EXPECT_EQ(row.RawPosition, Pos(2.0));
    EXPECT_NEAR(row.Position, 1.5, 1e-3);
    EXPECT_EQ(row.TypeName, QStringLiteral("Reflect"));
    EXPECT_EQ(row.TypeCode, 4);
    EXPECT_EQ(row.RLKind, 1);
    EXPECT_DOUBLE_EQ(row.RLValue, 45.0);
    // An end event keeps its stored splice loss.
    state->GetEventTableRow(5, 3, row);
    EXPECT_DOUBLE_EQ(row.SpliceLoss, 1.5);
    EXPECT_EQ(row.TypeCode, 6);
    // Reflectance: the height, and the heading's second line 6750.
    report::EventTableHeadings h;
    state->GetEventTableHeadings(5, h);
    EXPECT_EQ(h[11], Res(6745));
    // Measuring method 1 switches the same event from return loss (kind 1) to height (kind 2), and
    // the heading has to follow, or the column would name the wrong quantity.
    r.MeasMethod = 1;
    state->GetEventTableRow(5, 2, row);
    EXPECT_EQ(row.RLKind, 2);
    EXPECT_DOUBLE_EQ(row.RLValue, 31.5);
    state->GetEventTableHeadings(5, h);
    EXPECT_EQ(h[11], Res(6750));
    EXPECT_EQ(h[0], QStringLiteral("Event"));
    EXPECT_EQ(h[1], QStringLiteral("No."));
    EXPECT_EQ(h[4], QStringLiteral("km"));
    EXPECT_EQ(h[13], QStringLiteral("dB/km"));
    EXPECT_EQ(h[17], QStringLiteral("(dB)"));
    // A stored no-value stays the no-value.
    r.Events[2].Height = model::kNoValue;
    // Height is the field cleared above because the method is still 1. The no-value must be
    // recognised before the division by 1000, or the row would show a scaled number as if it had
    // been measured.
    r.Events[2].SpliceLoss = model::kNoValue;
    state->GetEventTableRow(5, 2, row);
    EXPECT_EQ(row.RLValue, kNoValueD);
    EXPECT_EQ(row.SpliceLoss, kNoValueD);
}

// T.Loss of an analysed trace whose fibre start lies beyond its first
// event: the report trace's own shown events count, for each start rule.
TEST_F(EventTableTest, TLossIsTheTraceOwnRuleForEachStart) {
    testsupport::SynthSpec spec;
    spec.pulseShaped = true;
    spec.startLevelDb = 40.0;
    spec.noiseFloorDb = 10.0;
    spec.events = {{0.0, 0.0, -45.0}, {1.5, 0.3, -50.0}, {4.0, 0.2, 0.0}, {6.5, 0.4, -45.0}};
    model::TraceSlot& t = ws->Wave(1);
    testsupport::BuildSyntheticTrace(spec, t);
    // The analysis is called with a slot number and not with the data, so the addresses of the
    // record and its sample arrays are registered first. The registration is reset before and
    // after the run, and the record's events are read directly from then on.
    tracestore::d_ini_commem();
    tracestore::d_SetAddr5183(1, &t.Rec, t.Data16.data(), t.Data32.data());
    ASSERT_EQ(analysis::a_ReSearchExec(1, {1, 1}), analysis::kOk);
    tracestore::d_ini_commem();
    model::TraceRecord& r = t.Rec;
    // The lines below use Events[1] and the events after it, so a run that found fewer events must
    // stop the test here.
    ASSERT_GE(r.EventCount, 4);
    // Moves the fibre start to the second event, so the events that count no longer begin at index
    // 0.
    r.ZeroOffset = r.Events[1].Position[0];
    for (std::int16_t start = 0; start <= 2; ++start) {
        for (std::int16_t conn : {0, 3}) {
            // Both settings are written before the row is fetched, which gives six combinations,
            // each tried for every event of the trace.
            settings.IniData.TLossStart = start;
            settings.IniData.TLossConnection = conn;
            for (int i = 0; i < r.EventCount; ++i) {
                report::EventTableRow row;
                state->GetEventTableRow(1, i, row);
                // The expected value comes from the view's own calculation with the same start
                // rule and connection setting. Event 2 is the first one beyond the fibre start set
                // above.
                const std::int32_t raw = view::CalcTLoss(r.Events, i, start, conn, 2, r.EventCount - 2);
                // The raw result is in thousandths of a dB, and its no-value is mapped before
                // dividing.
                EXPECT_EQ(row.TLoss, raw == model::kNoValue ? kNoValueD : raw / 1000.0)
                    << "start " << start << " conn " << conn << " event " << i;
            }
        }
    }
    // The trace block of the same trace: distances from position 0.
    report::EventTableTraceInfo info;
    state->GetEventTableTraceInfo(1, info);
    EXPECT_NEAR(info.SamplingStart, model::PosToDistParam(ws->Units, 0, r.IOR, 1, r.StartPos), 1e-12);
    EXPECT_NEAR(info.SamplingEnd, model::PosToDistParam(ws->Units, 0, r.IOR, 1, r.EndPos), 1e-12);
    EXPECT_NEAR(info.Resolution, model::PosToDistParam(ws->Units, 0, r.IOR, 1, r.PointStep), 1e-12);
    EXPECT_EQ(info.WaveNo, 2);
    EXPECT_EQ(info.Wavelength, 1550);
}

TEST_F(EventTableTest, TraceBlockTotalsAndStamp) {
    model::TraceRecord& r = ws->WaveRec(0);
    SetTrace(r, {});
    // A non-zero offset makes a wrong origin visible: measured from it, the range would be 9
    // instead of 10 and the sampling start -0.5 instead of 0.5.
    r.ZeroOffset = Pos(1.0);
    r.AcqRange = Pos(10.0);
    r.StartPos = Pos(0.5);
    r.PulseWidth = 500;
    // Thresholds are stored in thousandths: 50 becomes 0.05, 40000 becomes 40 and 3000 becomes 3.
    r.SpliceThreshold = 50;
    r.ReflThreshold = 40000;
    r.EndThreshold = 3000;
    r.Averages = 1024;
    r.AverageTime = 30;
    // Stored without its sign; the trace block shows it as -79.5.
    r.BackscatterCoef = 79500;
    r.TORLFlag = 2;
    // The first four numbers become MeasDate and the last two the first two entries of MeasTime.
    const std::int16_t stamp[6] = {8, 4, 2002, 7, 13, 45};
    std::memcpy(r.DateTime, stamp, sizeof stamp);
    // The rest of MeasTime is filled from these four bytes unchanged. Marking the first and the
    // last of them shows a copy that is too short or shifted.
    r.Reserved980[0] = 0x11;
    r.Reserved980[3] = 0x22;
    model::StrToByte(QStringLiteral("F1.sor"), r.FileName);
    struct Case {
        std::int32_t loss, torl;
        double outLoss, outTorl;
    };
    // The two totals have separate limits. A total loss of 99.999 is kept and 100 already becomes
    // the no-value, unlike the loss per distance, where 100 is still kept. A total return loss of
    // 0 is a value and -1 is not, and 12.345 survives beside a missing total loss.
    const Case cases[] = {
        {99999, 0, 99.999, 0.0},
        {100000, -1, kNoValueD, kNoValueD},
        {model::kNoValue, 12345, kNoValueD, 12.345},
    };
    for (const Case& c : cases) {
        r.TotalLoss = c.loss;
        r.TotalReturnLoss = c.torl;
        report::EventTableTraceInfo info;
        state->GetEventTableTraceInfo(0, info);
        EXPECT_EQ(info.TotalLoss, c.outLoss) << c.loss;
        EXPECT_EQ(info.TotalReturnLoss, c.outTorl) << c.torl;
        EXPECT_EQ(info.FileName, QStringLiteral("F1.sor"));
        EXPECT_EQ(info.MeasDate, (std::array<std::int16_t, 4>{8, 4, 2002, 7}));
        EXPECT_EQ(info.MeasTime[0], 13);
        EXPECT_EQ(info.MeasTime[1], 45);
        EXPECT_EQ(std::memcmp(&info.MeasTime[2], r.Reserved980, 4), 0);
        // Distances from position 0, not from the zero offset.
        EXPECT_NEAR(info.Range, 10.0, 1e-3);
        EXPECT_NEAR(info.SamplingStart, 0.5, 1e-3);
        EXPECT_EQ(info.PulseWidth, 500);
        EXPECT_DOUBLE_EQ(info.SpliceThreshold, 0.05);
        EXPECT_DOUBLE_EQ(info.ReturnThreshold, 40.0);
        EXPECT_DOUBLE_EQ(info.FiberEndThreshold, 3.0);
        EXPECT_DOUBLE_EQ(info.IOR, 1.4677);
        EXPECT_EQ(info.Averages, 1024);
        EXPECT_EQ(info.AverageTime, 30);
        EXPECT_DOUBLE_EQ(info.Backscatter, -79.5);
        EXPECT_EQ(info.TRLFlag, 2);
    }
    report::EventTableTraceInfoLabels labels;
    state->GetEventTableTraceInfoLabels(labels);
    // Labels are compared by index, so this order is the order in which
    // GetEventTableTraceInfoLabels fills its list.
    const char* english[17] = {"File",         "Date",        "Wavelength", "Range",    "Pulse Width",
                               "Splice Loss",  "Return Loss", "Fiber End",  "Time",     "Sampling Strat",
                               "Sampling End", "Resolution",  "IOR",        "Averages", "Backscatter",
                               "Total Loss",   "Total R.Loss"};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(labels[static_cast<std::size_t>(i)], QString::fromLatin1(english[i])) << i;
}

// Two fibres to a page: each trace named as a one-way trace, the partner's
// names from slot 4, with no record and no setting changed on the way.
TEST_F(EventTableTest, PairedFibresHeaderLeavesRecordsAndDirection) {
    model::TraceRecord& first = ws->WaveRec(0);
    model::TraceRecord& second = ws->WaveRec(4);
    SetTrace(first, {{1.0}}, -1.0, -1.0, 1310);
    SetTrace(second, {{2.0}}, -1.0, -1.0, 1550);
    model::StrToByte(QStringLiteral("EastA"), first.OrgLocation);
    model::StrToByte(QStringLiteral("EastB"), first.TermLocation);
    model::StrToByte(QStringLiteral("WestA"), second.OrgLocation);
    model::StrToByte(QStringLiteral("WestB"), second.TermLocation);
    first.Reserved980[1] = 0x5a;  // bytes a record copy would not keep
    second.Reserved980[2] = 0xa5;
    // Keeps raw bytes instead of a second TraceRecord, since assigning a record need not preserve
    // every byte and the memcmp below looks at all of them.
    const auto copyOf = [](const model::TraceRecord& r) {
        auto bytes = std::make_unique<unsigned char[]>(sizeof r);
        std::memcpy(bytes.get(), &r, sizeof r);
        return bytes;
    };
    // Taken once the records are completely set up; a later change to either of them in the test
    // would look like one made by the header call.
    const auto before0 = copyOf(first), before4 = copyOf(second);
    // With the site setting off, the names expected below are those stored in the traces.
    state->ReportSiteSetting(1).UseSiteInfo = 0;
    state->ReportSiteSetting(2).UseSiteInfo = 0;
    state->ReportOutputParam.Direction = 1;

    struct Case {
        std::int16_t pairFibers, pairWaves;
        const char *a, *b, *a2, *b2;
    };
    // Pairing fibres gives both pairs, each from its own trace: EastA and EastB from slot 0, WestA
    // and WestB from slot 4. Pairing waves gives the first pair alone and leaves the second as it
    // was. With neither, direction 1 takes the far site from the origin of slot 4, WestA.
    const Case cases[] = {
        {-1, 0, "EastA", "EastB", "WestA", "WestB"},
        {0, -1, "EastA", "EastB", "old", "old"},
        // Without a pairing mode both ends name the far site from the partner.
        {0, 0, "EastA", "WestA", "old", "old"},
    };
    for (const Case& c : cases) {
        state->Job.EventTablePairFibers = c.pairFibers;
        state->Job.EventTablePairWaves = c.pairWaves;
        report::ReportHeader h;
        // Marks the second pair, so the cases that must not touch it can be told from one that
        // empties it.
        h.SiteA2 = h.SiteB2 = QStringLiteral("old");
        state->GetEventTableReportHeader(0, h);
        EXPECT_EQ(h.SiteA, QString::fromLatin1(c.a));
        EXPECT_EQ(h.SiteB, QString::fromLatin1(c.b));
        EXPECT_EQ(h.SiteA2, QString::fromLatin1(c.a2));
        EXPECT_EQ(h.SiteB2, QString::fromLatin1(c.b2));
        // The wavelength is that of slot 0 even when the partner, at 1550, supplies names.
        EXPECT_EQ(h.Wavelength, 1310);
        // The paired names are those of one-way traces although the direction is 1. If the call
        // left another direction behind, the cases after it would start from the wrong setting.
        EXPECT_EQ(state->ReportOutputParam.Direction, 1);
        EXPECT_EQ(std::memcmp(before0.get(), &first, sizeof first), 0);
        EXPECT_EQ(std::memcmp(before4.get(), &second, sizeof second), 0);
    }
    // One way: the direction is left as it is and the second pair unset.
    state->ReportOutputParam.Direction = 0;
    state->Job.EventTablePairFibers = -1;
    // A new header, so a second pair that is not written reads as empty.
    report::ReportHeader h;
    state->GetEventTableReportHeader(0, h);
    // In one direction the far site is the trace's own end, EastB, and nothing is taken from slot
    // 4 even with fibre pairing on.
    EXPECT_EQ(h.SiteB, QStringLiteral("EastB"));
    EXPECT_TRUE(h.SiteA2.isEmpty());
}

}  // namespace
