/*
 * Runs the dispersion graph: it turns clicks, scrolls and mouse moves on the panel into changes of
 * the unit, scale, cursor and calculation choices, then redraws. Those values live in the shared
 * DispersionState, so each handler updates the state first and the drawing code reads it back. A
 * full refresh goes from the coefficients (a_CDCalcCoef) to the curve (a_CDMakeGraph) to
 * DispCDGraph, which paints the picture and places the cursor. Controls set by code send the same
 * signals as the user's, so the host's auto-setting flag and scaleBusy_ hold back handlers that
 * must not answer them.
 */
#include "dispersion/cd_graph_view.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <functional>

#include "slots/slot_ops.h"
#include "ui/label_fit.h"
#include "dispersion/cd_graph_panel.h"
#include "dispersion/core/dispersion_state.h"
#include "dispersion/core/fiber_end_rules.h"
#include "dispersion/fiber_end_panel.h"
#include "libs/cdcalc/cdcalc.h"
#include "ui/window_look.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/dispersion_view_host.h"
#include "mainwindow/core/trace_display.h"
#include "mainwindow/core/window_picture.h"
#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/conversions.h"
#include "platform/strings.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"
#include "ui/vertical_font.h"

namespace dispersion {

namespace {

// A right-aligned value longer than its box takes the room its title, left
// of it on the same line, leaves after its text, then the gap before the
// next label on the line.
void WidenOnItsLine(QLabel& value, const QLabel& title, const QLabel& next) {
    // Works in pixels and only ever widens. With the value at x 108, 84 wide and needing 100, the
    // left edge moves to 92 if the title's text and the gap end by then. If they end at 102, the
    // box starts there and grows right up to 202, or to the gap before the next label if that
    // comes first, so a very long text can still be cut.
    const int need = ui::NeededWidth(value);
    if (need <= value.width()) return;
    // Half an average character plus a pixel keeps neighbouring texts from touching in any font
    // size.
    const int gap = QFontMetrics(title.font()).averageCharWidth() / 2 + 1;
    int right = value.geometry().right();
    const int left = std::max(title.x() + ui::NeededWidth(title) + gap, std::min(value.x(), right + 1 - need));
    // geometry().right() is the last pixel inside the box, hence the + 1 and - 1 around each
    // width.
    if (right + 1 - left < need) right = std::min(next.x() - gap, left + need) - 1;
    if (left < value.x() || right > value.geometry().right())
        value.setGeometry(std::min(left, value.x()), value.y(),
                          std::max(right, value.geometry().right()) + 1 - std::min(left, value.x()), value.height());
}

QString Res(const model::Workspace& ws, int n) { return platform::LoadResString(ws.LangOffset + n); }

void PaintLine(QPainter& dc, const QTransform& t, QPointF a, QPointF b) { dc.drawLine(t.map(a), t.map(b)); }

}  // namespace

// The view is a child of the panel, so Qt deletes it along with the panel whose controls it
// listens to.
CDGraphView::CDGraphView(model::Workspace& ws, const model::SettingsBlock& ini, WindowRoles window,
                         DispersionState& state, CDGraphPanel& panel, FiberEndPanel& commands)
    : QObject(&panel), ws_(ws), ini_(ini), window_(window), state_(state), panel_(panel), commands_(commands) {
    for (int i = 0; i < 3; ++i)
        connect(commands_.CmdCD[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { CmdCD_Click(i); });
    connect(panel_.CmdBackToOTDR, &QPushButton::clicked, this, [this] { BackToOTDRScreen(); });
    // Options: turned on by the user or by code they run their handler; a
    // click on the option already on runs it too.
    auto option = [this](QRadioButton* opt, std::function<void()> handler) {
        // When one option goes on, its partner's toggled(false) arrives too; only the one turned
        // on may act.
        connect(opt, &QRadioButton::toggled, this, [handler](bool on) {
            if (on) handler();
        });
        // Pressed comes before the check state changes and clicked after it. Clicking an option
        // that is off runs the handler through toggled, with wasOn_ false, so clicked does not run
        // it twice. Clicking one already on sends no toggled, and wasOn_ lets clicked run it.
        connect(opt, &QRadioButton::pressed, this, [this, opt] { wasOn_ = opt->isChecked(); });
        connect(opt, &QRadioButton::clicked, this, [this, handler] {
            if (wasOn_) handler();
            wasOn_ = false;
        });
    };
    for (int i = 0; i < 3; ++i)
        option(panel_.OptCDResult[static_cast<std::size_t>(i)], [this, i] { OptCDResult_Click(i); });
    for (int i = 0; i < 2; ++i)
        option(panel_.OptCDUnit[static_cast<std::size_t>(i)], [this, i] { OptCDUnit_Click(i); });
    // Combos: a new index runs the handler; the item in force chosen again too.
    auto combo = [this](QComboBox* box, std::function<void()> handler) {
        // For a user's choice Qt sends currentIndexChanged before activated. Choosing a new row
        // runs the handler here and the flag stops the second call; choosing the current row sends
        // activated alone, which runs it there. Both boxes share the flag, and an index set by
        // code sends no activated, so such code must clear the flag itself.
        connect(box, &QComboBox::currentIndexChanged, this, [this, handler] {
            comboChanged_ = true;
            handler();
        });
        connect(box, &QComboBox::activated, this, [this, handler] {
            if (!comboChanged_) handler();
            comboChanged_ = false;
        });
    };
    combo(panel_.CboAproxFormula, [this] { CboAproxFormula_Click(); });
    combo(panel_.CboRefWavelength, [this] { CboRefWavelength_Click(); });
    for (int b = 0; b < 2; ++b) {
        platform::SpinButton* spin = panel_.SpnScale[static_cast<std::size_t>(b)];
        connect(spin, &platform::SpinButton::SpinDown, this, [this, b] { SpnScale_Event(b, false); });
        connect(spin, &platform::SpinButton::SpinUp, this, [this, b] { SpnScale_Event(b, true); });
    }
    // This also fires when code sets the bar's range or value, which is why Set_CDScale raises
    // scaleBusy_.
    connect(panel_.HscGraph, &QScrollBar::valueChanged, this, [this] { HscGraph_Change(); });
    connect(panel_.PicGraph, &platform::PictureBox::MouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) { PicGraph_MouseDown(b, p); });
    connect(panel_.PicGraph, &platform::PictureBox::MouseMove, this,
            [this](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) { PicGraph_MouseMove(b, p); });
    connect(panel_.PicGraph, &platform::PictureBox::MouseUp, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) { PicGraph_MouseUp(b, p); });
}

