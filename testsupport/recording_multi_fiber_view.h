// A recording stand-in for the main window's multi-fibre view: writes the
// calls by name, in order, into the test's call log, keeps the fibre list's
// items and selection and the event order the engine reads, and answers the
// view's width and grid step and the shortcut setting from fields the test
// sets.
#pragma once

#include <QStringList>

#include "mainwindow/core/multi_fiber_view.h"
#include "view/core/event_order.h"
#include "view/core/markers.h"

namespace testsupport {

class RecordingMultiFiberView : public mainwindow::MultiFiberView {
public:
    explicit RecordingMultiFiberView(QStringList& calls) : Calls(calls) {}
    void ShowSwitchedFiber(int previous) override { Calls << QStringLiteral("ShowSwitchedFiber(%1)").arg(previous); }
    void HideNoWaveLabel() override { Calls << QStringLiteral("HideNoWaveLabel"); }
    void ScreenDisplay() override { Calls << QStringLiteral("ScreenDisplay"); }
    void Files100Clear() override {
        Calls << QStringLiteral("Files100Clear");
        Files100.clear();
    }
    void Files100AddItem(const QString& name) override { Files100 << name; }
    void Files100Select(int index, const QString& tag) override {
        Calls << QStringLiteral("Files100Select(%1,%2)").arg(index).arg(tag);
        Files100Index = index;
    }
    const view::EventOrderState& EventOrder() const override { return Events; }
    void ClearEventDispRange() override { Events.EventDispRange = {0, 0}; }
    // Checks the markers of the test's workspace (Ws) as the window does;
    // without one the flag stays as the test set it.
    bool CheckMarkerRange() override {
        if (Ws) view::CheckMarkerRange(*Ws, Events);
        return Events.MarkerOutFlag[0] == 0;
    }
    const view::MarkerState& MarkerPlacement() const override { return Markers; }
    double ViewDistWidth() const override { return DistWidth; }
    double ViewSnapDist() const override { return SnapDist; }
    void ShowEventRow(int row) override { Calls << QStringLiteral("ShowEventRow(%1)").arg(row); }
    void ToggleLsa2Pa() override { Calls << QStringLiteral("ToggleLsa2Pa"); }
    // ShortCutAction: -1 a click opens a label's dialog, 0 a double click.
    bool ShortCutMatches(bool doubleClick) const override {
        return doubleClick ? ShortCutAction == 0 : ShortCutAction == -1;
    }

    QStringList& Calls;
    QStringList Files100;
    int Files100Index = -1;
    view::EventOrderState Events;
    view::MarkerState Markers;
    const model::Workspace* Ws = nullptr;
    double DistWidth = 0.0;
    double SnapDist = 0.0;
    std::int16_t ShortCutAction = -1;
};

}  // namespace testsupport
