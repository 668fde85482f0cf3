/*
 * Turns snapshots of the main window's state into plain models of what to show, enable, check and
 * size; each function depends on its arguments alone and keeps nothing between calls. The caller
 * fills an input struct, gets a model back and applies it, and an entry left without a value means
 * the widget keeps its present setting. Within a model later writes replace earlier ones, so the
 * order of the rules decides the result. The menu rules start from a permissive baseline, narrow
 * it by mode, file kind and measurement state, and end in a step that derives some items from the
 * settings already made.
 */
#include "mainwindow/core/display_rules.h"

#include <algorithm>
#include <cmath>

#include "model/rounding.h"
#include "model/sel_state.h"

namespace mainwindow {

namespace {

// Steps 17 to 21, which also run with no trace.
void FinishMenus(MenuModel& m, const MenuInputs& in) {
    // Runs last because it reads back what earlier rules left in Win and Meas; a rule that changes
    // those menus after this call would leave Copy and Popup out of step.
    MenuItems& it = m.Items;
    // The model's state, not the input's: the mix rule may already have replaced the mix table by
    // the event table.
    const int s = m.State;
    it.Copy.Enable({0}, true);
    if (in.WaveCount > 0) {
        it.Copy.Enable({1}, (s == model::StepEventTable && in.EventDispRange1 != 0) ||
                                (s == model::StepMixTable && in.MixDispCount != 0));
        it.Copy.Enable({2}, in.PointCount != 0);
        // Copy 3 to 6 mirror Win 0 to 3, so a window item that was turned off also takes its copy
        // command away. Copy 4 needs both difference slots set as well.
        it.Copy.Enable({3}, it.Win.IsEnabled(0));
        it.Copy.Enable({4}, it.Win.IsEnabled(1) && in.DiffWaveNo1 != -1 && in.DiffWaveNo2 != -1);
        it.Copy.Enable({5}, it.Win.IsEnabled(2));
        it.Copy.Enable({6}, it.Win.IsEnabled(3));

        // The result panel's context menu follows its Measurement twins
        // only for a kind-1 trace outside the both-ends mode.
        constexpr int twins[] = {3, 5, 7, 8};
        // When not free, popup items 0 to 3 take the state of Meas 3, 5, 7 and 8. For a kind-1
        // trace in the marker state Meas 5 is off, so popup item 1 goes off too.
        const bool free = in.FileKind != 1 || in.DispMode0 == model::ModeBothEnds;
        for (int i = 0; i < 4; ++i) it.Popup.Enable({i}, free || it.Meas.IsEnabled(twins[i]));
    }
    // Overrides whatever the measurement state chose for File 1 and 2, including the mix table's
    // enabling of File 2.
    if (in.CurSlotGroup != 0 && in.DispMode0 == model::ModeNormal) it.File.Enable({1, 2}, false);
    it.Meas.Show({1}, false);
    switch (in.DispMode0) {
    case model::ModeNormal: it.FileBatch.Enable({0, 1, 2}, true); break;
    case model::ModeBothEnds: it.FileBatch.Enable({0, 1, 2}, false); break;
    case model::ModeMultiFiber:
        it.FileBatch.Enable({0}, true);
        it.FileBatch.Enable({1, 2}, false);
        if (in.FiberNum == 0) it.File.Enable({11}, false);
        break;
    default: break;
    }
}

}  // namespace

// A range test, so it relies on the graph views' numbers following the fibre-end view's without
// foreign values between them.
bool IsDispersionView(int waveCount, int dispMode0, int dispMode1) {
    return waveCount > 0 && dispMode0 == model::ModeNormal && dispMode1 >= model::ViewFiberEnd &&
           dispMode1 <= model::ViewCDGraphLast;
}

// Exactly two traces, not at least two; with three or more no automatic difference is tried.
bool DifferenceStepRuns(int waveCount, int dispMode0, int dispMode1) {
    return waveCount == 2 && dispMode0 == model::ModeNormal && !IsDispersionView(waveCount, dispMode0, dispMode1);
}

// Builds the menu model in one of three ways: no trace, dispersion view or OTDR view. The first
// and last end in FinishMenus; the dispersion branch returns before it. The caller should go on
// with the returned State, which can differ from the one passed in.
MenuModel ComputeMenuState(const MenuInputs& in) {
    MenuModel m;
    MenuItems& it = m.Items;
    m.State = in.State;

    // Every call starts from all items visible and enabled.
    it.File.ShowAll(true);
    it.Copy.ShowAll(true);
    it.Exec.ShowAll(true);
    it.Meas.ShowAll(true);
    it.Para.ShowAll(true);
    it.Scale.ShowAll(true);
    it.Win.ShowAll(true);
    it.Size.ShowAll(true);
    it.Help.ShowAll(true);
    it.Top.ShowAll(true);

    // These exceptions must follow the ShowAll calls, which would otherwise make the hidden items
    // visible again.
    it.FileGraph.Show({1}, true);
    it.FileGraph.Show({2, 3}, false);
    it.File.Show({3}, in.GazoFlag == 1);
    it.File.Show({4}, false);
    it.Copy.Show({7, 8}, false);
    it.Meas.Show({17, 18, 19, 20, 21}, false);

    it.File.EnableAll(true);
    it.Copy.EnableAll(true);
    it.Exec.EnableAll(true);
    it.Meas.EnableAll(true);
    it.Para.EnableAll(true);
    it.Scale.EnableAll(true);
    const bool loaded = in.WaveCount != 0;
    // Baseline for Win, which the dispersion views keep as it is. The OTDR rules below can only
    // turn these items off further.
    it.Win.Enable({0}, loaded);
    it.Win.Enable({1}, loaded && in.WaveCount >= 2);
    it.Win.Enable({2}, loaded && in.EventDispRange1 != 0);
    it.Win.Enable({3}, loaded && in.LandmarkCount != 0);
    it.Size.EnableAll(true);
    it.Help.EnableAll(true);
    it.Top.EnableAll(true);

    m.HelpContext = 1;
    // Panels not named in a call stay without a value, so the window leaves them as they were.
    auto panels = [&m](std::initializer_list<int> ids, bool on) {
        for (int id : ids) m.Panels[static_cast<std::size_t>(id)] = on;
    };

    if (in.WaveCount == 0) {
        it.Top.Enable({2, 5, 7}, false);
        it.File.Enable({1, 2, 6, 10}, false);
        it.Copy.Enable({1, 2, 3, 4, 5, 6, 7, 8}, false);
        // Turns off Meas 1 to 26 except the separators; item 0 keeps its enabled baseline. The
        // write bypasses Enable and its bounds check, so the upper limit must stay below the size
        // of the Meas menu.
        for (int i = 1; i <= 26; ++i) {
            const bool separator = i == 2 || i == 9 || i == 11 || i == 13 || i == 16 || i == 24;
            it.Meas.Enabled[static_cast<std::size_t>(i)] = separator;
        }
        it.Para.Enable({0, 1, 2, 4, 5, 6}, false);
        it.Scale.Enable({8}, false);
        panels(
            {PnlCmdVin, PnlCmdVout, PnlCmdHin, PnlCmdHout, PnlCmdFullView, PnlHSpin, PnlVSpinA, PnlVSpinOff, PnlCmdrst,
             PnlLooseContactPic, PnlVBarA, PnlFiberEndLabels, PnlFrmMarker, PnlFrmScale, PnlFrmCDUnit, PnlTitleLine},
            false);
        panels({PnlFrmParameter, PnlFrmScaleShift}, true);
        // The trace tabs are hidden in the multi-fibre mode even with nothing loaded, and the
        // fibre chooser below is hidden in every mode until there is a trace.
        if (in.DispMode0 == model::ModeMultiFiber) {
            panels({PnlFrmTab}, false);
            it.Top.Enable({7}, false);
        } else {
            panels({PnlFrmTab}, true);
        }
        panels({PnlFiberChooser, PnlDispersion}, false);
        m.CustomCondPointer = false;
        it.WavePopup.Show({0}, false);
        // Of items 0 to 7 only item 1 stays visible, and it is disabled.
        it.WavePopup.Show({1}, true);
        it.WavePopup.Enable({1}, false);
        it.WavePopup.Show({2, 3, 4, 5, 6, 7}, false);
        FinishMenus(m, in);
        return m;
    }

    // Leaves the panels without values and ScaleButtons false, because the view brings its own
    // layout. Settings that this layout could overwrite go into AfterLayout, which is applied once
    // it has run.
    if (IsDispersionView(in.WaveCount, in.DispMode0, in.DispMode1)) {
        if (in.DispMode1 == model::ViewFiberEnd) {
            m.HelpContext = 700;
            m.Layout = DispersionLayout::FiberEnd;
            if (in.HasWaveData == 0) m.AfterLayout.Para.Enable({4, 6}, false);
            if (in.GazoFlag == 1) m.AfterLayout.File.Show({4}, true);
        } else {
            m.HelpContext = 701;
            m.Layout = DispersionLayout::CDGraph;
        }
        return m;
    }

    // The OTDR view.
    const bool multiFiber = in.DispMode0 == model::ModeMultiFiber;
    // Kind 1 brings its restrictions only outside the both-ends mode; there, tab 4 brings the same
    // first set of them instead.
    const bool kind1 = in.FileKind == 1 && in.DispMode0 != model::ModeBothEnds;
    const bool bothTab4 = in.DispMode0 == model::ModeBothEnds && in.BothTab == 4;
    if (in.HasWaveData == 0) it.Para.Enable({4, 6}, false);
    panels({PnlTitleLine, PnlFrmParameter, PnlFrmScaleShift}, true);
    panels({PnlFrmTab}, !multiFiber);
    panels({PnlFiberChooser}, multiFiber);
    m.CustomCondPointer = true;
    panels({PnlDispersion}, false);

    // File kinds.
    if (in.FileKind == 2 || in.FileKind == 3) it.Para.Enable({5, 6}, false);
    // Turning Win 3 off here also turns Copy 6 off later, through FinishMenus.
    if (kind1 || bothTab4) {
        it.Para.Enable({5, 6}, false);
        it.Meas.Enable({26}, false);
        it.Win.Enable({3}, false);
    }
    if (in.FileKind == 7) it.Para.Enable({2}, false);

    // Measurement mode.
    if (in.DispMode0 == model::ModeBothEnds) {
        const int tab = in.BothTab;
        it.File.Enable({6, 11}, false);
        if (tab == 4) it.Meas.Enable({10}, false);
        it.Meas.Enable({23}, false);
        // Tabs 2 to 4 share the fibre-end labels and lose File 1. Tabs 2 and 3 also lose File 2,
        // tab 4 loses Meas 10, and tabs 0 and 1 lose Para 1.
        const bool combined = tab >= 2 && tab <= 4;
        if (combined) it.File.Enable({1}, false);
        panels({PnlFiberEndLabels}, combined);
        if (tab == 2 || tab == 3) it.File.Enable({2}, false);
        if (tab == 0 || tab == 1) it.Para.Enable({1}, false);
    } else if (in.DispMode0 == model::ModeNormal || multiFiber) {
        if (multiFiber) it.File.Enable({2}, false);
        it.Para.Enable({1}, false);
        panels({PnlFiberEndLabels}, false);
        if (in.WaveCount < 2) it.Meas.Enable({23}, false);
    }

    // The difference waveform of two traces.
    if (in.DispMode0 != model::ModeNormal || in.WaveCount < 2) {
        it.Win.Enable({1}, false);
    } else if (in.WaveCount == 2 && in.Diff != DiffOutcome::Made) {
        // Only a pair depends on the outcome of the automatic difference. Two traces with
        // NoOverlap lose the item, while three traces with NotTried keep it.
        it.Win.Enable({1}, false);
    }

    // The mix event table needs two loaded traces of the group in the
    // normal mode's OTDR view.
    const bool mixPossible = in.DispMode0 == model::ModeNormal && in.DispMode1 == model::ViewOtdr &&
                             in.StateGroup != 0 && in.GroupLoadedCount >= 2;
    if (!mixPossible) {
        it.Meas.Enable({4}, false);
        // The fallback must come before the state switch, the context menu's rules and
        // FinishMenus, which all read m.State; otherwise they would set up a mix table that cannot
        // be shown.
        if (m.State == model::StepMixTable) m.State = model::StepEventTable;
    }

    // The waveform's context menu.
    if (in.DispMode0 == model::ModeNormal || multiFiber) {
        it.WavePopup.Show({0}, in.WaveCount >= 2);
        it.WavePopup.Show({1}, true);
        it.WavePopup.Enable({1}, true);
        it.WavePopup.Show({2, 3, 4, 5, 7}, false);
        it.WavePopup.Show({6}, true);
    } else if (in.DispMode0 == model::ModeBothEnds) {
        it.WavePopup.Show({0, 2, 3, 4, 5}, false);
        it.WavePopup.Show({1, 6}, true);
        it.WavePopup.Enable({1}, true);
        const bool combined = in.BothTab >= 2 && in.BothTab <= 4;
        it.WavePopup.Show({7}, combined);
        // Enabled is set only while the item is visible; when hidden, it keeps its last value.
        if (combined) it.WavePopup.Enable({7}, m.State != model::StepAutoZoom);
    }

    m.ScaleButtons = true;

    // The measurement state.
    const int s = m.State;
    // Outside this range no item is checked or unchecked, and the item states from the mode rules
    // stand.
    if (s >= model::StepEventTable && s <= model::StepMixTable) {
        // Number of the Meas item that stands for the state and gets the check mark.
        int checked = 3;
        switch (s) {
        case model::StepEventTable:
            checked = 3;
            if (in.HasWaveData == 0) it.File.Enable({2}, false);
            it.Exec.Enable({0, 1, 3}, false);
            if (kind1) {
                it.Top.Enable({2}, false);
                it.Meas.Enable({6, 10, 5}, false);
            }
            it.Meas.Enable({12, 22}, false);
            break;
        case model::StepMarker:
            // Marker mode 1 marks item 7, any other value item 8.
            checked = in.MarkerMode == 1 ? 7 : 8;
            if (kind1) it.Meas.Enable({10, 5}, false);
            it.Top.Enable({2}, false);
            it.Meas.Enable({5, 6, 25, 26}, false);
            it.Win.Enable({2, 3}, false);
            break;
        case model::StepAutoZoom:
            checked = 5;
            it.Exec.Enable({0, 1, 3}, false);
            if (kind1) {
                it.Top.Enable({2}, false);
                it.Meas.Enable({6, 10}, false);
            }
            it.Meas.Enable({12, 22}, false);
            it.Win.Enable({2}, false);
            // Reverses the enabling done in the context menu's rules above, so it has to run after
            // them.
            it.WavePopup.Enable({1}, false);
            break;
        case model::StepEditEvents:
            checked = 6;
            it.File.Enable({0, 1, 2, 10, 11}, false);
            it.Meas.Enable({0, 3, 4, 5, 7, 8, 10, 25, 26}, false);
            it.Exec.Enable({1}, false);
            it.Win.Enable({2, 3}, false);
            break;
        case model::StepHorizontalOffset:
            checked = 10;
            it.File.Enable({0, 1, 2, 10}, false);
            it.Meas.Enable({0, 3, 4, 5, 6, 7, 8, 12, 25, 26}, false);
            it.Win.Enable({2, 3}, false);
            break;
        case model::StepMixTable:
            checked = 4;
            // Sets File 2 both ways, but FinishMenus can still turn it off when CurSlotGroup is
            // not 0.
            it.File.Enable({2}, in.HasWaveData != 0);
            it.Exec.Enable({0, 1, 3}, false);
            if (kind1) {
                it.Top.Enable({2}, false);
                it.Meas.Enable({5}, false);
            }
            it.Meas.Enable({12, 22}, false);
            break;
        default: break;
        }
        // Writes false for the other items too: an entry without a value would leave the previous
        // state's mark standing beside the new one.
        for (int i : {3, 4, 5, 6, 7, 8, 10}) it.Meas.Checked[static_cast<std::size_t>(i)] = i == checked;
    }

    // The marker spin frame stands where the multi-fibre results stand.
    const bool markerFrame = it.Meas.IsEnabled(22);
    // The frame follows Meas 22, which the event table, auto zoom and mix table states turn off.
    // It therefore shows in the marker, edit and horizontal offset states, and the test is valid
    // only after the switch.
    panels({PnlFrmMarker}, markerFrame);
    m.PlaceMarkerFrame = markerFrame;
    panels({PnlFrmScale, PnlFrmCDUnit}, false);

    FinishMenus(m, in);
    return m;
}

// Chooses the lower half's panels in three passes: the multi-fibre frame, the state's own panels,
// then a correction for when no event is shown. Panels a state does not mention keep their last
// setting.
LayoutModel ComputeScreenLayout(const LayoutInputs& in) {
    LayoutModel m;
    auto set = [&m](std::initializer_list<int> ids, bool on) {
        for (int id : ids) m.Panels[static_cast<std::size_t>(id)] = on;
    };
    if (in.WaveCount == 0) {
        // The caller can stop at this flag. LpPriorNext, LpZeroLine and LpHoriOffLabel get a value
        // only in this branch; with a trace they are left alone.
        m.NoTrace = true;
        set({LpEventTbl, LpAutoResult, LpMakPos6, LpMakPos2, LpAutoZoom, LpPriorNext, LpTabManualResult, LpZeroPosFrame,
             LpExecReturn, LpPosMarker, LpLossResult100, LpMarkerLines, LpMarkerLine0, LpZeroLine, LpNowPos,
             LpHoriOffLabel, LpFrmResult, LpEventItem},
            false);
        m.Pointer = WavePointer::Default;
        return m;
    }

    const bool mf = in.DispMode0 == model::ModeMultiFiber;
    const int s = in.State;

    // The multi-fibre results frame belongs to the event table.
    if (!(mf && s == model::StepEventTable)) {
        set({LpFrmResult, LpEventItem}, false);
    } else {
        set({LpFrmResult, LpEventItem}, true);
        m.FifthLineMf = true;
        if (in.FiberSetHasKind1) {
            m.OptItemsEnabled = false;
            m.SelectListOfItems = true;
        } else {
            m.OptItemsEnabled = true;
        }
    }

    // Two different counts: events on display, and events the trace holds. In auto zoom with
    // EventCount 4 and EventDispRange1 0 the zoom panels show, yet the marker line is hidden and
    // NoEventShown is set.
    const bool shown = in.EventDispRange1 > 0;
    const bool hasEvents = in.EventCount > 0;
    // Edit operations 0 and 2 work with a position, so they get the crosshair, the position
    // readout and the execute and return buttons.
    const bool positionOp = in.EditOp == 0 || in.EditOp == 2;
    switch (s) {
    case model::StepEventTable:
    case model::StepMixTable: {
        // The mix table has its own row count, while pointer and readout still depend on the shown
        // events. With MixDispCount 3 and EventDispRange1 0 the table is sized for 3 rows, but the
        // pointer is the default one and LpNowPos is hidden.
        const int rows = s == model::StepMixTable ? in.MixDispCount : in.EventDispRange1;
        set({LpEventTbl}, rows > 0);
        if (rows > 0) m.TableRows = rows;
        set({LpAutoResult}, !mf);
        if (!mf) m.FifthLine = true;
        set({LpMakPos6}, rows > 0 && !mf);
        set({LpMakPos2, LpAutoZoom, LpTabManualResult, LpLossResult100, LpZeroPosFrame, LpExecReturn, LpMarkerLines},
            false);
        set({LpPosMarker}, true);
        // This function only hides LpMarkerLine0; with events shown it leaves the line as it is.
        if (!shown) set({LpMarkerLine0}, false);
        if (rows > 0 && shown)
            m.Pointer = WavePointer::UpArrow;
        else if (!shown)
            m.Pointer = WavePointer::Default;
        set({LpNowPos}, rows > 0 && shown);
        if (mf) m.OptItem1Caption = true;
        break;
    }
    case model::StepMarker:
        set({LpEventTbl, LpAutoResult, LpAutoZoom, LpZeroPosFrame, LpExecReturn}, false);
        // With any other marker mode the result panels get no value and stay as they were.
        if (in.MarkerMode == 1 || in.MarkerMode == 2) {
            const bool splice = in.MarkerMode == 1;
            set({LpMakPos6}, splice);
            set({LpMakPos2}, !splice);
            // The multi-fibre mode shows its loss panel in place of the tabbed manual results, so
            // only one of the two is given a layout or tab.
            if (mf) {
                set({LpLossResult100}, true);
                m.LossLayout = splice ? LossPanelLayout::Splice : LossPanelLayout::Loss;
            } else {
                set({LpTabManualResult}, true);
                m.ManualTab = splice ? 0 : 1;
                set({LpLossResult100}, false);
            }
        }
        set({LpPosMarker, LpNowPos}, true);
        m.Pointer = WavePointer::Crosshair;
        break;
    case model::StepAutoZoom:
        set({LpEventTbl, LpMakPos2, LpTabManualResult, LpLossResult100, LpZeroPosFrame, LpExecReturn, LpNowPos}, false);
        set({LpAutoResult}, true);
        m.FifthLine = true;
        set({LpMakPos6, LpAutoZoom, LpPosMarker}, hasEvents);
        if (!shown) set({LpMarkerLine0}, false);
        m.Pointer = WavePointer::Default;
        break;
    case model::StepEditEvents:
        set({LpEventTbl, LpAutoResult, LpMakPos2, LpAutoZoom, LpZeroPosFrame}, false);
        set({LpMakPos6, LpPosMarker}, true);
        if (mf) {
            m.ManualTab = 1;
            set({LpLossResult100}, true);
            m.LossLayout = LossPanelLayout::Splice;
        } else {
            set({LpTabManualResult}, true);
            m.ManualTab = 0;
            set({LpLossResult100}, false);
        }
        set({LpExecReturn, LpNowPos}, positionOp);
        m.Pointer = positionOp ? WavePointer::Crosshair : WavePointer::Default;
        break;
    case model::StepHorizontalOffset:
        set({LpEventTbl, LpAutoResult, LpMakPos6, LpMakPos2, LpAutoZoom, LpTabManualResult, LpLossResult100,
             LpMarkerLines, LpMarkerLine0},
            false);
        set({LpZeroPosFrame, LpExecReturn, LpPosMarker, LpNowPos}, true);
        m.Pointer = WavePointer::Crosshair;
        break;
    default: break;
    }

    // Must follow the switch, since it takes back settings made above: in the multi-fibre event
    // table LpFrmResult and LpEventItem were set visible and are hidden again here.
    if (!shown && (s == model::StepEventTable || s == model::StepMixTable || s == model::StepAutoZoom)) {
        m.NoEventShown = true;
        set({LpMarkerLine0}, false);
        m.Pointer = WavePointer::Default;
        if (mf) set({LpFrmResult, LpEventItem}, false);
    }
    return m;
}

// Item 2 belongs to the splice layout alone: Splice forces it, and Loss replaces it by 0 while
// keeping other choices. Without a layout the choice is unchanged.
int LimitItemForLayout(LossPanelLayout layout, int limitItem) {
    switch (layout) {
    case LossPanelLayout::Splice: return 2;
    case LossPanelLayout::Loss: return limitItem == 2 ? 0 : limitItem;
    default: return limitItem;
    }
}

// Up to 6 rows the table is as high as its rows and has no scroll bar; from 7 on it takes a fixed
// height and room for the bar. TwipsPerPixel is a divisor and must not be 0.
std::pair<int, int> EventTblGeometry(const EventTblGeometryInputs& in) {
    const int r = in.Rows;
    const int glw = in.Metrics.GridLineWidth;
    const int vsb = in.Metrics.ScrollBarWidth;
    const double tpp = in.Metrics.TwipsPerPixel;
    double width = 0.0;
    if (in.MultiFiber) {
        const int c0 = model::RoundToInt32(in.Col0Twips / tpp);
        // A running sum, not the second column's own width: at 15 twips per pixel, columns of 1500
        // and 900 twips give c0 = 100 and c1 = 160.
        const int c1 = model::RoundToInt32(in.Col1Twips / tpp + c0);
        // Adds two columns of 1005 and two of 870 twips, each rounded to whole pixels before
        // doubling. At factor 1 and 15 twips per pixel that is 2 * 67 + 2 * 58 = 250.
        const int w = c1 + 2 * static_cast<int>(std::floor(in.SizeFactorX * 1005 / tpp + 0.5)) +
                      2 * static_cast<int>(std::floor(in.SizeFactorX * 870 / tpp + 0.5));
        width = r < 7 ? glw + w : vsb + 2 * glw + glw + w;
    } else {
        // Sizes[0] already includes the scroll bar and its lines, so a short table subtracts them.
        width = r < 7 ? in.Sizes[0] - vsb - 2 * glw : in.Sizes[0];
        if (in.MixTable) width += 700 / tpp * in.SizeFactorX;
    }
    // Counts one row more than the data rows. With 3 rows, a line width of 1 and a row height of
    // 17 the height is 2 + 4 * 17 + 1 = 71.
    const int height = r > 6 ? in.Sizes[1] : 2 * glw + (r + 1) * in.Sizes[2] + 1;
    return {model::RoundToInt32(width) + 2 * in.FrameWidth, height + 2 * in.FrameWidth};
}

// Finds which shown events lie in the range from StartPos to EndPos and derives the Prior and Next
// states from it. The positions must be in ascending order, because the counts are used as 1-based
// event numbers.
PriorNextModel ComputePriorNext(const PriorNextInputs& in) {
    PriorNextModel m;
    // An event exactly at StartPos is left out, one at EndPos is included. Positions 10, 20, 30,
    // 40 with a range of 10 to 30 give first = 2 and last = 3.
    int first = 1;
    int last = 0;
    // Guards the indexing below when the list holds fewer positions than the event count claims.
    const int shownCount = std::min<int>(in.EventDispRange1, static_cast<int>(in.ShownPositions.size()));
    for (int k = 0; k < shownCount; ++k) {
        const std::int32_t p = in.ShownPositions[static_cast<std::size_t>(k)];
        if (p <= in.StartPos) ++first;
        if (p <= in.EndPos) ++last;
    }
    const int d = in.CurrentNo;
    // A difference above 0 means at least two events in the range, so there is one to step to.
    m.ButtonsVisible = last - first > 0 && in.State == model::StepAutoZoom;
    switch (in.State) {
    case model::StepEventTable:
    case model::StepMixTable:
        if (in.EventDispRange1 >= 2) {
            // In the tables the steps run over all shown events, not just those in the range. With
            // no current event (0) both directions are open.
            m.Next = d != in.EventDispRange1;
            m.Prior = d != 1;
            bool autoZoom = true;
            if (in.State == model::StepEventTable)
                autoZoom = !(in.FileKind == 1 && in.DispMode0 != model::ModeBothEnds);
            // The event table sets AutoZoom either way; the mix table only turns it off and
            // otherwise leaves the item as it is.
            const bool outside = d < first || d > last;
            if (in.State == model::StepEventTable)
                m.AutoZoom = autoZoom && !outside;
            else if (outside)
                m.AutoZoom = false;
        }
        break;
    case model::StepAutoZoom:
        // With a single event in the range both menu items stay off and the two buttons keep their
        // last enabled state.
        if (in.EventDispRange1 == 0 || last == first) break;
        m.Next = d != last;
        m.Prior = d == last || d != first;
        m.CmdNextEnabled = m.Next;
        m.CmdPriorEnabled = m.Prior;
        break;
    case model::StepHorizontalOffset: break;
    default:
        m.Next = true;
        m.Prior = true;
        break;
    }
    return m;
}

int CaptionSuffixNo(int waveCount, int dispMode0, int dispMode1, int state, int fixedEvents, int markerMode,
                    int editOp) {
    if (waveCount == 0) return 0;
    // Tested before the state, so a view other than the OTDR one gets this suffix whatever
    // measurement state is in effect.
    if (dispMode0 == model::ModeNormal && dispMode1 != model::ViewOtdr) return 4460;
    switch (state) {
    case model::StepEventTable: return fixedEvents != 0 ? 4397 : 4396;
    // An unknown marker mode keeps the present caption, unlike an unknown state, which gives the
    // bare title.
    case model::StepMarker: return markerMode == 1 ? 4401 : markerMode == 2 ? 4446 : -1;
    case model::StepAutoZoom: return 4398;
    case model::StepEditEvents: return editOp == 0 ? 4399 : editOp == 2 ? 4400 : -1;
    case model::StepHorizontalOffset: return -1;
    case model::StepMixTable: return 4459;
    default: return 0;
    }
}

QString TabName(const QString& fileName, int n) {
    QString out;
    int bytes = 0;
    for (const QChar c : fileName) {
        bytes += c.unicode() < 0x80 ? 1 : 2;
        // Checked before appending, and it ends the loop, so no later, narrower character slips
        // in. With n = 8, three ASCII letters and three wide characters count 3, 5, 7, 9, and the
        // last one is dropped.
        if (bytes > n) break;
        out += c;
    }
    return out.toLower();
}

// A result of 0 makes TabName return an empty name, since the first character already exceeds it.
int TabNameLength(int sizeMode) {
    switch (sizeMode) {
    case 0: return 8;
    case 1:
    case 2: return 9;
    default: return 0;
    }
}

}  // namespace mainwindow
