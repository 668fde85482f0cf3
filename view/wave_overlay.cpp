/*
 * Paints what depends on the cursor and the measurement state over the finished traces, so a
 * marker can move without the traces being drawn again. RefreshWave drives a refresh: it points
 * WaveTargetPic at a picture, brings back the bare traces from the back buffer for the visible
 * one, and picks the drawing routines by measurement state. These turn record positions into
 * pixels through Locate and put glyphs into WaveTargetPic, while marker lines, strip and bars have
 * controls of their own. PushWaveScale and PopWaveScale must stay paired, since their depth
 * counter lives in the shared WaveView.
 */
#include "view/wave_overlay.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "model/rounding.h"
#include "model/workspace.h"
#include "view/core/marker_glyphs.h"
#include "view/wave_draw.h"
#include "platform/conversions.h"
#include "platform/widgets/colors.h"

namespace view {

using model::TraceRecord;
using model::Workspace;

namespace {

// Colours are held as 0xBBGGRR, so the high byte is blue; red would be 0x0000FF.
constexpr std::uint32_t kBarFillColor = 0xFF0000;  // the bars' solid fill (blue)
// Dark grey for the strip's event numbers; the current event is printed over it in PosMarkerColor.
constexpr std::uint32_t kEventNumberColor = 0x404040;

std::int32_t Nearest(double x) { return model::RoundToInt32(x); }

QColor Bgr(std::uint32_t c) { return platform::ColorFromBgr(c); }

// Mode of the selected measurement state, or 0 when the state number lies outside the list, so
// callers need no bounds check.
std::int16_t MeasMode(const Workspace& ws) {
    const int n = ws.SelState.MeasStateNo;
    return n >= 0 && n < static_cast<int>(ws.MeasState.size()) ? ws.MeasState[static_cast<std::size_t>(n)].Mode
                                                               : std::int16_t{0};
}

// Event Table, Mix Event Table, and Horizontal Offset entered from the
// event table show event symbols; the other states show markers.
bool EventTableState(const Workspace& ws) {
    // In the offset state PrevMeasMode decides: 0 shows event symbols, another value shows
    // markers.
    const std::int16_t mode = MeasMode(ws);
    return mode == model::StepEventTable || mode == model::StepMixTable ||
           (mode == model::StepHorizontalOffset && ws.PrevMeasMode == 0);
}

// Sets the pixels directly instead of using a painter, so a glyph has one exact colour and no
// smoothing. Pixels that fall off the picture are dropped singly, so a glyph at the border is cut,
// not shifted.
void PutGlyph(Picture& p, GlyphShape shape, int x, int y, const QColor& c) {
    if (p.Image.isNull()) return;
    const QRgb rgb = c.rgb();
    const double r = p.PixelRatio();
    if (r == 1.0) {
        for (const GlyphPixel& g : GlyphPixels(shape)) {
            const int px = x + g.dx, py = y + g.dy;
            if (p.Image.valid(px, py)) p.Image.setPixel(px, py, rgb);
        }
        return;
    }
    // The shape at the screen's pixels, centred where the window pixel's
    // centre lies on the screen.
    const DeviceGlyphGrid grid = DeviceGlyphGridFor(r);
    // (x + 0.5) * r is the centre of window pixel x on the screen. With r = 1.5, x = 10 and a grid
    // of 9 this is 15.75 - 4.5 = 11.25, so the glyph starts at screen column 11.
    const int left = static_cast<int>(std::lround((x + 0.5) * r - grid.Size / 2.0));
    const int top = static_cast<int>(std::lround((y + 0.5) * r - grid.Size / 2.0));
    for (int j = 0; j < grid.Size; ++j) {
        for (int i = 0; i < grid.Size; ++i) {
            if (DeviceGlyphCovers(shape, grid, i, j) && p.Image.valid(left + i, top + j))
                p.Image.setPixel(left + i, top + j, rgb);
        }
    }
}

void PaintLine(Picture& p, QPointF a, QPointF b, const QColor& c, Qt::PenStyle style = Qt::SolidLine) {
    if (p.Image.isNull()) return;
    QPainter dc(&p.Image);
    QPen pen(c, 1, style);
    // A cosmetic pen keeps its width whatever transformation the painter has.
    pen.setCosmetic(true);
    dc.setPen(pen);
    dc.drawLine(a, b);
}

// A box from (x0, y0) to (x1, y1) outlined in the fore colour and filled with
// the bars' fill colour.
void PaintBox(Picture& p, double x0, double y0, double x1, double y1, const QColor& fore) {
    if (p.Image.isNull()) return;
    if (p.PixelRatio() != 1.0) {
        // On the window pixels the corners fall in, as at the window's own
        // pixels, so its edges lie on the first screen pixel of each.
        x0 = std::floor(x0);
        y0 = std::floor(y0);
        x1 = std::floor(x1);
        y1 = std::floor(y1);
    }
    QPainter dc(&p.Image);
    QPen pen(fore, 1);
    pen.setCosmetic(true);
    dc.setPen(pen);
    dc.setBrush(Bgr(kBarFillColor));
    // The corners may come in either order, so they are sorted here. The outline also covers the
    // far edge of the rectangle, hence the - 1: a box from 0 to 500 has its right line at 499, the
    // last column of a picture 500 wide.
    dc.drawRect(
        QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)), QPointF(std::max(x0, x1) - 1, std::max(y0, y1) - 1)));
}

