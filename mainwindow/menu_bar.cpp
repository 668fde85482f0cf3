// The menu bar: the menu tree and its connections, the captions of the
// window taken from the string table at start-up, and the router.
#include "mainwindow/menu_bar.h"

#include <QAction>
#include <QMainWindow>
#include <QSignalBlocker>
#include <utility>

#include "mainwindow/core/automation_link.h"
#include "mainwindow/help_window.h"
#include "mainwindow/menu_bar_tree.h"
#include "mainwindow/window_context.h"
#include "model/workspace.h"
#include "view/trace_view.h"

namespace mainwindow {

MenuBar::MenuBar(WindowContext& ctx) : ctx_(ctx), state_(ctx, items_) {}

MenuBar::~MenuBar() = default;

std::unique_ptr<PopupMenu> MenuBar::Popup(MenuArray popup) { return std::make_unique<MenuPopup>(items_, popup); }

// ---- The menu tree and the captions ----

void MenuBar::BuildMenus() { BuildMenuTree(ctx_.Window, items_); }

// Every item but a separator runs through MenuItem_Click.
void MenuBar::ConnectMenus() {
    // The result panel's Auto Zoom: the event table, then the zoom while
    // events are shown.
    RegisterMenuRoutine(QStringLiteral("PopupAutoZoom"), [this] {
        RunMenuRoutine(QStringLiteral("Menu_EventTable"));
        const std::int16_t mode = ctx_.Ws.CurMeasState().Mode;
        if ((mode == model::StepEventTable && ctx_.Trace->EventRange() > 0) ||
            (mode == model::StepMixTable && ctx_.Trace->MixRange() > 0))
            RunMenuRoutine(QStringLiteral("Menu_AutoZoom"));
    });
    for (const MenuItemRow& row : kMenuTable) {
        if (row.Design == "-") continue;
        const MenuArray array = row.Array;
        const int index = row.Index;
        QAction* a = items_.Item(array, index);
        QObject::connect(a, &QAction::triggered, &ctx_.Window, [this, a, array, index](bool checked) {
            // A click leaves the check mark as the menu state set it: the
            // commands test it to tell the state they are in.
            if (a->isCheckable()) {
                const QSignalBlocker block(a);
                a->setChecked(!checked);
            }
            MenuItem_Click(array, index);
        });
    }
}

// Every language-dependent text of the window: the menus' from the menu
// table, then the panels', the subsystems' and the trace view's.
void MenuBar::SetCaptions() {
    const int LangOffset = ctx_.Ws.LangOffset;
    SetMenuTexts(items_, LangOffset);
    emit CaptionsSet(LangOffset);
    ctx_.Links.FileSets->SetCaptions();
    ctx_.Links.Dispersion->SetCaptions();
    ctx_.Trace->SetCaptions(LangOffset);
}

// ---- The router ----

void MenuBar::EnterMenuRoutine(const QString& name, std::unique_ptr<MenuRoutine> routine) {
    routines_[name] = std::move(routine);
}

void MenuBar::RunMenuRoutine(const QString& name) {
    const auto it = routines_.find(name);
    if (it != routines_.end() && it->second) it->second->Run();
}

bool MenuBar::HasMenuRoutine(const QString& name) const {
    const auto it = routines_.find(name);
    return it != routines_.end() && it->second;
}

QStringList MenuBar::RoutineNames() const {
    QStringList names;
    for (const auto& [name, routine] : routines_) names << name;
    return names;
}

// The items of File > Batch run with the floating windows left where they are
// (ActiveFrontFlag 0); the Execute menu's items reset the help context (what
// the waveform popup answers is its item, WavePopup::ShowWavePopupMenu);
// the Special menu's items raise the automation client's event.
void MenuBar::MenuItem_Click(MenuArray array, int index) {
    const MenuItemRow* row = FindMenuItem(array, index);
    if (!row) return;
    const QString routine = QString::fromLatin1(row->Routine.data(), static_cast<qsizetype>(row->Routine.size()));
    switch (array) {
    case MenuArray::Special: ctx_.Links.Automation->RaiseEvents(kEventSpecialMenu, index); return;
    case MenuArray::FileBach:
        activeFrontFlag_ = 0;
        RunMenuRoutine(routine);
        activeFrontFlag_ = -1;
        return;
    case MenuArray::Exec: SetHelpContextID(&ctx_.Window, 0); break;
    default: break;
    }
    RunMenuRoutine(routine);
}

void MenuBar::SetScaleItemEnabled(int index, bool on) { items_.SetItemEnabled(MenuArray::Scale, index, on); }

}  // namespace mainwindow
