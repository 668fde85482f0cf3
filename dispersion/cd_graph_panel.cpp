#include "dispersion/cd_graph_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

#include "ui/form_design.h"
#include "ui/label_fit.h"
#include "ui/panel_builder.h"
#include "ui/window_look.h"
#include "mainwindow/core/dispersion_layout_host.h"
#include "platform/font_faces.h"
#include "platform/strings.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"

namespace dispersion {

using namespace ui::design;
using ui::HostFrame;

namespace {

// The largest pixel size of the font, at most its own, at which every text
// fits `room` pixels, so none is cut.
QFont FittingFont(QFont font, const QStringList& texts, int room) {
    const auto widest = [&] {
        int w = 0;
        for (const QString& t : texts)
            w = std::max(w, static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(t))));
        return w;
    };
    int size = QFontInfo(font).pixelSize();
    while (size > 6 && widest() > room) font.setPixelSize(--size);
    return font;
}

}  // namespace

CDGraphPanel::CDGraphPanel(const mainwindow::DispersionHosts& hosts, mainwindow::DispersionLayoutHost& layout)
    : QObject(hosts.Graph) {
    // The selectors take the place of the parameter frame.
    QWidget* s = hosts.Selectors;
    LblAproxFomula = Label(s, N("LblAproxFomula"), 0, 45, 1500, 225, N("Approx.Formula"));
    CboAproxFormula = Make<QComboBox>(s, N("CboAproxFormula"), 1560, 0, 2400, 315);
    LblRefWavelength = Label(s, N("LblRefWavelength"), 0, 465, 1500, 225, N("Ref.Wavelength"));
    CboRefWavelength = Make<QComboBox>(s, N("CboRefWavelength"), 1560, 420, 2400, 315);

    FrmGraph = HostFrame(hosts.Graph, "FrmGraph");
    // The graph view clears what it does not draw: the trace picture it
    // stands over stays out of its margins.
    FrmGraph->setAutoFillBackground(true);
    QWidget* g = FrmGraph;
    PicCDGraphCaptionV = Make<platform::PictureBox>(g, N("PicCDGraphCaptionV"), 30, 150, 300, 2700);
    PicCDGraphCaptionV->SetBackColor(0xFFFFFF);
    captionFont_ = PicCDGraphCaptionV->font();
    for (int i = 0; i < 6; ++i)
        LblCDGraphVal[i] = Label(g, ArrayName("LblCDGraphVal", i), 345, 2640 - 510 * i, 600, 210, {}, kRight);
    PicGraph = Make<platform::PictureBox>(g, N("PicGraph"), 960, 150, 6435, 2700);
    PicGraph->SetBackColor(0xFFFFFF);
    LinCursor = VLine(PicGraph, N("LinCursor"), PicGraph->height());
    lvlCDwavemarker = Label(g, N("lvlCDwavemarker"), 1020, 210, 1200, 225, {}, kCentre);
    lvlCDwavemarker->setFrameShape(QFrame::Box);
    // Centred under grid lines 0, 3 and 6; the last one ends at the frame's
    // edge, where a centred label would be cut.
    for (int i = 0; i < 3; ++i)
        LblCDGraphWaveLength[i] =
            Label(g, ArrayName("LblCDGraphWaveLength", i), 960 + 2145 * i - 450, 2865, 900, 210, {}, kCentre);
    LblCDGraphWaveLength[3] = Label(g, ArrayName("LblCDGraphWaveLength", 3), 7515 - 900, 2865, 900, 210, {}, kRight);
    HscGraph = Make<QScrollBar>(g, N("HscGraph"), 960, 3090, 6435, 240);
    HscGraph->setOrientation(Qt::Horizontal);
    LblCDGraphCaptionH = Label(g, N("LblCDGraphCaptionH"), 3600, 3360, 1200, 225, N("Wavelength"), kCentre);
    LblCDGraphUnit = Label(g, N("LblCDGraphUnit"), 30, 3360, 600, 225);
    LblCDGraphUnit->hide();
    FrmGraph->setMouseTracking(true);
    // The mouse's moves over the graph go to the main window.
    FrmGraph->installEventFilter(new ui::EventHook(
        QEvent::MouseMove,
        [host = &layout](QEvent*) {
            host->FrmGraph_MouseMove();
            return false;
        },
        this));

    FrmCDResult = HostFrame(hosts.Result, "FrmCDResult");
    QWidget* r = FrmCDResult;
    const char* kinds[] = {"Delay", "Dispersion", "Slope"};
    for (int i = 0; i < 3; ++i)
        OptCDResult[i] = Option(r, ArrayName("OptCDResult", i), 120 + 1560 * i, 240, 1500, 255, kinds[i]);
    // The cursor's place and the three curve values beside it, then the
    // zero-dispersion wavelength and the total dispersion, then the
    // reference member's length, wavelength and IOR.
    // The zero-dispersion title is the longest: its value label, right
    // aligned, leaves it the room it needs at the Small size.
    LblCDWavelentghTitle = Label(r, N("LblCDWavelentghTitle"), 120, 600, 1500, 225, N("Wavelength"));
    LblCDWavelength = Label(r, N("LblCDWavelength"), 1620, 600, 1260, 225, {}, kRight);
    LblZeroDispTitle = Label(r, N("LblZeroDispTitle"), 120, 870, 1560, 225, N("Zero dispersion WL"));
    LblTotalDispTitle = Label(r, N("LblTotalDispTitle"), 120, 1140, 1500, 225, N("Total dispersion"));
    LblFiberLengthTitle = Label(r, N("LblFiberLengthTitle"), 120, 1410, 1080, 225, N("(Fiber length"));
    for (int i = 0; i < 3; ++i) LblCDResult[i] = Label(r, ArrayName("LblCDResult", i), 3000, 600 + 270 * i, 2340, 225);
    LblCDResult[3] = Label(r, ArrayName("LblCDResult", 3), 1680, 870, 1200, 225, {}, kRight);
    LblCDResult[4] = Label(r, ArrayName("LblCDResult", 4), 1620, 1140, 1260, 225, {}, kRight);
    LblCDResult[5] = Label(r, ArrayName("LblCDResult", 5), 1200, 1410, 1200, 225, {}, kRight);
    LblCDWL = Label(r, N("LblCDWL"), 2520, 1410, 1200, 225);
    LblCDIOR = Label(r, N("LblCDIOR"), 3720, 1410, 1620, 225);

    // The scale frame over the unit frame.
    FrmScale = Frame(hosts.ScaleUnit, "FrmScale", 0, 0, 3420, 1050, "");
    LblScale = Label(FrmScale, N("LblScale"), 120, 330, 900, 225, N("Scale"));
    LblScaleValue = Label(FrmScale, N("LblScaleValue"), 1035, 330, 900, 225, {}, kRight);
    for (int i = 0; i < 2; ++i)
        SpnScale[i] = Spin(FrmScale, ArrayName("SpnScale", i), Qt::Vertical, 1980 + 285 * i, 255, 270, 390);
    FrmCDUnit = Frame(hosts.ScaleUnit, "FrmCDUnit", 0, 1110, 3420, 780, "Unit");
    OptCDUnit[0] = Option(FrmCDUnit, ArrayName("OptCDUnit", 0), 120, 330, 1050, 255, "nm");
    OptCDUnit[1] = Option(FrmCDUnit, ArrayName("OptCDUnit", 1), 1290, 330, 1050, 255, "THz");

    // Wider than the graph commands: its caption is longer, and it has the
    // room up to them.
    CmdBackToOTDR = Button(hosts.Back, N("CmdBackToOTDR"), 0, 0, 2100, 375, "Back To OTDR Screen");
    // The caption is fitted again whenever the window scales the button.
    CmdBackToOTDR->installEventFilter(new ui::EventHook(
        QEvent::Resize,
        [this](QEvent*) {
            FitBackCaption();
            return false;
        },
        this));
    backFont_ = CmdBackToOTDR->font();
    valueFont_ = LblCDGraphVal[0]->font();

    // The views are shown only by their own layouts.
    for (QWidget* w :
         std::initializer_list<QWidget*>{LblAproxFomula, CboAproxFormula, LblRefWavelength, CboRefWavelength, FrmGraph,
                                         FrmCDResult, FrmScale, FrmCDUnit, CmdBackToOTDR})
        w->hide();
}

