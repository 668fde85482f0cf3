/*
 * Lets the user choose how a trace page is printed. One class serves two variants told apart by
 * the window title: the plain dialog hides the Expand frame, the batch dialog uses it. The
 * constructor sets the captions, connects the handlers and then applies the stored options, so
 * those already run the handlers. The caller sets the title and may call ShowOutputFile before
 * Form_Activate, which acts once and fits the boxes to the variant, the view mode and the current
 * trace. CmdOk_Click writes the choices back.
 */
#include "print/print_dlg.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "print/notes_dlg.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace print {

using ui::design::ArrayName;
using ui::design::N;

namespace {

// The property the program's help key reads on a window.
constexpr char kHelpProperty[] = "HelpContextID";

QCheckBox* Check(QWidget* parent, const char* name, int l, int t, int w, int h) {
    return ui::design::Make<QCheckBox>(parent, N(name), l, t, w, h);
}

}  // namespace

std::int16_t CheckValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void SetCheckValue(QCheckBox* box, int value) {
    // Values other than 0 and 2 show as ticked, so a stored -1 comes back from CheckValue as 1.
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 2 ? Qt::PartiallyChecked : Qt::Checked);
}

PrintDlg::PrintDlg(model::Workspace& ws, model::SettingsBlock& ini, ExpandOptions& expand, const ui::WindowLook& look,
                   QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "PrintDlg", 4260, 4395), ini_(ini), expand_(expand) {
    PrnFrame = ui::design::Frame(this, "PrnFrame", 120, 60, 2520, 1200, "");
    for (int i = 0; i < 3; ++i)
        OptMode[i] = ui::design::Option(PrnFrame, ArrayName("OptMode", i), 120, 270 + i * 300, 2280, 270, "");
    ChkNote = Check(this, "ChkNote", 240, 1380, 2400, 255);
    ChkHead = Check(this, "ChkHead", 240, 1640, 2400, 255);
    ChkEvcom = Check(this, "ChkEvcom", 240, 1900, 2400, 255);
    ChkLM = Check(this, "ChkLM", 240, 2160, 2400, 255);
    CmdOk = ui::design::Button(this, N("CmdOk"), 2880, 180, 1215, 375, "");
    CmdCancel = ui::design::Button(this, N("CmdCancel"), 2880, 660, 1215, 375, "");
    ExpandFrame = ui::design::Frame(this, "ExpandFrame", 120, 2460, 4020, 1860, "");
    ChkMode = Check(ExpandFrame, "ChkMode", 120, 240, 3780, 255);
    ChkFix = Check(ExpandFrame, "ChkFix", 120, 500, 3780, 255);
    ChkIOR = Check(ExpandFrame, "ChkIOR", 120, 760, 3780, 255);
    ChkScreen = Check(ExpandFrame, "ChkScreen", 120, 1020, 3780, 255);
    ChkHori = Check(ExpandFrame, "ChkHori", 120, 1280, 3780, 255);
    Label1 = ui::design::Label(ExpandFrame, N("Label1"), 120, 1500, 3780, 165, QString(), ui::design::kCentre);
    Label2 = ui::design::Label(ExpandFrame, N("Label2"), 120, 1665, 3780, 165, QString(), ui::design::kCentre);
    for (QCheckBox* box : {ChkMode, ChkFix, ChkIOR, ChkScreen, ChkHori}) box->setEnabled(false);

    // Load step 1: the captions.
    setWindowTitle(S(5201));
    ui::design::SetText(PrnFrame, S(5202));
    for (int i = 0; i < 3; ++i) OptMode[i]->setText(S(5203 + i));
    ChkNote->setText(S(5206));
    ChkHead->setText(S(5207));
    ChkEvcom->setText(S(5208));
    ChkLM->setText(S(5209));
    ui::design::SetText(ExpandFrame, S(5210));
    ChkMode->setText(S(5228));
    ChkFix->setText(S(5229));
    ChkIOR->setText(S(5213));
    ChkScreen->setText(S(5214));
    ChkHori->setText(S(5215));
    Label1->clear();
    Label2->clear();
    CmdOk->setText(S(5218));
    CmdOk->setDefault(true);
    CmdCancel->setText(S(5219));

    // Steps 2 to 4.
    FinishLoad();
    activated_ = false;
    // These four go back to 0 on loading and are written again only on OK, so after a cancel the
    // caller finds 0 in them.
    expand_.ExpandFix = 0;
    expand_.ExpandMode = 0;
    expand_.ExpandIOR = 0;
    expand_.ExpandScreen = 0;

    for (int i = 0; i < 3; ++i)
        connect(OptMode[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Choosing a format toggles two buttons, the old one off and the new one on; only the
            // one going on is acted upon.
            if (on) OptMode_Click(i);
        });
    connect(ChkFix, &QCheckBox::stateChanged, this, [this] { ChkFix_Click(); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Step 5: the stored options (a format outside 0..2 selects the first).
    const int format = ini.PrintFormat >= 0 && ini.PrintFormat <= 2 ? ini.PrintFormat : 0;
    // The handlers are connected by now, so checking the button runs OptMode_Click, which enables
    // or grays the comment and landmark boxes for the stored format; format 2 grays both.
    OptMode[format]->setChecked(true);
    SetCheckValue(ChkNote, ini.PrintNotes);
    SetCheckValue(ChkHead, ini.PrintHeader);
    SetCheckValue(ChkEvcom, ini.PrintEventComments);
    SetCheckValue(ChkLM, ini.PrintLandmark);
    ChkFix->setCheckState(Qt::Unchecked);
    ChkMode->setCheckState(Qt::Unchecked);

    // Step 6.
    const std::int16_t kind = ws.CurWaveRec().FileKind;
    // Has to follow the stored options, which could tick the box again. Nothing later in the
    // dialog enables it, so OK stores 0 for the header with these file kinds.
    if (kind == 2 || kind == 3) {
        ChkHead->setCheckState(Qt::Unchecked);
        ChkHead->setEnabled(false);
    }
}

// The title is the only mark of the variant, so the caller has to set it before Form_Activate.
// OptMode_Click asks again at each choice of a format.
bool PrintDlg::IsPlain() const { return windowTitle() == platform::LoadResString(ws_.LangOffset + 5201); }

int PrintDlg::HelpContextID() const { return property(kHelpProperty).toInt(); }

void PrintDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
}

void PrintDlg::Form_Activate() {
    // PrintOutput::PrintDlg activates the dialog before showing it, and showEvent then comes here
    // a second time; the flag keeps the boxes from being reset.
    if (activated_) return;
    activated_ = true;
    const int LangOffset = ws_.LangOffset;
    auto S = [LangOffset](int n) { return platform::LoadResString(LangOffset + n); };
    const model::SelStateBlock& sel = ws_.SelState;
    const model::TraceRecord& cur = ws_.CurWaveRec();
    const std::int16_t mode = ws_.CurMeasState().Mode;
    // Clears the tick as well as graying the box, because CmdOk_Click stores disabled boxes too: a
    // box switched off here is stored as 0.
    auto off = [](QCheckBox* box) {
        box->setCheckState(Qt::Unchecked);
        box->setEnabled(false);
    };

    ChkFix->setEnabled(false);
    if (IsPlain()) {
        // The caller cut the dialog at the Expand frame's top: the frame's
        // boxes are out of use and out of the Tab order.
        ExpandFrame->hide();
        setProperty(kHelpProperty, sel.DispMode[0] == model::ModeMultiFiber ? 415 : 85);
        // Outside the both-ends view the file kind of the current trace decides, and kind 1 has
        // header and landmarks switched off. In the both-ends view the kind is ignored and
        // CurWave[1] decides instead.
        if ((cur.FileKind == 1 && sel.DispMode[0] != model::ModeBothEnds) ||
            (sel.DispMode[0] == model::ModeBothEnds && sel.CurWave[1] == 4)) {
            off(ChkHead);
            off(ChkLM);
        }
        if (mode == model::StepMarker || ini_.PrintFormat == 2) {
            off(ChkEvcom);
            off(ChkLM);
        }
        if (cur.LandmarkCount == 0) off(ChkLM);
        return;
    }

    // Without a trace the Expand boxes stay disabled, as the constructor left them.
    if (sel.WaveCount == 0) return;
    const std::array<QCheckBox*, 5> expandBoxes{ChkMode, ChkFix, ChkIOR, ChkScreen, ChkHori};
    setProperty(kHelpProperty, 225);
    for (QCheckBox* box : expandBoxes) box->setEnabled(true);
    // The first two Expand captions depend on the measuring mode. Modes not named here, and marker
    // modes other than 1 and 2, keep the caption set on loading.
    if (mode == model::StepEventTable || mode == model::StepMixTable) {
        ChkMode->setText(S(5211));
        ChkFix->setText(S(5221));
    } else if (mode == model::StepMarker) {
        ChkFix->setText(S(5222));
        if (cur.MarkerMode == 1)
            ChkMode->setText(S(5223));
        else if (cur.MarkerMode == 2)
            ChkMode->setText(S(5230));
    }
    if (sel.DispMode[0] == model::ModeMultiFiber) {
        setProperty(kHelpProperty, 420);
        Label1->setText(S(5226));
        Label2->setText(S(5227));
        FitNoteRows();
        // In this view the Expand choices are fixed: the five boxes are grayed and disabled, so OK
        // writes 2, the value CheckValue gives a grayed box, to each Expand option.
        ChkLM->setEnabled(false);
        // Values first: graying ChkFix runs its click, which unlocks ChkMode.
        for (QCheckBox* box : expandBoxes) box->setCheckState(Qt::PartiallyChecked);
        for (QCheckBox* box : expandBoxes) box->setEnabled(false);
        if (mode == model::StepMarker) ChkEvcom->setEnabled(false);
    }
    // Stands after the enabling above so that it has the last word for this file kind. The check
    // states are left as they are.
    if (cur.FileKind == 7)
        for (QCheckBox* box : expandBoxes) box->setEnabled(false);
    // Comes last because the mode's captions, set above, decide the width needed.
    FitExpandCaptions();
}

void PrintDlg::FitExpandCaptions() {
    // Some modes' captions are longer than the form's boxes: the boxes,
    // the notes under them, their frame and the window widen by what the
    // widest caption lacks.
    const std::array<QCheckBox*, 5> boxes{ChkMode, ChkFix, ChkIOR, ChkScreen, ChkHori};
    int lack = 0;
    // The boxes share one design width, so the largest shortfall serves them all. With boxes 100
    // wide and captions needing 90, 130 and 115, lack ends at 30, and the widgets listed below and
    // the window each grow by 30. If all captions fit, it stays 0 and nothing moves.
    for (QCheckBox* box : boxes) lack = std::max(lack, box->sizeHint().width() - box->width());
    if (lack <= 0) return;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ChkMode, ChkFix, ChkIOR, ChkScreen, ChkHori, Label1, Label2, ExpandFrame})
        w->resize(w->width() + lack, w->height());
    setFixedWidth(width() + lack);
}

