// The display-state rules over mode, state, file kind and tab, and the texts
// of the result and parameter panels.
#include "mainwindow/core/display_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/trace_record.h"
#include "model/units.h"
#include "mainwindow/core/result_texts.h"
#include "platform/strings.h"

using namespace mainwindow;

namespace {

// One trace loaded in the normal mode, event table, three events shown.
MenuInputs OneTrace() {
    // Fields not set here keep their defaults, and the cases build on that: state 0, the normal
    // display mode and no group.
    MenuInputs in;
    in.WaveCount = 1;
    in.HasWaveData = 1;
    in.MarkerMode = 1;
    in.PointCount = 1000;
    in.EventDispRange1 = 3;
    return in;
}

// One letter per listed item, in the order of the list: 'E' enabled, 'd' disabled. A failed
// comparison then shows at once which item differs. The size is a template parameter because the
// menus differ in their number of items.
template <std::size_t N>
std::string Enabled(const ItemStates<N>& s, std::initializer_list<int> items) {
    std::string out;
    for (int i : items) out += s.IsEnabled(i) ? 'E' : 'd';
    return out;
}

// An untouched panel reads as not shown, so EXPECT_FALSE(Shown(...)) accepts both a hidden panel
// and one the rules left alone.
bool Shown(const MenuModel& m, MenuPanel p) { return m.Panels[p].value_or(false); }

}  // namespace

// Starts from default inputs, where the wave count stays at its default, and then repeats the call
// in display mode 2. The second half shows what that mode changes even before a trace is loaded:
// File item 11 and the tab frame.
TEST(MenuState, NoTraceLeavesTheFileOptionSizeAndHelpMenus) {
    const MenuModel m = ComputeMenuState(MenuInputs{});
    const MenuItems& it = m.Items;
    EXPECT_EQ(Enabled(it.File, {0, 7, 8, 11, 12, 14}), "EEEEEE");
    EXPECT_EQ(Enabled(it.File, {1, 2, 6, 10}), "dddd");
    // Items 2, 5 and 7 are the disabled ones here; the "event table" case expects the same three
    // enabled once a trace is loaded.
    EXPECT_EQ(Enabled(it.Top, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), "EEdEEdEdEE");
    EXPECT_EQ(Enabled(it.Copy, {0, 1, 2, 3, 4, 5, 6, 7, 8}), "Edddddddd");
    EXPECT_EQ(Enabled(it.Meas, {0, 2, 3, 9, 22, 24, 26}), "EEdEdEd");
    EXPECT_EQ(Enabled(it.Para, {0, 1, 2, 3, 4, 5, 6}), "dddEddd");
    EXPECT_EQ(Enabled(it.Scale, {0, 1, 3, 4, 6, 8}), "EEEEEd");
    EXPECT_EQ(m.HelpContext, 1);
    EXPECT_FALSE(m.ScaleButtons);
    // Visibility and enabling are separate answers: popup item 1 stays in the menu but greyed,
    // while item 6 is taken out.
    EXPECT_EQ(it.WavePopup.Visible[1], true);
    EXPECT_EQ(it.WavePopup.Enabled[1], false);
    EXPECT_EQ(it.WavePopup.Visible[6], false);
    EXPECT_TRUE(Shown(m, PnlFrmTab));
    EXPECT_FALSE(Shown(m, PnlTitleLine));
    EXPECT_FALSE(it.Meas.Checked[3].has_value());  // the marks stay as they were

    MenuInputs mf;
    mf.DispMode0 = 2;
    const MenuModel m2 = ComputeMenuState(mf);
    EXPECT_EQ(Enabled(m2.Items.File, {11}), "d");
    EXPECT_EQ(Enabled(m2.Items.Top, {7}), "d");
    EXPECT_FALSE(Shown(m2, PnlFrmTab));
}

// Each case changes the one-trace inputs and checks what its rules decide.
struct MenuCase {
    // Goes into the failure message through SCOPED_TRACE, so it should tell the case apart from
    // its neighbours.
    const char* Name;
    // Receives a fresh copy of the one-trace inputs and changes just the fields the case is about.
    std::function<void(MenuInputs&)> Set;
    // Receives the computed model. Items that a case does not list are not checked by it.
    std::function<void(const MenuModel&)> Check;
};

