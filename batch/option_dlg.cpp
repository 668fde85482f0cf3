/*
 * Runs the options dialog: six tabs edit a copy of the settings, and OK or Apply writes it back.
 * The graph and text pages keep their state in Work, while the total-loss page and the last page
 * keep it in their controls until SaveINI reads them. Handlers of the pages with a preview end in
 * ItemChanged, which redraws it and enables Apply. UpdatingFlag is -1 while code sets controls,
 * and the handlers that test it then do nothing. The controls must be built, captioned and loaded
 * before Connect attaches the signals.
 */
#include "batch/option_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <tuple>
#include <utility>

#include "batch/option_preview_widget.h"
#include "batch/core/fiber_set.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/trace_display.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/spin_button.h"
#include "ui/form_design.h"
#include "ui/help_context.h"
#include "ui/label_fit.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace batch {

using namespace ui::design;

namespace {

// Runs `fn` for the watched object's events of one kind; `swallow` drops them.
class EventHook : public QObject {
public:
    // The watched object becomes the parent, so Qt deletes the hook with it and callers need not
    // keep the pointer.
    EventHook(QObject* watched, QEvent::Type type, std::function<bool(QEvent*)> fn)
        : QObject(watched), type_(type), fn_(std::move(fn)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The function's result is the filter's answer: true keeps the event from the widget,
        // false lets the widget handle it as usual.
        if (e->type() == type_) return fn_(e);
        return QObject::eventFilter(watched, e);
    }

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> fn_;
};

// The character a key press types, or an empty text for keys that type none
// (arrows, Delete, Enter) and for Backspace.
QString TypedCharacter(QEvent* e) {
    // The cast needs a key event, so call this from hooks on key events only.
    const QString text = static_cast<QKeyEvent*>(e)->text();
    // Codes below 32 cover Backspace (8), Tab (9) and Enter (13), and 127 is Delete. The key
    // filters let an empty result through, so editing keys keep working in a full box.
    if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127) return QString();
    return text;
}

// A dotted rectangle around a caption label, shown while its box has the focus.
QFrame* FocusRect(QWidget* parent, const QString& name, int l, int t, int w, int h) {
    auto* f = Make<QFrame>(parent, name, l, t, w, h);
    f->setStyleSheet(QStringLiteral("QFrame { border: 1px dotted black; background: transparent; }"));
    // The frame is created after the label and lies above it. Without this attribute it would take
    // the clicks meant for the label while it is shown.
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An explicit hide keeps the frame hidden when its page is shown. It appears when the box gets
    // the focus.
    f->hide();
    return f;
}

// A caption of two lines beside a box (a box's own text does not wrap), aligned
// to the top left, and its focus rectangle 30 twips outside it at the left and
// 15 above.
std::pair<QLabel*, QFrame*> TallCaption(QWidget* parent, const QString& labelName, const QString& rectName, int l,
                                        int t, int w, int rectWidth) {
    // A height of 480 twips holds the two lines. The rectangle's 510 adds 15 above and 15 below.
    QLabel* label = Label(parent, labelName, l, t, w, 480);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return {label, FocusRect(parent, rectName, l - 30, t - 15, rectWidth, 510)};
}

// Both hooks return false, so the box still receives its own focus events.
void FollowFocus(QWidget* box, QFrame* rect) {
    new EventHook(box, QEvent::FocusIn, [rect](QEvent*) {
        rect->show();
        return false;
    });
    new EventHook(box, QEvent::FocusOut, [rect](QEvent*) {
        rect->hide();
        return false;
    });
}

// Acts on the release of the button and swallows that event.
void OnClick(QLabel* label, std::function<void()> fn) {
    new EventHook(label, QEvent::MouseButtonRelease, [fn = std::move(fn)](QEvent*) {
        fn();
        return true;
    });
}

// A click on the caption clicks an enabled box and gives it the focus; the
// focus rectangle shows while the box has it.
void CaptionActsOn(QLabel* caption, QFrame* rect, QAbstractButton* box) {
    OnClick(caption, [box] {
        // A disabled box must not react through its caption either, for example the front box
        // while the start is 0.
        if (!box->isEnabled()) return;
        // click() emits clicked like a real click, so the box's connected handler runs. setChecked
        // would change the box without it.
        box->click();
        box->setFocus();
    });
    FollowFocus(box, rect);
}

template <std::size_t K>
void Group(QWidget* owner, const std::array<QRadioButton*, K>& options, std::size_t from = 0, std::size_t to = K) {
    // Takes the options from `from` up to but not including `to`. Checking one button of the group
    // unchecks the others. The owner deletes the group, but the group does not own the buttons.
    auto* g = new QButtonGroup(owner);
    for (std::size_t i = from; i < to; ++i) g->addButton(options[i]);
}

template <std::size_t K>
int FirstChecked(const std::array<QRadioButton*, K>& options) {
    for (std::size_t i = 0; i < K; ++i)
        if (options[i]->isChecked()) return static_cast<int>(i);
    // With no option checked the result is -1, which Select and SaveINI both accept.
    return -1;
}

// Selects option k of a group; an index outside it selects none.
template <std::size_t K>
void Select(const std::array<QRadioButton*, K>& options, int k) {
    // Nothing is unchecked for an index outside the group: a choice made earlier stays.
    if (k >= 0 && k < static_cast<int>(K)) options[static_cast<std::size_t>(k)]->setChecked(true);
}

QCheckBox* Check(QWidget* parent, const QString& name, int l, int t, int w, int h) {
    return Make<QCheckBox>(parent, name, l, t, w, h);
}

QRadioButton* Option(QWidget* parent, const QString& name, int l, int t, int w, int h) {
    return Make<QRadioButton>(parent, name, l, t, w, h);
}

QWidget* PagePanel(QWidget* parent, int index) {
    // The panels all lie at the same place, so ShowPanels must leave just one of them visible.
    auto* p = Make<QFrame>(parent, ArrayName("OptPanel", index), 120, 480, 9360, 4980);
    p->setFrameShape(QFrame::StyledPanel);
    return p;
}

}  // namespace

