// Trace Summary and Fiber Acceptance rows, and the patch-cord fibre start.
#include "model/units.h"
#include "platform/strings.h"
#include "report/core/tests/report_fixture.h"
#include "report/core/tests/trace_builders.h"

namespace {

using report::kNoValueD;
using report_testing::Ev;
using report_testing::Pos;
using report_testing::ReportTest;
using report_testing::SetTrace;

// Checks the rows that the report state builds for Trace Summary and Fiber Acceptance, and how a
// patch cord moves the fibre start. A test fills slots of ws with built traces, lets state add a
// row from a slot and reads the row back by its index, which starts at 1. Rows are kept until they
// are cleared, so later steps in a test count on the rows of earlier ones. Fiber Acceptance joins
// an A->B slot with the B->A slot four higher, and its statistics are folded from the rows added
// so far.
class RowsTest : public ReportTest {
protected:
    // Distances are expected in km, which is unit 0. The unit is set before SetUnitFormat, which
    // gets the workspace with the new unit already in it. The name list holds one entry per slot,
    // so a row from slot 1 takes its name from index 1.
    RowsTest() {
        ws->Units.DistUnit = 0;
        model::SetUnitFormat(*ws);
        state->ReportFiberName.assign(8, QString());
    }
    // Changes the unit in the middle of a test. The two steps belong together, as in the
    // constructor.
    void Unit(std::int16_t unit) {
        ws->Units.DistUnit = unit;
        model::SetUnitFormat(*ws);
    }
};

// SetPatchCordEnd returns -1 when it accepts the event number and 0 when it refuses it. Event
// numbers start at 1.
TEST_F(RowsTest, PatchCordEndMovesTheFibreStart) {
    model::TraceRecord& r = ws->WaveRec(0);
    SetTrace(r, {{0.0}, {0.5}, {2.0}, {5.0}, {9.0, 4}});
    // Event 2 is the one at 0.5 km, so the fibre start moves there.
    std::int16_t n = 2;
    EXPECT_EQ(state->SetPatchCordEnd(r, n), -1);
    EXPECT_EQ(r.ZeroOffset, Pos(0.5));
    // Cleared first, so that the code found below must come from the refused call.
    state->Job.ReportErrorCode = 0;
    // Event 5 is the fibre end (kind 4) at 9 km. A patch cord cannot end there, and the start
    // stays at 0.5 km.
    n = 5;
    EXPECT_EQ(state->SetPatchCordEnd(r, n), 0);
    EXPECT_EQ(state->Job.ReportErrorCode, report::kErrPatchCordEvent);
    EXPECT_EQ(r.ZeroOffset, Pos(0.5));
    // Number 0 names no event. It is accepted, but it leaves the earlier start in place and does
    // not move it back to 0.
    n = 0;
    EXPECT_EQ(state->SetPatchCordEnd(r, n), -1);
    EXPECT_EQ(r.ZeroOffset, Pos(0.5));
}

TEST_F(RowsTest, TraceSummaryRowsKeepTheirLimits) {
    struct Case {
        int slot;
        double endKm;
        std::int32_t totalLoss, torl;
        std::int16_t waveNo;
        double length, loss, returnLoss;
    };
    // Losses are whole thousandths of a dB: 65535 gives 65.535 and 99999 gives 99.999, while one
    // step more gives the no-value. Zero is a real loss, but -1 is not. Slot 5 belongs to
    // wavelength 5 - 4 + 1 = 2.
    const Case cases[] = {
        {0, 4.0, 65535, 99999, 1, 4.0, 65.535, 99.999},
        {5, -1.0, 65536, 100000, 2, kNoValueD, kNoValueD, kNoValueD},
        {2, 4.0, model::kNoValue, model::kNoValue, 3, 4.0, kNoValueD, kNoValueD},
        {4, 4.0, 0, 0, 1, 4.0, 0.0, 0.0},
        {1, 4.0, -1, -1, 2, 4.0, kNoValueD, kNoValueD},
    };
    for (const Case& c : cases) {
        model::TraceRecord& r = ws->WaveRec(c.slot);
        SetTrace(r, {}, c.endKm, -1.0, 1310);
        // The raw integers are written after SetTrace, so the builder cannot replace them and each
        // case hits its limit exactly.
        r.TotalLoss = c.totalLoss;
        r.TotalReturnLoss = c.torl;
        r.TORLFlag = 2;
        r.PulseWidth = 275;
        r.AcqRange = Pos(10.0);
        r.DateTime[0] = 8;
        r.DateTime[1] = 4;
        r.DateTime[2] = 2002;
        model::StrToByte(QStringLiteral("T%1.sor").arg(c.slot), r.FileName);
        state->AddTraceSummaryRow(c.slot);
        report::TraceSummaryRow row;
        // Row numbers start at 1, so the row count is also the index of the row just added.
        ASSERT_TRUE(state->GetTraceSummaryRow(state->GetTraceSummaryRowCount(), row));
        EXPECT_EQ(row.WaveNo, c.waveNo);
        EXPECT_EQ(row.FileName, QStringLiteral("T%1.sor").arg(c.slot));
        EXPECT_EQ(row.Wavelength, 1310);
        EXPECT_NEAR(row.Range, 10.0, 1e-3);
        EXPECT_EQ(row.PulseWidth, 275);
        EXPECT_DOUBLE_EQ(row.IOR, 1.4677);
        EXPECT_EQ(row.Date[0], 8);
        EXPECT_EQ(row.Date[2], 2002);
        // The no-value is a marker and is compared exactly. A real length has passed through an
        // integer position, hence the tolerance.
        if (c.length == kNoValueD)
            EXPECT_EQ(row.FiberLength, kNoValueD);
        else
            EXPECT_NEAR(row.FiberLength, c.length, 1e-3);
        EXPECT_EQ(row.TotalLoss, c.loss) << c.totalLoss;
        EXPECT_EQ(row.TotalReturnLoss, c.returnLoss) << c.torl;
        EXPECT_EQ(row.TORLFlag, 2);
    }
    EXPECT_EQ(state->GetTraceSummaryRowCount(), 5);
    report::TraceSummaryRow row;
    // Indexes 0 and 6 lie just outside the rows 1 to 5. A refused read must leave the caller's row
    // as it was, which the marker text shows.
    row.FileName = QStringLiteral("kept");
    EXPECT_FALSE(state->GetTraceSummaryRow(0, row));
    EXPECT_FALSE(state->GetTraceSummaryRow(6, row));
    EXPECT_EQ(row.FileName, QStringLiteral("kept"));
    state->ClearTraceSummaryRows();
    EXPECT_EQ(state->GetTraceSummaryRowCount(), 0);

    std::array<QString, 31> h;
    state->GetTraceSummaryHeadings(h);
    EXPECT_TRUE(h[1].isEmpty());
    EXPECT_EQ(h[2], QStringLiteral("File"));
    EXPECT_EQ(h[3], QStringLiteral("Name"));
    EXPECT_EQ(h[9], QStringLiteral("(km)"));
    EXPECT_EQ(h[17], QStringLiteral("num/time"));
    // The same array is filled again. English spreads "File" and "Name" over two cells, whereas
    // Japanese joins both texts in h[2] and must empty h[3], or the old "Name" would remain.
    ws->LangOffset = platform::kLangJapanese;
    state->GetTraceSummaryHeadings(h);
    EXPECT_EQ(h[2], platform::LoadResString(10000 + 6759) + platform::LoadResString(10000 + 6758));
    EXPECT_TRUE(h[3].isEmpty());
}

TEST_F(RowsTest, FiberAcceptanceFromBothDirections) {
    state->ReportFiberName[1] = QStringLiteral("007");
    // Both traces show the same splice: 2 km from Site A is 20 - 2 = 18 km when measured from Site
    // B.
    SetTrace(ws->WaveRec(1), {{2.0, 0, 0.1}, {20.0, 4, 0.0}}, 20.0, 5.0);
    SetTrace(ws->WaveRec(5), {{18.0, 0, 0.3}, {20.0, 4, 0.0}}, 20.0, 5.4);
    state->AddFiberAcceptanceRow(1);
    report::FiberAcceptanceRow row;
    ASSERT_TRUE(state->GetFiberAcceptanceRow(1, row));
    EXPECT_EQ(row.WaveNo, 2);
    EXPECT_EQ(row.FiberName, QStringLiteral("007"));
    // The two total losses give (5.0 + 5.4) / 2 = 5.2 dB and differ by 0.4 dB. Over 20 km this is
    // 5.2 / 20 = 0.26 dB/km.
    EXPECT_DOUBLE_EQ(row.LossAvg, 5.2);
    EXPECT_NEAR(row.LossAvsDiff, 0.4, 1e-12);
    EXPECT_NEAR(row.AvgLength, 20.0, 1e-3);
    EXPECT_NEAR(row.AvgLoss, 0.26, 1e-4);
    // Each direction averages its events before the fibre end, here one splice each, and the last
    // value is the mean of 0.1 and 0.3.
    EXPECT_DOUBLE_EQ(row.LossAvgAtoB, 0.1);
    EXPECT_DOUBLE_EQ(row.LossAvgBtoA, 0.3);
    EXPECT_DOUBLE_EQ(row.LossBiAvg, 0.2);

    // No B->A total loss: the loss fields go, the length stays.
    ws->WaveRec(5).TotalLoss = model::kNoValue;
    state->AddFiberAcceptanceRow(1);
    ASSERT_TRUE(state->GetFiberAcceptanceRow(2, row));
    EXPECT_EQ(row.LossAvg, kNoValueD);
    EXPECT_EQ(row.LossAvsDiff, kNoValueD);
    EXPECT_EQ(row.AvgLoss, kNoValueD);
    EXPECT_NEAR(row.AvgLength, 20.0, 1e-3);

    // 5 dB over 20 km each way is 0.25 dB/km shown in km or in m; a fibre
    // end at the fibre start gives no loss per distance.
    for (std::int16_t unit : {0, 1}) {
        // Dividing by the shown length would give 5 / 20000 in m, so the loss per km must not
        // follow the display unit.
        Unit(unit);
        ws->WaveRec(5).TotalLoss = 5000;
        state->AddFiberAcceptanceRow(1);
        ASSERT_TRUE(state->GetFiberAcceptanceRow(state->GetFiberAcceptanceRowCount(), row));
        EXPECT_NEAR(row.AvgLoss, 0.25, 1e-4) << unit;
    }
    // One direction without length is enough to drop the loss per distance, although slot 1 still
    // ends at 20 km. The average length remains a value.
    ws->WaveRec(5).FiberEndPos = 0;
    state->AddFiberAcceptanceRow(1);
    ASSERT_TRUE(state->GetFiberAcceptanceRow(state->GetFiberAcceptanceRowCount(), row));
    EXPECT_EQ(row.AvgLoss, kNoValueD);
    EXPECT_NE(row.AvgLength, kNoValueD);
    EXPECT_EQ(state->GetFiberAcceptanceRowCount(), 5);
    state->AddFiberAcceptanceRow(4);  // only A->B slots
    EXPECT_EQ(state->GetFiberAcceptanceRowCount(), 5);
}

TEST_F(RowsTest, NonConnectorAverageLeavesOutReflectionsWithAReturnLoss) {
    struct Case {
        const char* what;
        std::initializer_list<Ev> events;
        std::int32_t zero;
        double average;
    };
    // A reflection (kind 1) with a return loss counts as a connector, so the first case averages
    // 0.1 alone. Without the return loss it joins in: (0.1 + 0.5) / 2 = 0.3. Kinds 2 and 5 take
    // part even with a return loss. In the last case the start is one position step past 0, so the
    // first event after it is the fibre end and nothing is left to average.
    const Case cases[] = {
        {"reflective with return loss left out", {{1.0, 0, 0.1}, {2.0, 1, 0.5, 45.0}, {3.0, 4}}, 0, 0.1},
        {"reflective without return loss averaged", {{1.0, 0, 0.1}, {2.0, 1, 0.5}, {3.0, 4}}, 0, 0.3},
        {"other kinds whatever their return loss", {{1.0, 2, 0.2, 30.0}, {2.0, 5, 0.4, 30.0}}, 0, 0.3},
        {"no-values skipped", {{1.0, 0, 99.0}, {2.0, 0, 0.2}}, 0, 0.2},
        {"events only at or before the start", {{0.0, 0, 0.1}, {1.0, 0, 0.2}}, Pos(1.0), kNoValueD},
        {"fibre end first after the start", {{0.0, 0, 0.1}, {1.0, 4}, {2.0, 0, 0.3}}, 1, kNoValueD},
    };
    for (const Case& c : cases) {
        SetTrace(ws->WaveRec(2), c.events);
        // Set after SetTrace, so that the start of this case is the one in force.
        ws->WaveRec(2).ZeroOffset = c.zero;
        const double v = state->CalcNonConnectorEventAverage(2);
        if (c.average == kNoValueD)
            EXPECT_EQ(v, kNoValueD) << c.what;
        else
            EXPECT_NEAR(v, c.average, 1e-12) << c.what;
    }
}

TEST_F(RowsTest, FiberAcceptanceStatisticsAndHeadings) {
    report::FiberAcceptanceStatRows stats;
    // Without any rows the statistics must not touch the caller's array, not even the labels.
    stats[0].FiberName = QStringLiteral("untouched");
    state->AddFiberAcceptanceStatRows(stats);
    EXPECT_EQ(stats[0].FiberName, QStringLiteral("untouched"));

    SetTrace(ws->WaveRec(0), {{2.0, 0, 0.1}, {20.0, 4}}, 20.0, 5.0);
    SetTrace(ws->WaveRec(4), {{18.0, 0, 0.3}, {20.0, 4}}, 20.0, 5.4);
    state->AddFiberAcceptanceRow(0);
    state->AddFiberAcceptanceStatRows(stats);
    report::FiberAcceptanceRow row;
    ASSERT_TRUE(state->GetFiberAcceptanceRow(1, row));
    const char* names[] = {"Max", "Min", "Average"};
    // With a single row, Max, Min and Average all equal that row. This order differs from the
    // splice statistics, which put Average first.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(stats[k].FiberName, QString::fromLatin1(names[k]));
        EXPECT_EQ(stats[k].WaveNo, 1);
        EXPECT_DOUBLE_EQ(stats[k].LossAvg, row.LossAvg);
        EXPECT_DOUBLE_EQ(stats[k].AvgLoss, row.AvgLoss);
        EXPECT_DOUBLE_EQ(stats[k].LossBiAvg, row.LossBiAvg);
    }
    // The second row has B->A 6.0 and no A->B loss. The first row keeps its 5.4, so the B->A
    // average is (5.4 + 6.0) / 2 = 5.7.
    ws->WaveRec(4).TotalLoss = 6000;
    ws->WaveRec(0).TotalLoss = model::kNoValue;
    state->AddFiberAcceptanceRow(0);
    state->AddFiberAcceptanceStatRows(stats);
    EXPECT_DOUBLE_EQ(stats[0].LossBtoA, 6.0);
    EXPECT_DOUBLE_EQ(stats[1].LossBtoA, 5.4);
    EXPECT_DOUBLE_EQ(stats[2].LossBtoA, 5.7);
    EXPECT_DOUBLE_EQ(stats[2].LossAtoB, 5.0);  // the no-value is skipped

