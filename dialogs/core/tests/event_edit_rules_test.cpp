// The editing events dialog's rules over the real analysis library: the
// options offered by event counts, the number its questions name, the
// library's record layout, the ghost and group flags of a Change, and a
// Delete reaching every fibre of a multi-fibre set.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>

#include "slots/slot_ops.h"
#include "dialogs/core/event_edit_rules.h"
#include "filesets/core/fiber_set.h"
#include "libs/tracestore/tracestore.h"
#include "testsupport/recording_fiber_set.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "view/core/event_order.h"

namespace {

using namespace dialogs;

// A record of n events 100 positions apart from 10,000 on, each with the
// comment "cN"; no point data (the edits need none).
void FillEvents(model::TraceRecord& r, int n, std::int32_t shift = 0) {
    r.IOR = 1500000;
    r.PointCount = 1000;
    r.PointStep = 100;
    r.StartPos = 0;
    r.HasWaveData = 0;
    r.EventCount = static_cast<std::int16_t>(n);
    for (int i = 0; i < n; ++i) {
        model::EventEntry& e = r.Events[i];
        e = model::EventEntry{};
        e.EventNo = static_cast<std::int16_t>(i + 1);
        e.Position[0] = 10000 * (i + 1) + shift;
        e.EventType = 0;
        e.SpliceLoss = 100;
        model::StrToByte(QStringLiteral("c%1").arg(i + 1), e.Comment);
        e.CommentFlag = 1;
    }
}

class EditRules : public ::testing::Test {
protected:
    void SetUp() override {
        tracestore::d_ini_commem();
        model::RegisterDisplaySlots(*ws);
        FillEvents(ws->CurWaveRec(), 6);
    }
    void TearDown() override { tracestore::d_ini_commem(); }
    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    // Outside the multi-fibre mode nothing is stored.
    struct NoStore : FiberStore {
        void StoreFiberData(int) override { ADD_FAILURE() << "stored a fibre"; }
    } noStore;
    // The file set's own store.
    struct SetStore : FiberStore {
        explicit SetStore(filesets::FiberSet& s) : set(s) {}
        void StoreFiberData(int k) override { set.StoreFiberData(k); }
        filesets::FiberSet& set;
    };
};

TEST(EditOptionsTest, FollowTheShownEventsAndTheFullTable) {
    struct Case {
        std::int16_t shown, count;
        std::array<bool, 4> enabled;
        int selected;
    } cases[] = {
        {0, 0, {true, false, false, false}, 0},     // nothing shown: only Add
        {0, 3, {true, false, false, false}, 0},     // all hidden before the zero offset
        {5, 5, {true, true, true, true}, 0},        // the layout's Add
        {99, 99, {false, true, true, true}, 1},     // 99 shown: Delete
        {40, 99, {false, true, true, true}, 1},     // table full, some shown
        {0, 99, {false, false, false, false}, -1},  // table full, none shown: nothing
    };
    for (const Case& c : cases) {
        const EditOptions o = EditDlgOptions(c.shown, c.count);
        EXPECT_EQ(o.Enabled, c.enabled) << c.shown << "/" << c.count;
        EXPECT_EQ(o.Selected, c.selected) << c.shown << "/" << c.count;
    }
}

TEST_F(EditRules, QuestionsNameTheShownNumberOrTheMixNumber) {
    view::EventOrderState ev;
    ev.EventDispNo[2] = 7;
    ws->CurWaveRec().CurEvent = 3;
    const int n = EditShownNumber(*ws, ev);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(EditQuestion(analysis::kEditDelete, 0, n, 20000), QStringLiteral("Delete event 7?"));
    EXPECT_EQ(EditQuestion(analysis::kEditChangeKind, 2, n, 20000),
              QStringLiteral("Register event 7 as end of fiber?"));
    for (std::int16_t type : {0, 1, 3, 4})
        EXPECT_TRUE(EditQuestion(analysis::kEditChangeKind, type, n, 20000).isEmpty());

    // In the mix event table: the mix number of the current trace's second
    // row, less MixNoBase.
    ws->CurMeasState().Mode = model::StepMixTable;
    ws->SelState.CurWave[0] = 0;
    ws->CurWaveRec().CurEvent = 2;
    ev.MixTrace = {0, 1, 0, 0};
    ev.MixNo = {3, 4, 5, 6};
    ev.MixNoBase = 2;
    EXPECT_EQ(EditShownNumber(*ws, ev), 3);
}

TEST(EditRecordsTest, BytesFollowTheLibraryLayout) {
    const analysis::EditTargetRec t = MakeEditTarget(200);
    QByteArray tb(reinterpret_cast<const char*>(&t), sizeof t);
    EXPECT_EQ(tb, QByteArray::fromHex("0100c800") + QByteArray(14, '\0'));

    const std::int32_t markers[6] = {0x01020304, 2, 3, 4, 5, -1};
    const analysis::EditEventRec e = MakeEditEvent(7, 3, 2, markers);
    QByteArray eb(reinterpret_cast<const char*>(&e), sizeof e);
    EXPECT_EQ(eb, QByteArray::fromHex("0700030004000000"
                                      "04030201020000000300000004000000"
                                      "05000000ffffffff"));
    // Reflect and Ghost are both reflective; Group Event 5, Non Reflect 0.
    const std::int16_t codes[5] = {1, 0, 4, 5, 1};
    for (std::int16_t type = 0; type < 5; ++type)
        EXPECT_EQ(MakeEditEvent(200, 1, type, markers).EventCode, codes[type]);
}

TEST_F(EditRules, GhostThenGroupEventSetAndClearTheFlags) {
    model::TraceRecord& cur = ws->CurWaveRec();
    cur.CurEvent = 2;
    cur.EditOp = analysis::kEditChangeKind;
    cur.Events[1].GroupFlag = 1;
    ApplyEventEdit(*ws, 4, noStore);
    EXPECT_EQ(cur.Events[1].GhostFlag, 1);
    EXPECT_EQ(cur.Events[1].GroupFlag, 0);
    EXPECT_EQ(cur.Events[1].EventType, 1);

    ApplyEventEdit(*ws, 3, noStore);
    EXPECT_EQ(cur.Events[1].GhostFlag, 0);
    EXPECT_EQ(cur.Events[1].EventType, 5);
    EXPECT_EQ(cur.EventCount, 6);
}

TEST_F(EditRules, DeleteReachesEveryFibreWithTheOtherEventsInPlace) {
    constexpr int kFibers = 5;
    model::RenewFiberSet(*ws, kFibers);
    ws->FiberNum = kFibers;
    ws->SelState.DispMode[0] = model::ModeMultiFiber;
    ws->SelState.MeasStateNo = model::kMeasStateMultiFiber;
    ws->CurMeasState().Mode = model::StepEventTable;
    // Each fibre has its own positions (shifted by its index).
    for (int k = 0; k < kFibers; ++k) FillEvents(ws->FiberWaveRec(k), 6, k);
    model::TraceRecord& cur = ws->CurWaveRec();
    cur.CurEvent = 3;
    cur.EditOp = analysis::kEditDelete;

    model::SettingsBlock ini{};
    testsupport::RecordedFiberSet fibers(*ws, ini);
    filesets::FiberSet& set = fibers.set;
    SetStore store{set};
    ApplyEventEdit(*ws, 0, store);

    const int kept[5] = {1, 2, 4, 5, 6};
    ASSERT_EQ(cur.EventCount, 5);
    for (int k = 0; k < kFibers; ++k) {
        const model::TraceRecord& f = ws->FiberWaveRec(k);
        ASSERT_EQ(f.EventCount, 5) << k;
        EXPECT_EQ(f.EditOp, analysis::kEditDelete);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(f.Events[i].Position[0], 10000 * kept[i] + k) << k << "/" << i;
            EXPECT_EQ(model::ByteToStr(f.Events[i].Comment), QStringLiteral("c%1").arg(kept[i])) << k << "/" << i;
        }
        EXPECT_EQ(f.Events[5].Position[0], 0);
    }

    // A Change to Ghost marks the same event of every fibre.
    cur.CurEvent = 2;
    cur.EditOp = analysis::kEditChangeKind;
    ApplyEventEdit(*ws, 4, store);
    for (int k = 0; k < kFibers; ++k) {
        EXPECT_EQ(ws->FiberWaveRec(k).Events[1].GhostFlag, 1) << k;
        EXPECT_EQ(ws->FiberWaveRec(k).EventCount, 5) << k;
    }
}

}  // namespace
