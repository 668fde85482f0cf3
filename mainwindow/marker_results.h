// The marker results of the main window.
#pragma once

#include "mainwindow/controller_roles.h"

class QObject;
class QWidget;

namespace mainwindow {

struct WindowContext;
class MarkerResultPanel;
class PanelRefreshes;

// Shows the marker measurement on the marker result panel it builds and
// drives: the manual results (splice and return loss, loss and total return loss), their
// masked form while a marker moves, the multi-fibre results with their Max
// and Min rows, and the marker positions.
class MarkerResults : public MarkerReadouts {
public:
    MarkerResults(WindowContext& context, PanelRefreshes& panels) : ctx_(context), panels_(panels) {}

    // Builds the panel on `form` (`owner` deletes it); once, before any
    // routine below. The window lays the panel out and shows one of its sets.
    MarkerResultPanel& BuildPanel(QWidget* form, QObject* owner);

    // The results of the current trace's marker measurement (in the
    // multi-fibre mode DispManualResult100).
    void DispManualResult();
    // The multi-fibre results: the per-distance words follow a change of
    // the distance unit; the file sets' loss panel shows the rows.
    void DispManualResult100();
    // The results with no values while a marker moves (in Horizontal Offset
    // the zero position).
    void DispManualResultMask() override;
    void DispMarkerPosition() override;
    // Connects the panel's Execute, Return, Prior and Next buttons; run once
    // by the window's construction.
    void ConnectButtons(MeasurementButtons& buttons);

private:
    WindowContext& ctx_;
    PanelRefreshes& panels_;
    MarkerResultPanel* panel_ = nullptr;
};

}  // namespace mainwindow
