// The per-event limit check and the out-of-limit list's lines, over fibre
// records set by hand.
#include "filesets/core/limit_check.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "libs/tracestore/tracestore.h"
#include "view/core/event_order.h"

namespace {

using model::kNoValue;

// Sets losses, limits and the shown order of events by hand, then reads back the code strings that
// MakeErrorList builds for each fibre and the text lines that ErrorListLines makes from such
// codes. A code joins a kind of limit with a shown row, as in SP03 or RL12, while tRL0 and tLOS
// stand for the whole fibre; TargetOfCode splits it again into row and item. Run sets the enabling
// bits, rebuilds the codes and returns only the first fibre's string, so tests with several fibres
// read the codes array themselves.
class LimitCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        tracestore::d_ini_commem();
        ws->LangOffset = 20000;
        model::SetUnitFormat(*ws);  // levels in 0.01 dB
        Fibres(1);
        Rows(5);
        // With a fibre end position present the last shown row counts as the fibre end and is
        // skipped unless asked for, so by default events 0 to 3 of the five are checked.
        ws->CurWaveRec().FiberEndPos = 50000;
    }
    void TearDown() override { tracestore::d_ini_commem(); }

    void Fibres(int n) {
        // Sizes the set and its count together; a test that wants an empty set lowers only the
        // count afterwards.
        model::RenewFiberSet(*ws, n);
        ws->FiberNum = static_cast<std::int16_t>(n);
    }
    // n rows shown, row r showing event r; every value passes at first.
    void Rows(int n) {
        ev.EventDispRange = {0, static_cast<std::int16_t>(n)};
        // The whole order table is filled, not just the n shown rows, so a code such as RL12 still
        // finds its event when five rows are shown.
        for (int r = 0; r < 100; ++r) ev.EventDispOrder[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(r);
    }
    model::TraceRecord& F(int i) { return ws->FiberWaveRec(i); }
    QString Run(std::int16_t on) {
        ini.LimitOn = on;
        filesets::MakeErrorList(*ws, ini, ev, codes);
        return codes[0];
    }

    std::unique_ptr<model::Workspace> ws = std::make_unique<model::Workspace>();
    model::SettingsBlock ini{};
    view::EventOrderState ev;
    std::array<QString, 200> codes;
};

