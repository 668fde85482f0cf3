/*
 * Checks the pictures drawn by ClipWave through single pixels and counts of a colour within an
 * area. Each test sets colours, mode and events first, then Picture loads the canvas, sets the tag
 * that selects a clipboard copy, a colour print or a mono print, and returns the image. The view
 * is 501 x 201 pixels, and a position p lies at x = (p - 10000) / 50, so 30500 is at 410.
 */
#include "print/clip_wave.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>

#include "print/picture_output.h"
#include "print/tests/picture_test_window.h"
#include "testsupport/picture_colours.h"

namespace {

using testing_print::PictureFixture;

using testsupport::kBlack;
using testsupport::kWhite;
using testsupport::Rgb;
const QRgb kGrey = qRgb(0xC0, 0xC0, 0xC0);

// The area is cut to the image, so a rectangle outside it counts 0. The match is exact, which
// means that a blended edge pixel counts for neither of its colours.
int Count(const QImage& img, QRgb c, QRect area) {
    int n = 0;
    area &= img.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += img.pixel(x, y) == c;
    return n;
}

class ClipWaveTest : public ::testing::Test, public PictureFixture {
protected:
    // The picture for a tag, left on the canvas (or taken from the clipboard).
    QImage Picture(const char* tag) {
        canvas.Load(trace.Roles);
        canvas.Tag = QString::fromLatin1(tag);
        print::ClipWave(ctx, canvas);
        // A Clip picture is read from the clipboard, as the canvas is already emptied by then. The
        // conversion gives one pixel format for the comparisons.
        if (canvas.Tag == QLatin1String("Clip"))
            return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        return v.ClipPic().Image;
    }
    // Measured on the canvas image itself, because the margins for the captions follow the font
    // and resolution in use and not a fixed number.
    int CanvasTextHeight() { return QFontMetrics(print::ClipCanvas::Font(look), &v.ClipPic().Image).height(); }
};

TEST_F(ClipWaveTest, ClipWithCaptionsGrowsByWhiteMarginsAndEmptiesTheCanvas) {
    settings.IniData.CopyScaleLabel = -1;
    settings.IniData.GraphColor[1] = 1;  // grey background
    const QImage img = Picture("Clip");
    const int q = CanvasTextHeight();
    ASSERT_GT(q, 5);
    // One text height is added on the left, and two plus one pixel below: with q at 20 the picture
    // is 521 x 242.
    ASSERT_EQ(img.size(), QSize(501 + q, 201 + 2 * q + 1));
    // The graph moved right by Q on its grey background; the margins are
    // white with black captions only.
    EXPECT_EQ(img.pixel(q + 255, 125), kGrey);
    EXPECT_EQ(img.pixel(q + 100, 50), Rgb(ws->Colors.WaveColor[0]));
    // The two areas do not overlap. White and black together must fill each of them, which proves
    // that no grey background or blended pixel got into the margins.
    const QRect left(0, 0, q, 201), bottom(0, 201, 501 + q, 2 * q + 1);
    EXPECT_EQ(Count(img, kWhite, left) + Count(img, kBlack, left), q * 201);
    EXPECT_EQ(Count(img, kWhite, bottom) + Count(img, kBlack, bottom), (501 + q) * (2 * q + 1));
    // The lower bounds only show that some text is there, since the exact pixels depend on the
    // font.
    EXPECT_GT(Count(img, kBlack, left), 20);                                 // "[5.00dB/div]" upward
    EXPECT_GT(Count(img, kBlack, QRect(0, 201, q + 40, q)), 5);              // the left end
    EXPECT_GT(Count(img, kBlack, QRect(300, 201 + q + 1, 201 + q, q)), 20);  // the horizontal scale
    EXPECT_EQ(Count(img, kBlack, QRect(0, 201 + q + 1, 200, q)), 0);         // nothing left on line two

    // The canvas was emptied; the command unloads it to an empty tag.
    EXPECT_EQ(Count(v.ClipPic().Image, v.ClipPic().BackColor.rgb(), v.ClipPic().Image.rect()),
              v.ClipPic().Width() * v.ClipPic().Height());
    // Runs the whole command this time, not the drawing alone; its clipboard image must have the
    // same size as the one above.
    print::PictureOutput out(*ws, settings, look, trace.Roles, shell.Picture, shell.Dialogs, shell.Display);
    out.ClipWave();
    EXPECT_EQ(out.Canvas.Tag, QString());
    EXPECT_EQ(v.ClipPic().Image.size(), QSize(print::kCanvasDesignWidth, print::kCanvasDesignHeight));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), img.size());
}

