// The head blocks of the printed trace page as golden row lists: each row
// as "column|text|feeds|align" in table order.
#include <gtest/gtest.h>

#include <cstring>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "print/core/page_head.h"

namespace {

// The tests share one workspace, settings block, caption table and engine. A test changes a few
// fields, then reads the finished head through Rows, or calls a single block after setting
// PrintRowCount to 0. SetUp attaches no printer, so rows are only collected and a page break shows
// as a feed value.
class PageHeadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&ini, 0, sizeof ini);
        model::SetUnitFormat(ws);
        Load(0, "/data/", "a.sor");
        ws.CurWaveRec().AnalysisMode = 1;
        std::strcpy(ws.CurWaveRec().Title, "Span 1");
        texts.Texts = {{"Wavelength", "1310nm"},
                       {"SmpStart", "0.0km"},
                       {"DistRange", "5km"},
                       {"SmpEnd", "5.0km"},
                       {"PulseWidth", "10ns"},
                       {"SmpRes", "0.16m"},
                       {"Iorlabel", "1.4677"},
                       {"AveLabel", "4563"},
                       {"DateLabel", "25-Jun-2020"},
                       {"AutoResultData(0)", "8 events"},
                       {"AutoResultData(1)", "3.62864"},
                       {"AutoResultData(2)", "2.22"},
                       {"AutoResultData(3)", "(no end)"},
                       {"AutoResultData(4)", "0.61"},
                       {"AutoResultUnit(2)", "dB/km"}};
        model::TraceRecord& cur = ws.CurWaveRec();
        // Thresholds are kept in thousandths: 50 is printed from 0.05 and 40000 from 40. The
        // backscatter level is negated as well, so 81500 is printed from -81.5.
        cur.SpliceThreshold = 50;
        cur.ReflThreshold = 40000;
        cur.EndThreshold = 3000;
        cur.BackscatterCoef = 81500;
        cur.FiberEndPos = 1000;
        engine.PrintRowsPerPage = 60;
        engine.PrintPictureRows = 18;
    }
    void Load(int slot, const char* dir, const char* name) {
        model::TraceRecord& rec = ws.WaveRec(slot);
        std::strcpy(rec.FileDir, dir);
        std::strcpy(rec.FileName, name);
        rec.DispOn = 1;
        ws.MeasState[static_cast<std::size_t>(slot)].Loaded = -1;
        // The current record is a copy apart from the slots, so loading the current slot has to
        // fill both. Changing CurWave[0] afterwards does not refresh the copy.
        if (slot == ws.SelState.CurWave[0]) {
            std::strcpy(ws.CurWaveRec().FileDir, dir);
            std::strcpy(ws.CurWaveRec().FileName, name);
        }
    }
    // Returns what the head blocks left in the engine's table. PrintRowCount is not reset here;
    // repeated calls in one test rely on PrintHeadBlocks starting again at row 0.
    QStringList Rows() {
        print::TracePageContent content(engine, ws, ini, texts);
        content.PrintHeadBlocks();
        QStringList out;
        for (int i = 0; i < engine.PrintRowCount; ++i) {
            const print::PrintRowEntry& r = engine.PrintRow[static_cast<std::size_t>(i)];
            out << QStringLiteral("%1|%2|%3|%4").arg(r.Column).arg(r.Text).arg(r.Feeds).arg(r.Align);
        }
        return out;
    }
    // Four rows make one printed line, and only the fourth carries feeds. A negative align puts a
    // colon that many columns after the row's own column: 0 with -24 gives 24 and 40 with -24
    // gives 64, just before the values at 25 and 65.
    static QStringList Conditions(bool averages = true) {
        QStringList rows{"0|Wavelength|0|-24",     "25|1310nm|0|0", "40|Sampling Start|0|-24",      "65|0.0km|1|10",
                         "0|Distance Range|0|-24", "25|5km|0|0",    "40|Sampling End|0|-24",        "65|5.0km|1|10",
                         "0|Pulse Width|0|-24",    "25|10ns|0|0",   "40|Sampling Resolution|0|-24", "65|0.16m|2|10"};
        if (averages)
            rows << "0|Index of Refraction|0|-24"
                 << "25|1.4677|0|0"
                 << "40|Averages|0|-24"
                 << "65|4563|2|10";
        return rows;
    }

    // The results-and-thresholds block with the captions and record of SetUp.
    QStringList CondRows() const {
        const model::TraceRecord& cur = ws.CurWaveRec();
        auto t = [](std::int32_t v) { return model::FormatValue(v / 1000.0, QStringLiteral("#0.00")); };
        // Results on the left and thresholds on the right share printed lines, so their rows
        // alternate and must keep this order. A positive align is the width of a field in which
        // the text ends flush right: 25 with 8 ends at 33 and 65 with 8 at 73, where the units
        // start.
        return {"40|Threshold|1|0",
                "0|8 events|0|0",
                "41|Splice Loss|0|-23",
                QStringLiteral("65|%1|0|8").arg(t(cur.SpliceThreshold)),
                "73|dB|1|0",
                "0|Fiber Length|0|-24",
                "25|3.62864|0|8",
                "33|km|0|0",
                "41|Return Loss|0|-23",
                QStringLiteral("65|%1|0|8").arg(t(cur.ReflThreshold)),
                "73|dB|1|0",
                "0|Total Loss|0|-24",
                "25|2.22|0|8",
                "33|dB|0|0",
                "41|Fiber End|0|-23",
                QStringLiteral("65|%1|0|8").arg(t(cur.EndThreshold)),
                "73|dB|1|0",
                "0|Average Loss|0|-24",
                "25|0.61|0|8",
                "33|dB/km|0|0",
                "40|Backscatter Level|0|-24",
                QStringLiteral("65|%1|0|8").arg(model::FormatValue(cur.BackscatterCoef / -1000.0, "00.000")),
                "73|dB|2|0"};
    }

    model::Workspace ws;
    model::SettingsBlock ini;
    print::CaptionTable texts;
    print::PrintEngine engine;
};

