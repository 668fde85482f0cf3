// The main window's menus: the menu tree with its keyboard shortcuts, the
// captions of every menu, label, frame, button, option button and tab taken
// from the string table at start-up, and the exit, help and window-size
// commands.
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
#include "mainwindow/auto_result_panel.h"
#include "ui/form_design.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_form.h"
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
void MainForm::BuildMenus() {
    auto newMenu = [this](QMenu*& menu, const char* name) {
        menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
    };
    newMenu(MenuFile, "MenuFile");
    newMenu(MenuFileGraph, "MenuFileGraph");
    newMenu(MenuFileBach, "MenuFileBach");
    newMenu(MenuCopy, "MenuCopy");
    newMenu(MenuExec, "MenuExec");
    newMenu(MenuMeas, "MenuMeas");
    newMenu(MenuPara, "MenuPara");
    newMenu(MenuScale, "MenuScale");
    newMenu(MenuWin, "MenuWin");
    newMenu(MenuSize, "MenuSize");
    newMenu(MenuHelp, "MenuHelp");
    newMenu(MenuSpecial, "MenuSpecial");
    newMenu(MenuPopup, "MenuPopup");
    newMenu(MenuWavePopup, "MenuWavePopup");
    newMenu(MenuFilePopup, "MenuFilePopup");
    // The menu each array's items stand in; the bar's items are its menus
    // ("&Option" acts itself).
    QMenu* const barMenus[] = {MenuFile,  MenuCopy, MenuExec, MenuMeas, MenuPara,
                               MenuScale, nullptr,  MenuWin,  MenuSize, MenuHelp};
    QMenu* const host[kMenuArrayCount] = {nullptr,     MenuFile,  MenuFileGraph, MenuFileBach, MenuCopy, MenuExec,
                                          MenuMeas,    MenuPara,  MenuScale,     MenuWin,      MenuSize, MenuHelp,
                                          MenuSpecial, MenuPopup, MenuWavePopup, MenuFilePopup};
    static const char* const arrayNames[kMenuArrayCount] = {
        "MenuTopItem",    "MenuFileItem",  "MenuFileGraphItem", "MenuFileBachItem", "MenuCopyItem", "MenuExecItem",
        "MenuMeasItem",   "MenuParaItem",  "MenuScaleItem",     "MenuWinItem",      "MenuSizeItem", "MenuHelpItem",
        "MenuSpecialSub", "MenuPopupItem", "MenuWavePopupItem", "MenuFilePopupItem"};

    QMenuBar* bar = menuBar();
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
        MenuSlot(row.Array, row.Index) = a;
    }
    MenuFileItem[3]->setMenu(MenuFileGraph);
    MenuFileItem[11]->setMenu(MenuFileBach);
    for (QAction* a : MenuSizeItem) a->setCheckable(true);
    bar->addMenu(MenuSpecial)->setVisible(false);
}

void MainForm::Menu_Exit() { close(); }

void MainForm::Menu_Help() { ShowHelpForActiveWindow(); }

void MainForm::Menu_Size(int index) {
    if (index < 0 || index > 2) return;
    Settings.IniData.WindowSize = static_cast<std::int16_t>(WindowSizeOfItem(index));
    for (int i = 0; i < 3; ++i) MenuSizeItem[i]->setChecked(i == index);
    const int LangOffset = Ws.LangOffset;
    platform::MsgBox(platform::LoadResString(LangOffset + 8108), platform::MsgButtons::OK, platform::MsgIcon::None,
                     QString(), this);
}

// Every language-dependent text of the window: the menus' from the menu
// table, then the panels'.
void MainForm::SetCaptions() {
    const int LangOffset = Ws.LangOffset;
    auto t = [](int id) { return platform::LoadResString(id); };

    for (const MenuItemRow& row : kMenuTable)
        if (row.StringNo != 0)
            MenuItem(row.Array, row.Index)->setText(t(LangOffset + row.StringNo) + Latin1(row.Suffix));

    Parameters->SetCaptions(LangOffset);
    AutoResults->SetCaptions(LangOffset);
    MarkerMoves->SetCaptions(LangOffset);
    MarkerResults->SetCaptions(LangOffset);
    Links.FileSets->SetCaptions();
    Links.Dispersion->SetCaptions();
    Trace->SetCaptions(LangOffset);
}

}  // namespace mainwindow
