// The clipboard texts: cells cleaned by kind, the event table's columns by
// layout and option, and the fibre-end and dispersion result lines.
#include <gtest/gtest.h>

#include <QHash>
#include <cstring>

#include "model/settings_block.h"
#include "print/core/clip_text.h"

namespace {

// The options come from a settings block through ClipOptionsFrom, so its reading of the flags is
// tested along with the texts. -1 stands for on and 0 for off.
print::ClipTextOptions Options(bool marks, bool minus, bool splErr = false) {
    model::SettingsBlock ini{};
    std::memset(&ini, 0, sizeof ini);
    ini.EventMark[0] = marks ? -1 : 0;
    ini.SpliceMinus[0] = minus ? -1 : 0;
    ini.SpliceErrorOut = splErr ? 4 : 2;  // the text-output bit alone does nothing here
    std::strcpy(ini.CantCalcText[0], "n/a");
    // Copied with memcpy, since strcpy would add a NUL as an eleventh byte.
    std::memcpy(ini.FiberEndText[0], "FIBER-END!", 10);  // all 10 bytes, no NUL
    return print::ClipOptionsFrom(ini, 20000);
}

TEST(ClipCellText, CleansByKindAndOptions) {
    // A kind 1 text loses its minus sign when the minus option is off: -0.123 becomes 0.123, while
    // -1.25000 of kind 0 keeps its sign. Marks such as ( ), * and < go when the marks option is
    // off. Asterisks in the shape of a number become the n/a text, and END is recognised with two
    // blanks on both sides; with one it gives an empty text.
    const struct {
        const char* text;
        int kind;
        bool marks, minus;
        const char* out;
    } cases[] = {
        {"(0.012)", 1, false, true, "0.012"},
        {"(0.012)", 1, true, false, "(0.012)"},
        {"-0.123", 1, false, true, "-0.123"},
        {"-0.123", 1, false, false, "0.123"},
        {"*03", 0, false, false, "03"},
        {"*03", 0, true, false, "*03"},
        {" -1.25000", 0, false, false, "-1.25000"},  // a position before the zero offset
        {"<12.5", 0, false, false, "12.5"},
        {"  **.***  ", 0, true, false, "n/a"},
        {"**.**", 2, false, false, "n/a"},
        {"  END  ", 1, false, false, "FIBER-END!"},
        {" END ", 1, false, false, ""},
        {"+/- 0.02", 2, false, false, "+/- 0.02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(print::ClipCellText(QString::fromLatin1(c.text), c.kind, Options(c.marks, c.minus)),
                  QLatin1String(c.out))
            << c.text << " kind " << c.kind;
}

class ClipEventTableTest : public ::testing::Test {
protected:
    // A grid of `cols` columns whose cells read "r<row>c<col>", with the
    // cells set by the test in place.
    print::EventTableView Grid(int cols, int rows) {
        print::EventTableView g;
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            for (int c = 0; c < cols; ++c) {
                const QString key = QStringLiteral("%1,%2").arg(r).arg(c);
                // A text set in cells under "row,column" replaces the made-up one; row 0 serves as
                // the heading.
                row << (cells.contains(key) ? cells.value(key) : QStringLiteral("r%1c%2").arg(r).arg(c));
            }
            g.Cells.push_back(row);
        }
        return g;
    }
    QHash<QString, QString> cells;
};

TEST_F(ClipEventTableTest, CellsPerLineBySpliceErrorBitAndLayout) {
    // Column 2 is left out in these layouts. Column 7 needs the splice-error bit and column 8 a
    // nine-column grid, so the line holds six to eight cells.
    const struct {
        int cols;
        bool splErr;
        const char* heading;
    } cases[] = {
        {8, false, "r0c0\tr0c1\tr0c3\tr0c4\tr0c5\tr0c6\r\n"},
        {8, true, "r0c0\tr0c1\tr0c3\tr0c4\tr0c5\tr0c6\tr0c7\r\n"},
        {9, false, "r0c0\tr0c1\tr0c3\tr0c4\tr0c5\tr0c6\tr0c8\r\n"},
        {9, true, "r0c0\tr0c1\tr0c3\tr0c4\tr0c5\tr0c6\tr0c7\tr0c8\r\n"},
    };
    for (const auto& c : cases) {
        const QString text = print::EventTableClipText(Grid(c.cols, 3), Options(true, false, c.splErr));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // Three rows, each closed by a line end, split into four parts with an empty last one.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0] + QStringLiteral("\r\n"), QLatin1String(c.heading));
        EXPECT_EQ(lines[1].count(QLatin1Char('\t')), lines[0].count(QLatin1Char('\t')));
        EXPECT_EQ(lines[3], QString());
    }
    EXPECT_EQ(print::EventTableClipText(Grid(8, 1), Options(true, false)), "r0c0\tr0c1\tr0c3\tr0c4\tr0c5\tr0c6\r\n");
}

TEST_F(ClipEventTableTest, DataCellsCleanedByColumnAndTheLastColumnByLayout) {
    cells = {{"1,0", "*01"},     {"1,1", " 0.50000"}, {"1,3", "( -0.03)"},
             {"1,4", " -45.00"}, {"1,5", "**.**"},    {"1,6", "(0.37)"},
             {"1,7", "(0.02)"},  {"1,8", "1550"},     {"2,3", QStringLiteral("  END  ")}};
    // Event table without the splice-error column: T.Loss as shown.
    QStringList lines = print::EventTableClipText(Grid(8, 3), Options(false, true)).split(QStringLiteral("\r\n"));
    // Column 6 comes last here and keeps its parentheses though marks are off. With the splice
    // error shown, column 7 keeps them instead and column 6 is cleaned to 0.37.
    EXPECT_EQ(lines[1], QStringLiteral("01\t0.50000\t-0.03\t-45.00\tn/a\t(0.37)"));
    // Grid column 3 is at index 2 of the line, since column 2 is dropped.
    EXPECT_EQ(lines[2].split(QLatin1Char('\t'))[2], QStringLiteral("FIBER-END!"));
    // With it: the splice error last, unchanged.
    lines = print::EventTableClipText(Grid(8, 3), Options(false, true, true)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[1], QStringLiteral("01\t0.50000\t-0.03\t-45.00\tn/a\t0.37\t(0.02)"));
    // The mix table's wavelength column as shown.
    lines = print::EventTableClipText(Grid(9, 2), Options(false, true, true)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[1], QStringLiteral("01\t0.50000\t-0.03\t-45.00\tn/a\t0.37\t(0.02)\t1550"));
}

TEST_F(ClipEventTableTest, MultiFiberListCleansByItem) {
    cells = {{"1,0", "01"}, {"1,1", "0.5"}, {"1,2", "(0.10)"}, {"1,3", "(0.20)"}, {"1,4", "-0.30"}, {"1,5", "<0.50"}};
    print::EventTableView g = Grid(6, 2);
    g.MultiFiber = true;
    g.EventItem = QStringLiteral("0");  // splice loss: value, MAX, MIN as splice losses, Limit as shown
    QStringList lines = print::EventTableClipText(g, Options(false, true)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("r0c0\tr0c1\tr0c2\tr0c3\tr0c4\tr0c5"));
    // No column is dropped in this list. The Limit cell keeps its < for item 0 and loses it for
    // item 5, where -0.30 keeps its minus even with the minus option off, as a plain cell.
    EXPECT_EQ(lines[1], QStringLiteral("01\t0.5\t0.10\t0.20\t-0.30\t<0.50"));
    g.EventItem = QStringLiteral("5");  // list of items: S.Loss a splice loss, the rest plain
    lines = print::EventTableClipText(g, Options(false, false)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[1], QStringLiteral("01\t0.5\t0.10\t0.20\t-0.30\t0.50"));
}

TEST(ClipDispersionTexts, FourLinesInTenCharacterFields) {
    const QString waves[4] = {"1310nm", "1383nm", "1550nm", "1625nm"};
    const QString ends[4] = {"12.34567", "12.34568", "****", "12.34570"};
    // Labels are padded to ten characters, and the fibre ends are left unpadded.
    EXPECT_EQ(print::FiberEndClipText(waves, ends),
              "1310nm    \t12.34567\r\n1383nm    \t12.34568\r\n1550nm    \t****\r\n1625nm    \t12.34570\r\n");
    const QString names[3] = {"Delay", "Dispersion", "Slope"};
    const QString values[3] = {"12.3 ps/km", "17.000 ps/(nm\u00B7km)", "0.06"};
    // Values are right-aligned in ten characters: 0.06 gets six blanks in front, and the longer
    // dispersion value is not cut.
    EXPECT_EQ(print::CDResultClipText("Wavelength", "1550.0 nm", names, values),
              QStringLiteral("Wavelength\t 1550.0 nm\r\nDelay     \t12.3 ps/km\r\nDispersion\t17.000 "
                             "ps/(nm\u00B7km)\r\nSlope     \t      0.06\r\n"));
}

}  // namespace
