// The end of the Horizontal Offset state: Execute keeps the new zero offset
// and measures again with it, Return and Undo go back to the zero offset
// the state was entered with.
#pragma once

#include <cstdint>

namespace mainwindow {

struct WindowContext;
class MeasurementRun;
class PanelRefreshes;
class TraceRefreshes;

// Ends Horizontal Offset on the current trace; on the multi-fibre set and
// on the both-ends pair the new offset goes to every trace it concerns. It
// keeps the zero offset the state was entered with.
class HorizontalOffsetEnd {
public:
    HorizontalOffsetEnd(WindowContext& ctx, MeasurementRun& run, TraceRefreshes& traces, PanelRefreshes& panels)
        : ctx_(ctx), run_(run), traces_(traces), panels_(panels) {}

    // The zero offset the state is entered with.
    void Keep(std::int32_t offset) { savedZeroOffset_ = offset; }
    std::int32_t SavedZeroOffset() const { return savedZeroOffset_; }
    // Leaves the state keeping the new zero offset.
    void Execute();
    // Leaves the state with the zero offset put back.
    void Return();
    // Puts the zero offset back, staying in the state.
    void Undo();

private:
    WindowContext& ctx_;
    MeasurementRun& run_;
    TraceRefreshes& traces_;
    PanelRefreshes& panels_;
    std::int32_t savedZeroOffset_ = 0;
};

}  // namespace mainwindow
