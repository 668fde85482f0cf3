// Shift ranges, drags and plain clicks on a list whose own press toggles the
// pressed item, and the per-volume folder memory of the open window.
#include "filesets/core/list_selection.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "filesets/core/folder_memory.h"

namespace {

// A list of 12 items; the press toggles the item as the list box does.
class FakeList : public filesets::SelectableList {
public:
    int ListCount() const override { return static_cast<int>(sel.size()); }
    int ListIndex() const override { return index; }
    bool Selected(int i) const override { return sel[static_cast<std::size_t>(i)]; }
    void SetSelected(int i, bool on) override { sel[static_cast<std::size_t>(i)] = on; }

    std::set<int> On() const {
        std::set<int> out;
        for (int i = 0; i < ListCount(); ++i)
            if (sel[static_cast<std::size_t>(i)]) out.insert(i);
        return out;
    }

    std::vector<bool> sel = std::vector<bool>(12, false);
    int index = -1;
};

class ListSelectionTest : public ::testing::Test {
protected:
    void Press(int item) {
        list.index = item;
        list.SetSelected(item, !list.Selected(item));  // the list's own toggle
        s.MouseDown(list);
    }
    void Release(bool shift) { s.MouseUp(list, shift); }
    void Click(int item, bool shift = false) {
        Press(item);
        Release(shift);
    }
    void DragTo(int item) {
        list.index = item;
        s.MouseMove(list, true);
    }

    FakeList list;
    filesets::ListSelection s;
};

TEST_F(ListSelectionTest, ShiftClickSelectsARangeThatTheNextShiftClickReplaces) {
    Click(3);
    Click(7, true);
    EXPECT_EQ(list.On(), (std::set<int>{3, 4, 5, 6, 7}));
    Click(5, true);
    EXPECT_EQ(list.On(), (std::set<int>{3, 4, 5}));
    Click(1, true);  // the range turns over the anchor
    EXPECT_EQ(list.On(), (std::set<int>{1, 2, 3}));
}

TEST_F(ListSelectionTest, ShiftRangeKeepsItemsOutsideIt) {
    Click(10);
    Click(3);
    Click(5, true);
    EXPECT_EQ(list.On(), (std::set<int>{3, 4, 5, 10}));
}

TEST_F(ListSelectionTest, PlainClickToggles) {
    Click(4);
    EXPECT_EQ(list.On(), (std::set<int>{4}));
    Click(4);
    EXPECT_TRUE(list.On().empty());
    Click(4, true);  // Shift without an anchor: a plain toggle that sets the anchor
    EXPECT_EQ(list.On(), (std::set<int>{4}));
}

TEST_F(ListSelectionTest, DragAddsEveryItemPassedAndClearsNothing) {
    Click(11);
    Click(5);
    Press(2);
    for (int i = 3; i <= 9; ++i) DragTo(i);
    Release(false);
    EXPECT_EQ(list.On(), (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 11}));
    // Jumps between move events still add everything between.
    Press(6);  // toggled off by the press, kept on while the button is down
    DragTo(8);
    DragTo(0);  // the first item too
    Release(false);
    EXPECT_EQ(list.On(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
}

TEST_F(ListSelectionTest, AMoveInsideThePressedItemStillToggles) {
    Click(3);
    Press(3);
    DragTo(3);
    Release(false);
    EXPECT_TRUE(list.On().empty());
}

TEST_F(ListSelectionTest, OnlyAPressedItemIsSettledAndAnEmptyListIsLeftAlone) {
    Release(true);  // no press yet
    EXPECT_TRUE(list.On().empty());
    FakeList empty;
    empty.sel.clear();
    s.MouseDown(empty);
    s.MouseUp(empty, true);
    EXPECT_EQ(s.SelCurrent, -1);
}

TEST_F(ListSelectionTest, ShiftSpaceExtendsFromTheAnchor) {
    Click(2);
    list.index = 6;
    list.SetSelected(6, !list.Selected(6));  // Space toggles in the list
    s.SpaceDown(list);
    s.SpaceUp(list, true);
    EXPECT_EQ(list.On(), (std::set<int>{2, 3, 4, 5, 6}));
    s.Reset();
    EXPECT_EQ(s.SelAnchor, -1);
    EXPECT_EQ(s.SelEnd, -1);
}

TEST(FolderMemoryTest, OneFolderPerVolumeLongestMountPointWins) {
    const std::vector<platform::Volume> vols{{"/", ""}, {"/vol/u", ""}, {"/media/usb", ""}, {"/media/usb2", ""}};
    filesets::FolderMemory m;
    m.Remember("/vol/u/traces/a", vols);
    m.Remember("/media/usb2/x", vols);
    m.Remember("/media/usb/y", vols);
    m.Remember("/vol/u/traces/b", vols);
    m.Remember("/data-disk/data", vols);
    EXPECT_EQ(m.Count(), 4);
    EXPECT_EQ(m.FolderOn("/vol/u"), "/vol/u/traces/b");
    EXPECT_EQ(m.FolderOn("/media/usb"), "/media/usb/y");
    EXPECT_EQ(m.FolderOn("/media/usb2"), "/media/usb2/x");
    EXPECT_EQ(m.FolderOn("/"), "/data-disk/data");
    EXPECT_EQ(m.FolderOn("/spare"), "");
    for (int i = 0; i < 7; ++i)
        m.Remember(QStringLiteral("/media/v%1").arg(i), {{QStringLiteral("/media/v%1").arg(i), ""}});
    EXPECT_EQ(m.Count(), 11);  // no limit on the volumes remembered
}

}  // namespace