// The first case changes nothing and serves as the baseline: its letters show the normal state of
// one trace, and a later case is best read as a difference from it.
TEST(MenuState, RulesByModeStateKindAndTab) {
    const MenuCase cases[] = {
        {"event table", [](MenuInputs&) {},
         [](const MenuModel& m) {
             EXPECT_EQ(Enabled(m.Items.Top, {2, 5, 7}), "EEE");
             // Item 2 is the enabled one; the editing case turns this round for items 0 and 3.
             EXPECT_EQ(Enabled(m.Items.Exec, {0, 1, 2, 3}), "ddEd");
             EXPECT_EQ(Enabled(m.Items.Meas, {5, 6, 10, 12, 22, 23}), "EEEddd");
             EXPECT_EQ(Enabled(m.Items.Win, {0, 1, 2, 3}), "EdEd");
             // Copy item 4 stays disabled until a difference trace has been made.
             EXPECT_EQ(Enabled(m.Items.Copy, {1, 2, 3, 4, 5}), "EEEdE");
             EXPECT_EQ(m.Items.Meas.Checked[3], true);
             // The marks are optional values, so comparing with false demands an explicit
             // "unchecked"; an untouched mark would fail here.
             EXPECT_EQ(m.Items.Meas.Checked[10], false);
             EXPECT_TRUE(m.ScaleButtons);
             EXPECT_FALSE(Shown(m, PnlFrmMarker));  // Marker Position... is off
             EXPECT_TRUE(Shown(m, PnlTitleLine));
             EXPECT_EQ(m.CustomCondPointer, true);
             EXPECT_EQ(m.Items.WavePopup.Visible[0], false);
         }},
        {"kind-1 trace in state 0", [](MenuInputs& in) { in.FileKind = 1; },
         [](const MenuModel& m) {
             // Top item 2 and Meas items 5, 6 and 10 are enabled in the baseline, so the file kind
             // alone switches them off.
             EXPECT_EQ(Enabled(m.Items.Top, {2}), "d");
             EXPECT_EQ(Enabled(m.Items.Meas, {5, 6, 10, 26}), "dddd");
             EXPECT_EQ(Enabled(m.Items.Para, {5, 6}), "dd");
             EXPECT_EQ(Enabled(m.Items.Win, {3}), "d");
             EXPECT_EQ(Enabled(m.Items.Popup, {0, 1, 2, 3}), "EdEE");
         }},
        {"kind-1 trace in the both-ends mode is free",
         [](MenuInputs& in) {
             in.FileKind = 1;
             in.DispMode0 = 1;
         },
         [](const MenuModel& m) {
             // The kind is still 1; display mode 1 lifts the restriction on these items and on
             // popup item 1.
             EXPECT_EQ(Enabled(m.Items.Meas, {5, 6}), "EE");
             EXPECT_EQ(Enabled(m.Items.Popup, {0, 1, 2, 3}), "EEEE");
         }},
        {"both-ends tab 4",
         [](MenuInputs& in) {
             in.DispMode0 = 1;
             in.BothTab = 4;
             in.WaveCount = 2;
         },
         [](const MenuModel& m) {
             // Tab 4 and tab 0 are a pair with the same two traces: tab 4 loses File item 1 and
             // gains Para item 1, the fibre-end labels and popup item 7, and tab 0 shows the
             // reverse.
             EXPECT_EQ(Enabled(m.Items.File, {1, 2, 6, 11}), "dEdd");
             EXPECT_EQ(Enabled(m.Items.Meas, {10, 23, 26}), "ddd");
             EXPECT_EQ(Enabled(m.Items.Para, {1, 5, 6}), "Edd");
             EXPECT_EQ(Enabled(m.Items.Win, {1, 3}), "dd");
             EXPECT_EQ(Enabled(m.Items.FileBatch, {0, 1, 2}), "ddd");
             EXPECT_TRUE(Shown(m, PnlFiberEndLabels));
             EXPECT_EQ(m.Items.WavePopup.Visible[7], true);
         }},
        {"both-ends tab 0",
         [](MenuInputs& in) {
             in.DispMode0 = 1;
             in.WaveCount = 2;
         },
         [](const MenuModel& m) {
             EXPECT_EQ(Enabled(m.Items.File, {1, 2}), "EE");
             EXPECT_EQ(Enabled(m.Items.Para, {1}), "d");
             EXPECT_FALSE(Shown(m, PnlFiberEndLabels));
             EXPECT_EQ(m.Items.WavePopup.Visible[7], false);
         }},
        {"both-ends tab 2 in auto zoom",
         [](MenuInputs& in) {
             in.DispMode0 = 1;
             in.BothTab = 2;
             in.State = 2;
         },
         [](const MenuModel& m) {
             // Both File items are enabled on tab 0 in state 0, so the tab and state set here take
             // them away.
             EXPECT_EQ(Enabled(m.Items.File, {1, 2}), "dd");
             EXPECT_EQ(Enabled(m.Items.WavePopup, {1, 7}), "dd");
         }},
        {"multi-fibre without fibres", [](MenuInputs& in) { in.DispMode0 = 2; },
         [](const MenuModel& m) {
             EXPECT_EQ(Enabled(m.Items.File, {2, 11}), "dd");
             // Batch item 0 stays open in this mode, whereas both-ends tab 4 disables all three.
             EXPECT_EQ(Enabled(m.Items.FileBatch, {0, 1, 2}), "Edd");
             EXPECT_FALSE(Shown(m, PnlFrmTab));
             EXPECT_TRUE(Shown(m, PnlFiberChooser));
         }},
        {"two overlapping traces made their difference",
         [](MenuInputs& in) {
             in.WaveCount = 2;
             // The outcome is an input: the menu rules do not compute the difference, they only
             // read how that step ended and which two traces it used.
             in.Diff = DiffOutcome::Made;
             in.DiffWaveNo1 = 0;
             in.DiffWaveNo2 = 1;
         },
         [](const MenuModel& m) {
             // These three items and the popup entry below are off in the baseline, so the case
             // shows what a finished difference opens.
             EXPECT_EQ(Enabled(m.Items.Win, {1}), "E");
             EXPECT_EQ(Enabled(m.Items.Copy, {4}), "E");
             EXPECT_EQ(Enabled(m.Items.Meas, {23}), "E");
             EXPECT_EQ(m.Items.WavePopup.Visible[0], true);
         }},
        {"two disjoint traces",
         [](MenuInputs& in) {
             in.WaveCount = 2;
             // Same inputs as the case before except for the outcome. The two letters joined below
             // are Win item 1 and Copy item 4, in that order; a failed difference must give the
             // same pair.
             in.Diff = DiffOutcome::NoOverlap;
             in.DiffWaveNo1 = 0;
             in.DiffWaveNo2 = 1;
         },
         [](const MenuModel& m) { EXPECT_EQ(Enabled(m.Items.Win, {1}) + Enabled(m.Items.Copy, {4}), "dd"); }},
        {"a difference the library refused",
         [](MenuInputs& in) {
             in.WaveCount = 2;
             in.Diff = DiffOutcome::Failed;
             in.DiffWaveNo1 = 0;
             in.DiffWaveNo2 = 1;
         },
         [](const MenuModel& m) { EXPECT_EQ(Enabled(m.Items.Win, {1}) + Enabled(m.Items.Copy, {4}), "dd"); }},
        {"three traces before a pair is chosen", [](MenuInputs& in) { in.WaveCount = 3; },
         [](const MenuModel& m) { EXPECT_EQ(Enabled(m.Items.Win, {1}) + Enabled(m.Items.Copy, {4}), "Ed"); }},
        {"mix table left alone in its group",
         [](MenuInputs& in) {
             in.State = 5;
             in.StateGroup = 1;
             in.GroupLoadedCount = 1;
         },
         [](const MenuModel& m) {
             // The model hands back a corrected state: state 5 for a group with one loaded trace
             // becomes 0. The marks follow the corrected value, so item 3 is checked and item 4 is
             // not.
             EXPECT_EQ(m.State, 0);
             EXPECT_EQ(Enabled(m.Items.Meas, {4}), "d");
             EXPECT_EQ(m.Items.Meas.Checked[3], true);
             EXPECT_EQ(m.Items.Meas.Checked[4], false);
         }},
        {"mix table of a group of two",
         [](MenuInputs& in) {
             in.WaveCount = 2;
             in.State = 5;
             in.StateGroup = 1;
             in.CurSlotGroup = 1;
             // With two loaded traces in the group, the requested state 5 survives, in contrast to
             // the case before.
             in.GroupLoadedCount = 2;
             in.MixDispCount = 4;
         },
         [](const MenuModel& m) {
             EXPECT_EQ(m.State, 5);
             EXPECT_EQ(m.Items.Meas.Checked[4], true);
             EXPECT_EQ(Enabled(m.Items.Copy, {1}), "E");
             EXPECT_EQ(Enabled(m.Items.File, {1, 2}), "dd");  // a trace of a group is saved with it
         }},
        {"splice marker measurement", [](MenuInputs& in) { in.State = 1; },
         [](const MenuModel& m) {
             // MarkerMode is 1 from the one-trace inputs, which selects mark 7; mode 2 in the next
             // case moves the mark to item 8 within the same state.
             EXPECT_EQ(m.Items.Meas.Checked[7], true);
             EXPECT_EQ(Enabled(m.Items.Top, {2}), "d");
             EXPECT_EQ(Enabled(m.Items.Meas, {5, 6, 22, 25, 26}), "ddEdd");
             EXPECT_EQ(Enabled(m.Items.Win, {2, 3}), "dd");
             // The marker frame is hidden in the baseline; state 1 both shows it and asks for it
             // to be placed.
             EXPECT_TRUE(Shown(m, PnlFrmMarker));
             EXPECT_TRUE(m.PlaceMarkerFrame);
         }},
        {"loss marker measurement",
         [](MenuInputs& in) {
             in.State = 1;
             in.MarkerMode = 2;
         },
         [](const MenuModel& m) {
             EXPECT_EQ(m.Items.Meas.Checked[8], true);
             EXPECT_EQ(m.Items.Meas.Checked[7], false);
         }},
        {"editing events", [](MenuInputs& in) { in.State = 3; },
         [](const MenuModel& m) {
             // File item 0 is closed as well, so no other trace can be opened through it during
             // editing.
             EXPECT_EQ(Enabled(m.Items.File, {0, 1, 2, 10, 11}), "ddddd");
             EXPECT_EQ(Enabled(m.Items.Exec, {0, 1, 3}), "EdE");
             // Item 12 is enabled here but disabled both in the baseline and in state 4, so it
             // belongs to editing rather than to leaving state 0.
             EXPECT_EQ(Enabled(m.Items.Meas, {0, 6, 12, 22}), "dEEE");
             EXPECT_EQ(m.Items.Meas.Checked[6], true);
         }},
        {"horizontal offset", [](MenuInputs& in) { in.State = 4; },
         [](const MenuModel& m) {
             // Items 0 and 6 are off, yet item 22 is on, as it is in states 1 and 3.
             EXPECT_EQ(Enabled(m.Items.Meas, {0, 6, 12, 22}), "dddE");
             EXPECT_EQ(m.Items.Meas.Checked[10], true);
         }},
        {"a state value beyond 5 keeps the marks", [](MenuInputs& in) { in.State = 7; },
         [](const MenuModel& m) { EXPECT_FALSE(m.Items.Meas.Checked[3].has_value()); }},
        {"no waveform points", [](MenuInputs& in) { in.HasWaveData = 0; },
         [](const MenuModel& m) {
             // Three letters from two menus: Para items 4 and 6, then File item 2. They depend on
             // the waveform points, not on a trace being loaded, since WaveCount is still 1.
             EXPECT_EQ(Enabled(m.Items.Para, {4, 6}) + Enabled(m.Items.File, {2}), "ddd");
         }},
        {"kinds 2, 3 and 7", [](MenuInputs& in) { in.FileKind = 7; },
         [](const MenuModel& m) {
             // Para items 5 and 6 stay enabled for kind 7, where kind 1 disables them.
             EXPECT_EQ(Enabled(m.Items.Para, {2, 5, 6}), "dEE");
         }},
        {"graphic output switched on", [](MenuInputs& in) { in.GazoFlag = 1; },
         [](const MenuModel& m) {
             // Items 3 and 4 take turns: the normal view shows 3, and the fibre-end view below,
             // with the same flag, shows 4.
             EXPECT_EQ(m.Items.File.Visible[3], true);
             EXPECT_EQ(m.Items.File.Visible[4], false);
         }},
        {"fibre-end view of a set without points",
         [](MenuInputs& in) {
             in.DispMode1 = 1;
             in.HasWaveData = 0;
             in.GazoFlag = 1;
         },
         [](const MenuModel& m) {
             EXPECT_EQ(m.HelpContext, 700);
             EXPECT_EQ(m.Layout, DispersionLayout::FiberEnd);
             // Read from AfterLayout, not from Items: this view carries a second set of item
             // states, and the missing waveform points must show up there too.
             EXPECT_EQ(Enabled(m.AfterLayout.Para, {4, 6}), "dd");
             EXPECT_EQ(m.AfterLayout.File.Visible[4], true);
             EXPECT_FALSE(m.ScaleButtons);
         }},
        {"dispersion graph view", [](MenuInputs& in) { in.DispMode1 = 3; },
         [](const MenuModel& m) {
             EXPECT_EQ(m.HelpContext, 701);
             EXPECT_EQ(m.Layout, DispersionLayout::CDGraph);
             // An unset mark means that this view leaves the Meas marks as they are.
             EXPECT_FALSE(m.Items.Meas.Checked[3].has_value());
         }},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Built anew in every round, so the cases don't depend on each other or on their order.
        MenuInputs in = OneTrace();
        c.Set(in);
        c.Check(ComputeMenuState(in));
    }
}