// Turns an axis value, in the unit in force, into an index into the curve data. The two units use
// different mappings, so a position is only comparable with others taken in the same unit.
double CDGraphView::PositionOf(double value) const {
    return state_.CDUnitFlag == 0 ? cdcalc::a_WlenToPosition(value) : cdcalc::a_FreqToPosition(value);
}

// ---- The graph ----

void CDGraphView::DispCDGraph() {
    // Kinds 2, 3 and 4 are delay, dispersion and slope, two above the index of their option
    // button; 1 means no dispersion graph is shown.
    const int kind = ws_.SelState.DispMode[1];
    // The option set by code does nothing. The flag goes back to what it was:
    // inside the parameter set-up it stays on for the combos that follow.
    const bool was = window_.Host.IsAutoSetting();
    window_.Host.SetAutoSetting(true);
    if (kind >= 2 && kind <= 4) panel_.OptCDResult[static_cast<std::size_t>(kind - 2)]->setChecked(true);
    window_.Host.SetAutoSetting(was);
    DrawCDGraph(0);
    DispCDCursor();
}

// Target 0 paints the panel's own picture in black and refreshes the vertical axis values; another
// target paints the caller's image in the grid colour. Both kinds of drawing set curve_, the
// wavelength labels and the unit label. A missing or null image ends the call before any of these
// three change.
void CDGraphView::DrawCDGraph(int target, QImage* copy) {
    double step = 0.0, bottom0 = 0.0;
    cdcalc::a_CDGetVertScale(&step, &bottom0);
    const VertScale v = MakeVertScale(step, bottom0);
    if (target == 0) {
        panel_.SetGraphValues(VertLabels(v));
    }
    QImage* image = target == 0 ? &panel_.PicGraph->OwnImage() : copy;
    if (target == 0) state_.CDTargetPic = image;
    if (!image || image->isNull()) return;
    const QColor fore = target == 0 ? QColor(Qt::black) : platform::ColorFromBgr(ws_.Colors.GridColor);
    image->fill(Qt::white);
    const double w = image->width(), h = image->height();

    QPainter dc(image);
    QPen pen(fore, 1);
    pen.setCosmetic(true);
    dc.setPen(pen);
    // The grid: nine by five divisions of 40 units.
    const QTransform grid = QTransform::fromScale(w / kGridWidth, h / kGridHeight);
    // Six horizontal lines, one for each vertical axis value, and ten vertical ones.
    for (int y = 0; y <= 200; y += 40) PaintLine(dc, grid, QPointF(0, y), QPointF(360, y));
    for (int x = 0; x <= 360; x += 40) PaintLine(dc, grid, QPointF(x, 200), QPointF(x, 0));

    // The curve scale: data point k at x = k, values times the factor upward.
    curve_ = MakeCurveScale(v);
    DispCDWaveLabels();
    // The left transform applies first, so y maps to (y - Top) * h / Height. Height is negative,
    // which puts larger values higher: with Top 100, Height -100 and a picture 180 high, 75 lands
    // at 45 and 0 at the bottom edge, 180. ToScale is the inverse and must change with it.
    const QTransform c = QTransform(w / kCurvePoints, 0, 0, h / curve_.Height, 0, 0) *
                         QTransform::fromTranslate(0, -curve_.Top * h / curve_.Height);
    const int kind = ws_.SelState.DispMode[1];
    panel_.LblCDGraphUnit->setText(CDUnitText(kind, window_.Picture.MidDotChar()));
    // Without a vertical range, or with a start the data do not cover, only
    // the grid and the labels.
    const int first = static_cast<int>(PositionOf(state_.CDScaleStart));
    // The loop below reads kCurvePoints entries from first on, so the last one has to lie within
    // the data; this test is what keeps the index in range.
    if (v.Drawable && CurveFits(first, cdcalc::kGraphDataPoints - 1)) {
        const auto& data = state_.CDGraphDataPos;
        QPolygonF line;
        line.reserve(kCurvePoints);
        for (int t = 0; t < kCurvePoints; ++t)
            line << c.map(QPointF(t, v.Factor * data[static_cast<std::size_t>(first + t)]));
        dc.drawPolyline(line);
    }
    // DrawCDDelayMark opens its own painter on the same image, and Qt allows one active painter
    // per image, so this one must end first.
    dc.end();

    // The screen always gets the measured delay marks; a copy gets them only when the setting asks
    // for them. They belong to the delay curve alone, as they are plotted on its vertical scale.
    const bool marks = target == 0 || ini_.GraphXMarker[1] == -1;
    if (kind == 2 && marks && v.Drawable) {
        double delays[4] = {};
        tracestore::dg_cdGetDelay(delays, 0);
        for (int k = 0; k < kSetMembers; ++k) {
            const model::TraceRecord& r = ws_.WaveRec(k);
            if (ws_.MeasState[static_cast<std::size_t>(k)].Loaded != -1 || r.DispOn != 1) continue;
            // A delay off the vertical range is left out rather than drawn at the border.
            if (delays[k] < v.Bottom || delays[k] > v.Top) continue;
            DrawCDDelayMark(*image, fore, r.Wavelength, model::RoundHalfEven(v.Factor * delays[k]));
        }
    }
    if (target == 0) panel_.PicGraph->update();
}