    std::array<QString, 35> h;
    state->ReportOutputParam.FiberNameSelectItem = 1;
    state->GetFiberAcceptanceHeadings(h);
    EXPECT_EQ(h[1], QStringLiteral("FiberNo."));
    EXPECT_EQ(h[4], QStringLiteral("Loss"));
    EXPECT_EQ(h[5], QStringLiteral("Avg"));
    EXPECT_EQ(h[20], QStringLiteral(" Loss"));
    EXPECT_EQ(h[21], QStringLiteral("(dB/km)"));
    EXPECT_EQ(h[23], QStringLiteral("Bi Avg"));
    EXPECT_EQ(h[31], QStringLiteral("End To End"));
    EXPECT_EQ(h[34], QStringLiteral("Non-Connector Event Average"));
    ws->LangOffset = platform::kLangJapanese;
    state->GetFiberAcceptanceHeadings(h);
    // Japanese texts lie 10000 above their base number in the string resources.
    const auto ja = [](int n) { return platform::LoadResString(10000 + n); };
    EXPECT_EQ(h[4], ja(6763));
    EXPECT_EQ(h[5], ja(6748));
    EXPECT_EQ(h[22], ja(6770) + ja(6763));
    EXPECT_EQ(h[23], ja(6748));
    EXPECT_EQ(h[7], ja(6748));
}

}  // namespace
