// The multi-fibre engine: the set of up to 200 fibres read from one choice
// of files, the current fibre worked on in the working record (slot 200),
// the re-search of every fibre with the current fibre's events and markers
// with each result's largest and smallest value over the set (WaveRec(1)
// and WaveRec(2)), and the vertical adjust that lines the fibres up at one
// position. Entry i of the workspace's fibre set is registered as slot i.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/model_fwd.h"

namespace mainwindow {
class MultiFiberView;
class TraceDisplay;
}  // namespace mainwindow

namespace filesets {

class ManyFileSource;

// The list of fibres outside the panel limit, rebuilt after every marker
// re-measurement of the set (the panel's limits implement it).
class OutOfLimitFiles {
public:
    virtual ~OutOfLimitFiles() = default;
    virtual void SetErrorFile() = 0;
};

class FiberSet {
public:
    FiberSet(model::Workspace& ws, model::SettingsBlock& ini, mainwindow::MultiFiberView& view,
             mainwindow::TraceDisplay& display, OutOfLimitFiles& errorFiles)
        : ws_(ws), ini_(ini), view_(view), display_(display), errorFiles_(errorFiles) {}

    // Reads the files chosen in the many-file open window into a new set
    // and makes fibre 0 current; the caller then re-searches the set and
    // refreshes the window when FiberNum > 0. No file accepted: every trace
    // is cleared without a question.
    void OpenFiles100(ManyFileSource& source);
    // Makes fibre `index` (0 .. FiberNum - 1) the current one: the working
    // record goes back into its entry, the new fibre takes over the view and
    // analysis state, the vertical offsets are re-based on it and the window
    // redraws (unless redraw is false: the caller redraws it at once). Any
    // other index changes nothing.
    void SetCurrentFiber(int index, bool redraw = true);
    // Copies the view and analysis state of the working record into entry
    // `index` (the fibre's own events, header and points stay); the event
    // count and annotations only in the states where every fibre shows the
    // working record's event table.
    void StoreFiberData(int index);
    // Brings every fibre to the analysis of the state in effect and collects
    // the maxima and minima: 0 = new results to show (see the .cpp for each
    // state's result).
    int ReSearchAllFiber();
    // Sets each fibre's vertical offset so that its mean level over the
    // adjust window at the adjust position matches the current fibre's.
    void VerticalAdjust();

    // Index of the current fibre.
    std::int16_t CurFiber = 0;
    // File name (without folder) of each fibre, in entry order.
    std::array<QString, 1000> FiberFileName;
    // Out-of-limit codes of each fibre.
    std::array<QString, 200> OutOfLimitCode;
    // The panel limit of the multi-fibre list: the result it judges (0 Loss,
    // 1 Fiber Loss, 2 Splice Loss, 3 T.R.Loss; the result panel's layout
    // and a new measurement choose it too), which limits are on, and the
    // limits.
    std::int16_t LimitItem = 0;
    std::int16_t LimitType = 0;
    std::int32_t UpperLimit = 0;
    std::int32_t LowerLimit = 0;

private:
    int Fibers() const;
    void LoadFiber(int index);
    void PrepareFiber(int i);
    int ReSearchEventTable();
    void TakeFiberResults(int index);
    int ReSearchAutoZoom();
    int ReMeasureMarkers();
    void MeasureSplice();
    void MeasureLoss();
    void CollectEventExtremes();

    model::Workspace& ws_;
    model::SettingsBlock& ini_;
    mainwindow::MultiFiberView& view_;
    mainwindow::TraceDisplay& display_;
    OutOfLimitFiles& errorFiles_;
};

}  // namespace filesets
