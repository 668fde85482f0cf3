// What the pictures and the printed page of the dispersion graph take of the
// graph view: the views' state and the graph drawn into a copy picture.
#pragma once

class QImage;

namespace dispersion {

struct DispersionState;

class CDGraphCopy {
public:
    virtual ~CDGraphCopy() = default;
    // The views' state the graph is drawn from.
    virtual DispersionState& GraphState() = 0;
    // The graph drawn into `copy` (sized by the caller) as the graph view
    // draws it with target 1: cleared, with grid, curve and delay marks;
    // nothing before the view is placed.
    virtual void DrawGraphCopy(QImage* copy) = 0;
};

}  // namespace dispersion
