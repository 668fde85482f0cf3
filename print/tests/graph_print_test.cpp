// The dispersion graph picture and the graphs of the printed page: canvas
// sizes, the cursor line and the captions; the recolouring of the bars; the
// placement and the three transfers on the recording printer, with the run
// drawing's Cancel, the vector redraw and a failed memory picture.
#include "print/graph_print.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>

#include "dispersion/core/dispersion_state.h"
#include "dispersion/tests/panel_window.h"
#include "libs/cdcalc/cdcalc.h"
#include "libs/tracestore/tracestore.h"
#include "print/cd_graph_picture.h"
#include "print/picture_output.h"
#include "platform/widgets/msg_box.h"
#include "print/tests/picture_test_window.h"
#include "print/core/tests/scripted_print_host.h"
#include "testsupport/picture_colours.h"

namespace {

using testing_print::PictureFixture;

using testsupport::kBlack;
using testsupport::kWhite;

using testsupport::Rgb;

// The recording printer with a settable depth and stretching, keeping the
// pictures it is sent.
class CapabilityBackend : public platform::RecordingPrinterBackend {
public:
    int Bits = 24;
    bool Blt = true, Dib = true;
    std::vector<QImage> Images;
    int BitsPerPixel() const override { return Bits; }
    bool CanStretchBlt() const override { return Blt; }
    bool CanStretchDib() const override { return Dib; }
    void Picture(const QImage& image, double x, double y, double w, double h) override {
        // A deep copy, so the kept picture doesn't change if the caller goes on painting in its
        // own image.
        Images.push_back(image.copy());
        // Passed on to the base class so that the call is also recorded in Calls, where Of() finds
        // its place and size.
        RecordingPrinterBackend::Picture(image, x, y, w, h);
    }
    // Returns copies of the recorded calls, so a result stays valid after a test clears Calls for
    // the next print.
    std::vector<Call> Of(const char* what) const {
        std::vector<Call> out;
        for (const Call& c : Calls)
            if (c.What == QLatin1String(what)) out.push_back(c);
        return out;
    }
};

class GraphPrintTest : public ::testing::Test, public PictureFixture {
protected:
    void SetUp() override {
        testsupport::WindowShot& shot = shell.Picture.Shot;
        // The controls' positions decide the printed waveform's size and layout: from VBarA's left
        // (5) to the strip's right (20 + 501 = 521) is 516 columns, from HBar's top (20) to the
        // strip's bottom (235 + 15 = 250) is 230 rows. Within that picture HBar starts at column
        // 15, row 0, and the strip at column 15, row 215.
        shot.HBar = {20, 20, 501, 9};
        shot.VBarA = {5, 30, 12, 201};
        shot.PosMarker = {20, 235, 501, 15};
        shot.Wave = {20, 30, 501, 201};
        shot.PicGraph = {0, 0, 420, 233};
        // The width 80 here and the height 17 below are the margin units expected in the canvas
        // size test; a change here has to be made there too.
        shot.CDGraphTopValue = {0, 0, 80, 15};
        shot.CDGraphUnit = {0, 0, 100, 17};
        // The bars in the window's grey with a red mark, the strip with a
        // black glyph.
        Bar(shell.Overlay.HBarPic, QSize(501, 9), QRect(100, 2, 40, 5));
        Bar(shell.Overlay.VBarPic, QSize(12, 201), QRect(2, 50, 8, 40));
        Bar(shell.Overlay.PosMarkerPic, QSize(501, 15), QRect(200, 3, 9, 9), Qt::black);
        // The shot points at the overlay's own pictures, which live in the fixture's shell, so a
        // change to them shows in the next print.
        shot.HBarPicture = &shell.Overlay.HBarPic;
        shot.VBarAPicture = &shell.Overlay.VBarPic;
        shot.PosMarkerPicture = &shell.Overlay.PosMarkerPic;
        shot.Captions = {{"LblCDGraphVal(0)", "0"},
                         {"LblCDGraphVal(5)", "500"},
                         {"LblCDGraphWaveLength(0)", "1300.0"},
                         {"LblCDGraphWaveLength(3)", "1660.0"},
                         {"LblCDWavelentghTitle", "Wavelength"},
                         {"OptCDResult(0)", "Delay"},
                         {"LblCDGraphUnit", "[ps/km]"}};
        // With -1 the strip under the waveform is printed; with 0 its rows stay white but keep
        // their room.
        settings.IniData.PrintEventNo = -1;
        ws->SelState.DispMode[1] = 2;
        graph.State = &state;
        graph.Draw = [this](QImage* copy) {
            // Noted at the moment of drawing, because the target is put back before the composing
            // call returns.
            drawnInto = state.CDTargetPic;
            copy->fill(Qt::white);
            // The black line stays on row 100 and in the left half, so pixel (360, 200), probed
            // for the cursor line, is white unless a cursor is drawn there.
            QPainter(copy).drawLine(0, 100, copy->width() / 2, 100);
        };
        // The printer owns the backend; this plain pointer only lets the tests set and read it,
        // and is valid as long as prn is.
        backend = new CapabilityBackend;
        prn = std::make_unique<platform::Printer>(std::unique_ptr<platform::PrinterBackend>(backend));
        // The engine needs its printer before the job is started.
        engine.Prn = prn.get();
        ASSERT_TRUE(engine.StartJob());
    }
    // Fills the picture with the grey the recolouring tests treat as the window colour and paints
    // one mark on it. The painter is a temporary, so painting has ended when the function returns.
    static void Bar(view::Picture& p, QSize size, QRect mark, QColor markColour = Qt::red) {
        p.Image = QImage(size, QImage::Format_RGB32);
        p.Image.fill(QColor(0xC0, 0xC0, 0xC0));
        QPainter(&p.Image).fillRect(mark, markColour);
    }
    // Loads the canvas anew for every call, so a test can change settings or state between two
    // calls. The picture is read from the view's ClipPic, which the canvas draws in, and returned
    // by value, so a later call doesn't alter it.
    QImage Compose(int flag, const char* tag) {
        canvas.Load(trace.Roles);
        canvas.Tag = QString::fromLatin1(tag);
        print::ComposeCDGraph(ctx, canvas, cd, flag);
        return v.ClipPic().Image;
    }

