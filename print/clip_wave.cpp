/*
 * Builds the waveform picture in the copy canvas: the traces, then event symbols, marker lines,
 * zero line and scale captions, and last the clipboard. ClipWave fixes this order and asks the
 * rules for the canvas's tag which optional steps to run, while a Composer carries the picture,
 * the geometry and the line controls through them. The line steps paint in the coordinates of the
 * drawn traces; ScaleCaptions replaces the image by a larger, shifted one and so must come after
 * them.
 */
#include "print/clip_wave.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "mainwindow/core/settings.h"
#include "mainwindow/core/trace_display.h"
#include "mainwindow/core/window_picture.h"
#include "model/rounding.h"
#include "model/workspace.h"
#include "platform/widgets/colors.h"
#include "print/core/picture_rules.h"
#include "ui/vertical_font.h"
#include "view/core/markers.h"
#include "view/wave_roles.h"

namespace print {

using model::Workspace;
using view::Picture;

namespace {

QColor Bgr(std::uint32_t c) { return platform::ColorFromBgr(c); }

void PaintLine(Picture& p, QPointF a, QPointF b, const QColor& c, Qt::PenStyle style) {
    // Each line opens its own painter, so no other painter may be active on the image during the
    // call: Qt allows one at a time on a paint device.
    QPainter dc(&p.Image);
    QPen pen(c, 1, style);
    pen.setCosmetic(true);
    dc.setPen(pen);
    dc.drawLine(a, b);
}

std::int16_t MeasMode(const Workspace& ws) {
    const int n = ws.SelState.MeasStateNo;
    // A step number outside the list counts as mode 0 instead of reading past its end.
    return n >= 0 && n < static_cast<int>(ws.MeasState.size()) ? ws.MeasState[static_cast<std::size_t>(n)].Mode
                                                               : std::int16_t{0};
}

struct Composer {
    PictureContext& ctx;
    const view::TraceGeometry& v;
    Picture& p;
    const WavePictureRules& rules;
    view::WaveGeometry geometry;
    // The window's line controls over the waveform.
    mainwindow::WaveLines lines{};

    Workspace& ws() { return ctx.Ws; }

    std::int16_t Locate(std::int32_t position, std::int32_t& x, std::int32_t& y) {
        return view::PosToWavePoint(ws(), v.ScaleState(), geometry, position, x, y);
    }

    QColor LineColour(std::uint32_t colour) const { return rules.Colour ? Bgr(colour) : QColor(Qt::black); }

    // A line control's line as the screen shows it, when the control is shown
    // (or always, with `evenHidden`).
    void CopyLine(const mainwindow::LineControlState& s, Qt::PenStyle style, bool evenHidden = false) {
        if (!s.Visible && !evenHidden) return;
        PaintLine(p, s.Line.p1(), s.Line.p2(), LineColour(s.Colour), style);
    }

    void MarkerLines() {
        const mainwindow::LineControlState& line0 = lines.MarkerLines[0];
        if (ws().SelState.DispMode[1] == 1) {
            for (int i = 0; i < 4; ++i) CopyLine(lines.MarkerLines[static_cast<std::size_t>(i)], Qt::SolidLine);
            return;
        }
        const std::int16_t mode = MeasMode(ws());
        if (mode == model::StepEventTable || mode == model::StepMixTable) {
            const model::TraceRecord& r = ws().CurWaveRec();
            const view::EventOrderState& ev = v.Events();
            // Bounded at both ends, so a negative count draws nothing and a large one reads at
            // most kMaxEvents rows.
            const int shown = std::clamp<int>(ev.EventDispRange[1], 0, model::kMaxEvents);
            const bool allLines = ctx.Settings.CursorMode == 1;
            for (int row = 0; row < shown; ++row) {
                const int e = ev.EventDispOrder[static_cast<std::size_t>(row)];
                if (e < 0 || e >= model::kMaxEvents) continue;
                std::int32_t x = 0, y = 0;
                if (Locate(r.Events[e].Position[0], x, y) != view::WavePointInside) continue;
                // CurEvent counts from 1: with CurEvent 3 the entry e 2 is the current event. Its
                // line is taken from the control even when that is hidden, provided the event's
                // position lies inside the picture. Other events get a line from the bottom edge
                // to their waveform point, and only with CursorMode 1.
                if (e == r.CurEvent - 1)
                    CopyLine(line0, Qt::SolidLine, true);
                else if (allLines)
                    PaintLine(p, QPointF(x, p.Height()), QPointF(x, y), LineColour(ws().Colors.MarkerLineColor[1]),
                              Qt::SolidLine);
            }
        } else if (mode == model::StepHorizontalOffset) {
            CopyLine(lines.ZeroLine, Qt::DashLine);
        } else {
            for (const mainwindow::LineControlState& line : lines.MarkerLines) CopyLine(line, Qt::SolidLine);
        }
    }

