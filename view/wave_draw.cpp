/*
 * Draws the traces into the pictures of a WaveView: the main waveform, the overview, the
 * difference trace and the copy for the clipboard. A main redraw clears the back buffer Wave2 to
 * its grid, draws the traces there and copies the result to Wave in one step. The routines pass
 * their state through the view: WaveTargetPic names the picture, its ForeColor is the pen, and
 * DrawLeft, DrawRight, DrawTop and DrawBottom are the window. These have to be set before a trace
 * is drawn, and they keep the values of the last drawing. The yellow fibre layer can be kept
 * between redraws while a FixedFibers object lives.
 */
#include "view/wave_draw.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/rounding.h"
#include "model/workspace.h"
#include "libs/tracedraw/tracedraw.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/wait_cursor.h"
#include "view/view_requests.h"

namespace view {

using model::TraceRecord;
using model::Workspace;

namespace {

constexpr std::uint32_t kYellow = 0xFFFF;  // the other traces of a dispersion view, the other fibres

using platform::WaitCursor;

// Screen drawing goes to the back buffer, not to Wave, which changes only through CopyBackBuffer.
// Any other target is drawn into ClipPic.
Picture& TargetPicture(WaveView& v, std::int16_t target) { return target == TargetScreen ? v.Wave2 : v.ClipPic(); }

// Sets the fore colour unless the target is the black-and-white copy.
void Colour(Picture& p, std::int16_t target, std::uint32_t bgr) {
    if (target != TargetCopyBlack) p.ForeColor = platform::ColorFromBgr(bgr);
}

const model::MeasStateEntry* MeasEntry(Workspace& ws, int i) {
    return i >= 0 && i < static_cast<int>(ws.MeasState.size()) ? &ws.MeasState[static_cast<std::size_t>(i)] : nullptr;
}

// An index outside MeasState counts as offset 0, so the window stays at the displayed levels.
std::int32_t MeasOffset(Workspace& ws, int i) {
    const model::MeasStateEntry* m = MeasEntry(ws, i);
    return m ? m->VOffset : 0;
}

using model::IsDisplaySlot;

// One call of the drawing library into a picture with its fore colour, `w`
// by `h` window pixels drawn in the picture's own pixels.
template <typename T>
void Library(Picture& p, const T* row, const model::SamplingTable& sampling, std::int32_t left, std::int32_t right,
             std::int32_t top, std::int32_t bottom, int w, int h, std::int16_t reversed, std::int16_t overview) {
    // A painter cannot be opened on a null image, so a picture without one is skipped.
    if (p.Image.isNull()) return;
    QPainter dc(&p.Image);
    QPen pen(p.ForeColor, 1);
    pen.setCosmetic(true);
    dc.setPen(pen);
    // The size is converted to the image's own pixels: at ratio 1.5 a width of 301 becomes
    // lround(451.5) = 452. The lower limit of 1 keeps a tiny picture from reaching the library
    // with a size of 0.
    if (const double r = p.PixelRatio(); r != 1.0) {
        UseDevicePixels(dc, p);
        w = std::max(1, static_cast<int>(std::lround(w * r)));
        h = std::max(1, static_cast<int>(std::lround(h * r)));
    }
    // The sample type picks the routine at compile time: two-byte samples (Data16) go to
    // DrawGraph2, the wider ones of the difference trace (Data32) to DrawGraph.
    if constexpr (sizeof(T) == 2)
        tracedraw::DrawGraph2(dc, row, &sampling, left, right, top, bottom, w, h, reversed, overview);
    else
        tracedraw::DrawGraph(dc, row, &sampling, left, right, top, bottom, w, h, reversed, overview);
}

// The lower level of the multi-fibre window: one display point below the
// bottom of the view.
std::int32_t FiberBottom(const ScaleStateBlock& s, std::int32_t top) {
    // Levels fall towards the bottom of the picture. With top 1000, LevelHeight 400 and LevelSnap
    // 2 the result is 1000 - 402 = 598.
    return top + model::RoundToInt32(-s.LevelHeight - s.LevelSnap);
}

// The fibre's own offset is added to both limits for this call only. DrawTop and DrawBottom stay
// as they are, so the offsets of successive fibres do not add up.
void DrawFiber(Workspace& ws, WaveView& v, int i) {
    const model::TraceSlot& f = ws.Fiber(i);
    Picture& p = *v.WaveTargetPic;
    Library(p, f.Data16.data(), f.Rec.Sampling, v.DrawLeft, v.DrawRight, v.DrawTop + f.Rec.VOffset,
            v.DrawBottom + f.Rec.VOffset, p.Width(), p.Height(), 0, 0);
}

// No offset is added here, because DrawWave100 has already put the offset of the current
// measurement into DrawTop and DrawBottom.
void DrawCurrentFiber(Workspace& ws, WaveView& v) {
    const model::TraceSlot& c = ws.Cur();
    Picture& p = *v.WaveTargetPic;
    Library(p, c.Data16.data(), c.Rec.Sampling, v.DrawLeft, v.DrawRight, v.DrawTop, v.DrawBottom, p.Width(), p.Height(),
            0, 0);
}

// The smaller of the two counts limits the loops over the fibres and the index check in
// DrawWave100Current.
int FiberCount(Workspace& ws) { return std::min<int>(ws.FiberNum, ws.FiberCount()); }

void ClearPicture(Workspace& ws, WaveView& v, std::int16_t target);

template <typename T>
void AddBytes(QByteArray& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), static_cast<qsizetype>(sizeof value));
}

