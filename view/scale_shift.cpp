/*
 * Builds the scale and shift frame once and then keeps its labels, buttons and spins in step with
 * the workspace. The constructor stores the widget pointers that the later methods use. The
 * display methods turn values of the current or combined trace into text, and callers run them
 * again after a change, since nothing here refreshes by itself. SetScaleButtonState copies one
 * computed set of states to the buttons, the spins and the Scale menu. The frame's "Tag" property
 * links the parts: the constructor sets it, SetFrameLength changes it and SetScaleButtonState
 * reads it.
 */
#include "view/scale_shift.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

#include "model/rounding.h"
#include "model/units.h"
#include "model/workspace.h"
#include "ui/form_design.h"
#include "view/core/scale_buttons.h"
#include "platform/font_faces.h"
#include "platform/strings.h"
#include "platform/widgets/spin_button.h"

namespace view {

using model::Workspace;

using ui::design::N;

namespace {

// The display methods test this before they read the current trace record, and show an empty value
// otherwise.
bool Loaded(const Workspace& ws) { return ws.SelState.WaveCount != 0; }

// Levels are stored in thousandths, so 1500 is formatted as 1.5.
QString Level(const Workspace& ws, double thousandths) {
    return model::FormatValue(thousandths / 1000.0, ws.Units.LevelFormat);
}

}  // namespace

ScaleShiftPanel::ScaleShiftPanel(QWidget* area) {
    using ui::design::ArrayName;
    using ui::design::Button;
    using ui::design::Label;
    using ui::design::Spin;
    // The doubled ampersand shows as a single "&"; Qt would take a lone one as a shortcut marker.
    // Positions of the frame's children below are relative to the frame.
    FrmScaleShift = ui::design::Frame(area, "FrmScaleShift", 7890, 1065, 3420, 2520, "Scale && Shift");
    QWidget* s = FrmScaleShift;
    // Title, value and unit columns.
    constexpr int kTitle = 120, kTitleWidth = 900, kValue = 1035, kValueWidth = 840, kUnit = 1890, kUnitWidth = 660;
    const char* titles[] = {"H-SCALE", "V-SCALE", "H-SHIFT", "V-SHIFT"};
    const char* units[] = {"km/div", "dB/div", "km", "dB"};
    for (int r = 0; r < 4; ++r) {
        // The rows start at 240, 510, 780 and 1050 twips.
        const int y = 240 + 270 * r;
        ScaleTitleLabel[r] = Label(s, ArrayName("ScaleTitleLabel", r), kTitle, y, kTitleWidth, 225, N(titles[r]));
        ScaleLabel[r] = Label(s, ArrayName("ScaleLabel", r), kValue, y, kValueWidth, 225, {}, Qt::AlignRight);
        // UnitLabel has room for three pointers. The fourth unit is always dB and is not rewritten
        // later, so its label is left to its parent.
        if (r < 3) {
            UnitLabel[r] = Label(s, ArrayName("UnitLabel", r), kUnit, y, kUnitWidth, 225, N(units[r]));
        } else {
            Label(s, {}, kUnit, y, kUnitWidth, 225, N(units[r]));
        }
    }
    HSpin = Spin(s, N("HSpin"), Qt::Horizontal, 2610, 750, 600, 285);
    VSpinA = Spin(s, N("VSpinA"), Qt::Vertical, 2775, 1005, 270, 330);

    CmdHin = Button(s, N("CmdHin"), 120, 1335, 780, 330, "H+");
    CmdHout = Button(s, N("CmdHout"), 915, 1335, 780, 330, "H-");
    CmdVin = Button(s, N("CmdVin"), 1710, 1335, 780, 330, "V+");
    CmdVout = Button(s, N("CmdVout"), 2505, 1335, 780, 330, "V-");
    CmdFullView = Button(s, N("CmdFullView"), 120, 1695, 3165, 330, "Full View");

    // The offset row lies below the buttons, so the short layout can drop it by shortening the
    // frame.
    ScaleTitleLabel[4] = Label(s, ArrayName("ScaleTitleLabel", 4), kTitle, 2100, kTitleWidth, 225, N("V-Offset"));
    ScaleLabel[4] = Label(s, ArrayName("ScaleLabel", 4), kValue, 2100, kValueWidth, 225, {}, Qt::AlignRight);
    Label(s, {}, kUnit, 2100, 300, 225, N("dB"));
    Cmdrst = Button(s, N("Cmdrst"), 2250, 2055, 450, 300, "RST");
    {
        QFont f(QString::fromLatin1(platform::kFaceSans));
        f.setPointSizeF(8.25);
        Cmdrst->setFont(f);
    }
    VSpinOff = Spin(s, N("VSpinOff"), Qt::Vertical, 2775, 2040, 270, 330);
    // Matches the full height the frame was just built with. SetFrameLength compares against this
    // tag, so a first request for the long layout returns at once.
    FrmScaleShift->setProperty("Tag", N("L"));

    // The fibre length of the combined trace in the both-ends mode.
    ScaleTitleLabel[5] = Label(area, ArrayName("ScaleTitleLabel", 5), 7950, 3615, 1095, 225, N("Fiber End"));
    ScaleLabel[5] = Label(area, ArrayName("ScaleLabel", 5), 9060, 3615, 2250, 225, {}, Qt::AlignRight);
    for (QLabel* l : {ScaleTitleLabel[5], ScaleLabel[5]}) l->setCursor(Qt::PointingHandCursor);
}

bool ScaleShiftPanel::SetScaleButtonState(const Workspace& ws, const ViewScales& vs, ScaleMenuItems& scaleMenu) {
    const std::array<QPushButton*, 5> zoom{CmdFullView, CmdVin, CmdVout, CmdHin, CmdHout};
    // Every call starts from visible, enabled buttons, so nothing remains disabled from an earlier
    // locked state.
    for (QPushButton* b : zoom) {
        b->show();
        b->setEnabled(true);
    }
    const bool longFrame = FrmScaleShift->property("Tag").toString() == QLatin1String("L");
    const ScaleButtonStates st = ComputeScaleButtonStates(ws, vs, longFrame);
    // A locked view keeps the zoom buttons visible but disabled and hides the spins and "RST".
    // Returning here keeps the lines below from enabling anything again.
    if (st.Locked) {
        for (QPushButton* b : zoom) b->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{HSpin, VSpinA, VSpinOff, Cmdrst}) w->hide();
        for (int i : {0, 1, 3, 4, 6, 8}) scaleMenu.SetScaleItemEnabled(i, false);
        return false;
    }
    CmdHin->setEnabled(st.HinEnabled);
    CmdHout->setEnabled(st.HoutEnabled);
    HSpin->setVisible(st.HSpinVisible);
    // Menu items 0 and 1 follow H+ and H-, 3 and 4 follow V+ and V-, and 6 follows full view, so
    // menu and buttons agree.
    scaleMenu.SetScaleItemEnabled(0, st.HinEnabled);
    scaleMenu.SetScaleItemEnabled(1, st.HoutEnabled);