void CDGraphView::DrawCDDelayMark(QImage& image, const QColor& colour, std::int32_t wavelength, double y) {
    // The nm axis rises from its start and the THz axis falls from it, so the start is the left
    // edge in both but the lowest value in one and the highest in the other. A 1310 nm member is
    // about 228.85 THz and lies just right of a start at 230.
    const double span = kAxisDivisions * state_.CDScaleStep;
    double x = 0.0;
    if (state_.CDUnitFlag == 0) {
        if (wavelength < state_.CDScaleStart || wavelength > state_.CDScaleStart + span) return;
        x = cdcalc::a_WlenToPosition(wavelength) - cdcalc::a_WlenToPosition(state_.CDScaleStart);
    } else {
        const double f = cdcalc::a_WlenToFreq(wavelength, 3);
        if (f < state_.CDScaleStart - span || f > state_.CDScaleStart) return;
        x = cdcalc::a_FreqToPosition(f) - cdcalc::a_FreqToPosition(state_.CDScaleStart);
    }
    // Half the width and height of the cross, in curve units. dy comes out negative like Height,
    // which merely swaps the two strokes.
    const double dx = model::RoundHalfEven(kCurvePoints / 90.0);
    const double dy = model::RoundHalfEven(curve_.Height / 50.0);
    const double w = image.width(), h = image.height();
    const QTransform c = QTransform(w / kCurvePoints, 0, 0, h / curve_.Height, 0, 0) *
                         QTransform::fromTranslate(0, -curve_.Top * h / curve_.Height);
    QPainter dc(&image);
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    dc.setPen(pen);
    PaintLine(dc, c, QPointF(x - dx, y - dy), QPointF(x + dx, y + dy));
    PaintLine(dc, c, QPointF(x + dx, y - dy), QPointF(x - dx, y + dy));
}