    void ZeroLine() {
        const std::int32_t zero = ws().CurWaveRec().ZeroOffset;
        // In the horizontal offset mode the zero line is left to MarkerLines, which copies the
        // window's own control; an offset of 0 gets no line.
        if (MeasMode(ws()) == model::StepHorizontalOffset || zero == 0) return;
        std::int32_t x = 0, y = 0;
        if (Locate(zero, x, y) != view::WavePointInside) return;
        PaintLine(p, QPointF(x, 0), QPointF(x, p.Height()), LineColour(ws().Colors.ZeroLineColor), Qt::DashLine);
    }

    // The picture moved right by Q into a canvas Q wider and 2Q + 1 higher,
    // white margins left and below, and the five captions in black.
    void ScaleCaptions() {
        const QFont font = ClipCanvas::Font(ctx.Look);
        const int w = p.Width(), h = p.Height();
        const int q = QFontMetrics(font, &p.Image).height();
        QImage grown(w + q, h + 2 * q + 1, QImage::Format_RGB32);
        grown.fill(p.BackColor);
        QPainter dc(&grown);
        // Drawn from the old picture, so the overlapping move is a plain copy.
        dc.drawImage(q, 0, p.Image);
        // A QRect made from two points includes both corners: with w 100, h 50 and q 10 the image
        // is 110 x 71, this margin covers rows 50 to 70 and the left one columns 0 to 9.
        dc.fillRect(QRect(QPoint(0, h), QPoint(w + q - 1, h + 2 * q)), Qt::white);
        dc.fillRect(QRect(QPoint(0, 0), QPoint(q - 1, h - 1)), Qt::white);
        dc.setRenderHint(QPainter::TextAntialiasing, false);
        dc.setFont(font);
        dc.setPen(Qt::black);
        const QFontMetrics fm = dc.fontMetrics();
        // Qualified because the member function of the same name hides the free one.
        const ScaleCaptionTexts t = print::ScaleCaptions(ws(), v.ScaleState().DispLeft, v.ScaleState().DispRight);
        auto text = [&](double x, double y, const QString& s) { dc.drawText(QPointF(x, y + fm.ascent()), s); };
        ui::DrawVerticalText(dc, ui::CreateVerticalFont(dc), QPointF(0, fm.horizontalAdvance(t.Vertical)), t.Vertical);
        text(w + q - fm.horizontalAdvance(t.Horizontal), h + q + 1, t.Horizontal);
        text(q, h, t.Left);
        text(w / 2.0 + q - fm.horizontalAdvance(t.Middle) / 2.0, h, t.Middle);
        text(w + q - fm.horizontalAdvance(t.Right), h, t.Right);
        dc.end();
        p.Image = grown;
    }
};

}  // namespace

void ClipWave(PictureContext& ctx, ClipCanvas& canvas) {
    view::CopyCanvas& copy = ctx.Copy;
    const WavePictureRules rules = WavePictureRulesFor(canvas.Tag, ctx.Settings.IniData);

    // The canvas takes the size of the back buffer and the background of
    // the settings.
    Picture& p = copy.CopyPicture();
    // Must run before the Composer is made, whose geometry takes the picture's width and height as
    // the traces have set them.
    copy.DrawTraces(Bgr(rules.Background), rules.Colour);

    const QRect hbar = ctx.Picture.Graph().HBar;
    // When the HBar rectangle is null, the picture's own width is used as the third geometry
    // value.
    Composer c{ctx, copy.Geometry(), p, rules, {p.Width(), p.Height(), hbar.isNull() ? p.Width() : hbar.width()}};
    if (rules.EventSymbols) copy.DrawEventSymbols(rules.Colour, [&ctx] { ctx.Display.DrawOverlayOnCopy(); });
    // The line controls as the refresh left them.
    c.lines = ctx.Picture.Lines();
    if (rules.MarkerLines) c.MarkerLines();
    c.ZeroLine();
    if (rules.Captions) c.ScaleCaptions();
    if (rules.ToClipboard) {
        SetClipboardPicture(p);
        p.Cls();
    }
}

}  // namespace print
