// Tests' narrow way into the trace view's controls and drawing state: the
// pictures they look at and the widgets they send the mouse to.
#pragma once

#include <array>

#include "view/trace_view.h"

namespace view {

class TraceViewProbe {
public:
    // What the view has marked stale is drawn first.
    explicit TraceViewProbe(TraceView& v) : v_(v) { v_.RedrawNow(); }

    WaveView& View() const { return v_.view_; }
    OverlayState& Overlay() const { return v_.overlay_; }
    platform::PictureBox* Wave() const { return v_.wave_; }
    platform::PictureBox* HBar() const { return v_.hBar_; }
    platform::PictureBox* HBarMove() const { return v_.hBarMove_; }
    platform::PictureBox* VBarA() const { return v_.vBarA_; }
    platform::PictureBox* VBarMove() const { return v_.vBarMove_; }
    platform::PictureBox* PosMarker() const { return v_.posMarker_; }
    platform::PictureBox* LooseContactPic() const { return v_.looseContactPic_; }
    const std::array<QFrame*, 6>& MarkerLine() const { return v_.markerLine_; }
    QFrame* ZeroLine() const { return v_.zeroLine_; }
    QLabel* HoriOffLabel() const { return v_.horiOffLabel_; }
    QLabel* NoWaveLabel() const { return v_.noWaveLabel_; }
    QLabel* NowPosLabel() const { return v_.nowPosLabel_; }
    QLabel* NowPos() const { return v_.nowPos_; }
    // Where a position lies on the waveform (view::PosToWavePoint's answer).
    std::int16_t PosToWavePoint(std::int32_t position, std::int32_t& x, std::int32_t& y) const {
        return v_.PosToWavePoint(position, x, y);
    }
    std::int16_t MouseBusy() const { return v_.mouseBusy_; }

private:
    TraceView& v_;
};

inline TraceViewProbe Probe(TraceView& v) { return TraceViewProbe(v); }

}  // namespace view
