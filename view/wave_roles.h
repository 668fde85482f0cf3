// What the subsystems that draw from the trace view may do with its
// pictures, beside the questions of TraceGeometry: the picture and print
// output composes on the view's copy picture, the floating windows draw the
// overview and difference pictures and move the view, the fibre-end view
// has its marks drawn over the view, and the window's pictures read the
// bars, the marker strip and the lines as shown. The trace view owns one
// WaveRoles over its own drawing state and hands out these roles; a test
// builds one over a bare WaveView.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "view/trace_geometry.h"
#include "view/wave_view.h"

class QWidget;

namespace model {
class Workspace;
}

namespace view {

class FixedFibers;

// The view's hidden copy picture, on which the clipboard, file and print
// pictures are composed. Each routine leaves the view's own drawing state
// (its drawing target and the nesting of its pixel scale) and the event-mark
// colour as it found them, also when a step fails.
class CopyCanvas {
public:
    virtual Picture& CopyPicture() = 0;
    // The scales, event order and markers the copy is drawn at.
    virtual const TraceGeometry& Geometry() const = 0;
    // The copy picture at the back buffer's size on `back`, with the grid and
    // every shown trace in its colour, or all black.
    virtual void DrawTraces(const QColor& back, bool colour) = 0;
    // The event symbols onto the copy picture, in the event-mark colour or
    // black: in the fibre-end mode each shown trace's fibre-end symbol (the
    // current trace's a star), otherwise what `overlay` draws (the window's
    // overlay refresh onto the copy picture).
    virtual void DrawEventSymbols(bool colour, const std::function<void()>& overlay) = 0;
    // The view's overlay of the measurement state onto the copy picture (the
    // window's overlay refresh for it); nothing over a test's bare view.
    virtual void DrawOverlay() = 0;
    // While the answer lives the fibres' samples stay as they are (a print
    // run over the multi-fibre set), and the view's multi-fibre drawing
    // reuses its layer of every fibre (FixedFibers).
    virtual std::unique_ptr<FixedFibers> FixFibers() = 0;

protected:
    ~CopyCanvas() = default;
};

// The floating windows beside the view (the overview and the difference
// window) and the shift dialog: the pictures they show, drawn at the view's
// scales, and the moves of the view they ask for.
class WaveWindows {
public:
    virtual const TraceGeometry& Geometry() const = 0;
    virtual Picture& OverviewPicture() = 0;
    virtual Picture& DifferencePicture() = 0;
    // The whole current trace onto the overview picture.
    virtual void DrawOverview() = 0;
    // The difference trace onto its picture over levels top .. top + span.
    virtual void DrawDifference(std::int32_t top, std::int32_t span) = 0;
    // The view's scales lent to `change`, which moves the view (a shift the
    // user typed, the overview's frame dropped) and answers whether it did;
    // a move is then drawn with the view's next redraw. Returns that answer.
    virtual bool MoveView(const std::function<bool(ViewScales&)>& change) = 0;

protected:
    ~WaveWindows() = default;
};

// Where the fibre-end marks are planned: the waveform's size (the distance
// bar taken as wide) and the marker strip's width, in pixels.
struct FiberEndRoom {
    WaveGeometry Wave;
    int StripWidth = 0;
};

// The fibre-end marks as the view draws them, in waveform pixels: the
// marker lines placed (from X, Top down to the waveform's foot, in a colour
// 0x00BBGGRR) or only shown or hidden, in the order given; the glyphs on the
// waveform; the numbers on the marker strip.
struct FiberEndDrawing {
    struct Line {
        int Index = 0;  // marker line 0 .. 5
        bool Shown = false;
        bool Placed = false;  // otherwise it stays where it stood
        int X = 0;
        int Top = 0;
        std::uint32_t Colour = 0;
    };
    struct Glyph {
        int X = 0;
        int Y = 0;
        bool Star = false;  // the star, or the bold X
    };
    struct Number {
        int X = 0;
        QString Text;
        std::uint32_t Colour = 0;
    };
    std::vector<Line> Lines;
    std::vector<Glyph> Glyphs;
    std::vector<Number> Numbers;
};

// The fibre-end view over the trace view: in the fibre-end mode its marks
// stand in the overlay's place (the view's overlay refresh asks for them),
// and it changes which traces are shown. Each routine draws at once, as the
// view's own overlay refresh does.
class FiberEndCanvas {
public:
    virtual const TraceGeometry& Geometry() const = 0;
    // The view at Full View, its trace layer drawn again.
    virtual void ShowFullView() = 0;
    // The trace layer drawn again (a member was made valid or invalid).
    virtual void RedrawTraceLayer() = 0;
    // The back buffer onto the waveform and the marker strip emptied, then
    // the marks `plan` gives for the room they have, in the event-mark
    // colour for the glyphs and the strip control's font for the numbers.
    virtual void DrawFiberEndMarks(const std::function<FiberEndDrawing(const FiberEndRoom&)>& plan) = 0;

protected:
    ~FiberEndCanvas() = default;
};

// The view's parts beside its drawing state that the roles draw on or
// read: the pictures of the position bars and the marker strip, the
// waveform control with the lines over it and the marker strip's control.
// A test's bare view leaves them out; a part left out is skipped.
struct WaveSurfaces {
    Picture* HBarPic = nullptr;
    Picture* VBarPic = nullptr;
    Picture* StripPic = nullptr;
    QWidget* Wave = nullptr;
    QWidget* Strip = nullptr;
    std::array<QWidget*, 6> MarkerLine{};
    QWidget* ZeroLine = nullptr;
};

// A line control over the waveform as shown: whether it is, its place in
// waveform pixels and its colour (0x00BBGGRR).
struct WaveLineState {
    bool Visible = false;
    QRect Geometry;
    std::uint32_t Colour = 0;
};

// What the window's pictures and its mouse read of the view as shown. The
// lines are read after the view's redraw of what was marked; the bar and
// strip pictures are handed out as they are, to be read by the output once
// its own drawing (which runs that redraw) is done. Null for a part the
// view leaves out.
class ShownView {
public:
    enum class Bar { Distance, Level, Strip };
    virtual const Picture* BarPicture(Bar bar) const = 0;
    // Marker line 0 .. 5 (the line of marker 0 is the cursor's).
    virtual WaveLineState MarkerLine(int i) const = 0;
    // The dashed zero line, in the zero-line colour.
    virtual WaveLineState ZeroLine() const = 0;

protected:
    ~ShownView() = default;
};

// The roles over one drawing state: the view's, with the follow-up of a
// move (its redraw marked) and its redraw of what it marked stale (run
// before each routine but the fibre-end view's and BarPicture), or a
// test's.
class WaveRoles final : public CopyCanvas, public WaveWindows, public FiberEndCanvas, public ShownView {
public:
    WaveRoles(model::Workspace& ws, WaveView& v, const TraceGeometry& geometry, std::function<void()> moved = {},
              std::function<void()> settle = {}, std::function<void()> copyOverlay = {}, WaveSurfaces surfaces = {});