// The first call is the one accepted combination; each of the others changes a single argument, so
// a failure points to the condition that broke. Exactly two traces are needed: three are refused
// as well.
TEST(MenuState, DifferenceStepRunsOnlyForTwoTracesInTheNormalOtdrView) {
    EXPECT_TRUE(DifferenceStepRuns(2, 0, 0));
    EXPECT_FALSE(DifferenceStepRuns(3, 0, 0));
    EXPECT_FALSE(DifferenceStepRuns(2, 1, 0));
    EXPECT_FALSE(DifferenceStepRuns(2, 0, 1));
}

// Panels per state: S shown, H hidden, - untouched, in the order
// EventTbl, AutoResult, MakPos6, MakPos2, auto-zoom group, TabManualResult,
// LossResult100, ZeroPosFrame, Execute/Return, PosMarker, MarkerLine(1..5),
// NowPos.
TEST(ScreenLayout, PanelTablePerState) {
    struct Case {
        const char* Name;
        // MultiFiber is a switch that the loop turns into display mode 2; Shown and Events become
        // EventDispRange1 and EventCount.
        int State, MultiFiber, MarkerMode, EditOp, Shown, Events;
        const char* Panels;
        std::optional<WavePointer> Pointer;
    };
    using P = WavePointer;
    // Rows are best read against a neighbour. Splice and loss markers differ in letters 3 and 4,
    // MakPos6 against MakPos2. The multi-fibre loss row leaves TabManualResult untouched and shows
    // LossResult100 instead.
    const Case cases[] = {
        {"event table", 0, 0, 1, 0, 3, 3, "SSSHHHHHHSHS", P::UpArrow},
        {"event table, multi-fibre", 0, 1, 1, 0, 3, 3, "SHHHHHHHHSHS", P::UpArrow},
        {"event table, nothing shown", 0, 0, 1, 0, 0, 3, "HSHHHHHHHSHH", P::Default},
        {"splice markers", 1, 0, 1, 0, 3, 3, "HHSHHSHHHS-S", P::Crosshair},
        {"loss markers", 1, 0, 2, 0, 3, 3, "HHHSHSHHHS-S", P::Crosshair},
        {"loss markers, multi-fibre", 1, 1, 2, 0, 3, 3, "HHHSH-SHHS-S", P::Crosshair},
        {"no marker mode", 1, 0, 0, 0, 3, 3, "HH--H--HHS-S", P::Crosshair},
        {"auto zoom", 2, 0, 1, 0, 3, 3, "HSSHSHHHHS-H", P::Default},
        {"auto zoom without events", 2, 0, 1, 0, 0, 0, "HSHHHHHHHH-H", P::Default},
        {"editing events, add", 3, 0, 1, 0, 3, 3, "HHSHHSHHSS-S", P::Crosshair},
        {"editing events, delete", 3, 0, 1, 1, 3, 3, "HHSHHSHHHS-H", P::Default},
        {"editing events, multi-fibre", 3, 1, 1, 2, 3, 3, "HHSHH-SHSS-S", P::Crosshair},
        {"horizontal offset", 4, 0, 1, 0, 3, 3, "HHHHHHHSSSHS", P::Crosshair},
    };
    // Must keep the order of the letters described above the test; a new panel needs an entry here
    // and a letter in every row.
    const LayoutPanel order[] = {LpEventTbl,   LpAutoResult,      LpMakPos6,       LpMakPos2,
                                 LpAutoZoom,   LpTabManualResult, LpLossResult100, LpZeroPosFrame,
                                 LpExecReturn, LpPosMarker,       LpMarkerLines,   LpNowPos};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LayoutInputs in;
        // At least one trace is needed: without any, every panel is hidden whatever the state.
        in.WaveCount = 1;
        in.DispMode0 = c.MultiFiber ? 2 : 0;
        in.State = c.State;
        in.MarkerMode = c.MarkerMode;
        in.EditOp = c.EditOp;
        in.EventDispRange1 = c.Shown;
        in.EventCount = c.Events;
        const LayoutModel m = ComputeScreenLayout(in);
        std::string got;
        // Three outcomes are kept apart: an unset optional gives '-', so a rule that starts hiding
        // an untouched panel changes the string.
        for (LayoutPanel p : order) got += m.Panels[p] ? (*m.Panels[p] ? 'S' : 'H') : '-';
        EXPECT_EQ(got, c.Panels);
        EXPECT_EQ(m.Pointer, c.Pointer);
    }
}