    // The graph view's state and drawing as the test scripts them.
    struct Graph : dispersion::CDGraphCopy {
        // State has to be set before anything is composed or printed; SetUp points it at the
        // fixture's state, and the vector redraw test swaps in another one.
        dispersion::DispersionState& GraphState() override { return *State; }
        void DrawGraphCopy(QImage* copy) override { Draw(copy); }
        dispersion::DispersionState* State = nullptr;
        std::function<void(QImage*)> Draw;
    };
    dispersion::DispersionState state;
    QImage* drawnInto = nullptr;
    Graph graph;
    print::CDGraphSource cd = &graph;
    CapabilityBackend* backend = nullptr;
    // The order of these members matters: host comes before the engine built on it, and the engine
    // before env. As prn is declared ahead of the engine, it is destroyed after it.
    std::unique_ptr<platform::Printer> prn;
    testing_print::ScriptedPrintHost host;
    print::PrintEngine engine{host};
    print::GraphPrintEnv env{engine, ctx, canvas, cd};
};

TEST_F(GraphPrintTest, TheCanvasSizeFollowsFlagTagAndScaleLabelSetting) {
    const int cw = 80, ch = 17, w = 420, h = 233;
    // Flag 2 gives room for captions and flag 1 doesn't, whatever the setting; flag 0 goes by the
    // tag, where "Clip" follows CopyScaleLabel and the two print tags give a fixed 361 x 402. With
    // captions the canvas is 420 + 80 = 500 wide and 233 + 3 * 17 + 1 = 285 high.
    const struct {
        int flag;
        const char* tag;
        int copyScaleLabel;
        QSize size;
    } cases[] = {{2, "", 0, {w + cw, h + 3 * ch + 1}},
                 {1, "", -1, {w, h}},
                 {0, "Clip", -1, {w + cw, h + 3 * ch + 1}},
                 {0, "Clip", 0, {w, h}},
                 {0, "Print", -1, {361, 402}},
                 {0, "MonoPrint", -1, {361, 402}}};
    // Any image other than the canvas will do here: it only has to be recognisable when the target
    // is compared after composing.
    QImage* screen = &v.Wave.Image;
    state.CDTargetPic = screen;
    for (const auto& c : cases) {
        settings.IniData.CopyScaleLabel = static_cast<std::int16_t>(c.copyScaleLabel);
        EXPECT_EQ(Compose(c.flag, c.tag).size(), c.size) << c.flag << c.tag;
        EXPECT_EQ(drawnInto, &v.ClipPic().Image) << "drawn with the canvas as target";
        EXPECT_EQ(state.CDTargetPic, screen) << "the target is put back";
    }
}

TEST_F(GraphPrintTest, CopyPutsTheGraphOnTheClipboardWithCaptionsOnlyWhenTheSettingsAskForThem) {
    print::PictureOutput out(*ws, settings, look, trace.Roles, shell.Picture, shell.Dialogs, shell.Display);
    out.CD = cd;
    // -1 is the settings' true and 0 their false; the first pass expects 500 x 285, the second the
    // bare 420 x 233.
    for (std::int16_t label : {-1, 0}) {
        settings.IniData.CopyScaleLabel = label;
        out.ClipCDGraph(0);
        const QImage copied = QGuiApplication::clipboard()->image();
        EXPECT_EQ(copied.size(), label == -1 ? QSize(420 + 80, 233 + 3 * 17 + 1) : QSize(420, 233)) << label;
        // The canvas is released after the copy, with captions or without.
        EXPECT_FALSE(out.Canvas.Loaded());
    }
}

TEST_F(GraphPrintTest, TheCursorLineLiesOnTheAxisOnlyAndTakesItsColourFromTheSettings) {
    // One scale step is 50 columns and the axis has nine, so x runs from 0 to 450 with both ends
    // included: 1480 gives (1480 - 1300) / 40 * 50 = 225. For unit 1 the values fall to the right,
    // so 185 gives (230 - 185) / 5 * 50 = 450 and 230.01 is already off the left end.
    const struct {
        int unit;
        double start, step, cursor;
        bool shown;
        int x;
    } cases[] = {{0, 1300, 40, 1300, true, 0},    {0, 1300, 40, 1660, true, 450}, {0, 1300, 40, 1299.9, false, 0},
                 {0, 1300, 40, 1660.1, false, 0}, {1, 230, 5, 230, true, 0},      {1, 230, 5, 185, true, 450},
                 {1, 230, 5, 230.01, false, 0},   {0, 1300, 40, 1480, true, 225}};
    for (const auto& c : cases) {
        // Where no line is shown, only the return value is checked, so x carries no promise in
        // that case.
        int x = -1;
        EXPECT_EQ(print::CDCursorX(c.unit, c.start, c.step, c.cursor, x), c.shown) << c.cursor;
        if (c.shown) {
            EXPECT_EQ(x, c.x) << c.cursor;
        }
    }
    // On the printer's canvas: the right end at column 450 * 361 / 451.
    state.CDMarkerWave = state.CDScaleStart + 9 * state.CDScaleStep;
    // Colours of this kind hold red in the low byte, so 0x0000FF is red.
    ws->Colors.EventMarkColor = 0x0000FF;
    // 450 * 361 / 451 is 360.2, so the line falls on column 360, the last one of the 361 wide
    // canvas.
    EXPECT_EQ(Compose(0, "Print").pixel(360, 200), Rgb(0x0000FF));
    EXPECT_EQ(Compose(0, "MonoPrint").pixel(360, 200), kBlack);
    // With GraphColor 0 the line is black under the "Print" tag too, as it is under "MonoPrint"
    // whatever the colour.
    settings.IniData.GraphColor[0] = 0;
    EXPECT_EQ(Compose(0, "Print").pixel(360, 200), kBlack);
    // GraphMarker 0 hides the line altogether, which leaves the white ground at the probed pixel.
    settings.IniData.GraphMarker[0] = 0;
    EXPECT_EQ(Compose(0, "Print").pixel(360, 200), kWhite);
    state.CDMarkerWave = 1700;
    // The marker is switched on again, so that the white pixel below can only come from the
    // cursor's position.
    settings.IniData.GraphMarker[0] = -1;
    EXPECT_EQ(Compose(0, "Print").pixel(360, 200), kWhite) << "off the axis: no line";
}

TEST_F(GraphPrintTest, TheVerticalCaptionReadsUpwardCentredOnTheGraph) {
    // Flag 2 composes with captions without regard to CopyScaleLabel, which the fixture sets to 0.
    const QImage img = Compose(2, "");
    const int ch = 17, h = 233;
    // The turned caption's pixels in the margin's first columns.
    int top = img.height(), bottom = -1, right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < 30; ++x)
            if (img.pixel(x, y) != kWhite) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                right = std::max(right, x);
            }
    // If no ink was found, top and right still hold their start values and the checks below would
    // mean nothing.
    ASSERT_GE(bottom, 0);
    QFont font = print::ClipCanvas::Font(look);
    // The caption is the chosen result's text joined with the unit. It is measured against the
    // canvas image, so that the font is resolved for the same device it was drawn on.
    const int tw = QFontMetrics(font, &v.ClipPic().Image).horizontalAdvance(QStringLiteral("Delay[ps/km]"));
    // The graph lies one caption height down from the canvas top, so its middle is at 233 / 2 + 17
    // = 133.5.
    EXPECT_NEAR((top + bottom) / 2.0, h / 2.0 + ch, 3);
    // Turned by a quarter, the text's width becomes its height; the ink is a little shorter than
    // the advance width, hence the tolerance.
    EXPECT_NEAR(bottom - top, tw, 6) << "it runs along the height";
    EXPECT_LT(right, 25);
    // Upward: it matches the caption written across and turned a quarter
    // counter-clockwise better than the one turned clockwise.
    const QFontMetrics fm(font, &v.ClipPic().Image);
    QImage across(tw + 4, fm.height(), QImage::Format_RGB32);
    across.fill(Qt::white);
    {
        // The painter lives in a block of its own, so that it has finished before the image is
        // turned and read.
        QPainter dc(&across);
        dc.setFont(font);
        dc.setPen(Qt::black);
        // drawText takes the baseline, so the text is moved down by the ascent to keep it inside
        // the image.
        dc.drawText(QPointF(0, fm.ascent()), QStringLiteral("Delay[ps/km]"));
    }
    const QImage caption = img.copy(QRect(0, top, right + 1, bottom - top + 1));
    auto overlap = [&](const QImage& turned) {
        // Aligned by their ink boxes' top-left corners.
        QRect box;
        // A null rectangle united with a pixel gives that pixel, so box grows from the first dark
        // pixel to the whole ink.
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < turned.width(); ++x)
                if (qGray(turned.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
        int n = 0;
        // Bounded by both sizes, so neither image is read outside its edges when the two inks
        // differ by a few pixels.
        for (int y = 0; y < caption.height() && y < box.height(); ++y)
            for (int x = 0; x < caption.width() && x < box.width(); ++x)
                n += caption.pixel(x, y) != kWhite && qGray(turned.pixel(box.x() + x, box.y() + y)) < 128;
        return n;
    };
    // Qt's y axis points down, so a negative angle turns the picture counter-clockwise.
    EXPECT_GT(overlap(across.transformed(QTransform().rotate(-90))),
              overlap(across.transformed(QTransform().rotate(90))));
}

