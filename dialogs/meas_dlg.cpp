/*
 * Lets the user edit the measurement parameters of the current trace, working on text boxes until
 * OK. The constructor builds the controls, fills them from the trace record and then disables
 * those that the view or the trace does not allow. CmdCalc_Click previews an index without storing
 * it, and the spin button and Enter change the calibration factor held in calFactor_. CmdOk_Click
 * gathers texts and box states into one entry, has it checked as a whole and stores the result
 * only if no box failed.
 */
#include "dialogs/meas_dlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "dialogs/core/dialog_numbers.h"
#include "dialogs/modal_dialogs.h"
#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/spin_button.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace dialogs {

using namespace ui::design;

namespace {

QLineEdit* Box(QWidget* parent, const char* name, int l, int t, int w, int h, int maxLength) {
    auto* e = Make<QLineEdit>(parent, N(name), l, t, w, h);
    e->setMaxLength(maxLength);
    return e;
}

// A threshold as the search uses it may be longer than the box takes to be
// typed ("65.535" in a box of two digits): the box grows to hold it whole.
void ShowThreshold(QLineEdit* box, const QString& text) {
    // The limit must grow before the text is set, since a line edit cuts longer text to its limit:
    // "65.535" would become "65". The limit is never lowered here.
    box->setMaxLength(std::max(box->maxLength(), static_cast<int>(text.size())));
    box->setText(text);
}

}  // namespace