void CDGraphView::DispCDWaveLabels() {
    const std::array<QString, 4> labels = WaveLabels(state_.CDUnitFlag, state_.CDScaleStart, state_.CDScaleStep);
    for (int k = 0; k < 4; ++k)
        panel_.LblCDGraphWaveLength[static_cast<std::size_t>(k)]->setText(labels[static_cast<std::size_t>(k)]);
}

void CDGraphView::DispCDCursor() {
    const int unit = state_.CDUnitFlag;
    const double cursor = state_.CDMarkerWave;
    const bool shown = OnAxis(unit, state_.CDScaleStart, state_.CDScaleStep, cursor);
    // Distance of the cursor from the left edge in whole curve points. Off the axis it is 0, which
    // does not show because the line and its label are hidden.
    const int x = shown ? static_cast<std::int16_t>(PositionOf(cursor) - PositionOf(state_.CDScaleStart)) : 0;
    platform::PictureBox* pic = panel_.PicGraph;
    const int px = static_cast<int>(std::floor(static_cast<double>(pic->width()) * x / kCurvePoints));
    panel_.LinCursor->move(px, panel_.LinCursor->y());
    panel_.LinCursor->setVisible(shown);
    QLabel* label = panel_.lvlCDwavemarker;
    label->setVisible(shown);
    label->setText(CursorLabel(unit, cursor));
    // The label is a sibling of the picture inside the frame, so the picture's own x is added;
    // LinCursor is a child of the picture and needs no such offset.
    label->move(pic->width() * x / kCurvePoints + pic->x() - label->width() / 2, label->y());
    panel_.LblCDWavelength->setText(CursorResult(unit, cursor));

    // The calculation takes wavelengths, so a THz cursor is converted first: 230 THz is about
    // 1303.4 nm.
    const double wl = unit == 0 ? cursor : cdcalc::a_FreqToWlen(cursor, 3);
    double delay = 0.0, dispersion = 0.0, slope = 0.0;
    cdcalc::a_CDCalcLevel(wl, &delay, &dispersion, &slope);
    const QChar dot = window_.Picture.MidDotChar();
    panel_.LblCDResult[0]->setText(ResultText(model::FormatCDValue(delay, 8), QStringLiteral("ps/km")));
    panel_.LblCDResult[1]->setText(
        ResultText(PlainNumber(dispersion, "##0.00"), QStringLiteral("ps/(nm") + dot + QStringLiteral("km)")));
    panel_.LblCDResult[2]->setText(
        ResultText(PlainNumber(slope, "0.00000"),
                   QStringLiteral("ps/(nm") + dot + QStringLiteral("nm") + dot + QStringLiteral("km)")));
    double zero = 0.0;
    // A return of 0 means a zero-dispersion wavelength exists. Only then is it converted to the
    // axis unit; otherwise the text is built from found being false.
    const bool found = cdcalc::a_CDGetZeroDispWavelen(&zero) == 0;
    if (found && unit != 0) zero = cdcalc::a_WlenToFreq(zero, 3);
    panel_.LblCDResult[3]->setText(ZeroDispersionText(unit, found, zero));
    double total = 0.0;
    cdcalc::a_CDGetTotalDispersion(wl, &total);
    panel_.LblCDResult[4]->setText(PlainNumber(total, "####0.00") + QStringLiteral(" ps/nm"));
    // Title, total and slope value share one row of the result frame, so the slope label is the
    // limit on the right.
    WidenOnItsLine(*panel_.LblCDResult[4], *panel_.LblTotalDispTitle, *panel_.LblCDResult[2]);

    // RefWave is the slot of the reference member. When it is out of range the three labels keep
    // their earlier texts.
    const int m = state_.CDData.RefWave;
    if (m >= 0 && m < kSetMembers) {
        const model::TraceRecord& r = ws_.WaveRec(m);
        panel_.LblCDResult[5]->setText(FiberEndText(ws_.Units, r.Markers[0], r.ZeroOffset, r.IOR).trimmed() +
                                       ws_.Units.UnitText + QStringLiteral(")"));
        // The bracket opened here is closed at the end of the IOR text, so the two labels read as
        // one remark.
        panel_.LblCDWL->setText(QStringLiteral("(") + Res(ws_, 253) + QStringLiteral(": ") +
                                QString::number(r.Wavelength) + QStringLiteral("nm"));
        panel_.LblCDIOR->setText(QStringLiteral("IOR: ") + IorText(r.IOR) + QStringLiteral(")"));
    }
    panel_.LblCDWavelength->update();
}