TEST_F(GraphPrintTest, RemapPrintColorsByMode) {
    QImage control(3, 1, QImage::Format_RGB32);
    control.setPixel(0, 0, qRgb(0xC0, 0xC0, 0xC0));  // window colour
    control.setPixel(1, 0, qRgb(0xFF, 0, 0));        // window-text colour
    control.setPixel(2, 0, qRgb(0, 0x80, 0));        // another
    // These two are in the settings' byte order with red lowest: 0x0000FF matches the control's
    // qRgb(0xFF, 0, 0), while the grey reads the same either way.
    const std::uint32_t back = 0xC0C0C0, text = 0x0000FF;
    // Mode 1 turns every colour but white black. Mode 0 changes only exact matches, the window
    // colour to white and the window-text colour to black; with white and black as system colours
    // none of the three pixels matches, so all stay.
    const struct {
        int mode;
        std::uint32_t back, text;
        QRgb out[3];
    } cases[] = {{1, back, text, {kBlack, kBlack, kBlack}},
                 {0, back, text, {kWhite, kBlack, qRgb(0, 0x80, 0)}},
                 {0, 0xFFFFFF, 0, {qRgb(0xC0, 0xC0, 0xC0), qRgb(0xFF, 0, 0), qRgb(0, 0x80, 0)}}};
    for (const auto& c : cases) {
        // Larger than the control, which goes to (1, 1), so that pixel (0, 0) shows whether
        // anything outside the control's area is touched.
        QImage memory(5, 2, QImage::Format_RGB32);
        memory.fill(Qt::white);
        QPainter(&memory).drawImage(1, 1, control);
        print::RemapPrintColors(control, memory, 1, 1, c.mode, c.back, c.text);
        for (int x = 0; x < 3; ++x) EXPECT_EQ(memory.pixel(1 + x, 1), c.out[x]) << c.mode << " " << x;
        EXPECT_EQ(memory.pixel(0, 0), kWhite);
    }
    QImage white(2, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    // Left unfilled on purpose of the check: the expected white has to be written by the call
    // itself.
    QImage memory(2, 1, QImage::Format_RGB32);
    print::RemapPrintColors(white, memory, 0, 0, 1, back, text);
    EXPECT_EQ(memory.pixel(1, 0), kWhite) << "white stays white";
}

TEST_F(GraphPrintTest, TheWaveformKeepsItsOnScreenTwipsDividedByTheSizeFactor) {
    // One screen pixel is 15 twips, so the picture is 516 * 15 = 7740 twips wide at factor 1 and
    // 4837.5 at 1.6.
    const int cx = 516, cy = 230;  // VBarA's left to the strip's right, HBar's top to the strip's bottom
    for (double factor : {1.0, 1.6}) {
        for (std::int16_t eventNo : {-1, 0}) {
            look.SizeFactorX = look.SizeFactorY = factor;
            settings.IniData.PrintEventNo = eventNo;
            // Only the recorded calls are cleared; Images keeps growing, which is why the newest
            // picture is read with back().
            backend->Calls.clear();
            prn->CurrentY = 3000;
            print::PrintWavePicture(env);
            const std::vector<platform::RecordingPrinterBackend::Call> pics = backend->Of("Picture");
            ASSERT_EQ(pics.size(), 1u);
            const double px = backend->PixelTwips;
            EXPECT_NEAR(pics[0].W, cx * 15 / factor, 2 * px) << factor;
            EXPECT_NEAR(pics[0].H, cy * 15 / factor, 2 * px);
            // 1440 twips is the page's left margin; VBarA's own 5 pixels from the window's edge
            // are kept as well, which gives 1515 at factor 1.
            EXPECT_NEAR(pics[0].X, 1440 + 5 * 15 / factor, px);
            EXPECT_NEAR(pics[0].Y, 3000, px);
            EXPECT_NEAR(prn->CurrentY, 3000 + cy * 15 / factor, px) << "below the picture, strip or not";
            EXPECT_EQ(prn->CurrentX, 0);
            const QImage& img = backend->Images.back();
            ASSERT_EQ(img.size(), QSize(cx, cy));
            // HBar starts at column 15 and its red mark covers its columns 100 to 139 and rows 2
            // to 6, so this pixel is inside the mark.
            EXPECT_EQ(img.pixel(15 + 100 + 5, 3), qRgb(255, 0, 0)) << "the bar as shown";
            // The strip as the window drew it, or white.
            const QImage& strip = shell.Overlay.PosMarkerPic.Image;
            // The strip's picture has no white pixel, only grey and black, so the two counts can't
            // both reach 501 * 15 = 7515.
            int same = 0, white = 0;
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 501; ++x) {
                    same += img.pixel(15 + x, 215 + y) == strip.pixel(x, y);
                    white += img.pixel(15 + x, 215 + y) == kWhite;
                }
            EXPECT_EQ(eventNo == -1 ? same : white, 501 * 15) << "the strip";
        }
    }
    EXPECT_EQ(canvas.Tag, QStringLiteral("Print"));
}