TEST(ScreenLayout, MultiFibreResultsFrameAndLossPanel) {
    // The same inputs are used twice with only the shown event count changed, so the frames vanish
    // because of that count even though the fibre set still has its kind-1 member.
    LayoutInputs in;
    in.WaveCount = 1;
    in.DispMode0 = 2;
    in.EventDispRange1 = 2;
    in.FiberSetHasKind1 = true;
    LayoutModel m = ComputeScreenLayout(in);
    EXPECT_EQ(m.Panels[LpFrmResult], true);
    // The multi-fibre view has its own fifth-line flag; setting the ordinary one as well would be
    // an error.
    EXPECT_TRUE(m.FifthLineMf);
    EXPECT_FALSE(m.FifthLine);
    EXPECT_EQ(m.OptItemsEnabled, false);
    EXPECT_TRUE(m.SelectListOfItems);
    EXPECT_TRUE(m.OptItem1Caption);

    in.EventDispRange1 = 0;  // nothing shown: the frames go again
    m = ComputeScreenLayout(in);
    EXPECT_EQ(m.Panels[LpFrmResult], false);
    EXPECT_EQ(m.Panels[LpEventItem], false);
    EXPECT_TRUE(m.NoEventShown);

    // Item 0 turns into 2 for the splice layout, and 2 into 0 for the loss layout; 1 and 3 pass
    // through the loss layout unchanged.
    EXPECT_EQ(LimitItemForLayout(LossPanelLayout::Splice, 0), 2);
    EXPECT_EQ(LimitItemForLayout(LossPanelLayout::Loss, 2), 0);
    EXPECT_EQ(LimitItemForLayout(LossPanelLayout::Loss, 1), 1);
    EXPECT_EQ(LimitItemForLayout(LossPanelLayout::Loss, 3), 3);
}