const QStringList kTitle{"0|Title:Span 1|0|0", "57|Acquired:25-Jun-2020|2|0"};

// The asterisk row marks the current trace and has no feed, so it shares the line of the file row
// after it. PrintFileName 0 gives the whole path, 1 the name alone and 2 no file lines, which
// leaves the title first.
TEST_F(PageHeadTest, ResultsOnlyWithEveryOptionOff) {
    ini.PrintFormat = 1;
    EXPECT_EQ(Rows(), QStringList({"-1|*|0|2", "1|File1: /data/a.sor|1|0"}) + kTitle + Conditions() + CondRows());
    ini.PrintFileName = 1;
    EXPECT_EQ(Rows().mid(0, 2), QStringList({"-1|*|0|2", "1|File1: a.sor|1|0"}));
    ini.PrintFileName = 2;
    EXPECT_EQ(Rows().mid(0, 2), kTitle);
}

TEST_F(PageHeadTest, GraphOnlySkipsConditionsAndOffsetAndEndsWithTheScale) {
    ini.PrintFormat = 2;
    ws.CurWaveRec().ZeroOffset = 1000;
    texts.Texts.insert("ScaleLabel(0)", "0.511");
    const QStringList rows = Rows();
    // Two file rows, two title rows and twelve scale rows. The count also proves that the nonzero
    // offset set above adds no row.
    EXPECT_EQ(rows.size(), 4 + 12);
    EXPECT_EQ(rows[4], QStringLiteral("0|H-Scale|0|-10"));
    EXPECT_EQ(rows[5], QStringLiteral("12|0.511|0|7"));
    EXPECT_EQ(rows.last(), QStringLiteral("49|dB|2|0"));
    ws.SelState.DispMode[1] = 3;  // a dispersion graph in place of the waveform
    EXPECT_EQ(Rows().size(), 4);
}

