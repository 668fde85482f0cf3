// The trace tabs, the manual result tabs and the mouse on the result and
// parameter labels: switching the current trace, the file popup of a tab,
// entering the measurement of a result tab, the measurement popup, the
// labels that open a dialog, and the marker-position labels.
#include <QMainWindow>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/wave_draw.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/pointer_controller.h"
#include "platform/strings.h"
#include "platform/widgets/popup_menu.h"

namespace mainwindow {

// A setting of 0 asks for the double click and -1 for the single click. Any other value matches
// neither, so the labels then open nothing.
bool PointerController::ShortCutMatches(bool doubleClick) const {
    const std::int16_t action = parts_.Settings.IniData.ShortCutAction;
    return doubleClick ? action == 0 : action == -1;
}

void PointerController::SSTabWave_MouseDown(int index, Qt::MouseButton button) {
    if (index < 0 || index > 7 || parts_.Links.AutomationMenus->MenusHeld() || parts_.State.BusyFlag(1) == -1) return;
    model::SelStateBlock& sel = parts_.Ws.SelState;
    const std::size_t i = static_cast<std::size_t>(index);

    if (button == Qt::RightButton) {
        if (sel.DispMode[0] != model::ModeNormal) return;
        const int LangOffset = parts_.Ws.LangOffset;
        // The menu command runs by name and gets no tab number, so the tab is left here for the
        // DisableTab routine. It has to be set before the popup opens.
        parts_.FrmTab->setProperty("Tag", QString::number(index));
        // The current trace cannot be hidden from its own tab.
        parts_.MenuItems.MenuFilePopupItem[2]->setEnabled(index != sel.CurWave[0]);
        // The item works as a toggle, so its text follows the state that DisableTab will flip: one
        // text for state 2, another for the rest.
        parts_.MenuItems.MenuFilePopupItem[2]->setText(parts_.State.TabState(i) == 2
                                                           ? platform::LoadResString(LangOffset + 1100)
                                                           : platform::LoadResString(LangOffset + 1099));
        parts_.MenuItems.MenuFilePopupItem[1]->setVisible(parts_.State.TabState(i) != 3);
        parts_.MenuItems.MenuFilePopupItem[2]->setVisible(parts_.State.TabState(i) != 3);
        platform::ExecPopupMenu(parts_.MenuItems.MenuFilePopup);
        return;
    }
    // State 0 marks the current tab, so clicking it again does nothing. State 3 tabs do not react
    // to the left button at all.
    if (button != Qt::LeftButton || parts_.State.TabState(i) == 3 || parts_.State.TabState(i) == 0) return;

    if (sel.DispMode[0] == model::ModeNormal) {
        if (parts_.Ws.MeasState[i].Loaded == 0) return;
    }
    // The new tab takes state 0 first, then any other tab still in state 0 drops to 1, which
    // leaves a single current tab.
    window_.SSTabWave_State(index, 0);
    for (int j = 0; j < 8; ++j)
        if (j != index && parts_.State.TabState(static_cast<std::size_t>(j)) == 0) window_.SSTabWave_State(j, 1);

    if (sel.DispMode[0] == model::ModeNormal) {
        const int old = sel.CurWave[0];
        // The destination comes before the source in CopyTraceSlot. The working record is saved to
        // its old slot first, because the load further down overwrites it and unsaved markers or
        // view changes would be lost.
        if (model::IsDisplaySlot(old)) CopyTraceSlot(parts_.Ws, old, model::kSlotCur);
        // Traces of the same acquisition range share the view.
        const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
        // Runs while the working record still holds the old trace and before the new one is
        // loaded. The new slot thus receives the old view first, if it has the same range, and
        // brings it along into the working record.
        for (int j = 0; j < model::kDisplaySlots; ++j) {
            if (parts_.Ws.MeasState[static_cast<std::size_t>(j)].Loaded != -1) continue;
            model::TraceRecord& r = parts_.Ws.WaveRec(j);
            if (r.AcqRange != cur.AcqRange) continue;
            r.VOffset = cur.VOffset;
            r.ViewStart = cur.ViewStart;
            r.VScale = cur.VScale;
            r.HScale = cur.HScale;
        }
        sel.CurWave[0] = static_cast<std::int16_t>(index);
        sel.MeasStateNo = static_cast<std::int16_t>(index);
        CopyTraceSlot(parts_.Ws, model::kSlotCur, index);
    } else {
        // With two traces measured from both ends, several tabs share a record: 0 and 2 use trace
        // A, 1 and 3 trace B, and the rest the combined slot. The same mapping finds where to save
        // the old tab and where to load the new one.
        auto source = [&](int tab) {
            return tab == 0 || tab == 2 ? sel.WaveNoA : tab == 1 || tab == 3 ? sel.WaveNoB : model::kSlotBoth;
        };
        // Save before load, as in the normal mode. CurWave[1] must still hold the old tab here.
        CopyTraceSlot(parts_.Ws, source(sel.CurWave[1]), model::kSlotCur);
        sel.CurWave[1] = static_cast<std::int16_t>(index);
        const int src = source(index);
        CopyTraceSlot(parts_.Ws, model::kSlotCur, src);
        // The combined trace has its own number in the measurement states, which is not its slot
        // number.
        sel.MeasStateNo = static_cast<std::int16_t>(src == model::kSlotBoth ? model::kMeasStateBoth : src);
    }

    ui::FloatingWindowEntry& lm = parts_.FloatWins[ui::kLMinfo];
    if (lm.ShownFlag == 1) {
        const model::TraceRecord& cur = parts_.Ws.CurWaveRec();
        if (cur.LandmarkCount > 0 && cur.AnalysisMode != 2) {
            // The window's shown count and its scroll bar, as the landmark
            // window keeps them.
            QWidget* w = lm.Window;
            const int shown = w ? w->property("lmnum").toInt() : 0;
            // When the new trace has no more landmarks than the window shows, scrolling goes back
            // to the top and the shown count shrinks to fit: 4 landmarks against 10 shown leave 4.
            // A longer list leaves both properties alone.
            if (w && cur.LandmarkCount <= shown) {
                w->setProperty("Scrl", 0);
                w->setProperty("lmnum", cur.LandmarkCount);
            }
        } else {
            parts_.FloatWins.Close(ui::kLMinfo);
        }
    }
    // Comes last, since the display must find the slot, the measurement state and the tab states
    // already switched.
    window_.WaveDisplay();
}

// Either enters the measurement of the chosen tab or moves the tab to one that is available.
// TabCorrecting guards against re-entry, because setCurrentIndex emits currentChanged and leads
// back here. The branches form one chain without returns so that the flag is always cleared at the
// end.
void PointerController::TabManualResult_Click() {
    if (parts_.State.BusyFlag(1) == -1 || TabCorrecting) return;
    TabCorrecting = true;
    QTabWidget* tabs = parts_.MarkerResults->TabManualResult;
    const int tab = tabs->currentIndex();
    const std::int16_t mode = parts_.Ws.CurMeasState().Mode;
    // The enabled state of the menu items tells which measurement is available: item 7 belongs to
    // tab 0 and item 8 to tab 1.
    const bool spliceOff = !parts_.MenuItems.MenuMeasItem[7]->isEnabled();
    const bool lossOff = !parts_.MenuItems.MenuMeasItem[8]->isEnabled();
    // Event editing works on tab 0 only, so any other choice is turned back.
    if (mode == model::StepEditEvents) {
        tabs->setCurrentIndex(0);
    } else if (spliceOff && lossOff) {
        // Neither measurement is available: the tab stays as chosen.
    } else if (tab == 0 && spliceOff) {
        tabs->setCurrentIndex(1);
    } else if (tab == 1 && lossOff) {
        tabs->setCurrentIndex(0);
    } else if (tab == 0) {
        meas_.Menu_SpliceReturnLoss();
    } else if (tab == 1) {
        meas_.Menu_LossTORL();
    }
    TabCorrecting = false;
}

// The trace tab popup (opened by SSTabWave_MouseDown) keeps its tab in
// FrmTab's Tag; its Disable hides or shows that trace.
void PointerController::RegisterMenuRoutines(MenuRoutineTable& menus) {
    menus.RegisterMenuRoutine(QStringLiteral("DisableTab"), [this] {
        bool ok = false;
        const int tab = parts_.FrmTab->property("Tag").toString().toInt(&ok);
        // A Tag that is not a number, or a tab without a display slot, ends the command with
        // nothing changed.
        if (!ok || !model::IsDisplaySlot(tab)) return;
        // State 2 goes to 1 and any other state goes to 2. The state is set before the traces are
        // drawn, so that the drawing can take it into account.
        window_.SSTabWave_State(tab, parts_.State.TabState(tab) == 2 ? 1 : 2);
        view::DrawWave(parts_.Ws, parts_.Trace->View);
        parts_.Trace->RepaintWave();
        window_.RefreshWave(0);
    });
}

}  // namespace mainwindow
