// The main window's menus: the menu tree with its keyboard shortcuts, the
// captions of every menu, label, frame, button, option button and tab taken
// from the string table at start-up, and the exit, help and window-size
// commands.
#include <QMainWindow>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "model/workspace.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/startup_rules.h"
#include "ui/window_look.h"
#include "mainwindow/auto_result_panel.h"
#include "ui/form_design.h"
#include "mainwindow/help_window.h"
#include "mainwindow/window_display.h"
#include "mainwindow/window_parts.h"
#include "view/trace_view.h"
#include "mainwindow/menu_controller.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

using ui::design::ArrayName;

namespace {

using ui::design::SetText;

QString Latin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// The menus of the menu table: the bar's menus, File's two submenus, the
// automation client's hidden menu and the three popups.
void MenuController::BuildMenus() {
    MainMenus& m = parts_.MenuItems;
    auto newMenu = [this](QMenu*& menu, const char* name) {
        menu = new QMenu(&parts_.Window);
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

    QMenuBar* bar = parts_.Window.menuBar();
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
        a->setObjectName(ArrayName(arrayNames[arr], row.Index));
        m.Slot(row.Array, row.Index) = a;
    }
    m.MenuFileItem[3]->setMenu(m.MenuFileGraph);
    m.MenuFileItem[11]->setMenu(m.MenuFileBach);
    for (QAction* a : m.MenuSizeItem) a->setCheckable(true);
    bar->addMenu(m.MenuSpecial)->setVisible(false);
}

void MenuController::Menu_Exit() { parts_.Window.close(); }

void MenuController::Menu_Help() { ShowHelpForActiveWindow(); }

void MenuController::Menu_Size(int index) {
    if (index < 0 || index > 2) return;
    const int LangOffset = parts_.Ws.LangOffset;
    const QSize area = parts_.Look.AvailableArea();
    const int size = WindowSizeOfItem(index);
    if (!WindowSizeFits(size, area)) {
        // Refused: its windows would run off the screen. The item of the
        // size the next start takes stays checked.
        const int checked = CheckedSizeItem(FittingWindowSize(parts_.Settings.IniData.WindowSize, area));
        for (int i = 0; i < 3; ++i) parts_.MenuItems.MenuSizeItem[i]->setChecked(i == checked);
        platform::MsgBox(WindowSizeTooLargeText(size, area, LangOffset), platform::MsgButtons::OK,
                         platform::MsgIcon::Warning, QString(), &parts_.Window);
        return;
    }
    parts_.Settings.IniData.WindowSize = static_cast<std::int16_t>(size);
    for (int i = 0; i < 3; ++i) parts_.MenuItems.MenuSizeItem[i]->setChecked(i == index);
    platform::MsgBox(platform::LoadResString(LangOffset + 8108), platform::MsgButtons::OK, platform::MsgIcon::None,
                     QString(), &parts_.Window);
}

// Every language-dependent text of the window: the menus' from the menu
// table, then the panels'.
void MenuController::SetCaptions() {
    const int LangOffset = parts_.Ws.LangOffset;
    auto t = [](int id) { return platform::LoadResString(id); };

    for (const MenuItemRow& row : kMenuTable)
        if (row.StringNo != 0)
            MenuItem(row.Array, row.Index)->setText(t(LangOffset + row.StringNo) + Latin1(row.Suffix));

    parts_.Parameters->SetCaptions(LangOffset);
    parts_.AutoResults->SetCaptions(LangOffset);
    parts_.MarkerMoves->SetCaptions(LangOffset);
    parts_.MarkerResults->SetCaptions(LangOffset);
    parts_.Links.FileSets->SetCaptions();
    parts_.Links.Dispersion->SetCaptions();
    parts_.Trace->SetCaptions(LangOffset);
}

}  // namespace mainwindow
