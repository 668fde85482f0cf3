// The design of the main window: every control at its designed place, in
// twips before the size scaling. The upper half holds the parameter frame,
// the automatic results, the trace tabs over the waveform with its position
// bars and the scale and shift frame; the lower half holds the result panels
// stacked at their places, of which the display state shows one set at a time.
// The parameter, automatic-result, marker-spin and marker-result panels build
// their own controls.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "mainwindow/auto_result_panel.h"
#include "mainwindow/form_design.h"
#include "mainwindow/main_form.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/panel_host.h"
#include "mainwindow/parameter_panel.h"
#include "mainwindow/picture_box.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/spin_button.h"

namespace mainwindow {

using design::ArrayName;
using design::Button;
using design::Frame;
using design::Label;
using design::Make;
using design::Spin;
using design::VLine;

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

QString N(const char* name) { return QString::fromLatin1(name); }

// One row of title, colon, value and unit labels.
struct RowColumns {
    int Title, TitleWidth, Colon, Value, ValueWidth, Unit, UnitWidth;
};

}  // namespace

// The panels are made in the order that stacks them as designed: one made
// later stands over one made before.
void MainForm::BuildControls() {
    QWidget* form = form_;
    Parameters = new ParameterPanel(form, this);
    AutoResults = new AutoResultPanel(form, this);
    BuildWaveArea(form);
    BuildScaleArea(form);
    MarkerMoves = new MarkerMovePanel(form, this);
    BuildLowerPanels(form);
    MarkerResults = new MarkerResultPanel(form, this);
    BuildMultiFiberPanels(form);
    BuildDispersionPanels(form);
}

