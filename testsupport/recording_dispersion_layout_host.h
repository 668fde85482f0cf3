// A recording stand-in for the main window toward the dispersion layouts:
// the menu items and groups of controls set last, the anchors' places as the
// test sets them, the other calls by name in the shared call log.
#pragma once

#include <QStringList>
#include <map>
#include <utility>

#include "mainwindow/core/dispersion_layout_host.h"

namespace testsupport {

// Lets layout code run without a window and leaves two kinds of evidence. Setters for visibility
// and enabling overwrite a map entry and log nothing, so a test sees the last value but not how
// often or in what order it was set. The other void calls append a line to Calls, where their
// order shows. Queries look the maps up without adding entries.
class RecordingDispersionLayoutHost : public mainwindow::DispersionLayoutHost {
public:
    explicit RecordingDispersionLayoutHost(QStringList& calls) : Calls(calls) {}
    void FrmGraph_MouseMove() override { Calls << QStringLiteral("FrmGraph_MouseMove"); }
    // An item or group never set counts as shown and enabled.
    void SetMenuItemVisible(mainwindow::MenuArray menu, int index, bool visible) override {
        MenuVisible[{static_cast<int>(menu), index}] = visible;
    }
    void SetMenuItemEnabled(mainwindow::MenuArray menu, int index, bool enabled) override {
        MenuEnabled[{static_cast<int>(menu), index}] = enabled;
    }
    bool MenuItemEnabled(mainwindow::MenuArray menu, int index) override {
        const auto it = MenuEnabled.find({static_cast<int>(menu), index});
        // The lookup uses find because operator[] would insert false, and an item never set would
        // then read as disabled.
        return it == MenuEnabled.end() || it->second;
    }
    void SetControlsVisible(mainwindow::LayoutControls group, bool visible) override {
        ControlsVisible[group] = visible;
    }
    void PlaceDispersionMarkerFrame(bool graphView, bool visible) override {
        // The flags are logged as digits: true and false give "PlaceDispersionMarkerFrame(1,0)".
        Calls << QStringLiteral("PlaceDispersionMarkerFrame(%1,%2)").arg(graphView).arg(visible);
    }
    void SetScaleButtonState() override { Calls << QStringLiteral("SetScaleButtonState"); }
    void ShowScaleOffsetRow() override { Calls << QStringLiteral("ShowScaleOffsetRow"); }
    QRect AnchorRect(mainwindow::LayoutAnchor anchor) override {
        const auto it = Anchors.find(anchor);
        // An anchor the test left out gives a null rectangle, at 0,0 with no width or height.
        return it == Anchors.end() ? QRect() : it->second;
    }
    void PlaceDispersionFileName(QPoint title, QPoint name) override {
        // Title (10,20) and name (30,40) are logged as "PlaceDispersionFileName(10,20,30,40)".
        Calls << QStringLiteral("PlaceDispersionFileName(%1,%2,%3,%4)")
                     .arg(title.x())
                     .arg(title.y())
                     .arg(name.x())
                     .arg(name.y());
    }
    void SetWavePointerDefault() override { Calls << QStringLiteral("SetWavePointerDefault"); }
    void SetIorLabelsCustomPointer() override { Calls << QStringLiteral("SetIorLabelsCustomPointer"); }

    bool IsMenuItemVisible(mainwindow::MenuArray menu, int index) const {
        const auto it = MenuVisible.find({static_cast<int>(menu), index});
        return it == MenuVisible.end() || it->second;
    }
    bool AreControlsVisible(mainwindow::LayoutControls group) const {
        const auto it = ControlsVisible.find(group);
        return it == ControlsVisible.end() || it->second;
    }

    // Held by reference, so the test's list must outlive this object.
    QStringList& Calls;
    std::map<std::pair<int, int>, bool> MenuVisible;
    std::map<std::pair<int, int>, bool> MenuEnabled;
    std::map<mainwindow::LayoutControls, bool> ControlsVisible;
    // Filled by the test directly; no method here writes it.
    std::map<mainwindow::LayoutAnchor, QRect> Anchors;
};

}  // namespace testsupport