TEST_F(GraphPrintTest, AHiddenVBarLeavesAWhiteLeftStrip) {
    shell.Picture.Shot.VBarAShown = false;
    print::PrintWavePicture(env);
    const QImage& img = backend->Images.back();
    EXPECT_EQ(img.width(), 516);
    // VBarA would cover columns 0 to 11 and rows 10 to 210 of the picture; column 5 is probed down
    // that whole height.
    for (int y = 10; y < 220; y += 10) EXPECT_EQ(img.pixel(5, y), kWhite) << y;
}

TEST_F(GraphPrintTest, SystemColoursOtherThanBlackOnWhiteAndBlackAndWhiteRecolourTheBars) {
    engine.PrintBackColor = 0xC0C0C0;
    engine.PrintTextColor = 0x0000FF;  // red
    print::PrintWavePicture(env);
    // Column 16, row 1 is HBar's plain grey; column 120, row 3 below is inside its red mark.
    EXPECT_EQ(backend->Images.back().pixel(15 + 1, 1), kWhite) << "window colour prints white";
    EXPECT_EQ(backend->Images.back().pixel(15 + 105, 3), kBlack) << "window-text colour prints black";
    // Black on white again, so that what follows depends on GraphColor alone.
    engine.PrintBackColor = 0xFFFFFF;
    engine.PrintTextColor = 0;
    settings.IniData.GraphColor[0] = 0;
    print::PrintWavePicture(env);
    EXPECT_EQ(backend->Images.back().pixel(15 + 1, 1), kBlack) << "every colour but white prints black";
    settings.IniData.GraphColor[0] = 2;
    print::PrintWavePicture(env);
    EXPECT_EQ(backend->Images.back().pixel(15 + 1, 1), qRgb(0xC0, 0xC0, 0xC0)) << "colour: as shown";
}

