/*
 * Gives callers whole operations on the waveform view, so they need not handle its pictures,
 * drawing target and scales themselves. Copy drawing, view moves and line queries call Settle
 * first to work on a view that is up to date, while the methods that take part in the redraw leave
 * it out. For a copy, DrawTraces builds the picture and DrawEventSymbols then adds the glyphs;
 * both put the shared drawing state back when they end.
 */
#include "view/wave_roles.h"

#include <QFont>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "model/workspace.h"
#include "platform/widgets/colors.h"
#include "view/core/markers.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "view/wave_overlay.h"

namespace view {

namespace {

// Puts the drawing target, the event-mark colour and the nesting of the
// waveform's pixel scale (which clearing the grid resets) back on every way
// out.
class KeptDrawingState {
public:
    // Construct it after Settle, so that the state the redraw leaves is the one put back.
    KeptDrawingState(model::Workspace& ws, WaveView& v)
        : ws_(ws),
          v_(v),
          target_(v.WaveTargetPic),
          eventMark_(ws.Colors.EventMarkColor),
          scaleDepth_(v.WaveScaleDepth) {}
    ~KeptDrawingState() {
        v_.WaveTargetPic = target_;
        ws_.Colors.EventMarkColor = eventMark_;
        v_.WaveScaleDepth = scaleDepth_;
    }
    KeptDrawingState(const KeptDrawingState&) = delete;
    KeptDrawingState& operator=(const KeptDrawingState&) = delete;

private:
    model::Workspace& ws_;
    WaveView& v_;
    Picture* target_;
    std::uint32_t eventMark_;
    std::int16_t scaleDepth_;
};

}  // namespace

WaveRoles::WaveRoles(model::Workspace& ws, WaveView& v, const TraceGeometry& geometry, std::function<void()> moved,
                     std::function<void()> settle, std::function<void()> copyOverlay, WaveSurfaces surfaces)
    : ws_(ws),
      v_(v),
      geometry_(geometry),
      moved_(std::move(moved)),
      settle_(std::move(settle)),
      copyOverlay_(std::move(copyOverlay)),
      surfaces_(surfaces) {}

// The grid and traces in the 501 x 201 user scale; the picture is then
// addressed in pixels again.
void WaveRoles::DrawTraces(const QColor& back, bool colour) {
    Settle();
    KeptDrawingState keep(ws_, v_);
    Picture& p = v_.ClipPic();
    v_.WaveTargetPic = &p;
    // A new QImage has undefined pixels, so ClearGraph must run before the traces are drawn.
    // Taking the size of Wave2 keeps glyph positions the same on both pictures.
    p.Image = QImage(v_.Wave2.Size(), QImage::Format_RGB32);
    p.BackColor = back;
    ClearGraph(ws_, v_, TargetCopyBlack);
    // The colour choice reaches only the traces; the grid is drawn with TargetCopyBlack either
    // way.
    DrawWaveAll(ws_, v_, colour ? TargetCopyColour : TargetCopyBlack);
    p.UserScale = QSizeF();
}

void WaveRoles::DrawEventSymbols(bool colour, const std::function<void()>& overlay) {
    Settle();
    KeptDrawingState keep(ws_, v_);
    // 0 is black. The change is made in the shared workspace, and keep restores the user's colour
    // even if the overlay callback throws.
    if (!colour) ws_.Colors.EventMarkColor = 0;
    v_.WaveTargetPic = &v_.ClipPic();
    // The fibre-end view draws its own symbols and ignores the callback; an empty callback draws
    // nothing.
    if (ws_.SelState.DispMode[1] == 1)
        FiberEndSymbols();
    else if (overlay)
        overlay();
}

// The caller owns the result, and the fibres count as fixed for as long as it lives.
std::unique_ptr<FixedFibers> WaveRoles::FixFibers() { return std::make_unique<FixedFibers>(v_); }

// Marks the first marker of the displayed slots among 0 to 3, with a star for the selected slot
// and a bold X for the others. Markers outside the view are skipped.
void WaveRoles::FiberEndSymbols() {
    const WaveGeometry g{v_.Wave2.Width(), v_.Wave2.Height(), v_.Wave2.Width()};
    for (int slot = 0; slot < 4; ++slot) {
        if (ws_.WaveRec(slot).DispOn != 1) continue;
        std::int32_t x = 0, y = 0;
        if (PosToWavePointOf(ws_, v_.Scales.ScaleState, g, ws_.WaveRec(slot).Markers[0], x, y, slot) != WavePointInside)
            continue;
        if (slot == ws_.SelState.CurWave[0])
            DrawStarMark(ws_, v_, x, y);
        else
            DrawEventMark(ws_, v_, x, y);
    }
}

void WaveRoles::DrawOverview() {
    Settle();
    DrawFullWave(ws_, v_);
}

void WaveRoles::DrawDifference(std::int32_t top, std::int32_t span) {
    Settle();
    DrawDiffWave(ws_, v_, top, span);
}

bool WaveRoles::MoveView(const std::function<bool(ViewScales&)>& change) {
    Settle();
    // Settling first lets the change start from current scales. It must return true only if it
    // altered them, since that alone triggers the moved callback; an empty change would throw.
    const bool moved = change(v_.Scales);
    if (moved && moved_) moved_();
    return moved;
}

// The fibre-end view's routines run without the redraw first: the view's
// overlay refresh asks for the marks from within that redraw, and the trace
// layer's drawing runs the redraw of the scale display itself.
void WaveRoles::ShowFullView() {
    FullView(ws_, v_.Scales);
    DrawWave(ws_, v_);
}

void WaveRoles::RedrawTraceLayer() { DrawWave(ws_, v_); }

void WaveRoles::DrawFiberEndMarks(const std::function<FiberEndDrawing(const FiberEndRoom&)>& plan) {
    if (!surfaces_.StripPic) return;
    v_.WaveTargetPic = &v_.Wave;
    // Removes the marks of the last drawing, so it must come before the glyphs.
    CopyBackBuffer(v_);
    Picture& strip = *surfaces_.StripPic;
    PrepareControlPicture(strip, surfaces_.Strip);

    FiberEndRoom room;
    const QSize wave = surfaces_.Wave ? surfaces_.Wave->size() : v_.Wave.Size();
    room.Wave = {wave.width(), wave.height(), wave.width()};
    // The strip has to be sized before this, because the plan places its numbers by this width.
    room.StripWidth = strip.Width();
    const FiberEndDrawing marks = plan(room);

    for (const FiberEndDrawing::Line& l : marks.Lines) {
        // An index without a marker line is skipped, not treated as an error.
        if (l.Index < 0 || l.Index >= static_cast<int>(surfaces_.MarkerLine.size())) continue;
        const auto i = static_cast<std::size_t>(l.Index);
        QWidget* line = surfaces_.MarkerLine[i];
        if (l.Placed && line) {
            // With a waveform 200 high and Top = 30 the line is 171 pixels long, both ends
            // included.
            line->setGeometry(l.X, l.Top, 1, std::max(0, room.Wave.WaveHeight - l.Top + 1));
            QPalette pal = line->palette();
            pal.setColor(QPalette::Window, platform::ColorFromBgr(l.Colour));
            line->setPalette(pal);
            line->setAutoFillBackground(true);
        }
        // Recorded even without a control. A line that is not Placed keeps its geometry and
        // changes only its visibility.
        v_.MarkerLineVisible[i] = l.Shown;
        if (line) line->setVisible(l.Shown);
    }
    for (const FiberEndDrawing::Glyph& g : marks.Glyphs) {
        if (g.Star)
            DrawStarMark(ws_, v_, g.X, g.Y);
        else
            DrawEventMark(ws_, v_, g.X, g.Y);
    }
    const QFont font = surfaces_.Strip ? surfaces_.Strip->font() : QFont();
    for (const FiberEndDrawing::Number& n : marks.Numbers) {
        strip.ForeColor = platform::ColorFromBgr(n.Colour);
        PrintAt(strip, font, n.X, 0, n.Text);
    }
    if (surfaces_.Wave) surfaces_.Wave->update();
    if (surfaces_.Strip) surfaces_.Strip->update();
}

const Picture* WaveRoles::BarPicture(Bar bar) const {
    switch (bar) {
    case Bar::Distance: return surfaces_.HBarPic;
    case Bar::Level: return surfaces_.VBarPic;
    case Bar::Strip: return surfaces_.StripPic;
    }
    return nullptr;
}

WaveLineState WaveRoles::LineState(const QWidget* line, std::uint32_t colour) const {
    WaveLineState s;
    if (!line) return s;
    // isHidden() tells only whether the line itself was hidden; isVisible() would also be false
    // while its window is not shown.
    s.Visible = !line->isHidden();
    s.Geometry = line->geometry();
    s.Colour = colour;
    return s;
}

// The marker lines are filled with their palette's window colour.
WaveLineState WaveRoles::MarkerLine(int i) const {
    Settle();
    // at() throws for an index outside the array, including a negative one, which becomes a huge
    // unsigned value.
    const QWidget* line = surfaces_.MarkerLine.at(static_cast<std::size_t>(i));
    return LineState(line, line ? platform::BgrFromColor(line->palette().color(QPalette::Window)) : 0);
}

// The zero line is drawn dashed in the zero-line colour by a style sheet.
WaveLineState WaveRoles::ZeroLine() const {
    Settle();
    return LineState(surfaces_.ZeroLine, ws_.Colors.ZeroLineColor);
}

}  // namespace view
