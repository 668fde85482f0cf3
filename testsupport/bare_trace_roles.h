// The trace view's roles over a bare drawing state, for tests that build
// the subsystems drawing from the view without the view's widgets.
#pragma once

#include <functional>
#include <utility>

#include "view/core/view_mapping.h"
#include "view/trace_geometry.h"
#include "view/wave_roles.h"
#include "view/wave_view.h"

namespace testsupport {

// The view's questions over the drawing state; the markers are the test's.
class WaveViewGeometry : public view::TraceGeometry {
public:
    explicit WaveViewGeometry(const view::WaveView& v) : v_(v) {}
    const view::ViewScales& Scales() const override { return v_.Scales; }
    view::ViewMapping Mapping() const override {
        const view::ScaleStateBlock& s = v_.Scales.ScaleState;
        return view::ViewMapping(s.DispLeft, s.DotDist, v_.Wave.Width(), v_.Wave.Height());
    }
    const view::EventOrderState& Events() const override { return v_.Events; }
    const view::MarkerState& Markers() const override { return MarkersShown; }

    view::MarkerState MarkersShown;

private:
    const view::WaveView& v_;
};

// The view's roles over `v`; `moved` stands for the view's redraw after a
// move, `surfaces` for the view's controls and bar pictures.
struct BareTraceRoles {
    BareTraceRoles(model::Workspace& ws, view::WaveView& v, std::function<void()> moved = {},
                   view::WaveSurfaces surfaces = {})
        : Geometry(v), Roles(ws, v, Geometry, std::move(moved), {}, {}, surfaces) {}
    WaveViewGeometry Geometry;
    view::WaveRoles Roles;
};

}  // namespace testsupport
