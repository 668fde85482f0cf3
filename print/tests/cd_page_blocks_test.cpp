// The dispersion blocks of the printed page over a synthetic four-member set
// of standard fibre fitted by the real dispersion library: the members'
// conditions with filler lines, the delay table, formula and coefficients,
// the cursor results in nm and THz, and the rows around the graph.
#include "print/core/cd_page_blocks.h"

#include <gtest/gtest.h>

#include <memory>

#include "dispersion/core/dispersion_state.h"
#include "dispersion/tests/panel_window.h"
#include "libs/cdcalc/cdcalc.h"
#include "libs/tracestore/tracestore.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/printer.h"
#include "platform/strings.h"
#include "print/core/page_head.h"

namespace {

// One printed line: its rows as "column|text|align".
using Line = QStringList;

// Prepares a workspace and a dispersion state and fits the set before each test. The tests print
// blocks into the engine's row table, mostly without a printer, and compare the rows after Lines()
// has cut them into lines. The fit also works on state inside the tracestore and cdcalc libraries,
// outside the fixture, so SetUp initialises the store and fits again each time.
class CDPageBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        tracestore::d_ini_commem();
        ws.LangOffset = 20000;
        model::SetUnitFormat(ws);
        testing_dispersion::FillSmfSet(ws, 230);
        dispersion::LoadState(state);
        model::SetCDGraphKind(ws, 2);
        Fit(0);
        // Captions are keyed by control name. A text such as 850.00 ps/nm is expected back
        // unchanged whatever the cursor is, which shows that the blocks copy it and do not work it
        // out.
        texts.Texts = {{"LblCDResult(3)", "1310.0nm"},        {"LblCDResult(4)", "850.00 ps/nm"},
                       {"LblCDResult(5)", "50.000km)"},       {"LblCDGraphUnit", "[ps/km]"},
                       {"LblCDGraphVal(0)", "-100"},          {"LblCDGraphVal(1)", "0"},
                       {"LblCDGraphVal(2)", "100"},           {"LblCDGraphVal(3)", "200"},
                       {"LblCDGraphVal(4)", "300"},           {"LblCDGraphVal(5)", "400"},
                       {"LblCDGraphWaveLength(0)", "1300.0"}, {"LblCDGraphWaveLength(1)", "1420.0"},
                       {"LblCDGraphWaveLength(2)", "1540.0"}, {"LblCDGraphWaveLength(3)", "1660.0"}};
    }
    // Fits the set with one formula, 0 to 2 in these tests, and rebuilds the graph from it. A
    // failed ASSERT leaves only this function, so a test that calls Fit itself goes on with the
    // old fit.
    void Fit(int formula) {
        // The formula goes to both the state and the store, so that the two agree when the blocks
        // print.
        state.CDData.AproxFormula = static_cast<std::int16_t>(formula);
        tracestore::dg_cdSelectAprox(formula, 1);
        tracestore::dg_cdSelectWavelenNo(0, 1);
        ASSERT_EQ(cdcalc::a_CDCalcCoef(), 0);
        ASSERT_EQ(cdcalc::a_CDMakeGraph(), 0);
    }
    // The rows written so far, cut into lines at their line feeds.
    std::vector<Line> Lines() {
        // Starts with one open line, and each feed opens another, so a row with two feeds leaves
        // an empty line after it.
        std::vector<Line> out(1);
        // The count is the limit, so rows left from an earlier print are ignored once a test has
        // set it to 0.
        for (int i = 0; i < engine.PrintRowCount; ++i) {
            const print::PrintRowEntry& r = engine.PrintRow[static_cast<std::size_t>(i)];
            out.back() << QStringLiteral("%1|%2|%3").arg(r.Column).arg(r.Text).arg(r.Align);
            for (int f = 0; f < r.Feeds; ++f) out.emplace_back();
        }
        // The last feed opens a line that holds nothing, and it is dropped. Rows after the last
        // feed would be lost with it, so the block under test has to end with a feed.
        out.pop_back();
        return out;
    }
    print::CDPageBlocks Blocks() { return print::CDPageBlocks(engine, ws, texts, state); }
    // The line whose first row starts with the text.
    Line Find(const std::vector<Line>& lines, const QString& start) {
        // Only the first row of a line is compared, so the table heading, which has Delay (ps/km)
        // in its second row, is not taken for the Delay line.
        for (const Line& l : lines)
            if (!l.isEmpty() && l[0].section(QLatin1Char('|'), 1, 1).startsWith(start)) return l;
        // Marks the test as failed but lets it go on; the empty line returned then reads as empty
        // texts.
        ADD_FAILURE() << "no line " << start.toStdString();
        return {};
    }
    // value() gives an empty string for a row that is not there, so a short line fails its
    // comparison instead of reading out of range.
    static QString Text(const Line& l, int row) { return l.value(row).section(QLatin1Char('|'), 1, 1); }
    static int Column(const Line& l, int row) { return l.value(row).section(QLatin1Char('|'), 0, 0).toInt(); }

    model::Workspace ws;
    dispersion::DispersionState state;
    print::CaptionTable texts;
    print::PrintEngine engine{print::PrintHost::None()};
};