// What the yellow layer of every fibre is drawn with, besides the samples
// themselves: the colour, the drawing window, and each fibre's samples
// buffer, level offset and sampling table.
QByteArray FiberLayerKey(Workspace& ws, const WaveView& v, const Picture& p) {
    // The samples enter the key as buffer address and size, not by content. A replaced buffer
    // changes the key, but samples rewritten in place do not, so they must stay unchanged while
    // FibersFixed is set.
    QByteArray key;
    AddBytes(key, p.ForeColor.rgba());
    for (const std::int32_t value : {v.DrawLeft, v.DrawRight, v.DrawTop, v.DrawBottom}) AddBytes(key, value);
    for (int i = 0; i < FiberCount(ws); ++i) {
        const model::TraceSlot& f = ws.Fiber(i);
        AddBytes(key, f.Data16.data());
        AddBytes(key, f.Data16.size());
        AddBytes(key, f.Rec.VOffset);
        const model::SamplingTable& s = f.Rec.Sampling;
        AddBytes(key, s.SegmentCount);
        // Only the segments in use are added. The clamp keeps the read inside the table: a
        // SegmentCount of -1 adds none, though the count itself is still part of the key.
        const int used = std::clamp<int>(s.SegmentCount, 0, model::kMaxSegments);
        key.append(reinterpret_cast<const char*>(s.Segments), static_cast<qsizetype>(used * sizeof s.Segments[0]));
    }
    return key;
}

void DrawFibers(Workspace& ws, WaveView& v) {
    for (int i = 0; i < FiberCount(ws); ++i) DrawFiber(ws, v, i);
}

}  // namespace

// Remembers the earlier state of the flag so that these objects can be nested.
FixedFibers::FixedFibers(WaveView& v) : v_(v), was_(v.FibersFixed) { v.FibersFixed = true; }

FixedFibers::~FixedFibers() {
    v_.FibersFixed = was_;
    // Only the outermost object drops the kept layers. An inner one found the flag already set and
    // leaves them for the drawing that follows it.
    if (!was_) v_.FiberLayers = {};
}

// Source mode replaces the pixels, alpha included, instead of blending them over the old picture.
// Nothing happens if either image is null.
void CopyBackBuffer(WaveView& v) {
    if (v.Wave.Image.isNull() || v.Wave2.Image.isNull()) return;
    QPainter dc(&v.Wave.Image);
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    dc.drawImage(0, 0, v.Wave2.Image);
}