TEST_F(ClipWaveTest, PrintKeepsTheViewSizeWithoutCaptions) {
    // Captions are switched on here too, yet the size stays 501 x 201: the setting has no effect
    // under the Print tag.
    settings.IniData.CopyScaleLabel = -1;
    const QImage img = Picture("Print");
    EXPECT_EQ(img.size(), QSize(501, 201));
    EXPECT_EQ(img.pixel(255, 125), kWhite);
    EXPECT_EQ(img.pixel(100, 50), Rgb(ws->Colors.WaveColor[0]));
}

TEST_F(ClipWaveTest, MonoPrintDrawsBlackOnGreyOrWhite) {
    SetEvents(2);
    SetMode(model::StepEventTable);
    for (int color : {1, 2}) {
        // The print tags take their colours from GraphColor[0], while the Clip tests set
        // GraphColor[1].
        settings.IniData.GraphColor[0] = static_cast<std::int16_t>(color);
        const QImage img = Picture("MonoPrint");
        EXPECT_EQ(img.pixel(255, 125), color == 1 ? kGrey : kWhite) << color;
        EXPECT_EQ(img.pixel(100, 50), kBlack) << color;
        EXPECT_EQ(img.pixel(40 - 3, 47), kBlack) << color;  // the event symbol's corner
        EXPECT_EQ(img.pixel(200, 135), kBlack) << color;    // the current event's line
    }
}

TEST_F(ClipWaveTest, ClipInBlackAndWhiteDrawsEveryElementBlackOnWhite) {
    settings.IniData.GraphColor[1] = 0;
    SetEvents(2);
    SetMode(model::StepEventTable);
    settings.CursorMode = 1;
    ws->CurWaveRec().ZeroOffset = 30500;  // x 410
    const QImage img = Picture("Clip");
    ASSERT_EQ(img.size(), QSize(501, 201));
    EXPECT_EQ(img.pixel(255, 125), kWhite);
    EXPECT_EQ(img.pixel(100, 50), kBlack);     // trace
    EXPECT_EQ(img.pixel(40 - 3, 47), kBlack);  // symbol
    EXPECT_EQ(img.pixel(200, 15), kBlack);     // current event's line
    EXPECT_EQ(img.pixel(40, 135), kBlack);     // All Marker line
    // The column is 201 pixels high: more than 40 black ones show that the line is there, fewer
    // than 190 that it has gaps.
    const int zero = Count(img, kBlack, QRect(410, 0, 1, 201));
    EXPECT_GT(zero, 40);
    EXPECT_LT(zero, 190);  // dashed
    // The last count allows only black and white, so it can hold only if the grid is black as
    // well.
    ASSERT_EQ(Rgb(ws->Colors.GridColor), kBlack);
    EXPECT_EQ(Count(img, kWhite, img.rect()) + Count(img, kBlack, img.rect()), 501 * 201);  // nothing else
}

TEST_F(ClipWaveTest, TheZeroLineOnlyInsideTheViewAndInModeFourOnlyFromItsControl) {
    const QRgb zeroColour = Rgb(ws->Colors.ZeroLineColor);
    SetMode(model::StepMarker);
    // An offset of 0 draws no line. 30500 falls at x 410, inside the view, while 50000 gives 800
    // and 5000 gives -100, both outside.
    const struct {
        std::int32_t offset;
        bool drawn;
    } cases[] = {{0, false}, {30500, true}, {50000, false}, {5000, false}};
    for (const auto& c : cases) {
        ws->CurWaveRec().ZeroOffset = c.offset;
        const QImage img = Picture("Print");
        const int x = (c.offset - 10000) / 50;
        EXPECT_EQ(img.rect().contains(x, 0) && Count(img, zeroColour, QRect(x, 0, 1, 201)) > 40, c.drawn) << c.offset;
    }
    // Horizontal Offset: the zero line control, when the settings draw lines.
    SetMode(model::StepHorizontalOffset, 1);
    // The record points to x 410 while the control is placed at 300, so the column of the line
    // tells which of the two was used.
    ws->CurWaveRec().ZeroOffset = 30500;
    shell.PlaceLine(shell.Controls.ZeroLine, 300, 0, 200, ws->Colors.ZeroLineColor);
    EXPECT_GT(Count(Picture("Print"), zeroColour, QRect(300, 0, 1, 201)), 40);
    EXPECT_EQ(Count(Picture("Print"), zeroColour, QRect(410, 0, 1, 201)), 0);
    // With this setting at 0 the line goes away even though its control is still in place.
    settings.IniData.GraphMarker[0] = 0;
    EXPECT_EQ(Count(Picture("Print"), zeroColour, QRect(300, 0, 1, 201)), 0);
}

