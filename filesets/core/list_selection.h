// Shift ranges and drag selection on a list in which a click toggles one
// item. The list's own press has already toggled the pressed item when these
// handlers run; they remember its state before, keep it selected while the
// button is down, and settle it at the release.
#pragma once

namespace filesets {

// What the handlers need of the list.
class SelectableList {
public:
    virtual ~SelectableList() = default;
    virtual int ListCount() const = 0;
    virtual int ListIndex() const = 0;  // the current item, -1 none
    virtual bool Selected(int item) const = 0;
    virtual void SetSelected(int item, bool on) = 0;
};

class ListSelection {
public:
    // Every rebuild of the list forgets the ranges.
    void Reset();

    // A press of any mouse button.
    void MouseDown(SelectableList& list);
    // A move of the mouse; leftOnly: exactly the left button is down. Adds
    // every item between the last one reached and the current one; a drag
    // never clears an item.
    void MouseMove(SelectableList& list, bool leftOnly);
    // The release: a plain click toggles the pressed item; with Shift the
    // range from the anchor to the pressed item replaces the previous range.
    void MouseUp(SelectableList& list, bool shift);
    // Space: the list toggles the item itself; Shift+Space extends a range.
    void SpaceDown(SelectableList& list);
    void SpaceUp(SelectableList& list, bool shift);

    // Sets every item from `from` to SelCurrent, both included, to the state.
    void SelectRange(SelectableList& list, int from, bool state);

    int SelCurrent = -1;
    bool SelPrevState = false;
    int SelAnchor = -1;
    int SelEnd = -1;
    int DragLast = -1;

private:
    void ShiftRelease(SelectableList& list, bool toggleWithoutAnchor);
};

}  // namespace filesets
