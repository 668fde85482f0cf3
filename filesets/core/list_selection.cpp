/*
 * Turns presses, drags and Shift releases into selection states on a list that toggles the pressed
 * item by itself. A press records SelCurrent and the state the item had before, a move selects the
 * items passed, and the release settles the pressed item or the Shift range. SelAnchor and SelEnd
 * carry the last range from one release to the next, with -1 for none.
 */
#include "filesets/core/list_selection.h"

#include <algorithm>

namespace filesets {

void ListSelection::Reset() {
    SelCurrent = SelAnchor = SelEnd = DragLast = -1;
    SelPrevState = false;
}

void ListSelection::MouseDown(SelectableList& list) {
    if (list.ListCount() == 0) return;
    SelCurrent = list.ListIndex();
    if (SelCurrent < 0) return;
    SelPrevState = !list.Selected(SelCurrent);
    list.SetSelected(SelCurrent, true);
}

void ListSelection::MouseMove(SelectableList& list, bool leftOnly) {
    if (!leftOnly) return;
    const int k = list.ListIndex();
    if (k == DragLast || k < 0) return;
    if (DragLast < 0) {
        list.SetSelected(k, true);
    } else {
        for (int i = std::min(k, DragLast); i <= std::max(k, DragLast); ++i) list.SetSelected(i, true);
    }
    DragLast = k;
}

void ListSelection::ShiftRelease(SelectableList& list, bool toggleWithoutAnchor) {
    if (SelAnchor == -1) {
        SelAnchor = SelEnd = SelCurrent;
        if (toggleWithoutAnchor && (list.ListIndex() == SelCurrent || DragLast == -1))
            list.SetSelected(SelCurrent, !SelPrevState);
    } else if (SelEnd == -1) {
        SelEnd = SelCurrent;
        SelectRange(list, SelAnchor, true);
    } else {
        // Clearing must come first because the two ranges share items: with anchor 2, end 8 and a
        // press on 5, items 5 to 8 are cleared, then 2 to 5 selected.
        SelectRange(list, SelEnd, false);
        SelectRange(list, SelAnchor, true);
        SelEnd = SelCurrent;
    }
}

void ListSelection::MouseUp(SelectableList& list, bool shift) {
    if (list.ListCount() == 0 || SelCurrent == -1) return;
    if (!shift) {
        SelEnd = -1;
        SelAnchor = SelCurrent;
        // Skipped after a drag that ended on another item, so the pressed item stays selected with
        // the rest.
        if (list.ListIndex() == SelCurrent || DragLast == -1) list.SetSelected(SelCurrent, !SelPrevState);
    } else {
        ShiftRelease(list, true);
    }
    DragLast = -1;
}

void ListSelection::SpaceDown(SelectableList& list) {
    if (list.ListCount() > 0) SelCurrent = list.ListIndex();
}

void ListSelection::SpaceUp(SelectableList& list, bool shift) {
    if (list.ListCount() == 0 || SelCurrent == -1) return;
    if (!shift) {
        SelEnd = -1;
        SelAnchor = SelCurrent;
    } else {
        // False leaves the item as the list's own toggle set it.
        ShiftRelease(list, false);
    }
}

void ListSelection::SelectRange(SelectableList& list, int from, bool state) {
    const int n = list.ListCount();
    if (from < 0 || SelCurrent < 0) return;
    for (int i = std::min(from, SelCurrent); i <= std::max(from, SelCurrent); ++i)
        if (i < n) list.SetSelected(i, state);
}

}  // namespace filesets