// In the both-ends mode CurWave[1] picks the file lines: 0 for A, 1 for B, 4 for both. In the
// normal mode the loaded slots are listed in order and the asterisk goes before the current one.
TEST_F(PageHeadTest, FileLinesByModeAndKind) {
    ini.PrintFormat = 1;
    Load(1, "/data/", "b.sor");
    ws.WaveRec(1).FixedEvents = 1;
    ws.SelState.WaveNoA = 0;
    ws.SelState.WaveNoB = 1;
    ws.SelState.DispMode[0] = model::ModeBothEnds;
    struct Case {
        int Tab;
        QStringList Lines;
    } cases[] = {
        {0, {"0|FileA :/data/a.sor|1|0"}},
        {1, {"0|FileB :/data/b.sor[Fixed]|1|0"}},
        {4, {"0|FileA :/data/a.sor|1|0", "0|FileB :/data/b.sor[Fixed]|1|0"}},
    };
    for (const Case& c : cases) {
        ws.SelState.CurWave[1] = static_cast<std::int16_t>(c.Tab);
        // One row more than the expected lines is compared, so a surplus file line before the
        // title would fail.
        EXPECT_EQ(Rows().mid(0, c.Lines.size() + 1), c.Lines + kTitle.mid(0, 1)) << c.Tab;
    }
    ws.SelState.DispMode[0] = model::ModeNormal;
    ws.SelState.CurWave[0] = 1;
    EXPECT_EQ(Rows().mid(0, 3),
              QStringList({"1|File1: /data/a.sor|1|0", "-1|*|0|2", "1|File2: /data/b.sor[Fixed]|1|0"}));
    // File kind 12 gives a single unnumbered line from the current record, which still holds a.sor
    // because only the selection was changed above.
    ws.CurWaveRec().FileKind = 12;
    EXPECT_EQ(Rows().mid(0, 2), QStringList({"0|File: /data/a.sor|1|0", kTitle[0]}));
}

TEST_F(PageHeadTest, AttenuatorLineByModeAndDevice) {
    ini.PrintFormat = 1;
    model::TraceRecord& cur = ws.CurWaveRec();
    cur.Attenuator = 10000;
    struct Case {
        int Device, Mode;
        QString Value;  // empty: no attenuator line
    } cases[] = {{4, 2, "10.0(Auto)"}, {4, 3, "10.0dB"}, {4, 1, "Auto(Full Trace)"}, {4, 0, ""}, {3, 2, "-"}};
    // The value is in thousandths, so 10000 reads 10.0. Device 4 gives a caption and a value row
    // in all four modes, with an empty value cell in mode 0. The dash stands for device 3, where
    // neither row appears and 4 + 16 + 23 = 43 rows remain.
    for (const Case& c : cases) {
        cur.DeviceCode = static_cast<std::int16_t>(c.Device);
        cur.AttenuatorMode = static_cast<std::int16_t>(c.Mode);
        const QStringList rows = Rows();
        if (c.Value == QLatin1String("-")) {
            EXPECT_EQ(rows.size(), 4 + 16 + 23);
            continue;
        }
        ASSERT_EQ(rows.size(), 4 + 16 + 2 + 23);
        EXPECT_EQ(rows.mid(20, 2), QStringList({"0|Attenuator|0|-24", QStringLiteral("25|%1|2|0").arg(c.Value)}));
    }
}

// A loss of 99994 is still shown, while 99995 and -99995 give the no-value text. The value cell
// lies two rows after its caption.
TEST_F(PageHeadTest, LossMarkersPrintTheLossPerDistanceWithinItsRange) {
    ini.PrintFormat = 1;
    model::TraceRecord& cur = ws.CurWaveRec();
    cur.AnalysisMode = 2;
    cur.MarkerMode = 2;
    cur.LossResult.TORL = 2147483647;
    for (const auto& [value, shown] : {std::pair{99994, true}, std::pair{99995, false}, std::pair{-99995, false}}) {
        cur.LossResult.LossPerDist = value;
        const QStringList rows = Rows();
        const int i = static_cast<int>(rows.indexOf(QStringLiteral("0|Fiber Loss|0|0")));
        ASSERT_GE(i, 0);
        const QString cell = rows[i + 2];
        EXPECT_EQ(cell == QStringLiteral("25|%1|0|8").arg(ws.Units.NoValueText), !shown) << value;
    }
    EXPECT_EQ(Rows().last(), QStringLiteral("1|[LSA]|2|0"));
}

