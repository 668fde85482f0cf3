/*
 * Draws a fibre's trace graph, for one wave or for a pair measured from both ends, into a PNG or
 * SVG file or onto a printed page. Both ways meet in DrawWaveGraph, which lays grid, traces and
 * event crosses over each other in that order; picture files also get caption lines. Graph
 * positions are counted on a grid of 500 columns by 200 rows and scaled to the target box. The
 * context supplies the view, colours and scale, and a negative second slot means a single wave.
 */
#include "reportrun/report_graph.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QSvgGenerator>
#include <algorithm>
#include <vector>

#include "libs/tracedraw/tracedraw.h"
#include "model/rounding.h"
#include "model/workspace.h"
#include "platform/font_faces.h"
#include "platform/file_replace.h"
#include "platform/printer.h"
#include "platform/widgets/colors.h"
#include "report/core/report_state.h"
#include "reportrun/report_graph_png.h"

namespace reportrun {

namespace {

std::int32_t R(double x) { return model::RoundToInt32(x); }

// One display point in device units: the pen width of the box.
int PenWidth(std::int32_t left, std::int32_t right) { return std::max(1, R((right - left) / 500.0)); }

// With GraphColor 0 both traces are black; otherwise each direction has its own workspace colour.
QColor TraceColor(const WaveGraphContext& ctx, bool second) {
    if (ctx.GraphColor == 0) return Qt::black;
    return platform::ColorFromBgr(second ? ctx.Ws.Colors.WaveBColor : ctx.Ws.Colors.WaveAColor);
}

// Whether the painter prints a page (a printer's or a PDF file's), whose
// strokes are kept to what the page can show; picture files are drawn as
// they always were.
bool Page(QPainter& dc) { return dc.paintEngine() && dc.paintEngine()->type() == QPaintEngine::Pdf; }

// Restores the painter's state on every way out of a drawing.
class PainterState {
public:
    explicit PainterState(QPainter& dc) : dc_(dc) { dc_.save(); }
    ~PainterState() { dc_.restore(); }
    // A copy would restore the painter a second time and undo a state saved by someone else.
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter& dc_;
};

// Measures are in unscaled picture units; DrawPicture multiplies them by WaveGraphScale.
struct PictureLayout {
    int Height;
    double GridLeft, GridTop, GridRight, GridBottom;
    int LineCount;
};

// Both grids are 1000 units high, 5 to a row. The pair's starts 45 units lower to make room for a
// second caption line, and is 2500 units wide, 5 to a column.
PictureLayout LayoutOf(bool pair) {
    if (pair) return {kGraphFrameHeight2, 3, 112.5, 2503, 1112.5, 4};
    return {kGraphFrameHeight1, 30, 67.5, 2503, 1067.5, 3};
}

// Draws the picture once onto the painter: captions, grid, traces, crosses.
void DrawPicture(WaveGraphContext& ctx, QPainter& dc, int slotA, int slotB, const WaveCaptionLines& lines,
                 const WaveCaptionNames& names) {
    const PictureLayout l = LayoutOf(slotB >= 0);
    const double s = ctx.WaveGraphScale;
    // Captions go first, so where their white reaches into the box, the grid's background covers
    // it again.
    WaveGraphCaption(ctx, dc, R(l.Height * s), lines, names, l.LineCount);
    DrawWaveGraph(ctx, dc, R(l.GridLeft * s), R(l.GridTop * s), R(l.GridRight * s), R(l.GridBottom * s), slotA, slotB);
}

// Returns true only when the whole file was written. The extension picks the format, in either
// letter case; any other is refused before anything is drawn.
bool WritePicture(WaveGraphContext& ctx, const QString& fileName, int slotA, int slotB, const WaveCaptionLines& lines,
                  const WaveCaptionNames& names) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext != QLatin1String("png") && ext != QLatin1String("svg")) return false;
    const int height = LayoutOf(slotB >= 0).Height;
    // Sets the scale in the caller's context, where it stays after the return; DrawPicture reads
    // it from there.
    ctx.WaveGraphScale = ext == QLatin1String("png") ? kGraphPngScale : 1.0;
    // Drawn into memory, then written through the one replace routine, which
    // refuses a link another user planted in a shared folder.
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    if (ext == QLatin1String("png")) {
        QImage image(R(kGraphFrameWidth * kGraphPngScale), R(height * kGraphPngScale), QImage::Format_RGB32);
        // QImage is null when its memory could not be allocated.
        if (image.isNull()) return false;
        // A new QImage holds undefined pixels, and the drawing does not cover all of them.
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image's pixels are read.
            QPainter dc(&image);
            DrawPicture(ctx, dc, slotA, slotB, lines, names);
        }
        // A picture of few flat colours: written with a palette, a quarter
        // of the data to filter and compress, or less.
        QByteArray png;
        // Three ways in turn: PNG bytes straight from the image, then from a copy reduced to 256
        // colours at most, and last Qt's own PNG writer.
        if (PicturePngBytes(image, png)) {
            if (file.write(png) != png.size()) return false;
        } else {
            const QImage indexed =
                image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
            if (PalettePngBytes(indexed, png)) {
                if (file.write(png) != png.size()) return false;
            } else if (!indexed.save(&file, "PNG", 80)) {
                return false;
            }
        }
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(QSize(kGraphFrameWidth, height));
        svg.setViewBox(QRect(0, 0, kGraphFrameWidth, height));
        svg.setResolution(127);  // 0.2 mm per unit: the size reads in millimetres
        QPainter dc;
        // Begun by hand rather than in the constructor, so that a failure can be reported.
        if (!dc.begin(&svg)) return false;
        DrawPicture(ctx, dc, slotA, slotB, lines, names);
        // Ending the painter completes the SVG text, so it must happen before the bytes are used.
        if (!dc.end()) return false;
    }
    file.close();
    return platform::ReplaceFileContents(QFile::encodeName(fileName).toStdString(), bytes.constData(),
                                         static_cast<std::size_t>(bytes.size())) == 0;
}

}  // namespace

