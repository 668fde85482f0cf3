#include "mainwindow/menu_bar_tree.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include "mainwindow/core/menu_table.h"
#include "mainwindow/main_menus.h"
#include "platform/strings.h"
#include "ui/form_design.h"

namespace mainwindow {

namespace {

QString Latin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// Qt picks the reader of a picture file by first loading every image-format
// plugin and asking each; the style's own pictures are PNG files, which the
// built-in reader reads. The menu bar's overflow button takes such a picture
// when it is made, and the window's group boxes one when first painted, so
// both are read here with the plugins out of sight (the group box's stays
// in the pixmap cache): the plugins then load when a picture first needs
// one, not at start-up.
QMenuBar* MakeMenuBar(QMainWindow& window) {
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    QMenuBar* bar = window.menuBar();
    QPixmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
    QCoreApplication::setLibraryPaths(paths);
    return bar;
}

}  // namespace

void BuildMenuTree(QMainWindow& window, MainMenus& m) {
    auto newMenu = [&window](QMenu*& menu, const char* name) {
        menu = new QMenu(&window);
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

    QMenuBar* bar = MakeMenuBar(window);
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

void SetMenuTexts(MainMenus& items, int langOffset) {
    for (const MenuItemRow& row : kMenuTable)
        if (row.StringNo != 0)
            items.Item(row.Array, row.Index)
                ->setText(platform::LoadResString(langOffset + row.StringNo) + Latin1(row.Suffix));
}

}  // namespace mainwindow
