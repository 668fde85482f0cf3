/*
 * Builds the controls of the fibre-end view into the three host widgets the main window hands
 * over, and leaves them hidden. The constructor fixes names, places and sizes in twips, while the
 * member values in the rows are filled in later by the view that works on this panel. Captions in
 * the program's language come from a separate call, which replaces the ones given at construction.
 * Visibility then follows the dispersion entry of the menu state.
 */
#include "dispersion/fiber_end_panel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include "ui/form_design.h"
#include "ui/panel_builder.h"
#include "platform/strings.h"

namespace dispersion {

using namespace ui::design;

// The fibre-end host is the QObject parent, so the panel object is deleted with that host.
FiberEndPanel::FiberEndPanel(const mainwindow::DispersionHosts& hosts) : QObject(hosts.FiberEnd) {
    FrmFiberEnd = ui::HostFrame(hosts.FiberEnd, "FrmFiberEnd", "Fiber End");
    QWidget* f = FrmFiberEnd;
    LineWLcolor = Make<QFrame>(f, N("LineWLcolor"), 60, 495, 5280, 255);
    // The outline around the current member's row; its colour is also the
    // row option's background.
    LineWLcolor->setFrameStyle(QFrame::Box | QFrame::Plain);
    LineWLcolor->setLineWidth(1);
    QPalette mark = LineWLcolor->palette();
    mark.setColor(QPalette::WindowText, QColor(0x80, 0xA0, 0xFF));
    LineWLcolor->setPalette(mark);
    // The outline stays hidden until a row is highlighted. It lies inside the frame, so it needs
    // no place in the lists that show and hide the controls.
    LineWLcolor->hide();
    const int headX[] = {540, 1860, 3600, 4680};
    const int headW[] = {1260, 1680, 1020, 660};
    const char* heads[] = {"Wavelength", "Marker Position", "IOR", "Invalid"};
    for (int i = 0; i < 4; ++i)
        Lbltitle[i] = Label(f, ArrayName("Lbltitle", i), headX[i], 240, headW[i], 225, N(heads[i]));
    for (int k = 0; k < 4; ++k) {
        // The rows start at 510, 780, 1050 and 1320 twips. The option and the box are 30 twips
        // taller than the labels, so they start 15 higher to share the labels' centre line.
        const int y = 510 + 270 * k;
        LblFibEndNo[k] = Label(f, ArrayName("LblFibEndNo", k), 120, y, 360, 225, QString::number(k + 1), kCentre);
        OptWaveLength[k] = Option(f, ArrayName("OptWaveLength", k), 540, y - 15, 1260, 255, "----");
        LblFiberEnd[k] = Label(f, ArrayName("LblFiberEnd", k), 1860, y, 1140, 225, {}, kRight);
        LblFiberUnit[k] = Label(f, ArrayName("LblFiberUnit", k), 3015, y, 525, 225);
        LblIOR[k] = Label(f, ArrayName("LblIOR", k), 3600, y, 1020, 225, {}, kRight);
        ChkInvalid[k] = Make<QCheckBox>(f, ArrayName("ChkInvalid", k), 4860, y - 15, 300, 255);
    }

    // The commands one above the other, 420 twips apart.
    for (int i = 0; i < 3; ++i)
        CmdCD[i] = Button(hosts.GraphCommands, ArrayName("CmdCD", i), 0, 420 * i, 1500, 375,
                          i == 0   ? "Delay"
                          : i == 1 ? "Dispersion"
                                   : "Slope");

    // The file name line: the title over the name.
    LblCDfilename = Label(hosts.FileName, N("LblCDfilename"), 0, 0, 900, 225, N("File Name"));
    LblWdmFileName = Label(hosts.FileName, N("LblWdmFileName"), 0, 225, 5130, 225);

    // The view is shown only by its own layout.
    for (QWidget* w :
         std::initializer_list<QWidget*>{FrmFiberEnd, CmdCD[0], CmdCD[1], CmdCD[2], LblCDfilename, LblWdmFileName})
        w->hide();
}

void FiberEndPanel::SetCaptions(int langOffset) {
    // The language is chosen by the offset added to each text number.
    auto t = [langOffset](int n) { return platform::LoadResString(langOffset + n); };
    SetText(FrmFiberEnd, t(4450));
    SetText(CmdCD[0], t(4451));
    SetText(CmdCD[1], t(4452));
    SetText(CmdCD[2], t(4453));
    SetText(LblCDfilename, t(4461));
    SetText(Lbltitle[0], t(4455));
    SetText(Lbltitle[1], t(4316));
    SetText(Lbltitle[2], t(4308));
    SetText(Lbltitle[3], t(4466));
}

void FiberEndPanel::SetMenuState(const mainwindow::MenuModel& menu) {
    const mainwindow::Tri& shown = menu.Panels[mainwindow::PnlDispersion];
    // An unset entry means no change: the controls keep the visibility they have.
    if (!shown) return;
    for (QWidget* w :
         std::initializer_list<QWidget*>{FrmFiberEnd, CmdCD[0], CmdCD[1], CmdCD[2], LblCDfilename, LblWdmFileName})
        w->setVisible(*shown);
}

}  // namespace dispersion