// Converts a position on the fibre to a grid point, x from the view's left edge and y from 0 at
// the top to 200 at the bottom. Returns 1 for a position left of the view and 2 for one right of
// it, leaving x and y untouched, and 0 when they are set.
std::int16_t GetWaveGraphPoint(const WaveGraphContext& ctx, int slot, std::int32_t position, std::int32_t& x,
                               std::int32_t& y) {
    const view::ScaleStateBlock& s = ctx.Scale;
    if (position < s.DispLeft) return 1;
    if (position > s.DispRight) return 2;
    const model::TraceRecord& rec = ctx.Ws.WaveRec(slot);
    // Outside the trace's own range there is no sample to read, so the point goes on the bottom
    // row.
    if (position < rec.StartPos || position > rec.EndPos) {
        x = R((position - rec.ViewStart) / s.DotDist);
        y = 200;
        return 0;
    }
    const model::SamplingTable& table = rec.Sampling;
    // Keeps the search inside the segment array, whatever count the record holds.
    const int count = std::clamp<int>(table.SegmentCount, 1, model::kMaxSegments);
    // Stops at the first segment whose LastPos reaches the position, or at the last one if none
    // does.
    int r = 0;
    while (r < count - 1 && table.Segments[r].LastPos < position) ++r;
    const model::SamplingSegment& seg = table.Segments[r];
    // With FirstPos 1000, Interval 50 and FirstPoint 200, position 1500 lies 10 samples in and
    // gives index 210. An interval of zero falls back to the segment's first point.
    const double offset = seg.Interval > 0 ? (position - seg.FirstPos) / seg.Interval : 0.0;
    const std::int32_t index = std::clamp<std::int32_t>(R(offset + seg.FirstPoint), 0, model::kPointRowLength - 1);
    x = static_cast<std::int32_t>((position - s.DispLeft) / s.DotDist + 0.5);
    const std::int32_t level = ctx.Ws.Wave(slot).Data16[static_cast<std::size_t>(index)];
    // Higher levels lie nearer the top, and levels beyond the view stick to its edge. With DispTop
    // 10000 and LevelSnap 100, level 9000 gives (50 + 1000) / 100 = 10.5, cut to row 10.
    if (level < s.DispBottom)
        y = 200;
    else if (level > s.DispTop)
        y = 0;
    else
        y = static_cast<std::int32_t>(R(s.LevelSnap / 2 + s.DispTop - level) / s.LevelSnap);
    return 0;
}