// Controls may be nullptr, so visibility changes and repaints go through these two helpers.
void SetVisible(QWidget* w, bool on) {
    if (w) w->setVisible(on);
}

// update() only queues a paint event, so several calls within one refresh are merged into one
// painting.
void Repaint(QWidget* w) {
    if (w) w->update();
}

// A line control from (x, y1) to (x, y2) in a colour.
void PlaceLine(QWidget* line, int x, int y1, int y2, std::uint32_t colour) {
    if (!line) return;
    // Both ends count: y1 = 0 and y2 = 200 give a height of 201. An end above the start gives 0
    // instead of a negative height.
    line->setGeometry(x, y1, 1, std::max(0, y2 - y1 + 1));
    QPalette pal = line->palette();
    // WaveRoles::MarkerLine reads the line's colour back from this palette role, so both places
    // must use the same one.
    pal.setColor(QPalette::Window, Bgr(colour));
    line->setPalette(pal);
}

// Keeps the flag in the view equal to the control's state, so the visibility is known even without
// a control. i must be 0 to 5.
void ShowMarkerLine(OverlayEnv& env, int i, bool on) {
    env.View.MarkerLineVisible[static_cast<std::size_t>(i)] = on;
    SetVisible(env.Controls.MarkerLine[static_cast<std::size_t>(i)], on);
}

// The control's size comes first because the lines are placed in its pixels; the picture stands in
// when there is no control.
QSize WaveSize(const OverlayEnv& env) { return env.Controls.Wave ? env.Controls.Wave->size() : env.View.Wave.Size(); }

// Converts a record position to waveform pixels at the current scales. The result tells whether
// the position lies inside the view or beyond its left or right end.
std::int16_t Locate(const OverlayEnv& env, std::int32_t position, std::int32_t& x, std::int32_t& y) {
    return PosToWavePoint(env.Ws, env.View.Scales.ScaleState, OverlayGeometry(env), position, x, y);
}

QFont StripFont(const OverlayEnv& env) { return env.Controls.PosMarker ? env.Controls.PosMarker->font() : QFont(); }

// The number shown for event index e: the mix number of its row in the Mix
// Event Table state, else given by `plain`.
int ShownNumber(const OverlayEnv& env, int e, int plain) {
    if (MeasMode(env.Ws) != model::StepMixTable) return plain;
    const EventOrderState& ev = env.View.Events;
    // GetMixRow takes a one-based event number and gives a one-based row; a row outside MixNo
    // falls back to plain. With row 3, MixNo[2] = 7 and MixNoBase = 2 the number shown is 5.
    const int row = GetMixRow(env.Ws, ev, e + 1);
    if (row < 1 || row > static_cast<int>(ev.MixNo.size())) return plain;
    return ev.MixNo[static_cast<std::size_t>(row - 1)] - ev.MixNoBase;
}

