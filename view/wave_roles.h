// What the subsystems that draw from the trace view may do with its
// pictures, beside the questions of TraceGeometry: the picture and print
// output composes on the view's copy picture, the floating windows draw the
// overview and difference pictures and move the view. The trace view owns
// one WaveRoles over its own drawing state and hands out these roles; a
// test builds one over a bare WaveView.
#pragma once

#include <QColor>
#include <cstdint>
#include <functional>
#include <memory>

#include "view/trace_geometry.h"
#include "view/wave_view.h"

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

// Both roles over one drawing state: the view's, with the follow-up of a
// move (its redraw marked) and its redraw of what it marked stale (run
// before each routine), or a test's.
class WaveRoles final : public CopyCanvas, public WaveWindows {
public:
    WaveRoles(model::Workspace& ws, WaveView& v, const TraceGeometry& geometry, std::function<void()> moved = {},
              std::function<void()> settle = {}, std::function<void()> copyOverlay = {});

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

private:
    void FiberEndSymbols();
    void Settle() {
        if (settle_) settle_();
    }

    model::Workspace& ws_;
    WaveView& v_;
    const TraceGeometry& geometry_;
    std::function<void()> moved_;
    std::function<void()> settle_;
    std::function<void()> copyOverlay_;
};

}  // namespace view