void WaveGraphGrid(const WaveGraphContext& ctx, QPainter& dc, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) {
    PainterState keep(dc);
    dc.setRenderHint(QPainter::Antialiasing, false);
    const QColor back = ctx.GraphColor == 1 ? QColor(128, 128, 128) : QColor(Qt::white);
    // The background reaches a little past the box so that dots on its border stand wholly on it.
    // It wipes what was there, so the grid must be drawn before the traces.
    dc.fillRect(QRect(QPoint(left - 3, top - 3), QPoint(right + 4, bottom + 4)), back);
    const double c = (right - left) / 500.0;
    const double o = (bottom - top) / 200.0;
    // Half a dot, without its centre. A box 2500 wide has c = 5 and m = 2, so a dot covers 2 units
    // either side of its centre, 5 in all, which is also the page pen's width 2 * m + 1.
    const double m = model::RoundHalfEven(c / 2);
    const QColor grid = platform::ColorFromBgr(ctx.Ws.Colors.GridColor);
    // On a page the dots are points of a round pen as wide, all in one
    // path: a few numbers a dot in place of an ellipse's curves.
    const bool page = Page(dc);
    QPolygonF dots;
    dc.setPen(Qt::NoPen);
    dc.setBrush(grid);
    auto dot = [&](int j, int k) {
        const int x1 = R(left + j * c - m), y1 = R(top + k * o - m);
        const int x2 = R(left + j * c + m + 1), y2 = R(top + k * o + m + 1);
        if (page)
            dots << QPointF((x1 + x2) / 2.0, (y1 + y2) / 2.0);
        else
            dc.drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
    };
    // First the five horizontal lines, a dot every 10 columns, then the eleven vertical ones, a
    // dot every 10 rows. Dots at the crossings come twice.
    for (int k = 0; k <= 200; k += 50)
        for (int j = 0; j <= 500; j += 10) dot(j, k);
    for (int j = 0; j <= 500; j += 50)
        for (int k = 0; k <= 200; k += 10) dot(j, k);
    if (page) {
        dc.setBrush(Qt::NoBrush);
        dc.setPen(QPen(grid, 2 * m + 1, Qt::SolidLine, Qt::RoundCap));
        dc.drawPoints(dots);
    }
}

// xFrom to xTo and yTop to yBottom are the part of the trace to show, in positions and levels;
// left to bottom is the box in device units.
void WaveGraphTrace(const WaveGraphContext& ctx, QPainter& dc, std::int32_t xFrom, std::int32_t yTop, std::int32_t xTo,
                    std::int32_t yBottom, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    int slot, bool second) {
    PainterState keep(dc);
    dc.setPen(QPen(TraceColor(ctx, second), PenWidth(left, right), Qt::SolidLine));
    // Moves the origin to the box's corner first, since the clip below is given from there.
    dc.translate(left, top);
    // Levels beyond the view stay inside the box, as on the screen.
    dc.setClipRect(QRect(0, 0, right - left + 1, bottom - top + 1), Qt::IntersectClip);
    const model::TraceSlot& t = ctx.Ws.Wave(slot);
    const int width = right - left + 1, height = bottom - top + 1;
    const std::int16_t reversed = second ? 1 : 0;
    if (Page(dc)) {
        // Columns a quarter of the pen apart, finer than the pen shows.
        const int pitch = std::max(1, PenWidth(left, right) / 4);
        // With a box 4000 units across, the pen is 8 wide and the pitch 2, which gives 4000 / 2 +
        // 1 = 2001 columns. For pens under 8 the pitch is 1, a column for each device unit.
        tracedraw::DrawGraphPath(dc, t.Data16.data(), &t.Rec.Sampling, xFrom, xTo, yTop, yBottom, width, height,
                                 reversed, (width - 1) / pitch + 1);
    } else {
        tracedraw::DrawGraph2(dc, t.Data16.data(), &t.Rec.Sampling, xFrom, xTo, yTop, yBottom, width, height, reversed,
                              0);
    }
}