TEST_F(LimitCheckTest, CodesFollowTheLimitsInEffect) {
    struct Row {
        const char* what;
        std::int16_t on;
        // Lower and upper limits in pairs: splice loss, return loss, total return loss, total
        // loss. Bit i of `on` enables limit i, so 3 turns on both splice limits and 32 only the
        // upper total return loss.
        std::int32_t limits[8];
        std::int32_t splice[5];
        std::int32_t ret[5];
        std::int32_t totalReturn, total;
        const char* codes;
    };
    const std::int32_t N = kNoValue;
    // In the order case splice losses 600 and 700 exceed 500 in rows 1 and 3, return loss 20000 is
    // below 30000 in row 3 and for the total, and total loss 12340 exceeds 10000.
    const Row rows[] = {
        {"all bits off", 0, {0, 1, 0, 1, 0, 1, 0, 1}, {900, 900, 900, 900, 900}, {-5, N, N, N, N}, -5, 99999, ""},
        {"a value equal to the limit passes", 3, {0, 500}, {500, 0, 0, 0, 0}, {N, N, N, N, N}, N, N, ""},
        {"one above fails", 3, {0, 500}, {501, 0, 0, 0, 0}, {N, N, N, N, N}, N, N, "SP01"},
        {"below the lower limit fails", 1, {-100}, {0, -101, 0, 0, 0}, {N, N, N, N, N}, N, N, "SP02"},
        {"missing values make no code",
         0xff,
         {10, 20, 10, 20, 10, 20, 10, 20},
         {N, N, N, N, 0},
         {N, N, N, N, N},
         N,
         N,
         ""},
        {"upper return loss alone fails a negative one",
         8,
         {0, 0, 0, 60000},
         {0, 0, 0, 0, 0},
         {-1, 40000, N, 0, 0},
         N,
         N,
         "RL01"},
        {"upper splice alone never fails a negative one", 2, {0, 300}, {-900, 0, 0, 0, 0}, {N, N, N, N, N}, N, N, ""},
        {"order: rows, SP before RL, tRL0, tLOS",
         0xff,
         {0, 500, 30000, 70000, 30000, 70000, 0, 10000},
         {600, 0, 700, 0, 0},
         {N, N, 20000, N, N},
         20000,
         12340,
         "SP01SP03RL03tRL0tLOS"},
        {"upper total return loss alone fails a negative one",
         32,
         {0, 0, 0, 0, 0, 70000},
         {0, 0, 0, 0, 0},
         {N, N, N, N, N},
         -1,
         N,
         "tRL0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // All eight limits are rewritten for each case; those a case leaves out are zero, so
        // nothing carries over.
        for (int i = 0; i < 8; ++i) ini.Limit100[i] = r.limits[i];
        for (int e = 0; e < 5; ++e) {
            F(0).Events[e].SpliceLoss = r.splice[e];
            F(0).Events[e].ReturnLoss = r.ret[e];
        }
        F(0).TotalReturnLoss = r.totalReturn;
        F(0).TotalLoss = r.total;
        EXPECT_EQ(Run(r.on), QString::fromLatin1(r.codes));
    }
}

TEST_F(LimitCheckTest, TheFibreEndRowIsCheckedOnlyWhenAskedOrWhenThereIsNone) {
    ini.Limit100[1] = 500;
    // 900 exceeds the limit of 500 in all five events, so a code that is absent means its row was
    // skipped.
    for (int e = 0; e < 5; ++e) F(0).Events[e].SpliceLoss = 900;
    struct Row {
        std::int16_t on;
        std::int32_t fiberEnd;
        const char* codes;
    };
    // In the third case there is no end position, so the fifth row is an ordinary event and is
    // checked without kLimitFiberEnd.
    const Row rows[] = {
        {2, 50000, "SP01SP02SP03SP04"},
        {2 + filesets::kLimitFiberEnd, 50000, "SP01SP02SP03SP04SP05"},
        {2, kNoValue, "SP01SP02SP03SP04SP05"},
    };
    for (const Row& r : rows) {
        ws->CurWaveRec().FiberEndPos = r.fiberEnd;
        EXPECT_EQ(Run(r.on), QString::fromLatin1(r.codes)) << r.on << " " << r.fiberEnd;
    }
}

TEST_F(LimitCheckTest, RowsFollowTheShownOrderAndEveryFibreIsChecked) {
    Fibres(3);
    ini.Limit100[1] = 500;
    // Row 1 shows event 2, row 2 event 0.
    ev.EventDispOrder[0] = 2;
    ev.EventDispOrder[1] = 0;
    ev.EventDispRange = {0, 2};
    // With an end position the second of the two shown rows would be skipped, and fibre 2 would
    // get no code.
    ws->CurWaveRec().FiberEndPos = kNoValue;
    // Codes name the shown row, not the event: event 2 gives SP01 and event 0 gives SP02.
    F(0).Events[2].SpliceLoss = 900;
    F(2).Events[0].SpliceLoss = 900;
    codes[5] = QStringLiteral("SP01");
    Run(2);
    EXPECT_EQ(codes[0], "SP01");
    EXPECT_EQ(codes[1], "");
    EXPECT_EQ(codes[2], "SP02");
    EXPECT_EQ(codes[5], "") << "an entry beyond the set keeps no old code";

    // An empty set gives no codes.
    ws->FiberNum = 0;
    // codes[0] still holds SP01 from the run before, so this also shows that old codes are
    // cleared.
    Run(2);
    EXPECT_EQ(codes[0], "");
}

TEST_F(LimitCheckTest, ListLinesNameTheFibreOnceAndTheValueOfEachCode) {
    Fibres(2);
    model::StrToByte(QStringLiteral("a_fibre_name_of_20ch"), F(0).FileName);
    model::StrToByte(QStringLiteral("short.sor"), F(1).FileName);
    // Losses are stored in thousandths: 520 is shown as 0.52 and 61000 as 61.00. Event 2 belongs
    // to row 3 and event 11 to row 12.
    F(0).Events[2].SpliceLoss = 520;
    F(0).Events[11].ReturnLoss = 61000;
    F(0).TotalReturnLoss = 30000;
    F(1).TotalLoss = 12340;
    codes[0] = QStringLiteral("SP03RL12tRL0");
    codes[1] = QStringLiteral("tLOS");

    const std::vector<filesets::ErrorLine> lines = filesets::ErrorListLines(*ws, ev, codes);
    ASSERT_EQ(lines.size(), 4u);
    // The name column is 14 characters wide; later lines of the same fibre start with blanks
    // instead of its name.
    const QString blanks(14, QLatin1Char(' '));
    EXPECT_EQ(lines[0].Text, "a_fibre_name_o" + QStringLiteral("Event No.03  Splice Loss: 0.52"));
    EXPECT_EQ(lines[1].Text, blanks + "Event No.12  Return Loss:61.00");
    EXPECT_EQ(lines[2].Text, blanks + "Total Return Loss:30.00");
    EXPECT_EQ(lines[3].Text, "short.sor     Total Loss:12.34");
    EXPECT_EQ(lines[2].Fiber, 0);
    EXPECT_EQ(lines[2].Code, "tRL0");
    EXPECT_EQ(lines[3].Fiber, 1);

    // Names are cut by characters, not bytes.
    model::StrToByte(QStringLiteral("ファイバ番号〇一二三四五六七八九"), F(1).FileName);
    // The name has 16 characters of more than one byte each, and the first 14 must stay whole.
    EXPECT_EQ(filesets::ErrorListLines(*ws, ev, codes)[3].Text.left(14), "ファイバ番号〇一二三四五六七");
}

TEST(CodeTarget, RowAndItemOfACode) {
    struct Row {
        const char* code;
        int row, opt;
    };
    // The digits of SP and RL codes give the row and the letters the item; both whole-fibre codes
    // share row 0 and item 5.
    const Row rows[] = {{"SP03", 3, 0}, {"RL12", 12, 1}, {"tRL0", 0, 5}, {"tLOS", 0, 5}};
    for (const Row& r : rows) {
        const filesets::CodeTarget t = filesets::TargetOfCode(QString::fromLatin1(r.code));
        EXPECT_EQ(t.Row, r.row) << r.code;
        EXPECT_EQ(t.OptItem, r.opt) << r.code;
    }
}

}  // namespace