TEST_F(GraphPrintTest, AOneBitPrinterGetsMonoPrintAndOnlyBlackAndWhite) {
    // Both are needed for "MonoPrint": one bit per pixel and a Color of 1. The second half of the
    // test changes Color only.
    backend->Bits = 1;
    backend->Color = 1;
    print::PrintWavePicture(env);
    EXPECT_EQ(canvas.Tag, QStringLiteral("MonoPrint"));
    // This reference goes stale at the next print, which adds to Images and may move its elements,
    // so it must not be used after that.
    const QImage& img = backend->Images.back();
    int black = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            ASSERT_TRUE(c == kWhite || c == kBlack) << x << "," << y;
            black += c == kBlack;
        }
    // Guards against a blank picture, which would pass the colour check as well.
    EXPECT_GT(black, 1000);
    // A colour printer whose device reports one bit still gets "Print".
    backend->Color = 2;
    print::PrintWavePicture(env);
    EXPECT_EQ(canvas.Tag, QStringLiteral("Print"));
}

TEST_F(GraphPrintTest, WithoutStretchingTheWaveformIsDrawnAsRunsAndACancelStopsAfterARow) {
    // With either of the two left on, the picture is still sent whole; the runs are used when both
    // are off.
    backend->Blt = backend->Dib = false;
    prn->CurrentY = 1500;
    print::PrintWavePicture(env);
    const auto rects = backend->Of("Rect");
    ASSERT_GT(rects.size(), 100u);
    EXPECT_TRUE(backend->Of("Picture").empty());
    for (const auto& r : rects) ASSERT_NE(r.Color, 0xFFFFFFu) << "white is skipped";
    EXPECT_NEAR(rects.front().Y, 1500, 1e-6);
    // VBarA's 5 pixels and HBar's column 15 in the picture add up to HBar's window position, 20 *
    // 15 = 300 twips from the margin.
    EXPECT_NEAR(rects.front().X, 1440 + 20 * 15, 1e-6) << "HBar's run starts at its column";
    EXPECT_NEAR(prn->CurrentY, 1500 + 230 * 15, 1e-6);

    backend->Calls.clear();
    prn->CurrentY = 1500;
    int rows = 0;
    // The host's events run once per row, and the flag is looked at after them: set during the
    // second row, it ends the drawing with two rows done.
    host.OnEvents = [&] {
        if (++rows == 2) engine.CancelFlag = 1;
    };
    print::PrintWavePicture(env);
    const auto some = backend->Of("Rect");
    ASSERT_FALSE(some.empty());
    for (const auto& r : some) EXPECT_LT(r.Y, 1500 + 2 * 15) << "only the first two rows";
    EXPECT_EQ(rows, 2);
    // After a cancel CurrentY stands below the rows that were drawn, 1530, and not below the full
    // picture at 4950.
    EXPECT_NEAR(prn->CurrentY, 1500 + 2 * 15, 1e-6);
}