void MainForm::BuildWaveArea(QWidget* form) {
    FrmTab = Make<QFrame>(form, N("FrmTab"), 300, 1065, 7515, 285);
    for (int i = 0; i < 8; ++i) {
        SSTabWave[i] = Make<platform::Panel3D>(FrmTab, ArrayName("SSTabWave", i), 939 * i, 0, 930, 285);
        SSTabWave[i]->SetCaption(QString::number(i + 1));
    }

    HBar = Make<PictureBox>(form, N("HBar"), 300, 1350, 7515, 135);
    HBar->SetBackColor(0xFFFFFF);
    HBarMove = Make<PictureBox>(HBar, N("HBarMove"), 0, 0, 7515, 135);
    HBarMove->SetBackColor(0xFF0000);
    HBarMove->setCursor(Qt::SizeHorCursor);

    VBarA = Make<PictureBox>(form, N("VBarA"), 60, 1500, 180, 3015);
    VBarA->SetBackColor(0xFFFFFF);
    VBarMove = Make<PictureBox>(VBarA, N("VBarMove"), 0, 0, 180, 3015);
    VBarMove->SetBackColor(0xFF0000);
    VBarMove->setCursor(Qt::SizeVerCursor);

    // The waveform picture: 501 x 201 pixels at the Small size.
    Wave = Make<PictureBox>(form, N("Wave"), 300, 1500, 7515, 3015);
    Wave->SetBackColor(0xC0C0C0);
    Wave->SetSource(&View.Wave.Image);
    for (int i = 0; i < 6; ++i) MarkerLine[i] = VLine(Wave, ArrayName("MarkerLine", i), Wave->height());
    ZeroLine = VLine(Wave, N("ZeroLine"), Wave->height());
    HoriOffLabel = Label(Wave, N("HoriOffLabel"), 7515 - 960, 15, 900, 210, N("R-MEAS"), kRight);
    HoriOffLabel->hide();

    PosMarker = Make<PictureBox>(form, N("PosMarker"), 300, 4515, 7515, 225);
    PosMarker->SetBackColor(0xFFFFFF);

    NoWaveLabel = Label(form, N("NoWaveLabel"), 2857, 2850, 2400, 300, N("No Wave Data"), kCentre);
    NoWaveLabel->setFont(design::MarkFont());
    NoWaveLabel->hide();

    // The poor-launch warning over the top right corner of the waveform.
    LooseContactPic = Make<PictureBox>(form, N("LooseContactPic"), 7335, 1515, 450, 450);
    LooseContactPic->SetBackColor(0xC0C0C0);
    {
        QImage& img = LooseContactPic->OwnImage();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = img.rect().adjusted(2, 2, -2, -2);
        p.setBrush(QColor(0xFF, 0xD0, 0x00));
        p.setPen(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        QFont f = design::MarkFont();
        f.setPixelSize(static_cast<int>(r.height() * 0.6));
        p.setFont(f);
        p.drawText(r.adjusted(0, r.height() * 0.25, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
    }
    LooseContactPic->hide();

    NowPosLabel = Label(form, N("NowPosLabel"), 7950, 4065, 3360, 225, N("Current Position"));
    NowPos = Label(form, N("NowPos"), 7950, 4290, 3360, 225, {}, kRight);
}

void MainForm::BuildScaleArea(QWidget* form) {
    FrmScaleShift = Frame(form, "FrmScaleShift", 7890, 1065, 3420, 2520, "Scale && Shift");
    QWidget* s = FrmScaleShift;
    const RowColumns c{120, 900, 0, 1035, 840, 1890, 660};
    const char* titles[] = {"H-SCALE", "V-SCALE", "H-SHIFT", "V-SHIFT"};
    const char* units[] = {"km/div", "dB/div", "km", "dB"};
    for (int r = 0; r < 4; ++r) {
        const int y = 240 + 270 * r;
        ScaleTitleLabel[r] = Label(s, ArrayName("ScaleTitleLabel", r), c.Title, y, c.TitleWidth, 225, N(titles[r]));
        ScaleLabel[r] = Label(s, ArrayName("ScaleLabel", r), c.Value, y, c.ValueWidth, 225, {}, kRight);
        if (r < 3) {
            UnitLabel[r] = Label(s, ArrayName("UnitLabel", r), c.Unit, y, c.UnitWidth, 225, N(units[r]));
        } else {
            Label(s, {}, c.Unit, y, c.UnitWidth, 225, N(units[r]));
        }
    }
    HSpin = Spin(s, N("HSpin"), Qt::Horizontal, 2610, 750, 600, 285);
    VSpinA = Spin(s, N("VSpinA"), Qt::Vertical, 2775, 1005, 270, 330);

    CmdHin = Button(s, N("CmdHin"), 120, 1335, 780, 330, "H+");
    CmdHout = Button(s, N("CmdHout"), 915, 1335, 780, 330, "H-");
    CmdVin = Button(s, N("CmdVin"), 1710, 1335, 780, 330, "V+");
    CmdVout = Button(s, N("CmdVout"), 2505, 1335, 780, 330, "V-");
    CmdFullView = Button(s, N("CmdFullView"), 120, 1695, 3165, 330, "Full View");

    ScaleTitleLabel[4] = Label(s, ArrayName("ScaleTitleLabel", 4), c.Title, 2100, c.TitleWidth, 225, N("V-Offset"));
    ScaleLabel[4] = Label(s, ArrayName("ScaleLabel", 4), c.Value, 2100, c.ValueWidth, 225, {}, kRight);
    Label(s, {}, c.Unit, 2100, 300, 225, N("dB"));
    Cmdrst = Button(s, N("Cmdrst"), 2250, 2055, 450, 300, "RST");
    {
        QFont f(QString::fromLatin1(platform::kFaceSans));
        f.setPointSizeF(8.25);
        Cmdrst->setFont(f);
    }
    VSpinOff = Spin(s, N("VSpinOff"), Qt::Vertical, 2775, 2040, 270, 330);
    FrmScaleShift->setProperty("Tag", N("L"));

    // The fibre length of the combined trace in the both-ends mode.
    ScaleTitleLabel[5] = Label(form, ArrayName("ScaleTitleLabel", 5), 7950, 3615, 1095, 225, N("Fiber End"));
    ScaleLabel[5] = Label(form, ArrayName("ScaleLabel", 5), 9060, 3615, 2250, 225, {}, kRight);
    for (QLabel* l : {ScaleTitleLabel[5], ScaleLabel[5]}) l->setCursor(Qt::PointingHandCursor);
}

void MainForm::BuildLowerPanels(QWidget* form) {
    EventTbl = Make<platform::FlexGrid>(form, N("EventTbl"), 0, 4860, 7095, 1740);
    EventTbl->SetCols(8);
    EventTbl->SetRows(2);
    EventZoom = Make<platform::FlexGrid>(form, N("EventZoom"), 0, 4800, 4635, 510);
    EventZoom->SetCols(5);
    EventZoom->SetRows(2);
    ZoomResult = Make<platform::FlexGrid>(form, N("ZoomResult"), 0, 5760, 4635, 750);
    ZoomResult->SetCols(4);
    ZoomResult->SetRows(3);
    for (int i = 0; i < 2; ++i)
        ZoomCmtLabel[i] = Label(form, ArrayName("ZoomCmtLabel", i), 60, 5325 + 195 * i, 4875, 210);
}

// The multi-fibre panels are the file sets' own: the window reserves their
// places, the set's loss results, the current fibre's results and the event
// item, where the panels of the other modes stand.
void MainForm::BuildMultiFiberPanels(QWidget* form) {
    MultiFiberHost.LossResult = MakePanelHost(form, N("MultiFiberLossHost"), 120, 4740, 5175, 1770);
    MultiFiberHost.Results = MakePanelHost(form, N("MultiFiberResultHost"), 5520, 4800, 2415, 1695);
    MultiFiberHost.EventItem = MakePanelHost(form, N("MultiFiberItemHost"), 7920, 4800, 1545, 1695);
}

// The dispersion views are the dispersion link's own: the window reserves
// their places, where the panels of the OTDR views stand.
void MainForm::BuildDispersionPanels(QWidget* form) {
    DispersionHost.FiberEnd = MakePanelHost(form, N("FiberEndHost"), 0, 4800, 5400, 1740);
    DispersionHost.GraphCommands = MakePanelHost(form, N("CDCommandHost"), 5520, 4860, 1500, 1215);
    DispersionHost.Back = MakePanelHost(form, N("CDBackHost"), 5520, 6120, 1500, 375);
    DispersionHost.FileName = MakePanelHost(form, N("CDFileNameHost"), 6180, 120, 5130, 450);
    DispersionHost.Selectors = MakePanelHost(form, N("CDSelectorHost"), 120, 105, 3960, 735);
    DispersionHost.Graph = MakePanelHost(form, N("CDGraphHost"), 300, 1065, 7515, 3675);
    DispersionHost.Result = MakePanelHost(form, N("CDResultHost"), 0, 4800, 5400, 1740);
    DispersionHost.ScaleUnit = MakePanelHost(form, N("CDScaleHost"), 7890, 1065, 3420, 1890);
}

}  // namespace mainwindow
