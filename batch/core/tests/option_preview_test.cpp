// The options dialog's previews as drawing lists: the total-loss diagram for
// every start and connection choice, the graph's colours and optional parts,
// and the sample event table.
#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "batch/core/option_preview.h"

namespace {

using namespace batch;

// Builds an element name the way the drawings spell it: Name("Line3", 4) gives "Line3(4)".
QString Name(const char* n, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(n)).arg(i); }

// A missing name is reported without ending the test. The caller then gets a default element, so
// the remaining checks still run. The reference otherwise points into d, which must therefore
// outlive it.
const PreviewElement& Get(const PreviewDrawing& d, const QString& name) {
    const PreviewElement* e = d.Find(name);
    if (!e) ADD_FAILURE() << name.toStdString();
    static const PreviewElement none;
    return e ? *e : none;
}

// The visible level lines by index (2..7) with their right ends, and the
// shown arrows by letter with their tips (the shaft's first point).
struct TLossShown {
    // Holds visible lines only, so comparing the whole map also checks that the lines absent from
    // it are hidden.
    std::map<int, double> Levels;
    std::map<char, double> Tips;
};

// Reads the finished drawing back into the two maps. An arrow takes three consecutive Line3
// elements: the shaft, then its two head strokes.
TLossShown Shown(const PreviewDrawing& d) {
    TLossShown s;
    for (int i = 2; i <= 7; ++i) {
        const PreviewElement& l = Get(d, Name("Line2", i));
        if (l.Visible) s.Levels[i] = l.Segment.x2();
    }
    // The pairs A/B, C/D and E/F are the "from" and "to" arrows of one column. The "from" arrows
    // start at 4, 7 and 10, the "to" arrows at 13, 16 and 19.
    const std::pair<char, int> arrows[] = {{'A', 4}, {'B', 13}, {'C', 7}, {'D', 16}, {'E', 10}, {'F', 19}};
    for (auto [letter, first] : arrows) {
        const PreviewElement& shaft = Get(d, Name("Line3", first));
        const bool heads = Get(d, Name("Line3", first + 1)).Visible && Get(d, Name("Line3", first + 2)).Visible;
        // A shaft that is shown needs both of its head strokes shown as well. The check does not
        // stop the loop, and the letter in the message tells which arrow failed.
        EXPECT_EQ(shaft.Visible, heads) << letter;
        if (shaft.Visible) s.Tips[letter] = shaft.Segment.y1();
    }
    return s;
}

TEST(OptionPreview, TotalLossDiagramForEveryStartAndConnection) {
    // Levels: 2 distance 0 (y 915), 3 before event 1 (1160), 4 after event 1
    // (1590), 5 before event 2 (1980), 6 after event 2 (2205), 7 fibre end (2655).
    struct Case {
        // The start choice runs from 0 to 2. With 0 the losses start at level 2, with 1 at the
        // first event, and with 2 each column starts where the one before it belongs.
        int start;
        bool front, back;
        std::map<int, double> levels;
        std::map<char, double> tips;
    };
    // A level line ends at the last column that uses it: 2500, 3500 or 4500. In the first row
    // level 2 serves A, C and E and so reaches 4500, while level 3 serves only B and stops at
    // 2500. A ticked back box moves the "to" arrows behind the event, from 1160 to 1590 and from
    // 1980 to 2205, and leaves out the third column, E and F.
    const Case cases[] = {
        {0,
         true,
         false,
         {{2, 4500}, {3, 2500}, {5, 3500}, {7, 4500}},
         {{'A', 915}, {'B', 1160}, {'C', 915}, {'D', 1980}, {'E', 915}, {'F', 2655}}},
        {0, true, true, {{2, 3500}, {4, 2500}, {6, 3500}}, {{'A', 915}, {'B', 1590}, {'C', 915}, {'D', 2205}}},
        {1, false, false, {{4, 4500}, {5, 3500}, {7, 4500}}, {{'C', 1590}, {'D', 1980}, {'E', 1590}, {'F', 2655}}},
        {1, true, false, {{3, 4500}, {5, 3500}, {7, 4500}}, {{'C', 1160}, {'D', 1980}, {'E', 1160}, {'F', 2655}}},
        {1, false, true, {{4, 3500}, {6, 3500}}, {{'C', 1590}, {'D', 2205}}},
        {1, true, true, {{3, 3500}, {6, 3500}}, {{'C', 1160}, {'D', 2205}}},
        {2,
         false,
         false,
         {{2, 2500}, {3, 2500}, {4, 3500}, {5, 3500}, {6, 4500}, {7, 4500}},
         {{'A', 915}, {'B', 1160}, {'C', 1590}, {'D', 1980}, {'E', 2205}, {'F', 2655}}},
        {2,
         true,
         false,
         {{2, 2500}, {3, 3500}, {5, 4500}, {7, 4500}},
         {{'A', 915}, {'B', 1160}, {'C', 1160}, {'D', 1980}, {'E', 1980}, {'F', 2655}}},
        {2, false, true, {{2, 2500}, {4, 3500}, {6, 3500}}, {{'A', 915}, {'B', 1590}, {'C', 1590}, {'D', 2205}}},
        {2,
         true,
         true,
         {{2, 2500}, {4, 2500}, {3, 3500}, {6, 3500}},
         {{'A', 915}, {'B', 1590}, {'C', 1160}, {'D', 2205}}},
    };
    for (const Case& c : cases) {
        // "from 0" disables the front box; its tick must not count.
        const TLossControls controls{c.start, c.front, c.start != 0, c.back};
        const PreviewDrawing d = TLossDiagram(controls, {});
        const TLossShown s = Shown(d);
        // Names the failing row in messages, for example "2 front back".
        const std::string row = std::to_string(c.start) + (c.front ? " front" : "") + (c.back ? " back" : "");
        EXPECT_EQ(s.Levels, c.levels) << row;
        EXPECT_EQ(s.Tips, c.tips) << row;
        // "From" arrows come from above, "to" arrows from below.
        for (auto [first, from] : {std::pair{4, true}, {7, true}, {10, true}, {13, false}, {16, false}}) {
            // The first point of a shaft is its tip. A "from" arrow with its tip at 915 has its
            // tail at 465, and a "to" arrow with its tip at 1160 has its tail at 1610.
            const PreviewElement& shaft = Get(d, Name("Line3", first));
            const PreviewElement& head = Get(d, Name("Line3", first + 1));
            // A column the choice leaves out has hidden arrows, whose coordinates are not part of
            // the expectation.
            if (!shaft.Visible) continue;
            EXPECT_EQ(shaft.Segment.y2() - shaft.Segment.y1(), from ? -450 : 450) << row << " " << first;
            EXPECT_EQ(head.Segment.y2() - head.Segment.y1(), from ? -180 : 180) << row << " " << first;
        }
    }
}