void DrawWave(Workspace& ws, WaveView& v) {
    WaitCursor wait;
    ++v.TraceLayerDraws;
    v.Facts.Clear();
    // Without traces only the empty grid is shown, and the steps that depend on a current trace
    // are left out.
    if (ws.SelState.WaveCount == 0) {
        ClearGraph(ws, v, TargetScreen);
        if (v.Steps) v.Steps->ScaleDisplay();
        if (v.Steps) v.Steps->WaveRefresh();
        return;
    }
    // The back buffer reaches the visible picture once, with the traces.
    ClearPicture(ws, v, TargetScreen);
    v.NoWaveLabelVisible = false;
    DrawWaveAll(ws, v, TargetScreen);
    CopyBackBuffer(v);
    // WaveRefresh has to come after the copy, since Wave holds the old picture until then.
    if (v.Steps) v.Steps->WaveRefresh();
    if (ws.CurWaveRec().HasWaveData == 0) v.NoWaveLabelVisible = true;
    if (v.Steps) v.Steps->ScaleDisplay();
    v.LooseContactPicVisible = ws.CurWaveRec().PoorLaunch != 0;
    if (v.Steps) v.Steps->FullWaveDispReg();
}

// For the screen the empty grid becomes visible at once. DrawWave calls ClearPicture instead, so
// that no bare grid appears before the traces.
void ClearGraph(Workspace& ws, WaveView& v, std::int16_t target) {
    ClearPicture(ws, v, target);
    if (target == TargetScreen) CopyBackBuffer(v);
}

namespace {

// ClearGraph without the copy of the back buffer to the visible picture.
void ClearPicture(Workspace& ws, WaveView& v, std::int16_t target) {
    Picture& p = TargetPicture(v, target);
    v.WaveTargetPic = &p;
    p.UserScale = QSizeF(kDisplayPointsAcross, kDisplayPointsDown);
    p.ForeColor = target == TargetCopyBlack ? platform::ColorFromBgr(ws.Colors.GridColor) : QColor(Qt::black);
    p.Cls();
    v.WaveScaleDepth = 0;
    // Only a screen redraw resets the marker lines; making a copy leaves the markers on the screen
    // alone.
    if (target == TargetScreen) v.MarkerLineVisible.fill(false);

    if (!p.Image.isNull()) {
        // Every tenth unit along the five horizontal and eleven vertical
        // lines, each on a pixel of the picture's own.
        const QTransform t = UserScaleTransform(p) * QTransform::fromScale(p.PixelRatio(), p.PixelRatio());
        std::vector<QPoint> dots;
        // Five rows of 51 dots and eleven columns of 21 make 486 points. The 55 crossings are in
        // both sets and are simply drawn twice.
        dots.reserve(5 * 51 + 11 * 21);
        auto dot = [&](int x, int y) { dots.push_back(t.map(QPointF(x, y)).toPoint()); };
        for (int y = 0; y <= 200; y += 50)
            for (int x = 0; x <= 500; x += 10) dot(x, y);
        for (int x = 0; x <= 500; x += 50)
            for (int y = 0; y <= 200; y += 10) dot(x, y);
        QPainter dc(&p.Image);
        UseDevicePixels(dc, p);
        QPen pen(p.ForeColor, 1);
        pen.setCosmetic(true);
        dc.setPen(pen);
        dc.drawPoints(dots.data(), static_cast<int>(dots.size()));
    }
}

}  // namespace

// Draws 16-bit samples into WaveTargetPic. The caller must have set that picture, its fore colour
// and the four window limits.
void DrawWaveOne(WaveView& v, const model::TraceSlot& trace, std::int16_t reversed, std::int16_t overview) {
    Picture& p = *v.WaveTargetPic;
    Library(p, trace.Data16.data(), trace.Rec.Sampling, v.DrawLeft, v.DrawRight, v.DrawTop, v.DrawBottom, p.Width(),
            p.Height(), reversed, overview);
}