TEST_F(GraphPrintTest, AFailedMemoryPictureShowsOneMessageAndThePageGoesOn) {
    // Each print makes more than one memory picture, so a failure is tried at the first and at the
    // second.
    for (int failing : {1, 2}) {
        int made = 0;
        // A null QImage stands for a picture that could not be made.
        env.MakeMemoryPicture = [&](QSize s) { return ++made == failing ? QImage() : QImage(s, QImage::Format_RGB32); };
        // Made anew in each pass, so the message count starts at zero.
        platform::MsgBoxScript boxes;
        auto memoryErrors = [&boxes] { return static_cast<int>(boxes.Shown().size()); };
        backend->Calls.clear();
        prn->CurrentY = 2000;
        print::PrintWavePicture(env);
        EXPECT_EQ(memoryErrors(), 1) << failing;
        EXPECT_TRUE(backend->Of("Picture").empty());
        EXPECT_EQ(prn->CurrentY, 2000);
        // Counting starts again, so that the same request fails in the dispersion graph's print;
        // its message is the second in this pass.
        made = 0;
        print::PrintCDGraphPicture(env);
        EXPECT_EQ(memoryErrors(), 2);
        prn->Print(QStringLiteral("after"), true);
        EXPECT_EQ(backend->Texts().last(), QStringLiteral("after"));
    }
}