TEST_F(CDPageBlocksTest, TheConditionsListEveryLoadedMemberAndFillUpToFourLines) {
    struct Case {
        int loaded;
        int data;
        int fillers;
    } cases[] = {{2, 2, 2}, {4, 4, 0}, {5, 5, 0}};
    for (const Case& c : cases) {
        engine.PrintRowCount = 0;
        // Loaded is -1 for a member in use and 0 for a free place.
        for (int j = 0; j < 8; ++j) ws.MeasState[static_cast<std::size_t>(j)].Loaded = j < c.loaded ? -1 : 0;
        // The set has four members, so the fifth place gets a copy of the fourth for the case with
        // five loaded.
        ws.WaveRec(4) = ws.WaveRec(3);
        Blocks().PrintCDCondBlock();
        const std::vector<Line> l = Lines();
        // Counts the heading, the data and filler lines, the closing row and the empty line after
        // it: 1 + 2 + 2 + 2 = 7 for two members, 1 + 5 + 0 + 2 = 8 for five.
        ASSERT_EQ(static_cast<int>(l.size()), 1 + c.data + c.fillers + 2) << c.loaded;
        EXPECT_EQ(l[0], (Line{"12|Fiber End|0", "26|Index of Refraction|0", "44|Averages|0", "59|Attenuator|0"}));
        EXPECT_EQ(Text(l[1], 0), QStringLiteral("1310nm"));
        // Fillers follow the data, so with two members they stand at indexes 3 and 4.
        for (int k = 0; k < c.fillers; ++k)
            EXPECT_EQ(l[static_cast<std::size_t>(1 + c.data + k)], (Line{"10|----|0", "0||-24", "25|----|0"}));
        EXPECT_EQ(l.back(), Line{}) << "two feeds after the closing row";
    }
}

TEST_F(CDPageBlocksTest, AMemberLineShowsFibreEndIorAveragesAndTheAttenuatorByMode) {
    // Leaves member 0 alone in the set, so its line is the one at index 1, under the heading.
    for (int j = 1; j < 8; ++j) ws.MeasState[static_cast<std::size_t>(j)].Loaded = 0;
    model::TraceRecord& r = ws.WaveRec(0);
    r.Averages = 1024;
    r.AverageTime = 30;
    // Held in thousandths of a dB: 1500 is printed as 1.5.
    r.Attenuator = 1500;
    // Modes 1 and 2 need waveform data and show stars without it. Mode 3 prints the value even
    // when there is no data, and mode 0 prints an empty text.
    struct Case {
        int mode;
        int points;
        const char* text;
    } cases[] = {
        {1, 1, "Auto(Full Trace)"}, {1, 0, "*****"}, {2, 1, "1.5(Auto)"}, {2, 0, "*****"}, {3, 0, "1.5dB"}, {0, 1, ""}};
    for (const Case& c : cases) {
        engine.PrintRowCount = 0;
        r.AttenuatorMode = static_cast<std::int16_t>(c.mode);
        r.HasWaveData = static_cast<std::int16_t>(c.points);
        Blocks().PrintCDCondBlock();
        const Line l = Lines()[1];
        // Rows 0 to 4 are the wavelength, the fibre end, the index and the two parts of the
        // averages, which makes the attenuator row 5.
        EXPECT_EQ(l.value(5), QStringLiteral("62|%1|0").arg(QLatin1String(c.text))) << c.mode << " " << c.points;
    }
    const Line l = Lines()[1];
    // The distance is the marker less the zero offset, rescaled from an index of 1.5 to the
    // member's 1.4685. The ratio is about 1.02145, so 10000 becomes about 10214.5 before the unit
    // factor is applied.
    EXPECT_EQ(l.value(1), QStringLiteral("12|") +
                              model::FormatPattern((r.Markers[0] - r.ZeroOffset) * 1.5 / 1.4685 * ws.Units.UnitFactor,
                                                   ws.Units.DistFormat) +
                              ws.Units.UnitText + QStringLiteral("|10"));
    EXPECT_EQ(l.mid(2, 3), (Line{"28|1.468500|0", "44|1024(|5", "49|30s)|5"}));
    engine.PrintRowCount = 0;
    // A member switched off but still loaded keeps its line and its unit; the distance alone turns
    // into stars.
    r.DispOn = 0;
    Blocks().PrintCDCondBlock();
    EXPECT_EQ(Lines()[1].value(1), QStringLiteral("12|****km|10"));
}

