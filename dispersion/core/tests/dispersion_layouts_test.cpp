// The two dispersion layouts on the main window's menus, with a recording
// stand-in in place of the window.
#include "dispersion/core/dispersion_layouts.h"

#include <gtest/gtest.h>

#include <set>

#include "testsupport/recording_dispersion_layout_host.h"

namespace {

using mainwindow::LayoutAnchor;
using mainwindow::LayoutControls;
using mainwindow::MenuArray;
using testsupport::RecordingDispersionLayoutHost;

// Gathers the indexes from 0 to count - 1 that are shown, so one comparison with a set catches
// both an item missing and an item too many.
std::set<int> Visible(const RecordingDispersionLayoutHost& s, MenuArray menu, int count) {
    std::set<int> shown;
    for (int i = 0; i < count; ++i)
        if (s.IsMenuItemVisible(menu, i)) shown.insert(i);
    return shown;
}

// The window as the menu state leaves it before a layout: Copy 7 and 8 and
// Measurement 17..21 hidden.
struct AfterMenuState {
    AfterMenuState() {
        for (int i : {7, 8}) s.SetMenuItemVisible(MenuArray::Copy, i, false);
        for (int i = 17; i <= 21; ++i) s.SetMenuItemVisible(MenuArray::Meas, i, false);
    }
    // Has to stand before s: members are initialised in the order of their declaration, and s is
    // constructed from this list.
    QStringList calls;
    RecordingDispersionLayoutHost s{calls};
};

// Both file kinds must give the same layout except for File item 1, which is disabled for kind 10.
// Measurement 17, 18, 19 and 21 and Copy 7 start hidden, so the layout itself has to show them;
// Measurement 20 and Copy 8 stay hidden here and belong to the graph view.
TEST(DispersionLayouts, FiberEndView) {
    for (std::int16_t kind : {10, 12}) {
        SCOPED_TRACE(kind);
        AfterMenuState w;
        RecordingDispersionLayoutHost& s = w.s;
        // The middle command is disabled so that a mix-up of indexes shows: popup item 2 follows
        // entry 0 and item 3 follows entry 1.
        bool cd[3] = {true, false, true};
        EXPECT_TRUE(dispersion::ApplyFiberEndViewLayout(s, kind, cd));
        EXPECT_EQ(Visible(s, MenuArray::Meas, 27), (std::set<int>{0, 2, 17, 18, 19, 21, 22}));
        EXPECT_EQ(Visible(s, MenuArray::Copy, 9), (std::set<int>{0, 2, 7}));
        EXPECT_EQ(s.MenuItemEnabled(MenuArray::File, 1), kind != 10);
        EXPECT_FALSE(s.IsMenuItemVisible(MenuArray::Para, 1));
        EXPECT_FALSE(s.IsMenuItemVisible(MenuArray::Top, 2));
        // The popup's graph items follow the graph commands.
        EXPECT_TRUE(s.IsMenuItemVisible(MenuArray::WavePopup, 2));
        EXPECT_FALSE(s.IsMenuItemVisible(MenuArray::WavePopup, 3));
        EXPECT_FALSE(s.IsMenuItemVisible(MenuArray::WavePopup, 5));
        EXPECT_FALSE(s.ControlsVisible.at(LayoutControls::TraceViewOnly));
        EXPECT_TRUE(s.ControlsVisible.at(LayoutControls::TraceHeader));
        EXPECT_TRUE(s.ControlsVisible.at(LayoutControls::PositionReadout));
        // No entry at all means this layout leaves the group as it was, whereas the graph view
        // sets it to hidden. Reading it with at() would throw.
        EXPECT_EQ(s.ControlsVisible.count(LayoutControls::ZoomAndBars), 0u);
        EXPECT_TRUE(s.Calls.contains(QStringLiteral("PlaceDispersionMarkerFrame(0,1)")));
        // Compares the last two calls in order: the scale and offset row is shown first, and the
        // button state is set as the final step.
        EXPECT_EQ(s.Calls.mid(s.Calls.size() - 2),
                  (QStringList{QStringLiteral("ShowScaleOffsetRow"), QStringLiteral("SetScaleButtonState")}));
    }
}

// The counterpart of the fibre-end view: it returns false instead of true, swaps the two arguments
// of the marker frame call, and shows Measurement 20 and Copy 8 in place of the other view's
// items.
TEST(DispersionLayouts, GraphView) {
    for (std::int16_t kind : {10, 12}) {
        SCOPED_TRACE(kind);
        AfterMenuState w;
        RecordingDispersionLayoutHost& s = w.s;
        s.SetMenuItemEnabled(MenuArray::Meas, 22, false);
        EXPECT_FALSE(dispersion::ApplyCDGraphViewLayout(s, kind));
        EXPECT_EQ(Visible(s, MenuArray::Meas, 27), (std::set<int>{0, 1, 2, 20}));
        EXPECT_EQ(Visible(s, MenuArray::Copy, 9), (std::set<int>{0, 2, 8}));
        EXPECT_EQ(s.MenuItemEnabled(MenuArray::File, 1), kind != 10);
        EXPECT_EQ(Visible(s, MenuArray::Para, 7), (std::set<int>{4, 5}));
        EXPECT_FALSE(s.IsMenuItemVisible(MenuArray::FileGraph, 1));
        EXPECT_TRUE(s.IsMenuItemVisible(MenuArray::WavePopup, 5));
        EXPECT_FALSE(s.IsMenuItemVisible(MenuArray::WavePopup, 0));
        EXPECT_FALSE(s.ControlsVisible.at(LayoutControls::TraceHeader));
        EXPECT_FALSE(s.ControlsVisible.at(LayoutControls::TraceViewOnly));
        EXPECT_TRUE(s.ControlsVisible.at(LayoutControls::PositionReadout));
        EXPECT_TRUE(s.Calls.contains(QStringLiteral("PlaceDispersionMarkerFrame(1,0)")));
        EXPECT_FALSE(s.ControlsVisible.at(LayoutControls::ZoomAndBars));
    }
}

// The file name line goes where the view's anchors stand in the window; the
// title's width sets the name's left in the fibre-end view. The pointers are
// set in both views, the waveform's only in the graph view.
TEST(DispersionLayouts, FileNameLineAndPointers) {
    struct Case {
        bool graphView;
        QString placed;
        bool waveDefault;
    };
    const Case cases[] = {
        {false, QStringLiteral("PlaceDispersionFileName(40,73,100,73)"), false},
        {true, QStringLiteral("PlaceDispersionFileName(8,49,112,49)"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graphView);
        AfterMenuState w;
        RecordingDispersionLayoutHost& s = w.s;
        s.Anchors = {
            {LayoutAnchor::FiberListTitle, QRect(20, 73, 80, 15)},
            {LayoutAnchor::HBar, QRect(40, 300, 500, 10)},
            {LayoutAnchor::FileNameTitle, QRect(400, 8, 60, 15)},
            {LayoutAnchor::RefWavelength, QRect(112, 28, 160, 21)},
            {LayoutAnchor::FormulaTitle, QRect(8, 11, 100, 15)},
            {LayoutAnchor::FormulaList, QRect(112, 8, 160, 21)},
        };
        bool cd[3] = {true, true, true};
        if (c.graphView)
            dispersion::ApplyCDGraphViewLayout(s, 12);
        else
            dispersion::ApplyFiberEndViewLayout(s, 12, cd);
        // Comparing the filtered calls with a list of one also proves that the line is placed
        // exactly once.
        EXPECT_EQ(s.Calls.filter(QStringLiteral("PlaceDispersionFileName")), QStringList{c.placed});
        EXPECT_TRUE(s.Calls.contains(QStringLiteral("SetIorLabelsCustomPointer")));
        EXPECT_EQ(s.Calls.contains(QStringLiteral("SetWavePointerDefault")), c.waveDefault);
    }
}

}  // namespace