TEST_F(GraphPrintTest, TheDispersionGraphFillsItsCellsAndLeavesCurrentY) {
    for (bool stretch : {true, false}) {
        // CanStretchBlt stays true in both passes, so one kind of stretching is enough to have the
        // picture sent whole.
        backend->Dib = stretch;
        backend->Calls.clear();
        prn->CurrentY = 4000;
        print::PrintCDGraphPicture(env);
        const auto pics = backend->Of("Picture");
        ASSERT_EQ(pics.size(), 1u);
        // The graph is placed by text cells: 8 columns in from the margin, 63 columns wide, 20
        // text lines high and starting half a line above CurrentY.
        const double col = engine.PrintColWidth, t = prn->TextHeight(QStringLiteral("A")), px = backend->PixelTwips;
        EXPECT_NEAR(pics[0].X, 1440 + 8 * col, px);
        EXPECT_NEAR(pics[0].W, 63 * col, px);
        EXPECT_NEAR(pics[0].Y, 4000 - t / 2, px);
        EXPECT_NEAR(pics[0].H, 20 * t, px);
        // Unlike the waveform, this print doesn't move the position down.
        EXPECT_EQ(prn->CurrentY, 4000);
        EXPECT_EQ(backend->Images.back().size(), QSize(361, 402));
    }
}

