// What the main window does for the multi-fibre sets: the refresh after a
// fibre switch, the fibre list Files100, the view's event order and width,
// and the event table's row. The refresh of a batch-printed trace is the
// window's, the loss method switch the measurement's; the label shortcut
// follows the settings.
#pragma once

#include <QString>

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/multi_fiber_view.h"
#include "mainwindow/refresh_roles.h"

class QComboBox;

namespace mainwindow {

struct WindowContext;

// What the fibre set's view runs of the window and its topics: the
// parameters, the caption, the screen refresh and the refresh of a
// batch-printed trace and the LSA/2PA switch.
class FiberViewRoutines {
public:
    virtual ~FiberViewRoutines() = default;
    virtual void DispParameter() = 0;
    virtual void SetCaption() = 0;
    virtual void DispScreen() = 0;
    virtual void ScreenDisplay() = 0;
    virtual void ToggleLsa2Pa() = 0;
};

// FiberViewRoutines over the topics that do them: the traces shown, the
// panels and the measurement's LSA/2PA switch.
class FiberViewRoutineSet final : public FiberViewRoutines {
public:
    FiberViewRoutineSet(TraceRefreshes& traces, PanelRefreshes& panels, MeasurementDialogCommands& meas)
        : traces_(traces), panels_(panels), meas_(meas) {}
    void DispParameter() override { panels_.DispParameter(); }
    void SetCaption() override { traces_.SetCaption(); }
    void DispScreen() override { traces_.DispScreen(); }
    void ScreenDisplay() override { traces_.ScreenDisplay(); }
    void ToggleLsa2Pa() override { meas_.ToggleLsa2Pa(); }

private:
    TraceRefreshes& traces_;
    PanelRefreshes& panels_;
    MeasurementDialogCommands& meas_;
};

// The multi-fibre sets' view over the trace view, the window's routines
// and the fibre list Files100 it fills.
class MultiFiberViewOverTrace : public MultiFiberView {
public:
    MultiFiberViewOverTrace(WindowContext& ctx, FiberViewRoutines& window, QComboBox& fiberList)
        : ctx_(ctx), window_(window), fiberList_(fiberList) {}
    void ShowSwitchedFiber(int previous) override;
    void HideNoWaveLabel() override;
    void ScreenDisplay() override;
    void Files100Clear() override;
    void Files100AddItem(const QString& name) override;
    void Files100Select(int index, const QString& tag) override;
    const view::EventOrderState& EventOrder() const override;
    void ClearEventDispRange() override;
    bool CheckMarkerRange() override;
    const view::MarkerState& MarkerPlacement() const override;
    double ViewDistWidth() const override;
    double ViewSnapDist() const override;
    void ShowEventRow(int row) override;
    void ToggleLsa2Pa() override { window_.ToggleLsa2Pa(); }
    bool ShortCutMatches(bool doubleClick) const override;

private:
    WindowContext& ctx_;
    FiberViewRoutines& window_;
    QComboBox& fiberList_;
};

}  // namespace mainwindow