// Guards an index taken from EventDispOrder or CurEvent before it is used on the event arrays.
bool ValidEvent(int e) { return e >= 0 && e < model::kMaxEvents; }

}  // namespace

void PrintAt(Picture& p, const QFont& font, int x, int y, const QString& text) {
    if (p.Image.isNull()) return;
    QPainter dc(&p.Image);
    // Crisp digits in exactly the fore colour, as on a plain device context.
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    dc.setFont(f);
    dc.setRenderHint(QPainter::TextAntialiasing, false);
    dc.setPen(p.ForeColor);
    // drawText expects the baseline, so the ascent is added to make y the top of the text.
    dc.drawText(x, y + dc.fontMetrics().ascent(), text);
}

void PrepareControlPicture(Picture& p, const QWidget* control) {
    // Without a control, or while the control has no size yet, the picture keeps the size it had.
    if (control && !control->size().isEmpty()) p.Resize(control->size(), control->devicePixelRatioF());
    // An empty user scale means pixels, which the bar and strip drawing relies on.
    p.UserScale = QSizeF();
    p.Cls();
}

OverlayState::OverlayState() {
    for (Picture* p : {&HBarPic, &VBarPic, &PosMarkerPic}) p->BackColor = Qt::white;
}

WaveGeometry OverlayGeometry(const OverlayEnv& env) {
    WaveGeometry g;
    const QSize wave = WaveSize(env);
    g.WaveWidth = wave.width();
    g.WaveHeight = wave.height();
    // The bar's width comes from its control, else from its last picture, else from the waveform,
    // so positions can be converted without a bar.
    if (env.Controls.HBar)
        g.HBarWidth = env.Controls.HBar->width();
    else if (!env.St.HBarPic.Image.isNull())
        g.HBarWidth = env.St.HBarPic.Width();
    else
        g.HBarWidth = g.WaveWidth;
    return g;
}

void PushWaveScale(OverlayEnv& env) {
    WaveView& v = env.View;
    // Only the outermost call saves the scale; a nested one would save the pixel scale over it. A
    // picture of 800 x 300 without a user scale is saved as {0, 0, 800, 300}.
    if (v.WaveScaleDepth == 0) {
        const QSizeF scale = v.Wave.UserScale.isEmpty() ? QSizeF(v.Wave.Size()) : v.Wave.UserScale;
        env.St.SavedWaveScale = {0, 0, Nearest(scale.width()), Nearest(scale.height())};
        v.Wave.UserScale = QSizeF();
    }
    ++v.WaveScaleDepth;
}

void PopWaveScale(OverlayEnv& env) {
    WaveView& v = env.View;
    // Inner calls only count down. At the outermost one a saved 501 x 201 on an 800 x 300 picture
    // becomes the user scale again, while a saved 800 x 300 becomes the empty scale. A call at
    // depth 0 changes nothing.
    if (v.WaveScaleDepth == 1) {
        const auto& s = env.St.SavedWaveScale;
        // Back to a user scale; one equal to the pixel size is the pixel scale.
        v.Wave.UserScale = QSizeF(s[2], s[3]) == QSizeF(v.Wave.Size()) ? QSizeF() : QSizeF(s[2], s[3]);
    }
    if (v.WaveScaleDepth > 0) --v.WaveScaleDepth;
}

// WaveTargetPic must already point at the picture wanted, as RefreshWave and the WaveRoles methods
// arrange.
void DrawEventMark(const Workspace& ws, WaveView& v, int x, int y) {
    PutGlyph(*v.WaveTargetPic, GlyphShape::BoldX, x, y, Bgr(ws.Colors.EventMarkColor));
}

