// The main window's menus: the menu tree with its keyboard shortcuts, the
// captions of every menu, label, frame, button, option button and tab taken
// from the string table at start-up, and the exit, help and window-size
// commands.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "model/workspace.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/startup_rules.h"
#include "mainwindow/form_design.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_form.h"
#include "platform/widgets/msg_box.h"
#include "platform/strings.h"

namespace mainwindow {

using design::ArrayName;

namespace {

// Menu items as designed: "-" makes a separator; the shortcut stays in both
// languages.
struct ItemDesign {
    const char* Caption;
    const char* Shortcut = nullptr;
};

template <std::size_t N>
void AddItems(QMenu* menu, const char* arrayName, std::array<QAction*, N>& items,
              std::initializer_list<ItemDesign> design) {
    int i = 0;
    for (const ItemDesign& d : design) {
        const bool separator = QLatin1String(d.Caption) == QLatin1String("-");
        QAction* a = separator ? menu->addSeparator() : menu->addAction(QString::fromLatin1(d.Caption));
        if (d.Shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(d.Shortcut)));
        a->setObjectName(ArrayName(arrayName, i));
        items[static_cast<std::size_t>(i++)] = a;
    }
}

using design::SetText;
void SetText(QAction* a, const QString& text) { a->setText(text); }

}  // namespace

