// The menu bar: the menu tree with its keyboard shortcuts, the captions of
// the window taken from the string table at start-up, the menu state and
// the router.
#include "mainwindow/menu_bar.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "mainwindow/core/automation_link.h"
#include "mainwindow/core/difference.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/window_context.h"
#include "mainwindow/window_display.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"
#include "ui/form_design.h"
#include "ui/window_look.h"
#include "view/trace_view.h"

namespace mainwindow {

namespace {

QString Latin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

template <std::size_t N>
void Apply(const std::array<QAction*, N>& items, const ItemStates<N>& st) {
    for (std::size_t i = 0; i < N; ++i) {
        QAction* a = items[i];
        if (!a) continue;
        if (st.Visible[i]) a->setVisible(*st.Visible[i]);
        if (st.Enabled[i]) a->setEnabled(*st.Enabled[i]);
        if (st.Checked[i]) {
            a->setCheckable(true);
            a->setChecked(*st.Checked[i]);
        }
    }
}

}  // namespace

MenuBar::MenuBar(WindowContext& ctx, MenuPanels& panels, WindowRoutines& window)
    : ctx_(ctx), panels_(panels), window_(window) {}

MenuBar::~MenuBar() = default;

// ---- The menu tree and the captions ----

// The menus of the menu table: the bar's menus, File's two submenus, the
// automation client's hidden menu and the three popups.
void MenuBar::BuildMenus() {
    MainMenus& m = items_;
    auto newMenu = [this](QMenu*& menu, const char* name) {
        menu = new QMenu(&ctx_.Window);
        menu->setObjectName(QString::fromLatin1(name));
    };
    newMenu(m.MenuFile, "MenuFile");
    newMenu(m.MenuFileGraph, "MenuFileGraph");
    newMenu(m.MenuFileBach, "MenuFileBach");
    newMenu(m.MenuCopy, "MenuCopy");
    newMenu(m.MenuExec, "MenuExec");
    newMenu(m.MenuMeas, "MenuMeas");
    newMenu(m.MenuPara, "MenuPara");
    newMenu(m.MenuScale, "MenuScale");
    newMenu(m.MenuWin, "MenuWin");
    newMenu(m.MenuSize, "MenuSize");
    newMenu(m.MenuHelp, "MenuHelp");
    newMenu(m.MenuSpecial, "MenuSpecial");
    newMenu(m.MenuPopup, "MenuPopup");
    newMenu(m.MenuWavePopup, "MenuWavePopup");
    newMenu(m.MenuFilePopup, "MenuFilePopup");
    // The menu each array's items stand in; the bar's items are its menus
    // ("&Option" acts itself).
    QMenu* const barMenus[] = {m.MenuFile,  m.MenuCopy, m.MenuExec, m.MenuMeas, m.MenuPara,
                               m.MenuScale, nullptr,    m.MenuWin,  m.MenuSize, m.MenuHelp};
    QMenu* const host[kMenuArrayCount] = {nullptr,       m.MenuFile,  m.MenuFileGraph, m.MenuFileBach,
                                          m.MenuCopy,    m.MenuExec,  m.MenuMeas,      m.MenuPara,
                                          m.MenuScale,   m.MenuWin,   m.MenuSize,      m.MenuHelp,
                                          m.MenuSpecial, m.MenuPopup, m.MenuWavePopup, m.MenuFilePopup};
    static const char* const arrayNames[kMenuArrayCount] = {
        "MenuTopItem",    "MenuFileItem",  "MenuFileGraphItem", "MenuFileBachItem", "MenuCopyItem", "MenuExecItem",
        "MenuMeasItem",   "MenuParaItem",  "MenuScaleItem",     "MenuWinItem",      "MenuSizeItem", "MenuHelpItem",
        "MenuSpecialSub", "MenuPopupItem", "MenuWavePopupItem", "MenuFilePopupItem"};

    QMenuBar* bar = ctx_.Window.menuBar();
    for (const MenuItemRow& row : kMenuTable) {
        const int arr = static_cast<int>(row.Array);
        QAction* a = nullptr;
        if (row.Array == MenuArray::Top) {
            QMenu* menu = barMenus[row.Index];
            a = menu ? bar->addMenu(menu) : bar->addAction(QString());
            a->setText(Latin1(row.Design));
        } else if (row.Design == "-") {
            a = host[arr]->addSeparator();
        } else {
            a = host[arr]->addAction(Latin1(row.Design));
        }
        if (!row.Shortcut.empty()) a->setShortcut(QKeySequence(Latin1(row.Shortcut)));
        a->setObjectName(ui::design::ArrayName(arrayNames[arr], row.Index));
        m.Slot(row.Array, row.Index) = a;
    }
    m.MenuFileItem[3]->setMenu(m.MenuFileGraph);
    m.MenuFileItem[11]->setMenu(m.MenuFileBach);
    for (QAction* a : m.MenuSizeItem) a->setCheckable(true);
    bar->addMenu(m.MenuSpecial)->setVisible(false);
}

// Every item but a separator runs through MenuItem_Click.
void MenuBar::ConnectMenus() {
    // The result panel's Auto Zoom: the event table, then the zoom while
    // events are shown.
    RegisterMenuRoutine(QStringLiteral("PopupAutoZoom"), [this] {
        RunMenuRoutine(QStringLiteral("Menu_EventTable"));
        const std::int16_t mode = ctx_.Ws.CurMeasState().Mode;
        if ((mode == model::StepEventTable && ctx_.Trace->View.Events.EventDispRange[1] > 0) ||
            (mode == model::StepMixTable && ctx_.Trace->View.Events.MixDispCount > 0))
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
// table, then the panels'.
void MenuBar::SetCaptions() {
    const int LangOffset = ctx_.Ws.LangOffset;
    for (const MenuItemRow& row : kMenuTable)
        if (row.StringNo != 0)
            items_.Item(row.Array, row.Index)
                ->setText(platform::LoadResString(LangOffset + row.StringNo) + Latin1(row.Suffix));

    panels_.SetPanelCaptions(LangOffset);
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
// the waveform popup answers is its item, ViewControls::ShowWavePopupMenu);
// the Special menu's items raise the automation client's event.
void MenuBar::MenuItem_Click(MenuArray array, int index) {
    const MenuItemRow* row = FindMenuItem(array, index);
    if (!row) return;
    const QString routine = Latin1(row->Routine);
    switch (array) {
    case MenuArray::Special: ctx_.Links.Automation->RaiseEvents(kEventSpecialMenu, index); return;
    case MenuArray::FileBach:
        activeFrontFlag_ = 0;
        RunMenuRoutine(routine);
        activeFrontFlag_ = -1;
        return;
    case MenuArray::Exec: window_.SetHelpContextID(0); break;
    default: break;
    }
    RunMenuRoutine(routine);
}

bool MenuBar::ItemChecked(MenuArray array, int index) const {
    const QAction* a = items_.Item(array, index);
    return a && a->isChecked();
}

void MenuBar::SetScaleItemEnabled(int index, bool on) { items_.SetItemEnabled(MenuArray::Scale, index, on); }

// ---- The menu state ----

void MenuBar::SetMenuState() {
    model::SelStateBlock& sel = ctx_.Ws.SelState;
    model::MeasStateEntry& state = ctx_.Ws.CurMeasState();
    const model::TraceRecord& cur = ctx_.Ws.CurWaveRec();
    const std::int16_t mode = sel.DispMode[0];

    // The SCALE & SHIFT frame: long with the V-Offset row in the normal mode,
    // short without it otherwise.
    ctx_.Trace->ScaleShift->SetFrameLength(mode == model::ModeNormal, ctx_.Look.SizeFactorY);

    MenuInputs in;
    in.WaveCount = sel.WaveCount;
    in.DispMode0 = mode;
    in.DispMode1 = sel.DispMode[1];
    in.BothTab = sel.CurWave[1];
    in.State = state.Mode;
    in.StateGroup = state.Group;
    if (model::IsDisplaySlot(sel.CurWave[0]))
        in.CurSlotGroup = ctx_.Ws.MeasState[static_cast<std::size_t>(sel.CurWave[0])].Group;
    for (int i = 0; i < model::kDisplaySlots; ++i) {
        const model::MeasStateEntry& e = ctx_.Ws.MeasState[static_cast<std::size_t>(i)];
        if (e.Loaded == -1 && e.Group == state.Group) ++in.GroupLoadedCount;
    }
    in.HasWaveData = cur.HasWaveData;
    in.FileKind = cur.FileKind;
    in.MarkerMode = cur.MarkerMode;
    in.LandmarkCount = cur.LandmarkCount;
    in.PointCount = cur.PointCount;
    in.EventDispRange1 = ctx_.Trace->View.Events.EventDispRange[1];
    in.MixDispCount = ctx_.Trace->View.Events.MixDispCount;
    in.GazoFlag = ctx_.Settings.GazoFlag;
    in.FiberNum = ctx_.Ws.FiberNum;
    if (DifferenceStepRuns(sel.WaveCount, mode, sel.DispMode[1])) in.Diff = MakeAutoDifference();
    in.DiffWaveNo1 = sel.DiffWaveNo1;
    in.DiffWaveNo2 = sel.DiffWaveNo2;

    const MenuModel m = ComputeMenuState(in);
    const MenuItems& it = m.Items;
    Apply(items_.MenuTopItem, it.Top);
    Apply(items_.MenuFileItem, it.File);
    Apply(items_.MenuFileGraphItem, it.FileGraph);
    Apply(items_.MenuFileBachItem, it.FileBatch);
    Apply(items_.MenuCopyItem, it.Copy);
    Apply(items_.MenuExecItem, it.Exec);
    Apply(items_.MenuMeasItem, it.Meas);
    Apply(items_.MenuParaItem, it.Para);
    Apply(items_.MenuScaleItem, it.Scale);
    Apply(items_.MenuWinItem, it.Win);
    Apply(items_.MenuSizeItem, it.Size);
    Apply(items_.MenuHelpItem, it.Help);
    Apply(items_.MenuPopupItem, it.Popup);
    Apply(items_.MenuWavePopupItem, it.WavePopup);
    window_.SetHelpContextID(m.HelpContext);

    // The trace view's controls by panel; the window's own panels show and
    // hide themselves.
    const view::ScaleShiftPanel& scale = *ctx_.Trace->ScaleShift;
    const std::array<std::vector<QWidget*>, kMenuPanelCount> viewPanels{{
        {scale.CmdVin},
        {scale.CmdVout},
        {scale.CmdHin},
        {scale.CmdHout},
        {scale.CmdFullView},
        {scale.HSpin},
        {scale.VSpinA},
        {scale.VSpinOff},
        {scale.Cmdrst},
        {ctx_.Trace->LooseContactPic},
        {ctx_.Trace->VBarA},
        {scale.ScaleTitleLabel[5], scale.ScaleLabel[5]},
        {},  // FrmMarker
        {},  // FrmScale: the dispersion panels apply their own
        {},  // FrmCDUnit
        {},  // the title line
        {},  // FrmParameter
        {scale.FrmScaleShift},
        {},  // FrmTab
        {},  // the fibre chooser
        {},  // the controls of the dispersion views
    }};
    for (int p = 0; p < kMenuPanelCount; ++p) {
        const Tri& shown = m.Panels[static_cast<std::size_t>(p)];
        if (!shown) continue;
        const std::vector<QWidget*>& widgets = viewPanels[static_cast<std::size_t>(p)];
        if (widgets.empty())
            panels_.ShowMenuPanel(p, *shown);
        else
            for (QWidget* w : widgets) w->setVisible(*shown);
    }
    ctx_.Links.Dispersion->SetMenuState(m);
    if (m.CustomCondPointer) panels_.SetConditionPointer(*m.CustomCondPointer);

    switch (m.Layout) {
    case DispersionLayout::FiberEnd: ctx_.Links.Dispersion->SetFiberEndViewLayout(); break;
    case DispersionLayout::CDGraph: ctx_.Links.Dispersion->SetCDGraphViewLayout(); break;
    case DispersionLayout::None: break;
    }
    Apply(items_.MenuParaItem, m.AfterLayout.Para);
    Apply(items_.MenuFileItem, m.AfterLayout.File);

    if (m.State != state.Mode) state.Mode = static_cast<std::int16_t>(m.State);
    if (m.ScaleButtons) ctx_.Trace->SetScaleButtonState();
    if (m.PlaceMarkerFrame) panels_.PlaceMarkerFrame();

    // An automation client that has disabled the menus keeps them disabled;
    // the states computed here are what its release brings back.
    if (ctx_.Links.AutomationMenus->MenusHeld()) {
        std::array<bool, 10> states{};
        for (std::size_t i = 0; i < items_.MenuTopItem.size(); ++i) {
            states[i] = items_.MenuTopItem[i]->isEnabled();
            items_.MenuTopItem[i]->setEnabled(false);
        }
        ctx_.Links.AutomationMenus->KeepTopMenuStates(states);
    }
}

DiffOutcome MenuBar::MakeAutoDifference() {
    int a = -1;
    int b = -1;
    for (int i = 0; i < model::kDisplaySlots && b < 0; ++i) {
        if (ctx_.Ws.MeasState[static_cast<std::size_t>(i)].Loaded != -1) continue;
        if (a < 0)
            a = i;
        else
            b = i;
    }
    if (b < 0) return DiffOutcome::Failed;
    const DiffOutcome made = MakeDifference(ctx_.Ws, a, b, *ctx_.Links.AnalysisDialogs);
    if (made == DiffOutcome::Made) ctx_.Links.AnalysisDialogs->SetDiffWaveRedraw(true);
    return made;
}

}  // namespace mainwindow