TEST_F(CDPageBlocksTest, TheResultsListDelaysReferenceFormulaAndCoefficients) {
    for (int formula : {0, 1, 2}) {
        Fit(formula);
        engine.PrintRowCount = 0;
        // Member 2 is the third data line, l[3], which must keep its wavelength and show dashes
        // for the delay.
        ws.WaveRec(2).DispOn = 0;
        Blocks().PrintCDResultBlock();
        const std::vector<Line> l = Lines();
        // Read back from the store, so the expected text follows whatever the fit gave.
        double delays[5] = {};
        tracestore::dg_cdGetDelay(delays, 0);
        EXPECT_EQ(l[0], (Line{"0|Center Wavelength(nm)|0", "40|Delay (ps/km)|0"}));
        EXPECT_EQ(l[1], (Line{"4|1310.230|8", QStringLiteral("40|%1|8").arg(model::FormatCDValue(delays[0], 8))}));
        EXPECT_EQ(l[3], (Line{"4|1490.230|8", "40|----|8"}));
        EXPECT_EQ(l[5], (Line{"0|Ref.Wavelength|-15", "16|1310.0nm|0"}));
        EXPECT_EQ(Text(l[7], 0), QStringLiteral("Approx.Formula"));
        EXPECT_EQ(Text(l[7], 1), platform::LoadResString(20000 + 6203 + formula));
        double coef[5] = {};
        cdcalc::a_CDGetCoef(coef);
        EXPECT_EQ(Text(l[9], 0), QStringLiteral("a = ") + model::GeneralNumberText(coef[0]));
        EXPECT_EQ(Text(l[11], 0), QStringLiteral("c = ") + model::GeneralNumberText(coef[2]));
        const bool five = formula == 2;
        // Compares two truth values: a line with d has to be there for formula 2 and must be
        // missing for 0 and 1, which end at c.
        EXPECT_EQ(Text(l[12], 0).startsWith(QStringLiteral("d = ")), five) << formula;
        if (five) {
            // The higher coefficients are expected in scientific form, unlike a and c above.
            EXPECT_EQ(Text(l[12], 0), QStringLiteral("d = ") + print::ScientificText(coef[3]));
            EXPECT_EQ(Text(l[13], 0), QStringLiteral("e = ") + print::ScientificText(coef[4]));
        }
        const Line dispersion = Find(l, QStringLiteral("Dispersion"));
        EXPECT_EQ(dispersion.value(3), QStringLiteral("42|(WL: 1310nm|0"));
        EXPECT_EQ(dispersion.value(4), QStringLiteral("56|IOR: 1.468500)|0"));
        // Put back so that each pass starts from the same set.
        ws.WaveRec(2).DispOn = 1;
    }
}