void DrawStarMark(const Workspace& ws, WaveView& v, int x, int y) {
    PutGlyph(*v.WaveTargetPic, GlyphShape::Star, x, y, Bgr(ws.Colors.EventMarkColor));
}

void RefreshWave(OverlayEnv& env, std::int16_t target) {
    Workspace& ws = env.Ws;
    WaveView& v = env.View;
    // In this display mode the whole refresh is handed to the fibre-end view, which has its own
    // marks. Without Requests nothing is drawn.
    if (ws.SelState.DispMode[1] == 1) {
        if (env.Requests) env.Requests->DrawFiberEndMarkers();
        return;
    }
    if (target != 0) {
        // The copy picture is not refilled here, so its traces must be drawn beforehand; it also
        // gets no zero line.
        v.WaveTargetPic = &v.ClipPic();
    } else {
        v.WaveTargetPic = &v.Wave;
        // The copy wipes the previous overlay from Wave, so it has to come before anything is
        // painted there.
        CopyBackBuffer(v);
        DrawZeroLine(env);
    }

    const std::int16_t mode = MeasMode(ws);
    // Tested before the offset state, because that state counts as an event table state when it
    // was entered from the table; the other way round it would show markers.
    if (EventTableState(ws)) {
        DrawEventSymbols(env);
    } else if (mode == model::StepHorizontalOffset) {
        DrawMarkerGlyphs(env);
    } else if (mode == model::StepMarker || mode == model::StepAutoZoom || mode == model::StepEditEvents) {
        DrawMarkerLines(env);
        DrawPosMarker(env);
    }
    Repaint(env.Controls.Wave);
    if (target != 0) return;

    DiffWaveRequest* request = env.DiffWave;
    // While a mouse button is held on the waveform, or the difference window holds its redraw, the
    // request is switched off and neither floating picture is refreshed, so a drag does not redraw
    // them at every step.
    if (env.MouseBusy != 0 || (request && request->DiffWaveHeld())) {
        if (request) request->SetDiffWaveRedraw(false);
        return;
    }
    if (request) request->SetDiffWaveRedraw(true);
    if (env.Requests) {
        env.Requests->FullWaveRefresh();
        env.Requests->DiffWaveRefresh();
    }
}

// Shows the zero line in one of two ways: as the movable control in the offset state, or painted
// dashed into Wave in the other states when the offset is not 0.
void DrawZeroLine(OverlayEnv& env) {
    Workspace& ws = env.Ws;
    const OverlayControls& c = env.Controls;
    const std::int32_t zero = ws.CurWaveRec().ZeroOffset;
    const bool offsetState = MeasMode(ws) == model::StepHorizontalOffset;
    PushWaveScale(env);
    std::int32_t x = 0, y = 0;
    if (Locate(env, zero, x, y) != WavePointInside) {
        SetVisible(c.ZeroLine, false);
    } else {
        const int h = WaveSize(env).height();
        if (c.ZeroLine) {
            c.ZeroLine->setGeometry(x, 0, 1, h + 1);
            // The dashed line control.
            const QString style =
                QStringLiteral("border: none; border-left: 1px dashed %1;").arg(Bgr(ws.Colors.ZeroLineColor).name());
            // Setting a style sheet makes Qt style the widget anew, so it is done only when the
            // colour has changed.
            if (c.ZeroLine->styleSheet() != style) {
                c.ZeroLine->setStyleSheet(style);
                c.ZeroLine->setAutoFillBackground(false);
            }
        }
        SetVisible(c.ZeroLine, true);
        // The painted line takes the place of the control, which is hidden again so that the line
        // does not appear twice.
        if (!offsetState && zero != 0) {
            PaintLine(env.View.Wave, QPointF(x, 0), QPointF(x, h), Bgr(ws.Colors.ZeroLineColor), Qt::DashLine);
            SetVisible(c.ZeroLine, false);
        }
    }
    // The label starts shown and is hidden below in the offset state or at offset 0. In other
    // states with an offset it stays even if the line is outside the view.
    SetVisible(c.HoriOffLabel, true);
    if (offsetState) {
        // The zero line is the movable cursor of this state.
        env.St.Markers.CursorPos = zero;
        SetVisible(c.HoriOffLabel, false);
    } else if (zero == 0) {
        SetVisible(c.ZeroLine, false);
        SetVisible(c.HoriOffLabel, false);
    }
    PopWaveScale(env);
    DrawHBar(env, 0);
}