TEST_F(GraphPrintTest, TheVectorRedrawsFactorKeepsTheRangeBetween100And20000) {
    // The range is five steps times the factor: step 2 gives 10 * 10 = 100 and step 8000 gives
    // 40000 * 0.5 = 20000. Steps 20 and 4000 lie exactly on the limits and keep factor 1.
    const struct {
        double step;
        double factor;
    } cases[] = {{2, 10}, {8000, 0.5}, {20, 1}, {4000, 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(print::MakeVectorCurveScale(c.step, 0).Factor, c.factor) << c.step;
    const print::VectorCurveScale s = print::MakeVectorCurveScale(2, 100);
    // The lower end is scaled as well, 100 * 10, and the step becomes 20, so the top is five of
    // them higher plus one: 1101.
    EXPECT_DOUBLE_EQ(s.Bottom, 1000);
    EXPECT_DOUBLE_EQ(s.Top, 1000 + 5 * 20 + 1);
}

TEST_F(GraphPrintTest, WithoutStretchingTheDispersionGraphIsDrawnAnewFromTheGraphData) {
    // This drawing reads the state's graph data and not the scripted Draw, so a real set is
    // calculated first: the fibre data, then the state, the selections, the coefficients and last
    // the graph.
    tracestore::d_ini_commem();
    testing_dispersion::FillSmfSet(*ws, 230);
    dispersion::LoadState(state);
    tracestore::dg_cdSelectAprox(0, 1);
    tracestore::dg_cdSelectWavelenNo(0, 1);
    model::SetCDGraphKind(*ws, 2);
    ASSERT_EQ(cdcalc::a_CDCalcCoef(), 0);
    ASSERT_EQ(cdcalc::a_CDMakeGraph(), 0);
    backend->Blt = backend->Dib = false;
    // A copy of the state whose graph data end before the shown part.
    dispersion::DispersionState shortData = state;
    shortData.CDGraphDataPos.resize(300);
    for (double start : {1300.0, 1400.0}) {
        // Both states get the same start, but only the one chosen below is printed: the full data
        // with 1300, the short data with 1400.
        state.CDScaleStart = shortData.CDScaleStart = start;
        const bool inside = start == 1300.0;
        graph.State = inside ? &state : &shortData;
        backend->Calls.clear();
        prn->CurrentY = 4000;
        print::PrintCDGraphPicture(env);
        const auto lines = backend->Of("Line");
        // The grid has 6 horizontal and 10 vertical lines, recorded in that order. The curve adds
        // 450 segments between 451 columns, and nothing if the data don't reach the shown part.
        ASSERT_EQ(lines.size(), inside ? 16u + 450u : 16u) << start;
        EXPECT_EQ(backend->Of("Point").size(), inside ? 1u : 0u);
        const double col = engine.PrintColWidth, t = prn->TextHeight(QStringLiteral("A"));
        // The grid's outer lines on the rectangle's edges.
        EXPECT_NEAR(lines[0].Y, std::round(4000 - t / 2) + std::round(20 * t), 1e-3) << "y 0 at the bottom";
        EXPECT_NEAR(lines[5].Y, std::round(4000 - t / 2), 1e-3) << "y 200 at the top";
        EXPECT_NEAR(lines[6].X, 1440 + std::round(8 * col), 1e-3);
        EXPECT_NEAR(lines[15].X, 1440 + std::round(8 * col) + std::round(63 * col), 1e-3);
        if (inside)
            for (std::size_t i = 16; i < lines.size(); ++i) {
                // One twip of room for rounding; otherwise the curve has to stay inside the grid's
                // rectangle.
                ASSERT_GE(lines[i].Y, std::round(4000 - t / 2) - 1) << i;
                ASSERT_LE(lines[i].Y, std::round(4000 - t / 2) + std::round(20 * t) + 1) << i;
            }
        // The page coordinates are back.
        EXPECT_EQ(prn->CurrentY, 4000);
        // The redraw sets a scale of its own, so the margin offset and the twips mode must be
        // restored for the text printed next.
        EXPECT_EQ(prn->ScaleLeft(), -1440);
        EXPECT_EQ(prn->ScaleMode(), 1);
    }
}

}  // namespace