    VSpinA->show();
    // This only shows the offset controls; they are hidden by the locked branch above or by
    // SetFrameLength when it changes to the short layout.
    if (st.VSpinOffVisible) {
        VSpinOff->show();
        Cmdrst->show();
    }
    CmdVin->setEnabled(st.VinEnabled);
    CmdVout->setEnabled(st.VoutEnabled);
    scaleMenu.SetScaleItemEnabled(3, st.VinEnabled);
    scaleMenu.SetScaleItemEnabled(4, st.VoutEnabled);

    scaleMenu.SetScaleItemEnabled(6, st.FullViewEnabled);
    CmdFullView->setEnabled(st.FullViewEnabled);
    return true;
}

void ScaleShiftPanel::DispHScale(const Workspace& ws) {
    ScaleLabel[0]->setText(
        Loaded(ws) ? model::FormatValue(model::PosToDist(ws, 0, ws.CurWaveRec().HScale), ws.Units.DistFormat)
                   : QString());
    // The unit is written even with no trace loaded, so it follows a change of the distance unit.
    UnitLabel[0]->setText(ws.Units.UnitText + QStringLiteral("/div"));
}

void ScaleShiftPanel::DispHShift(const Workspace& ws) {
    QString text;
    if (Loaded(ws)) {
        const int n = ws.SelState.MeasStateNo;
        // In the horizontal offset step the start is converted with kind 0, as the scale is,
        // instead of kind 2, which the fibre end uses. A step number outside MeasState counts as
        // not being in that step.
        const bool offsetState = n >= 0 && n < static_cast<int>(ws.MeasState.size()) &&
                                 ws.MeasState[static_cast<std::size_t>(n)].Mode == model::StepHorizontalOffset;
        text = model::FormatValue(model::PosToDist(ws, offsetState ? 0 : 2, ws.CurWaveRec().ViewStart),
                                  ws.Units.DistFormat);
    }
    ScaleLabel[2]->setText(text);
    UnitLabel[2]->setText(ws.Units.UnitText);
}