void PrintDlg::FitNoteRows() {
    // The two notes' rows are lower than their font's line: each takes a
    // line, and the frame and the window grow by what the second passes.
    const int line = QFontMetrics(Label1->font()).height();
    if (Label1->height() >= line) return;
    Label1->resize(Label1->width(), line);
    Label2->setGeometry(Label2->x(), Label1->geometry().bottom() + 1, Label2->width(), line);
    // QRect::bottom() is the last row inside, top + height - 1, hence the + 1 above that sets the
    // second note directly under the first. With Label1 at 100 and a line of 16, Label2 covers 116
    // to 131; a frame 130 high then lacks 131 + 4 - 130 = 5 and grows to 135, which leaves three
    // rows free below the note.
    const int lack = Label2->geometry().bottom() + 4 - ExpandFrame->height();
    if (lack <= 0) return;
    ExpandFrame->resize(ExpandFrame->width(), ExpandFrame->height() + lack);
    setFixedHeight(height() + lack);
}

void PrintDlg::ShowOutputFile(const QString& file) {
    // The test for an existing label keeps a second call from moving the frame down twice.
    if (file.isEmpty() || LblOutputFile) return;
    const QRect frame = ExpandFrame->geometry();
    LblOutputFile = new QLabel(this);
    LblOutputFile->setObjectName(N("LblOutputFile"));
    LblOutputFile->setFont(ChkNote->font());
    LblOutputFile->setTextFormat(Qt::PlainText);
    const QFontMetrics fm(LblOutputFile->font());
    // The label gets the frame's width. A longer path is shortened in the middle, which keeps its
    // start and the file name readable, and the tooltip holds it in full.
    const int width = frame.width();
    LblOutputFile->setText(platform::LoadResString(ws_.LangOffset + 9547) + QLatin1Char('\n') +
                           fm.elidedText(file, Qt::ElideMiddle, width));
    LblOutputFile->setToolTip(file);
    const int height = 2 * fm.lineSpacing() + fm.descent();
    LblOutputFile->setGeometry(frame.left(), frame.top(), width, height);
    // Below the path stands the margin the form keeps at its left edge.
    const int shift = height + frame.left();
    // The label takes the frame's old place and the window grows by the same shift. With the frame
    // at left 8 and top 160 and a label 34 high, the shift is 42 and the frame moves to 202. A
    // caller that cuts the window at the frame's top must therefore do so after this call.
    ExpandFrame->move(frame.left(), frame.top() + shift);
    setFixedSize(this->width(), this->height() + shift);
}

