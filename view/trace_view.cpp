/*
 * Builds the trace view's controls, turns the user's input on them into signals, and hands scale,
 * marker, drawing and event-table work to free functions of namespace view, which work on the
 * shared state: the workspace, view_ and overlay_. Changes are collected in stale_ and drawn by
 * RedrawNow, from one queued call or sooner, because drawing steps such as DrawWave and
 * RefreshWave run it first. Those functions reach the controls through an OverlayEnv or
 * EventTableEnv filled anew for the call. What they need done in return comes back through
 * Requests, which emits the view's signals or calls the view's own methods.
 */
#include "view/trace_view.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "libs/analysis/analysis.h"
#include "model/rounding.h"
#include "model/workspace.h"
#include "ui/form_design.h"
#include "ui/label_fit.h"
#include "ui/window_look.h"
#include "view/core/event_order.h"
#include "view/core/markers.h"
#include "platform/strings.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"
#include "view/wave_draw.h"

namespace view {

using platform::PictureBox;

// The steps the view's routines ask for, answered with the view's signals.
class TraceView::Requests : public ViewRequests {
public:
    // Runs while the view is still being constructed, so it may only store the reference and must
    // not use the view yet.
    explicit Requests(TraceView& v) : v_(v) {}
    void DrawFiberEndMarkers() override { emit v_.DrawFiberEndMarkers(); }
    void FullWaveRefresh() override { emit v_.FullWaveRefresh(); }
    void DiffWaveRefresh() override { emit v_.DiffWaveRefresh(); }
    void SetPriorNextState() override { emit v_.PriorNextStateChanged(); }
    // The marker set is the view's own state, so this step is carried out here and not passed on
    // to the window as a signal.
    void SetMarkerFromEvent() override { v_.SetMarkerFromEvent(); }
    void DispMarkerPosition() override { emit v_.MarkerPositionChanged(); }
    void EventWinRefresh(int kind) override { emit v_.EventWinRefresh(kind); }
    void DispEventComment() override { emit v_.EventCommentChanged(); }
    // The steps of the full redraw: with no trace loaded the scale display
    // only empties the labels and hides the bars, and the buttons keep the
    // state the menu state gave them; ClearGraph hides the marker lines.
    void ScaleDisplay() override {
        if (v_.b_.Ws.SelState.WaveCount != 0) v_.SetScaleButtonState();
        v_.DispScale();
    }
    void WaveRefresh() override {
        // This only hides lines: one recorded as visible is left as it stands, and none is shown
        // here.
        for (std::size_t i = 0; i < v_.markerLine_.size(); ++i)
            if (!v_.view_.MarkerLineVisible[i]) v_.markerLine_[i]->hide();
        v_.RepaintWave();
    }
    void FullWaveDispReg() override { emit v_.FullWaveDispReg(); }
    // Goes through the member RefreshWave, so marks made since the redraw began are drawn before
    // the overlay. Marks already being drawn were taken out of stale_, so this does not start them
    // again.
    void OverlayRefresh(std::int16_t target) override { v_.RefreshWave(target); }

private:
    TraceView& v_;
};

// The order of the body matters. BuildWaveArea and the two panels create the controls, the
// surfaces then copy the pointers to them, and ConnectControls dereferences them last; moved
// earlier, it would meet null pointers.
TraceView::TraceView(const TraceViewBindings& bindings, QWidget* area, QObject* parent)
    : QObject(parent), b_(bindings), requests_(std::make_unique<Requests>(*this)) {
    BuildWaveArea(area);
    scaleShift_ = std::make_unique<ScaleShiftPanel>(area);
    grids_ = std::make_unique<EventGridsPanel>(area);

    // The bars and the strip show the overlay's pictures.
    hBar_->SetSource(&overlay_.HBarPic.Image);
    vBarA_->SetSource(&overlay_.VBarPic.Image);
    posMarker_->SetSource(&overlay_.PosMarkerPic.Image);

    // A pointer that does not own: requests_ is declared before view_, so it is destroyed after it
    // and the pointer holds for the whole life of view_.
    view_.Steps = requests_.get();
    WaveSurfaces surfaces;
    surfaces.HBarPic = &overlay_.HBarPic;
    surfaces.VBarPic = &overlay_.VBarPic;
    surfaces.StripPic = &overlay_.PosMarkerPic;
    surfaces.Wave = wave_;
    surfaces.Strip = posMarker_;
    // Copies all six line pointers, so the target array must have room for at least as many as
    // markerLine_.
    std::copy(markerLine_.begin(), markerLine_.end(), surfaces.MarkerLine.begin());
    surfaces.ZeroLine = zeroLine_;
    // The roles receive three actions as callbacks: marking the traces and overlay stale, drawing
    // the marks at once, and drawing the glyphs with target 1. roles_ is declared after view_ and
    // overlay_, so it is destroyed before the state handed to it.
    roles_ = std::make_unique<WaveRoles>(
        b_.Ws, view_, *this, [this] { MarkStale(Stale::Traces | Stale::Overlay); }, [this] { RedrawNow(); },
        [this] { RefreshWave(1); }, surfaces);
    ConnectControls();
}

// Defaulted here because the unique_ptr to Requests needs the complete class to delete it, and the
// header only declares that class.
TraceView::~TraceView() = default;

// Places and sizes are in design units, 15 to a pixel at the Small size: the bar's 7515 by 135
// gives 501 by 9 pixels. The "No Wave Data" label and the warning overlap the waveform as its
// siblings, so they must be created after it; Qt stacks later siblings on top.
void TraceView::BuildWaveArea(QWidget* area) {
    using ui::design::ArrayName;
    using ui::design::Label;
    using ui::design::Make;
    auto N = [](const char* name) { return QString::fromLatin1(name); };

    // The bars are drawn in black on white and shown in the palette's text
    // and base colours, as the strip under the waveform.
    hBar_ = Make<PictureBox>(area, N("HBar"), 300, 1350, 7515, 135);
    hBar_->SetBackColor(0xFFFFFF);
    hBar_->SetInPaletteColors(true);
    // A child of the bar, so its x is counted from the bar's left edge, which FollowThumb relies
    // on when it limits the drag and converts the place to a position. It starts as long as the
    // bar.
    hBarMove_ = Make<PictureBox>(hBar_, N("HBarMove"), 0, 0, 7515, 135);
    // Colours are given as BGR, the order SetWaveBackColor also uses, so 0xFF0000 is blue.
    hBarMove_->SetBackColor(0xFF0000);
    hBarMove_->setCursor(Qt::SizeHorCursor);

    vBarA_ = Make<PictureBox>(area, N("VBarA"), 60, 1500, 180, 3015);
    vBarA_->SetBackColor(0xFFFFFF);
    vBarA_->SetInPaletteColors(true);
    vBarMove_ = Make<PictureBox>(vBarA_, N("VBarMove"), 0, 0, 180, 3015);
    vBarMove_->SetBackColor(0xFF0000);
    vBarMove_->setCursor(Qt::SizeVerCursor);

    // The waveform picture: 501 x 201 pixels at the Small size.
    wave_ = Make<PictureBox>(area, N("Wave"), 300, 1500, 7515, 3015);
    wave_->SetBackColor(0xC0C0C0);
    // The control shows Wave, the front picture. What is drawn into the back buffer appears only
    // once it has been copied there, as DrawCurrentFiber does.
    wave_->SetSource(&view_.Wave.Image);
    for (std::size_t i = 0; i < markerLine_.size(); ++i)
        markerLine_[i] = ui::design::VLine(wave_, ArrayName("MarkerLine", static_cast<int>(i)), wave_->height());
    zeroLine_ = ui::design::VLine(wave_, N("ZeroLine"), wave_->height());
    // The label ends at 6555 + 900 = 7455, 60 units or 4 pixels short of the right edge.
    // SetWaveSize keeps the same 4 pixels at other sizes.
    horiOffLabel_ = Label(wave_, N("HoriOffLabel"), 7515 - 960, 15, 900, 210, N("R-MEAS"), Qt::AlignRight);
    horiOffLabel_->hide();

    posMarker_ = Make<PictureBox>(area, N("PosMarker"), 300, 4515, 7515, 225);
    posMarker_->SetBackColor(0xFFFFFF);
    posMarker_->SetInPaletteColors(true);

    noWaveLabel_ = Label(area, N("NoWaveLabel"), 2857, 2850, 2400, 300, N("No Wave Data"), Qt::AlignHCenter);
    noWaveLabel_->setFont(ui::design::MarkFont());
    noWaveLabel_->hide();

    // The poor-launch warning over the top right corner of the waveform.
    looseContactPic_ = Make<PictureBox>(area, N("LooseContactPic"), 7335, 1515, 450, 450);
    looseContactPic_->SetBackColor(0xC0C0C0);
    looseContactPic_->SetOwnImageAtScreenPixels(true);
    // Drawn when first shown: its mark's font is one no other control uses.
    looseContactPic_->DrawOwnImageAtFirstUse([](QImage& img) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The painter works in logical pixels, so the size is taken without the pixel ratio. The
        // inset of 2 keeps the black outline from being cut at the picture's edge.
        const QRectF r = QRectF(QPointF(0, 0), img.deviceIndependentSize()).adjusted(2, 2, -2, -2);
        p.setBrush(QColor(0xFF, 0xD0, 0x00));
        p.setPen(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        QFont f = ui::design::MarkFont();
        // At the Small size the picture is 30 pixels square and r is 26 high, so the font gets 15
        // pixels (15.6 cut down). The text box below starts 6.5 lower than r, which brings the
        // mark down into the wide part of the triangle.
        f.setPixelSize(static_cast<int>(r.height() * 0.6));
        p.setFont(f);
        p.drawText(r.adjusted(0, r.height() * 0.25, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
    });
    looseContactPic_->hide();

    nowPosLabel_ = Label(area, N("NowPosLabel"), 7950, 4065, 3360, 225, N("Current Position"));
    nowPos_ = Label(area, N("NowPos"), 7950, 4290, 3360, 225, {}, Qt::AlignRight);
}

void TraceView::ConnectControls() {
    const ScaleShiftPanel& s = *scaleShift_;
    const std::pair<QPushButton*, ScaleButton> buttons[] = {
        {s.CmdHin, ScaleButton::HZoomIn},       {s.CmdHout, ScaleButton::HZoomOut},
        {s.CmdVin, ScaleButton::VZoomIn},       {s.CmdVout, ScaleButton::VZoomOut},
        {s.CmdFullView, ScaleButton::FullView}, {s.Cmdrst, ScaleButton::ResetOffsets}};
    // The capture copies the value under its own name: before C++20 a structured binding cannot be
    // captured directly, and a reference to it would outlive the loop.
    for (const auto& [button, which] : buttons)
        connect(button, &QPushButton::clicked, this, [this, which = which] { emit ScaleButtonClicked(which); });
    const std::pair<platform::SpinButton*, ShiftSpin> spins[] = {
        {s.HSpin, ShiftSpin::Horizontal}, {s.VSpinA, ShiftSpin::Level}, {s.VSpinOff, ShiftSpin::Offset}};
    // A held spin button steps again before the event loop turns: each step
    // is drawn at once, the level and offset labels with it.
    for (const auto& [spin, which] : spins) {
        // The signal goes first, so that a directly connected slot has changed the shift and
        // marked it stale by the time RedrawNow runs. In the other order each step would show the
        // shift of the step before. The label is repainted last, with its new text.
        const auto step = [this, which = which](int direction) {
            emit ShiftStepped(which, direction);
            RedrawNow();
            if (which != ShiftSpin::Horizontal) RepaintShiftLabel(which);
        };
        connect(spin, &platform::SpinButton::SpinDown, this, [step] { step(-1); });
        connect(spin, &platform::SpinButton::SpinUp, this, [step] { step(1); });
    }
    FollowThumb(hBarMove_, false);
    FollowThumb(vBarMove_, true);
    ConnectGrids();

    // The lines on the waveform let the mouse through to the picture.
    wave_->setMouseTracking(true);
    // Lets a click give the picture the keyboard focus, the changes of which WatchWaveFocus passes
    // to its filter.
    wave_->setFocusPolicy(Qt::ClickFocus);
    for (QFrame* line : markerLine_) line->setAttribute(Qt::WA_TransparentForMouseEvents);
    zeroLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    horiOffLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(wave_, &PictureBox::MouseDown, this, &TraceView::WaveMousePressed);
    connect(wave_, &PictureBox::MouseMove, this, &TraceView::WaveMouseMoved);
    connect(wave_, &PictureBox::MouseUp, this, &TraceView::WaveMouseReleased);
    // Both the picture and the window are watched, since eventFilter draws what is marked before
    // either of them paints. Qt runs the filter installed last first, so one added by
    // WatchWaveFocus sees the picture's events before this one and must let them through.
    wave_->installEventFilter(this);
    b_.Window.installEventFilter(this);
}

// A thumb follows the left button along its bar's axis, the view box left
// out meanwhile; let go, it tells where it stands.
void TraceView::FollowThumb(PictureBox* thumb, bool vertical) {
    const auto along = [vertical](QPoint p) { return vertical ? p.y() : p.x(); };
    connect(thumb, &PictureBox::MouseDown, this,
            [this, vertical, along](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint p) {
                if (b != Qt::LeftButton) return;
                // The point is relative to the thumb, so this is the distance from the thumb's own
                // edge to the pointer, which the moves below hold constant.
                thumbGrab_ = along(p);
                vertical ? DrawVBar(1) : DrawHBar(1);
            });
    connect(thumb, &PictureBox::MouseMove, this,
            [this, vertical, along](Qt::MouseButtons b, Qt::KeyboardModifiers, QPoint p) {
                // MouseMove passes the set of buttons held, so the thumb follows only while the
                // left button is held alone; with a second button down it stands still.
                if (b != Qt::LeftButton) return;
                if (vertical) {
                    // Because the point is relative to the thumb, the difference from the grab is
                    // the step still to make. Grabbed at 5 with the pointer now at 12, a thumb at
                    // 20 goes to 27, and the pointer is then at 5 in it again.
                    const int top = static_cast<int>(std::lround(along(p) - thumbGrab_)) + vBarMove_->y();
                    vBarMove_->move(vBarMove_->x(),
                                    std::clamp(top, 0, std::max(vBarA_->height() - vBarMove_->height(), 0)));
                } else {
                    int left = static_cast<int>(std::lround(along(p) - thumbGrab_)) + hBarMove_->x();
                    if (left < 0) left = 0;
                    // The right end stops at the bar's end: with a bar of 501 and a thumb of 100
                    // pixels the largest left is 401.
                    if (hBarMove_->width() + left > hBar_->width()) left = hBar_->width() - hBarMove_->width();
                    hBarMove_->move(left, hBarMove_->y());
                }
            });
    // Only announces where the thumb stands, converted with the bar's length and the full range.
    // The scale stays as it is until the signal's receiver changes it. A press let go without a
    // move announces the place too.
    connect(thumb, &PictureBox::MouseUp, this, [this, vertical](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
        if (b != Qt::LeftButton) return;
        const ScaleStateBlock& s = view_.Scales.ScaleState;
        if (vertical)
            emit VThumbReleased(BarRowToLevel(s.LevelRange, vBarA_->height(), vBarMove_->y()));
        else
            emit HThumbReleased(
                model::RoundToInt32(BarColumnToPosition(s.DistFullScale, hBar_->width(), hBarMove_->x())));
    });
}

// The environment mixes references to the view's state with values copied at the call, such as the
// cursor mode and the busy flag. It is therefore built for one drawing and not kept, or those
// values would go out of date.
OverlayEnv TraceView::DrawingEnv() {
    OverlayEnv env{b_.Ws, view_, overlay_, {}, requests_.get()};
    OverlayControls& c = env.Controls;
    c.Wave = wave_;
    std::copy(markerLine_.begin(), markerLine_.end(), c.MarkerLine.begin());
    c.ZeroLine = zeroLine_;
    c.HoriOffLabel = horiOffLabel_;
    c.HBar = hBar_;
    c.HBarMove = hBarMove_;
    c.VBarA = vBarA_;
    c.VBarMove = vBarMove_;
    c.PosMarker = posMarker_;
    env.CursorMode = b_.CursorMode;
    env.SizeFactorX = b_.Look.SizeFactorX;
    env.MouseBusy = mouseBusy_;
    // Passed as a pointer to the window's own request, so that what the overlay writes there
    // reaches the window.
    env.DiffWave = &b_.DiffWave;
    return env;
}

// Gathers what the event-table functions work on. The multi-fibre list's controls are empty unless
// the caller passes them, as only DispEventTable and DispEventTable100 do.
EventTableEnv TraceView::GridEnv(const FiberListControls& list) {
    EventTableEnv env{b_.Ws, view_.Events, b_.Ini, DefaultMixTableLibrary()};
    env.SizeFactorX = b_.Look.SizeFactorX;
    env.EventTbl = grids_->EventTbl;
    env.EventZoom = grids_->EventZoom;
    env.ZoomResult = grids_->ZoomResult;
    env.FiberList = list;
    env.MsgParent = &b_.Window;
    env.Requests = requests_.get();
    return env;
}

void TraceView::MarkStale(StaleParts what) {
    stale_ |= what;
    // One queued call serves every mark made before it runs: three calls in one slot add up their
    // parts and are drawn once. If RedrawNow has emptied the marks meanwhile, the queued call
    // finds nothing to do.
    if (redrawQueued_) return;
    redrawQueued_ = true;
    // With the view as context object, Qt drops the call if the view is destroyed before its turn
    // comes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before drawing, so a mark made during the redraw queues a new call and is
            // not left waiting.
            redrawQueued_ = false;
            RedrawNow();
        },
        Qt::QueuedConnection);
}

// The parts build on one another: the trace layer comes first, then the label that depends on what
// it found, and then the lines and glyphs over it.
void TraceView::RedrawNow() {
    if (!stale_) return;
    const StaleParts what = stale_;
    // The marks are taken and cleared before any drawing, because the steps below call RedrawNow
    // themselves. With the marks still set, DrawWave would call back into this method without end.
    stale_ = {};
    if (what & Stale::Strip) {
        overlay_.PosMarkerPic.Cls();
        posMarker_->update();
    }
    // Drawing the traces replaces the four parts in the other branch. Traces marked with Cleared
    // and Bars runs DrawWave alone, while Cleared with Bars empties the waveform and then draws
    // both bars.
    if (what & Stale::Traces) {
        DrawWave();
    } else {
        if (what & Stale::Cleared) {
            ClearGraph(TargetScreen);
            RepaintWave();
        }
        // DispScale already writes the distance shift and draws both bars, so HShift and Bars are
        // looked at only without it.
        if (what & Stale::ScaleLabels) {
            DispScale();
        } else {
            if (what & Stale::HShift) DispHShift();
            if (what & Stale::Bars) {
                DrawHBar(0);
                DrawVBar(0);
            }
        }
    }
    // Must follow the drawing above, since it reads NoWaveLabelVisible as the last drawing left
    // it.
    if (what & Stale::NoWaveLabel) ShowNoWaveLabelAfterDrawing(b_.Ws.SelState.WaveCount != 0);
    if (what & Stale::ZeroLine) DrawZeroLine();
    if (what & Stale::Overlay) RefreshWave(0);
    if (what & Stale::Repaint) RepaintMarkers();
}

void TraceView::RefreshWave(std::int16_t target) {
    RedrawNow();
    OverlayEnv env = DrawingEnv();
    // The qualification is needed: inside the class the plain name finds the member, which hides
    // the free function. The same holds for the other forwarding methods.
    view::RefreshWave(env, target);
}

void TraceView::DrawZeroLine() {
    RedrawNow();
    OverlayEnv env = DrawingEnv();
    view::DrawZeroLine(env);
}

void TraceView::DrawHBar(int flag) {
    RedrawNow();
    OverlayEnv env = DrawingEnv();
    view::DrawHBar(env, flag);
}

void TraceView::DrawVBar(int flag) {
    RedrawNow();
    OverlayEnv env = DrawingEnv();
    view::DrawVBar(env, flag);
}

void TraceView::DispScale() {
    RedrawNow();
    model::Workspace& ws = b_.Ws;
    scaleShift_->DispHScale(ws);
    scaleShift_->DispHShift(ws);
    DrawHBar(0);
    scaleShift_->DispVScale(ws);
    scaleShift_->DispVShift(ws);
    DrawVBar(0);
    scaleShift_->DispFiberEnd(ws);
}

void TraceView::DispHShift() {
    RedrawNow();
    scaleShift_->DispHShift(b_.Ws);
}

// Picks the row of ScaleLabel: 2 for the distance, 3 for the level, 4 for the offset. repaint()
// paints at once, whereas update() would wait for the event loop, which does not turn while a spin
// button is held.
void TraceView::RepaintShiftLabel(ShiftSpin spin) {
    const std::size_t k = spin == ShiftSpin::Offset ? 4 : spin == ShiftSpin::Level ? 3 : 2;
    scaleShift_->ScaleLabel[k]->repaint();
}

void TraceView::SetScaleFrameLength(bool withOffsetRow, double sizeFactorY) {
    scaleShift_->SetFrameLength(withOffsetRow, sizeFactorY);
}

void TraceView::SetScaleButtonState() {
    // The signal goes out only when the panel reports a change, so the tab order is not rebuilt on
    // every full redraw.
    if (scaleShift_->SetScaleButtonState(b_.Ws, view_.Scales, b_.ScaleMenu)) emit ButtonTabStopChanged();
}

std::int16_t TraceView::PosToWavePoint(std::int32_t position, std::int32_t& x, std::int32_t& y) {
    const OverlayEnv env = DrawingEnv();
    return view::PosToWavePoint(b_.Ws, view_.Scales.ScaleState, OverlayGeometry(env), position, x, y);
}

// The mapping is a value made from the scale and picture size of this moment. After a zoom or
// SetWaveSize it must be asked for again.
ViewMapping TraceView::Mapping() const {
    const ScaleStateBlock& s = view_.Scales.ScaleState;
    return ViewMapping(s.DispLeft, s.DotDist, wave_->width(), wave_->height());
}

std::int16_t TraceView::MarkerSidesWithoutRoom() const { return view::SidesWithoutRoom(overlay_.Markers, b_.Ws); }

bool TraceView::ShowsTrace(int slot) const { return view::ViewShowsTrace(b_.Ws, view_.Scales.ScaleState, slot); }

QSize TraceView::WaveSize() const { return wave_->size(); }

bool TraceView::WavePointerIsArrow() const { return wave_->cursor().shape() == Qt::ArrowCursor; }

bool TraceView::ReadoutVisible() const { return nowPos_->isVisible(); }

bool TraceView::ReadoutSwitchedOn() const { return !nowPos_->isHidden(); }

std::vector<QWidget*> TraceView::OwnFontControls() const { return {noWaveLabel_, scaleShift_->Cmdrst}; }

void TraceView::InitScale() { view::InitScale(b_.Ws, view_.Scales); }

void TraceView::InitModeScale(const model::MeasStateEntry& state) { view::InitModeScale(b_.Ws, view_.Scales, state); }

void TraceView::FullView() { view::FullView(b_.Ws, view_.Scales); }

void TraceView::FitScale() { view::FitScale(b_.Ws, view_.Scales); }

void TraceView::SaveScale(const model::MeasStateEntry& state) { view::SaveScale(b_.Ws, view_.Scales, state); }

void TraceView::RestoreScale(std::int16_t mode) { view::RestoreScale(b_.Ws, view_.Scales, mode); }

void TraceView::HZoom(int step) { view::HZoom(b_.Ws, view_, step); }

void TraceView::VZoom(int step) { view::VZoom(b_.Ws, view_, step); }

void TraceView::AdjustLevel(int adjustWidth) { view::AdjustLevel(b_.Ws, view_.Scales, view_.Events, adjustWidth); }

// The analysis works on the record of the current slot directly, so its level start is read from
// there, taken back, and then stored the regular way.
int TraceView::FrameCurrentEvent() {
    model::TraceRecord& cur = b_.Ws.CurWaveRec();
    const std::int32_t kept = cur.VOffset;
    const int result = analysis::a_AutoZoom(cur.CurEvent, model::kSlotCur);
    const std::int32_t framed = cur.VOffset;
    // The old value must be back before StoreVShift runs, so that it sees the true change. If the
    // level start was 100 and the analysis left 250, StoreVShift meets 100 and is given 250;
    // without this line it would find 250 already there.
    cur.VOffset = kept;
    view::StoreVShift(b_.Ws, framed);
    return result;
}

void TraceView::SetHRange() { view::SetHRange(b_.Ws, view_.Scales); }

void TraceView::SetVRange() { view::SetVRange(b_.Ws, view_.Scales); }

void TraceView::SetDistFullScale(std::int32_t fullScale) {
    // Stored first, because both ranges are worked out anew from the scale state.
    view_.Scales.ScaleState.DistFullScale = fullScale;
    view::SetVRange(b_.Ws, view_.Scales);
    view::SetHRange(b_.Ws, view_.Scales);
}

// Only the pointer is kept, so the report must live as long as the scale may use it, or be
// replaced here first.
void TraceView::SetScaleErrors(ScaleErrorReport* report) { view_.Scales.ScaleErrors = report; }

void TraceView::DrawWave() {
    RedrawNow();
    view::DrawWave(b_.Ws, view_);
}

void TraceView::ClearGraph(std::int16_t target) {
    RedrawNow();
    view::ClearGraph(b_.Ws, view_, target);
}

void TraceView::DrawCurrentFiber(int previous) {
    // Over the back buffer as the redraw marked before leaves it.
    RedrawNow();
    view::DrawWave100Current(b_.Ws, view_, previous);
    // The fibres are drawn into the back buffer. Without this copy the repaint below would show
    // Wave as it was.
    view::CopyBackBuffer(view_);
    RepaintWave();
}

void TraceView::SetWaveBackColor(std::uint32_t colour) {
    // Both pictures take the colour, so a later clearing of either uses it. Only Wave is cleared
    // here; the traces return with the next redraw of the trace layer.
    view_.Wave.BackColor = view_.Wave2.BackColor = platform::ColorFromBgr(colour);
    view_.Wave.Cls();
    wave_->SetBackColor(colour);
}

std::shared_ptr<void> TraceView::HoldWaveInPixels() {
    // What is marked is drawn while the normal scale is still in effect, before the switch to
    // pixels.
    RedrawNow();
    OverlayEnv env = DrawingEnv();
    view::PushWaveScale(env);
    // A shared_ptr runs its deleter even for a null pointer, so the scale is restored when the
    // last copy goes. The answer itself tests as false and must not be checked for success. It
    // holds the view's address and has to be let go before the view is destroyed.
    return std::shared_ptr<void>(nullptr, [this](void*) {
        OverlayEnv back = DrawingEnv();
        view::PopWaveScale(back);
    });
}

void TraceView::SetWaveSize(QSize size) {
    wave_->resize(size);
    // The pictures are set up for the new size and the screen's pixel ratio, but not drawn here.
    // The caller has to draw or mark the traces and overlay afterwards, as FollowPixelRatio does.
    view_.SetWaveSize(size, wave_->devicePixelRatioF());
    wave_->SetSource(&view_.Wave.Image);
    for (QFrame* line : markerLine_) line->resize(1, size.height());
    zeroLine_->resize(1, size.height());
    // Keeps the label 4 pixels from the right edge: in a picture 501 wide, a label of 60 stands at
    // 437.
    horiOffLabel_->move(size.width() - horiOffLabel_->width() - 4, horiOffLabel_->y());
}

bool TraceView::PicturesAtOtherRatio() const {
    // An exact comparison serves here, since SetWaveSize hands the pictures this very value.
    const double ratio = wave_->devicePixelRatioF();
    return view_.Wave.PixelRatio() != ratio || view_.Wave2.PixelRatio() != ratio;
}

bool TraceView::eventFilter(QObject* watched, QEvent* event) {
    // A picture of the window taken before the queued redraw ran shows
    // what was marked.
    if (event->type() == QEvent::Paint && (watched == wave_ || watched == &b_.Window)) RedrawNow();
    if (watched == wave_) {
        switch (event->type()) {
        case QEvent::ScreenChangeInternal:
        case QEvent::Show:
        // FollowPixelRatio gives up while the window is disabled. Enabling it again sends this
        // event to the picture, which starts the check anew.
        case QEvent::EnabledChange:
        case QEvent::Paint:
            // The flag keeps a run of paint events from queuing the same work repeatedly. The work
            // is queued because it resizes the control and replaces its pictures, which should not
            // happen in the middle of handling a paint.
            if (!ratioCheckQueued_ && PicturesAtOtherRatio()) {
                ratioCheckQueued_ = true;
                QMetaObject::invokeMethod(this, &TraceView::FollowPixelRatio, Qt::QueuedConnection);
            }
            break;
        default: break;
        }
    }
    // The base class answers false, so events are only watched here and go on to their receiver.
    return QObject::eventFilter(watched, event);
}

void TraceView::FollowPixelRatio() {
    // Cleared before the early return, so that a later event can queue the check again. The ratio
    // is compared once more below because it may have changed back since the call was queued.
    ratioCheckQueued_ = false;
    if (!PicturesAtOtherRatio() || !wave_->window()->isEnabled()) return;
    SetWaveSize(wave_->size());
    // The pictures have just been set up anew, so the traces are drawn first and the overlay is
    // then put over them.
    DrawWave();
    RefreshWave(0);
}

void TraceView::RepaintWave() { wave_->update(); }

void TraceView::RepaintMarkers() {
    wave_->update();
    posMarker_->update();
}

std::vector<QWidget*> TraceView::PanelWidgets(ViewPanel panel) const {
    const ScaleShiftPanel& s = *scaleShift_;
    const EventGridsPanel& g = *grids_;
    // Without a default label, compilers that check enum switches can report a panel added to
    // ViewPanel but not listed here. A value outside the enum yields an empty list, and
    // SetPanelVisible then does nothing.
    switch (panel) {
    case ViewPanel::EventTable: return {g.EventTbl};
    case ViewPanel::ZoomGrids: return {g.EventZoom, g.ZoomResult, g.ZoomCmtLabel[0], g.ZoomCmtLabel[1]};
    case ViewPanel::PositionStrip: return {posMarker_};
    case ViewPanel::MarkerLines:
        return {markerLine_[1], markerLine_[2], markerLine_[3], markerLine_[4], markerLine_[5]};
    case ViewPanel::CursorLine: return {markerLine_[0]};
    case ViewPanel::Readout: return {nowPosLabel_, nowPos_};
    case ViewPanel::ZeroLine: return {zeroLine_};
    case ViewPanel::OffsetLabel: return {horiOffLabel_};
    case ViewPanel::VZoomIn: return {s.CmdVin};
    case ViewPanel::VZoomOut: return {s.CmdVout};
    case ViewPanel::HZoomIn: return {s.CmdHin};
    case ViewPanel::HZoomOut: return {s.CmdHout};
    case ViewPanel::FullViewButton: return {s.CmdFullView};
    case ViewPanel::HShiftSpin: return {s.HSpin};
    case ViewPanel::LevelSpin: return {s.VSpinA};
    case ViewPanel::OffsetSpin: return {s.VSpinOff};
    case ViewPanel::ResetOffsets: return {s.Cmdrst};
    case ViewPanel::LooseContact: return {looseContactPic_};
    case ViewPanel::LevelBar: return {vBarA_};
    case ViewPanel::FiberEndScale: return {s.ScaleTitleLabel[5], s.ScaleLabel[5]};
    case ViewPanel::ScaleFrame: return {s.FrmScaleShift};
    }
    return {};
}

void TraceView::SetPanelVisible(ViewPanel panel, bool on) {
    for (QWidget* w : PanelWidgets(panel)) w->setVisible(on);
    // Only hiding touches the record. Showing the lines leaves it alone, so a line made visible
    // here but recorded as hidden is hidden again by the next WaveRefresh.
    if (!on && (panel == ViewPanel::MarkerLines || panel == ViewPanel::CursorLine)) ForgetMarkerLines(panel);
}

void TraceView::ForgetMarkerLines(ViewPanel lines) {
    // The cursor line is entry 0 alone, and the marker lines run from 1 to the last entry, the
    // same split PanelWidgets makes.
    const std::size_t first = lines == ViewPanel::CursorLine ? 0 : 1;
    const std::size_t last = lines == ViewPanel::CursorLine ? 0 : view_.MarkerLineVisible.size() - 1;
    for (std::size_t i = first; i <= last; ++i) view_.MarkerLineVisible[i] = false;
}

void TraceView::SetWavePointer(Qt::CursorShape shape) { wave_->setCursor(shape); }

void TraceView::ShowReadout(const QString& text) { nowPos_->setText(text); }

void TraceView::ShowNoWaveLabel(bool on) { noWaveLabel_->setVisible(on); }

void TraceView::ShowNoWaveLabelAfterDrawing(bool traceLoaded) {
    noWaveLabel_->setVisible(traceLoaded && view_.NoWaveLabelVisible);
}

void TraceView::FitLabels() { ui::FitLabelLine(*horiOffLabel_->parentWidget(), {horiOffLabel_}); }

void TraceView::WatchWaveFocus(QObject* filter) { wave_->installEventFilter(filter); }

void TraceView::SetCaptions(int langOffset) {
    using ui::design::SetText;
    // A text's number is the language's offset plus a fixed part: an offset of 10000 would read
    // 14427 here. The labels are not fitted to their new texts in this method; FitLabels does
    // that.
    SetText(horiOffLabel_, platform::LoadResString(langOffset + 4427));
    SetText(noWaveLabel_, platform::LoadResString(langOffset + 4428));
    SetText(nowPosLabel_, platform::LoadResString(langOffset + 4325));
    scaleShift_->SetCaptions(langOffset);
}

void TraceView::NormalizeMarker() {
    // A pattern without room stays as it was placed.
    if (MarkerSidesWithoutRoom() == 0) view::NormalizeMarker(b_.Ws, view_.Scales.ScaleState);
}

void TraceView::SetMarkerFromEvent() { view::SetMarkerFromEvent(b_.Ws, overlay_.Markers); }

void TraceView::SetMarkerAroundEvent() { view::SetMarkerAroundEvent(b_.Ws, view_.Scales.ScaleState, overlay_.Markers); }

void TraceView::SetMarkerOfEvent() { view::SetMarkerOfEvent(b_.Ws, view_.Scales.ScaleState, overlay_.Markers); }

void TraceView::SetDefaultMarker() { view::SetDefaultMarker(b_.Ws, view_.Scales.ScaleState, overlay_.Markers); }

bool TraceView::MoveMarker(double position) {
    return view::MoveMarker(b_.Ws, view_.Scales.ScaleState, overlay_.Markers, position, &view_.Facts);
}

void TraceView::ResetMarkers(MarkerReset which) {
    switch (which) {
    case MarkerReset::Offset: view::ResetMarkerOffset(overlay_.Markers); break;
    case MarkerReset::Splice: view::PlacePatternAgain(b_.Ws, view_.Scales.ScaleState, overlay_.Markers); break;
    case MarkerReset::Loss: view::ResetMarkerLoss(b_.Ws, view_.Scales.ScaleState, overlay_.Markers); break;
    }
}

void TraceView::CheckMarkerRange() { view::CheckMarkerRange(b_.Ws, view_.Events); }

void TraceView::ClearMarkerOutFlag() { view_.Events.MarkerOutFlag[0] = 0; }

void TraceView::SetCursorPosition(std::int32_t position) { overlay_.Markers.CursorPos = position; }

void TraceView::MeasureLossAtMarkers(model::TraceRecord& r) const {
    view::MeasureLossAtMarkers(view_.Scales.ScaleState, r, view::LossPlacedOnEvent(overlay_.Markers, b_.Ws));
}

void TraceView::MeasureSpliceAtMarkers(model::TraceRecord& r) const {
    // The result goes into r, but the sides without room are those of the workspace's current
    // event, so r should belong to the current trace.
    view::MeasureSpliceAtMarkers(MarkerSidesWithoutRoom(), r);
}

void TraceView::MakeEventList(EventMarkers markers) {
    // The list is made before the markers are set, and the default leaves the markers where they
    // stand.
    view::MakeEventList(b_.Ws, view_.Events, b_.EventSortFlag, DefaultMixTableLibrary());
    if (markers == EventMarkers::FromEvent) SetMarkerFromEvent();
}

void TraceView::ShowEventTable(CurrentEvent current) {
    MakeEventList();
    // Needs the list just made. The display order counts events from 0 and CurEvent from 1, so a
    // first entry of 3 makes event 4 current. The markers are set after this, so that they follow
    // the new event.
    if (current == CurrentEvent::FromFirst)
        b_.Ws.CurWaveRec().CurEvent = static_cast<std::int16_t>(view_.Events.EventDispOrder[0] + 1);
    SetMarkerFromEvent();
    FullView();
}

// Both ends go to 0, so EventRange, which reads the second, reports no events until a list is made
// again.
void TraceView::ClearEventRange() { view_.Events.EventDispRange = {0, 0}; }

void TraceView::DispEventTable(const FiberListControls& list) {
    EventTableEnv env = GridEnv(list);
    view::DispEventTable(env);
}

void TraceView::DispEventTable100(const FiberListControls& list) {
    EventTableEnv env = GridEnv(list);
    view::DispEventTable100(env);
}

void TraceView::SelectEventRow() {
    EventTableEnv env = GridEnv();
    view::SelectEventRow(env);
}

void TraceView::SelectEventAtPos(std::int32_t position, int button) {
    EventTableEnv env = GridEnv();
    view::SelectEventAtPos(env, position, button);
}

void TraceView::MoveEventTableRow(int row) {
    platform::FlexGrid* grid = grids_->EventTbl;
    // Row 0 is the header and cannot be chosen; a row outside the table is ignored and the current
    // one stays.
    if (row >= 1 && row < grid->Rows()) grid->SetRow(row);
}

void TraceView::ClickEventRow(int row) {
    // The row is set first so that the click acts on it. Unlike MoveEventTableRow this does not
    // check the range, so the caller must pass a row the table has.
    grids_->EventTbl->SetRow(row);
    grids_->EventTbl->Click();
}

void TraceView::DispZoomResult() {
    EventTableEnv env = GridEnv();
    view::DispZoomResult(env);
}

// ---- For the window's wiring ----

void TraceView::ConnectGrids() {
    const std::pair<platform::FlexGrid*, EventGrid> grids[] = {{grids_->EventTbl, EventGrid::Table},
                                                               {grids_->EventZoom, EventGrid::Zoom},
                                                               {grids_->ZoomResult, EventGrid::ZoomResult}};
    for (const auto& [grid, which] : grids)
        connect(grid, &platform::FlexGrid::MouseUp, this,
                [this, which = which](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
                    emit EventGridMouseUp(which, b);
                });
    // Presses and clicks are announced for the event table alone; the two zoom grids report only
    // the release.
    connect(grids_->EventTbl, &platform::FlexGrid::MouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { emit EventTableMouseDown(b); });
    connect(grids_->EventTbl, &platform::FlexGrid::Click, this, &TraceView::EventTableClicked);
}

void TraceView::WatchLabels(WatchedLabels labels, const std::function<QObject*()>& make) {
    const std::vector<QWidget*> watched =
        labels == WatchedLabels::ZoomComments
            ? std::vector<QWidget*>{grids_->ZoomCmtLabel[0], grids_->ZoomCmtLabel[1]}
            : std::vector<QWidget*>{scaleShift_->ScaleLabel[5], scaleShift_->ScaleTitleLabel[5]};
    // A null label is skipped without calling make. Installing a filter does not hand over its
    // ownership, so the caller decides how long the filters live.
    for (QWidget* w : watched)
        if (w) w->installEventFilter(make());
}

void TraceView::WatchEventTableKeys(QObject* filter) { grids_->EventTbl->installEventFilter(filter); }

void TraceView::SetOwnFonts(const QFont& listFont) {
    // Starts from a copy of the button's present font and changes only the family, so its size and
    // weight stay.
    QFont rst = scaleShift_->Cmdrst->font();
    rst.setFamily(listFont.family());
    scaleShift_->Cmdrst->setFont(rst);
    for (QLabel* comment : grids_->ZoomCmtLabel) comment->setFont(listFont);
}

std::vector<QStringList> TraceView::EventTableCells() const {
    const platform::FlexGrid& events = *grids_->EventTbl;
    // A negative row count is taken as 0 and gives an empty list. A table of 3 rows and 4 columns
    // gives 3 lists of 4 texts.
    std::vector<QStringList> rows(static_cast<std::size_t>(std::max(events.Rows(), 0)));
    for (int r = 0; r < events.Rows(); ++r)
        for (int c = 0; c < events.Cols(); ++c) rows[static_cast<std::size_t>(r)] << events.TextMatrix(r, c);
    return rows;
}

QPoint TraceView::FiberEndTitleBottomLeft(const QWidget* in) const {
    const QWidget* label = scaleShift_->ScaleTitleLabel[5];
    // The label must lie inside the given widget, as mapTo requires an ancestor. The point is just
    // below the label's last pixel row: a label 15 high has rows 0 to 14, and the point is at 15.
    return label->mapTo(in, QPoint(0, label->height()));
}

}  // namespace view
