// The trace tabs: their states, the mouse on them and their file popup.
#include "mainwindow/trace_tabs.h"

#include <QFont>
#include <QFrame>
#include <QMainWindow>

#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "view/trace_view.h"
#include "view/wave_draw.h"
#include "mainwindow/core/display_rules.h"
#include "mainwindow/window_context.h"
#include "platform/strings.h"
#include "platform/widgets/panel3d.h"

namespace mainwindow {

// Keeps a state for each of eight tabs, paints the tabs from it and turns clicks into a change of
// the current trace. A left click goes through SSTabWave_State, which keeps the drawing flag in
// step and lets ShowState paint, then stores the working copy, loads the new trace and emits
// TraceChosen. A right click only remembers the tab for the popup routines. Attach has to come
// before captions, tool tips or enabling are set, and only once, since each call connects the tabs
// again.
void TraceTabs::Attach(TraceTabWidgets widgets) {
    widgets_ = widgets;
    Connect();
}

void TraceTabs::Connect() {
    // The window is the context of the connections, so they end with it; the routine also uses
    // this object, which must live as long as clicks can arrive.
    for (int i = 0; i < 8; ++i)
        QObject::connect(widgets_.Tabs[i], &platform::Panel3D::MouseDown, &ctx_.Window,
                         [this, i](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { SSTabWave_MouseDown(i, b); });
}

int TraceTabs::TabState(int index) const {
    // An index outside 0 to 7 reads as empty, so callers can ask without a test of their own.
    return index >= 0 && index < 8 ? states_[static_cast<std::size_t>(index)] : 3;
}

void TraceTabs::SSTabWave_State(int index, int value) {
    if (index < 0 || index > 7 || TabState(index) == value) return;
    // For the current trace the flag goes into the working copy too; otherwise the next switch,
    // which copies the working copy back into the slot, would undo the change.
    auto setDispOn = [&](std::int16_t on) {
        ctx_.Ws.WaveRec(index).DispOn = on;
        if (index == ctx_.Ws.SelState.CurWave[0]) ctx_.Ws.CurWaveRec().DispOn = on;
    };
    if (TabState(index) == 2 && value != 2) setDispOn(1);
    if (value == 2) setDispOn(0);
    // One current tab: the one that was current becomes a loaded tab.
    if (value == 0)
        for (int j = 0; j < 8; ++j)
            if (TabState(j) == 0) {
                // The old current tab is turned down before the new one is shown, as the search
                // would otherwise find the new one. With tab 2 current, setting tab 5 to 0 makes
                // tab 2 loaded. ShowState is enough here, because going from 0 to 1 does not touch
                // the drawing flag.
                ShowState(j, 1);
                break;
            }
    ShowState(index, value);
}

void TraceTabs::ShowState(int index, int value) {
    const std::size_t i = static_cast<std::size_t>(index);
    platform::Panel3D* tab = widgets_.Tabs[i];
    // Without a widget the state is still recorded, so TabState answers correctly.
    if (!tab) {
        states_[i] = value;
        return;
    }
    const std::uint32_t colour = ctx_.Ws.Colors.WaveColor[i];
    auto setMarks = [&](bool on) {
        QFont f = tab->font();
        f.setStrikeOut(on);
        f.setUnderline(on);
        tab->setFont(f);
    };
    // This needs the old state, so it has to run before states_ is overwritten.
    if (states_[i] == 2 && value != 2) {
        setMarks(false);
        tab->SetForeColor(colour);
    }
    states_[i] = value;
    switch (value) {
    case 0:
        tab->SetBevelOuter(platform::Panel3D::BevelInset);
        // The background takes over the present text colour, which states 1 and 2 leave at the
        // trace's colour, so it must be set before the text changes. The text becomes the
        // complement: 0x0000FF gives 0xFFFF00.
        tab->SetBackColor(tab->ForeColor());
        tab->SetForeColor(0xFFFFFF - colour);
        break;
    case 1:
        tab->SetBevelOuter(platform::Panel3D::BevelRaised);
        tab->SetBackColor(platform::Panel3D::ButtonFaceColor());
        tab->SetForeColor(colour);
        break;
    case 2:
        tab->SetBevelOuter(platform::Panel3D::BevelNone);
        setMarks(true);
        tab->SetForeColor(colour);
        break;
    case 3:
        tab->SetBevelOuter(platform::Panel3D::BevelNone);
        tab->SetForeColor(0x808080);
        tab->SetBackColor(platform::Panel3D::ButtonFaceColor());
        break;
    default: break;
    }
}

void TraceTabs::SSTabWave_MouseDown(int index, Qt::MouseButton button) {
    if (index < 0 || index > 7 || ctx_.Links.AutomationMenus->MenusHeld() || ctx_.State.Busy()) return;
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    const std::size_t i = static_cast<std::size_t>(index);

    if (button == Qt::RightButton) {
        if (sel.DispMode[0] != model::ModeNormal) return;
        const int LangOffset = ctx_.Ws.LangOffset;
        // The popup's routines run later and know their tab only through this member.
        popupTab_ = index;
        if (!popup_) return;
        // Disable (or Enable for a disabled tab) not for the current trace;
        // Close and Disable only for a tab that holds a trace.
        const bool holdsTrace = TabState(index) != 3;
        popup_->SetItemEnabled(2, index != sel.CurWave[0]);
        popup_->SetItemText(2, platform::LoadResString(LangOffset + (TabState(index) == 2 ? 1100 : 1099)));
        popup_->SetItemVisible(1, holdsTrace);
        popup_->SetItemVisible(2, holdsTrace);
        popup_->PopUp();
        return;
    }
    // A disabled tab passes: clicking it makes its trace current and drawn again.
    if (button != Qt::LeftButton || TabState(index) == 3 || TabState(index) == 0) return;

    if (sel.DispMode[0] == model::ModeNormal) {
        if (ctx_.Ws.MeasState[i].Loaded == 0) return;
    }
    SSTabWave_State(index, 0);
    // SSTabWave_State turns down only the first other current tab, but all states start at 0, so
    // several can stand at 0 at once; this loop clears the rest.
    for (int j = 0; j < 8; ++j)
        if (j != index && TabState(j) == 0) SSTabWave_State(j, 1);

    if (sel.DispMode[0] == model::ModeNormal) {
        const int old = sel.CurWave[0];
        // The working copy goes back to its slot before anything else is loaded, or changes made
        // to it would be lost.
        if (model::IsDisplaySlot(old)) CopyTraceSlot(ctx_.Ws, old, model::kSlotCur);
        // Traces of the same acquisition range share the view.
        const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
        for (int j = 0; j < model::kDisplaySlots; ++j) {
            if (ctx_.Ws.MeasState[static_cast<std::size_t>(j)].Loaded != -1) continue;
            model::TraceRecord& r = ctx_.Ws.WaveRec(j);
            if (r.AcqRange != cur.AcqRange) continue;
            // cur is still the trace being left, so its view spreads to the loaded slots, the
            // clicked one included, before that slot is loaded below. A trace with another range
            // keeps its own view.
            r.VOffset = cur.VOffset;
            r.ViewStart = cur.ViewStart;
            r.VScale = cur.VScale;
            r.HScale = cur.HScale;
        }
        sel.CurWave[0] = static_cast<std::int16_t>(index);
        sel.MeasStateNo = static_cast<std::int16_t>(index);
        CopyTraceSlot(ctx_.Ws, model::kSlotCur, index);
    } else {
        // Tabs 0 and 2 show the slot in WaveNoA, 1 and 3 the one in WaveNoB, the others kSlotBoth.
        // Going from tab 0 to tab 4 stores the working copy into WaveNoA's slot and then loads
        // kSlotBoth.
        auto source = [&](int tab) {
            return tab == 0 || tab == 2 ? sel.WaveNoA : tab == 1 || tab == 3 ? sel.WaveNoB : model::kSlotBoth;
        };
        CopyTraceSlot(ctx_.Ws, source(sel.CurWave[1]), model::kSlotCur);
        sel.CurWave[1] = static_cast<std::int16_t>(index);
        const int src = source(index);
        CopyTraceSlot(ctx_.Ws, model::kSlotCur, src);
        sel.MeasStateNo = static_cast<std::int16_t>(src == model::kSlotBoth ? model::kMeasStateBoth : src);
    }

    ui::FloatingWindowEntry& lm = ctx_.FloatWins[ui::kLMinfo];
    if (lm.ShownFlag == 1) {
        const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
        if (cur.LandmarkCount > 0 && cur.AnalysisMode != 2) {
            // The window's shown count and its scroll bar, as the landmark
            // window keeps them.
            QWidget* w = lm.Window;
            const int shown = w ? w->property("lmnum").toInt() : 0;
            // With 20 rows shown and 8 landmarks in the new trace, the list returns to its top and
            // shows 8; with 30 landmarks both properties stay.
            if (w && cur.LandmarkCount <= shown) {
                w->setProperty("Scrl", 0);
                w->setProperty("lmnum", cur.LandmarkCount);
            }
        } else {
            ctx_.FloatWins.Close(ui::kLMinfo);
        }
    }
    // Sent last, so that receivers find slots, tabs and selection already switched.
    emit TraceChosen();
}

// The file popup (opened by SSTabWave_MouseDown) acts on its tab: Close
// closes that trace, Disable hides or shows it.
void TraceTabs::RegisterMenuRoutines(MenuRoutineTable& table) {
    table.RegisterMenuRoutine(QStringLiteral("CloseWave(Tab)"), [this] {
        if (popupTab_ >= 0) emit CloseAsked(popupTab_);
    });
    table.RegisterMenuRoutine(QStringLiteral("DisableTab"), [this] {
        const int tab = popupTab_;
        if (!model::IsDisplaySlot(tab)) return;
        // Going through SSTabWave_State also changes the drawing flag, which the redraw asked for
        // next depends on.
        SSTabWave_State(tab, TabState(tab) == 2 ? 1 : 2);
        ctx_.Trace->MarkStale(view::Stale::Traces | view::Stale::Overlay);
    });
}

// A new caption drops the tool tip of the caption before.
void TraceTabs::SetTabCaption(int index, const QString& caption) {
    if (index < 0 || index >= 8) return;
    widgets_.Tabs[static_cast<std::size_t>(index)]->SetCaption(caption);
    widgets_.Tabs[static_cast<std::size_t>(index)]->setToolTip(QString());
}

void TraceTabs::SetTabToolTip(int index, const QString& text) {
    // Has to follow SetTabCaption, which clears the tool tip.
    if (index >= 0 && index < 8) widgets_.Tabs[static_cast<std::size_t>(index)]->setToolTip(text);
}

void TraceTabs::SetTabEnabled(int index, bool on) {
    // This switches only the widget; the tab's state and its trace stay as they are.
    if (index >= 0 && index < 8) widgets_.Tabs[static_cast<std::size_t>(index)]->setEnabled(on);
}

void TraceTabs::ShowMenuPanel(int panel, bool shown) {
    if (panel == PnlFrmTab) widgets_.Frame->setVisible(shown);
}

}  // namespace mainwindow
