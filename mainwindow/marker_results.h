// The marker results of the main window.
#pragma once

#include "mainwindow/topic_roles.h"
#include "mainwindow/refresh_roles.h"

class QObject;
class QWidget;

namespace mainwindow {

struct WindowContext;
class MarkerResultPanel;
class PanelRefreshes;

// Shows the marker measurement on the marker result panel it builds and
// drives: the manual results (splice and return loss, loss and total return loss), their
// masked form while a marker moves, the multi-fibre results with their Max
// and Min rows, and the marker positions; and the panel's part of the
// panels' refreshes (its layout, the Prior/Next state, its buttons' tab
// order, the zero position and the marker frames of the fibre list).
class MarkerResults : public MarkerReadouts, public MarkerResultShows {
public:
    explicit MarkerResults(WindowContext& context) : ctx_(context) {}

    // Builds the panel on `form` (`owner` deletes it); once, before any
    // routine below. The window lays the panel out and shows one of its sets.
    MarkerResultPanel& BuildPanel(QWidget* form, QObject* owner);
    // The panel it drives, for the window's layout and captions and for
    // lookups by tests and the pictures.
    MarkerResultPanel* Panel() const { return panel_; }

    // The results of the current trace's marker measurement (in the
    // multi-fibre mode DispManualResult100).
    void DispManualResult();
    // The multi-fibre results: the per-distance words follow a change of
    // the distance unit (bit 0 of `displayChanged`, the display-conditions
    // dialog's change mask); the file sets' loss panel shows the rows.
    void DispManualResult100(std::int16_t displayChanged) override;
    // The results with no values while a marker moves (in Horizontal Offset
    // the zero position).
    void DispManualResultMask() override;
    void DispMarkerPosition() override;
    // The manual results, or their masked form (`masked`).
    void DispManualResult(bool masked) override;
    void DispZeroPosition() override;
    void ShowLayout(const LayoutModel& layout) override;
    void ShowPriorNext(const PriorNextModel& state) override;
    void SetButtonTabStops() override;
    void FillFiberList(view::FiberListControls& list) override;
    // Connects the panel's Execute, Return, Prior and Next buttons; run once
    // by the window's construction.
    void ConnectButtons(MeasurementButtons& buttons);

private:
    WindowContext& ctx_;
    MarkerResultPanel* panel_ = nullptr;
};

}  // namespace mainwindow