// Keeps references to the workspace, the settings and the services, which must outlive the dialog.
// The measuring state's Update value is noted at opening so that reject can put it back.
OptionDlg::OptionDlg(model::Workspace& ws, model::SettingsBlock& ini, mainwindow::TraceDisplay& display,
                     mainwindow::DialogHost& dialogs, const ui::WindowLook& look, FiberSet& fibers, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "OptionDlg", 9600, 6120, ui::kFormFlagsNoClose),
      ini_(ini),
      display_(display),
      dialogs_(dialogs),
      fibers_(fibers),
      updateKept_(ws.CurMeasState().Update) {
    OptionTab = Make<QTabBar>(this, N("OptionTab"), 120, 120, 9360, 360);
    OptionTab->setExpanding(false);
    OptionTab->setDrawBase(false);
    // The tabs are added empty because SetCaptions can only name tabs that exist.
    for (int i = 0; i < 6; ++i) OptionTab->addTab(QString());
    // Three panels serve six pages: panel 0 the two graph pages, panel 1 the two text pages and
    // the last page, panel 2 the total-loss page.
    for (int i : {0, 1, 2}) OptPanel[static_cast<std::size_t>(i)] = PagePanel(this, i);
    BuildPrintPages(OptPanel[0]);
    BuildTextPages(OptPanel[1]);
    BuildTLossPage(OptPanel[2]);

    cmdOK = ui::design::Button(this, N("cmdOK"), 5400, 5580, 1215, 375, "");
    cmdOK->setDefault(true);
    cmdCancel = ui::design::Button(this, N("cmdCancel"), 6720, 5580, 1215, 375, "");
    cmdApply = ui::design::Button(this, N("cmdApply"), 8040, 5580, 1215, 375, "");
    // With auto-default off, Cancel and Apply do not become the default button on getting the
    // focus, so Enter stays with OK.
    for (QPushButton* b : {cmdOK, cmdCancel, cmdApply}) b->setAutoDefault(false);
    cmdOK->setDefault(true);

    // 1. Captions.
    SetCaptions();
    // 2. As every dialog loads: scaled, the fonts, centred over the main window.
    FinishLoad();
    // Must follow FinishLoad, which gives every control the dialog font and would overwrite the
    // tab strip's own.
    SetDlgFonts();
    // 3. The first page with the stored settings.
    OptionTab->setCurrentIndex(0);
    // Must come before the first page is shown, since the page fills its controls from Work.
    LoadINI();
    // Called directly because the tab signal is not connected yet. ShowPage leaves Apply as it
    // finds it, which is enabled for a new button, so Apply is switched off afterwards.
    ShowPage(0);
    // 4. A dispersion view offers only the two graph pages.
    const model::SelStateBlock& sel = ws.SelState;
    if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] != 0)
        for (int i = 2; i < 6; ++i) OptionTab->setTabEnabled(i, false);
    // 5.
    cmdApply->setEnabled(false);
    // 6. The two-line captions.
    const QString nl = QStringLiteral("\n");
    Check1Label[0]->setText(S(5154) + nl + S(5155));
    Check1Label[1]->setText(S(5156) + nl + S(5157));
    OptitemL->setText(ui::design::LabelText(S(5158)) + nl + S(5159));
    // Offsets 20000 and 0 have two-line splice captions. The other languages use one line, moved
    // down to sit level with the middle of the two-line space.
    if (ws.LangOffset == 20000 || ws.LangOffset == 0) {
        OptiSL[0]->setText(S(5160) + nl + S(5161));
        OptiSL[1]->setText(S(5162) + nl + S(5163));
    } else {
        // A quarter of the height centres one line in a label made for two: of 480 twips, 120 stay
        // free above and 120 below.
        for (int i = 0; i < 2; ++i)
            OptiSL[static_cast<std::size_t>(i)]->move(OptiSL[i]->x(), OptiSL[i]->y() + OptiSL[i]->height() / 4);
        OptiSL[0]->setText(S(5160));
        OptiSL[1]->setText(S(5162));
    }
    for (QGroupBox* f : {Frame[5], Frame[10]}) ui::FitLabelRows(*f);
    ui::FitLabelLine(*OptPanel[0], {LblFname});
    // Comes last, so that filling the combo box and the edit boxes above does not run their change
    // handlers.
    Connect();
}

// Each language has its own block of resource strings: the offset selects the block, n the text
// within it.
QString OptionDlg::S(int n) const { return platform::LoadResString(ws_.LangOffset + n); }

// Builds the panel shared by the Print page and the ClipBoard/Graph page. ShowGraphPage changes
// the captions and hides the file name choice on the second.
void OptionDlg::BuildPrintPages(QWidget* p) {
    Frame[0] = Make<QGroupBox>(p, ArrayName("Frame", 0), 120, 120, 4300, 1860);
    for (int k = 0; k < 2; ++k)
        Optcolor[static_cast<std::size_t>(k)] =
            Option(Frame[0], ArrayName("Optcolor", k), 180, 300 + 330 * k, 3950, 285);
    // Placed inside Frame(0), below the two colour options, because the background choice belongs
    // to the second of them.
    Frame[7] = Make<QGroupBox>(Frame[0], ArrayName("Frame", 7), 420, 960, 3700, 720);
    for (int k = 0; k < 2; ++k)
        OptBcolor[static_cast<std::size_t>(k)] =
            Option(Frame[7], ArrayName("OptBcolor", k), 180 + 1680 * k, 330, 1500, 285);
    Frame[1] = Make<QGroupBox>(p, ArrayName("Frame", 1), 120, 2100, 4300, 1380);
    for (int k = 0; k < 3; ++k)
        ChkWaveform[static_cast<std::size_t>(k)] =
            Check(Frame[1], ArrayName("ChkWaveform", k), 180, 300 + 330 * k, 3950, 285);
    LblFname = Label(p, N("LblFname"), 120, 3720, 1200, 285);
    CmbFname = Make<QComboBox>(p, N("CmbFname"), 1380, 3690, 3040, 330);
    ItemG = Make<OptionPreview>(p, N("ItemG"), 4620, 300, 3660, 2990);
    // Two separate groups, so the background choice keeps its state when the first colour option
    // is selected.
    Group(this, Optcolor);
    Group(this, OptBcolor);
}

