/*
 * Switches the main window's menus and controls to one of two dispersion layouts through a host
 * interface, keeping no state of its own. Each function shows a broad set of menu items and then
 * hides part of it, so where two calls name the same item the later one wins and their order
 * matters. Both then place the marker frame and the file name line, the latter from rectangles the
 * host reports, set up the waveform popup and return whether the marker frame is in use.
 */
#include "dispersion/core/dispersion_layouts.h"

#include <QPoint>
#include <QRect>
#include <initializer_list>

#include "mainwindow/core/dispersion_layout_host.h"

namespace dispersion {

using mainwindow::LayoutAnchor;
using mainwindow::LayoutControls;
using mainwindow::MenuArray;

namespace {

constexpr int kMeasItems = 27;  // Measurement items 0..26
constexpr int kFileKindGroupMember = 10;

void Show(mainwindow::DispersionLayoutHost& s, MenuArray menu, std::initializer_list<int> items, bool visible) {
    for (int i : items) s.SetMenuItemVisible(menu, i, visible);
}

// Hides every Measurement item but the kept ones.
void KeepMeasItems(mainwindow::DispersionLayoutHost& s, std::initializer_list<int> kept) {
    // Kept items are left untouched rather than shown, so an item hidden earlier stays hidden even
    // when it is in the list.
    for (int i = 0; i < kMeasItems; ++i) {
        bool keep = false;
        for (int k : kept) keep = keep || k == i;
        if (!keep) s.SetMenuItemVisible(MenuArray::Meas, i, false);
    }
}

}  // namespace

bool ApplyFiberEndViewLayout(mainwindow::DispersionLayoutHost& s, std::int16_t curFileKind, bool cdCommandsEnabled[3]) {
    Show(s, MenuArray::Top, {2, 7}, false);
    Show(s, MenuArray::Copy, {7, 8}, true);
    // Item 8 was shown one line above and goes again here, which leaves 7 of the pair; with the
    // two calls swapped both would stay visible.
    Show(s, MenuArray::Copy, {1, 3, 4, 5, 6, 8}, false);
    Show(s, MenuArray::Meas, {1}, false);
    Show(s, MenuArray::Meas, {17, 18, 19, 20, 21}, true);
    // Of the items shown above, 20 goes again. Item 1 stays hidden although it is listed, and 22
    // keeps the visibility it had.
    KeepMeasItems(s, {0, 1, 2, 17, 18, 19, 21, 22});
    Show(s, MenuArray::File, {4, 6, 7, 11}, false);
    if (curFileKind == kFileKindGroupMember) s.SetMenuItemEnabled(MenuArray::File, 1, false);
    Show(s, MenuArray::Para, {1}, false);

    s.SetControlsVisible(LayoutControls::TraceHeader, true);
    s.SetControlsVisible(LayoutControls::PositionReadout, true);
    s.SetControlsVisible(LayoutControls::TraceViewOnly, false);

    const bool marker = s.MenuItemEnabled(MenuArray::Meas, 22);
    s.PlaceDispersionMarkerFrame(false, marker);

    // The file name line takes the row of the fibre list's title (hidden
    // here), from the left of the horizontal bar; the name follows the title.
    const int top = s.AnchorRect(LayoutAnchor::FiberListTitle).top();
    const int left = s.AnchorRect(LayoutAnchor::HBar).left();
    const int titleWidth = s.AnchorRect(LayoutAnchor::FileNameTitle).width();
    s.PlaceDispersionFileName(QPoint(left, top), QPoint(left + titleWidth, top));

    s.SetIorLabelsCustomPointer();

    Show(s, MenuArray::WavePopup, {0, 1}, true);
    s.SetMenuItemEnabled(MenuArray::WavePopup, 1, true);
    // Flags 0, 1 and 2 drive popup items 2, 3 and 4. The parameter is a plain pointer without a
    // length, so the caller must pass three entries.
    for (int i = 0; i < 3; ++i) s.SetMenuItemVisible(MenuArray::WavePopup, 2 + i, cdCommandsEnabled[i]);
    Show(s, MenuArray::WavePopup, {5, 7}, false);
    Show(s, MenuArray::WavePopup, {6}, true);

    s.ShowScaleOffsetRow();
    s.SetScaleButtonState();
    return marker;
}

bool ApplyCDGraphViewLayout(mainwindow::DispersionLayoutHost& s, std::int16_t curFileKind) {
    Show(s, MenuArray::Top, {2, 5, 7}, false);
    Show(s, MenuArray::File, {4}, true);
    Show(s, MenuArray::FileGraph, {1}, false);
    Show(s, MenuArray::FileGraph, {2, 3}, true);
    Show(s, MenuArray::Copy, {7, 8}, true);
    // Here 7 is the item taken back and 8 the one that stays, the reverse of the fibre-end view.
    Show(s, MenuArray::Copy, {1, 3, 4, 5, 6, 7}, false);
    Show(s, MenuArray::Meas, {1}, true);
    Show(s, MenuArray::Meas, {17, 18, 19, 20, 21}, true);
    // Only 20 survives from the range just shown, so this call has to come after it.
    KeepMeasItems(s, {0, 1, 2, 20});
    Show(s, MenuArray::File, {6, 7, 11}, false);
    if (curFileKind == kFileKindGroupMember) s.SetMenuItemEnabled(MenuArray::File, 1, false);
    Show(s, MenuArray::Para, {0, 1, 2, 3, 6}, false);

    s.SetControlsVisible(LayoutControls::PositionReadout, true);
    s.SetControlsVisible(LayoutControls::TraceHeader, false);
    s.SetControlsVisible(LayoutControls::ZoomAndBars, false);
    s.SetControlsVisible(LayoutControls::TraceViewOnly, false);

    // Item 22 has been hidden by now, but its enabled state is separate and still decides about
    // the frame.
    const bool marker = s.MenuItemEnabled(MenuArray::Meas, 22);
    s.PlaceDispersionMarkerFrame(true, marker);

    // The file name line right under the reference wavelength's row (on it,
    // it would cover the reference selector), its title under the formula's
    // title and the name under the formula list.
    const int top = s.AnchorRect(LayoutAnchor::RefWavelength).bottom() + 1;
    s.PlaceDispersionFileName(QPoint(s.AnchorRect(LayoutAnchor::FormulaTitle).left(), top),
                              QPoint(s.AnchorRect(LayoutAnchor::FormulaList).left(), top));

    s.SetWavePointerDefault();
    s.SetIorLabelsCustomPointer();

    Show(s, MenuArray::WavePopup, {0, 2, 3, 4, 7}, false);
    Show(s, MenuArray::WavePopup, {1, 5, 6}, true);
    s.SetMenuItemEnabled(MenuArray::WavePopup, 1, true);
    return marker;
}

}  // namespace dispersion
