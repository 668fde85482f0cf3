/*
 * Checks the rules behind the waveform pictures without drawing one. The tag and the settings
 * decide colours, captions and target; the record's scales give the caption texts; and the
 * rectangles of the window's controls give the regions to copy and their places on the canvas. The
 * expected values come from small tables of cases, worked out from the fixed inputs that Ini and
 * Controls supply.
 */
#include <gtest/gtest.h>

#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "print/core/picture_rules.h"

namespace {

using print::WavePictureRulesFor;

model::SettingsBlock Ini(int color0, int color1) {
    model::SettingsBlock ini{};
    ini.GraphColor[0] = static_cast<std::int16_t>(color0);
    ini.GraphColor[1] = static_cast<std::int16_t>(color1);
    // The two entries hold opposite marker settings, so a rule that reads the wrong entry shows up
    // in MarkerLines or EventSymbols.
    ini.GraphMarker[0] = 0;
    ini.GraphMarker[1] = -1;
    ini.GraphXMarker[0] = -1;
    ini.GraphXMarker[1] = 0;
    ini.CopyScaleLabel = -1;
    return ini;
}

// Clip reads entry 1 and the printing tags read entry 0. A colour setting of 0 means black on
// white, 1 colour on grey and 2 colour on white. MonoPrint turns colour off but keeps the
// background of the setting.
TEST(WavePictureRulesTest, TheTagChoosesEntryColourAndCaptions) {
    const struct {
        const char* tag;
        int color0, color1;
        int index;
        bool colour, captions, clipboard;
        std::uint32_t background;
    } cases[] = {
        {"Clip", 0, 1, 1, true, true, true, 0xC0C0C0},
        {"Clip", 1, 0, 1, false, true, true, 0xFFFFFF},
        {"Clip", 1, 2, 1, true, true, true, 0xFFFFFF},
        {"Print", 2, 1, 0, true, false, false, 0xFFFFFF},
        {"Print", 0, 1, 0, false, false, false, 0xFFFFFF},
        {"MonoPrint", 1, 2, 0, false, false, false, 0xC0C0C0},  // grey, drawing black
        {"MonoPrint", 2, 1, 0, false, false, false, 0xFFFFFF},
        {"", 1, 2, 0, true, false, false, 0xC0C0C0},  // any other tag is "Print"
    };
    for (const auto& c : cases) {
        const print::WavePictureRules r = WavePictureRulesFor(QString::fromLatin1(c.tag), Ini(c.color0, c.color1));
        EXPECT_EQ(r.SettingsIndex, c.index) << c.tag << c.color0 << c.color1;
        EXPECT_EQ(r.Colour, c.colour) << c.tag << c.color0 << c.color1;
        EXPECT_EQ(r.Captions, c.captions) << c.tag;
        EXPECT_EQ(r.ToClipboard, c.clipboard) << c.tag;
        EXPECT_EQ(r.Background, c.background) << c.tag << c.color0 << c.color1;
        EXPECT_EQ(r.MarkerLines, c.index == 1) << c.tag;
        EXPECT_EQ(r.EventSymbols, c.index == 0) << c.tag;
    }
    model::SettingsBlock ini = Ini(1, 1);
    // Captions need both the Clip tag and this setting; the table above covers the tag, this the
    // setting.
    ini.CopyScaleLabel = 0;
    EXPECT_FALSE(WavePictureRulesFor(QStringLiteral("Clip"), ini).Captions);
}

TEST(WavePictureRulesTest, ScaleCaptionsAndTheMiddlePosition) {
    model::Workspace ws;
    ws.Units.DistUnit = 0;
    model::SetUnitFormat(ws);
    model::TraceRecord& r = ws.CurWaveRec();
    // With positions of 1 cm, an HScale of 50000 is 500 m, and the right edge at 500000 is 5 km.
    // VScale is in thousandths of a dB.
    r.IOR = 1500000;  // one position = 1 cm
    r.VScale = 5000;
    r.HScale = 50000;  // 0.5 km
    r.ZeroOffset = 0;
    const print::ScaleCaptionTexts t = print::ScaleCaptions(ws, 0, 500000);
    EXPECT_EQ(t.Vertical, QStringLiteral("[5.00dB/div]"));
    EXPECT_TRUE(t.Horizontal.startsWith(QStringLiteral("[0.5"))) << t.Horizontal.toStdString();
    EXPECT_TRUE(t.Horizontal.endsWith(ws.Units.UnitText + QStringLiteral("/div]"))) << t.Horizontal.toStdString();
    EXPECT_FALSE(t.Left.contains(QLatin1Char(' ')));
    EXPECT_TRUE(t.Right.startsWith(QStringLiteral("5"))) << t.Right.toStdString();

    EXPECT_EQ(print::MiddlePosition(0, 5), 2);  // 2.5 to the even neighbour
    EXPECT_EQ(print::MiddlePosition(0, 7), 4);  // 3.5 to the even neighbour
    EXPECT_EQ(print::MiddlePosition(10, 20), 15);
    EXPECT_EQ(print::FormatPlain(-0.5, QStringLiteral("##0.000")), QStringLiteral("-0.500"));
}

// A main window's controls: bar at 100, waveform below, strip, scale frame
// at the right, grids under the waveform.
print::PartOfWindowControls Controls() {
    print::PartOfWindowControls c;
    c.Client = QSize(800, 500);
    // The top of the bar, 100, becomes the top of the canvas, so the canvas is 500 - 100 = 400
    // high.
    c.HBar = QRect(20, 100, 500, 9);
    c.Wave = QRect(20, 110, 501, 201);
    c.PosMarker = QRect(20, 311, 501, 15);
    c.FrmScaleShift = QRect(530, 70, 228, 168);
    c.FrmFiberEnd = QRect(8, 340, 400, 100);
    c.LossResult100 = QRect(10, 330, 300, 80);
    c.TabManualResult = QRect(8, 328, 350, 102);
    c.EventTbl = QRect(0, 324, 473, 116);
    c.EventZoom = QRect(0, 320, 309, 34);
    c.ZoomResult = QRect(0, 384, 309, 50);
    c.ZoomCmtLabel0 = QRect(4, 355, 325, 14);
    c.Border = 4;
    return c;
}

TEST(PartOfWindowTest, WaveformAreaScaleFrameAndThePanelOfTheMode) {
    const print::PartOfWindowControls c = Controls();
    const struct {
        int disp0, disp1, mode;
        // The zoom panel spans two controls: its height runs from 320 to the end of the result
        // table at 384 + 50 = 434, and its width is the comment label's 325 plus the border of 4.
        QRect panel;  // null: no third region
    } cases[] = {
        {0, 0, 0, c.EventTbl},      {0, 0, 1, c.TabManualResult},
        {2, 0, 1, c.LossResult100}, {0, 0, 2, QRect(0, 320, 325 + 4, 434 - 320)},  // B wider than the comment label
        {0, 0, 3, QRect()},         {0, 0, 4, QRect()},
        {0, 0, 5, QRect()},         {0, 1, 0, c.FrmFiberEnd},  // the fibre-end view, whatever the mode
        {0, 1, 1, c.FrmFiberEnd},
    };
    for (const auto& k : cases) {
        const print::PartOfWindowLayout l =
            print::PartOfWindowRegions(c, static_cast<std::int16_t>(k.disp0), static_cast<std::int16_t>(k.disp1),
                                       static_cast<std::int16_t>(k.mode));
        EXPECT_EQ(l.Canvas, QSize(800, 400));
        ASSERT_GE(l.Regions.size(), 2u);
        // The area starts at the window's left edge and ends with the waveform at 20 + 501 = 521.
        // It runs from the bar at 100 to the end of the marker strip at 311 + 15 = 326, which
        // makes it 226 high.
        EXPECT_EQ(l.Regions[0].Source, QRect(0, 100, 521, 226));
        EXPECT_EQ(l.Regions[0].Dest, QPoint(0, 0));
        EXPECT_EQ(l.Regions[1].Source, c.FrmScaleShift);
        // The frame's top, 70, lies above the bar, yet it is placed at 0 and not at -30.
        EXPECT_EQ(l.Regions[1].Dest, QPoint(530, 0));
        if (k.panel.isNull()) {
            EXPECT_EQ(l.Regions.size(), 2u) << k.mode;
        } else {
            ASSERT_EQ(l.Regions.size(), 3u) << k.mode;
            EXPECT_EQ(l.Regions[2].Source, k.panel) << k.mode;
            EXPECT_EQ(l.Regions[2].Dest, QPoint(k.panel.left(), k.panel.top() - 100)) << k.mode;
        }
    }
}

}  // namespace
