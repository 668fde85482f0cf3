// Geometry of the waveform view: the horizontal and vertical scale steps,
// the drawn window, zoom and shift, and the three saved views. Every
// operation works on the current trace's working record (slot 200), whose
// HScale, ViewStart, VScale and VOffset are the view of that trace, and on
// ScaleState. None of them redraws; the caller does.
//
// The view is 10 horizontal divisions of 50 display points (501 across) and
// 4 vertical divisions of 50 points (201 down). Positions are 100 ps units,
// levels 0.001 dB.
#pragma once

#include <array>
#include <cstdint>

#include "model/sel_state.h"
#include "model/trace_record.h"
#include "view/core/event_order.h"
#include "view/core/view_mapping.h"

namespace model {
class Workspace;
}  // namespace model

namespace view {

inline constexpr int kDistSteps = 17;
inline constexpr int kLevelSteps = 7;

// Horizontal steps per division, coarsest first.
inline constexpr std::array<std::int32_t, kDistSteps> DistStepList = {
    8000000, 4000000, 2500000, 2000000, 1000000, 500000, 250000, 100000, 50000,
    25000,   10000,   5000,    2500,    1000,    500,    250,    100};
// Full-scale lengths of the horizontal axis.
inline constexpr std::array<std::int32_t, 11> DistRangeTbl = {100000,   250000,   500000,   1000000,  2500000, 5000000,
                                                              10000000, 20000000, 25000000, 40000000, 80000000};

struct ScaleStateBlock {
    std::int16_t DistScaleNo = 0;
    std::int16_t DistScaleMax = 0;
    std::int16_t DistScaleMin = 0;
    std::int32_t MaxDistStart = 0;
    std::int32_t MinDistStart = 0;
    std::int32_t DistWidth = 0;
    std::int32_t DispLeft = 0;
    std::int32_t DispRight = 0;
    std::int32_t DistFullScale = 0;
    double DotDist = 0.0;   // positions per display point
    double SnapDist = 0.0;  // snapping grid of cursor and markers
    std::array<std::int32_t, kDistSteps> DistScaleTbl{};
    std::int16_t LevelScaleNo = 0;
    std::int16_t LevelScaleMax = 0;
    std::int16_t LevelScaleMin = 0;
    std::int32_t MaxLevelOffset = 0;
    std::int32_t MinLevelOffset = 0;
    std::int32_t LevelHeight = 0;
    std::int32_t DispTop = 0;
    std::int32_t DispBottom = 0;
    std::int32_t LevelFullScale = 0;
    std::int32_t LevelRange = 0;
    double LevelSnap = 0.0;  // level per display point
    std::array<std::int32_t, kLevelSteps> LevelScaleTbl{};

    bool operator==(const ScaleStateBlock&) const = default;
};

// One saved view: H scale, view start, V scale, V start, then the overlay
// offsets of slots 0..7 (normal and both-ends modes) or, in multi-fibre
// mode, the V scale once more in Tail[0].
struct SavedScaleGroup {
    std::int32_t HScale = 0;
    std::int32_t ViewStart = 0;
    std::int32_t VScale = 0;
    std::int32_t VOffset = 0;
    std::array<std::int32_t, 8> Tail{};