// Fills one panel with two overlapping sets: frames 2 to 5 with the sample table for the text
// pages, and frames 6, 10, 11 and 12 for the last page. ShowPanels shows one set at a time.
void OptionDlg::BuildTextPages(QWidget* p) {
    Frame[2] = Make<QGroupBox>(p, ArrayName("Frame", 2), 120, 120, 2700, 1440);
    for (int k = 0; k < 2; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // 255 twips leave room for the button alone. Its text is in the two-line label beside it.
        OptiSplice[i] = Option(Frame[2], ArrayName("OptiSplice", k), 180, 360 + 540 * k, 255, 285);
        std::tie(OptiSL[i], OptiSC[i]) =
            TallCaption(Frame[2], ArrayName("OptiSL", k), ArrayName("OptiSC", k), 480, 300 + 540 * k, 2100, 2160);
    }
    Frame[5] = Make<QGroupBox>(p, ArrayName("Frame", 5), 2940, 120, 2700, 1440);
    for (int k = 0; k < 2; ++k)
        OptMark[static_cast<std::size_t>(k)] = Option(Frame[5], ArrayName("OptMark", k), 180, 300 + 570 * k, 1200, 285);
    Label(Frame[5], N("MarkOnExample"), 480, 600, 2100, 255, QStringLiteral("*1 <32.5  (18.3)"));
    Label(Frame[5], N("MarkOffExample"), 480, 1140, 2100, 255, QStringLiteral("  1   32.5   18.3"));
    Frame[3] = Make<QGroupBox>(p, ArrayName("Frame", 3), 120, 1680, 2700, 1440);
    Frame[4] = Make<QGroupBox>(p, ArrayName("Frame", 4), 2940, 1680, 2700, 1440);
    for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // The third option is narrower to leave room for its edit box: it ends at 180 + 1140 =
        // 1320 and the box starts at 1380.
        const int w = k == 2 ? 1140 : 2400;
        OptCalc[i] = Option(Frame[3], ArrayName("OptCalc", k), 180, 300 + 330 * k, w, 285);
        OptEnd[i] = Option(Frame[4], ArrayName("OptEnd", k), 180, 300 + 330 * k, w, 285);
    }
    OptCalcText = Make<QLineEdit>(Frame[3], N("OptCalcText"), 1380, 930, 1200, 330);
    OptEndText = Make<QLineEdit>(Frame[4], N("OptEndText"), 1380, 930, 1200, 330);
    // Ten characters fill the ten-byte row of the settings block when each takes one byte. A text
    // with longer characters is cut to its row when it is stored.
    for (QLineEdit* e : {OptCalcText, OptEndText}) e->setMaxLength(10);
    SampleTable = Make<OptionPreview>(p, ArrayName("OptPanel", 4), 5760, 240, 3480, 1500);
    // The same widget is reachable under both names, but ShowPanels shows and hides it through
    // SampleTable.
    OptPanel[4] = SampleTable;

    Frame[6] = Make<QGroupBox>(p, ArrayName("Frame", 6), 120, 120, 4500, 1080);
    Frame[11] = Make<QGroupBox>(p, ArrayName("Frame", 11), 120, 1320, 4500, 1080);
    // Options 0 and 1 go into frame 6, options 2 and 3 into frame 11, and k % 2 gives the row
    // within the frame.
    for (int k = 0; k < 4; ++k)
        OptClick[static_cast<std::size_t>(k)] =
            Option(k < 2 ? Frame[6] : Frame[11], ArrayName("OptClick", k), 240, 330 + 330 * (k % 2), 3900, 285);
    Frame[10] = Make<QGroupBox>(p, ArrayName("Frame", 10), 4740, 120, 4500, 1080);
    Text1 = Make<QLineEdit>(Frame[10], N("Text1"), 240, 480, 600, 330);
    // Two characters keep the number below 100, so a row of typed digits can only fail by being
    // empty or zero.
    Text1->setMaxLength(2);
    SpinButton1 = ui::design::Spin(Frame[10], N("SpinButton1"), Qt::Vertical, 840, 480, 255, 330);
    Label(Frame[10], N("AdjustRange"), 1200, 502, 900, 285, QStringLiteral("1 - 99"));
    Frame[12] = Make<QGroupBox>(p, ArrayName("Frame", 12), 4740, 1320, 4500, 1380);
    for (int k = 0; k < 3; ++k)
        ChkSpliceErr[static_cast<std::size_t>(k)] =
            Check(Frame[12], ArrayName("ChkSpliceErr", k), 240, 330 + 330 * k, 4100, 285);
    Group(this, OptiSplice);
    Group(this, OptCalc);
    Group(this, OptEnd);
    Group(this, OptMark);
    // The array holds two independent pairs. One group over all four would let a choice in one
    // frame clear the other.
    Group(this, OptClick, 0, 2);
    Group(this, OptClick, 2, 4);
}

void OptionDlg::BuildTLossPage(QWidget* p) {
    const int tops[4] = {180, 480, 780, 1260};
    // The third option has no text of its own and is just 255 wide. The two-line label OptitemL
    // stands beside it.
    for (int k = 0; k < 4; ++k)
        Optitem[static_cast<std::size_t>(k)] =
            Option(p, ArrayName("Optitem", k), 240, tops[k], k == 2 ? 255 : 3000, 285);
    std::tie(OptitemL, OptitemC) = TallCaption(p, N("OptitemL"), N("OptitemC"), 540, 720, 2700, 2760);
    OptTLossName = Make<QLineEdit>(p, N("OptTLossName"), 540, 1620, 2400, 330);
    OptTLossName->setMaxLength(20);
    Frame[8] = Make<QGroupBox>(p, ArrayName("Frame", 8), 120, 2100, 3360, 1140);
    for (int k = 0; k < 3; ++k)
        Optst[static_cast<std::size_t>(k)] = Option(Frame[8], ArrayName("Optst", k), 240, 300 + 270 * k, 3000, 285);
    Frame[9] = Make<QGroupBox>(p, ArrayName("Frame", 9), 120, 3360, 3360, 1260);
    for (int k = 0; k < 2; ++k) {
        const auto i = static_cast<std::size_t>(k);
        Check1[i] = Check(Frame[9], ArrayName("Check1", k), 240, 360 + 480 * k, 255, 285);
        std::tie(Check1Label[i], Check1C[i]) =
            TallCaption(Frame[9], ArrayName("Check1Label", k), ArrayName("Check1C", k), 540, 300 + 480 * k, 2700, 1800);
    }
    ItemG2 = Make<OptionPreview>(p, N("ItemG2(1)"), 3600, 240, 4710, 4050);
    // The presets and the start options must be separate groups, since one of each is selected at
    // the same time.
    Group(this, Optitem);
    Group(this, Optst);
}

