#include "view/trace_view.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPalette>

#include "model/workspace.h"
#include "ui/form_design.h"
#include "ui/window_look.h"
#include "view/core/event_order.h"
#include "view/core/markers.h"
#include "platform/strings.h"
#include "platform/widgets/picture_box.h"

namespace view {

using platform::PictureBox;

// The steps the view's routines ask for, answered with the view's signals.
class TraceView::Requests : public ViewRequests {
public:
    explicit Requests(TraceView& v) : v_(v) {}
    void DrawFiberEndMarkers() override { emit v_.DrawFiberEndMarkers(); }
    void FullWaveRefresh() override { emit v_.FullWaveRefresh(); }
    void DiffWaveRefresh() override { emit v_.DiffWaveRefresh(); }
    void SetPriorNextState() override { emit v_.PriorNextStateChanged(); }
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
        for (std::size_t i = 0; i < v_.MarkerLine.size(); ++i)
            if (!v_.View.MarkerLineVisible[i]) v_.MarkerLine[i]->hide();
        v_.RepaintWave();
    }
    void FullWaveDispReg() override { emit v_.FullWaveDispReg(); }
    void OverlayRefresh(std::int16_t target) override { v_.RefreshWave(target); }

private:
    TraceView& v_;
};

TraceView::TraceView(const TraceViewBindings& bindings, QWidget* area, QObject* parent)
    : QObject(parent), b_(bindings), requests_(std::make_unique<Requests>(*this)) {
    BuildWaveArea(area);
    ScaleShift = std::make_unique<ScaleShiftPanel>(area);
    Grids = std::make_unique<EventGridsPanel>(area);

    // The bars and the strip show the overlay's pictures.
    HBar->SetSource(&Overlay.HBarPic.Image);
    VBarA->SetSource(&Overlay.VBarPic.Image);
    PosMarker->SetSource(&Overlay.PosMarkerPic.Image);

    View.Steps = requests_.get();
}

TraceView::~TraceView() = default;