void MainForm::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto submenu = [&](QMenu*& menu, const char* name, int top) {
        menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
        MenuTopItem[top] = bar->addMenu(menu);
    };
    submenu(MenuFile, "MenuFile", 0);
    submenu(MenuCopy, "MenuCopy", 1);
    submenu(MenuExec, "MenuExec", 2);
    submenu(MenuMeas, "MenuMeas", 3);
    submenu(MenuPara, "MenuPara", 4);
    submenu(MenuScale, "MenuScale", 5);
    MenuTopItem[6] = bar->addAction(QStringLiteral("&Option"));
    submenu(MenuWin, "MenuWin", 7);
    submenu(MenuSize, "MenuSize", 8);
    submenu(MenuHelp, "MenuHelp", 9);
    const char* topCaptions[] = {"&File", "Copy", "&Execute", "&Measurement", "&Parameters",
                                 "&Scale", "&Option", "&Window", "Screen Size", "&Help"};
    for (int i = 0; i < 10; ++i) {
        MenuTopItem[i]->setObjectName(ArrayName("MenuTopItem", i));
        MenuTopItem[i]->setText(QString::fromLatin1(topCaptions[i]));
    }

    AddItems(MenuFile, "MenuFileItem", MenuFileItem,
             {{"&Open...", "F3"}, {"&Save", "F2"}, {"Save &As...", "Shift+F2"}, {"&Graphic Output"},
              {"Text Output..."}, {"-"}, {"Waveform Clear"}, {"Uncompress zip..."},
              {"Remote File Transfer..."}, {"-"}, {"&Print...", "Ctrl+P"}, {"&Batch"},
              {"Print Setup..."}, {"-"}, {"E&xit"}});
    MenuFileGraph = new QMenu(this);
    MenuFileGraph->setObjectName(QStringLiteral("MenuFileGraph"));
    AddItems(MenuFileGraph, "MenuFileGraphItem", MenuFileGraphItem,
             {{"&This Window..."}, {"&Part of Window..."}, {"&Waveform only..."}, {"Waveform && &Scale..."}});
    MenuFileItem[3]->setMenu(MenuFileGraph);
    MenuFileBach = new QMenu(this);
    MenuFileBach->setObjectName(QStringLiteral("MenuFileBach"));
    AddItems(MenuFileBach, "MenuFileBachItem", MenuFileBachItem,
             {{"&Print..."}, {"&Report Output..."}, {"&Text Output..."}});
    MenuFileItem[11]->setMenu(MenuFileBach);

    AddItems(MenuCopy, "MenuCopyItem", MenuCopyItem,
             {{"&This Window"}, {"&Event Table"}, {"&Waveform only"}, {"&Full Waveform"},
              {"&Difference Waveform"}, {"Event &Information"}, {"&Landmark Infomation"}, {"Fiber End..."},
              {"Result"}});
    AddItems(MenuExec, "MenuExecItem", MenuExecItem,
             {{"&Undo", "Ctrl+U"}, {"&Clear", "Ctrl+L"}, {"&Execute", "Ctrl+Z"}, {"&Return", "Ctrl+R"}});
    AddItems(MenuMeas, "MenuMeasItem", MenuMeasItem,
             {{"&Measurement Mode...", "Ctrl+O"}, {"Result Table"}, {"-"}, {"Auto &Search", "F4"},
              {"Mix Event Table"}, {"Auto &Zoom", "F5"}, {"Editing &Events...", "F6"},
              {"Splice && Return Loss", "F7"}, {"Loss && Total Return Loss", "Shift+F7"}, {"-"},
              {"&Horizontal Offset", "Ctrl+J"}, {"-"}, {"&LSA/2PA     ", "F8"}, {"-"},
              {"&Next Event/Marker", "F9"}, {"&Prior Event/Marker", "Shift+F9"}, {"-"}, {"Delay"},
              {"Dispersion"}, {"Slope"}, {"OTDR Screen"}, {"-"}, {"Mar&ker Position...", "Ctrl+K"},
              {"Vertical Adjust"}, {"-"}, {"E&vent Comments...", "Ctrl+N"}, {"L&andmark..."}});
    AddItems(MenuPara, "MenuParaItem", MenuParaItem,
             {{"&Measurement Parameters...", "Ctrl+M"}, {"&Fiber End...", "Ctrl+E"}, {"Title...", "Ctrl+T"},
              {"&Display Conditions...", "Ctrl+S"}, {"Sampling &Information...", "Ctrl+I"}, {"Header..."},
              {"&Block Information..."}});
    AddItems(MenuScale, "MenuScaleItem", MenuScaleItem,
             {{"Horizontal Zoom-IN", "F11"}, {"Horizontal Zoom-OUT", "Shift+F11"}, {"-"},
              {"Vertical Zoom-IN", "F12"}, {"Vertical Zoom-OUT", "Shift+F12"}, {"-"}, {"&Full View", "Ctrl+F"},
              {"-"}, {"&Shift...", "Ctrl+H"}});
    AddItems(MenuWin, "MenuWinItem", MenuWinItem,
             {{"&Full Waveform", "Ctrl+A"}, {"&Difference Waveform", "Ctrl+D"}, {"&Event Information", "Ctrl+V"},
              {"&Landmark Information"}});
    AddItems(MenuSize, "MenuSizeItem", MenuSizeItem, {{"Large"}, {"Middle"}, {"Small"}});
    for (QAction* a : MenuSizeItem) a->setCheckable(true);
    AddItems(MenuHelp, "MenuHelpItem", MenuHelpItem, {{"&Help"}, {"&About..."}});

    // Hidden menus: the automation client's menu and the three popups.
    MenuSpecial = new QMenu(this);
    MenuSpecial->setObjectName(QStringLiteral("MenuSpecial"));
    AddItems(MenuSpecial, "MenuSpecialSub", MenuSpecialSub,
             {{""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}});
    bar->addMenu(MenuSpecial)->setVisible(false);
    MenuPopup = new QMenu(this);
    MenuPopup->setObjectName(QStringLiteral("MenuPopup"));
    AddItems(MenuPopup, "MenuPopupItem", MenuPopupItem,
             {{"EventTable"}, {"Auto Zoom"}, {"Splice && Return Loss"}, {"Loss && Total Return Loss"}});
    MenuWavePopup = new QMenu(this);
    MenuWavePopup->setObjectName(QStringLiteral("MenuWavePopup"));
    AddItems(MenuWavePopup, "MenuWavePopupItem", MenuWavePopupItem,
             {{"Adjust"}, {"Position"}, {"Delay"}, {"Dispersion"}, {"Slope"}, {"OTDR Screen"},
              {"Copy to Clipboard"}, {"&Fiber End..."}});
    MenuFilePopup = new QMenu(this);
    MenuFilePopup->setObjectName(QStringLiteral("MenuFilePopup"));
    AddItems(MenuFilePopup, "MenuFilePopupItem", MenuFilePopupItem, {{"Open"}, {"Close"}, {"Disable"}});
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