void DrawWaveAll(Workspace& ws, WaveView& v, std::int16_t target) {
    Picture& p = TargetPicture(v, target);
    v.WaveTargetPic = &p;
    const model::SelStateBlock& sel = ws.SelState;
    const model::ColorTable& col = ws.Colors;
    if (sel.DispMode[0] == model::ModeMultiFiber && ws.FiberNum > 0) {
        DrawWave100(ws, v, target);
        return;
    }
    // Set once here, since Colour leaves the pen alone for this target; every trace of the copy
    // therefore comes out black.
    if (target == TargetCopyBlack) p.ForeColor = Qt::black;

    const ScaleStateBlock& s = v.Scales.ScaleState;
    v.DrawLeft = s.DispLeft;
    v.DrawRight = s.DispRight;
    auto levels = [&](std::int32_t offset) {
        v.DrawTop = s.DispTop + offset;
        v.DrawBottom = s.DispBottom + offset;
    };
    auto draw = [&](const model::TraceSlot& trace, std::uint32_t colour, std::int16_t reversed) {
        Colour(p, target, colour);
        DrawWaveOne(v, trace, reversed, 0);
    };

    if (sel.DispMode[0] == model::ModeNormal) {
        const int curSlot = sel.CurWave[0];
        const bool dispersion = sel.DispMode[1] != 0;
        // Higher slots first, so lower slot numbers end up on top.
        for (int i = model::kDisplaySlots - 1; i >= 0; --i) {
            // The current slot is left for last, and only entries whose Loaded is -1 are drawn.
            if (i == curSlot || ws.MeasState[static_cast<std::size_t>(i)].Loaded != -1) continue;
            const TraceRecord& r = ws.WaveRec(i);
            // A slot shows if its display is switched on. When DispMode[1] is 1, a slot with data
            // shows even if it is switched off.
            if (!(r.DispOn == 1 || (sel.DispMode[1] == 1 && r.HasWaveData == 1))) continue;
            levels(ws.MeasState[static_cast<std::size_t>(i)].VOffset);
            draw(ws.Wave(i), dispersion ? kYellow : col.WaveColor[static_cast<std::size_t>(i)], 0);
        }
        // The current trace last, on top, whatever its tab shows.
        if (IsDisplaySlot(curSlot) && IsDisplaySlot(sel.MeasStateNo) && ws.WaveRec(sel.MeasStateNo).HasWaveData == 1) {
            levels(MeasOffset(ws, sel.MeasStateNo));
            draw(ws.Wave(curSlot), dispersion ? col.WaveAColor : col.WaveColor[static_cast<std::size_t>(curSlot)], 0);
        }
        return;
    }

    if (sel.DispMode[0] != model::ModeBothEnds) return;  // multi-fibre mode without fibres
    levels(MeasOffset(ws, sel.MeasStateNo));
    const bool haveA = IsDisplaySlot(sel.WaveNoA), haveB = IsDisplaySlot(sel.WaveNoB);
    const std::int32_t bothEnd = ws.BothWaveRec().EndPos;
    // The second trace of "A + B" / "B + A", end for end over the window
    // mirrored onto its own positions while the view lies on the combined trace.
    auto mirrored = [&](int slot, std::uint32_t colour) {
        // With bothEnd 20000 and a ZeroOffset of 500, m is 20500, and a view of 4000 to 9000
        // becomes 11500 to 16500 on the second trace. Since this overwrites DrawLeft and
        // DrawRight, the unmirrored trace has to be drawn first.
        const std::int32_t m = bothEnd + ws.WaveRec(slot).ZeroOffset;
        if (ws.CurWaveRec().ViewStart < m) {
            v.DrawLeft = m - s.DispRight;
            v.DrawRight = m - s.DispLeft;
        }
        draw(ws.Wave(slot), colour, 1);
    };
    switch (sel.CurWave[1]) {
    case 0:
        if (!haveA) break;
        draw(ws.Wave(sel.WaveNoA), col.WaveAColor, 0);
        break;
    case 1:
        if (!haveB) break;
        draw(ws.Wave(sel.WaveNoB), col.WaveBColor, 0);
        break;
    case 2:
        if (!haveA || !haveB) break;
        draw(ws.Wave(sel.WaveNoA), col.WaveAColor, 0);
        mirrored(sel.WaveNoB, col.WaveBColor);
        break;
    case 3:
        if (!haveA || !haveB) break;
        draw(ws.Wave(sel.WaveNoB), col.WaveBColor, 0);
        mirrored(sel.WaveNoA, col.WaveAColor);
        break;
    case 4: draw(ws.Both(), col.WaveAColor, 0); break;
    default: break;
    }
}