void PrintDlg::OptMode_Click(int index) {
    // In marker mode the plain dialog offers neither comments nor landmarks, whatever the format;
    // the batch dialog loses them only with format 2.
    const bool plainMarker = IsPlain() && ws_.CurMeasState().Mode == model::StepMarker;
    if (plainMarker || index == 2) {
        ChkEvcom->setEnabled(false);
        ChkLM->setEnabled(false);
        return;
    }
    ChkEvcom->setEnabled(true);
    const model::TraceRecord& cur = ws_.CurWaveRec();
    // Landmarks need a file kind other than 1 and at least one landmark in the current trace. Only
    // the enabled state changes in this method, so a tick survives a switch to format 2 and back.
    ChkLM->setEnabled(cur.FileKind != 1 && cur.LandmarkCount != 0);
}

void PrintDlg::ChkFix_Click() {
    // ChkFix includes ChkMode: ticking it ticks and locks ChkMode. Unticking only unlocks ChkMode,
    // which keeps its tick. The grayed state counts as not ticked, so it unlocks too.
    if (ChkFix->checkState() == Qt::Checked) {
        ChkMode->setCheckState(Qt::Checked);
        ChkMode->setEnabled(false);
    } else {
        ChkMode->setEnabled(true);
    }
}

void PrintDlg::CmdOk_Click() {
    // The notes come before the writes below, so when they are cancelled none of the options on
    // this dialog has been stored. A grayed notes box does not open them.
    answer_ = model::DlgChanged;
    if (ChkNote->checkState() == Qt::Checked) {
        NotesDlg notes(ws_, ini_, look_, owner_);
        // Notes cancelled: the options stay open, and closing them cancels.
        answer_ = ui::RunForAnswer(notes);
        if (answer_ != model::DlgChanged) return;
    }
    for (int i = 0; i < 3; ++i)
        if (OptMode[i]->isChecked()) ini_.PrintFormat = static_cast<std::int16_t>(i);
    // Boxes are stored with the state they show, enabled or not: one that OptMode_Click merely
    // grayed out still stores its 1.
    ini_.PrintNotes = CheckValue(ChkNote);
    ini_.PrintHeader = CheckValue(ChkHead);
    ini_.PrintEventComments = CheckValue(ChkEvcom);
    ini_.PrintLandmark = CheckValue(ChkLM);
    expand_.ExpandFix = CheckValue(ChkFix);
    expand_.ExpandMode = CheckValue(ChkMode);
    expand_.ExpandIOR = CheckValue(ChkIOR);
    expand_.ExpandScreen = CheckValue(ChkScreen);
    expand_.ExpandHori = CheckValue(ChkHori);
    accept();
}

}  // namespace print