void DrawEventSymbols(OverlayEnv& env) {
    Workspace& ws = env.Ws;
    WaveView& v = env.View;
    EventOrderState& ev = v.Events;
    const TraceRecord& r = ws.CurWaveRec();
    const std::int16_t mode = MeasMode(ws);
    const bool lines = mode == model::StepEventTable || mode == model::StepMixTable;
    const int h = WaveSize(env).height();

    PushWaveScale(env);
    // An empty range, first above last, which widens to the lowest and highest event index drawn.
    // Events 3, 7 and 5 give 3 to 7; with none inside the view it stays 100 to -1.
    ev.ViewEventRange = {100, -1};
    // EventDispRange[1] serves as the number of entries in EventDispOrder and is limited before it
    // bounds the loop.
    const int shown = std::clamp<int>(ev.EventDispRange[1], 0, model::kMaxEvents);
    for (int i = 0; i < shown; ++i) {
        const int e = ev.EventDispOrder[static_cast<std::size_t>(i)];
        if (!ValidEvent(e)) continue;
        // CurEvent counts from 1 and e from 0, so CurEvent 4 matches e = 3.
        const bool current = r.CurEvent == e + 1;
        std::int32_t x = 0, y = 0;
        if (Locate(env, r.Events[e].Position[0], x, y) != WavePointInside) {
            // The current event's line disappears when the event is outside the view, but the
            // cursor still takes the event's position, or the zero offset when the record has no
            // events.
            if (current) {
                ShowMarkerLine(env, 0, false);
                env.St.Markers.CursorPos = r.EventCount > 0 && ValidEvent(r.CurEvent - 1)
                                               ? r.Events[r.CurEvent - 1].Position[0]
                                               : r.ZeroOffset;
            }
            continue;
        }
        if (lines) {
            if (current) {
                PlaceLine(env.Controls.MarkerLine[0], x, 0, h, ws.Colors.MarkerLineColor[0]);
                ShowMarkerLine(env, 0, true);
                env.St.Markers.CursorPos = r.Events[e].Position[0];
            } else if (env.CursorMode == 1) {
                // The other events' lines are painted from the bottom up to the trace; only the
                // current event has a line control, over the full height.
                PaintLine(v.Wave, QPointF(x, h), QPointF(x, y), Bgr(ws.Colors.MarkerLineColor[1]));
            }
        }
        v.WaveTargetPic->ForeColor = Bgr(ws.Colors.EventMarkColor);
        DrawEventMark(ws, v, x, y);
        ev.ViewEventRange[0] = std::min<std::int16_t>(ev.ViewEventRange[0], static_cast<std::int16_t>(e));
        ev.ViewEventRange[1] = std::max<std::int16_t>(ev.ViewEventRange[1], static_cast<std::int16_t>(e));
    }
    DrawPosMarker(env);
    PopWaveScale(env);
}

// Marks the markers inside the view and redraws the strip. The strip is cleared each time, so a
// second call in the same refresh does not print over the first.
void DrawMarkerGlyphs(OverlayEnv& env) {
    Workspace& ws = env.Ws;
    const TraceRecord& r = ws.CurWaveRec();
    const std::array<std::int32_t, 6> markers = MarkerPositions(r);
    PushWaveScale(env);
    for (int i = 0; i < MarkerListLength(r); ++i) {
        std::int32_t x = 0, y = 0;
        if (Locate(env, markers[static_cast<std::size_t>(i)], x, y) != WavePointInside) continue;
        env.View.WaveTargetPic->ForeColor = Bgr(ws.Colors.EventMarkColor);
        DrawEventMark(ws, env.View, x, y);
    }
    DrawPosMarker(env);
    PopWaveScale(env);
}