// ---- Commands between the views ----

void CDGraphView::CannotCalculate() {
    platform::MsgBox(Res(ws_, 8112), platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(),
                     window_.Dialogs.DialogParent());
}

// The new kind is stored before calculating and put back on failure, so a refused graph leaves the
// mode as it was. With recalculate 1 the selectors are refilled and the coefficients worked out
// first; otherwise only the curve is made again from the present ones.
void CDGraphView::ShowCDGraph(int kind, int recalculate) {
    const std::int16_t previous = ws_.SelState.DispMode[1];
    if (kind >= 2 && kind <= 4) model::SetCDGraphKind(ws_, static_cast<std::int16_t>(kind));
    if (recalculate == 1) {
        Set_CDParameter();
        if (cdcalc::a_CDCalcCoef() != 0) {
            model::SetCDGraphKind(ws_, previous);
            CannotCalculate();
            return;
        }
    }
    if (cdcalc::a_CDMakeGraph() != 0) {
        model::SetCDGraphKind(ws_, previous);
        CannotCalculate();
        return;
    }
    window_.Display.SetMenuState();
    DispCDGraph();
    // Must follow DispCDGraph, because the caption includes the unit text that DrawCDGraph puts
    // into LblCDGraphUnit.
    DrawVerticalCaption(ws_.SelState.DispMode[1]);
}

void CDGraphView::DrawVerticalCaption(int kind) {
    if (kind < 2 || kind > 4) return;
    const QString text = panel_.OptCDResult[static_cast<std::size_t>(kind - 2)]->text() + panel_.LblCDGraphUnit->text();
    platform::PictureBox* pic = panel_.PicCDGraphCaptionV;
    QImage& image = pic->OwnImage();
    image.fill(Qt::white);
    QPainter dc(&image);
    dc.setFont(pic->font());
    dc.setPen(Qt::black);
    // Centres text that reads upward from its starting point: 80 pixels of text in a picture 180
    // high start at 130 and end at 50.
    const double y = dc.fontMetrics().horizontalAdvance(text) / 2.0 + image.height() / 2.0;
    const ui::VerticalFont turned = ui::CreateVerticalFont(dc);
    ui::DrawVerticalText(dc, turned, QPointF(0, y), text);
    dc.end();
    pic->update();
}

void CDGraphView::BackToOTDRScreen() {
    // Kind 1 also makes the next CmdCD_Click recalculate from the start.
    model::SetCDGraphKind(ws_, 1);
    window_.Display.SetMenuState();
    window_.Display.WaveDisplay();
}

