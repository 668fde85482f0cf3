/*
 * Composes the waveform view or the dispersion graph in a memory picture, then hands it to the
 * printer by the transfer that TransferPath picks. PrintDepth chooses the canvas tag and whether
 * the picture is reduced to black and white before it is sent. Path 2 sends no picture: the
 * waveform goes out as filled runs of pixels, the dispersion graph as lines drawn from its data. A
 * missing printer throws to the caller, while standard exceptions during composing and sending end
 * the graph quietly. CurrentY and CurrentX carry the page position in and out, so each way out has
 * to leave them usable.
 */
#include "print/graph_print.h"

#include <QPainter>
#include <cmath>
#include <exception>

#include "dispersion/core/cd_graph_rules.h"
#include "dispersion/core/dispersion_state.h"
#include "libs/cdcalc/cdcalc.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/window_picture.h"
#include "model/rounding.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "model/settings_block.h"
#include "platform/conversions.h"
#include "print/clip_wave.h"
#include "print/core/picture_rules.h"
#include "ui/window_look.h"
#include "view/wave_roles.h"

namespace print {

namespace {

constexpr int kLastDataIndex = 35000;

// QRgb keeps red in the high byte and blue in the low one; this swaps them and drops alpha, so
// qRgb(255, 0, 0) becomes 0x000000FF and compares directly with kWhite and the engine's print
// colours.
std::uint32_t Bgr(QRgb c) {
    return static_cast<std::uint32_t>(qBlue(c)) << 16 | static_cast<std::uint32_t>(qGreen(c)) << 8 |
           static_cast<std::uint32_t>(qRed(c));
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double Round(double v) { return model::RoundHalfEven(v); }

// Every pixel that is not white turns black, as a copy into a picture of one
// bit per pixel does.
void ToBlackAndWhite(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs 32 bits per pixel, which the RGB32 format of the default
        // MakeMemoryPicture provides; a replacement for it has to keep that.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] = Bgr(row[x]) == kWhite ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
}

// A picture from the window at (x, y) of the memory picture, in its own size
// as the control has it.
void CopyControl(QImage& memory, const QImage& control, QPoint at, QSize size) {
    // The source rectangle cuts the image to the control's size, and the painter ends with this
    // function, so later code can work on the pixels directly.
    QPainter dc(&memory);
    dc.drawImage(at, control, QRect(QPoint(0, 0), size));
}

// Page coordinates of a device pixel position (the printer is in twips).
double PageX(platform::Printer& prn, double deviceX) { return deviceX * prn.TwipsPerPixelX() + prn.ScaleLeft(); }
double PageY(platform::Printer& prn, double deviceY) { return deviceY * prn.TwipsPerPixelY() + prn.ScaleTop(); }

// Message 8005 "Memory Error." over the window.
void ShowMemoryError(GraphPrintEnv& env) {
    platform::MsgBox(platform::LoadResString(env.Ctx.Ws.LangOffset + 8005), platform::MsgButtons::OK,
                     platform::MsgIcon::Information, QString(), env.Ctx.Dialogs.DialogParent());
}

// Transfer path 0: the composed picture copied into the picture the printer
// stretches whole. False (with message 8005) when that picture cannot be made.
bool StretchedCopy(GraphPrintEnv& env, QImage& memory) {
    QImage copy = env.MakeMemoryPicture(memory.size());
    if (copy.isNull()) {
        ShowMemoryError(env);
        return false;
    }
    // The temporary painter ends with this statement, before the copy is assigned to memory.
    QPainter(&copy).drawImage(0, 0, memory);
    memory = copy;
    return true;
}

// A rectangle (twips from the printable area's top left corner) addressed
// as x0 .. x1 from its left edge to its right edge and yBottom .. yTop from
// its bottom edge to its top.
void SetRectScale(platform::Printer& prn, double left, double top, double width, double height, double x0, double x1,
                  double yBottom, double yTop) {
    // Going back to twips first makes pw and ph twips even when an earlier call left units of its
    // own, so the function can be called twice in a row.
    prn.SetScaleMode(1);
    const double pw = prn.ScaleWidth(), ph = prn.ScaleHeight();
    // Twips per unit; unitY is negative so that y grows upward. A width of 3600 for 0 to 360 gives
    // 10 twips per unit, and a left of 1440 then sets ScaleLeft to -144, which puts x = 0 at 1440
    // twips from the edge. Equal ends of a range would divide by zero.
    const double unitX = width / (x1 - x0), unitY = -height / (yTop - yBottom);
    prn.SetScaleWidth(pw / unitX);
    prn.SetScaleHeight(ph / unitY);
    prn.SetScaleLeft(x0 - left / unitX);
    prn.SetScaleTop(yTop - top / unitY);
}

// The dispersion graph drawn anew on the printer: the grid, then the curve
// from the graph data. A data index outside the data gives up silently.
void VectorRedraw(GraphPrintEnv& env, double left, double top, double width, double height) {
    platform::Printer& prn = *env.Engine.Prn;
    const double scaleLeft = prn.ScaleLeft(), scaleTop = prn.ScaleTop();
    const double savedY = prn.CurrentY;
    // From page coordinates to the printable area's.
    left -= scaleLeft;
    top -= scaleTop;
    // Runs after success and failure alike. The scale is put back before CurrentY because the
    // saved value is measured in it.
    auto restore = [&] {
        prn.SetScaleMode(1);
        prn.SetScaleLeft(scaleLeft);
        prn.SetScaleTop(scaleTop);
        prn.CurrentY = savedY;
        prn.CurrentX = 0;
    };
    try {
        const std::uint32_t fore = prn.ForeColor;
        SetRectScale(prn, left, top, width, height, 0, 360, 0, 200);
        for (int y = 0; y <= 200; y += 40) prn.Line(0, y, 360, y, fore);
        for (int x = 0; x <= 360; x += 40) prn.Line(x, 0, x, 200, fore);

        double step = 0.0, bottom = 0.0;
        cdcalc::a_CDGetVertScale(&step, &bottom);
        const VectorCurveScale s = MakeVectorCurveScale(step, bottom);
        // An undrawable scale comes back with Top and Bottom both 0 and is stopped here, before
        // SetRectScale would divide by their difference.
        if (!(s.Top > s.Bottom)) throw std::range_error("no vertical range");
        const dispersion::DispersionState& state = env.CD->GraphState();
        // The same rectangle is addressed anew: x now counts curve points and y is in the units of
        // the scaled data.
        SetRectScale(prn, left, top, width, height, 0, dispersion::kCurvePoints, s.Bottom, s.Top);
        // The index of the curve's first point, looked up by frequency or by wavelength as the
        // unit flag says.
        const int p = state.CDUnitFlag == 1 ? cdcalc::a_FreqToPosition(state.CDScaleStart)
                                            : cdcalc::a_WlenToPosition(state.CDScaleStart);
        const int last = p + dispersion::kCurvePoints - 1;
        // The whole stretch from p to last is checked before the first point, so a range that is
        // only partly covered draws no curve at all rather than a piece of one.
        if (p < 0 || last > kLastDataIndex || last >= static_cast<int>(state.CDGraphDataPos.size()))
            throw std::out_of_range("graph data index");
        const auto& data = state.CDGraphDataPos;
        prn.PSet(0, s.Factor * data[static_cast<std::size_t>(p)], fore);
        for (int i = 1; i < dispersion::kCurvePoints; ++i)
            prn.Line(i - 1, s.Factor * data[static_cast<std::size_t>(p + i - 1)], i,
                     s.Factor * data[static_cast<std::size_t>(p + i)], fore);
    } catch (const std::exception&) {
        // What reached the printer stays; the page goes on.
    }
    restore();
}

}  // namespace

int PrintDepth(platform::Printer& prn) {
    int depth = prn.BitsPerPixel();
    // Only the colour mode query is guarded; an exception from BitsPerPixel reaches the caller.
    try {
        if (prn.ColorMode() == 2) depth = 24;
    } catch (const std::exception&) {
        depth = 24;
    }
    return depth;
}

int TransferPath(platform::Printer& prn) {
    if (prn.CanStretchDib()) return 0;
    if (prn.CanStretchBlt()) return 1;
    return 2;
}

void RemapPrintColors(const QImage& control, QImage& memory, int x0, int y0, int mode, std::uint32_t backColor,
                      std::uint32_t textColor) {
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    for (int y = 0; y < control.height(); ++y) {
        for (int x = 0; x < control.width(); ++x) {
            const int mx = x0 + x, my = y0 + y;
            // Parts of the control that lie beyond the memory picture are skipped.
            if (!memory.valid(mx, my)) continue;
            // The decision rests on the control's pixel, not on what memory holds, so a second
            // pass is not affected by the first. In mode 0 the window colour is tested first and
            // wins if both colours are equal.
            const std::uint32_t c = Bgr(control.pixel(x, y));
            if (mode != 0)
                memory.setPixel(mx, my, c == kWhite ? white : black);
            else if (c == backColor)
                memory.setPixel(mx, my, white);
            else if (c == textColor)
                memory.setPixel(mx, my, black);
        }
    }
}

VectorCurveScale MakeVectorCurveScale(double step, double bottom) {
    const dispersion::VertScale v = dispersion::MakeVertScale(step, bottom);
    VectorCurveScale s;
    if (!v.Drawable) return s;
    s.Factor = v.Factor;
    // The height is rounded to five whole divisions. A scaled bottom of -10 and top of 90 give d =
    // 20 and a Top of -10 + 100 + 1 = 91.
    const double d = model::RoundToInt16((v.Top * v.Factor - v.Bottom * v.Factor) / 5.0);
    s.Bottom = v.Factor * v.Bottom;
    s.Top = s.Bottom + 5 * d + 1;
    return s;
}

void PrintWavePicture(GraphPrintEnv& env) {
    PictureContext& ctx = env.Ctx;
    if (!env.Engine.Prn) throw platform::PrinterError("no printer");
    platform::Printer& prn = *env.Engine.Prn;
    const mainwindow::GraphControls shot = ctx.Picture.Graph();
    const QRect hbar = shot.HBar;
    const QRect vbar = shot.VBarA;
    const QRect pos = shot.PosMarker;
    const QRect wave = shot.Wave;
    // The picture reaches from the vertical bar's left edge to the marker strip's right edge, and
    // from the horizontal bar's top to the strip's bottom. Its origin is therefore (vbar.x,
    // hbar.y), which is subtracted from each control's position below.
    const int cx = model::RoundToInt16(pos.x() + pos.width() - vbar.x());
    const int cy = model::RoundToInt16(pos.y() + pos.height() - hbar.y());
    const int depth = PrintDepth(prn);
    prn.CurrentX = 0;
    try {
        const int path = TransferPath(prn);
        QImage memory = env.MakeMemoryPicture(QSize(cx, cy));
        if (memory.isNull()) {
            ShowMemoryError(env);
            return;
        }
        env.Canvas.Tag = QString::fromLatin1(depth == 1 ? kTagMonoPrint : kTagPrint);
        ClipWave(ctx, env.Canvas);
        memory.fill(Qt::white);

        const bool recolour = env.Engine.PrintTextColor != 0 || env.Engine.PrintBackColor != kWhite;
        const bool blackAndWhite = ctx.Settings.IniData.GraphColor[0] == 0 || depth == 1;
        // Places one control and then adapts its colours. Both passes read the untouched copy in
        // shown, and the black-and-white pass writes every pixel it covers, so it has the last
        // word when both apply.
        auto bar = [&](const view::Picture* pic, const QRect& place, QPoint at) {
            if (!pic) return;
            const QSize size = place.size();
            const QImage image = view::WindowPixelImage(*pic);
            CopyControl(memory, image, at, size);
            const QImage shown = image.copy(QRect(QPoint(0, 0), size));
            if (recolour)
                RemapPrintColors(shown, memory, at.x(), at.y(), 0, env.Engine.PrintBackColor,
                                 env.Engine.PrintTextColor);
            if (blackAndWhite)
                RemapPrintColors(shown, memory, at.x(), at.y(), 1, env.Engine.PrintBackColor,
                                 env.Engine.PrintTextColor);
        };
        bar(shot.HBarPicture, hbar, QPoint(hbar.x() - vbar.x(), 0));
        if (shot.VBarAShown) bar(shot.VBarAPicture, vbar, QPoint(0, vbar.y() - hbar.y()));
        // Read after ClipWave has run. The waveform is copied without the bars' recolouring; only
        // a printer of depth 1 reduces it, together with the rest, further down.
        const QImage& canvas = ctx.Copy.CopyPicture().Image;
        CopyControl(memory, canvas, QPoint(wave.x() - vbar.x(), wave.y() - hbar.y()), canvas.size());
        if (ctx.Settings.IniData.PrintEventNo == -1)
            bar(shot.PosMarkerPicture, pos, QPoint(pos.x() - vbar.x(), pos.y() - hbar.y()));
        if (depth == 1) ToBlackAndWhite(memory);

        const double sx = Round(platform::kTwipsPerPixel), sy = sx;
        const double px = prn.TwipsPerPixelX(), py = prn.TwipsPerPixelY();
        const double fx = ctx.Look.SizeFactorX, fy = ctx.Look.SizeFactorY;
        if (path == 2) {
            // Runs of one colour along each row, white left out.
            const double o = Round(prn.CurrentY - sy);
            // Dividing by fy would also move the start of the picture, and e makes up for that.
            // With CurrentY 3000, sy 15 and fy 1.5, o is 2985 and e is 995, so row 0 starts at
            // 2995 and each row is 10 high.
            const double e = Round(o - o / fy);
            const double left = Round(vbar.x() * sx);
            double bottom = prn.CurrentY;
            for (int r = 0; r < cy; ++r) {
                const double top = (o + (r + 1) * sy) / fy + e;
                const auto* row = reinterpret_cast<const QRgb*>(memory.constScanLine(r));
                // Five pixels white, white, black, black, black make one skipped run and one
                // rectangle three pixels wide.
                for (int k = 0; k < cx;) {
                    int n = 1;
                    while (k + n < cx && row[k + n] == row[k]) ++n;
                    const std::uint32_t c = Bgr(row[k]);
                    if (c != kWhite)
                        prn.SolidRect((left + k * sx) / fx, top, (left + (k + n) * sx) / fx, top + sy / fy, c);
                    k += n;
                }
                bottom = top + sy / fy;
                prn.CurrentX = 0;
                // Updated for each row before events are handled, so that a cancel leaves the
                // position under the last row drawn.
                prn.CurrentY = bottom;
                env.Engine.DoEvents();
                if (env.Engine.CancelFlag == 1) return;
            }
            prn.CurrentY = bottom;
            prn.CurrentX = 0;
            return;
        }
        // In printer pixels. The added 1440 twips are one inch; where ScaleLeft is -1440, PageX
        // takes them off again and the left edge agrees with that of the run drawing.
        const double x = Round(vbar.x() * sx / fx / px + Round(1440 / px));
        const double y = Round(prn.CurrentY / py);
        // From screen pixels to printer pixels: 800 pixels of 15 twips on a printer with 2.4 twips
        // per pixel make 5000. The size factors then shrink this, so fx = 1.25 leaves 4000.
        const double W = model::RoundToInt16(cx * sx / px), H = model::RoundToInt16(cy * sy / py);
        const double w = Round(W / fx), h = Round(H / fy);
        // A failed copy leaves CurrentY where it was, since nothing has been printed yet.
        if (path == 0 && !StretchedCopy(env, memory)) return;
        prn.PaintPicture(memory, PageX(prn, x), PageY(prn, y), w * px, h * py);
        prn.CurrentY = py * (y + H / fy);
        prn.CurrentX = 0;
    } catch (const std::exception&) {
        // Gives up silently; what reached the printer stays.
        prn.CurrentX = 0;
    }
}

void PrintCDGraphPicture(GraphPrintEnv& env) {
    PictureContext& ctx = env.Ctx;
    if (!env.Engine.Prn) throw platform::PrinterError("no printer");
    platform::Printer& prn = *env.Engine.Prn;
    const int depth = PrintDepth(prn);
    const double savedY = prn.CurrentY;
    try {
        const int path = TransferPath(prn);
        QImage memory = env.MakeMemoryPicture(QSize(kCDPrintWidth, kCDPrintHeight));
        if (memory.isNull()) {
            ShowMemoryError(env);
            prn.CurrentX = 0;
            return;
        }
        env.Canvas.Tag = QString::fromLatin1(depth == 1 ? kTagMonoPrint : kTagPrint);
        ClipCDGraph(ctx, env.Canvas, env.CD, 0);
        memory.fill(Qt::white);
        const QImage& canvas = ctx.Copy.CopyPicture().Image;
        CopyControl(memory, canvas, QPoint(0, 0), canvas.size());
        if (depth == 1) ToBlackAndWhite(memory);

        const double t = prn.TextHeight(QStringLiteral("A"));
        const double col = env.Engine.PrintColWidth;
        const double px = prn.TwipsPerPixelX(), py = prn.TwipsPerPixelY();
        if (path == 2) {
            // VectorRedraw takes page coordinates in twips, so the inch added in the other branch
            // is absent here. Without a graph source nothing is drawn.
            if (env.CD) VectorRedraw(env, Round(8 * col), Round(prn.CurrentY - t / 2), Round(63 * col), Round(20 * t));
        } else {
            const double x = Round((8 * col + 1440) / px);
            const double y = Round((prn.CurrentY - t / 2) / py);
            const double w = Round(63 * col / px), h = Round(20 * t / py);
            if (path == 0 && !StretchedCopy(env, memory)) {
                prn.CurrentX = 0;
                return;
            }
            prn.PaintPicture(memory, PageX(prn, x), PageY(prn, y), w * px, h * py);
        }
    } catch (const std::exception&) {
        // Gives up silently; what reached the printer stays.
    }
    // The caller's position is restored after success and after an exception, so the caller has to
    // move past the graph itself.
    prn.CurrentY = savedY;
    prn.CurrentX = 0;
}

}  // namespace print