TEST_F(ClipWaveTest, EventLinesForTheCurrentEventOrEveryShownEvent) {
    SetEvents(2);
    SetMode(model::StepEventTable);
    const QRgb current = Rgb(ws->Colors.MarkerLineColor[0]);
    const QRgb other = Rgb(ws->Colors.MarkerLineColor[1]);
    // Mode 0 draws the line of the current event alone; mode 1 adds the other events in the second
    // marker colour.
    settings.CursorMode = 0;
    QImage img = Picture("Print");
    EXPECT_EQ(img.pixel(200, 15), current);
    EXPECT_EQ(img.pixel(40, 135), kWhite);
    settings.CursorMode = 1;
    img = Picture("Print");
    EXPECT_EQ(img.pixel(200, 15), current);
    EXPECT_EQ(img.pixel(40, 135), other);  // from the bottom edge ...
    EXPECT_EQ(img.pixel(40, 25), kWhite);  // ... up to the trace only
    // A current event outside the view has no line.
    ws->CurWaveRec().CurEvent = 3;
    settings.CursorMode = 0;
    img = Picture("Print");
    EXPECT_EQ(Count(img, current, img.rect()), 0);
}

TEST_F(ClipWaveTest, FibreEndViewStarOnTheCurrentMemberSymbolsOnTheOthers) {
    ws->SelState.DispMode[1] = 1;
    ws->SelState.CurWave[0] = 0;
    const std::int32_t ends[] = {12000, 20000, 30000, 50000};  // x 40, 200, 400, outside
    for (int i = 0; i < 4; ++i) {
        // Each member starts as a copy of the current trace. The constant data below gives flat
        // traces, so the symbols can all be looked for in the same row, 47.
        ws->Wave(i).Rec = ws->CurWaveRec();
        ws->Wave(i).Data16.fill(20000);
        ws->WaveRec(i).Markers[0] = ends[i];
        ws->WaveRec(i).DispOn = 1;
        ws->MeasState[static_cast<std::size_t>(i)].Loaded = -1;
    }
    // Keeps the current record in step with member 0, which CurWave[0] selects.
    ws->CurWaveRec().Markers[0] = ends[0];
    ws->WaveRec(2).DispOn = 0;
    const QRgb mark = Rgb(ws->Colors.EventMarkColor);
    const QImage img = Picture("Print");
    EXPECT_EQ(img.pixel(40, 47), mark);       // star: its top arm
    EXPECT_EQ(img.pixel(200 - 3, 47), mark);  // X: its corner
    // A star has a pixel straight above its centre and an X has none, so this point tells the two
    // apart.
    EXPECT_NE(img.pixel(200, 47), mark);
    EXPECT_NE(img.pixel(400 - 3, 47), mark);  // not shown
}

TEST_F(ClipWaveTest, TargetAndColourComeBackAlsoAfterAFailure) {
    SetEvents(1);
    SetMode(model::StepEventTable);
    settings.IniData.GraphColor[0] = 0;
    const std::uint32_t colour = ws->Colors.EventMarkColor;
    // Both values are set by the test, so ClipWave has to put back what it found.
    v.WaveTargetPic = &v.Wave2;
    v.WaveScaleDepth = 1;  // inside a print job's pixel scale
    Picture("Print");
    EXPECT_EQ(v.WaveTargetPic, &v.Wave2);
    EXPECT_EQ(ws->Colors.EventMarkColor, colour);
    EXPECT_EQ(v.WaveScaleDepth, 1);

    // Makes the drawing throw, so that the same three values are checked when ClipWave is left by
    // an exception.
    shell.FailRefresh = true;
    canvas.Load(trace.Roles);
    canvas.Tag = QStringLiteral("Print");
    EXPECT_THROW(print::ClipWave(ctx, canvas), std::runtime_error);
    EXPECT_EQ(v.WaveTargetPic, &v.Wave2);
    EXPECT_EQ(ws->Colors.EventMarkColor, colour);
    EXPECT_EQ(v.WaveScaleDepth, 1);
}

TEST_F(ClipWaveTest, TheCanvasFontIsTheBoldSerifFaceAtTheDialogFontSize) {
    // Set by hand, so that the size expected below has to come from the dialog font.
    look.DlgFont.setPointSizeF(13);
    const QFont f = print::ClipCanvas::Font(look);
    EXPECT_EQ(f.family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(f.bold());
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 13.0);
}

}  // namespace