// Checks start 0 without ticks at factor 1.25 in both directions. That factor and its products
// here are exact in binary, so doubles can be compared with EXPECT_EQ.
TEST(OptionPreview, TotalLossDiagramAtMediumSize) {
    // The layout grows with the size factor; the arrow lengths do not.
    const PreviewDrawing d = TLossDiagram({0, false, false, false}, {1.25, 1.25});
    const TLossShown s = Shown(d);
    // These are the right ends of the unscaled diagram times 1.25: 4500 gives 5625, 2500 gives
    // 3125 and 3500 gives 4375. The front box is unticked here, yet the levels are those of the
    // row with a disabled, ticked box.
    EXPECT_EQ(s.Levels, (std::map<int, double>{{2, 5625}, {3, 3125}, {5, 4375}, {7, 5625}}));
    EXPECT_EQ(s.Tips.at('A'), 1144);     // 915 x 1.25 = 1143.75, rounded
    EXPECT_EQ(s.Tips.at('F'), 3318.75);  // the layout's place, scaled
    const PreviewElement& a = Get(d, Name("Line3", 4));
    // The tail is the rounded tip less the unscaled 450, so 694. Scaling the length too would give
    // a different end.
    EXPECT_EQ(a.Segment.y2(), 1144 - 450);
    EXPECT_EQ(a.Segment.x1(), 2040 * 1.25);
}

// Runs each colour mode on both graph pages. Modes 1 and 2 share their line colours and differ in
// the background.
TEST(OptionPreview, GraphColoursByMode) {
    struct Case {
        int mode;
        std::uint32_t back, trace, marks, marker1, marker2;
    };
    const Case cases[] = {{0, kWhite, kBlack, kBlack, kBlack, kBlack},
                          {1, kLightGrey, kGreen, kRed, kRed, kYellow},
                          {2, kWhite, kGreen, kRed, kRed, kYellow}};
    for (int page : {0, 1}) {
        for (const Case& c : cases) {
            OptionWork w;
            w.GraphColor[page] = static_cast<std::int16_t>(c.mode);
            // (mode + 1) % 3 always differs from mode: 0 gives 1, 1 gives 2, 2 gives 0. Code that
            // read the wrong page's entry would therefore produce other colours.
            w.GraphColor[1 - page] = static_cast<std::int16_t>((c.mode + 1) % 3);  // the other page's mode is not read
            w.PrintEventNo = -1;
            const PreviewDrawing d = WavePreview(page, w, QStringLiteral("File"), WaveFileNameLine({}), {});
            EXPECT_EQ(Get(d, QStringLiteral("ItemG")).Color, c.back) << page << c.mode;
            for (int i = 0; i < 6; ++i) EXPECT_EQ(Get(d, Name("Line1", i)).Color, c.trace) << page << c.mode;
            for (int i = 0; i < 4; ++i) EXPECT_EQ(Get(d, Name("Line3", i)).Color, c.marks) << page << c.mode;
            EXPECT_EQ(Get(d, Name("Line2", 0)).Color, c.marker1);
            EXPECT_EQ(Get(d, Name("Line2", 1)).Color, c.marker2);
            // The number label takes the colour of the first marker line, not that of the trace.
            EXPECT_EQ(Get(d, Name("Label3", 0)).Color, c.marker1);
            // The Line4 elements stay black whatever the mode.
            for (int i = 0; i < 7; ++i) EXPECT_EQ(Get(d, Name("Line4", i)).Color, kBlack);
        }
    }
}