void CDGraphPanel::SetUnitCaptions(int langOffset, bool thz) {
    const QString title = platform::LoadResString(langOffset + (thz ? 7302 : 4455));
    SetText(LblCDWavelentghTitle, title);
    // The axis caption sizes itself to its text and is centred under the
    // scroll bar.
    SetText(LblCDGraphCaptionH, title + (thz ? QStringLiteral("[THz]") : QStringLiteral("[nm]")));
    LblCDGraphCaptionH->adjustSize();
    LblCDGraphCaptionH->move(HscGraph->x() + HscGraph->width() / 2 - LblCDGraphCaptionH->width() / 2,
                             LblCDGraphCaptionH->y());
}

void CDGraphPanel::SetCaptions(int langOffset) {
    auto t = [langOffset](int n) { return platform::LoadResString(langOffset + n); };
    SetText(CmdBackToOTDR, t(4454));
    FitBackCaption();
    SetUnitCaptions(langOffset, false);
    SetText(OptCDResult[0], t(4456));
    SetText(OptCDResult[1], t(4457));
    SetText(OptCDResult[2], t(4458));
    SetText(LblZeroDispTitle, t(4462));
    SetText(LblTotalDispTitle, t(4463));
    SetText(LblFiberLengthTitle, t(4464));
    SetText(FrmCDUnit, t(4469));
    SetText(LblScale, t(4470));
}