void WaveGraphEventMarks(const WaveGraphContext& ctx, QPainter& dc, int slot, std::int32_t left, std::int32_t top,
                         std::int32_t right, std::int32_t bottom) {
    if (ctx.GraphXMarker == 0) return;
    PainterState keep(dc);
    const QColor color = ctx.GraphColor == 0 ? QColor(Qt::black) : platform::ColorFromBgr(ctx.Ws.Colors.EventMarkColor);
    dc.setPen(QPen(color, PenWidth(left, right), Qt::SolidLine));
    const double w = right - left, h = bottom - top;
    // Turns grid units into device units: in a box 2500 by 1000, grid point (100, 50) lies 500
    // right of and 250 below the corner.
    auto at = [&](double u, double v) { return QPoint(R(left + u * w / 500), R(top + v * h / 200)); };
    const model::TraceRecord& rec = ctx.Ws.WaveRec(slot);
    const int count = std::clamp<int>(rec.EventCount, 0, model::kMaxEvents);
    for (int i = 0; i < count; ++i) {
        report::EventTableRow row;
        ctx.St.GetEventTableRow(slot, i, row);
        if (row.AfterStart == 0) continue;
        std::int32_t px = 0, py = 0;
        // Events outside the view get no cross. One whose level is beyond the view still gets one,
        // on the top or bottom edge.
        if (GetWaveGraphPoint(ctx, slot, row.RawPosition, px, py) != 0) continue;
        dc.drawLine(at(px - 2, py - 2), at(px + 2, py + 2));
        dc.drawLine(at(px - 2, py + 2), at(px + 2, py - 2));
    }
}

// Any other offset gives an empty name, which leaves the choice of family to Qt.
QString GetWaveGraphFontName(std::int32_t langOffset) {
    if (langOffset == 0 || langOffset == 20000) return QString::fromLatin1(platform::kFaceSerif);
    if (langOffset == 10000) return QString::fromLatin1(platform::kFaceGothic);
    return QString();
}

// The lines are taken by value because names are added to them here; the caller's stay as they
// were.
void WaveGraphCaption(const WaveGraphContext& ctx, QPainter& dc, std::int32_t bottom, WaveCaptionLines lines,
                      const WaveCaptionNames& names, int lineCount) {
    PainterState keep(dc);
    const double s = ctx.WaveGraphScale;
    const int line = R(45 * s);
    QFont font(GetWaveGraphFontName(ctx.Ws.LangOffset));
    // Qt accepts only pixel sizes above zero, hence the lower limit.
    font.setPixelSize(std::max(1, line));
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    // Smoothed letters would add many in-between shades to a picture that is stored with a
    // palette.
    font.setStyleStrategy(QFont::NoAntialias);
    dc.setFont(font);
    dc.setPen(Qt::black);
    const QFontMetricsF fm(font, dc.device());
    // Measured before the name is added: the pair's second name starts one character before the
    // end of this prefix, and the space put in front of it fills that place.
    const double w = fm.horizontalAdvance(lines[0].left(lines[0].size() - 1));
    lines[0] += names[0];
    struct Item {
        double X, Y;
        QString Text;
    };
    std::vector<Item> items{{0, 0, lines[0]}};
    // Only a pair has this line. The text passed in as lines[1] is replaced, and for a single wave
    // it is not drawn.
    if (lineCount > 3) {
        lines[1] = QLatin1Char(' ') + names[1];
        items.push_back({w, static_cast<double>(line), lines[1]});
    }
    // The last two lines are placed from the bottom edge, 90 and 45 unscaled units above it.
    items.push_back({0, static_cast<double>(R(bottom - 2 * 45 * s)), lines[2]});
    items.push_back({0, static_cast<double>(R(bottom - 45 * s)), lines[3]});
    // Each line stands on white, and every line's ink is drawn after all
    // the white: the lines are closer than the font's height, and a line's
    // white put down after the line above would wipe that line's descenders
    // and underscores.
    for (const Item& i : items) dc.fillRect(QRectF(i.X, i.Y, fm.horizontalAdvance(i.Text), fm.height()), Qt::white);
    // drawText takes the baseline, so the ascent is added to the line's top.
    for (const Item& i : items) dc.drawText(QPointF(i.X, i.Y + fm.ascent()), i.Text);
}