// PrintFormat 0 prints both the results and the graph scale. When the picture no longer fits, the
// feed of the last result row changes from 2 to -1, the mark of a page break, and the file and
// title rows are written again.
TEST_F(PageHeadTest, AFullPageRepeatsTheFileBlockBeforeTheScale) {
    ini.PrintFormat = 0;
    engine.PrintRowsPerPage = 30;  // 2 + 2 + 6 condition + 6 result lines + 18 picture lines do not fit
    const QStringList rows = Rows();
    const QStringList head = QStringList({"-1|*|0|2", "1|File1: /data/a.sor|1|0"}) + kTitle;
    ASSERT_EQ(rows.size(), 4 + 16 + 23 + 4 + 12);
    // 4 + 16 + 23 rows come before the break, so index 42 is the last result row, 43 to 46 are the
    // repeated head and 47 starts the scale.
    EXPECT_EQ(rows[42], QStringLiteral("73|dB|-1|0"));
    EXPECT_EQ(rows.mid(43, 4), head);
    EXPECT_EQ(rows[47], QStringLiteral("0|H-Scale|0|-10"));
    EXPECT_EQ(engine.PrintPageLines, 3 + 3);
}

// The subclass only notes the two virtual calls, which shows the block that follows without its
// rows mixing into the table. Views 0 and 5 lead to the event block, views 2, 3 and 4 to the zoom
// block.
TEST_F(PageHeadTest, ResultsBlockHandsOverByTheView) {
    class Recording : public print::TracePageContent {
    public:
        using TracePageContent::TracePageContent;
        void PrintEventBlock() override { Calls << "Events"; }
        void PrintZoomBlock() override { Calls << "Zoom"; }
        QStringList Calls;
    };
    ini.AverageLossItem = -1;
    ws.CurWaveRec().FiberEndPos = 2147483647;
    struct Case {
        std::int16_t Mode;
        const char* Block;
    } cases[] = {{0, "Events"}, {5, "Events"}, {2, "Zoom"}, {3, "Zoom"}, {4, "Zoom"}};
    for (const Case& c : cases) {
        ws.CurMeasState().Mode = c.Mode;
        Recording content(engine, ws, ini, texts);
        engine.PrintRowCount = 0;
        content.PrintCondBlock();
        EXPECT_EQ(content.Calls, QStringList{c.Block});
        QStringList rows;
        for (int i = 0; i < engine.PrintRowCount; ++i) rows << engine.PrintRow[static_cast<std::size_t>(i)].Text;
        // Without a fibre end the panel's own text stands in one row; the
        // fifth line is the total return loss.
        EXPECT_EQ(rows.mid(5, 3), QStringList({"Fiber Length", "(no end)", "Return Loss"}));
        EXPECT_TRUE(rows.contains(QStringLiteral("Total Return Loss")));
    }
}