    Picture& CopyPicture() override {
        Settle();
        return v_.ClipPic();
    }
    const TraceGeometry& Geometry() const override { return geometry_; }
    void DrawTraces(const QColor& back, bool colour) override;
    void DrawEventSymbols(bool colour, const std::function<void()>& overlay) override;
    std::unique_ptr<FixedFibers> FixFibers() override;
    void DrawOverlay() override {
        Settle();
        if (copyOverlay_) copyOverlay_();
    }

    Picture& OverviewPicture() override {
        Settle();
        return v_.FullWave;
    }
    Picture& DifferencePicture() override {
        Settle();
        return v_.DiffWave;
    }
    void DrawOverview() override;
    void DrawDifference(std::int32_t top, std::int32_t span) override;
    bool MoveView(const std::function<bool(ViewScales&)>& change) override;

    void ShowFullView() override;
    void RedrawTraceLayer() override;
    void DrawFiberEndMarks(const std::function<FiberEndDrawing(const FiberEndRoom&)>& plan) override;

    const Picture* BarPicture(Bar bar) const override;
    WaveLineState MarkerLine(int i) const override;
    WaveLineState ZeroLine() const override;

private:
    void FiberEndSymbols();
    void Settle() const {
        if (settle_) settle_();
    }
    WaveLineState LineState(const QWidget* line, std::uint32_t colour) const;

    model::Workspace& ws_;
    WaveView& v_;
    const TraceGeometry& geometry_;
    std::function<void()> moved_;
    std::function<void()> settle_;
    std::function<void()> copyOverlay_;
    WaveSurfaces surfaces_;
};

}  // namespace view