void OptionDlg::SetCaptions() {
    setWindowTitle(S(5101));
    for (int i = 0; i < 6; ++i) OptionTab->setTabText(i, S(5102 + i));
    cmdOK->setText(S(5118));
    cmdCancel->setText(S(5119));
    cmdApply->setText(S(5120));
    // The position in the list is the frame's index, so the order must follow the Frame array and
    // not the page layout.
    const int frames[13] = {5108, 5114, 5126, 5129, 5132, 5134, 5147, 5111, 5140, 5144, 5150, 4317, 5174};
    for (int i = 0; i < 13; ++i) Frame[static_cast<std::size_t>(i)]->setTitle(S(frames[i]));
    OptBcolor[0]->setText(S(5112));
    OptBcolor[1]->setText(S(5113));
    // The stars are a fixed text, the same in all languages, and the same constant is later
    // compared with the stored text.
    OptCalc[0]->setText(QString::fromLatin1(kCantCalcStars));
    OptCalc[1]->setText(S(5130));
    OptCalc[2]->setText(S(5131));
    OptEnd[0]->setText(S(5133));
    OptEnd[1]->setText(S(5130));
    OptEnd[2]->setText(S(5131));
    OptMark[0]->setText(S(5135));
    OptMark[1]->setText(S(5136));
    Optitem[0]->setText(S(5137));
    Optitem[1]->setText(S(5138));
    Optitem[3]->setText(S(5131));
    for (int k = 0; k < 3; ++k) Optst[static_cast<std::size_t>(k)]->setText(S(5141 + k));
    OptClick[0]->setText(S(5148));
    OptClick[1]->setText(S(5149));
    OptClick[2]->setText(S(4434));
    OptClick[3]->setText(S(4465));
    for (int k = 0; k < 3; ++k) ChkSpliceErr[static_cast<std::size_t>(k)]->setText(S(5171 + k));
    ui::design::SetText(LblFname, S(4461));
    // The entries' positions are the stored values 0, 1 and 2. Adding the first item to an empty
    // combo box selects it, which is harmless here because its signal is not connected yet.
    for (int n : {5175, 5176, 5177}) CmbFname->addItem(S(n));
    // This language gets focus rectangles of 2000 twips instead of 1800. It happens before
    // FinishLoad, so the new width is scaled with the rest.
    if (ws_.LangOffset == 10000)
        for (QFrame* c : Check1C) c->resize(ui::design::Px(2000), c->height());
    // Page captions of the graph pages are set by their page routines.
}

void OptionDlg::SetDlgFonts() {
    // FinishDialogLoad gave every control the dialog font; the tab strip has
    // its own: the dialog font's face, not bold, 10 points at Small and as
    // much larger as the dialog font in the larger sizes (its strip grows
    // with the window).
    QFont tab = look_.DlgFont;
    // Works on a copy, so the dialog font itself is not changed.
    tab.setBold(false);
    // Index 0 is the Small size, where the ratio is 1 and the result 10 points. A dialog font one
    // and a half times as large would give 15.
    tab.setPointSizeF(10.0 * ui::FontSizeForWindowSize(look_.WindowSize) / ui::FontSizeForWindowSize(0));
    OptionTab->setFont(tab);
}