void CDGraphView::Set_CDParameter() {
    // Stays on until the end, because clearing and filling the combo boxes changes their index and
    // would otherwise start a recalculation for each step.
    window_.Host.SetAutoSetting(true);
    window_.Host.SetFormCaption(Res(ws_, 6206));
    panel_.LblAproxFomula->setText(Res(ws_, 6201));
    panel_.LblRefWavelength->setText(Res(ws_, 6202));
    QComboBox* formula = panel_.CboAproxFormula;
    formula->clear();
    for (int n = 6203; n <= 6205; ++n) formula->addItem(Res(ws_, n));
    // A stored formula the list does not have selects the first.
    const int f = state_.CDData.AproxFormula;
    formula->setCurrentIndex(f >= 0 && f <= 2 ? f : 0);
    panel_.FitFormulaBox();
    // If this turns the option on, OptCDUnit_Click runs despite the auto-setting flag. It finds
    // the unit already in force, so the scale and cursor are not reset, but the graph is
    // recalculated and redrawn.
    panel_.OptCDUnit[state_.CDUnitFlag == 0 ? 0 : 1]->setChecked(true);
    // Set_CDScale passes the buttons' present enabled states into its decision, so both start
    // enabled.
    for (platform::SpinButton* spin : panel_.SpnScale) spin->setEnabled(true);
    Set_CDScale();
    QComboBox* ref = panel_.CboRefWavelength;
    ref->clear();
    for (int s = 0; s < model::kDisplaySlots; ++s)
        if (ws_.MeasState[static_cast<std::size_t>(s)].Loaded == -1)
            ref->addItem(WavelengthCaption(ws_.WaveRec(s).Wavelength));
    const int slot = state_.CDData.RefWave;
    // The slot is range-checked before it indexes MeasState. Rows count loaded slots only: with
    // slots 0 and 2 loaded, slot 2 is row 1. A slot not loaded shows the first row, and RefWave
    // itself is left alone.
    const bool listed = model::IsDisplaySlot(slot) && ws_.MeasState[static_cast<std::size_t>(slot)].Loaded == -1;
    ref->setCurrentIndex(listed ? RowOfSlot(ws_, slot) : 0);
    // Filling the boxes set the flag with no activated to clear it; left on, it would swallow the
    // user's next choice of the row already shown.
    comboChanged_ = false;
    window_.Host.SetAutoSetting(false);
}

void CDGraphView::CmdCD_Click(int index) {
    if (index < 0 || index > 2) return;
    // Coming from the OTDR screen needs the full calculation; changing between graph kinds does
    // not.
    ShowCDGraph(index + 2, ws_.SelState.DispMode[1] == 1 ? 1 : 0);
}

void CDGraphView::OptCDResult_Click(int index) {
    // DispCDGraph checks the matching option itself; without this test that would call ShowCDGraph
    // again.
    if (window_.Host.IsAutoSetting()) return;
    ShowCDGraph(index + 2, 0);
}

void CDGraphView::CboAproxFormula_Click() { ChangeSelection(true); }

void CDGraphView::CboRefWavelength_Click() { ChangeSelection(false); }

// The choice is held both in tracestore and in CDData, so select and store go together, also when
// undoing. The new value is tried first, and a failure restores the old one with whatever was
// calculated from it.
void CDGraphView::ChangeSelection(bool formula) {
    if (window_.Host.IsAutoSetting()) return;
    QComboBox* box = formula ? panel_.CboAproxFormula : panel_.CboRefWavelength;
    auto select = [formula](int value) {
        return formula ? tracestore::dg_cdSelectAprox(value, 1) : tracestore::dg_cdSelectWavelenNo(value, 1);
    };
    auto store = [this, formula](int value) {
        if (formula)
            state_.CDData.AproxFormula = static_cast<std::int16_t>(value);
        else
            state_.CDData.RefWave = static_cast<std::int16_t>(value);
    };
    // The reference list holds the loaded members in slot order.
    const int chosen = formula ? box->currentIndex() : SlotOfRow(ws_, box->currentIndex());
    // An empty box has index -1.
    if (chosen < 0) return;
    // A second argument of 0 asks for the present selection without setting one; it is needed for
    // the way back.
    const int old = formula ? tracestore::dg_cdSelectAprox(0, 0) : tracestore::dg_cdSelectWavelenNo(0, 0);
    select(chosen);
    store(chosen);
    if (cdcalc::a_CDCalcCoef() != 0) {
        select(old);
        store(old);
        // No curve was made from the refused choice, so restoring the coefficients is enough. In
        // the last branch a_CDMakeGraph has run and failed, so the curve is made again as well.
        cdcalc::a_CDCalcCoef();
    } else if (cdcalc::a_CDMakeGraph() == 0) {
        window_.Display.SetMenuState();
        DispCDGraph();
        return;
    } else {
        select(old);
        store(old);
        cdcalc::a_CDCalcCoef();
        cdcalc::a_CDMakeGraph();
    }
    CannotCalculate();
    // Putting the old row back sends currentIndexChanged; the flag makes that nested call return
    // at once.
    window_.Host.SetAutoSetting(true);
    box->setCurrentIndex(formula ? old : RowOfSlot(ws_, old));
    comboChanged_ = false;
    window_.Host.SetAutoSetting(false);
}

// ---- Unit, scale and cursor ----