TEST(ScreenLayout, NoTraceHidesEverything) {
    const LayoutModel m = ComputeScreenLayout(LayoutInputs{});
    EXPECT_TRUE(m.NoTrace);
    // Comparing the optional with false requires each panel to be hidden explicitly; an unset one
    // would fail. The panel number is printed with the failure.
    for (int p = 0; p < kLayoutPanelCount; ++p) EXPECT_EQ(m.Panels[p], false) << p;
    EXPECT_EQ(m.Pointer, WavePointer::Default);
}

TEST(ScreenLayout, EventTableSizeForSixAndSevenRows) {
    // One input object is carried through all the checks, so a flag set for one of them has to be
    // reset before the next, as MixTable and MultiFiber are.
    EventTblGeometryInputs g;
    g.Sizes = {500, 130, 18};
    g.Metrics = {15.0, 1, 16};
    g.Col0Twips = 360;
    g.Col1Twips = 1005;

    g.Rows = 6;
    // Below seven rows there is no scroll bar: 500 - 16 - 2 = 482 wide, and 2 + 7 * 18 + 1 = 129
    // high for the heading and six rows.
    EXPECT_EQ(EventTblGeometry(g), std::make_pair(500 - 16 - 2, 2 + 7 * 18 + 1));
    g.Rows = 7;
    // From the seventh row on, the table takes its full designed size.
    EXPECT_EQ(EventTblGeometry(g), std::make_pair(500, 130));
    g.Rows = 6;
    g.MixTable = true;  // the mix table's extra column: 700 twips
    // 700 twips at 15 to the pixel are 46.67, rounded to 47, so the width is 529.
    EXPECT_EQ(EventTblGeometry(g).first, 482 + 47);

    // The multi-fibre list: columns 0 and 1 and two each of 1005 and 870 twips.
    g.MixTable = false;
    g.MultiFiber = true;
    g.Rows = 3;
    // Columns 0 and 1 together are (360 + 1005) / 15 = 91 pixels, the others 67 and 58, which
    // makes 342.
    EXPECT_EQ(EventTblGeometry(g).first, 1 + 91 + 2 * 67 + 2 * 58);
    g.Rows = 7;
    // Seven rows bring the scroll bar's 16 pixels, and 3 pixels for lines instead of 1: 360 in
    // all.
    EXPECT_EQ(EventTblGeometry(g).first, 16 + 3 + 91 + 2 * 67 + 2 * 58);

    // A frame around the cells widens and heightens the table by its two sides.
    g.MultiFiber = false;
    // Rows is still 7, so the base is 500 x 130, and two pixels on each side add 4 both ways.
    g.FrameWidth = 2;
    EXPECT_EQ(EventTblGeometry(g), std::make_pair(504, 134));
}

