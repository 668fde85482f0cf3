// The design of the main window: every control at its designed place, in
// twips before the size scaling. The upper half holds the parameter frame,
// the automatic results and the trace tabs over the waveform; the lower half
// holds the result panels stacked at their places, of which the display
// state shows one set at a time. The trace view builds its own controls
// (the waveform with its bars, the scale and shift frame and the grids under
// the waveform) between them.
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "mainwindow/form_design.h"
#include "mainwindow/main_form.h"
#include "mainwindow/panel_host.h"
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

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

QString N(const char* name) { return QString::fromLatin1(name); }

// One row of title, colon, value and unit labels.
struct RowColumns {
    int Title, TitleWidth, Colon, Value, ValueWidth, Unit, UnitWidth;
};

}  // namespace

void MainForm::BuildControls() {
    QWidget* form = form_;
    BuildParameterPanels(form);
    BuildTraceTabs(form);
    // The marker move frame stands under the right end of the event table,
    // which is built with the view after it and covers it.
    BuildMarkerMove(form);
    BuildTraceView(form);
    BuildLowerPanels(form);
    BuildMultiFiberPanels(form);
    BuildDispersionPanels(form);
}

void MainForm::BuildParameterPanels(QWidget* form) {
    FrmParameter = Frame(form, "FrmParameter", 60, 0, 5985, 1050, "Measurement Parameter");
    QWidget* p = FrmParameter;
    TitleTitleLabel = Label(p, N("TitleTitleLabel"), 90, 165, 480, 225, N("Title"));
    TitleColon = Label(p, N("TitleColon"), 570, 165, 90, 225, N(":"));
    TitleLabel = Label(p, N("TitleLabel"), 675, 165, 5220, 225);
    for (QLabel* l : {TitleTitleLabel, TitleColon, TitleLabel}) l->setCursor(Qt::PointingHandCursor);

    // Three columns of title, colon and value; rows at 405, 615, 825.
    struct Cell {
        int Title;
        const char* Text;
        QLabel** Value;
        const char* ValueName;
        int Column;
        int Row;
    };
    const Cell cells[] = {
        {0, "DR", &DistRange, "DistRange", 0, 0},   {2, "PW", &PulseWidth, "PulseWidth", 0, 1},
        {10, "WL", &Wavelength, "Wavelength", 0, 2}, {4, "SS", &SmpStart, "SmpStart", 1, 0},
        {6, "SE", &SmpEnd, "SmpEnd", 1, 1},          {8, "SR", &SmpRes, "SmpRes", 1, 2},
        {12, "IOR", &Iorlabel, "Iorlabel", 2, 0},    {14, "Average", &AveLabel, "AveLabel", 2, 1},
        {16, "Date", &DateLabel, "DateLabel", 2, 2},
    };
    static constexpr int kColTitle[] = {90, 1830, 3570};
    static constexpr int kColTitleWidth[] = {330, 330, 825};
    static constexpr int kColValueWidth[] = {1275, 1275, 1455};
    for (const Cell& c : cells) {
        const int y = 405 + 210 * c.Row;
        const int colon = kColTitle[c.Column] + kColTitleWidth[c.Column];
        SmpTitleLabel[c.Title] = Label(p, ArrayName("SmpTitleLabel", c.Title), kColTitle[c.Column], y,
                                       kColTitleWidth[c.Column], 210, N(c.Text));
        SmpTitleLabel[c.Title + 1] =
            Label(p, ArrayName("SmpTitleLabel", c.Title + 1), colon, y, 75, 210, N(":"));
        *c.Value = Label(p, N(c.ValueName), colon + 75, y, kColValueWidth[c.Column], 210);
    }
    for (QLabel* l : {SmpTitleLabel[12], SmpTitleLabel[13], Iorlabel}) l->setCursor(Qt::PointingHandCursor);

    // The fibre chooser of the multi-fibre mode stands where the trace tabs are.
    SmpTitleLabel[18] = Label(form, ArrayName("SmpTitleLabel", 18), 300, 1095, 1200, 225, N("Current File  :"));
    Files100 = Make<QComboBox>(form, N("Files100"), 1515, 1050, 3600, 300);

    AutoResult = Frame(form, "AutoResult", 6120, 30, 2370, 1020, "Auto Results");
    QWidget* a = AutoResult;
    AutoResultData[0] = Label(a, ArrayName("AutoResultData", 0), 90, 180, 2190, 210);
    const RowColumns c{90, 1035, 1125, 1200, 660, 1875, 450};
    const int rowY[] = {390, 585, 780};
    const char* titles[] = {"Fiber Length", "Total Loss", "Total R.Loss"};
    const int data[] = {1, 2, 4};
    for (int r = 0; r < 3; ++r) {
        AutoResultTitle[2 * r] = Label(a, ArrayName("AutoResultTitle", 2 * r), c.Title, rowY[r], c.TitleWidth, 210,
                                       N(titles[r]));
        AutoResultTitle[2 * r + 1] =
            Label(a, ArrayName("AutoResultTitle", 2 * r + 1), c.Colon, rowY[r], 75, 210, N(":"));
        AutoResultData[data[r]] =
            Label(a, ArrayName("AutoResultData", data[r]), c.Value, rowY[r], c.ValueWidth, 210, {}, kRight);
        AutoResultUnit[r] = Label(a, ArrayName("AutoResultUnit", r), c.Unit, rowY[r], c.UnitWidth, 210,
                                  N(r == 0 ? "km" : "dB"));
    }
    AutoResultData[3] = Label(a, ArrayName("AutoResultData", 3), c.Value, rowY[0], 1125, 210, N("Out of Range"));
    AutoResultData[3]->hide();
}

void MainForm::BuildTraceTabs(QWidget* form) {
    FrmTab = Make<QFrame>(form, N("FrmTab"), 300, 1065, 7515, 285);
    for (int i = 0; i < 8; ++i) {
        SSTabWave[i] = Make<platform::Panel3D>(FrmTab, ArrayName("SSTabWave", i), 939 * i, 0, 930, 285);
        SSTabWave[i]->SetCaption(QString::number(i + 1));
    }
}

void MainForm::BuildMarkerMove(QWidget* form) {
    FrmMarker = Frame(form, "FrmMarker", 5520, 4800, 2100, 1020, "");
    MarkerMoveLabel = Label(FrmMarker, N("MarkerMoveLabel"), 120, 210, 1860, 225, N("Marker Move"), kCentre);
    for (int i = 0; i < 3; ++i)
        MarkerMove[i] = Spin(FrmMarker, ArrayName("MarkerMove", i), Qt::Horizontal, 120 + 645 * i, 540, 570, 330);
}

void MainForm::BuildLowerPanels(QWidget* form) {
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