void CDGraphView::OptCDUnit_Click(int index) {
    // Clicking the unit already in force keeps the scale and cursor and only recalculates and
    // redraws.
    const bool inForce = (index == 1 && state_.CDUnitFlag != 0) || (index == 0 && state_.CDUnitFlag != 1);
    if (!inForce) {
        if (index == 1) {
            state_.CDUnitFlag = 1;
            state_.CDScaleStep = 5.0;
            state_.CDScaleStart = 230.0;
            // The cursor keeps its place in the spectrum: 1310 nm becomes about 228.85 THz. The
            // scale is not converted but starts from fixed values, and LimitToBand holds the
            // cursor to the new unit's band.
            state_.CDMarkerWave = LimitToBand(1, cdcalc::a_WlenToFreq(state_.CDMarkerWave, 3));
        } else {
            state_.CDUnitFlag = 0;
            state_.CDScaleStep = 40.0;
            state_.CDScaleStart = 1300.0;
            state_.CDMarkerWave = LimitToBand(0, cdcalc::a_FreqToWlen(state_.CDMarkerWave, 1));
        }
        SetUnitCaptions();
    }
    // The scroll bar and curve indices depend on the unit, so this follows the state change, and
    // the curve is made again before it is drawn.
    Set_CDScale();
    cdcalc::a_CDCalcCoef();
    cdcalc::a_CDMakeGraph();
    DispCDGraph();
}

void CDGraphView::SetUnitCaptions() {
    const bool thz = state_.CDUnitFlag == 1;
    QLabel* marker = panel_.lvlCDwavemarker;
    // As wide as the window's size asks, and never narrower than the
    // widest value of the band in the label's font.
    const double factor = Look ? Look->SizeFactorX : 1.0;
    const int designed = model::RoundToInt32(platform::TwipsToPixels(thz ? 700.0 : 600.0, factor));
    const QString widest = CursorLabel(thz ? 1 : 0, thz ? 240.0 : 1700.0);
    const int needed = QFontMetrics(marker->font()).horizontalAdvance(widest) + 2 * marker->frameWidth() + 4;
    marker->resize(std::max(designed, needed), marker->height());
    panel_.SetUnitCaptions(ws_.LangOffset, thz);
}

void CDGraphView::Set_CDScale() {
    // Changing the bar's range or value sends valueChanged. While this is -1 HscGraph_Change
    // ignores it, so a half-set bar cannot overwrite CDScaleStart.
    scaleBusy_ = -1;
    const int unit = state_.CDUnitFlag;
    const SpinStates s =
        ScaleSpinStates(unit, state_.CDScaleStep, {panel_.SpnScale[0]->isEnabled(), panel_.SpnScale[1]->isEnabled()});
    panel_.SpnScale[0]->setEnabled(s.Wider);
    panel_.SpnScale[1]->setEnabled(s.Narrower);
    for (platform::SpinButton* spin : panel_.SpnScale) spin->update();
    const ScrollRange r = ScaleScroll(unit, state_.CDScaleStep, state_.CDScaleStart);
    QScrollBar* bar = panel_.HscGraph;
    // The range goes before the value, because the bar clamps a value to the range it has at that
    // moment.
    bar->setRange(r.Min, r.Max);
    bar->setPageStep(r.LargeChange);
    bar->setSingleStep(r.SmallChange);
    bar->setValue(r.Value);
    panel_.LblScaleValue->setText(ScaleLabel(unit, state_.CDScaleStep));
    panel_.LblScaleValue->update();
    scaleBusy_ = 0;
}

void CDGraphView::SpnScale_Event(int button, bool up) {
    // The left button widens with its left arrow, the right one narrows with
    // its right arrow; the other arrow of each only redraws.
    if ((button == 0 && !up) || (button == 1 && up)) {
        const int unit = state_.CDUnitFlag;
        state_.CDScaleStep = NextStep(unit, state_.CDScaleStep, button == 0);
        // The start is worked out from the new step and the cursor, so the step has to change
        // first.
        state_.CDScaleStart = CentredStart(unit, state_.CDMarkerWave, state_.CDScaleStep);
    }
    Set_CDScale();
    cdcalc::a_CDMakeGraph();
    DispCDGraph();
}