TEST_F(CDPageBlocksTest, CursorResultsInNmAndTHz) {
    struct Case {
        int unit;
        double cursor;
        const char* text;
    } cases[] = {{0, 1550.0, "1550.0nm"}, {1, 193.414, "193.414THz"}};
    for (const Case& c : cases) {
        engine.PrintRowCount = 0;
        state.CDUnitFlag = static_cast<std::int16_t>(c.unit);
        state.CDMarkerWave = c.cursor;
        Blocks().PrintCDResultBlock();
        const std::vector<Line> l = Lines();
        // The level is worked out in nm, so a THz cursor is converted first; 193.414 THz is about
        // 1550.00 nm, close to the first case.
        const double wl = c.unit == 0 ? c.cursor : cdcalc::a_FreqToWlen(c.cursor, 3);
        double delay = 0, dispersion = 0, slope = 0;
        // The expected numbers come from the library at the same wavelength, so this test is about
        // the layout and the number formats, not the fit.
        cdcalc::a_CDCalcLevel(wl, &delay, &dispersion, &slope);
        // The lines with Center Wavelength and Ref.Wavelength do not match, because the search
        // text must start the row.
        const Line cursor = Find(l, QStringLiteral("Wavelength"));
        EXPECT_EQ(cursor, (Line{"0|Wavelength|-15", QStringLiteral("16|%1|0").arg(QLatin1String(c.text)),
                                "40|Total dispersion|-15", "56|850.00 ps/nm|0"}));
        const QString delayText = model::FormatCDValue(delay, 8);
        EXPECT_EQ(Find(l, QStringLiteral("Delay")).mid(1, 2),
                  (Line{QStringLiteral("16|%1|0").arg(delayText), "26|ps/km|0"}));
        const Line disp = Find(l, QStringLiteral("Dispersion"));
        EXPECT_EQ(Text(disp, 1), model::FormatPattern(dispersion, QStringLiteral("##0.00")));
        EXPECT_EQ(Text(disp, 2), QStringLiteral("ps/(nm\u00B7km)"));
        const Line s = Find(l, QStringLiteral("Slope"));
        EXPECT_EQ(Text(s, 1), model::FormatPattern(slope, QStringLiteral("0.00000")));
        EXPECT_EQ(s.value(4), QStringLiteral("56|1310.0nm|0"));
        EXPECT_EQ(state.CDMarkerWave, c.cursor) << "printing leaves the cursor";
    }
}

TEST_F(CDPageBlocksTest, AValueLongerThanTenCharactersPushesItsUnit) {
    // Far beyond the band the fitted delay runs to eleven digits.
    state.CDMarkerWave = 1.0e6;
    Blocks().PrintCDResultBlock();
    const Line delay = Find(Lines(), QStringLiteral("Delay"));
    // Checks the premise first, since a value of exactly ten characters would pass the column
    // check without any push.
    ASSERT_GT(Text(delay, 1).size(), 10) << Text(delay, 1).toStdString();
    // The value starts at column 16 and the unit normally at 26, which leaves room for ten
    // characters; eleven move the unit to 16 + 11 = 27.
    EXPECT_EQ(Column(delay, 2), 16 + Text(delay, 1).size());
    EXPECT_EQ(Text(delay, 2), QStringLiteral("ps/km"));
}

TEST_F(CDPageBlocksTest, TheScientificFormHasFiveDecimalsAndASignedExponent) {
    // Values that are not negative keep a blank in the place of the sign. The exponent has at
    // least two digits and grows when needed, as in E+123.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, " 0.00000E+00"}, {-1234.5, "-1.23450E+03"}, {1.0e-7, " 1.00000E-07"}, {6.02e123, " 6.02000E+123"}};
    for (const auto& c : cases) EXPECT_EQ(print::ScientificText(c.value), QLatin1String(c.text)) << c.value;
}

TEST_F(CDPageBlocksTest, TheRowsAroundTheGraphNameItAndCarryTheAxisValues) {
    auto backend = std::make_unique<platform::RecordingPrinterBackend>();
    // Taken before the move, because the printer owns the backend afterwards; it stays valid as
    // long as prn lives.
    platform::RecordingPrinterBackend* rec = backend.get();
    platform::Printer prn(std::move(backend));
    engine.Prn = &prn;
    ASSERT_TRUE(engine.StartJob());
    // SetUp chose kind 2; kind 3 with unit flag 1 is what makes the rows name Dispersion and THz.
    model::SetCDGraphKind(ws, 3);
    state.CDUnitFlag = 1;
    // Starts from a count of 5, so that the 0 after PrintCDGraphTop shows that no row is left
    // waiting.
    engine.PrintRowCount = 5;
    engine.PrintPageLines = 7;
    print::CDPageBlocks blocks = Blocks();
    blocks.PrintCDGraphTop();
    EXPECT_EQ(engine.PrintRowCount, 0);
    blocks.PrintCDGraphBottom();
    QStringList shown;
    for (const QString& t : rec->Texts())
        if (!t.trimmed().isEmpty()) shown << t;
    // The axis values are printed from the top down, against their numbering: LblCDGraphVal(5),
    // 400, comes first and LblCDGraphVal(0), -100, last. The wavelengths follow in the order of
    // their numbers.
    EXPECT_EQ(shown, (QStringList{"[ps/km]", "< Dispersion >", "400", "300", "200", "100", "0", "-100", "1300.0",
                                  "1420.0", "1540.0", "1660.0", "[THz]"}));
}

}  // namespace