// Every language-dependent text of the window, in one fixed sequence: the
// menus first, then the panels, the Graphic Output submenu last.
void MainForm::SetCaptions() {
    const int LangOffset = Ws.LangOffset;
    auto t = [](int id) { return platform::LoadResString(id); };

    SetText(MenuTopItem[0], t(LangOffset + 1001));
    SetText(MenuTopItem[1], t(LangOffset + 1083));
    SetText(MenuTopItem[2], t(LangOffset + 1020));
    SetText(MenuTopItem[3], t(LangOffset + 1025));
    SetText(MenuTopItem[4], t(LangOffset + 1039));
    SetText(MenuTopItem[5], t(LangOffset + 1047));
    SetText(MenuTopItem[6], t(LangOffset + 1054));
    SetText(MenuTopItem[7], t(LangOffset + 1055));
    SetText(MenuTopItem[8], t(LangOffset + 1077));
    SetText(MenuTopItem[9], t(LangOffset + 1061));

    SetText(MenuFileItem[0], t(LangOffset + 1002));
    SetText(MenuFileItem[1], t(LangOffset + 1003));
    SetText(MenuFileItem[2], t(LangOffset + 1004));
    SetText(MenuFileItem[3], t(LangOffset + 1105));
    SetText(MenuFileItem[4], t(LangOffset + 1096));
    SetText(MenuFileItem[6], t(LangOffset + 1081));
    SetText(MenuFileItem[7], t(LangOffset + 1082));
    SetText(MenuFileItem[8], t(LangOffset + 1005));
    SetText(MenuFileItem[10], t(LangOffset + 1007));
    SetText(MenuFileItem[11], t(LangOffset + 1008));
    SetText(MenuFileItem[12], t(LangOffset + 1009));
    SetText(MenuFileItem[14], t(LangOffset + 1019));

    SetText(MenuFileBachItem[0], t(LangOffset + 1101));
    SetText(MenuFileBachItem[1], t(LangOffset + 1102));
    SetText(MenuFileBachItem[2], t(LangOffset + 1103));

    SetText(MenuExecItem[0], t(LangOffset + 1021));
    SetText(MenuExecItem[1], t(LangOffset + 1022));
    SetText(MenuExecItem[2], t(LangOffset + 1023));
    SetText(MenuExecItem[3], t(LangOffset + 1024));

    SetText(MenuMeasItem[0], t(LangOffset + 1026));
    SetText(MenuMeasItem[1], t(LangOffset + 1104));
    SetText(MenuMeasItem[3], t(LangOffset + 1027));
    SetText(MenuMeasItem[4], t(LangOffset + 1084));
    SetText(MenuMeasItem[5], t(LangOffset + 1028));
    SetText(MenuMeasItem[6], t(LangOffset + 1029));
    SetText(MenuMeasItem[7], t(LangOffset + 1085));
    SetText(MenuMeasItem[8], t(LangOffset + 1086));
    SetText(MenuMeasItem[10], t(LangOffset + 1032));
    SetText(MenuMeasItem[12], t(LangOffset + 1033));
    SetText(MenuMeasItem[14], t(LangOffset + 1034));
    SetText(MenuMeasItem[15], t(LangOffset + 1035));
    SetText(MenuMeasItem[17], t(LangOffset + 1092));
    SetText(MenuMeasItem[18], t(LangOffset + 1093));
    SetText(MenuMeasItem[19], t(LangOffset + 1094));
    SetText(MenuMeasItem[20], t(LangOffset + 1095));
    SetText(MenuMeasItem[22], t(LangOffset + 1036));
    SetText(MenuMeasItem[23], t(LangOffset + 1087));
    SetText(MenuMeasItem[25], t(LangOffset + 1037));
    SetText(MenuMeasItem[26], t(LangOffset + 1038));

    SetText(MenuParaItem[0], t(LangOffset + 1040));
    SetText(MenuParaItem[1], t(LangOffset + 1041));
    SetText(MenuParaItem[2], t(LangOffset + 1088));
    SetText(MenuParaItem[3], t(LangOffset + 1043));
    SetText(MenuParaItem[4], t(LangOffset + 1044));
    SetText(MenuParaItem[5], t(LangOffset + 1089));
    SetText(MenuParaItem[6], t(LangOffset + 1046));

    SetText(MenuScaleItem[0], t(LangOffset + 1048));
    SetText(MenuScaleItem[1], t(LangOffset + 1049));
    SetText(MenuScaleItem[3], t(LangOffset + 1050));
    SetText(MenuScaleItem[4], t(LangOffset + 1051));
    SetText(MenuScaleItem[6], t(LangOffset + 1052));
    SetText(MenuScaleItem[8], t(LangOffset + 1053));

    SetText(MenuWinItem[0], t(LangOffset + 1056));
    SetText(MenuWinItem[1], t(LangOffset + 1057));
    SetText(MenuWinItem[2], t(LangOffset + 1058));
    SetText(MenuWinItem[3], t(LangOffset + 1059));

    SetText(MenuSizeItem[0], t(LangOffset + 1078));
    SetText(MenuSizeItem[1], t(LangOffset + 1079));
    SetText(MenuSizeItem[2], t(LangOffset + 1080));

    SetText(MenuHelpItem[0], t(LangOffset + 1062));
    SetText(MenuHelpItem[1], t(LangOffset + 1063));

    SetText(MenuCopyItem[0], t(LangOffset + 1012));
    SetText(MenuCopyItem[1], t(LangOffset + 1013));
    SetText(MenuCopyItem[2], t(LangOffset + 1014));
    SetText(MenuCopyItem[3], t(LangOffset + 1015));
    SetText(MenuCopyItem[4], t(LangOffset + 1016));
    SetText(MenuCopyItem[5], t(LangOffset + 1017));
    SetText(MenuCopyItem[6], t(LangOffset + 1018));
    SetText(MenuCopyItem[7], t(LangOffset + 1090));
    SetText(MenuCopyItem[8], t(LangOffset + 1091));

    SetText(MenuPopupItem[0], t(LangOffset + 1064));
    SetText(MenuPopupItem[1], t(LangOffset + 1065));
    SetText(MenuPopupItem[2], t(LangOffset + 1085));
    SetText(MenuPopupItem[3], t(LangOffset + 1086));

    SetText(MenuWavePopupItem[0], t(LangOffset + 1069));
    SetText(MenuWavePopupItem[1], t(LangOffset + 1074));
    SetText(MenuWavePopupItem[2], t(LangOffset + 1092));
    SetText(MenuWavePopupItem[3], t(LangOffset + 1093));
    SetText(MenuWavePopupItem[4], t(LangOffset + 1094));
    SetText(MenuWavePopupItem[5], t(LangOffset + 1095));
    SetText(MenuWavePopupItem[6], t(LangOffset + 1075));
    SetText(MenuWavePopupItem[7], t(LangOffset + 1041));

    SetText(MenuFilePopupItem[0], t(LangOffset + 1097));
    SetText(MenuFilePopupItem[1], t(LangOffset + 1098));
    SetText(MenuFilePopupItem[2], t(LangOffset + 1099));

    SetText(AutoResult, t(LangOffset + 4317));
    SetText(AutoResultTitle[0], t(LangOffset + 4318));
    SetText(AutoResultTitle[2], t(LangOffset + 4319));
    SetText(AutoResultTitle[4], t(LangOffset + 4320));
    SetText(CmdExecute, t(LangOffset + 4423));
    SetText(CmdNext, t(LangOffset + 4338));
    SetText(CmdPrior, t(LangOffset + 4337));
    SetText(CmdReturn, t(LangOffset + 4424));
    SetText(HoriOffLabel, t(LangOffset + 4427));
    SetText(LossResultTitle[0], t(LangOffset + 4352));
    SetText(LossResultTitle[4], t(LangOffset + 4353));
    SetText(LossResultTitle[8], t(LangOffset + 4354));
    SetText(MakPos2, t(LangOffset + 4316));
    SetText(MakPos6, t(LangOffset + 4316));
    SetText(MarkerMoveLabel, t(LangOffset + 4350));
    SetText(NoWaveLabel, t(LangOffset + 4428));
    SetText(NowPosLabel, t(LangOffset + 4325));
    SetText(ScaleTitleLabel[0], t(LangOffset + 4321));
    SetText(ScaleTitleLabel[1], t(LangOffset + 4322));
    SetText(ScaleTitleLabel[2], t(LangOffset + 4323));
    SetText(ScaleTitleLabel[3], t(LangOffset + 4324));
    SetText(ScaleTitleLabel[5], t(LangOffset + 4431));
    SetText(FrmParameter, t(LangOffset + 4441));
    SetText(FrmScaleShift, t(LangOffset + 4442));
    SetText(TitleTitleLabel, t(LangOffset + 4447));
    SetText(SmpTitleLabel[0], t(LangOffset + 4301));
    SetText(SmpTitleLabel[2], t(LangOffset + 4302));
    if (LangOffset == platform::kLangJapanese) {
        // The longer Japanese titles: three labels start one pixel (15 twips)
        // further left, their right edges stay.
        for (int i : {4, 6, 8}) {
            QLabel* l = SmpTitleLabel[i];
            l->setGeometry(l->x() - 1, l->y(), l->width() + 1, l->height());
        }
    }
    SetText(SmpTitleLabel[4], t(LangOffset + 4303));
    SetText(SmpTitleLabel[6], t(LangOffset + 4304));
    SetText(SmpTitleLabel[8], t(LangOffset + 4305));
    SetText(SmpTitleLabel[12], t(LangOffset + 4308));
    SetText(SmpTitleLabel[14], t(LangOffset + 4309));
    SetText(SmpTitleLabel[16], t(LangOffset + 4310));
    SetText(SmpTitleLabel[18], t(LangOffset + 4432));
    TabManualResult->setTabText(0, t(LangOffset + 4444));
    SetText(SpliceResultTitle[0], t(LangOffset + 4433));
    SetText(SpliceResultTitle[1], t(LangOffset + 4422));
    SetText(SpliceResultTitle[5], t(LangOffset + 4421));
    SetText(SpliceResultTitle[6], t(LangOffset + 4437));
    SetText(SpliceResultTitle[10], t(LangOffset + 4346));
    SetText(SpliceResultTitle[12], t(LangOffset + 4347));
    SetText(OptSpliceLSA, t(LangOffset + 4348));
    SetText(OptSplice2PA, t(LangOffset + 4349));
    SetText(OptLossLSA, t(LangOffset + 4348));
    SetText(OptLoss2PA, t(LangOffset + 4349));
    TabManualResult->setTabText(1, t(LangOffset + 4445));
    SetText(TRLResultTitle[0], t(LangOffset + 4434));
    SetText(ZeroPosFrame, t(LangOffset + 4436));
    SetText(ZeroPosTitle, t(LangOffset + 4436));
    Links.FileSets->SetCaptions();
    Links.Dispersion->SetCaptions();
    SetText(ScaleTitleLabel[4], t(LangOffset + 4467));
    SetText(Cmdrst, t(LangOffset + 4468));

    SetText(MenuFileGraphItem[0], t(LangOffset + 1012) + QStringLiteral("..."));
    SetText(MenuFileGraphItem[1], t(LangOffset + 1106));
    SetText(MenuFileGraphItem[2], t(LangOffset + 1014) + QStringLiteral("..."));
    SetText(MenuFileGraphItem[3], t(LangOffset + 1107));
}

}  // namespace mainwindow