void CDGraphView::HscGraph_Change() {
    if (scaleBusy_ == -1) return;
    // Scrolling only moves the index from which the curve is read, so no new curve is made.
    // DispCDGraph also moves the cursor line, or hides it once it is off the axis.
    state_.CDScaleStart = StartFromScroll(state_.CDUnitFlag, panel_.HscGraph->value(), panel_.HscGraph->minimum());
    DispCDGraph();
}

// Converts picture pixels to curve points across and curve values up, using curve_ from the last
// drawing. With Top 100, Height -100 and a picture 180 high, pixel 45 gives 75. A zero size counts
// as 1 to avoid dividing by zero.
QPointF CDGraphView::ToScale(QPoint pos) const {
    const platform::PictureBox* pic = panel_.PicGraph;
    const double w = pic->width() > 0 ? pic->width() : 1, h = pic->height() > 0 ? pic->height() : 1;
    double x = pos.x() * kCurvePoints / w;
    // Only the right side is clamped: a drag past the right edge keeps the cursor on the last
    // point, while one past the left edge stays negative and is refused by Inside.
    if (x > kCurvePoints - 1) x = kCurvePoints - 1;
    return {x, curve_.Top + pos.y() * curve_.Height / h};
}

bool CDGraphView::Inside(QPointF p) const {
    // Height is negative, so Top + Height is the lower bound.
    return p.x() >= 0 && p.x() < kCurvePoints && curve_.Top + curve_.Height <= p.y() && p.y() <= curve_.Top;
}

void CDGraphView::PicGraph_MouseDown(Qt::MouseButton button, QPoint pos) {
    const QPointF p = ToScale(pos);
    if (button != Qt::LeftButton || !Inside(p)) return;
    state_.CDMarkerWave = AxisValue(state_.CDUnitFlag, state_.CDScaleStart, state_.CDScaleStep, p.x());
    DispCDCursor();
}

void CDGraphView::PicGraph_MouseMove(Qt::MouseButtons buttons, QPoint pos) {
    const QPointF p = ToScale(pos);
    const double value = AxisValue(state_.CDUnitFlag, state_.CDScaleStart, state_.CDScaleStep, p.x());
    // With no button down the position is only shown, without the Inside test. Dragging needs the
    // left button alone; a second button held with it stops the cursor.
    if (buttons == Qt::NoButton) {
        window_.Host.ShowPositionReadout(NowPosText(state_.CDUnitFlag, value));
    } else if (buttons == Qt::LeftButton && Inside(p)) {
        state_.CDMarkerWave = value;
        DispCDCursor();
    }
}

void CDGraphView::PicGraph_MouseUp(Qt::MouseButton button, QPoint pos) {
    const QPointF p = ToScale(pos);
    if (!Inside(p)) return;
    const int unit = state_.CDUnitFlag;
    const double value = AxisValue(unit, state_.CDScaleStart, state_.CDScaleStep, p.x());
    if (button == Qt::LeftButton) {
        state_.CDMarkerWave = value;
        DispCDCursor();
    } else if (button == Qt::RightButton) {
        // The right button moves the cursor only after the position entry is picked from the menu
        // and the question confirmed. The question shows a rounded number, such as 1552.3nm for
        // 1552.34, but the cursor takes the full value.
        if (window_.Host.ShowWavePopupMenu() != model::DlgPopupPosition) return;
        const QString number = unit == 0 ? PlainNumber(value, "0.0") + QStringLiteral("nm")
                                         : PlainNumber(value, "0.000") + QStringLiteral("THz");
        if (!window_.Host.AskPosition(Res(ws_, 8010) + number + Res(ws_, 8011))) return;
        state_.CDMarkerWave = value;
        DispCDCursor();
    }
}

void CDGraphView::CDMarkerWaveDown(int index) {
    // Steps the cursor by an amount that depends on the unit and scale step; index is passed
    // through to CursorStep. The curve stays as it is, so only the cursor and its results are
    // refreshed.
    state_.CDMarkerWave = CursorStep(state_.CDUnitFlag, state_.CDMarkerWave, state_.CDScaleStep, index, false);
    DispCDCursor();
    panel_.PicGraph->update();
}

void CDGraphView::CDMarkerWaveUp(int index) {
    state_.CDMarkerWave = CursorStep(state_.CDUnitFlag, state_.CDMarkerWave, state_.CDScaleStep, index, true);
    DispCDCursor();
    panel_.PicGraph->update();
}

}  // namespace dispersion