// Buttons are connected by clicked, which setChecked does not emit. Changes of text and of the
// combo index are also signalled when code makes them, and those are what UpdatingFlag chiefly has
// to hold back.
void OptionDlg::Connect() {
    connect(OptionTab, &QTabBar::currentChanged, this, [this] { OptionTab_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Connects each button of an array to one handler and passes it the button's index, captured
    // by value.
    auto each = [this](const auto& controls, auto handler) {
        for (std::size_t k = 0; k < controls.size(); ++k)
            connect(controls[k], &QAbstractButton::clicked, this,
                    [this, handler, k] { (this->*handler)(static_cast<int>(k)); });
    };
    each(Optcolor, &OptionDlg::Optcolor_Click);
    each(OptBcolor, &OptionDlg::OptBcolor_Click);
    each(ChkWaveform, &OptionDlg::ChkWaveform_Click);
    each(OptiSplice, &OptionDlg::OptiSplice_Click);
    each(OptCalc, &OptionDlg::OptCalc_Click);
    each(OptEnd, &OptionDlg::OptEnd_Click);
    each(OptMark, &OptionDlg::OptMark_Click);
    each(Optitem, &OptionDlg::OptItem_Click);
    each(Optst, &OptionDlg::Optst_Click);
    each(Check1, &OptionDlg::Check1_Click);
    each(OptClick, &OptionDlg::OptClick_Click);
    each(ChkSpliceErr, &OptionDlg::ChkSpliceErr_Click);
    connect(CmbFname, &QComboBox::currentIndexChanged, this, [this] { CmbFname_Click(); });
    connect(OptCalcText, &QLineEdit::textChanged, this, [this] { OptCalcText_Change(); });
    connect(OptEndText, &QLineEdit::textChanged, this, [this] { OptEndText_Change(); });
    connect(OptTLossName, &QLineEdit::textChanged, this, [this] { OptTLossName_Change(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(SpinButton1, &platform::SpinButton::SpinDown, this, [this] { SpinButton1_SpinDown(); });
    connect(SpinButton1, &platform::SpinButton::SpinUp, this, [this] { SpinButton1_SpinUp(); });

    // The caption labels act on their boxes; the dotted rectangles follow the focus.
    for (std::size_t i = 0; i < 2; ++i) {
        CaptionActsOn(OptiSL[i], OptiSC[i], OptiSplice[i]);
        CaptionActsOn(Check1Label[i], Check1C[i], Check1[i]);
    }
    CaptionActsOn(OptitemL, OptitemC, Optitem[2]);

    // Key filters: the caption's width limit; the adjust width takes digits.
    new EventHook(OptTLossName, QEvent::KeyPress, [this](QEvent* e) {
        const QString c = TypedCharacter(e);
        // Swallows a typed character that would make the caption too wide. Keys that type nothing
        // pass, so a full caption can still be shortened.
        return !c.isEmpty() && !OptTLossName_KeyPress(c);
    });
    new EventHook(Text1, QEvent::KeyPress, [](QEvent* e) {
        const QString c = TypedCharacter(e);
        return !c.isEmpty() && (c[0] < QLatin1Char('0') || c[0] > QLatin1Char('9'));
    });
}

// ---- Loading and storing ----

TLossControls OptionDlg::TLoss() const {
    // Reads the controls as they stand. Start is -1 when no start option is selected, and the
    // front tick is reported even while its box is disabled.
    TLossControls c;
    c.Start = FirstChecked(Optst);
    c.FrontChecked = Check1[0]->isChecked();
    c.FrontEnabled = Check1[0]->isEnabled();
    c.BackChecked = Check1[1]->isChecked();
    return c;
}

// The counterpart of TLoss. A Start of -1 leaves the start options as they are.
void OptionDlg::SetTLoss(const TLossControls& c) {
    Select(Optst, c.Start);
    Check1[0]->setChecked(c.FrontChecked);
    Check1[0]->setEnabled(c.FrontEnabled);
    Check1[1]->setChecked(c.BackChecked);
}

void OptionDlg::LoadINI() {
    // Marks the controls as being set by code, so that handlers testing the flag would not take
    // the stored values for edits.
    UpdatingFlag = -1;
    const model::SettingsBlock& ini = ini_;
    // The graph and text options go into the working copy only. DispVal moves them to the controls
    // when their page is shown.
    Work = LoadOptionWork(ini);
    Select(Optst, ini.TLossStart);
    // A loss measured from 0 has no front connection to choose, so the box is disabled, but its
    // stored tick is still loaded below.
    Check1[0]->setEnabled(ini.TLossStart != 0);
    // Bit 1 is the front connection and bit 2 the back: a stored 2 ticks the back box alone, 3
    // ticks both.
    Check1[0]->setChecked((ini.TLossConnection & 1) != 0);
    Check1[1]->setChecked((ini.TLossConnection & 2) != 0);
    OptTLossName->setText(DropTrailingBlanks(model::ByteToStr(ini.TLossName)));
    // The preset itself is not stored. It follows from the start and connection, so 2 with 3 opens
    // as "both ends".
    Select(Optitem, TLossPresetFor(ini.TLossStart, ini.TLossConnection));
    // -1 selects the first option and 0 the second. For any other value both conditions hold and
    // the second option wins, because it is checked last and the group is exclusive. The
    // average-loss pair below works the same way.
    if (ini.ShortCutAction != 0) OptClick[0]->setChecked(true);
    if (ini.ShortCutAction != -1) OptClick[1]->setChecked(true);
    Text1->setText(QString::number(ini.AdjustWidth));
    if (ini.AverageLossItem != 0) OptClick[2]->setChecked(true);
    if (ini.AverageLossItem != -1) OptClick[3]->setChecked(true);
    // One bit for each box, 1, 2 and 4: a stored 5 ticks the first and the third.
    for (int k = 0; k < 3; ++k)
        ChkSpliceErr[static_cast<std::size_t>(k)]->setChecked((ini.SpliceErrorOut & (1 << k)) != 0);
    UpdatingFlag = 0;
}

// Writes the working copy first, then the settings that live in the controls, and finally brings
// the fibres and the screen up to date.
void OptionDlg::SaveINI() {
    model::SettingsBlock& ini = ini_;
    StoreOptionWork(Work, ini);
    const TLossControls t = TLoss();
    if (t.Start >= 0) ini.TLossStart = static_cast<std::int16_t>(t.Start);  // none selected: kept as stored
    // The front tick counts even when its box is disabled, so ticks of front and back give 3 with
    // start 0 as well.
    ini.TLossConnection = TLossConnectionOf(t);
    model::StrToByte(DropTrailingBlanks(OptTLossName->text()), ini.TLossName);
    ini.ShortCutAction = OptClick[0]->isChecked() ? -1 : 0;
    // An empty or unusable width is stored as 8, so the block never receives a value outside 1 to
    // 99.
    ini.AdjustWidth = StoredAdjustWidth(Text1->text());
    ini.AverageLossItem = OptClick[2]->isChecked() ? -1 : 0;
    // The reverse of loading: the first and third boxes ticked give 1 + 4 = 5.
    ini.SpliceErrorOut =
        static_cast<std::int16_t>((ChkSpliceErr[0]->isChecked() ? 1 : 0) + (ChkSpliceErr[1]->isChecked() ? 2 : 0) +
                                  (ChkSpliceErr[2]->isChecked() ? 4 : 0));
    // The search runs only in the multi-fibre view and only when Update asks for it, as
    // MarkReSearch does after a total-loss change. It follows the stores, when the block already
    // holds the new settings.
    if (ws_.SelState.DispMode[0] == model::ModeMultiFiber && ws_.CurMeasState().Update == model::UpdateMultiFiber)
        fibers_.ReSearchAllFiber();
    // Without a loaded trace there is nothing to redraw.
    if (ws_.SelState.WaveCount > 0) display_.DispScreen();
}

// Copies the current page's options from Work to the controls. Callers set UpdatingFlag first,
// because changing the combo box or a text here emits signals.
void OptionDlg::DispVal() {
    const int p = CurPage;
    if (p == 0 || p == 1) {
        const int c = Work.GraphColor[p];
        if (c == 0) {
            Optcolor[0]->setChecked(true);
        } else if (c == 1 || c == 2) {
            // Modes 1 and 2 are the second colour option with the first or second background,
            // hence c - 1. A stored mode outside 0..2 changes no button and stays in Work as it
            // is.
            Optcolor[1]->setChecked(true);
            OptBcolor[c - 1]->setChecked(true);
        }
        ChkWaveform[0]->setChecked(Work.GraphMarker[p] != 0);
        ChkWaveform[1]->setChecked(Work.GraphXMarker[p] != 0);
        // The third box stands for a different option on each page: event numbers on page 0, scale
        // labels on page 1.
        ChkWaveform[2]->setChecked((p == 0 ? Work.PrintEventNo : Work.CopyScaleLabel) != 0);
        const int f = Work.PrintFileName;
        // A stored value outside 0..2 shows as no selection and is not altered in Work, since the
        // change handler is held back.
        CmbFname->setCurrentIndex(f >= 0 && f <= 2 ? f : -1);
    } else if (p == 2 || p == 3) {
        // Pages 2 and 3 use entries 0 and 1 of the paired options.
        const int i = p - 2;
        OptiSplice[Work.SpliceMinus[i] == -1 ? 0 : 1]->setChecked(true);
        ShowTextChoice(Work.CantCalcText[i], QString::fromLatin1(kCantCalcStars), OptCalc, OptCalcText);
        ShowTextChoice(Work.FiberEndText[i], S(5165), OptEnd, OptEndText);
        OptMark[Work.EventMark[i] == -1 ? 0 : 1]->setChecked(true);
    }
}

// Rebuilds the preview of the current page from the present choices. The last page has none.
void OptionDlg::DispItem() {
    const SizeFactors f{look_.SizeFactorX, look_.SizeFactorY};
    switch (CurPage) {
    case 0:
    case 1: {
        // Looks up the line being shown, since WavePreview may keep its text. The pointer belongs
        // to the old drawing and stays good until SetDrawing replaces it, after the new drawing is
        // complete. The first time there is no such line and a fresh one is used.
        const PreviewElement* before = ItemG->Drawing().Find(QStringLiteral("fname"));
        ItemG->SetDrawing(WavePreview(CurPage, Work, S(246), before ? *before : WaveFileNameLine(f), f));
        break;
    }
    case 2:
    case 3: {
        static const int headings[3] = {5164, 5169, 5170};
        // A size mode outside 0..2 takes the first heading, which keeps the index inside the list.
        const int mode = look_.SizeMode >= 0 && look_.SizeMode <= 2 ? look_.SizeMode : 0;
        // The batch:: prefix is needed because the member SampleTable hides the function of the
        // same name.
        SampleTable->SetDrawing(batch::SampleTable(CurPage, Work, S(headings[mode]), f));
        break;
    }
    // This preview is drawn from the controls, not from Work, so handlers must set the controls
    // before they ask for a redraw.
    case 4: ItemG2->SetDrawing(TLossDiagram(TLoss(), f)); break;
    default: break;
    }
}

// Showing a page comes through here too and so enables Apply without an edit. ShowPage undoes
// that.
void OptionDlg::ItemChanged() {
    DispItem();
    cmdApply->setEnabled(true);
}

// ---- Pages ----

void OptionDlg::ShowPage(int page) {
    // The page routines enable Apply through ItemChanged. Its state is noted here and put back at
    // the end, so that turning pages does not look like an edit.
    const bool applyEnabled = cmdApply->isEnabled();
    // Set before the page routine runs, because DispVal and DispItem choose by CurPage.
    CurPage = page;
    switch (page) {
    case 0: ShowPrintPage(); break;
    case 1: ShowClipGraphPage(); break;
    case 2: ShowClipTextPage(); break;
    case 3: ShowTextOutPage(); break;
    case 4: ShowTLossPage(); break;
    case 5: ShowOtherPage(); break;
    default:
        platform::MsgBox(QStringLiteral("page error."), platform::MsgButtons::OK, platform::MsgIcon::None, QString(),
                         this);
        QDialog::reject();
        return;
    }
    cmdApply->setEnabled(applyEnabled);
}

void OptionDlg::OptionTab_Click() { ShowPage(OptionTab->currentIndex()); }

// Shows one panel and, inside panel 1, one of its two sets of frames. For the other panels the
// value of textFrames has no visible effect, since panel 1 is hidden.
void OptionDlg::ShowPanels(int panel, bool textFrames) {
    for (int i : {0, 1, 2}) OptPanel[static_cast<std::size_t>(i)]->setVisible(i == panel);
    for (int i : {2, 3, 4, 5}) Frame[static_cast<std::size_t>(i)]->setVisible(textFrames);
    SampleTable->setVisible(textFrames);
    for (int i : {6, 10, 11, 12}) Frame[static_cast<std::size_t>(i)]->setVisible(!textFrames);
}

void OptionDlg::ShowGraphPage(bool print) {
    // Without the flag, a stored file name mode of 9 would be lost: DispVal sets the combo box to
    // -1, and its handler would write that into Work.
    UpdatingFlag = -1;
    ShowPanels(0, false);
    // The captions are consecutive strings from a start number for each page: 5109 and 5110 for
    // Print, 5121 and 5122 for the other.
    const int base = print ? 5109 : 5121;
    Optcolor[0]->setText(S(base));
    Optcolor[1]->setText(S(base + 1));
    for (int k = 0; k < 3; ++k) ChkWaveform[static_cast<std::size_t>(k)]->setText(S((print ? 5115 : 5123) + k));
    LblFname->setVisible(print);
    CmbFname->setVisible(print);
    DispVal();
    ItemChanged();
    UpdatingFlag = 0;
}

void OptionDlg::ShowTextPage(int index) {
    UpdatingFlag = -1;
    ShowPanels(1, true);
    // Both boxes are filled here because DispVal writes to a box only for a free text. Otherwise a
    // box would keep the other page's text when this page has an empty one.
    OptCalcText->setText(Work.CantCalcText[index]);
    OptEndText->setText(Work.FiberEndText[index]);
    DispVal();
    ItemChanged();
    UpdatingFlag = 0;
}

// The page routines set the help number first, so it follows the tab even when the flag makes them
// return early.
void OptionDlg::ShowPrintPage() {
    ui::SetHelpContextID(this, 500);
    if (UpdatingFlag == -1) return;
    ShowGraphPage(true);
}

void OptionDlg::ShowClipGraphPage() {
    ui::SetHelpContextID(this, 501);
    if (UpdatingFlag == -1) return;
    ShowGraphPage(false);
}

void OptionDlg::ShowClipTextPage() {
    ui::SetHelpContextID(this, 502);
    if (UpdatingFlag == -1) return;
    ShowTextPage(0);
}

void OptionDlg::ShowTextOutPage() {
    ui::SetHelpContextID(this, 503);
    if (UpdatingFlag == -1) return;
    ShowTextPage(1);
}

// Does not call DispVal: LoadINI has already set these controls, and they hold the page's state
// from then on.
void OptionDlg::ShowTLossPage() {
    ui::SetHelpContextID(this, 504);
    if (UpdatingFlag == -1) return;
    UpdatingFlag = -1;
    ShowPanels(2, false);
    ItemChanged();
    UpdatingFlag = 0;
}

// This page has no preview, so it needs no ItemChanged, and its controls keep the values from
// LoadINI and the user.
void OptionDlg::ShowOtherPage() {
    ui::SetHelpContextID(this, 505);
    if (UpdatingFlag == -1) return;
    UpdatingFlag = -1;
    ShowPanels(1, false);
    UpdatingFlag = 0;
}

// ---- Control handlers ----

void OptionDlg::Optcolor_Click(int k) {
    if (UpdatingFlag == -1) return;
    UpdatingFlag = -1;
    // The first option is mode 0. The second is 2 when the second background is checked and 1
    // otherwise, also when neither background is checked.
    SetGraphColor(k == 0 ? 0 : (OptBcolor[1]->isChecked() ? 2 : 1));
    UpdatingFlag = 0;
}

void OptionDlg::OptBcolor_Click(int k) {
    if (UpdatingFlag == -1) return;
    UpdatingFlag = -1;
    // A background only applies to the second colour option, so choosing one selects that option
    // too. setChecked emits no clicked, so Optcolor_Click does not run for it.
    if (Optcolor[0]->isChecked()) Optcolor[1]->setChecked(true);
    SetGraphColor(static_cast<std::int16_t>(k + 1));
    UpdatingFlag = 0;
}

void OptionDlg::SetGraphColor(std::int16_t mode) {
    // A click on the option already in force leaves Apply alone.
    if (mode == Work.GraphColor[CurPage]) return;
    Work.GraphColor[CurPage] = mode;
    ItemChanged();
}

void OptionDlg::ChkWaveform_Click(int k) {
    if (UpdatingFlag == -1) return;
    UpdatingFlag = -1;
    // Flags are kept as -1 and 0, the form in which DispVal and the settings block hold them.
    const std::int16_t v = ChkWaveform[static_cast<std::size_t>(k)]->isChecked() ? -1 : 0;
    if (k == 0) Work.GraphMarker[CurPage] = v;
    if (k == 1) Work.GraphXMarker[CurPage] = v;
    if (k == 2) (CurPage == 1 ? Work.CopyScaleLabel : Work.PrintEventNo) = v;
    ItemChanged();
    UpdatingFlag = 0;
}

void OptionDlg::CmbFname_Click() {
    if (UpdatingFlag == -1) return;
    UpdatingFlag = -1;
    // The list position is the stored mode: 0, 1 or 2.
    Work.PrintFileName = static_cast<std::int16_t>(CmbFname->currentIndex());
    ItemChanged();
    UpdatingFlag = 0;
}

void OptionDlg::OptiSplice_Click(int k) {
    if (UpdatingFlag == -1) return;
    Work.SpliceMinus[PageIndex()] = k == 0 ? -1 : 0;
    ItemChanged();
}

// Finds the option that fits a stored text: the preset, a free text, or empty. A text typed by
// hand that equals the preset therefore shows as the preset when the page is opened again.
void OptionDlg::ShowTextChoice(const QString& text, const QString& preset, const std::array<QRadioButton*, 3>& options,
                               QLineEdit* box) {
    if (text == preset) {
        options[0]->setChecked(true);
    } else if (!text.isEmpty()) {
        options[2]->setChecked(true);
        // Only a free text goes into the box. For the other two cases the box keeps what the
        // caller put there.
        box->setText(text);
    } else {
        options[1]->setChecked(true);
    }
}

void OptionDlg::TextChoiceClicked(int k, const QString& preset, const QLineEdit* box, QString& text) {
    if (UpdatingFlag == -1) return;
    UpdatingFlag = -1;
    // `text` refers to the entry in Work. The edit box is not cleared by the first two options, so
    // going back to the third brings its text back.
    text = k == 0 ? preset : (k == 1 ? QString() : box->text());
    ItemChanged();
    UpdatingFlag = 0;
}

void OptionDlg::TextChoiceTyped(const std::array<QRadioButton*, 3>& options, const QLineEdit* box, QString& text) {
    if (UpdatingFlag == -1) return;
    UpdatingFlag = -1;
    // Typing in the box selects the free-text option, so the text shown and the option cannot
    // disagree.
    if (!options[2]->isChecked()) options[2]->setChecked(true);
    text = box->text();
    ItemChanged();
    UpdatingFlag = 0;
}

void OptionDlg::OptCalc_Click(int k) {
    TextChoiceClicked(k, QString::fromLatin1(kCantCalcStars), OptCalcText, Work.CantCalcText[PageIndex()]);
}

void OptionDlg::OptCalcText_Change() { TextChoiceTyped(OptCalc, OptCalcText, Work.CantCalcText[PageIndex()]); }

// The fibre end preset comes from the language strings, unlike the fixed stars. A preset stored
// under a language with another wording shows as a free text.
void OptionDlg::OptEnd_Click(int k) { TextChoiceClicked(k, S(5165), OptEndText, Work.FiberEndText[PageIndex()]); }

void OptionDlg::OptEndText_Change() { TextChoiceTyped(OptEnd, OptEndText, Work.FiberEndText[PageIndex()]); }

void OptionDlg::OptMark_Click(int k) {
    if (UpdatingFlag == -1) return;
    Work.EventMark[PageIndex()] = k == 0 ? -1 : 0;
    ItemChanged();
}

// Only notes that the fibres need a new search. SaveINI carries it out, and reject takes the note
// back.
void OptionDlg::MarkReSearch() { ws_.CurMeasState().Update = model::UpdateMultiFiber; }

void OptionDlg::OptItem_Click(int k) {
    if (UpdatingFlag == -1) return;
    UpdatingFlag = -1;
    // Reads the controls, lets the preset change them and writes them back. The custom preset
    // changes nothing, so the user's start and ticks stay.
    TLossControls c = TLoss();
    ApplyTLossPreset(k, c);
    SetTLoss(c);
    // Done while the flag is set, so the new caption does not run OptTLossName_Change.
    OptTLossName->setText(CaptionAfterPreset(k, OptTLossName->text(), S(5153), S(5131)));
    UpdatingFlag = 0;
    MarkReSearch();
    ItemChanged();
}

// Any change by hand makes the choice custom. setChecked emits no clicked, so the handler is
// called directly. It also replaces the default caption with the custom one but keeps a typed
// caption.
void OptionDlg::SelectCustomTLoss() {
    Optitem[3]->setChecked(true);
    OptItem_Click(PresetCustom);
}

void OptionDlg::Optst_Click(int k) {
    if (UpdatingFlag == -1) return;
    SelectCustomTLoss();
    // Must follow SelectCustomTLoss, which writes the box's old enabled state back. The redraw
    // below is then made with the new state, since a disabled front tick does not count in the
    // diagram.
    Check1[0]->setEnabled(k != 0);
    MarkReSearch();
    ItemChanged();
}

void OptionDlg::Check1_Click(int k) {
    if (UpdatingFlag == -1) return;
    SelectCustomTLoss();
    MarkReSearch();
    ItemChanged();
}

void OptionDlg::OptTLossName_Change() {
    if (UpdatingFlag == -1) return;
    // The caption is not part of the diagram, so nothing is redrawn. SaveINI reads it from the
    // box.
    cmdApply->setEnabled(true);
}

// Tells whether one more character may be typed, by measuring the present caption with that
// character at its end. It uses the main window's font when there is one, otherwise the dialog's.
bool OptionDlg::OptTLossName_KeyPress(const QString& typed) {
    const QWidget* main = dialogs_.DialogParent();
    const QFontMetricsF metrics(main ? main->font() : font());
    return CaptionFits(metrics.horizontalAdvance(OptTLossName->text() + typed), look_.SizeFactorX);
}

void OptionDlg::OptClick_Click(int k) {
    if (UpdatingFlag == -1) return;
    UpdatingFlag = -1;
    const model::SettingsBlock& ini = ini_;
    const std::int16_t shortCut = OptClick[0]->isChecked() ? -1 : 0;
    const std::int16_t average = OptClick[2]->isChecked() ? -1 : 0;
    // These options have no copy in Work, so the buttons are compared with the stored settings.
    // Choosing the stored values again does not switch Apply off, since other edits may be
    // waiting.
    if (shortCut != ini.ShortCutAction || average != ini.AverageLossItem) cmdApply->setEnabled(true);
    UpdatingFlag = 0;
}

void OptionDlg::ChkSpliceErr_Click(int k) {
    if (UpdatingFlag == -1) return;
    cmdApply->setEnabled(true);
}

void OptionDlg::Text1_Change() {
    // Runs on each change of the text and does not test UpdatingFlag, so the spin button's changes
    // are checked as well. OK and Apply follow the result: neither can be pressed right after the
    // box becomes empty or zero.
    switch (CheckAdjustWidth(Text1->text())) {
    case AdjustWidthState::Empty:
        cmdOK->setEnabled(false);
        cmdApply->setEnabled(false);
        break;
    case AdjustWidthState::Valid:
        cmdOK->setEnabled(true);
        cmdApply->setEnabled(true);
        break;
    case AdjustWidthState::OutOfRange:
        platform::MsgBox(S(8134), platform::MsgButtons::YesNo, platform::MsgIcon::Warning, QString(), this);
        cmdOK->setEnabled(false);
        cmdApply->setEnabled(false);
        break;
    }
}

void OptionDlg::SpinButton1_SpinDown() {
    // Steps from the text in the box, not from the stored width. Setting the result runs
    // Text1_Change, which enables OK and Apply again after an empty box.
    const SpinStep s = SpinAdjustWidth(Text1->text(), -1);
    if (s.Beep) model::Beep();
    Text1->setText(s.Text);
    Text1->update();
}

void OptionDlg::SpinButton1_SpinUp() {
    const SpinStep s = SpinAdjustWidth(Text1->text(), +1);
    if (s.Beep) model::Beep();
    Text1->setText(s.Text);
    Text1->update();
}

// ---- Buttons ----

void OptionDlg::CmdOK_Click() {
    // Saved before accept, so the settings are in place when the caller gets control back.
    SaveINI();
    accept();
}

void OptionDlg::cmdApply_Click() {
    SaveINI();
    cmdApply->setEnabled(false);
    // What has been applied becomes the state to return to, so a later Cancel undoes only the
    // marks made after this.
    updateKept_ = ws_.CurMeasState().Update;
}

void OptionDlg::cmdCancel_Click() { reject(); }

// Also reached by the Escape key, which QDialog turns into reject. The settings block needs no
// restoring, because edits stay in Work and the controls until they are saved. Only Update is
// changed while editing.
void OptionDlg::reject() {
    ws_.CurMeasState().Update = updateKept_;
    QDialog::reject();
}

}  // namespace batch