void ScaleShiftPanel::DispVScale(const Workspace& ws) {
    ScaleLabel[1]->setText(Loaded(ws) ? Level(ws, ws.CurWaveRec().VScale) : QString());
}

// Fills two rows: the V-shift from the current trace record and the V-offset from the MeasState
// entry of the current slot. The offset is blank when the slot is out of range.
void ScaleShiftPanel::DispVShift(const Workspace& ws) {
    ScaleLabel[3]->setText(Loaded(ws) ? Level(ws, ws.CurWaveRec().VOffset) : QString());
    QString offset;
    const int slot = ws.SelState.CurWave[0];
    if (Loaded(ws) && slot >= 0 && slot < static_cast<int>(ws.MeasState.size()))
        offset = Level(ws, ws.MeasState[static_cast<std::size_t>(slot)].VOffset);
    ScaleLabel[4]->setText(offset);
}

void ScaleShiftPanel::DispFiberEnd(Workspace& ws) {
    const int tab = ws.SelState.CurWave[1];
    // Outside this mode and tabs 2 to 4 the label keeps its last text; it is not cleared.
    if (ws.SelState.DispMode[0] == model::ModeBothEnds && tab >= 2 && tab <= 4)
        ScaleLabel[5]->setText(
            model::FormatValue(model::PosToDist(ws, 2, ws.BothWaveRec().EndPos), ws.Units.DistFormat) +
            ws.Units.UnitText);
}

void ScaleShiftPanel::SetFrameLength(bool withOffsetRow, double sizeFactorY) {
    const QString tag = withOffsetRow ? QStringLiteral("L") : QStringLiteral("S");
    if (FrmScaleShift->property("Tag").toString() == tag) return;
    // The child positions are relative to the frame, so they serve directly as its new height. At
    // a factor of 1, a spin at y 136 with height 22 gives 168, while a title at y 140 gives a
    // short frame of 142.
    const double bottom = withOffsetRow ? VSpinOff->y() + VSpinOff->height() + 10 * sizeFactorY
                                        : ScaleTitleLabel[4]->y() + 2 * sizeFactorY;
    FrmScaleShift->resize(FrmScaleShift->width(), model::RoundToInt32(bottom));
    FrmScaleShift->setProperty("Tag", tag);
    // The value and "dB" labels of this row are not hidden: they start level with the title, so
    // the short frame clips all but their top edge.
    for (QWidget* w : std::initializer_list<QWidget*>{ScaleTitleLabel[4], VSpinOff, Cmdrst})
        w->setVisible(withOffsetRow);
}

void ScaleShiftPanel::SetCaptions(int langOffset) {
    using ui::design::SetText;
    // The offset picks the language's block of strings. The first four titles have consecutive
    // numbers, 4321 to 4324; the rest are set one by one.
    auto t = [langOffset](int id) { return platform::LoadResString(langOffset + id); };
    for (int i = 0; i < 4; ++i) SetText(ScaleTitleLabel[i], t(4321 + i));
    SetText(ScaleTitleLabel[5], t(4431));
    SetText(FrmScaleShift, t(4442));
    SetText(ScaleTitleLabel[4], t(4467));
    SetText(Cmdrst, t(4468));
}

}  // namespace view