void DrawWave100(Workspace& ws, WaveView& v, std::int16_t target) {
    Picture& p = TargetPicture(v, target);
    v.WaveTargetPic = &p;
    if (target == TargetCopyBlack) p.ForeColor = Qt::black;
    const ScaleStateBlock& s = v.Scales.ScaleState;
    v.DrawLeft = s.DispLeft;
    v.DrawRight = s.DispRight;
    Colour(p, target, kYellow);
    v.DrawTop = s.DispTop + MeasOffset(ws, ws.SelState.MeasStateNo);
    v.DrawBottom = FiberBottom(s, v.DrawTop);
    if (v.FibersFixed && !p.Image.isNull()) {
        // The screen has a layer of its own and the other targets share one. The pen colour in the
        // key tells a black copy from a coloured one.
        FiberLayer& layer = v.FiberLayers[target == TargetScreen ? 0 : 1];
        QByteArray key = FiberLayerKey(ws, v, p);
        // The kept result already contains what lay under the fibres, so it is valid only if the
        // picture is now the same as it was before that drawing. A changed grid makes the layer be
        // drawn again.
        if (key == layer.Key && p.Image == layer.Before) {
            p.Image = layer.After;
        } else {
            layer.Before = p.Image;
            DrawFibers(ws, v);
            layer.After = p.Image;
            layer.Key = std::move(key);
        }
    } else {
        DrawFibers(ws, v);
    }
    // The working copy of the current fibre over its own yellow copy.
    Colour(p, target, ws.Colors.WaveAColor);
    DrawCurrentFiber(ws, v);
}

// Moves the highlight without redrawing every fibre. On return the traces are in Wave2 only; Wave
// shows them after CopyBackBuffer.
void DrawWave100Current(Workspace& ws, WaveView& v, int k) {
    v.WaveTargetPic = &v.Wave2;
    const ScaleStateBlock& s = v.Scales.ScaleState;
    // The limits are those of the last drawing into any picture. After DrawFullWave, which leaves
    // DrawTop at 65000 and DrawBottom at 0, or after a scroll or zoom, the shortcut would mix two
    // windows, so everything is drawn again. An offset of 300 in DrawTop has the same effect.
    const bool sameWindow = v.DrawTop == s.DispTop && v.DrawLeft == s.DispLeft && v.DrawRight == s.DispRight &&
                            v.DrawBottom == FiberBottom(s, v.DrawTop);
    if (!sameWindow) {
        ClearGraph(ws, v, TargetScreen);
        DrawWave100(ws, v, TargetScreen);
        return;
    }
    v.Wave2.ForeColor = platform::ColorFromBgr(kYellow);
    // Fibre k goes back to yellow over its highlighted trace. An index out of range skips this,
    // and only the current fibre is drawn.
    if (k >= 0 && k < FiberCount(ws)) DrawFiber(ws, v, k);
    v.Wave2.ForeColor = platform::ColorFromBgr(ws.Colors.WaveAColor);
    DrawCurrentFiber(ws, v);
}