    bool operator==(const SavedScaleGroup&) const = default;
};

enum SavedScaleKey { ScaleGroupGeneral = 0, ScaleGroupAutoZoom = 1, ScaleGroupHorizontalOffset = 2 };

// Told when a fit finds a stored V scale coarser than every step (message
// 8003 "Scale Error!!!", OK only); the view's level scale is left as it was.
class ScaleErrorReport {
public:
    virtual ~ScaleErrorReport() = default;
    virtual void ScaleError() = 0;
};

// The view geometry state the main window keeps for the whole run.
struct ViewScales {
    ScaleStateBlock ScaleState;
    // Index of the last valid DistScaleTbl entry of the table built last.
    std::int16_t DistScaleCount = 0;
    std::array<SavedScaleGroup, 3> SavedScale{};
    // Who is told of a scale error; with none the fit goes on silently.
    ScaleErrorReport* ScaleErrors = nullptr;
};

// Keeps the window's view while a picture is drawn from another trace at a
// copy of the window's scales: the current record (with the view stored in
// it) and the current slot (and, when asked, the pair's slots) are put back
// on every way out.
class ViewStateKeeper {
public:
    explicit ViewStateKeeper(model::Workspace& ws, bool keepPairSlots = false);
    ~ViewStateKeeper();
    ViewStateKeeper(const ViewStateKeeper&) = delete;
    ViewStateKeeper& operator=(const ViewStateKeeper&) = delete;

private:
    model::Workspace& ws_;
    model::TraceRecord rec_;
    std::array<std::int16_t, 2> cur_;
    bool keepPair_;
    std::int16_t a_;
    std::int16_t b_;
};

// The save group of a measurement mode: Auto Zoom, Horizontal Offset, or
// the general group for every other mode.
SavedScaleKey SaveGroupOf(std::int16_t mode);

void InitScale(model::Workspace& ws, ViewScales& vs);
void MakeScaleTable(const model::Workspace& ws, ViewScales& vs);
std::int32_t SelectDistanceRange(const model::Workspace& ws);
// The stored scales onto the tables: the nearest distance step, except
// that a stored view reaching the end of the trace's data keeps reaching it;
// the finest level step not finer than the stored one.
void FitScale(model::Workspace& ws, ViewScales& vs);
void SetHScale(model::Workspace& ws, ViewScales& vs);
void SetHRange(model::Workspace& ws, ViewScales& vs);
void SetVScale(model::Workspace& ws, ViewScales& vs);
void SetVRange(model::Workspace& ws, ViewScales& vs);

// Whether the view (its positions and its level window) shows at least one
// point of the trace in the display slot; a slot without a trace shows none.
bool ViewShowsTrace(const model::Workspace& ws, const ScaleStateBlock& s, int slot);

void FullView(model::Workspace& ws, ViewScales& vs);
// One step finer (+1) or coarser (-1) about the mode's centre position; the
// caller redraws.
void HZoom(model::Workspace& ws, ViewScales& vs, const EventOrderState& ev, int step);
// One step finer (+1) or coarser (-1) about the level at the mode's
// reference position; the caller redraws.
void VZoom(model::Workspace& ws, ViewScales& vs, const EventOrderState& ev, int step);

// View start from a distance in the display unit, snapped; true when it changed.
bool SetHShift(model::Workspace& ws, ViewScales& vs, double distance);
// Vertical start from a level in dB, snapped; true when it changed.
bool SetVShift(model::Workspace& ws, ViewScales& vs, double levelDb);
void StoreVShift(model::Workspace& ws, std::int32_t value);

void SaveScale(const model::Workspace& ws, ViewScales& vs, const model::MeasStateEntry& state);
void RestoreScale(model::Workspace& ws, ViewScales& vs, std::int16_t mode);
void InitModeScale(model::Workspace& ws, ViewScales& vs, const model::MeasStateEntry& state);

// Overlay offsets of the other loaded slots so that their mean level over
// adjustWidth points (settings, 1..99) at the reference position equals the
// current trace's. Normal mode "Adjust".
void AdjustLevel(model::Workspace& ws, const ViewScales& vs, const EventOrderState& ev, int adjustWidth);
// Overlay offsets of the other loaded slots so that their highest level in
// the view equals the current trace's. "Adjust" in the fibre-end view.
void AdjustPeak(model::Workspace& ws);

namespace detail {

// The reference position of the view by measurement mode: the current event
// (modes 0 and 2, when events are shown), the mix row of the current event
// (mode 5, when useMixTable and the table has rows), the selected marker
// (1, 3), the zero offset (4), else 0. `fallback` stands in for a missing
// event or mix row.
std::int32_t ModePosition(const model::Workspace& ws, const EventOrderState& ev, std::int32_t fallback,
                          bool useMixTable);

}  // namespace detail

}  // namespace view