void DrawMarkerLines(OverlayEnv& env) {
    Workspace& ws = env.Ws;
    const TraceRecord& r = ws.CurWaveRec();
    const std::array<std::int32_t, 6> markers = MarkerPositions(r);
    const int last = MarkerListLength(r) - 1;
    const int cur = r.CurMarker;
    const int h = WaveSize(env).height();

    PushWaveScale(env);
    // Covers all six controls, so lines left from a longer marker list disappear; the loop below
    // then hides those outside the view.
    for (int i = 0; i < 6; ++i) ShowMarkerLine(env, i, i == cur || (env.CursorMode == 1 && i <= last));
    CheckMarkerRange(ws, env.View.Events);
    for (int i = 0; i <= last; ++i) {
        std::int32_t x = 0, y = 0;
        if (Locate(env, markers[static_cast<std::size_t>(i)], x, y) != WavePointInside) {
            ShowMarkerLine(env, i, false);
            continue;
        }
        // Starts one pixel below the trace point and runs to the bottom.
        PlaceLine(env.Controls.MarkerLine[static_cast<std::size_t>(i)], x, y + 1, h, ws.Colors.MarkerLineColor[1]);
    }
    // Must follow the loop, which has just placed this line in the other markers' colour; its x is
    // read back from the control. A selected marker outside the view keeps a hidden line, yet
    // CursorPos is still set.
    if (cur >= 0 && cur <= last) {
        // The selected marker's line spans the full height.
        if (QWidget* line = env.Controls.MarkerLine[static_cast<std::size_t>(cur)])
            PlaceLine(line, line->x(), 0, h, ws.Colors.MarkerLineColor[0]);
        env.St.Markers.CursorPos = markers[static_cast<std::size_t>(cur)];
    }
    PopWaveScale(env);
    DrawHBar(env, 0);
    DrawMarkerGlyphs(env);
}

void DrawPosMarker(OverlayEnv& env) {
    Workspace& ws = env.Ws;
    const TraceRecord& r = ws.CurWaveRec();
    const EventOrderState& ev = env.View.Events;
    Picture& strip = env.St.PosMarkerPic;
    PrepareControlPicture(strip, env.Controls.PosMarker);
    const int stripWidth = strip.Width();
    const QFont font = StripFont(env);

    if (!EventTableState(ws)) {
        const int waveLeft = env.Controls.Wave ? env.Controls.Wave->x() : 0;
        const int stripLeft = env.Controls.PosMarker ? env.Controls.PosMarker->x() : 0;
        for (int i = 0; i < MarkerListLength(r); ++i) {
            std::int32_t x = 0, y = 0;
            const std::int16_t at = Locate(env, r.Markers[i], x, y);
            // A marker beyond an end of the view is held at that end of the strip; on the right 16
            // pixels are left for its glyph and number.
            if (at == WavePointLeft) x = 0;
            if (at == WavePointRight) x = stripWidth - 16;
            // Wave and the strip may start at different places in the window: with Wave at 60, the
            // strip at 50 and x = 100 the glyph goes to 110.
            DrawPosMarkerGlyph(env, i, Nearest(static_cast<double>(waveLeft) + x - stripLeft), 7);
        }
    } else if (ev.EventDispRange[1] != 0) {
        // A one-digit number starts 4 pixels further right than a two-digit one: at x = 100, 7 is
        // printed at 104 and 12 at 100.
        auto numberLeft = [](int x, int n) { return n < 10 ? x + 4 : x; };
        if (env.CursorMode == 1) {
            strip.ForeColor = Bgr(kEventNumberColor);
            const int shown = std::clamp<int>(ev.EventDispRange[1], 0, model::kMaxEvents);
            for (int i = 0; i < shown; ++i) {
                const int e = ev.EventDispOrder[static_cast<std::size_t>(i)];
                if (!ValidEvent(e)) continue;
                std::int32_t x = 0, y = 0;
                if (Locate(env, r.Events[e].Position[0], x, y) != WavePointInside) continue;
                // Outside the mix table events count from the first one displayed: e = 5 with
                // EventDispRange[0] = 3 shows 3.
                const int n = ShownNumber(env, e, e - ev.EventDispRange[0] + 1);
                PrintAt(strip, font, numberLeft(x, n), 0, QString::number(n));
            }
        }
        const int cur = r.CurEvent - 1;
        // Printed last so that it covers its grey number. Unlike the others it stays on the strip
        // when outside the view: at the right end of a strip 500 wide it starts at 492 with one
        // digit and at 484 with two.
        if (r.CurEvent >= 1 && ValidEvent(cur)) {
            const int n = ShownNumber(env, cur, ev.EventDispNo[static_cast<std::size_t>(cur)]);
            std::int32_t x = 0, y = 0;
            const std::int16_t at = Locate(env, r.Events[cur].Position[0], x, y);
            int left = numberLeft(x, n);
            if (at == WavePointLeft) left = 0;
            if (at == WavePointRight) left = stripWidth - (n < 10 ? 8 : 16);
            strip.ForeColor = Bgr(ws.Colors.PosMarkerColor);
            PrintAt(strip, font, left, 0, QString::number(n));
        }
    }
    Repaint(env.Controls.PosMarker);
}