MeasDlg::MeasDlg(model::Workspace& ws, const MeasDlgView& view, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "MeasDlg", 6870, 3300) {
    const model::TraceRecord& cur = ws.CurWaveRec();
    const model::SelStateBlock& sel = ws.SelState;
    const std::int16_t measMode = ws.CurMeasState().Mode;

    setWindowTitle(S(4601));

    // The index of refraction with its preview.
    IORFrame = Make<QGroupBox>(this, N("IORFrame"), 120, 120, 3135, 1650);
    IORFrame->setTitle(S(4602));
    IORLabel[0] = Label(IORFrame, ArrayName("IORLabel", 0), 120, 300, 1980, 255, LabelText(S(4604)));
    CmdCalc = ui::design::Button(IORFrame, N("CmdCalc"), 2160, 240, 855, 330, "");
    CmdCalc->setText(S(4603));
    IORoldLabel = Label(IORFrame, N("IORoldLabel"), 120, 660, 1080, 255);
    IORLabel[1] = Label(IORFrame, ArrayName("IORLabel", 1), 1260, 660, 300, 255, QStringLiteral("to"));
    IORText = Box(IORFrame, "IORText", 1620, 630, 1140, 315, 8);
    IORLabel[2] = Label(IORFrame, ArrayName("IORLabel", 2), 120, 1020, 2880, 255, LabelText(S(4605)));
    PosLabel[0] = Label(IORFrame, ArrayName("PosLabel", 0), 120, 1320, 930, 255, QString(), ui::design::kRight);
    UnitLabel[0] = Label(IORFrame, ArrayName("UnitLabel", 0), 1080, 1320, 300, 255);
    IORLabel[3] = Label(IORFrame, ArrayName("IORLabel", 3), 1440, 1320, 300, 255, QStringLiteral("to"));
    PosLabel[1] = Label(IORFrame, ArrayName("PosLabel", 1), 1740, 1320, 930, 255, QString(), ui::design::kRight);
    UnitLabel[1] = Label(IORFrame, ArrayName("UnitLabel", 1), 2700, 1320, 300, 255);

    // The reflection measurement method.
    RefMeasMet = Make<QGroupBox>(this, N("RefMeasMet"), 120, 1860, 3135, 750);
    RefMeasMet->setTitle(S(4620));
    MeasMethod[0] = ui::design::Option(RefMeasMet, ArrayName("MeasMethod", 0), 240, 330, 1500, 255, "");
    MeasMethod[0]->setText(S(4621));
    MeasMethod[1] = ui::design::Option(RefMeasMet, ArrayName("MeasMethod", 1), 1800, 330, 1200, 255, "");
    MeasMethod[1]->setText(S(4622));
    // The group's ids, 0 and 1, are the indexes that MeasMethod_Click receives.
    auto* methods = new QButtonGroup(this);
    methods->addButton(MeasMethod[0], 0);
    methods->addButton(MeasMethod[1], 1);

    // The calibration factor and the backscatter level it gives.
    CalFrame = Make<QGroupBox>(this, N("CalFrame"), 3375, 120, 3375, 1050);
    CalFrame->setTitle(S(4606));
    CalLabel[0] = Label(CalFrame, ArrayName("CalLabel", 0), 120, 330, 1700, 255, LabelText(S(4607)));
    CalText = Box(CalFrame, "CalText", 1860, 300, 720, 315, 5);
    CalSpin = ui::design::Spin(CalFrame, N("CalSpin"), Qt::Vertical, 2580, 300, 255, 315);
    CalLabel[1] = Label(CalFrame, ArrayName("CalLabel", 1), 120, 690, 700, 255, S(4608));
    BslLabel = Label(CalFrame, N("BslLabel"), 840, 690, 960, 255, QString(), ui::design::kRight);
    CalLabel[2] = Label(CalFrame, ArrayName("CalLabel", 2), 1860, 690, 400, 255, QStringLiteral("dB"));

    // The search thresholds.
    ThrFrame = Make<QGroupBox>(this, N("ThrFrame"), 3375, 1260, 3375, 1350);
    ThrFrame->setTitle(S(4612));
    const int rows[3] = {300, 660, 1020};
    const int names[3] = {4613, 4614, 4615};
    // Each pass makes one row of three labels: name at i, colon at i + 3, unit at i + 6. Row 1,
    // for example, fills ThrLabel 1, 4 and 7.
    for (int i = 0; i < 3; ++i) {
        ThrLabel[static_cast<std::size_t>(i)] =
            Label(ThrFrame, ArrayName("ThrLabel", i), 120, rows[i] + 30, 1500, 255, LabelText(S(names[i])));
        ThrLabel[static_cast<std::size_t>(i + 3)] =
            Label(ThrFrame, ArrayName("ThrLabel", i + 3), 1650, rows[i] + 30, 150, 255, QStringLiteral(":"));
        ThrLabel[static_cast<std::size_t>(i + 6)] =
            Label(ThrFrame, ArrayName("ThrLabel", i + 6), 2640, rows[i] + 30, 400, 255, QStringLiteral("dB"));
    }
    SlossText = Box(ThrFrame, "SlossText", 1860, rows[0], 720, 315, 4);
    RlossText = Box(ThrFrame, "RlossText", 1860, rows[1], 720, 315, 2);
    FiberText = Box(ThrFrame, "FiberText", 1860, rows[2], 720, 315, 2);
    // Each box is named for assistive tools by its label, not by its frame.
    IORLabel[0]->setBuddy(IORText);
    CalLabel[0]->setBuddy(CalText);
    ThrLabel[0]->setBuddy(SlossText);
    ThrLabel[1]->setBuddy(RlossText);
    ThrLabel[2]->setBuddy(FiberText);

    CmdOk = OkButton("CmdOk", 4275, 2790, 1095, 4623);
    CmdCancel = CancelButton("CmdCancel", 5550, 2790, 1095, 4624);

    // The fibre-end view of a dispersion set edits the index only.
    if (sel.DispMode[1] == model::ViewFiberEnd) {
        // The hidden frames lie to the right of the index frame and below it, so the window
        // shrinks round that frame and the buttons move up under it. The boxes are disabled as
        // well as hidden, because CmdOk_Click reports their enabled state to the check.
        resize(ui::design::Px(3450), ui::design::Px(2700));
        ThrFrame->hide();
        RefMeasMet->hide();
        CalFrame->hide();
        SlossText->setEnabled(false);
        RlossText->setEnabled(false);
        FiberText->setEnabled(false);
        CalText->setEnabled(false);
        Place(CmdOk, 480, 1890, 1095, 375);
        Place(CmdCancel, 1875, 1890, 1095, 375);
    }

    FinishEdit();

    // The record holds the index as a whole number of millionths: 1467000 is shown as 1.467000.
    // Both the old value and the box start from the same text.
    const QString ior = PlainFormat(cur.IOR / 1000000.0, QStringLiteral("0.000000"));
    IORText->setText(ior);
    IORoldLabel->setText(ior);
    UnitLabel[0]->setText(ws.Units.UnitText);
    UnitLabel[1]->setText(ws.Units.UnitText);

    calcAt_ = ChooseCalcPosition(measMode, view.ShownEvents, view.MixRows, view.CursorPos);
    // A negative position means there is no place to calculate for, so the preview is switched
    // off. Otherwise both distances start equal, and CmdCalc_Click changes only the second.
    if (calcAt_.Position < 0) {
        CmdCalc->setEnabled(false);
        PosLabel[0]->setText(QString::fromLatin1(kNoCalcText));
        PosLabel[1]->setText(QString::fromLatin1(kNoCalcText));
    } else {
        const QString d = PlainFormat(model::PosToDist(ws, calcAt_.Mode, calcAt_.Position), ws.Units.DistFormat);
        PosLabel[0]->setText(d);
        PosLabel[1]->setText(d);
    }

    const ThresholdTexts shown = ShownThresholdTexts(cur, analysis::ThresholdsInEffect(cur, model::kSlotCur));
    ShowThreshold(SlossText, shown.Splice);
    ShowThreshold(RlossText, shown.ReturnLoss);
    ShowThreshold(FiberText, shown.FiberEnd);

    // The record holds the factor in thousandths, so 1250 becomes 1.25 before UpdateCalFactor
    // checks it against its limits.
    calFactor_ = cur.BSL / 1000.0;
    UpdateCalFactor();

    const int method = cur.MeasMethod == 1 ? 1 : 0;
    MeasMethod[static_cast<std::size_t>(method)]->setChecked(true);
    // Checking a button from code does not send the group's click signal, so the handler is called
    // directly to set the return loss box.
    MeasMethod_Click(method);

    // This must come after the method is applied, which could enable the return loss box again.
    // Later clicks on a method keep that box locked, because they copy the state of the splice
    // box.
    if (MeasBoxesLocked(cur, measMode, sel.DispMode[0])) {
        CalText->setEnabled(false);
        SlossText->setEnabled(false);
        RlossText->setEnabled(false);
        FiberText->setEnabled(false);
        CalSpin->hide();
    }

    FilterNumberKeys(IORText, 1);
    FilterNumberKeys(SlossText, 1);
    FilterNumberKeys(CalText, 3);
    FilterNumberKeys(RlossText, 0);
    FilterNumberKeys(FiberText, 0);

    connect(CmdCalc, &QPushButton::clicked, this, [this] { CmdCalc_Click(); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CalSpin, &platform::SpinButton::SpinDown, this, [this] { CalSpin_SpinDown(); });
    connect(CalSpin, &platform::SpinButton::SpinUp, this, [this] { CalSpin_SpinUp(); });
    connect(methods, &QButtonGroup::idClicked, this, [this](int id) { MeasMethod_Click(id); });
}

void MeasDlg::UpdateCalFactor() {
    const CalFactorState s = ApplyCalFactor(calFactor_, ws_.CurWaveRec().BackscatterRef);
    if (s.Clamped) model::Beep();
    // The factor may come back clamped, and the box is rewritten with it, so field, text and level
    // always agree after this call.
    calFactor_ = s.Factor;
    CalText->setText(s.FactorText);
    BslLabel->setText(s.LevelText);
    BslLabel->repaint();
}

void MeasDlg::CalSpin_Step(double delta) {
    // The step starts from the text in the box, not from calFactor_, so a typed factor not yet
    // applied counts: 1.20 typed and one step up gives 1.21.
    calFactor_ = model::ValDecimalComma(CalText->text()) + delta;
    UpdateCalFactor();
    // With the focus in this box, Enter applies the factor instead of closing the dialog.
    if (focusWidget() != CalText) CalText->setFocus();
}

void MeasDlg::CalSpin_SpinDown() { CalSpin_Step(-0.01); }
void MeasDlg::CalSpin_SpinUp() { CalSpin_Step(0.01); }

void MeasDlg::MeasMethod_Click(int index) {
    if (index == 1)
        RlossText->setEnabled(false);
    else
        RlossText->setEnabled(SlossText->isEnabled());
}

void MeasDlg::CmdCalc_Click() {
    const QString text = IORText->text();
    const double v = model::ValDecimalComma(text);
    // Empty text is refused on its own, apart from the range test. The lower bound depends on the
    // index mode, and both limits themselves are accepted.
    if (text.isEmpty() || v < IorLowerBound(ws_.Units.IorMode) || v > kIorMax) {
        platform::MsgBox(IorRangeMessage(ws_.LangOffset, ws_.Units.IorMode), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QString(), this);
        return;
    }
    // The typed index is turned into millionths, rounded to a whole number because the product may
    // fall just beside it: 1.467 gives 1467000. The trace keeps its old index.
    PosLabel[1]->setText(IorPreviewText(ws_, calcAt_, model::RoundToInt32(v * 1000000.0)));
}

QLineEdit* MeasDlg::BoxOf(MeasBox box) const {
    switch (box) {
    case MeasBox::Splice: return SlossText;
    case MeasBox::ReturnLoss: return RlossText;
    case MeasBox::FiberEnd: return FiberText;
    case MeasBox::Ior: return IORText;
    case MeasBox::CalFactor: return CalText;
    default: return nullptr;
    }
}

void MeasDlg::CmdOk_Click() {
    // Enter in the calibration box applies the typed factor and stays.
    if (focusWidget() == CalText) {
        calFactor_ = model::ValDecimalComma(CalText->text());
        UpdateCalFactor();
        return;
    }
    MeasParaEntry e;
    e.Splice = SlossText->text();
    e.ReturnLoss = RlossText->text();
    e.FiberEnd = FiberText->text();
    e.Ior = IORText->text();
    e.CalFactor = CalText->text();
    // The enabled states go along with the texts, so the check can tell a locked box from one the
    // user could edit.
    e.SpliceEnabled = SlossText->isEnabled();
    e.ReturnLossEnabled = RlossText->isEnabled();
    e.FiberEndEnabled = FiberText->isEnabled();
    e.CalFactorEnabled = CalText->isEnabled();
    // Typing sets the modified mark and setText clears it, so a threshold merely shown by
    // ShowThreshold counts as not edited. The calibration box has no such entry; UpdateCalFactor
    // rewrites it and would clear the mark.
    e.SpliceEdited = SlossText->isModified();
    e.ReturnLossEdited = RlossText->isModified();
    e.FiberEndEdited = FiberText->isModified();
    e.Method = MeasMethod[0]->isChecked() ? 0 : 1;
    const MeasParaCheck c = CheckMeasPara(e, ws_.CurWaveRec(), ws_.Units.IorMode, ws_.LangOffset);
    // The message and the box named belong to the check's result; the dialog stays open with no
    // value stored.
    if (c.Failed != MeasBox::None) {
        RefuseEntry(this, c.Message, BoxOf(c.Failed));
        return;
    }
    answer_ = StoreMeasPara(ws_, c.Values);
    accept();
}

}  // namespace dialogs