void DrawWaveGraph(const WaveGraphContext& ctx, QPainter& dc, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom, int slotA, int slotB) {
    const view::ScaleStateBlock& s = ctx.Scale;
    WaveGraphGrid(ctx, dc, left, top, right, bottom);
    WaveGraphTrace(ctx, dc, s.DispLeft, s.DispTop, s.DispRight, s.DispBottom, left, top, right, bottom, slotA, false);
    if (slotB >= 0) {
        // The second direction runs the other way: mirrored about the pair's
        // mirror point while the view starts before it.
        const std::int32_t mirror = ctx.Ws.WaveRec(slotB).ZeroOffset + ctx.Ws.BothWaveRec().EndPos;
        std::int32_t from = s.DispLeft, to = s.DispRight;
        if (ctx.Ws.CurWaveRec().ViewStart < mirror) {
            // With the mirror at 10000, a view from 2000 to 5000 shows 5000 to 8000 of the second
            // trace, which then is drawn reversed.
            from = mirror - s.DispRight;
            to = mirror - s.DispLeft;
        }
        WaveGraphTrace(ctx, dc, from, s.DispTop, to, s.DispBottom, left, top, right, bottom, slotB, true);
    }
    // Crosses come last, to lie over the traces, and mark the events of the first slot alone.
    WaveGraphEventMarks(ctx, dc, slotA, left, top, right, bottom);
}

bool MakeWaveMetaFile(WaveGraphContext& ctx, const QString& fileName, int slot, const WaveCaptionLines& lines,
                      const WaveCaptionNames& names) {
    return WritePicture(ctx, fileName, slot, -1, lines, names);
}

bool MakeWaveMetaFile2(WaveGraphContext& ctx, const QString& fileName, int slotA, int slotB,
                       const WaveCaptionLines& lines, const WaveCaptionNames& names) {
    return WritePicture(ctx, fileName, slotA, slotB, lines, names);
}

// At 600 dots per inch a pixel is 1440 / 600 = 2.4 twips, so 1440 twips become 600 pixels. A
// printer that gives no positive size counts as one pixel per twip.
double GetPrinterPixelsPerTwip(platform::Printer& prn) {
    const double twipsPerPixel = prn.TwipsPerPixelX();
    return twipsPerPixel > 0 ? 1.0 / twipsPerPixel : 1.0;
}

namespace {

// Takes the box in twips and hands it back in pixels through the same variables, even when there
// is no painter and nothing is drawn. Passing them in again would scale them twice.
void PrintGraph(const WaveGraphContext& ctx, platform::Printer& prn, std::int32_t& left, std::int32_t& top,
                std::int32_t& right, std::int32_t& bottom, int slotA, int slotB) {
    const double k = GetPrinterPixelsPerTwip(prn);
    left = R(left * k);
    top = R(top * k);
    right = R(right * k);
    bottom = R(bottom * k);
    QPainter* dc = prn.Painter();
    if (!dc) return;
    PainterState keep(*dc);
    DrawWaveGraph(ctx, *dc, left, top, right, bottom, slotA, slotB);
}

}  // namespace

void PrintWaveGraph(const WaveGraphContext& ctx, platform::Printer& prn, std::int32_t& left, std::int32_t& top,
                    std::int32_t& right, std::int32_t& bottom, int slot) {
    PrintGraph(ctx, prn, left, top, right, bottom, slot, -1);
}

void PrintWaveGraph2(const WaveGraphContext& ctx, platform::Printer& prn, std::int32_t& left, std::int32_t& top,
                     std::int32_t& right, std::int32_t& bottom, int slotA, int slotB) {
    PrintGraph(ctx, prn, left, top, right, bottom, slotA, slotB);
}

}  // namespace reportrun