void DrawPosMarkerGlyph(OverlayEnv& env, int marker, int x, int y) {
    Picture& strip = env.St.PosMarkerPic;
    const QColor colour = Bgr(env.Ws.Colors.PosMarkerColor);
    strip.ForeColor = colour;
    if (marker == 0) {
        PutGlyph(strip, GlyphShape::Star, x, y, colour);
    } else if (marker == 5) {
        PutGlyph(strip, GlyphShape::Triangle, x, y, colour);
    } else if (IsLossMarkerMode(env.Ws.CurWaveRec())) {
        PutGlyph(strip, GlyphShape::BoldX, x, y, colour);
    } else {
        // The X moves 4 pixels left to make room for the marker's number; in loss marker mode
        // there is no number and the X stays centred.
        PutGlyph(strip, GlyphShape::BoldX, x - 4, y, colour);
        PrintAt(strip, StripFont(env), x, 1, QString::number(marker));
    }
}

void DrawHBar(OverlayEnv& env, int flag) {
    Workspace& ws = env.Ws;
    const ScaleStateBlock& s = env.View.Scales.ScaleState;
    const TraceRecord& r = ws.CurWaveRec();
    Picture& bar = env.St.HBarPic;
    PrepareControlPicture(bar, env.Controls.HBar);
    // The picture is already cleared here, so a hidden bar keeps no box from earlier traces.
    if (ws.SelState.WaveCount == 0) {
        SetVisible(env.Controls.HBar, false);
        return;
    }
    SetVisible(env.Controls.HBar, true);
    const double w = bar.Width(), h = bar.Height();
    auto tick = [&](int x, std::uint32_t colour) { PaintLine(bar, QPointF(x, 0), QPointF(x, h), Bgr(colour)); };
    const double yTrack = std::floor((h - 1) / 2);
    PaintLine(bar, QPointF(0, yTrack), QPointF(w, yTrack), Bgr(ws.Colors.BarColor));

    // The bar's designed 500 pixels, scaled like the form.
    auto px = [&](double p) {
        // A full scale of 0 gives 0 instead of a division by zero. With kTwipsPerPixel at 15 and
        // SizeFactorX at 1, half of DistFullScale lands at 250.
        return s.DistFullScale != 0 ? p / s.DistFullScale * 500.0 * env.SizeFactorX * 15.0 / platform::kTwipsPerPixel
                                    : 0.0;
    };
    if (flag != 1) {
        // The box is cut to the picture, whereas the drag control below keeps its true left edge
        // and only has its width limited.
        const std::int32_t x0 = std::max(Nearest(px(s.DispLeft)), 0);
        const std::int32_t x1 = std::min(Nearest(px(s.DispRight)), static_cast<std::int32_t>(w));
        PaintBox(bar, x0, 0, x1, h, Qt::black);
    }
    if (QWidget* move = env.Controls.HBarMove) {
        const int width = std::min(Nearest(px(static_cast<double>(s.DispRight) - s.DispLeft)),
                                   env.Controls.HBar ? env.Controls.HBar->width() : static_cast<int>(w));
        move->setGeometry(Nearest(px(s.DispLeft)), move->y(), std::max(width, 0), move->height());
    }

    std::int32_t x = 0, y = 0;
    const std::int32_t zero = r.ZeroOffset;
    if ((zero != 0 || MeasMode(ws) == model::StepHorizontalOffset) && r.StartPos <= zero && zero <= r.EndPos &&
        Locate(env, zero, x, y) != WavePointInside)
        tick(x, ws.Colors.ZeroLineColor);

    // In this combination of display modes the bar gets no event or marker ticks. The repaint is
    // requested here because the return skips the one at the end.
    if (ws.SelState.DispMode[0] == model::ModeNormal && ws.SelState.DispMode[1] != 0) {
        Repaint(env.Controls.HBar);
        return;
    }
    if (EventTableState(ws)) {
        const EventOrderState& ev = env.View.Events;
        const int shown = std::clamp<int>(ev.EventDispRange[1], 0, model::kMaxEvents);
        for (int i = 0; i < shown; ++i) {
            const int e = ev.EventDispOrder[static_cast<std::size_t>(i)];
            if (ValidEvent(e) && Locate(env, r.Events[e].Position[0], x, y) != WavePointInside)
                tick(x, ws.Colors.EventMarkColor);
        }
    } else {
        for (int i = 0; i < MarkerListLength(r); ++i)
            if (Locate(env, r.Markers[i], x, y) != WavePointInside) tick(x, ws.Colors.EventMarkColor);
    }
    Repaint(env.Controls.HBar);
}

