// The design of the main window: every control at its designed place, in
// twips before the size scaling. The upper half holds the parameter frame,
// the automatic results, the trace tabs over the waveform with its position
// bars and the scale and shift frame; the lower half holds the result panels
// stacked at their places, of which the display state shows one set at a time.
// The parameter and automatic-result panels build their own controls.
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "mainwindow/auto_result_panel.h"
#include "mainwindow/form_design.h"
#include "mainwindow/main_form.h"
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
using design::Option;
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
    BuildLowerPanels(form);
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

    FrmMarker = Frame(form, "FrmMarker", 5520, 4800, 2100, 1020, "");
    MarkerMoveLabel = Label(FrmMarker, N("MarkerMoveLabel"), 120, 210, 1860, 225, N("Marker Move"), kCentre);
    for (int i = 0; i < 3; ++i)
        MarkerMove[i] = Spin(FrmMarker, ArrayName("MarkerMove", i), Qt::Horizontal, 120 + 645 * i, 540, 570, 330);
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

    // Marker positions: rows "*", X1, X2, X3, X4, V; the colons carry the
    // indexes 6 to 11 in the same order.
    MakPos6 = Frame(form, "MakPos6", 7740, 4800, 1815, 1725, "Marker Position");
    const char* names6[] = {"*", "X1", "X2", "X3", "X4", "V"};
    for (int i = 0; i < 6; ++i) {
        const int y = 240 + 240 * i;
        MakPosTitle[i] = Label(MakPos6, ArrayName("MakPosTitle", i), 90, y, 300, 225, N(names6[i]));
        MakPosTitle[i + 6] = Label(MakPos6, ArrayName("MakPosTitle", i + 6), 390, y, 90, 225, N(":"));
        MarkPosition[i] = Label(MakPos6, ArrayName("MarkPosition", i), 480, y, 810, 225, {}, kRight);
        MakPosUnit[i] = Label(MakPos6, ArrayName("MakPosUnit", i), 1305, y, 450, 225, N("km"));
    }
    MakPosTitle[0]->setFont(design::MarkFont());
    MakPos2 = Frame(form, "MakPos2", 7680, 4920, 1815, 780, "Marker Position");
    const char* names2[] = {"*", "X"};
    for (int i = 0; i < 2; ++i) {
        const int y = 240 + 240 * i;
        MakPosTitle2[i] = Label(MakPos2, ArrayName("MakPosTitle2", i), 90, y, 300, 225, N(names2[i]));
        MakPosTitle2[i + 2] = Label(MakPos2, ArrayName("MakPosTitle2", i + 2), 390, y, 90, 225, N(":"));
        MarkPosition2[i] = Label(MakPos2, ArrayName("MarkPosition2", i), 480, y, 810, 225, {}, kRight);
        MakPosUnit2[i] = Label(MakPos2, ArrayName("MakPosUnit2", i), 1305, y, 450, 225, N("km"));
    }
    MakPosTitle2[0]->setFont(design::MarkFont());

    // The manual results: tab 0 splice and return loss, tab 1 loss and total
    // return loss.
    TabManualResult = Make<QTabWidget>(form, N("TabManualResult"), 120, 4920, 5250, 1530);
    auto* splice = new QWidget;
    auto* loss = new QWidget;
    splice->setObjectName(N("SpliceResult"));
    loss->setObjectName(N("LossResult"));
    TabManualResult->addTab(splice, N("Splice && Return Loss"));
    TabManualResult->addTab(loss, N("Loss && Total Return Loss"));
    {
        // Row: title, "Loss(", "*", ")", ":", value, unit.
        const int y0 = 90, dy = 240;
        const char* rowTitle[] = {"Splice", "Return"};
        for (int r = 0; r < 2; ++r) {
            const int b = 5 * r, y = y0 + dy * r;
            SpliceResultTitle[b] = Label(splice, ArrayName("SpliceResultTitle", b), 90, y, 600, 225, N(rowTitle[r]));
            SpliceResultTitle[b + 1] = Label(splice, ArrayName("SpliceResultTitle", b + 1), 690, y, 420, 225, N("Loss("));
            SpliceResultTitle[b + 2] = Label(splice, ArrayName("SpliceResultTitle", b + 2), 1110, y, 150, 225, N("*"), kCentre);
            SpliceResultTitle[b + 3] = Label(splice, ArrayName("SpliceResultTitle", b + 3), 1260, y, 90, 225, N(")"));
            SpliceResultTitle[b + 4] = Label(splice, ArrayName("SpliceResultTitle", b + 4), 1350, y, 90, 225, N(":"));
        }
        SpliceResultTitle[2]->setFont(design::MarkFont());
        const char* fiber[] = {"Fiber Loss[x1-x2]", "Fiber Loss[x3-x4]"};
        for (int r = 0; r < 2; ++r) {
            const int b = 10 + 2 * r, y = y0 + dy * (2 + r);
            SpliceResultTitle[b] = Label(splice, ArrayName("SpliceResultTitle", b), 90, y, 1260, 225, N(fiber[r]));
            SpliceResultTitle[b + 1] = Label(splice, ArrayName("SpliceResultTitle", b + 1), 1350, y, 90, 225, N(":"));
        }
        const char* units[] = {"dB", "dB", "dB/km", "dB/km"};
        for (int r = 0; r < 4; ++r) {
            const int y = y0 + dy * r;
            SpliceResultData[r] = Label(splice, ArrayName("SpliceResultData", r), 1440, y, 1050, 225, {}, kRight);
            SpliceUnit[r] = Label(splice, ArrayName("SpliceUnit", r), 2520, y, 900, 225, N(units[r]));
        }
        OptSpliceLSA = Option(splice, N("OptSpliceLSA"), 3660, 180, 1200, 255, "LSA");
        OptSplice2PA = Option(splice, N("OptSplice2PA"), 3660, 480, 1200, 255, "2PA");

        // Row: title, "(", "*-X", "):", value, unit.
        const char* lossTitle[] = {"Distance", "Loss", "Fiber Loss"};
        const char* lossUnit[] = {"km", "dB", "dB/km"};
        for (int r = 0; r < 3; ++r) {
            const int b = 4 * r, y = y0 + dy * r;
            LossResultTitle[b] = Label(loss, ArrayName("LossResultTitle", b), 90, y, 1050, 225, N(lossTitle[r]));
            LossResultTitle[b + 1] = Label(loss, ArrayName("LossResultTitle", b + 1), 1140, y, 90, 225, N("("));
            LossResultTitle[b + 2] = Label(loss, ArrayName("LossResultTitle", b + 2), 1230, y, 345, 225, N("*-X"), kCentre);
            LossResultTitle[b + 2]->setFont(design::MarkFont());
            LossResultTitle[b + 3] = Label(loss, ArrayName("LossResultTitle", b + 3), 1575, y, 150, 225, N("):"));
            LossResultData[r] = Label(loss, ArrayName("LossResultData", r), 1830, y, 1050, 225, {}, kRight);
            LossUnit[r] = Label(loss, ArrayName("LossUnit", r), 2895, y, 780, 225, N(lossUnit[r]));
        }
        const int y = y0 + dy * 3;
        TRLResultTitle[0] = Label(loss, ArrayName("TRLResultTitle", 0), 90, y, 1275, 225, N("Total Return Loss"));
        TRLResultTitle[1] = Label(loss, ArrayName("TRLResultTitle", 1), 1365, y, 360, 225, N("*-X"), kCentre);
        TRLResultTitle[1]->setFont(design::MarkFont());
        TRLResultTitle[2] = Label(loss, ArrayName("TRLResultTitle", 2), 1725, y, 90, 225, N(":"));
        TRLResultData = Label(loss, N("TRLResultData"), 1830, y, 1050, 225, {}, kRight);
        TRLossUnit = Label(loss, N("TRLossUnit"), 2895, y, 780, 225, N("dB"));
        OptLossLSA = Option(loss, N("OptLossLSA"), 3780, 180, 1200, 255, "LSA");
        OptLoss2PA = Option(loss, N("OptLoss2PA"), 3780, 480, 1200, 255, "2PA");
    }

    ZeroPosFrame = Frame(form, "ZeroPosFrame", 480, 5520, 3015, 735, "Horizontal Offset");
    ZeroPosTitle = Label(ZeroPosFrame, N("ZeroPosTitle"), 120, 330, 1350, 225, N("Horizontal Offset"));
    Label(ZeroPosFrame, {}, 1470, 330, 90, 225, N(":"));
    ZeroPosition = Label(ZeroPosFrame, N("ZeroPosition"), 1575, 330, 870, 225, {}, kRight);
    ZeroPosUnit = Label(ZeroPosFrame, N("ZeroPosUnit"), 2460, 330, 450, 225, N("km"));

    // Execute stands where Prior stands, Return where Next stands.
    CmdPrior = Button(form, N("CmdPrior"), 5400, 6120, 975, 375, "Prior");
    CmdExecute = Button(form, N("CmdExecute"), 5400, 6120, 975, 375, "Execute");
    CmdNext = Button(form, N("CmdNext"), 6450, 6120, 975, 375, "Next");
    CmdReturn = Button(form, N("CmdReturn"), 6450, 6120, 975, 375, "Return");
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