void DrawFullWave(Workspace& ws, WaveView& v) {
    const model::SelStateBlock& sel = ws.SelState;
    const model::ColorTable& col = ws.Colors;
    Picture& p = v.FullWave;
    v.WaveTargetPic = &p;
    p.UserScale = QSizeF();
    // The overview has fixed levels, independent of the vertical zoom of the main view.
    v.DrawTop = 65000;
    v.DrawBottom = 0;
    const int curSlot = sel.CurWave[0];
    p.ForeColor = platform::ColorFromBgr(IsDisplaySlot(curSlot) ? col.WaveColor[static_cast<std::size_t>(curSlot)] : 0);

    const bool bothEnds = sel.DispMode[0] == model::ModeBothEnds;
    if (bothEnds) {
        const int tab = sel.CurWave[1];
        // Only the tabs 2 and 3 combine two traces; -1 stands for no second trace.
        const int second = tab == 2 ? sel.WaveNoB : tab == 3 ? sel.WaveNoA : -1;
        if (IsDisplaySlot(second)) {
            const std::int32_t m = ws.BothWaveRec().EndPos + ws.WaveRec(second).ZeroOffset;
            if (ws.CurWaveRec().ViewStart < m) {
                // The full range is mirrored about m as in DrawWaveAll: with m 20500 and
                // DistFullScale 50000 the window runs from -29500 to 20500. This trace is drawn
                // first, so the main one lies on top.
                v.DrawRight = m;
                v.DrawLeft = m - v.Scales.ScaleState.DistFullScale;
                p.ForeColor = platform::ColorFromBgr(col.WaveColor[1]);
                DrawWaveOne(v, ws.Wave(second), 1, 1);
            }
        }
        p.ForeColor = platform::ColorFromBgr(col.WaveColor[0]);
    }

    // Set after the mirrored trace, which has changed both limits. A DistScaleTbl[0] of 5000 gives
    // a window from 0 to 50000.
    v.DrawLeft = 0;
    v.DrawRight = 10 * v.Scales.ScaleState.DistScaleTbl[0];
    if (bothEnds && sel.CurWave[1] == 4)
        DrawWaveOne(v, ws.Both(), 0, 1);
    else
        DrawWaveOne(v, ws.Cur(), 0, 1);
    p.UserScale = QSizeF(kDisplayPointsAcross, 651);
}

// The caller gives the levels, while the distance range follows the main view. The span is signed:
// top 1000 with span -400 gives a bottom of 600.
void DrawDiffWave(Workspace& ws, WaveView& v, std::int32_t top, std::int32_t span) {
    Picture& p = v.DiffWave;
    v.WaveTargetPic = &p;
    v.DrawTop = top;
    v.DrawBottom = top + span;
    v.DrawLeft = v.Scales.ScaleState.DispLeft;
    v.DrawRight = v.Scales.ScaleState.DispRight;
    p.ForeColor = platform::ColorFromBgr(ws.Colors.PicColor[1]);
    const model::TraceSlot& d = ws.Diff();
    Library(p, d.Data32.data(), d.Rec.Sampling, v.DrawLeft, v.DrawRight, v.DrawTop, v.DrawBottom, p.Width() - 2,
            p.Height(), 0, 0);
}

// The scale must change before DrawWave reads it, and the overlay refresh comes last because the
// redraw has replaced the picture and hidden the marker lines.
void HZoom(Workspace& ws, WaveView& v, int step) {
    HZoom(ws, v.Scales, v.Events, step);
    DrawWave(ws, v);
    if (v.Steps) v.Steps->OverlayRefresh(0);
}

// Keeps the same order as HZoom for the level scale.
void VZoom(Workspace& ws, WaveView& v, int step) {
    VZoom(ws, v.Scales, v.Events, step);
    DrawWave(ws, v);
    if (v.Steps) v.Steps->OverlayRefresh(0);
}

}  // namespace view