void TraceView::BuildWaveArea(QWidget* area) {
    using ui::design::ArrayName;
    using ui::design::Label;
    using ui::design::Make;
    auto N = [](const char* name) { return QString::fromLatin1(name); };

    HBar = Make<PictureBox>(area, N("HBar"), 300, 1350, 7515, 135);
    HBar->SetBackColor(0xFFFFFF);
    HBarMove = Make<PictureBox>(HBar, N("HBarMove"), 0, 0, 7515, 135);
    HBarMove->SetBackColor(0xFF0000);
    HBarMove->setCursor(Qt::SizeHorCursor);

    VBarA = Make<PictureBox>(area, N("VBarA"), 60, 1500, 180, 3015);
    VBarA->SetBackColor(0xFFFFFF);
    VBarMove = Make<PictureBox>(VBarA, N("VBarMove"), 0, 0, 180, 3015);
    VBarMove->SetBackColor(0xFF0000);
    VBarMove->setCursor(Qt::SizeVerCursor);

    // The waveform picture: 501 x 201 pixels at the Small size.
    Wave = Make<PictureBox>(area, N("Wave"), 300, 1500, 7515, 3015);
    Wave->SetBackColor(0xC0C0C0);
    Wave->SetSource(&View.Wave.Image);
    for (std::size_t i = 0; i < MarkerLine.size(); ++i)
        MarkerLine[i] = ui::design::VLine(Wave, ArrayName("MarkerLine", static_cast<int>(i)), Wave->height());
    ZeroLine = ui::design::VLine(Wave, N("ZeroLine"), Wave->height());
    HoriOffLabel = Label(Wave, N("HoriOffLabel"), 7515 - 960, 15, 900, 210, N("R-MEAS"), Qt::AlignRight);
    HoriOffLabel->hide();

    PosMarker = Make<PictureBox>(area, N("PosMarker"), 300, 4515, 7515, 225);
    PosMarker->SetBackColor(0xFFFFFF);

    NoWaveLabel = Label(area, N("NoWaveLabel"), 2857, 2850, 2400, 300, N("No Wave Data"), Qt::AlignHCenter);
    NoWaveLabel->setFont(ui::design::MarkFont());
    NoWaveLabel->hide();

    // The poor-launch warning over the top right corner of the waveform.
    LooseContactPic = Make<PictureBox>(area, N("LooseContactPic"), 7335, 1515, 450, 450);
    LooseContactPic->SetBackColor(0xC0C0C0);
    LooseContactPic->SetOwnImageAtScreenPixels(true);
    {
        QImage& img = LooseContactPic->OwnImage();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(QPointF(0, 0), img.deviceIndependentSize()).adjusted(2, 2, -2, -2);
        p.setBrush(QColor(0xFF, 0xD0, 0x00));
        p.setPen(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        QFont f = ui::design::MarkFont();
        f.setPixelSize(static_cast<int>(r.height() * 0.6));
        p.setFont(f);
        p.drawText(r.adjusted(0, r.height() * 0.25, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
    }
    LooseContactPic->hide();

    NowPosLabel = Label(area, N("NowPosLabel"), 7950, 4065, 3360, 225, N("Current Position"));
    NowPos = Label(area, N("NowPos"), 7950, 4290, 3360, 225, {}, Qt::AlignRight);
}

OverlayEnv TraceView::DrawingEnv() {
    OverlayEnv env{b_.Ws, View, Overlay, {}, requests_.get()};
    OverlayControls& c = env.Controls;
    c.Wave = Wave;
    std::copy(MarkerLine.begin(), MarkerLine.end(), c.MarkerLine.begin());
    c.ZeroLine = ZeroLine;
    c.HoriOffLabel = HoriOffLabel;
    c.HBar = HBar;
    c.HBarMove = HBarMove;
    c.VBarA = VBarA;
    c.VBarMove = VBarMove;
    c.PosMarker = PosMarker;
    env.CursorMode = b_.CursorMode;
    env.SizeFactorX = b_.Look.SizeFactorX;
    env.FormForeColor = b_.Window.palette().color(QPalette::WindowText);
    env.MouseBusy = mouseBusy_;
    env.DiffWave = &b_.DiffWave;
    return env;
}

EventTableEnv TraceView::GridEnv(const FiberListControls& list) {
    EventTableEnv env{b_.Ws, View.Events, b_.Ini, DefaultMixTableLibrary()};
    env.SizeFactorX = b_.Look.SizeFactorX;
    env.EventTbl = Grids->EventTbl;
    env.EventZoom = Grids->EventZoom;
    env.ZoomResult = Grids->ZoomResult;
    env.FiberList = list;
    env.MsgParent = &b_.Window;
    env.Requests = requests_.get();
    return env;
}

void TraceView::RefreshWave(std::int16_t target) {
    OverlayEnv env = DrawingEnv();
    view::RefreshWave(env, target);
}

void TraceView::DrawZeroLine() {
    OverlayEnv env = DrawingEnv();
    view::DrawZeroLine(env);
}

void TraceView::DrawHBar(int flag) {
    OverlayEnv env = DrawingEnv();
    view::DrawHBar(env, flag);
}

void TraceView::DrawVBar(int flag) {
    OverlayEnv env = DrawingEnv();
    view::DrawVBar(env, flag);
}

void TraceView::DrawMarkerLines() {
    OverlayEnv env = DrawingEnv();
    view::DrawMarkerLines(env);
}

void TraceView::DispScale() {
    model::Workspace& ws = b_.Ws;
    ScaleShift->DispHScale(ws);
    ScaleShift->DispHShift(ws);
    DrawHBar(0);
    ScaleShift->DispVScale(ws);
    ScaleShift->DispVShift(ws);
    DrawVBar(0);
    ScaleShift->DispFiberEnd(ws);
}

void TraceView::SetScaleButtonState() {
    if (ScaleShift->SetScaleButtonState(b_.Ws, View.Scales, b_.ScaleMenu)) emit ButtonTabStopChanged();
}

std::int16_t TraceView::PosToWavePoint(std::int32_t position, std::int32_t& x, std::int32_t& y) {
    const OverlayEnv env = DrawingEnv();
    return view::PosToWavePoint(b_.Ws, View.Scales.ScaleState, OverlayGeometry(env), position, x, y);
}

ViewMapping TraceView::Mapping() const {
    const ScaleStateBlock& s = View.Scales.ScaleState;
    return ViewMapping(s.DispLeft, s.DotDist, Wave->width(), Wave->height());
}

void TraceView::PushWaveScale() {
    OverlayEnv env = DrawingEnv();
    view::PushWaveScale(env);
}

void TraceView::PopWaveScale() {
    OverlayEnv env = DrawingEnv();
    view::PopWaveScale(env);
}

void TraceView::SetWaveSize(QSize size) {
    Wave->resize(size);
    View.SetWaveSize(size, Wave->devicePixelRatioF());
    Wave->SetSource(&View.Wave.Image);
    for (QFrame* line : MarkerLine) line->resize(1, size.height());
    ZeroLine->resize(1, size.height());
    HoriOffLabel->move(size.width() - HoriOffLabel->width() - 4, HoriOffLabel->y());
}

void TraceView::RepaintWave() { Wave->update(); }

void TraceView::SetCaptions(int langOffset) {
    using ui::design::SetText;
    SetText(HoriOffLabel, platform::LoadResString(langOffset + 4427));
    SetText(NoWaveLabel, platform::LoadResString(langOffset + 4428));
    SetText(NowPosLabel, platform::LoadResString(langOffset + 4325));
    ScaleShift->SetCaptions(langOffset);
}

void TraceView::NormalizeMarker() { view::NormalizeMarker(b_.Ws, View.Scales.ScaleState); }

void TraceView::SetMarkerFromEvent() { view::SetMarkerFromEvent(b_.Ws, Overlay.Markers); }

void TraceView::SetMarkerAroundEvent() { view::SetMarkerAroundEvent(b_.Ws, View.Scales.ScaleState, Overlay.Markers); }

void TraceView::SetDefaultMarker() { view::SetDefaultMarker(b_.Ws, View.Scales.ScaleState, Overlay.Markers); }

bool TraceView::MoveMarker(double position) {
    return view::MoveMarker(b_.Ws, View.Scales.ScaleState, Overlay.Markers, position, &View.Facts);
}

void TraceView::ResetMarkerOffset() { view::ResetMarkerOffset(Overlay.Markers); }

void TraceView::ResetMarkerSplice() { view::ResetMarkerSplice(b_.Ws, View.Scales.ScaleState, Overlay.Markers); }

void TraceView::ResetMarkerLoss() { view::ResetMarkerLoss(b_.Ws, View.Scales.ScaleState, Overlay.Markers); }

void TraceView::CheckMarkerRange() { view::CheckMarkerRange(b_.Ws, View.Events); }

void TraceView::MakeEventList() { view::MakeEventList(b_.Ws, View.Events, b_.EventSortFlag, DefaultMixTableLibrary()); }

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

void TraceView::DispZoomResult() {
    EventTableEnv env = GridEnv();
    view::DispZoomResult(env);
}

}  // namespace view