void CDGraphPanel::FitBackCaption() {
    // A frame and a margin each side.
    CmdBackToOTDR->setFont(FittingFont(backFont_, {CmdBackToOTDR->text()}, CmdBackToOTDR->width() - 8));
}

void CDGraphPanel::FitFormulaBox() {
    QComboBox* box = CboAproxFormula;
    int widest = 0;
    for (int i = 0; i < box->count(); ++i) widest = std::max(widest, ui::CaptionLineWidth(*box, box->itemText(i)));
    // The style draws the chosen formula a pixel inside its text field.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const int needed = box->width() - field.width() + widest + 2;
    if (needed <= box->width()) return;
    // The box widens to the right, and its host with it.
    box->resize(needed, box->height());
    QWidget* host = box->parentWidget();
    const int right = box->x() + box->width();
    if (host && right > host->width()) host->resize(right, host->height());
}

void CDGraphPanel::SetGraphValues(const std::array<QString, 6>& texts) {
    for (std::size_t k = 0; k < texts.size(); ++k) LblCDGraphVal[k]->setText(texts[k]);
    const QFont font =
        FittingFont(valueFont_, QStringList(texts.begin(), texts.end()), LblCDGraphVal[0]->contentsRect().width());
    for (QLabel* label : LblCDGraphVal) label->setFont(font);
}

void CDGraphPanel::SetControlFonts(const ui::WindowLook& look, int langOffset) {
    // The font the window gives its controls: the fitted texts start from
    // it, whatever they were fitted to before.
    backFont_ = look.DlgFont;
    valueFont_ = look.DlgFont;
    FitBackCaption();
    QFont vertical = captionFont_;
    vertical.setFamily(langOffset == platform::kLangJapanese ? look.DlgFont.family()
                                                             : QString::fromLatin1(platform::kFaceSerif));
    vertical.setPointSizeF(look.DlgFont.pointSizeF());
    vertical.setBold(look.DlgFont.bold());
    PicCDGraphCaptionV->setFont(vertical);
    LblCDGraphCaptionH->setFont(vertical);
}

void CDGraphPanel::SetMenuState(const mainwindow::MenuModel& menu) {
    using namespace mainwindow;
    auto apply = [&menu](int panel, std::initializer_list<QWidget*> controls) {
        const Tri& shown = menu.Panels[static_cast<std::size_t>(panel)];
        if (!shown) return;
        for (QWidget* w : controls) w->setVisible(*shown);
    };
    apply(PnlFrmScale, {FrmScale});
    apply(PnlFrmCDUnit, {FrmCDUnit});
    apply(PnlDispersion,
          {CboRefWavelength, CboAproxFormula, LblAproxFomula, LblRefWavelength, FrmGraph, FrmCDResult, CmdBackToOTDR});
}

void CDGraphPanel::Load() {
    lvlCDwavemarker->setAutoFillBackground(true);
    QPalette p = lvlCDwavemarker->palette();
    p.setColor(QPalette::Window, Qt::white);
    lvlCDwavemarker->setPalette(p);
}

}  // namespace dispersion