// Steps one input object through states and event numbers; values set earlier stay in force until
// they are replaced. Event numbers count from 1, so number 3 is the event at position 200.
TEST(PriorNext, ButtonsAndItemsByState) {
    // Events at 0 (the start), 100, 200 and 300; the data end at 250: the
    // shown events 2 and 3 lie inside the data.
    PriorNextInputs in;
    in.EventDispRange1 = 4;
    in.ShownPositions = {0, 100, 200, 300};
    in.StartPos = 0;
    in.EndPos = 250;

    in.State = 2;
    in.CurrentNo = 3;
    PriorNextModel m = ComputePriorNext(in);
    EXPECT_TRUE(m.ButtonsVisible);
    // Event 3 is the last one inside the data. Event 4 at 300 lies beyond the end at 250, so there
    // is nothing to go on to.
    EXPECT_FALSE(m.Next);
    EXPECT_TRUE(m.Prior);
    EXPECT_EQ(m.CmdNextEnabled, false);
    EXPECT_EQ(m.CmdPriorEnabled, true);
    in.CurrentNo = 2;
    m = ComputePriorNext(in);
    EXPECT_TRUE(m.Next);
    // The start at position 0 does not count as an event inside the data, so event 2 has no
    // predecessor here.
    EXPECT_FALSE(m.Prior);

    in.State = 0;
    in.CurrentNo = 1;  // at the start: no auto zoom
    m = ComputePriorNext(in);
    // In state 0 the buttons are hidden, but Next and Prior are still worked out.
    EXPECT_FALSE(m.ButtonsVisible);
    EXPECT_TRUE(m.Next);
    EXPECT_FALSE(m.Prior);
    EXPECT_EQ(m.AutoZoom, false);
    in.CurrentNo = 4;  // beyond the data end
    m = ComputePriorNext(in);
    EXPECT_FALSE(m.Next);
    EXPECT_EQ(m.AutoZoom, false);
    in.CurrentNo = 2;
    // Event 2 lies inside the data, so auto zoom is offered; the check after it changes nothing
    // but the file kind and loses it.
    EXPECT_EQ(ComputePriorNext(in).AutoZoom, true);
    in.FileKind = 1;
    EXPECT_EQ(ComputePriorNext(in).AutoZoom, false);
    in.State = 5;  // the mix table only ever disables it
    EXPECT_FALSE(ComputePriorNext(in).AutoZoom.has_value());

    in.ShownPositions = {0, 100};
    in.EventDispRange1 = 2;
    in.State = 2;
    m = ComputePriorNext(in);  // one event inside the data
    // With a single event inside the data there is nowhere to step to, so the buttons go even in
    // state 2.
    EXPECT_FALSE(m.ButtonsVisible);
    EXPECT_FALSE(m.Next || m.Prior);

    in.EventDispRange1 = 1;
    in.State = 0;
    m = ComputePriorNext(in);
    EXPECT_FALSE(m.Next || m.Prior);
    in.State = 4;
    m = ComputePriorNext(in);
    EXPECT_FALSE(m.Next || m.Prior);
    // State 3 allows both directions even with one shown event, where states 0 and 4 allow
    // neither.
    in.State = 3;
    m = ComputePriorNext(in);
    EXPECT_TRUE(m.Next && m.Prior);
}

TEST(Caption, SuffixByViewAndState) {
    struct Case {
        // Expected is a string number without the language offset; 0 and -1 are the two results
        // that name no string.
        int WaveCount, Mode0, Mode1, State, Fixed, MarkerMode, EditOp, Expected;
    };
    // Some rows show which rule comes first. Mode1 = 1 gives 4460 even in state 3, but with Mode0
    // = 1 it gives 4396. State 1 is split by MarkerMode and state 3 by EditOp, each with a value
    // that yields -1.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 1, 0, 0},    {1, 0, 1, 3, 0, 1, 0, 4460}, {1, 0, 4, 0, 0, 1, 0, 4460},
        {1, 1, 1, 0, 0, 1, 0, 4396}, {1, 0, 0, 0, 1, 1, 0, 4397}, {1, 0, 0, 1, 0, 1, 0, 4401},
        {1, 0, 0, 1, 0, 2, 0, 4446}, {1, 0, 0, 1, 0, 3, 0, -1},   {1, 0, 0, 2, 0, 1, 0, 4398},
        {1, 0, 0, 3, 0, 1, 0, 4399}, {1, 0, 0, 3, 0, 1, 2, 4400}, {1, 0, 0, 3, 0, 1, 1, -1},
        {1, 0, 0, 4, 0, 1, 0, -1},   {1, 0, 0, 5, 0, 1, 0, 4459}, {1, 0, 0, 6, 0, 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionSuffixNo(c.WaveCount, c.Mode0, c.Mode1, c.State, c.Fixed, c.MarkerMode, c.EditOp), c.Expected)
            << "state " << c.State << " view " << c.Mode1;
    // Ties the numbers to real text: the language offset plus the suffix number is the string to
    // load.
    EXPECT_EQ(platform::LoadResString(20000 + 4396), QStringLiteral(" - [Event Table]"));
}

