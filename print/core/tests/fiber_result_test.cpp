// The multi-fibre Result block of the printed trace page as golden row lists
// ("column|text|feeds|align" in table order), and its page breaks, flushes
// and Cancel on the recording printer.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstring>

#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "print/core/page_head.h"
#include "testsupport/qstring_print.h"

namespace {

// The fibre set as the test states it.
struct StatedFibers : print::FiberSource {
    explicit StatedFibers(const print::FiberPrintState& s) : State(s) {}
    print::FiberPrintState FiberState() const override { return State; }
    const print::FiberPrintState& State;
};

class FiberResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&ini, 0, sizeof ini);
        model::SetUnitFormat(ws);
        ws.SelState.DispMode[0] = model::ModeMultiFiber;
        texts.Texts.insert("DateLabel", "25-Jun-2020");
        auto backend = std::make_unique<platform::RecordingPrinterBackend>();
        recorder = backend.get();
        prn = std::make_unique<platform::Printer>(std::move(backend));
        engine.Prn = prn.get();
        ASSERT_TRUE(engine.StartJob());
        engine.PrintRowsPerPage = 60;
        state.Records = &ws;
        state.OutOfLimitCode = &codes;
    }
    // n fibres "F00.sor" ... with titles "T00" ...; every value inside.
    void Fibers(int n) {
        ws.ResizeFiberSet(n);
        ws.FiberNum = static_cast<std::int16_t>(n);
        for (int i = 0; i < n; ++i) {
            model::TraceRecord& f = ws.FiberWaveRec(i);
            model::StrToByte(QStringLiteral("F%1.sor").arg(i, 2, 10, QLatin1Char('0')), f.FileName);
            model::StrToByte(QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')), f.Title);
            f.LossResult.Loss = 1000 + i;
            f.LossResult.LossPerDist = 200 + i;
            f.LossResult.TORL = 40000 + i;
            f.SpliceResult.SpliceLoss = 100 + i;
            f.SpliceResult.ReturnLoss = 50000 + i;
            f.SpliceResult.Height = 20000 + i;
        }
        // Fibre 0 is the current trace; its title is copied back when printed.
        model::StrToByte(QStringLiteral("T00"), ws.CurWaveRec().Title);
    }
    // Three event-table rows showing events 0, 1, 2.
    void ThreeRows() {
        events.EventDispRange[1] = 3;
        for (int r = 0; r < 3; ++r) events.EventDispOrder[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(r);
    }
    static QString RowText(const print::PrintRowEntry& r) {
        return QStringLiteral("%1|%2|%3|%4").arg(r.Column).arg(r.Text).arg(r.Feeds).arg(r.Align);
    }
    QStringList Rows() {
        QStringList out;
        for (int i = 0; i < engine.PrintRowCount; ++i) out << RowText(engine.PrintRow[static_cast<std::size_t>(i)]);
        return out;
    }
    QStringList Block(int linesBefore = 0) {
        print::TracePageContent content(engine, ws, ini, texts, &events);
        const StatedFibers fibers(state);
        content.AttachFibers(fibers);
        engine.PrintPageLines = static_cast<std::int16_t>(linesBefore);
        content.PrintResultBlock();
        return Rows();
    }
    QString Db(std::int32_t v) const { return model::FormatDb(ws.Units, v); }
    QStringList ErrorHeading() const {
        return {"2|File|0|0", "12|Event No.|0|0", "20|Position(km)|0|0", "34|Type|0|0", "51|Value|1|5"};
    }

    model::Workspace ws;
    model::SettingsBlock ini;
    print::CaptionTable texts;
    print::PrintEngine engine;
    view::EventOrderState events;
    std::array<QString, 200> codes;
    print::FiberPrintState state;
    platform::RecordingPrinterBackend* recorder = nullptr;
    std::unique_ptr<platform::Printer> prn;
};

// The event table view: the limits section by LimitOn, up to the test files.
TEST_F(FiberResultTest, LimitsSectionByLimitOn) {
    Fibers(1);
    struct Case {
        std::int16_t on;
        std::array<std::int32_t, 8> limits;
        QStringList rows;
    } cases[] = {
        {256, {}, {"0|Limits|1|0", "4|No Limit|1|0"}},
        {1, {500}, {"0|Limits|1|0", "2|Each Event Limit|1|0", "15|Splice Loss|0|0", "3| 0.500  <|2|10"}},
        {3,
         {500, 1500},
         {"0|Limits|1|0", "2|Each Event Limit|1|0", "15|Splice Loss|0|0", "3| 0.500  <|0|10", "27|<   1.500|2|0"}},
        {4 | 256,
         {0, 0, -500},
         {"0|Limits|1|0", "2|Each Event Limit|1|0", "15|Return Loss|0|0", "3|-0.500  <|1|10",
          "10|Apply for Fiber End Event|2|0"}},
        {32 | 128,
         {0, 0, 0, 0, 0, 1500, 0, 2000},
         {"0|Limits|1|0", "2|From 0 to Fiber End Limit|1|0", "15|Total Return Loss|0|0", "41|<   1.500|1|0",
          "15|Total Loss|0|0", "41|<   2.000|2|0"}},
    };
    for (const Case& c : cases) {
        ini.LimitOn = c.on;
        std::copy(c.limits.begin(), c.limits.end(), ini.Limit100);
        const QStringList rows = Block();
        EXPECT_EQ(rows.mid(0, rows.indexOf("0|Test File|1|0")), c.rows) << c.on;
    }
}

// Six fibres: five names a line; fibre 2 is outside the splice, return and
// total loss limits at row 3, so its codes are "SP03RL03tLOS": the row and
// its position print once, with the current trace's IOR and zero offset.
TEST_F(FiberResultTest, TestFilesAndTheErrorList) {
    Fibers(6);
    ThreeRows();
    ini.LimitOn = 2 | 8 | 128 | 256;
    ini.Limit100[1] = 500;
    ini.Limit100[3] = 60000;
    ini.Limit100[7] = 3000;
    ws.CurWaveRec().IOR = 146800;
    ws.CurWaveRec().ZeroOffset = 1000;
    for (int i = 0; i < 6; ++i)
        for (int e = 0; e < 3; ++e) {
            model::EventEntry& ev = ws.FiberWaveRec(i).Events[e];
            ev.SpliceLoss = 100;
            ev.ReturnLoss = 40000;
            ev.Position[0] = 5000 * (e + 1);
        }
    model::TraceRecord& bad = ws.FiberWaveRec(2);
    bad.Events[2].SpliceLoss = 800;
    bad.Events[2].ReturnLoss = 65000;
    bad.TotalLoss = 4500;

    const QStringList rows = Block();
    EXPECT_EQ(codes[2], "SP03RL03tLOS");
    const QString pos = model::FormatValue(model::PosToDist(ws, 2, 15000), ws.Units.DistFormat);
    QStringList expected{"0|Test Files|1|0", "6|F00.sor|0|0",  "20|F01.sor|0|0", "34|F02.sor|0|0",
                         "48|F03.sor|0|0",   "62|F04.sor|1|0", "6|F05.sor|2|0",  "0|Error Results|1|0"};
    expected << ErrorHeading();
    expected << QStringList{
        "1|F02.sor|0|0",          "16|03|0|2",          "21|" + pos + "|0|9",       "32|Splice Loss|0|0",
        "50|" + Db(800) + "|1|8", "32|Return Loss|0|0", "50|" + Db(65000) + "|1|8", "32|Total Loss|0|0",
        "50|" + Db(4500) + "|1|8"};
    EXPECT_EQ(rows.mid(rows.indexOf("0|Test Files|1|0")), expected);
    // Limits 5 lines and the fibre-end section 3, the files 3, the list 1 + 3.
    EXPECT_EQ(engine.PrintPageLines, 1 + 5 + 3 + 3 + 1 + 3);
}

// A code line that brings the page to PrintRowsPerPage - 2 ends the page: the
// table is printed, and the new page repeats the heading and the fibre's name
// at column 2 before its next code.
TEST_F(FiberResultTest, ABreakInTheErrorListRepeatsHeadingAndName) {
    Fibers(6);
    ThreeRows();
    ini.LimitOn = 2 | 8 | 128 | 256;
    ini.Limit100[1] = 500;
    ini.Limit100[3] = 60000;
    ini.Limit100[7] = 3000;
    model::TraceRecord& bad = ws.FiberWaveRec(2);
    bad.Events[2].SpliceLoss = 800;
    bad.Events[2].ReturnLoss = 65000;
    bad.TotalLoss = 4500;
    // 13 lines before the list; the first code line reaches 14 = 16 - 2.
    engine.PrintRowsPerPage = 16;
    const QStringList rest = Block();
    engine.PrintLineFlush();
    const QStringList printed = recorder->Texts();
    ASSERT_EQ(printed.count("|"), 1);
    EXPECT_TRUE(printed.mid(0, printed.indexOf("|")).contains("Splice Loss"));
    QStringList expected = ErrorHeading();
    expected << "2|F02.sor|0|0"
             << "16|03|0|2";
    EXPECT_EQ(rest.mid(0, 7), expected);
    EXPECT_EQ(rest.last(), "50|" + Db(4500) + "|1|8");
}

// The marker views: loss layout with a limit of both sides.
TEST_F(FiberResultTest, MarkerResultLossLayoutWithLimit) {
    Fibers(2);
    ws.CurMeasState().Mode = 1;
    ws.CurWaveRec().MarkerMode = 2;
    ws.WaveRec(1).LossResult.Loss = 1001;  // fibre 1 has the maximum
    ws.WaveRec(2).LossResult.Loss = 1000;
    ws.FiberWaveRec(1).LimitFlag = -1;
    state.LimitType = 3;
    state.LimitItem = 0;
    state.LowerLimit = 500;
    state.UpperLimit = 1001;
    for (int i = 2; i <= 7; ++i) {
        texts.Texts.insert(QStringLiteral("Loss(%1)").arg(i), QStringLiteral("L%1").arg(i));
        texts.Texts.insert(QStringLiteral("FLoss(%1)").arg(i), QStringLiteral("FL%1").arg(i));
    }
    const QString base = ws.Units.BaseUnitText;
    const QStringList expected{
        "5|File name|0|0",
        "22|Loss[dB]|0|0",
        "34|Fiber Loss[dB/" + base + "]|0|0",
        "50|Total Return Loss[dB]|1|0",
        "0|Max|0|0",
        "5|F01.sor|0|0",
        "14|L2|0|14",
        "28|FL2|0|14",
        "42|L6|1|14",
        "0|Min|0|0",
        "5|F00.sor|0|0",
        "14|L3|0|14",
        "28|FL3|0|14",
        "42|L7|2|14",
        "0|Limit|0|0",
        "20|" + Db(500) + " < Loss[dB] < " + Db(1001) + "|2|0",
        "0|File|0|0",
        "16|   Loss[dB]    |0|0",
        "29|dB/" + base + "|0|0",
        "45|Total Return Loss[dB]|0|0",
        "60|Title|0|0",
        "0|Result|1|80",
        "0|F00.sor|0|0",
        "0|" + Db(1000) + "|0|23",
        "0|" + Db(200) + "|0|39",
        "0|" + Db(40000) + "|0|55",
        "60|T00|0|0",
        "0||1|80",
        "0|F01.sor|0|0",
        "0|" + Db(1001) + "|0|23",
        "0|" + Db(201) + "|0|39",
        "0|" + Db(40001) + "|0|55",
        "60|T01|0|0",
        "0|NG|1|80",
    };
    EXPECT_EQ(Block(), expected);
    EXPECT_EQ(engine.PrintPageLines, 1 + 2 + 2 + 1 + 2);
}

// The splice layout without a limit: the height column in the height method;
// no limit line, "Result" or "NG". A marker mode other than 1 and 2 keeps
// the splice headings with empty value cells.
TEST_F(FiberResultTest, MarkerResultSpliceLayout) {
    Fibers(1);
    ws.CurMeasState().Mode = 1;
    ws.CurWaveRec().MeasMethod = 1;
    ws.FiberWaveRec(0).LimitFlag = -1;
    state.LimitItem = 2;
    for (const std::int16_t mode : {1, 3}) {
        ws.CurWaveRec().MarkerMode = mode;
        const QStringList rows = Block();
        EXPECT_EQ(rows.mid(0, 3), QStringList({"5|File name|0|0", "22|Splice Loss[dB]|0|0", "36|Height[dB]|1|0"}));
        const QString splice = mode == 1 ? Db(100) : QString();
        const QString height = mode == 1 ? Db(20000) : QString();
        EXPECT_EQ(rows.mid(rows.indexOf("0|File|0|0")),
                  QStringList({"0|File|0|0", "15|Splice Loss[dB]|0|0", "30|Height[dB]|0|0", "60|Title|1|0",
                               "0|F00.sor|0|0", "0|" + splice + "|0|23", "0|" + height + "|0|39", "60|T00|1|0"}))
            << mode;
        EXPECT_FALSE(rows.join(' ').contains("Limit"));
    }
}

TEST_F(FiberResultTest, LimitTextByTypeAndItem) {
    Fibers(1);
    ws.CurMeasState().Mode = 1;
    ws.CurWaveRec().MarkerMode = 2;
    state.LowerLimit = 500;
    state.UpperLimit = 1500;
    ws.Units.LevelResolution = 1;  // 0.001 dB
    model::SetUnitFormat(ws);
    const QString base = ws.Units.BaseUnitText;
    const struct {
        std::int16_t type, item;
        QString text;
    } cases[] = {
        {1, 0, Db(500) + " < Loss[dB]"},
        {2, 0, "Loss[dB] < " + Db(1500)},
        {2, 1, "Fiber Loss[dB/" + base + "] < " + Db(1500)},
        {3, 3, Db(500) + " < Total Return Loss[dB] < " + Db(1500)},
        {1, 7, Db(500) + " < "},
    };
    for (const auto& c : cases) {
        state.LimitType = c.type;
        state.LimitItem = c.item;
        const QStringList rows = Block();
        EXPECT_EQ(rows.at(rows.indexOf("0|Limit|0|0") + 1), "20|" + c.text + "|2|0") << c.type << c.item;
    }
    EXPECT_EQ(Db(1500), " 1.500");
}

// Max and Min name the lowest fibre matching the record; fibres without a
// value match a record without one (fibre 0); a record no fibre matches
// names nobody.
TEST_F(FiberResultTest, MaxAndMinNames) {
    Fibers(3);
    ws.CurMeasState().Mode = 1;
    ws.CurWaveRec().MarkerMode = 2;
    auto names = [this] {
        const QStringList rows = Block();
        return QStringList{rows.at(rows.indexOf("0|Max|0|0") + 1), rows.at(rows.indexOf("0|Min|0|0") + 1)};
    };
    ws.WaveRec(1).LossResult.Loss = 1002;
    ws.WaveRec(2).LossResult.Loss = 7;
    EXPECT_EQ(names(), QStringList({"5|F02.sor|0|0", "5||0|0"}));
    for (int i = 0; i < 3; ++i) ws.FiberWaveRec(i).LossResult.Loss = model::kNoValue;
    ws.WaveRec(1).LossResult.Loss = model::kNoValue;
    ws.WaveRec(2).LossResult.Loss = model::kNoValue;
    EXPECT_EQ(names(), QStringList({"5|F00.sor|0|0", "5|F00.sor|0|0"}));
}

// Whether the block starts a new page, from the lines left and the fibres.
TEST_F(FiberResultTest, NewPageBeforeTheMarkerResults) {
    ws.CurMeasState().Mode = 1;
    ws.CurWaveRec().MarkerMode = 1;
    const struct {
        int perPage, left, fibers;
        bool newPage;
    } cases[] = {{60, 14, 20, true}, {60, 15, 20, false}, {38, 12, 30, true}, {30, 12, 30, false}};
    for (const auto& c : cases) {
        Fibers(c.fibers);
        engine.PrintRowsPerPage = static_cast<std::int16_t>(c.perPage);
        recorder->Calls.clear();
        Block(c.perPage - c.left);
        engine.PrintLineFlush();
        const QStringList printed = recorder->Texts();
        const int header = printed.indexOf("Acquired:25-Jun-2020");
        const bool headerFirst = header >= 0 && header < printed.indexOf("File name");
        EXPECT_EQ(headerFirst, c.newPage) << c.perPage << " " << c.left;
    }
}

// The last fibre line filling the page: a new page with the header and the
// continuation heading and no fibre line.
TEST_F(FiberResultTest, TheLastFibreFillingThePageStartsAContinuedPage) {
    Fibers(3);
    ws.CurMeasState().Mode = 1;
    ws.CurWaveRec().MarkerMode = 2;
    state.LimitType = 1;
    // 50 before + 3 (Max, Min) + 2 (limit) + 1 (heading) + 3 fibres = 59.
    engine.PrintRowsPerPage = 59;
    const QStringList rest = Block(50);
    EXPECT_EQ(rest, QStringList({"57|Acquired:25-Jun-2020|2|0", "0|File|0|0", "16|   Loss[dB]    |0|0",
                                 "29|Fiber Loss[dB/" + ws.Units.BaseUnitText + "]|0|0", "45|Total Return Loss[dB]|0|0",
                                 "65|Title|0|0", "0|Result|1|79"}));
    EXPECT_EQ(engine.PrintPageLines, 3);
    EXPECT_EQ(recorder->Texts().count("F02.sor"), 1);
}

// 200 fibres fit on any page size: the loss layout with a limit flushes at
// every page break, and a page longer than the table is printed early; the
// error list likewise with many codes per fibre.
TEST_F(FiberResultTest, TwoHundredFibresPrintWithoutOverrunningTheTable) {
    Fibers(200);
    ThreeRows();
    for (int i = 0; i < 200; ++i) {
        ws.FiberWaveRec(i).TotalLoss = 9000;
        for (int e = 0; e < 3; ++e) ws.FiberWaveRec(i).Events[e].SpliceLoss = 900;
    }
    ini.LimitOn = 2 | 128 | 256;
    ini.Limit100[1] = 500;
    ini.Limit100[7] = 3000;
    state.LimitType = 3;
    for (const std::int16_t mode : {0, 1})
        for (const int perPage : {60, 30000}) {
            ws.CurMeasState().Mode = mode;
            ws.CurWaveRec().MarkerMode = 2;
            engine.PrintRowsPerPage = static_cast<std::int16_t>(perPage);
            recorder->Calls.clear();
            EXPECT_NO_THROW(Block()) << mode << " " << perPage;
            engine.PrintLineFlush();
            const QStringList printed = recorder->Texts();
            // Every fibre is listed (the event view also names it among the test files).
            EXPECT_GE(printed.count("F199.sor"), mode == 0 ? 2 : 1) << mode << " " << perPage;
            EXPECT_EQ(printed.count("|") > 1, perPage == 60) << mode << " " << perPage;
        }
}

// A Cancel during a flush stops the block with the table short.
TEST_F(FiberResultTest, CancelDuringAFlushStops) {
    Fibers(200);
    ThreeRows();
    ini.LimitOn = 128;
    ini.Limit100[7] = 3000;
    for (int i = 0; i < 200; ++i) ws.FiberWaveRec(i).TotalLoss = 9000;
    recorder->OnText = [this](const platform::RecordingPrinterBackend::Call&) { engine.CancelFlag = 1; };
    for (const std::int16_t mode : {0, 1}) {
        engine.CancelFlag = 0;
        ws.CurMeasState().Mode = mode;
        const QStringList rows = Block();
        EXPECT_EQ(engine.CancelFlag, 1) << mode;
        // The table still holds the page that was being printed, up to its break.
        EXPECT_TRUE(rows.last().contains("|-1|")) << mode << rows.last().toStdString();
        const QRegularExpression listed(mode == 0 ? "^32\\|Total Loss\\|" : "^0\\|F\\d");
        EXPECT_LT(rows.filter(listed).size(), 60) << mode;
        EXPECT_GT(rows.filter(listed).size(), 0) << mode;
    }
}

// The current trace's title is copied to its fibre first; names and titles
// are cut to 12 and 10 bytes without splitting a character.
TEST_F(FiberResultTest, TitleCopyAndByteCuts) {
    Fibers(2);
    ws.CurMeasState().Mode = 1;
    ws.CurWaveRec().MarkerMode = 2;
    state.CurFiber = 1;
    model::StrToByte(QString::fromUtf8("あいうえお"), ws.CurWaveRec().Title);
    model::StrToByte(QString::fromUtf8("日本語ファイル.sor"), ws.FiberWaveRec(1).FileName);
    model::StrToByte(QStringLiteral("ABCDEFGHIJKLMNO.sor"), ws.FiberWaveRec(0).FileName);
    const QStringList rows = Block();
    EXPECT_EQ(model::ByteToStr(ws.FiberWaveRec(1).Title), QString::fromUtf8("あいうえお"));
    EXPECT_TRUE(rows.contains(QString::fromUtf8("0|日本語フ|0|0")));
    EXPECT_TRUE(rows.contains(QString::fromUtf8("60|あいう|1|0")));
    EXPECT_TRUE(rows.contains("0|ABCDEFGHIJKL|0|0"));
}

}  // namespace
