/*
 * Builds and runs the report wizard's output page, where the user picks the medium, the plots and
 * reports, the settings per wavelength, the site names and the error handling. The constructor
 * lays out the controls, fills the choice lists from the report state and loads the stored values.
 * Wavelength settings are edited in a working copy, one tab at a time, and reach the state
 * together with the other controls when Execute or Prior stores the page. SettingFlag is raised
 * while code changes controls, so that their handlers do not take this for the user's action.
 * Execute then checks the workbook link or asks for the printer or file, and leaves its result in
 * Answer and UnloadRequested for the wizard.
 */
#include "report/output_param_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/qt_printer.h"
#include "report/core/report_state.h"
#include "report/wizard_pages.h"
#include "ui/form_design.h"
#include "ui/label_fit.h"
#include "ui/modal_dialog.h"
#include "ui/print_messages.h"
#include "ui/window_look.h"

namespace report {

using ui::design::ArrayName;
using ui::design::N;

namespace {

// True is stored as -1 and false as 0; the loading code tests these fields with != 0, so any
// nonzero value counts as on.
std::int16_t Flag(bool on) { return on ? -1 : 0; }

// Connects a control's signal to a step that runs for the user's changes
// only, not while the page sets its controls.
template <class Control, class Signal, class Step>
void OnUserChange(ReportOutputParamDlg& page, Control* control, Signal signal, Step step) {
    // The slot takes no signal arguments, so it fits both clicked(bool) and
    // currentIndexChanged(int), and the step has to read the control's state itself. SettingFlag
    // is tested when the signal fires, not when it is connected. The page is the context object,
    // so the connection ends with it.
    QObject::connect(control, signal, &page, [&page, step] {
        if (!page.SettingFlag) step();
    });
}

}  // namespace

// The order matters: Layout creates the controls that InitReportOutputParamDlg fills, and
// CurWaveTab must name a valid wavelength before the first tab is shown.
ReportOutputParamDlg::ReportOutputParamDlg(ReportState& st, WizardHost& host) : WizardPage(st, host) {
    setObjectName(N("ReportOutputParamDlg"));
    setModal(true);
    Layout();
    CurWaveTab = 1;
    InitReportOutputParamDlg();
}

ReportOutputParamDlg::~ReportOutputParamDlg() = default;

// Creates a numeric box and enters it with its kind in the parallel arrays boxes_ and boxKinds_.
// The key filter and the range check find a box's rules through these arrays, so a box made any
// other way gets neither. The arrays have a fixed size and at() throws when one box too many is
// made.
QLineEdit* ReportOutputParamDlg::MakeBox(QWidget* parent, const char* name, NumBox kind, int l, int t, int w, int h) {
    auto* box = ui::design::Make<QLineEdit>(parent, N(name), l, t, w, h);
    const NumBoxSpec& spec = NumBoxSpecFor(kind);
    box->setMaxLength(spec.MaxLength);
    if (kind != NumBox::Initial) box->setAlignment(Qt::AlignRight);
    box->installEventFilter(this);
    boxKinds_.at(static_cast<std::size_t>(boxCount_)) = kind;
    boxes_.at(static_cast<std::size_t>(boxCount_)) = box;
    ++boxCount_;
    // A negative Decimals means no limit on decimals. Otherwise surplus decimals are cut on each
    // text change, whether typed, pasted or set by code. The setText inside raises textChanged
    // again, and that nested call ends at the comparison once nothing is left to cut.
    if (spec.Decimals >= 0) {
        connect(box, &QLineEdit::textChanged, this, [box, spec](const QString& text) {
            const QString cut = LimitDecimals(text, spec.Decimals);
            if (cut == text) return;
            // The caret is read before setText, which moves it to the end, and is then limited to
            // the shorter text's length.
            const int caret = box->cursorPosition();
            box->setText(cut);
            box->setCursorPosition(std::min<int>(caret, static_cast<int>(cut.size())));
        });
    }
    return box;
}

// Creates the controls at design coordinates, connects them, and finally sets fonts and refits
// widths. Strings are loaded by number plus the language offset, so consecutive numbers in the
// loops below must stay consecutive in the string table.
void ReportOutputParamDlg::Layout() {
    const int lang = st_.Ws.LangOffset;
    auto text = [lang](int n) { return platform::LoadResString(lang + n); };
    setWindowTitle(text(6453));
    resize(ui::design::Px(9345), ui::design::Px(6795));
    using ui::design::Make;
    // Gathers the widgets that get the bold font once the whole page exists.
    std::vector<QWidget*> bold;

    auto* media = Make<QGroupBox>(this, N("SelectOutputMediaFrame"), 60, 0, 9195, 600);
    media->setTitle(text(6454));
    bold.push_back(media);
    // Index 0 is the printer and index 1 the workbook file; StorePageValues writes the same
    // numbers to ReportDevice.
    for (int i = 0; i < 2; ++i) {
        // Low enough for the circle to clear the frame's top edge under the
        // title.
        OutputMedia[i] = Make<QRadioButton>(media, ArrayName("OutputMedia", i), 240 + 4500 * i, 270, 3000, 300);
        OutputMedia[i]->setText(text(6455 + i));
        bold.push_back(OutputMedia[i]);
    }
    auto* media2 = Make<QGroupBox>(this, N("SelectOutputMediaFrame2"), 60, 600, 9195, 480);
    ChkTracePlot = Make<QCheckBox>(media2, N("ChkTracePlot"), 120, 120, 1500, 300);
    ChkTracePlot->setText(text(6457));
    CmbTracePlot = Make<QComboBox>(media2, N("CmbTracePlot"), 1680, 90, 1800, 330);
    ChkReportOutput = Make<QCheckBox>(media2, N("ChkReportOutput"), 3600, 120, 1700, 300);
    ChkReportOutput->setText(text(6459));
    CmbReportOutput = Make<QComboBox>(media2, N("CmbReportOutput"), 5340, 90, 3780, 330);
    // Each choice is named by the check box that turns it on.
    CmbTracePlot->setAccessibleName(ChkTracePlot->text());
    CmbReportOutput->setAccessibleName(ChkReportOutput->text());
    bold.push_back(ChkTracePlot);
    bold.push_back(ChkReportOutput);

    TabStripWaveSetting = Make<QTabBar>(this, N("TabStripWaveSetting"), 60, 1110, 9195, 330);
    bold.push_back(TabStripWaveSetting);
    auto* wave = Make<QGroupBox>(this, N("WaveSettingFrame"), 60, 1440, 9195, 2160);
    ChkAnlyzeBefor = Make<QCheckBox>(wave, N("ChkAnlyzeBefor"), 120, 120, 4200, 300);
    ChkAnlyzeBefor->setText(text(6467));
    bold.push_back(ChkAnlyzeBefor);
    const char* rowNames[3][3] = {{"LblSpliceLoss", "ETSpliceLoss", "LbldB(1)"},
                                  {"LblReturnLoss", "ETReturnLoss", "LbldB(0)"},
                                  {"LblFiberEnd", "ETFiberEnd", "LbldB(2)"}};
    // rowNames, rowKinds and rowBoxes share the row index, and the captions follow as strings 6468
    // to 6470, so a new row needs an entry in each of them.
    const NumBox rowKinds[3] = {NumBox::SpliceLoss, NumBox::ReturnLoss, NumBox::FiberEnd};
    QLineEdit** rowBoxes[3] = {&ETSpliceLoss, &ETReturnLoss, &ETFiberEnd};
    for (int r = 0; r < 3; ++r) {
        auto* l = ui::design::Label(wave, N(rowNames[r][0]), 360, 480 + 330 * r, 1800, 300);
        l->setText(text(6468 + r));
        *rowBoxes[r] = MakeBox(wave, rowNames[r][1], rowKinds[r], 2200, 450 + 330 * r, 900, 300);
        l->setBuddy(*rowBoxes[r]);
        auto* u = ui::design::Label(wave, N(rowNames[r][2]), 3150, 480 + 330 * r, 600, 300);
        u->setText(QStringLiteral("dB"));
    }
    ChkIORtoEach = Make<QCheckBox>(wave, N("ChkIORtoEach"), 120, 1470, 4200, 300);
    ChkIORtoEach->setText(text(6471));
    bold.push_back(ChkIORtoEach);
    ETIorvalue = MakeBox(wave, "ETIorvalue", NumBox::Ior, 2200, 1470 + 0, 1200, 300);
    ETIorvalue->move(ETIorvalue->x(), ui::design::Px(1500));
    ETIorvalue->setAccessibleName(ChkIORtoEach->text());
    // The check box is narrowed from 4200 to 2000 units so that it ends at 120 + 2000 = 2120,
    // short of the box that starts at 2200. Its final width is set after the fonts are known.
    ChkIORtoEach->resize(ui::design::Px(2000), ChkIORtoEach->height());
    auto* warnTitle = ui::design::Label(wave, N("LblWarningSetting"), 4560, 120, 3000, 300);
    warnTitle->setText(text(6473));
    bold.push_back(warnTitle);
    const char* warnNames[5][3] = {{"ChkWSpliceLoss", "ETWSpliceLoss", "LbldB(3)"},
                                   {"ChkWReturnLoss", "ETWReturnLoss", "LbldB(4)"},
                                   {"ChkWFiberLoss", "ETWFiberLoss", "LbldB(5)"},
                                   {"ChkWTotalLoss", "ETWTotalLoss", "dB"},
                                   {"ChkWTotalReturnLoss", "ETWTotalReturnLoss", "LbldB(6)"}};
    const NumBox warnKinds[5] = {NumBox::WSpliceLoss, NumBox::WReturnLoss, NumBox::WFiberLoss, NumBox::WTotalLoss,
                                 NumBox::WTotalReturnLoss};
    // Row r takes caption 6474 + r and the top 450 + 300 * r, so row 4 has string 6478 at 1650.
    // The same index is used for ChkWarn and ETWarn in ShowWaveTab and StoreWaveTab, where the
    // record's fields are listed in this order.
    for (int r = 0; r < 5; ++r) {
        ChkWarn[r] = Make<QCheckBox>(wave, N(warnNames[r][0]), 4560, 450 + 300 * r, 2400, 300);
        ChkWarn[r]->setText(text(6474 + r));
        ETWarn[r] = MakeBox(wave, warnNames[r][1], warnKinds[r], 7000, 450 + 300 * r, 1000, 290);
        // The limit is read with its heading: its check box names the same
        // loss as a threshold box.
        ETWarn[r]->setAccessibleName(warnTitle->text() + QLatin1Char(' ') + ChkWarn[r]->text());
        auto* u = ui::design::Label(wave, N(warnNames[r][2]), 8040, 480 + 300 * r, 1100, 290);
        u->setText(QStringLiteral("dB"));
        // Row 2 is the fibre loss, a value per length, so its unit label is kept to be rewritten
        // with the current length unit.
        if (r == 2) FiberLossUnit = u;
        OnUserChange(*this, ChkWarn[r], &QCheckBox::clicked, [this] { BoxEnabledByCheck(); });
    }
    ChkEventInfoofRefFiberAllfile = Make<QCheckBox>(wave, N("ChkEventInfoofRefFiberAllfile"), 120, 1830, 8900, 300);
    ChkEventInfoofRefFiberAllfile->setText(text(6472));
    bold.push_back(ChkEventInfoofRefFiberAllfile);

    // Index 0 is site A and index 1 the other end. The title strings are 6479 and 6481 and the
    // name captions 6480 and 6482, hence the step of two.
    for (int i = 0; i < 2; ++i) {
        auto* site = Make<QGroupBox>(this, ArrayName("SiteSetting", i), 60 + 4620 * i, 3630, 4575, 1800);
        site->setTitle(text(6479 + 2 * i));
        bold.push_back(site);
        auto* name = ui::design::Label(site, ArrayName("LBLSiteAName", i), 120, 240, 4300, 270);
        name->setText(text(6480 + 2 * i));
        bold.push_back(name);
        OptUseFile[i] = Make<QRadioButton>(site, ArrayName("OptUseFile", i), 240, 510, 4300, 270);
        OptUseRefFaiber[i] = Make<QRadioButton>(site, ArrayName("OptUseRefFaiber", i), 240, 780, 4300, 270);
        OptSpecify[i] = Make<QRadioButton>(site, ArrayName("OptSpecify", i), 240, 1050, 1200, 270);
        OptUseFile[i]->setText(text(6483));
        OptUseRefFaiber[i]->setText(text(6484));
        OptSpecify[i]->setText(text(6487));
        ETSiteText[i] = Make<QLineEdit>(site, ArrayName("ETSiteText", i), 1500, 1030, 2950, 290);
        // setMaxLength counts characters; SiteTextChanged applies the further limit of
        // SiteNameFits.
        ETSiteText[i]->setMaxLength(kSiteNameMaxBytes);
        ChkMeasuredPtchcode[i] = Make<QCheckBox>(site, ArrayName("ChkMeasuredPtchcode", i), 120, 1320, 4300, 240);
        ChkMeasuredPtchcode[i]->setText(text(6488 + i));
        bold.push_back(ChkMeasuredPtchcode[i]);
        LblNo1[i] = ui::design::Label(site, ArrayName("LblNo1", i), 360, 1560, 2300, 240);
        LblNo1[i]->setText(text(6490));
        TEPachEventNO[i] =
            MakeBox(site, i == 0 ? "TEPachEventNO(0)" : "TEPachEventNO(1)", NumBox::PatchEventNo, 2700, 1540, 450, 250);
        LblNo2[i] = ui::design::Label(site, ArrayName("LblNo2", i), 3200, 1560, 1300, 240);
        LblNo2[i]->setText(text(6491));
        // The site's name box and patch cord number are read with the site.
        ETSiteText[i]->setAccessibleName(site->title() + QLatin1Char(' ') + OptSpecify[i]->text());
        TEPachEventNO[i]->setAccessibleName(site->title() + QLatin1Char(' ') + LblNo1[i]->text());
        for (QRadioButton* o : {OptUseFile[i], OptUseRefFaiber[i], OptSpecify[i]})
            OnUserChange(*this, o, &QRadioButton::clicked, [this, i] { ApplySiteSource(i); });
        // Connected without the SettingFlag test on purpose of the rule it keeps: text set by code
        // must also pass through SiteTextChanged, or LastSiteText would fall behind what the box
        // shows.
        connect(ETSiteText[i], &QLineEdit::textChanged, this, [this, i] { SiteTextChanged(i); });
        OnUserChange(*this, ChkMeasuredPtchcode[i], &QCheckBox::clicked, [this, i] { PatchCordClicked(i); });
    }

    auto* other = Make<QGroupBox>(this, N("OtherFrame"), 60, 5460, 9195, 1300);
    other->setTitle(text(6492));
    bold.push_back(other);
    auto* opLabel = ui::design::Label(other, N("LblOperationError"), 120, 240, 3600, 270);
    opLabel->setText(text(6493));
    CmbOperationiferror = Make<QComboBox>(other, N("CmbOperationiferror"), 120, 510, 3600, 330);
    auto* fnLabel = ui::design::Label(other, N("LblSelectItemFiberName"), 3840, 240, 2600, 270);
    fnLabel->setText(text(6497));
    CmbSelectItemFiberName = Make<QComboBox>(other, N("CmbSelectItemFiberName"), 3840, 510, 2000, 330);
    LblInitial = ui::design::Label(other, N("LblInitial"), 5900, 540, 800, 270);
    LblInitial->setText(text(6500));
    ETInitial = MakeBox(other, "ETInitial", NumBox::Initial, 6720, 510, 900, 300);
    opLabel->setBuddy(CmbOperationiferror);
    fnLabel->setBuddy(CmbSelectItemFiberName);
    LblInitial->setBuddy(ETInitial);
    ChkKeepFileList = Make<QCheckBox>(other, N("ChkKeepFileList"), 120, 900, 4500, 300);
    ChkKeepFileList->setText(text(6501));
    ChkOutputFiberNameFilleNameMapping =
        Make<QCheckBox>(other, N("ChkOutputFiberNameFilleNameMapping"), 4680, 900, 4400, 300);
    ChkOutputFiberNameFilleNameMapping->setText(text(6502));
    for (QWidget* w : std::initializer_list<QWidget*>{opLabel, fnLabel, LblInitial, ChkKeepFileList,
                                                      ChkOutputFiberNameFilleNameMapping})
        bold.push_back(w);

    PrevButton = Make<QPushButton>(this, N("PrevButton"), 6300, 6795 - 60, 900, 360);
    OKButton = Make<QPushButton>(this, N("OKButton"), 7260, 6795 - 60, 900, 360);
    CancelButton = Make<QPushButton>(this, N("CancelButton"), 8220, 6795 - 60, 900, 360);
    // The button row starts at 6795 - 60 = 6735 and is 360 high, so it ends at 7095. The page
    // grows to 7215 to hold it with 120 units to spare.
    resize(width(), ui::design::Px(6795 + 360 + 60));
    PrevButton->setText(text(6402));
    OKButton->setText(text(6403));
    CancelButton->setText(text(6404));
    // Cancel takes no focus, so leaving a box for it runs no range check.
    CancelButton->setFocusPolicy(Qt::NoFocus);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a box could
    // then press one of them, for example start the output.
    for (QPushButton* b : {PrevButton, OKButton, CancelButton}) b->setAutoDefault(false);
    connect(PrevButton, &QPushButton::clicked, this, [this] { Prior(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { Execute(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Cancel(); });

    // The check boxes report clicked, which setChecked does not raise. The combo boxes report
    // currentIndexChanged, which setCurrentIndex and clear do raise, so for them the SettingFlag
    // test in OnUserChange is essential.
    OnUserChange(*this, ChkAnlyzeBefor, &QCheckBox::clicked, [this] { AnalyzeClicked(); });
    OnUserChange(*this, ChkEventInfoofRefFiberAllfile, &QCheckBox::clicked, [this] { RefEventsClicked(); });
    OnUserChange(*this, ChkIORtoEach, &QCheckBox::clicked, [this] { BoxEnabledByCheck(); });
    OnUserChange(*this, ChkTracePlot, &QCheckBox::clicked, [this] { TracePlotClicked(); });
    OnUserChange(*this, CmbTracePlot, &QComboBox::currentIndexChanged, [this] { TracePlotChosen(); });
    OnUserChange(*this, ChkReportOutput, &QCheckBox::clicked, [this] { ReportOutputClicked(); });
    OnUserChange(*this, CmbReportOutput, &QComboBox::currentIndexChanged, [this] { ReportOutputChosen(); });
    OnUserChange(*this, CmbSelectItemFiberName, &QComboBox::currentIndexChanged, [this] { FiberNameChosen(); });
    // Connected directly because the handler needs the new index, which OnUserChange does not pass
    // on; it tests SettingFlag itself.
    connect(TabStripWaveSetting, &QTabBar::currentChanged, this,
            [this](int index) { TabStripWaveSetting_Click(index); });

    // The fonts come before the fitting below, since size hints depend on them. The plain font
    // goes to every child first and the bold one then replaces it on the gathered widgets. Without
    // a Look the page keeps its default fonts.
    if (host_.Look) {
        ui::FinishDialogLoad(*this, *host_.Look, host_.Owner);
        const QFont b = host_.Look->DlgFontForWindowSize(true);
        for (QWidget* w : findChildren<QWidget*>()) w->setFont(host_.Look->DlgFont);
        for (QWidget* w : bold) w->setFont(b);
    }
    // The unit label's text is set later from the current units, so the possible texts are given
    // before FitLabelRows works on the rows.
    ui::SetWidestTexts(FiberLossUnit, {QStringLiteral("dB/km"), QStringLiteral("dB/kft"), QStringLiteral("dB/mile")});
    for (QWidget* c : findChildren<QGroupBox*>()) ui::FitLabelRows(*c);
    // The IOR check box shows its whole caption and its box follows it on the
    // row, narrowed where the warning column would be reached.
    FitButtonCaption(*ChkIORtoEach, ChkIORtoEach->x(), ChkIORtoEach->x() + ChkIORtoEach->sizeHint().width());
    // A gap of 60 units is kept on both sides of the box when there is room. In the design the box
    // ends at 2200 + 1200 = 3400 and the warning column starts at 4560, so the gap applies.
    const int gap = ChkWarn[0]->x() - (ETIorvalue->x() + ETIorvalue->width()) > 0 ? ui::design::Px(60) : 0;
    QRect ior = ETIorvalue->geometry();
    // The box moves right only if the check box reaches it, and is then cut at the warning column.
    // With a check box ending at about 2900 it would run from 2960 to 4160 in full width; ending
    // at 3400, it would start at 3460 and be cut from 4660 to 4500. QRect::right() is the last
    // pixel inside, hence the + 1 and - 1.
    ior.moveLeft(std::max(ior.x(), ChkIORtoEach->geometry().right() + 1 + gap));
    ior.setRight(std::min(ior.right(), ChkWarn[0]->x() - 1 - gap));
    ETIorvalue->setGeometry(ior);
    FitButtonCaption(*ChkOutputFiberNameFilleNameMapping, ChkKeepFileList->x() + ChkKeepFileList->sizeHint().width(),
                     ChkOutputFiberNameFilleNameMapping->parentWidget()->contentsRect().right() + 1);
    ui::FitButtonRow({PrevButton, OKButton, CancelButton}, ui::RowAnchor::Right);
}

// ---------------------------------------------------------------------------
// Preparation, loading and storing

void ReportOutputParamDlg::InitReportOutputParamDlg() {
    // Fills whatever depends on the wizard's earlier choices: list contents, wavelength tabs, the
    // second site's captions and which controls can be used. Stored values are shown at the end by
    // LoadPageValues, which needs the lists complete.
    const int lang = st_.Ws.LangOffset;
    auto text = [lang](int n) { return platform::LoadResString(lang + n); };
    const ReportOutputParamVars& p = st_.ReportOutputParam;
    const int numWave = p.NumOfWave;
    // One to three wavelengths get a tab each; any other number is the "any" choice, with a single
    // tab that works on setting 1.
    const bool fixed = numWave >= 1 && numWave <= 3;
    // Held up to the end of the filling: clearing and filling the combo boxes and adding tabs
    // raise change signals, and their handlers would act on half-filled controls.
    SettingFlag = true;

    CmbTracePlot->clear();
    CmbTracePlot->addItem(text(6503));
    // Entry 0 means no plot, so the combo index is one above the stored OutputWaveNumber. Six
    // traces per page is index 5 and is stored as 4.
    for (const char* n : {"1", "2", "3", "4", "6", "8"}) CmbTracePlot->addItem(QString::fromLatin1(n) + text(6458));
    CmbReportOutput->clear();
    CmbReportOutput->addItem(text(6504), 0);
    // The kinds on offer depend on the number of wavelengths and the direction, so a kind's
    // position is not stable. Each entry carries its kind as item data, and loading and storing go
    // by that.
    for (const ParamListItem& k : ReportKindItems(numWave, p.Direction))
        CmbReportOutput->addItem(text(k.String), k.Data);

    FiberLossUnit->setText(QStringLiteral("dB/") + st_.Ws.Units.BaseUnitText);
    while (TabStripWaveSetting->count() > 0) TabStripWaveSetting->removeTab(0);
    if (fixed) {
        // A tab is named by the wavelength read from the reference of the wavelength's first
        // direction, such as "1310 nm". With no reference, or one that cannot be read, the number
        // is left out and the tab still exists, so that tab index + 1 remains the wavelength's
        // number.
        for (int w = 1; w <= numWave; ++w) {
            ReportFileInfo info;
            const QString ref = st_.FileList(w, 1).RefFile;
            const bool ok = !ref.isEmpty() && st_.GetReportFileInfo(ref, info) != 0;
            TabStripWaveSetting->addTab(ok ? QString::number(info.Wavelength) + QStringLiteral(" nm")
                                           : QStringLiteral(" nm"));
        }
    } else {
        TabStripWaveSetting->addTab(text(6415));
    }
    ChkIORtoEach->setEnabled(fixed);
    ChkEventInfoofRefFiberAllfile->setEnabled(fixed);
    // Both options are cleared as well as disabled. ShowWaveTab leaves them alone with "any", so
    // they stay off, and StoreWaveTab writes them as off for setting 1.
    if (!fixed) {
        ChkIORtoEach->setChecked(false);
        ChkEventInfoofRefFiberAllfile->setChecked(false);
    }
    CurWaveTab = 1;
    TabStripWaveSetting->setCurrentIndex(0);
    // Runs on the stored settings before LoadPageValues copies them, so a value changed here
    // reaches the page. A null reference tells the check that there are no reference parameters to
    // go by.
    for (int w = 1; w <= (fixed ? numWave : 1); ++w) {
        ReportFileParams ref;
        const QString path = st_.FileList(w, 1).RefFile;
        const bool ok = !path.isEmpty() && st_.GetReportFileParams(path, ref) != 0;
        CheckWaveThresholds(st_.ReportWaveSetting(w), ok ? &ref : nullptr);
    }

    // Direction 1 is measurement from both ends. Only then does the second site have its own files
    // and patch cord; otherwise its two sources get other captions and its patch cord controls are
    // disabled.
    const bool both = p.Direction == 1;
    OptUseFile[1]->setText(text(both ? 6483 : 6485));
    OptUseRefFaiber[1]->setText(text(both ? 6484 : 6486));
    for (QWidget* w : std::initializer_list<QWidget*>{ChkMeasuredPtchcode[1], LblNo1[1], TEPachEventNO[1], LblNo2[1]})
        w->setEnabled(both);

    CmbOperationiferror->clear();
    // The entries' order gives ErrorOperation its values 0 to 2.
    for (int n = 6494; n <= 6496; ++n) CmbOperationiferror->addItem(text(n));
    CmbSelectItemFiberName->clear();
    const QString idName = st_.GetItemUsedName(p.ItemUsedId);
    // An entry with string number 0 has no fixed text and shows the name of the item in use.
    // FiberNameItems is told whether such a name exists.
    for (const ParamListItem& f : FiberNameItems(p.Direction, !idName.isEmpty()))
        CmbSelectItemFiberName->addItem(f.String != 0 ? text(f.String) : idName, f.Data);
    // Lowered before loading, because LoadPageValues raises and lowers the flag itself.
    SettingFlag = false;
    LoadPageValues();
}

// Finds a report kind's position by its item data. The search starts at 1 to pass over the "no
// report" entry; -1 means the kind is not offered for the present choice.
int ReportOutputParamDlg::ReportKindIndex(int kind) const {
    for (int i = 1; i < CmbReportOutput->count(); ++i)
        if (CmbReportOutput->itemData(i).toInt() == kind) return i;
    return -1;
}

// Shows the stored values and then calls the control reactions directly, because the signals that
// would normally run them are held back or not raised by setChecked.
void ReportOutputParamDlg::LoadPageValues() {
    const ReportOutputParamVars& p = st_.ReportOutputParam;
    // Media. A stored value the page does not offer shows the default.
    SettingFlag = true;
    OutputMedia[p.ReportDevice == 1 ? 1 : 0]->setChecked(true);
    CmbTracePlot->setCurrentIndex(0);
    // The last number of traces is remembered even when plotting is off, so that checking the box
    // later brings it back. A stored 2 selects index 3, which is three traces; a value outside 0
    // to 5 counts as 0, one trace.
    LastTracesPerPage = p.OutputWaveNumber >= 0 && p.OutputWaveNumber <= 5 ? p.OutputWaveNumber : 0;
    ChkTracePlot->setChecked(p.OutputWaveOn != 0);
    if (p.OutputWaveOn != 0) CmbTracePlot->setCurrentIndex(LastTracesPerPage + 1);
    LastReportKind = p.OutputReportType;
    ChkReportOutput->setChecked(p.OutputReportOn != 0);
    if (p.OutputReportOn != 0) {
        int at = ReportKindIndex(p.OutputReportType);
        // A kind stored under another direction or number of wavelengths may not be offered now.
        // The first real kind then takes its place, and LastReportKind follows it so that
        // switching the report off and on gives the same entry.
        if (at < 0) at = 1;
        CmbReportOutput->setCurrentIndex(at);
        LastReportKind = CmbReportOutput->itemData(at).toInt();
    } else {
        CmbReportOutput->setCurrentIndex(0);
    }
    SettingFlag = false;

    // Wavelengths.
    for (int w = 1; w <= 3; ++w) WorkWaveSetting[w] = st_.ReportWaveSetting(w);
    // The three settings are now in WorkWaveSetting, indexed from 1. Edits stay there until
    // StorePageValues copies them back, so the state is unchanged while the user moves between
    // tabs.
    ShowWaveTab();

    // Sites.
    const bool both = p.Direction == 1;
    for (int i = 0; i < 2; ++i) {
        const ReportSiteSettingRec& s = st_.ReportSiteSetting(i + 1);
        SettingFlag = true;
        const int source = s.UseSiteInfo >= 0 && s.UseSiteInfo <= 2 ? s.UseSiteInfo : 0;
        (source == 0 ? OptUseFile : source == 1 ? OptUseRefFaiber : OptSpecify)[i]->setChecked(true);
        // Set before ApplySiteSource below, which puts this name in the box when the source is the
        // specified text.
        LoadedSiteName[i] = s.SiteAsName;
        ChkMeasuredPtchcode[i]->setChecked(s.InMeasuredPatchCode != 0);
        TEPachEventNO[i]->setText(QString::number(s.PatchCodeExistsNo));
        SettingFlag = false;
        ApplySiteSource(i);
        // Site A's patch cord stays editable one way: the job applies it in
        // every direction.
        const bool patch = both || i == 0;
        ChkMeasuredPtchcode[i]->setEnabled(patch);
        // For a usable patch cord the number box follows the check box; otherwise it is disabled
        // together with its labels, whatever the check box says.
        if (patch) {
            PatchCordClicked(i);
        } else {
            for (QWidget* w : std::initializer_list<QWidget*>{LblNo1[i], TEPachEventNO[i], LblNo2[i]})
                w->setEnabled(false);
        }
    }

    // Other.
    SettingFlag = true;
    CmbOperationiferror->setCurrentIndex(p.ErrorOperation >= 0 && p.ErrorOperation <= 2 ? p.ErrorOperation : 0);
    // findData gives -1 for an item not offered with this direction, and the first entry is shown
    // instead.
    int fn = CmbSelectItemFiberName->findData(p.FiberNameSelectItem);
    CmbSelectItemFiberName->setCurrentIndex(fn < 0 ? 0 : fn);
    SettingFlag = false;
    ETInitial->setText(QString::number(p.FIBERNO));
    ChkKeepFileList->setChecked(p.InkeepSelectFiles != 0);
    ChkOutputFiberNameFilleNameMapping->setChecked(p.OutputFiberNameToFileNameMap != 0);
    // Called directly because SettingFlag held back the combo box's signal, and the dependent
    // controls would otherwise keep their earlier enabled state.
    FiberNameChosen();
}

// Shows the working setting of CurWaveTab. The caller must have stored the previous tab first, as
// the controls are overwritten here.
void ReportOutputParamDlg::ShowWaveTab() {
    const QLocale locale = QLocale::system();
    const ReportWaveSettingRec& r = WorkWaveSetting.at(static_cast<std::size_t>(CurWaveTab));
    const bool fixed = st_.ReportOutputParam.NumOfWave >= 1 && st_.ReportOutputParam.NumOfWave <= 3;
    SettingFlag = true;
    ChkAnlyzeBefor->setChecked(r.ReSearch != 0);
    ETSpliceLoss->setText(NumBoxText(NumBox::SpliceLoss, r.ReSearchSpliceLoss, locale));
    ETReturnLoss->setText(NumBoxText(NumBox::ReturnLoss, r.ReSearchReturnLoss, locale));
    ETFiberEnd->setText(NumBoxText(NumBox::FiberEnd, r.ReSearchFiberEnd, locale));
    // With "any" the check box stays off as the preparation left it, even if the stored record has
    // the option on.
    if (fixed) ChkIORtoEach->setChecked(r.IorOn != 0);
    ETIorvalue->setText(NumBoxText(NumBox::Ior, r.IorValue, locale));
    const WarningSetting& w = r.Warning;
    const std::int16_t on[5] = {w.SpliceLossOn, w.ReturnLossOn, w.FiberLossOn, w.TotalLossOn, w.TotalReturnLossOn};
    const double val[5] = {w.SpliceLossValue, w.ReturnLossValue, w.FiberLossValue, w.TotalLossValue,
                           w.TotalReturnLossValue};
    const NumBox kinds[5] = {NumBox::WSpliceLoss, NumBox::WReturnLoss, NumBox::WFiberLoss, NumBox::WTotalLoss,
                             NumBox::WTotalReturnLoss};
    for (int k = 0; k < 5; ++k) {
        ChkWarn[k]->setChecked(on[k] != 0);
        ETWarn[k]->setText(NumBoxText(kinds[k], val[k], locale));
    }
    if (fixed) ChkEventInfoofRefFiberAllfile->setChecked(r.UseReference != 0);
    SettingFlag = false;
    // AnalyzeClicked also clears the reference events option, so a record with both options on is
    // shown with the analysis alone.
    if (ChkAnlyzeBefor->isChecked()) {
        AnalyzeClicked();
    } else {
        for (QLineEdit* b : {ETSpliceLoss, ETReturnLoss, ETFiberEnd}) b->setEnabled(false);
    }
    BoxEnabledByCheck();
}

// Reads the controls into the working setting of CurWaveTab. It has to run before CurWaveTab
// changes, or the values would land in another wavelength's record.
void ReportOutputParamDlg::StoreWaveTab() {
    const QLocale locale = QLocale::system();
    ReportWaveSettingRec& r = WorkWaveSetting.at(static_cast<std::size_t>(CurWaveTab));
    // A text that fails its range check leaves the old value in place, so an invalid entry in a
    // box that is not focused does not reach the record.
    auto num = [&](NumBox kind, QLineEdit* box, double old) {
        double v = 0;
        return CheckNumBox(kind, box->text(), locale, &v) ? v : old;
    };
    r.ReSearch = Flag(ChkAnlyzeBefor->isChecked());
    r.ReSearchSpliceLoss = num(NumBox::SpliceLoss, ETSpliceLoss, r.ReSearchSpliceLoss);
    r.ReSearchReturnLoss = num(NumBox::ReturnLoss, ETReturnLoss, r.ReSearchReturnLoss);
    r.ReSearchFiberEnd = static_cast<std::int16_t>(num(NumBox::FiberEnd, ETFiberEnd, r.ReSearchFiberEnd));
    r.IorOn = Flag(ChkIORtoEach->isChecked());
    r.IorValue = num(NumBox::Ior, ETIorvalue, r.IorValue);
    WarningSetting& w = r.Warning;
    // The three arrays and ChkWarn and ETWarn run in the same order; exchanging entries in one of
    // them would store a limit under another loss.
    std::int16_t* on[5] = {&w.SpliceLossOn, &w.ReturnLossOn, &w.FiberLossOn, &w.TotalLossOn, &w.TotalReturnLossOn};
    double* val[5] = {&w.SpliceLossValue, &w.ReturnLossValue, &w.FiberLossValue, &w.TotalLossValue,
                      &w.TotalReturnLossValue};
    const NumBox kinds[5] = {NumBox::WSpliceLoss, NumBox::WReturnLoss, NumBox::WFiberLoss, NumBox::WTotalLoss,
                             NumBox::WTotalReturnLoss};
    for (int k = 0; k < 5; ++k) {
        *on[k] = Flag(ChkWarn[k]->isChecked());
        *val[k] = num(kinds[k], ETWarn[k], *val[k]);
    }
    r.UseReference = Flag(ChkEventInfoofRefFiberAllfile->isChecked());
}

void ReportOutputParamDlg::TabStripWaveSetting_Click(int index) {
    // Tabs set by the page's own code (the preparation, a refused change
    // put back) are not the user's choice.
    if (index < 0 || SettingFlag || index + 1 == CurWaveTab) return;
    // A mouse click on the tab bar does not take the focus from a box, so the focus-out check does
    // not run and the value is checked here. On refusal the old tab is put back with SettingFlag
    // raised, which stops this handler from running again.
    if (!CheckFocusedBox()) {
        SettingFlag = true;
        TabStripWaveSetting->setCurrentIndex(CurWaveTab - 1);
        SettingFlag = false;
        return;
    }
    // Store, switch, show: the controls still hold the old tab's values until ShowWaveTab replaces
    // them.
    StoreWaveTab();
    CurWaveTab = index + 1;
    ShowWaveTab();
}

// Writes the whole page to the report state in memory. Saving it is a separate step that Execute
// adds and Prior does not.
void ReportOutputParamDlg::StorePageValues() {
    ReportOutputParamVars& p = st_.ReportOutputParam;
    const QLocale locale = QLocale::system();
    p.ReportDevice = OutputMedia[0]->isChecked() ? 0 : 1;
    p.OutputWaveOn = Flag(ChkTracePlot->isChecked());
    // The number is left as it was while plotting is off. With the box checked the handlers keep
    // the combo index at 1 or more, so the stored value is not negative.
    if (ChkTracePlot->isChecked()) p.OutputWaveNumber = CmbTracePlot->currentIndex() - 1;
    p.OutputReportOn = Flag(ChkReportOutput->isChecked());
    if (ChkReportOutput->isChecked()) p.OutputReportType = CmbReportOutput->currentData().toInt();

    // The tab on show exists only in its controls, so it is gathered before the working copies go
    // back to the state.
    StoreWaveTab();
    for (int w = 1; w <= 3; ++w) st_.ReportWaveSetting(w) = WorkWaveSetting[w];

    for (int i = 0; i < 2; ++i) {
        ReportSiteSettingRec& s = st_.ReportSiteSetting(i + 1);
        if (OptUseFile[i]->isChecked()) s.UseSiteInfo = 0;
        if (OptUseRefFaiber[i]->isChecked()) s.UseSiteInfo = 1;
        if (OptSpecify[i]->isChecked()) s.UseSiteInfo = 2;
        // The box is stored whatever the source is: empty for the file's own name, or the location
        // read from the reference.
        s.SiteAsName = ETSiteText[i]->text();
        s.InMeasuredPatchCode = Flag(ChkMeasuredPtchcode[i]->isChecked());
        double v = 0;
        // A patch cord number that fails its check leaves the stored one unchanged, as does the
        // first fibre number below.
        if (CheckNumBox(NumBox::PatchEventNo, TEPachEventNO[i]->text(), locale, &v))
            s.PatchCodeExistsNo = static_cast<std::int16_t>(v);
    }

    // A combo box with nothing selected gives -1, which is stored as 0.
    p.ErrorOperation = std::max(0, CmbOperationiferror->currentIndex());
    p.FiberNameSelectItem = CmbSelectItemFiberName->currentData().toInt();
    double v = 0;
    if (CheckNumBox(NumBox::Initial, ETInitial->text(), locale, &v)) p.FIBERNO = static_cast<std::int32_t>(v);
    p.InkeepSelectFiles = Flag(ChkKeepFileList->isChecked());
    p.OutputFiberNameToFileNameMap = Flag(ChkOutputFiberNameFilleNameMapping->isChecked());
}

// ---------------------------------------------------------------------------
// Control reactions

void ReportOutputParamDlg::AnalyzeClicked() {
    // Analysing before output and taking the events from the reference exclude each other. Turning
    // one on clears the other, while turning one off leaves the other as it is.
    const bool on = ChkAnlyzeBefor->isChecked();
    SettingFlag = true;
    if (on) ChkEventInfoofRefFiberAllfile->setChecked(false);
    for (QLineEdit* b : {ETSpliceLoss, ETReturnLoss, ETFiberEnd}) b->setEnabled(on);
    SettingFlag = false;
}

void ReportOutputParamDlg::RefEventsClicked() {
    // Clearing this option changes nothing else; the analysis does not come back by itself.
    if (!ChkEventInfoofRefFiberAllfile->isChecked()) return;
    SettingFlag = true;
    ChkAnlyzeBefor->setChecked(false);
    for (QLineEdit* b : {ETSpliceLoss, ETReturnLoss, ETFiberEnd}) b->setEnabled(false);
    SettingFlag = false;
}

void ReportOutputParamDlg::BoxEnabledByCheck() {
    ETIorvalue->setEnabled(ChkIORtoEach->isChecked());
    for (int k = 0; k < 5; ++k) ETWarn[k]->setEnabled(ChkWarn[k]->isChecked());
}

void ReportOutputParamDlg::TracePlotClicked() {
    // The check box and its combo box mirror each other: checked goes with an index of 1 or more,
    // unchecked with entry 0. The flag stops setCurrentIndex from calling TracePlotChosen in
    // return.
    SettingFlag = true;
    CmbTracePlot->setCurrentIndex(ChkTracePlot->isChecked() ? LastTracesPerPage + 1 : 0);
    SettingFlag = false;
}

void ReportOutputParamDlg::TracePlotChosen() {
    const int index = CmbTracePlot->currentIndex();
    SettingFlag = true;
    ChkTracePlot->setChecked(index >= 1);
    // Choosing entry 0 unchecks the box but keeps the last number, which TracePlotClicked
    // restores.
    if (index >= 1) LastTracesPerPage = index - 1;
    SettingFlag = false;
}

void ReportOutputParamDlg::ReportOutputClicked() {
    SettingFlag = true;
    if (ChkReportOutput->isChecked()) {
        // The last kind is looked up by its value, not its position; if it is not offered, the
        // first real kind at index 1 is taken.
        const int at = ReportKindIndex(LastReportKind);
        CmbReportOutput->setCurrentIndex(at < 0 ? 1 : at);
    } else {
        CmbReportOutput->setCurrentIndex(0);
    }
    SettingFlag = false;
}

void ReportOutputParamDlg::ReportOutputChosen() {
    const int index = CmbReportOutput->currentIndex();
    SettingFlag = true;
    ChkReportOutput->setChecked(index >= 1);
    if (index >= 1) LastReportKind = CmbReportOutput->itemData(index).toInt();
    SettingFlag = false;
}

void ReportOutputParamDlg::FiberNameChosen() {
    // Item data 0 rules out the fibre name to file name mapping, and 1 is the one choice that uses
    // the initial number. A disabled mapping box keeps its check mark.
    const int data = CmbSelectItemFiberName->currentData().toInt();
    ChkOutputFiberNameFilleNameMapping->setEnabled(data != 0);
    LblInitial->setEnabled(data == 1);
    ETInitial->setEnabled(data == 1);
}

void ReportOutputParamDlg::PatchCordClicked(int i) {
    const bool on = ChkMeasuredPtchcode[i]->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LblNo1[i], TEPachEventNO[i], LblNo2[i]}) w->setEnabled(on);
}

// Fills site i's name box from the chosen source and lets the user edit it for the specified text
// alone. It goes by the radio buttons' state, so it serves both loading and clicks.
void ReportOutputParamDlg::ApplySiteSource(int i) {
    QLineEdit* box = ETSiteText[i];
    if (OptUseFile[i]->isChecked()) {
        box->setText(QString());
        box->setEnabled(false);
    } else if (OptUseRefFaiber[i]->isChecked()) {
        const bool both = st_.ReportOutputParam.Direction == 1;
        ReportFileParams params;
        // The reference comes from the first wavelength. With both ends the second site reads the
        // second direction's reference and takes its origin; in one direction it reads the same
        // file as site A and takes the terminal location. Without a readable reference the name is
        // empty.
        const QString ref = st_.FileList(1, i == 1 && both ? 2 : 1).RefFile;
        QString location;
        if (!ref.isEmpty() && st_.GetReportFileParams(ref, params) != 0)
            location = i == 1 && !both ? params.TermLocation : params.OrgLocation;
        // A header field may hold control characters after its text.
        box->setText(model::CutAtControlChar(location));
        box->setEnabled(false);
    } else if (OptSpecify[i]->isChecked()) {
        // This is the name loaded with the page; the text the other sources put in the box does
        // not replace it.
        box->setText(LoadedSiteName[i]);
        box->setEnabled(true);
    }
}

void ReportOutputParamDlg::SiteTextChanged(int i) {
    QLineEdit* box = ETSiteText[i];
    // An accepted text becomes the one to go back to, so a refused change, typed or pasted, is
    // undone as a whole.
    if (SiteNameFits(box->text())) {
        LastSiteText[i] = box->text();
        return;
    }
    // Signals are blocked while the old text is put back, so that this handler is not entered
    // again.
    const QSignalBlocker block(box);
    box->setText(LastSiteText[i]);
}

// ---------------------------------------------------------------------------
// Numeric boxes

bool ReportOutputParamDlg::CheckBox(QLineEdit* box) {
    // Finds the box's kind and checks its text against that kind's range. A box that MakeBox did
    // not register, such as a site name, has no range and passes.
    for (int k = 0; k < boxCount_; ++k) {
        if (boxes_.at(static_cast<std::size_t>(k)) != box) continue;
        const NumBox kind = boxKinds_.at(static_cast<std::size_t>(k));
        const QLocale locale = QLocale::system();
        if (CheckNumBox(kind, box->text(), locale)) return true;
        platform::MsgBox(RangeErrorText(st_.Ws.LangOffset, NumBoxMinText(kind, locale), NumBoxMaxText(kind, locale)),
                         platform::MsgButtons::OK, platform::MsgIcon::None, QString(), this);
        // The focus returns to the box after the message, so the user can correct the value;
        // callers stop their action on false.
        box->setFocus();
        return false;
    }
    return true;
}

// Checks the box that still has the focus when a button or tab acts without a focus change. With
// no enabled box of this page focused there is nothing to check and the action goes on.
bool ReportOutputParamDlg::CheckFocusedBox() {
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!box || box->window() != this || !box->isEnabled()) return true;
    return CheckBox(box);
}

bool ReportOutputParamDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return QDialog::eventFilter(watched, event);
    int k = 0;
    while (k < boxCount_ && boxes_.at(static_cast<std::size_t>(k)) != box) ++k;
    if (k == boxCount_) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        // Only single printable characters are tested, so Backspace, the arrow keys and Ctrl
        // shortcuts reach the box unchanged.
        if (t.size() == 1 && t[0].isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
            // A character outside ASCII is passed as 1, because 0 is the answer NumKeyCheck gives
            // for a refused key. Returning true then swallows the key press.
            int ascii = t[0].unicode() < 128 ? t[0].unicode() : 1;
            model::NumKeyCheck(NumBoxSpecFor(boxKinds_.at(static_cast<std::size_t>(k))).KeyMode, ascii);
            if (ascii == 0) return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the box for another control of the page checks its value;
        // the check runs after the focus change has settled.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason) &&
            isVisible()) {
            // The box may be gone by the time the timer fires, which the QPointer shows; the page
            // as context cancels the timer if the page itself is destroyed.
            QPointer<QLineEdit> guard(box);
            QTimer::singleShot(0, this, [this, guard] {
                // The conditions are tested again because the click that took the focus may have
                // disabled the box, by clearing its check box, or hidden the page. No range
                // message appears in those cases.
                if (guard && guard->isEnabled() && isVisible()) CheckBox(guard);
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Execute, Prior and Cancel

WizardDialogs& WizardDialogs::System() {
    // The real dialogs as one shared object, created at the first call. The wizard reaches them
    // through host_.Dialogs, so another WizardDialogs can take their place.
    struct SystemDialogs : WizardDialogs {
        bool ChoosePrinter(QPrinter* printer, QWidget* parent) override {
            if (!printer) return false;
            QPrintDialog dlg(printer, parent);
            // The watch lives just as long as the dialog runs, and it is declared after the dialog
            // so that it is destroyed first.
            QuestionWatch watch(&dlg);
            const bool chosen = dlg.exec() == QDialog::Accepted;
            // A question counts only if the dialog was then accepted. ChooseOutput reads the
            // answer straight after this call.
            asked_ = chosen && watch.Asked;
            return chosen;
        }
        bool PrinterDialogAskedToReplace() const override { return asked_; }
        QString SaveFileName(const QString& folder, const QString& filter, QWidget* parent,
                             const QFont& font) override {
            QFileDialog dialog(parent, QString(), folder, filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setFont(font);
            if (dialog.exec() != QDialog::Accepted) return {};
            const QStringList chosen = dialog.selectedFiles();
            return chosen.isEmpty() ? QString() : chosen.first();
        }

    private:
        // Notes a question shown over the dialog: where the system's printer
        // dialog prints to a file that exists, it asks whether to replace it.
        struct QuestionWatch : QObject {
            // Installed on the application because the message box is a window created by the
            // dialog itself, which this code has no pointer to.
            explicit QuestionWatch(QWidget* dialog) : dialog_(dialog) { qApp->installEventFilter(this); }
            ~QuestionWatch() override { qApp->removeEventFilter(this); }
            bool eventFilter(QObject* watched, QEvent* event) override {
                // Walks up from a question box to its parents, so a question nested deeper below
                // the dialog is also found, while one belonging to another window is not.
                if (event->type() == QEvent::Show)
                    if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->icon() == QMessageBox::Question)
                        for (QWidget* w = box->parentWidget(); w; w = w->parentWidget())
                            if (w == dialog_) Asked = true;
                // The filter just observes; returning true would keep the event from its receiver.
                return false;
            }
            bool Asked = false;

        private:
            QWidget* dialog_;
        };
        bool asked_ = false;
    };
    static SystemDialogs dialogs;
    return dialogs;
}

// Asks for the output's target. For a workbook it returns the path; for the printer it returns an
// empty string, so the caller must judge by chosen and not by the path.
QString ReportOutputParamDlg::ChooseOutput(bool& chosen) {
    chosen = false;
    if (st_.ReportOutputParam.ReportDevice == 1) {
        const QString folder = host_.Settings ? model::ByteToStr(host_.Settings->IniData.DataFolder) : QString();
        const QString filter = QStringLiteral("(*.xlsx)");
        const QFont font = host_.Look ? host_.Look->GrownForWindowSize(QApplication::font()) : QApplication::font();
        QString path = host_.Dialogs->SaveFileName(folder, filter, this, font);
        if (path.isEmpty()) return QString();
        // A name without any suffix gets one: "result" becomes "result.xlsx". A name such as
        // "result.v2" already has the suffix "v2" and stays as typed.
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
        chosen = true;
        return path;
    }
    chosen = host_.Dialogs->ChoosePrinter(host_.Printer, this);
    // A PDF file that exists is replaced only on Yes; No is a cancelled
    // choice. The question is asked once: where the printer dialog asked it,
    // its answer stands.
    if (chosen && !host_.Dialogs->PrinterDialogAskedToReplace())
        chosen = ui::MayReplaceFile(platform::PdfTargetFile(host_.Printer), st_.Ws.LangOffset, host_.Owner);
    return QString();
}

void ReportOutputParamDlg::Execute() {
    if (!CheckFocusedBox()) return;
    ExecuteSteps();
    // The dialog closes as accepted however the steps ended; the outcome is in Answer and
    // UnloadRequested.
    done(QDialog::Accepted);
}

void ReportOutputParamDlg::ExecuteSteps() {
    // Storing comes first because the steps below, ChooseOutput included, read the choices from
    // the report state and not from the controls.
    StorePageValues();
    st_.SaveReportOutputParam();
    Answer = PageAnswer::Next;
    // From here on the page is hidden, which also makes a pending range check skip its message.
    // Messages below use host_.Owner as their parent.
    hide();
    const ReportOutputParamVars& p = st_.ReportOutputParam;
    const bool workbook = p.ReportDevice == 1;
    // With neither plots nor reports chosen there is no job: the wizard ends, and the file lists
    // are emptied unless the user asked to keep them.
    if (p.OutputWaveOn == 0 && p.OutputReportOn == 0) {
        Answer = PageAnswer::Cancel;
        if (p.InkeepSelectFiles == 0) st_.ClearAllReportFileLists();
        UnloadRequested = true;
        return;
    }
    // Override cursors are stacked, so each way out below must restore this one exactly once: in
    // stop, or at the end after a successful choice.
    if (workbook) QApplication::setOverrideCursor(Qt::WaitCursor);
    // Ends the steps with the page to be shown again. The argument says whether the page is to be
    // unloaded: true after a failed workbook check, false when the user cancelled the choice of
    // output.
    auto stop = [&](bool unload) {
        Answer = PageAnswer::Again;
        UnloadRequested = unload;
        if (workbook) QApplication::restoreOverrideCursor();
    };
    if (workbook) {
        const bool available = host_.Workbooks->IsExcelAvailable();
        // The checks run in order and stop at the first failure, whose number is also the
        // message's string: 6506 without Excel, 6514 for a missing template, 6515 for one that
        // fails its check.
        int failed = !available ? 6506 : 0;
        if (failed == 0 && !host_.Workbooks->ExistTemplateFile()) failed = 6514;
        if (failed == 0 && !host_.Workbooks->CheckTemplateFile()) failed = 6515;
        if (failed != 0) {
            // Nothing was output: the file lists stay whatever keep-selection says.
            platform::MsgBox(platform::LoadResString(st_.Ws.LangOffset + failed), platform::MsgButtons::OK,
                             platform::MsgIcon::Warning, QString(), host_.Owner);
            stop(true);
            return;
        }
    }
    bool chosen = false;
    const QString path = ChooseOutput(chosen);
    if (!chosen) {
        stop(false);
        return;
    }
    // The job takes the workbook's path from here. For the printer the path is empty, and the
    // choice is held by host_.Printer.
    if (workbook) st_.Job.ReportOutFile = path;
    if (workbook) QApplication::restoreOverrideCursor();
    UnloadRequested = true;
}

void ReportOutputParamDlg::Prior() {
    if (!CheckFocusedBox()) return;
    // Going back keeps the entries in the report state, from which LoadPageValues reads them when
    // the page is prepared again.
    StorePageValues();
    Close(PageAnswer::Back);
}

}  // namespace report