// Switches the optional parts on and off together, for each graph page. Flags are stored as -1 for
// on and 0 for off.
TEST(OptionPreview, GraphPartsShownByTheOptionsOfTheirPage) {
    for (int page : {0, 1}) {
        for (std::int16_t on : {std::int16_t{-1}, std::int16_t{0}}) {
            OptionWork w;
            w.GraphMarker[page] = on;
            w.GraphXMarker[page] = on;
            // -1 - on turns -1 into 0 and 0 into -1, so the other page always holds the opposite
            // flag and reading it would flip the result.
            w.GraphMarker[1 - page] = static_cast<std::int16_t>(-1 - on);  // the other page's options are not read
            w.GraphXMarker[1 - page] = static_cast<std::int16_t>(-1 - on);
            w.PrintEventNo = on;
            w.CopyScaleLabel = on;
            const PreviewDrawing d = WavePreview(page, w, QStringLiteral("File"), WaveFileNameLine({}), {});
            const bool shown = on == -1;
            EXPECT_EQ(Get(d, Name("Line2", 0)).Visible, shown);
            EXPECT_EQ(Get(d, Name("Line2", 1)).Visible, shown);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(Get(d, Name("Line3", i)).Visible, shown);
            // Event numbers only on "Print", scale labels only on "ClipBoard/Graph".
            EXPECT_EQ(Get(d, Name("Label3", 0)).Visible, shown && page == 0);
            EXPECT_EQ(Get(d, Name("Label3", 1)).Visible, shown && page == 0);
            // The two images need both the option and page 1. The number labels above are bound to
            // page 0 in the same way.
            EXPECT_EQ(Get(d, QStringLiteral("Image1")).Visible, shown && page == 1);
            EXPECT_EQ(Get(d, QStringLiteral("Image2")).Visible, shown && page == 1);
        }
    }
}

// The line before the change is handed in because some modes keep its text. Its text is one that
// no mode writes, so a kept text can be told from a new one, and it starts visible, so a hidden
// result must come from WavePreview.
TEST(OptionPreview, FileNameLineByMode) {
    PreviewElement before = WaveFileNameLine({});
    before.Text = QStringLiteral("as before");
    before.Visible = true;
    struct Case {
        int page;
        std::int16_t mode;
        bool visible;
        const char* text;
    };
    // Mode 0 writes the full path and mode 1 the bare name. Mode 2 and page 1 hide the line
    // without touching its text. A mode outside 0..2, here 7, leaves the line shown with its old
    // text.
    const Case cases[] = {{0, 0, true, "File:  A:\\QW5180\\Velmora.dat"},
                          {0, 1, true, "File:  Velmora.dat"},
                          {0, 2, false, "as before"},
                          {0, 7, true, "as before"},
                          {1, 0, false, "as before"}};
    for (const Case& c : cases) {
        OptionWork w;
        w.PrintFileName = c.mode;
        // The drawing is kept while its element is read.
        const PreviewDrawing d = WavePreview(c.page, w, QStringLiteral("File"), before, {});
        const PreviewElement& f = Get(d, QStringLiteral("fname"));
        EXPECT_EQ(f.Visible, c.visible) << c.page << "/" << c.mode;
        EXPECT_EQ(f.Text, QString::fromLatin1(c.text)) << c.page << "/" << c.mode;
    }
}

// Gives the two text pages opposite options, so that a page reading the other one's entry gets a
// wrong table.
TEST(OptionPreview, SampleTableFromTheTextOptions) {
    // Collects cells 1 to 9 in order. Cell 0 is the heading and is checked separately.
    auto texts = [](const PreviewDrawing& d) {
        QStringList t;
        for (int i = 1; i <= 9; ++i) t << Get(d, Name("label2", i)).Text;
        return t;
    };
    OptionWork w;
    // In each pair the first entry belongs to page 2 and the second to page 3.
    w.SpliceMinus = {-1, 0};
    w.EventMark = {-1, 0};
    w.CantCalcText = {QStringLiteral("**.***"), QString()};
    w.FiberEndText = {QStringLiteral("END"), QStringLiteral("fin")};
    // Page 2 reads index 0: minus sign, marks on.
    PreviewDrawing d = SampleTable(2, w, QStringLiteral("heading"), {});
    EXPECT_EQ(Get(d, QStringLiteral("label2(0)")).Text, QStringLiteral("heading"));
    // With marks on, the event numbers carry "*" or "?", and the last two cells carry brackets and
    // "<". The minus option changes the fifth cell but not the fourth, although both show 32.768.
    EXPECT_EQ(texts(d), (QStringList{"*1", "*2", "?3", "32.768", "-32.768", "END", "**.***", "[16.500]", "<32.500"}));
    // Page 3 reads index 1: no sign, marks off, an empty text leaves its cell blank.
    d = SampleTable(3, w, QStringLiteral("heading"), {});
    EXPECT_EQ(texts(d), (QStringList{"1", "2", "3", "32.768", "32.768", "fin", "", "16.500", "32.500"}));
}

}  // namespace
