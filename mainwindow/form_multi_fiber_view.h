// What the main window does for the multi-fibre sets: the refresh after a
// fibre switch, the fibre list Files100, the view's event order and width,
// and the event table's row. The refresh of a batch-printed trace, the loss
// method switch and the label shortcut are the window's own routines.
#pragma once

#include <QString>

#include "mainwindow/core/multi_fiber_view.h"

namespace mainwindow {

class MainForm;

// A base of MainForm; implemented in form_multi_fiber_view.cpp.
class FormMultiFiberView : public MultiFiberView {
public:
    void ShowSwitchedFiber(int previous) override;
    void HideNoWaveLabel() override;
    void Files100Clear() override;
    void Files100AddItem(const QString& name) override;
    void Files100Select(int index, const QString& tag) override;
    const view::EventOrderState& EventOrder() const override;
    void ClearEventDispRange() override;
    bool CheckMarkerRange() override;
    double ViewDistWidth() const override;
    void ShowEventRow(int row) override;

private:
    MainForm& Form();
    const MainForm& Form() const;
};

}  // namespace mainwindow
