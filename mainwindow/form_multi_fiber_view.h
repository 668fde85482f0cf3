// What the main window does for the multi-fibre sets: the refresh after a
// fibre switch, the fibre list Files100, the view's event order and width,
// and the event table's row. The refresh of a batch-printed trace is the
// window's, the loss method switch the measurement's and the label shortcut
// the pointer's routine.
#pragma once

#include <QString>

#include "mainwindow/controller_roles.h"
#include "mainwindow/core/multi_fiber_view.h"

namespace mainwindow {

struct WindowParts;
class WindowDisplay;
class AnalysisWindowHost;

// A part of MainForm over its parts, its refreshes, the event table's row
// and the commands of the measurement; implemented in
// form_multi_fiber_view.cpp.
class FormMultiFiberView : public MultiFiberView {
public:
    FormMultiFiberView(WindowParts& parts, WindowDisplay& window, AnalysisWindowHost& analysis,
                       MeasurementCommands& meas)
        : parts_(parts), window_(window), analysis_(analysis), meas_(meas) {}
    void ShowSwitchedFiber(int previous) override;
    void HideNoWaveLabel() override;
    void ScreenDisplay() override;
    void Files100Clear() override;
    void Files100AddItem(const QString& name) override;
    void Files100Select(int index, const QString& tag) override;
    const view::EventOrderState& EventOrder() const override;
    void ClearEventDispRange() override;
    bool CheckMarkerRange() override;
    double ViewDistWidth() const override;
    void ShowEventRow(int row) override;
    void ToggleLsa2Pa() override { meas_.ToggleLsa2Pa(); }
    bool ShortCutMatches(bool doubleClick) const override;

private:
    WindowParts& parts_;
    WindowDisplay& window_;
    AnalysisWindowHost& analysis_;
    MeasurementCommands& meas_;
};

}  // namespace mainwindow
