// The end of the Editing Events state: the prepared edit applied with the
// event type the user chooses, or given up, and Undo within the state.
#pragma once

#include <cstdint>

namespace mainwindow {

struct WindowContext;
class FloatingRefreshes;
class MeasurementRun;
class TraceRefreshes;

// Ends Editing Events on the working copy of the current trace (slot 200).
// It keeps the event-type choice between showings of its dialog.
class EventEditEnd {
public:
    EventEditEnd(WindowContext& ctx, MeasurementRun& run, TraceRefreshes& traces, FloatingRefreshes& floating)
        : ctx_(ctx), run_(run), traces_(traces), floating_(floating) {}

    // Applies the prepared edit as the event type chosen in the dialog and
    // shows the event table measured again.
    void Execute();
    // Gives the edit up: the state entered from is back with its scale.
    void Return();
    // Puts the markers back where the edit started, in the state.
    void Undo();

    // The choice of the event-type dialog (0 Reflect, 1 Non Reflect,
    // 2 Fiber End, 3 Group Event, 4 Ghost); kept between showings.
    std::int16_t EventTypeChoice() const { return selEventType_; }

private:
    WindowContext& ctx_;
    MeasurementRun& run_;
    TraceRefreshes& traces_;
    FloatingRefreshes& floating_;
    std::int16_t selEventType_ = 0;
};

}  // namespace mainwindow