// Headings have fixed columns, and the total loss name at column 57 is cut to the room before the
// next heading. It prints whole when it comes last in the line.
TEST_F(PageHeadTest, EventHeadingByUnitViewAndMode) {
    platform::Printer prn(std::make_unique<platform::RecordingPrinterBackend>());
    engine.Prn = &prn;
    ASSERT_TRUE(engine.StartJob());  // 10 twips a character and point
    // Columns a little wider than a character, so that no name ties with its room.
    engine.PrintColWidth = static_cast<float>(prn.TextWidth(QStringLiteral("x")) * 1.05);
    // A next heading at column 68 leaves 11 columns of 1.05 characters, or 11.55, so 11 characters
    // stay. One at column 69 leaves 12.6, so 12 stay.
    std::strcpy(ini.TLossName, "Total Loss(dB)X");  // 15 characters
    // This heading depends on the unit text in use, so the table below leaves an empty entry for
    // it and the loop fills it in, at column 49 or, in mode 2, at column 55.
    const QString base = QStringLiteral("49|dB/%1|0|0").arg(ws.Units.BaseUnitText);
    // The line feed belongs to the last heading and moves when one is added: the splice error has
    // it in view 0 but not in view 5, where nm follows. In mode 2 the tag picks the headings, and
    // Limit appears for tag 0 but not for tag 1, although LimitOn is set for both.
    struct Case {
        std::int16_t Unit, Mode, View, SplError;
        const char* Tag;
        std::int16_t LimitOn;
        QStringList Tail;  // the rows after "No." and the position heading
    } cases[] = {
        {0,
         0,
         0,
         0,
         "",
         0,
         {"19|Type|0|0", "25|Splice Loss(dB)|0|0", "37|Return Loss(dB)|0|0", "", "57|Total Loss(dB)X|1|0"}},
        {0,
         0,
         0,
         1,
         "",
         0,
         {"19|Type|0|0", "25|Splice Loss(dB)|0|0", "37|Return Loss(dB)|0|0", "", "57|Total Loss(|0|0",
          "68|Spl.Error[dB]|1|0"}},
        {0,
         0,
         5,
         1,
         "",
         0,
         {"19|Type|0|0", "25|Splice Loss(dB)|0|0", "37|Return Loss(dB)|0|0", "", "57|Total Loss(|0|0",
          "68|Spl.Error[dB]|0|0", "79|nm|1|0"}},
        {0,
         0,
         5,
         0,
         "",
         0,
         {"19|Type|0|0", "25|Splice Loss(dB)|0|0", "37|Return Loss(dB)|0|0", "", "57|Total Loss(d|0|0", "69|nm|1|0"}},
        {0, 2, 0, 0, "0", 1, {"21|Splice Loss(dB)|0|0", "42|Max|0|0", "58|Min|0|0", "72|Limit|1|0"}},
        {0, 2, 0, 0, "1", 1, {"21|Return Loss(dB)|0|0", "42|Max|0|0", "58|Min|1|0"}},
        {0, 2, 0, 0, "5", 0, {"21|Splice Loss(dB)|0|0", "39|Return Loss(dB)|0|0", "", "68|Total Loss(dB)X|1|0"}},
    };
    for (const Case& c : cases) {
        ws.SelState.DispMode[0] = c.Mode;
        ws.CurMeasState().Mode = c.View;
        ini.SpliceErrorOut = c.SplError;
        ini.LimitOn = c.LimitOn;
        texts.Texts.insert("EventItem.Tag", c.Tag);
        print::TracePageContent content(engine, ws, ini, texts);
        engine.PrintRowCount = 0;
        engine.PrintPageLines = 0;
        content.PrintEventHeading();
        QStringList rows;
        for (int i = 0; i < engine.PrintRowCount; ++i) {
            const print::PrintRowEntry& r = engine.PrintRow[static_cast<std::size_t>(i)];
            rows << QStringLiteral("%1|%2|%3|%4").arg(r.Column).arg(r.Text).arg(r.Feeds).arg(r.Align);
        }
        QStringList expected{"2|No.|0|0", "7|Position(km)|0|0"};
        for (const QString& t : c.Tail)
            expected << (t.isEmpty() ? (c.Mode == 2 ? QStringLiteral("55|dB/%1|0|0").arg(ws.Units.BaseUnitText) : base)
                                     : t);
        EXPECT_EQ(rows, expected) << c.Mode << " " << c.View << " " << c.SplError << " " << c.Tag;
        EXPECT_EQ(engine.PrintPageLines, 1);
    }

    // Position(m) is one character shorter than Position(km) and starts one column later, so both
    // end at column 19, where Type starts. With landmarks the heading takes five lines and closes
    // with the comment caption.
    ws.SelState.DispMode[0] = 0;
    ws.CurMeasState().Mode = 0;
    ws.Units.DistUnit = 1;
    ini.PrintLandmark = 1;
    print::TracePageContent content(engine, ws, ini, texts);
    engine.PrintRowCount = 0;
    engine.PrintPageLines = 0;
    content.PrintEventHeading();
    EXPECT_EQ(engine.PrintRow[1].Column, 8);
    EXPECT_EQ(engine.PrintRow[1].Text, QStringLiteral("Position(m)"));
    EXPECT_EQ(engine.PrintPageLines, 5);
    EXPECT_EQ(engine.PrintRow[static_cast<std::size_t>(engine.PrintRowCount - 1)].Text, QStringLiteral("Comment"));
}

}  // namespace