TEST(TraceTabs, NameIsTheFirstBytesInSmallLetters) {
    // The length is a limit, not a fixed width: a longer name is cut, and "ab.sor" comes back
    // whole.
    EXPECT_EQ(TabName(QStringLiteral("M200_Sample.SOR"), 8), QStringLiteral("m200_sam"));
    EXPECT_EQ(TabName(QStringLiteral("M200_Sample.SOR"), 9), QStringLiteral("m200_samp"));
    EXPECT_EQ(TabName(QStringLiteral("ab.sor"), 8), QStringLiteral("ab.sor"));
    // A double-byte character counts two and is never cut in half.
    EXPECT_EQ(TabName(QStringLiteral("試験ABC.sor"), 8), QStringLiteral("試験abc."));
    // The third byte would be the first half of a two-byte character, so the result stops at two
    // bytes.
    EXPECT_EQ(TabName(QStringLiteral("ab試験"), 3), QStringLiteral("ab"));
    EXPECT_EQ(TabNameLength(0), 8);
    EXPECT_EQ(TabNameLength(1), 9);
    EXPECT_EQ(TabNameLength(2), 9);
    EXPECT_EQ(TabNameLength(3), 0);
}

// ---- Result and parameter texts ----

namespace {

// A fixed unit state, so the expected strings don't depend on settings. The level format pads to
// two places before the point, which is why 5.1 appears below with a leading blank.
model::UnitFormatState Units() {
    model::UnitFormatState u;
    u.UnitText = QStringLiteral("km");
    u.BaseUnitText = QStringLiteral("km");
    u.DistFormat = QStringLiteral("##0.00000");
    u.LevelFormat = QStringLiteral("#0.000");
    u.NoValueText = QStringLiteral(" **.***");
    return u;
}

}  // namespace

TEST(ResultTexts, EventCountInBothLanguages) {
    EXPECT_EQ(EventCountText(0, 20000), QStringLiteral("No Event"));
    // One event takes the singular; zero has a wording of its own instead of a number.
    EXPECT_EQ(EventCountText(1, 20000), QStringLiteral("Total 1 Event"));
    EXPECT_EQ(EventCountText(12, 20000), QStringLiteral("Total 12 Events"));
    EXPECT_EQ(EventCountText(5, 20000), QStringLiteral("Total 5 Events"));
    EXPECT_EQ(EventCountText(12, 10000), QStringLiteral("12") + platform::LoadResString(10000 + 4390));
}

TEST(ResultTexts, DistancesAreCutToNineCharacters) {
    // Nine characters would end in "12345678."; a point left at the end is dropped, so eight
    // remain. The next line keeps its ninth character because a digit follows the comma.
    EXPECT_EQ(ShortDistanceText(QStringLiteral("12345678.90")), QStringLiteral("12345678"));
    EXPECT_EQ(ShortDistanceText(QStringLiteral("1234567,890")), QStringLiteral("1234567,8"));
    EXPECT_EQ(ShortDistanceText(QStringLiteral("123456.789")), QStringLiteral("123456.78"));
    EXPECT_EQ(ShortDistanceText(QStringLiteral("3.78720")), QStringLiteral("3.78720"));
    EXPECT_EQ(DistanceText(5.0, QStringLiteral("##0.00000")), QStringLiteral("5.00000"));
    // Unlike the level texts, distances carry no leading blanks, and the sign stands directly
    // before the first digit.
    EXPECT_EQ(DistanceText(-0.25, QStringLiteral("##0.00000")), QStringLiteral("-0.25000"));
}

TEST(ResultTexts, TotalReturnLossAndAverageLoss) {
    const model::UnitFormatState u = Units();
    model::TraceRecord r{};
    // Flag 2 puts "<" before the value, flag 1 gives the plain value and flag 0 none. The value is
    // in thousandths: 45123 reads 45.123.
    r.TORLFlag = 2;
    r.TotalReturnLoss = 45123;
    EXPECT_EQ(TotalReturnLossText(u, r), QStringLiteral("<45.123"));
    r.TotalReturnLoss = 5100;
    EXPECT_EQ(TotalReturnLossText(u, r), QStringLiteral("< 5.100"));
    r.TORLFlag = 1;
    EXPECT_EQ(TotalReturnLossText(u, r), QStringLiteral(" 5.100"));
    r.TORLFlag = 0;
    EXPECT_EQ(TotalReturnLossText(u, r), u.NoValueText);
    // The flag goes back to 1 so that the missing value alone causes the empty text.
    r.TORLFlag = 1;
    r.TotalReturnLoss = model::kNoValue;
    EXPECT_EQ(TotalReturnLossText(u, r), u.NoValueText);

    r.ZeroOffset = 100;
    r.FiberEndPos = 100000;
    r.TotalLoss = 5000;
    // A loss of 5000 thousandths is 5.000; divided by the length 10.0 it gives 0.500.
    EXPECT_EQ(AverageLossText(u, r, 10.0), QStringLiteral(" 0.500"));
    EXPECT_EQ(AverageLossText(u, r, 0.0), u.NoValueText);  // no length to divide by
    r.TotalLoss = model::kNoValue;
    EXPECT_EQ(AverageLossText(u, r, 10.0), u.NoValueText);
    // Restored so that in the loop only the fibre end can be the cause.
    r.TotalLoss = 5000;
    // The end must lie beyond ZeroOffset, which is 100: an end at 100 is refused just like 50 or a
    // missing one.
    for (std::int32_t end : {model::kNoValue, 100, 50}) {
        r.FiberEndPos = end;
        EXPECT_TRUE(FiberLengthOutOfRange(r)) << end;
        EXPECT_EQ(AverageLossText(u, r, 10.0), u.NoValueText) << end;
    }
}