void DrawVBar(OverlayEnv& env, int flag) {
    Workspace& ws = env.Ws;
    const ScaleStateBlock& s = env.View.Scales.ScaleState;
    Picture& bar = env.St.VBarPic;
    PrepareControlPicture(bar, env.Controls.VBarA);
    if (ws.SelState.WaveCount == 0) {
        SetVisible(env.Controls.VBarA, false);
        return;
    }
    SetVisible(env.Controls.VBarA, true);
    const double w = bar.Width(), h = bar.Height();
    // The level scale: LevelRange at the top, 0 dB at the bottom.
    const double range = s.LevelRange != 0 ? s.LevelRange : 65000.0;
    // Levels grow upwards and y downwards: with a range of 65000 and a bar 200 high, level 65000
    // gives 0, 16250 gives 150 and 0 gives 200. The fallback range keeps the division valid when
    // LevelRange is 0.
    auto yOf = [&](double level) { return (range - level) / range * h; };

    const double xTrack = std::floor((w - 1) / 2);
    PaintLine(bar, QPointF(xTrack, 0), QPointF(xTrack, h), Bgr(ws.Colors.BarColor));
    if (flag != 1) PaintBox(bar, 0, yOf(s.DispBottom), w, yOf(s.DispTop), Qt::black);
    if (QWidget* move = env.Controls.VBarMove) {
        const int top = Nearest(yOf(s.DispTop));
        // Rounded from the level difference, not from two rounded edges, so the drag control keeps
        // its height while the view moves up or down.
        const int height = Nearest((static_cast<double>(s.DispTop) - s.DispBottom) / range * h);
        move->setGeometry(move->x(), top, move->width(), std::max(height, 0));
    }
    Repaint(env.Controls.VBarA);
}

}  // namespace view
