/*
 * Checks which memory the data library holds for each slot number, and that everything belonging
 * to a trace travels with it. A trace is spread over two owners: the workspace holds its record
 * and point rows, while the library keeps the search work by slot number. The tests therefore
 * plant different values in both, move the trace, and read both sides back. Registrations are
 * compared by address, since growing, shrinking or renewing the fibre set must leave no number on
 * an entry that is gone.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "slots/slot_ops.h"
#include "model/text_fields.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/sample_files.h"

using namespace model;

namespace {

class SlotOps : public ::testing::Test {
protected:
    void SetUp() override {
        // The library's state lies outside the workspace. Tests that expect a number to be empty,
        // such as 8 or 12, rely on no registration staying from an earlier test.
        tracestore::d_ini_commem();
        ws = std::make_unique<Workspace>();
    }
    std::unique_ptr<Workspace> ws;
};

// Compares addresses, not contents, so a copy with equal values fails. The ASSERT leaves only this
// helper on an empty number, which keeps r from being dereferenced; the calling test goes on.
void ExpectRegistered(int number, TraceSlot& s) {
    const tracestore::Registration* r = tracestore::Registered(number);
    ASSERT_NE(r, nullptr) << number;
    EXPECT_EQ(r->Rec, &s.Rec) << number;
    EXPECT_EQ(r->Data16, s.Data16.data()) << number;
    EXPECT_EQ(r->Data32, s.Data32.data()) << number;
}

}  // namespace

TEST_F(SlotOps, RegistersDisplayAndWorkSlots) {
    RegisterDisplaySlots(*ws);
    for (int i = 0; i < kDisplaySlots; ++i) ExpectRegistered(i, ws->Wave(i));
    ExpectRegistered(kSlotCur, ws->Cur());
    ExpectRegistered(kSlotBoth, ws->Both());
    ExpectRegistered(kSlotDiff, ws->Diff());
    ExpectRegistered(kSlotWork, ws->Work());
    EXPECT_EQ(tracestore::Registered(8), nullptr);
}

TEST_F(SlotOps, FiberSetResizeKeepsEntriesInPlaceAndRegistersThem) {
    RegisterFiberSlots(*ws, 3);
    // Taken before the set grows from 3 to 150 entries, so an equal address afterwards shows that
    // the entry was not moved.
    TraceSlot* kept = &ws->Fiber(1);
    kept->Rec.Wavelength = 1310;
    RegisterFiberSlots(*ws, 150);
    EXPECT_EQ(&ws->Fiber(1), kept);
    EXPECT_EQ(ws->Fiber(1).Rec.Wavelength, 1310);
    EXPECT_EQ(ws->Fiber(149).Rec.Wavelength, 0);
    for (int i : {0, 1, 149}) ExpectRegistered(i, ws->Fiber(i));
    // Back to the display slots after a clear.
    RegisterDisplaySlots(*ws);
    // Fibre entries and display traces share the low numbers, and the last registration wins:
    // number 1 pointed to Fiber(1) until the call above.
    ExpectRegistered(1, ws->Wave(1));
}

TEST_F(SlotOps, ShrinkingTheFiberSetLeavesNoSlotOnFreedEntries) {
    RegisterFiberSlots(*ws, 200);
    RegisterDisplaySlots(*ws);  // slots 0..7 back on the display traces
    SizeFiberSet(*ws, 1);
    EXPECT_EQ(ws->FiberCount(), 1);
    // The shrink frees entries 1..199. Numbers 8..199 still pointed at them and must be empty,
    // while 1..7 had gone back to the display traces and must survive.
    for (int i = 8; i < 200; ++i) ASSERT_EQ(tracestore::Registered(i), nullptr) << i;
    for (int i = 0; i < kDisplaySlots; ++i) ExpectRegistered(i, ws->Wave(i));
    ExpectRegistered(kSlotCur, ws->Cur());
}

TEST_F(SlotOps, RenewedFiberSetIsZeroedAndRegistered) {
    RegisterFiberSlots(*ws, 4);
    TraceSlot* kept = &ws->Fiber(1);
    kept->Rec.Wavelength = 1310;
    kept->Data16[9] = 5;
    kept->Data32[9] = 6;
    RenewFiberSet(*ws, 2);
    // Unlike a plain resize, which keeps the values, renewing keeps the entry's address but zeroes
    // its record and rows.
    EXPECT_EQ(&ws->Fiber(1), kept);
    EXPECT_EQ(kept->Rec.Wavelength, 0);
    EXPECT_EQ(kept->Data16[9], 0);
    EXPECT_EQ(kept->Data32[9], 0);
    ExpectRegistered(0, ws->Fiber(0));
    ExpectRegistered(1, ws->Fiber(1));
    EXPECT_EQ(tracestore::Registered(2), nullptr);
    EXPECT_EQ(tracestore::Registered(3), nullptr);
}

TEST_F(SlotOps, TraceMovesWithRowsAndSearchWork) {
    ws->WaveRec(3).Wavelength = 1625;
    ws->Wave(3).Data16[100] = 4242;
    ws->Wave(3).Data32[7] = -5;
    // The search work is no part of TraceSlot, so copying record and rows alone would lose this
    // value.
    tracestore::SearchWorkOf(3)->SpliceThreshold = 77;

    LoadCurrentTrace(*ws, 3);
    EXPECT_EQ(ws->CurWaveRec().Wavelength, 1625);
    EXPECT_EQ(ws->Cur().Data16[100], 4242);
    EXPECT_EQ(ws->Cur().Data32[7], -5);
    EXPECT_EQ(tracestore::SearchWorkOf(kSlotCur)->SpliceThreshold, 77);

    // Changed only in the current slot, so finding 4 and 99 in slot 3 proves the copy back.
    ws->CurWaveRec().CurEvent = 4;
    tracestore::SearchWorkOf(kSlotCur)->SpliceThreshold = 99;
    StoreCurrentTrace(*ws, 3);
    EXPECT_EQ(ws->WaveRec(3).CurEvent, 4);
    EXPECT_EQ(tracestore::SearchWorkOf(3)->SpliceThreshold, 99);
}

TEST_F(SlotOps, ParkedTraceComesBackInAnotherSlotWithItsState) {
    // Slot 2 parks in entry 2 + 10 = 12, so the set needs at least 13 entries before parking.
    ws->ResizeFiberSet(kOpenFiberEntries);
    ws->WaveRec(2).Markers[1] = 1234;
    ws->WaveRec(2).SlotWords[0] = 2;
    ws->WaveRec(5).SlotWords[0] = 5;
    ws->Wave(2).Data16[0] = 60000;
    tracestore::SearchWorkOf(2)->ZeroTable = {1, 2};

    ParkTrace(*ws, 2);
    ASSERT_EQ(tracestore::Registered(12), nullptr);  // parking numbers are never registered
    RegisterDisplaySlots(*ws);
    // With slot 2's table emptied, {1, 2} can reach slot 5 only from what was kept under number
    // 12.
    tracestore::SearchWorkOf(2)->ZeroTable.clear();
    UnparkTrace(*ws, 2, 5);

    EXPECT_EQ(ws->WaveRec(5).Markers[1], 1234);
    EXPECT_EQ(ws->WaveRec(5).SlotWords[0], 5);  // the slot keeps its own words
    EXPECT_EQ(ws->Wave(5).Data16[0], 60000);
    EXPECT_EQ(tracestore::SearchWorkOf(5)->ZeroTable, (std::vector<std::int32_t>{1, 2}));
}

// File > Open parks a trace chosen again, reads a new file into its slot
// and brings the parked trace back elsewhere: saved from there, it still
// carries the blocks of its file the file library does not interpret.
TEST_F(SlotOps, ParkedTraceKeepsItsFileBlocksWhenItsSlotIsReadAgain) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString samples = QString::fromStdString(testsupport::SamplesDir().string()) + "/";
    // The file library takes folder and name from the record itself, so both are set before each
    // read; 0 means success.
    auto read = [&](int slot, const char* name) {
        StrToByte(samples, ws->WaveRec(slot).FileDir);
        StrToByte(QString::fromLatin1(name), ws->WaveRec(slot).FileName);
        return tracefile::DataFileRead(ws->WaveRec(slot));
    };
    RegisterDisplaySlots(*ws);
    ws->ResizeFiberSet(kOpenFiberEntries);
    ASSERT_EQ(read(2, "mjuenema__otdr1.sor"), 0);  // with a vendor block
    LoadCurrentTrace(*ws, 2);

    ParkTrace(*ws, 2);
    // Reading into slot 2 again must not disturb the blocks waiting under number 12.
    ASSERT_EQ(read(2, "ql__pair_A_to_B_1550.sor"), 0);  // without one
    UnparkTrace(*ws, 2, 5);

    for (int slot : {5, kSlotCur}) {
        TraceRecord& r = ws->SlotByNumber(slot)->Rec;
        std::memset(r.FileDir, 0, sizeof r.FileDir);
        std::memset(r.FileName, 0, sizeof r.FileName);
        StrToByte(tmp.path() + "/", r.FileDir);
        StrToByte(QStringLiteral("saved.sor"), r.FileName);
        ASSERT_EQ(tracefile::DataFileWrite(r, tracefile::kKindSor), 0);
        // Both rounds write the same saved.sor, so each result is checked before the next round
        // replaces it.
        QFile saved(tmp.path() + "/saved.sor");
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().contains("SpclProprietary")) << slot;
    }
}

TEST_F(SlotOps, PreReportCheckRefusesMissingAndOverlongPaths) {
    auto rec = std::make_unique<TraceRecord>();
    EXPECT_EQ(PreReportCheck(QStringLiteral("/nonexistent/folder/trace.sor"), *rec), 0);
    EXPECT_EQ(PreReportCheck(QString(600, QLatin1Char('a')), *rec), 0);
}

TEST_F(SlotOps, CDGraphKindSelectsOnlyRealGraphs) {
    // Starts from graph 1 so that an unwanted change shows: kind 0 must leave it at 1, and kind 4
    // gives 4 - 1 = 3.
    tracestore::dg_cdSelectGraph(1, 1);
    SetCDGraphKind(*ws, 0);
    EXPECT_EQ(ws->SelState.DispMode[1], 0);
    EXPECT_EQ(tracestore::dg_cdSelectGraph(0, 0), 1);  // untouched
    SetCDGraphKind(*ws, 4);
    EXPECT_EQ(ws->SelState.DispMode[1], 4);
    EXPECT_EQ(tracestore::dg_cdSelectGraph(0, 0), 3);
}

TEST_F(SlotOps, MeasurementDialogNeverLowersTheUpdate) {
    struct Case {
        MeasCondChanges changed;
        std::int16_t before, after, paraFlag;
    } cases[] = {
        {{false, true, true}, 0, UpdateSearch, 0},      // threshold and method: search wins
        {{false, false, true}, 0, UpdateRedisplay, 0},  // method only
        {{false, false, true}, UpdateSearch, UpdateSearch, 0},
        {{true, false, false}, 0, 0, 1},  // IOR only: parameters refresh
        {{false, false, false}, 2, 2, 0},
    };
    for (const auto& c : cases) {
        // Clears MeasParaFlag between cases; otherwise the 1 raised by the IOR case would still
        // stand in the last one, which expects 0.
        ws->SelState = SelStateBlock{};
        ws->SelState.MeasStateNo = 3;
        ws->MeasState[3].Update = c.before;
        const bool raised = RaiseUpdateForChanges(*ws, c.changed);
        EXPECT_EQ(ws->MeasState[3].Update, c.after);
        EXPECT_EQ(ws->SelState.MeasParaFlag, c.paraFlag);
        // The result reports a change, not a raised Update: IOR alone returns true though Update
        // stays 0.
        const bool any = c.changed.ior || c.changed.reflMethod || c.changed.thresholdsOrBackscatter;
        EXPECT_EQ(raised, any);
    }
}