TEST(ResultTexts, MeasurementParameters) {
    // Starts zeroed and is changed step by step, so later checks inherit earlier fields;
    // PulseWidthMode, for one, is still 0 at its first use.
    model::TraceRecord r{};
    EXPECT_EQ(IorText(1465000), QStringLiteral("1.465000"));
    r.Wavelength = 1310;
    r.SingleModeFiber = 1;
    EXPECT_EQ(WavelengthText(r), QStringLiteral("1310nm(SM)"));
    r.Wavelength = 850;
    r.SingleModeFiber = 0;
    EXPECT_EQ(WavelengthText(r), QStringLiteral("850nm(GI)"));

    r.PulseWidth = 100;
    r.HasWaveData = 1;
    // Mode 0 adds "(A)" and mode 1 leaves it out; the acquisition range below follows the same
    // pattern.
    EXPECT_EQ(PulseWidthText(r), QStringLiteral("100ns(A)"));
    r.PulseWidthMode = 1;
    EXPECT_EQ(PulseWidthText(r), QStringLiteral("100ns"));
    r.PulseWidthMode = 0;
    r.HasWaveData = 0;
    EXPECT_EQ(PulseWidthText(r), QStringLiteral("*****"));

    r.Averages = 1024;
    r.AverageTime = 30;
    EXPECT_EQ(AveragesText(r), QStringLiteral("1024(30s)"));
    r.FileKind = 7;
    // This kind gives an empty string, not the asterisks used for missing waveform data.
    EXPECT_EQ(AveragesText(r), QString());

    const model::UnitFormatState u = Units();
    EXPECT_EQ(AcqRangeText(u, r, 5.0, false), QStringLiteral("*****"));
    // HasWaveData is still 0 here; the last argument alone is enough to get the range shown.
    EXPECT_EQ(AcqRangeText(u, r, 5.0, true), QStringLiteral("5.00000km(A)"));
    r.HasWaveData = 1;
    r.AcqRangeMode = 1;
    EXPECT_EQ(AcqRangeText(u, r, 5.0, false), QStringLiteral("5.00000km"));
}

TEST(ResultTexts, DateFormats) {
    // Day, month, year, then hour and minute at indexes 4 and 5. The values differ from one
    // another, so a swapped field shows up in the text.
    const std::int16_t dt[6] = {8, 4, 2, 0, 13, 45};
    EXPECT_EQ(DateText(0, 20000, dt), QStringLiteral("08-Apr-02 13:45"));
    EXPECT_EQ(DateText(1, 20000, dt), QStringLiteral("Apr-08-02 13:45"));
    EXPECT_EQ(DateText(2, 20000, dt), QStringLiteral("02-Apr-08 13:45"));
    // The Japanese offset writes the month as a number; the order of format 2 stays year, month,
    // day.
    EXPECT_EQ(DateText(2, 10000, dt), QStringLiteral("02-04-08 13:45"));
    // An unknown format number drops the date and keeps the time with its leading blank.
    EXPECT_EQ(DateText(9, 20000, dt), QStringLiteral(" 13:45"));
    // Thirteen names for months 0 to 12: month 0 also reads as "Dec".
    const char* months[] = {"Dec", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::int16_t m = 0; m <= 12; ++m) {
        const std::int16_t d[6] = {1, m, 2, 0, 0, 0};
        // Format 0 puts the month at characters 3 to 5, after the two-digit day and its hyphen.
        EXPECT_EQ(DateText(0, 20000, d).mid(3, 3), QLatin1String(months[m])) << m;
    }
}

TEST(ResultTexts, CommentOverTwoLines) {
    // Ten pixels per character make the limits easy to count: a width of 100 takes ten characters.
    // "C: abcdefgh" has eleven, so the second example moves to the next line.
    const auto width = [](const QString& t) { return 10 * static_cast<int>(t.size()); };
    const QString p = QStringLiteral("C: ");
    using Lines = std::pair<QString, QString>;
    // Fits beside the prefix.
    EXPECT_EQ(CommentLines(p, QStringLiteral("abc"), 100, 100, width), Lines(QStringLiteral("C: abc"), QString()));
    // Fits only on the second line.
    EXPECT_EQ(CommentLines(p, QStringLiteral("abcdefgh"), 100, 100, width),
              Lines(QStringLiteral("C: "), QStringLiteral("abcdefgh")));
    // Long: the cut word moves down when the second line takes it.
    EXPECT_EQ(CommentLines(p, QStringLiteral("hello world again more"), 150, 200, width),
              Lines(QStringLiteral("C: hello"), QStringLiteral("world again more")));
    // The first line has room for "C: hello world ", fifteen characters. "world again more" needs
    // 160 pixels: a second line of 200 takes it, so "world" moves down above, but here 120 is too
    // narrow and the word stays on the first line.
    EXPECT_EQ(CommentLines(p, QStringLiteral("hello world again more"), 150, 120, width),
              Lines(QStringLiteral("C: hello world "), QStringLiteral("again more")));
}
