/*
 * Shows the whole trace in a floating window, drawn into the overview picture of the trace
 * display, with a region rectangle, a drag handle and a cursor line as child widgets on top. The
 * FullWaveRedraw flag has two meanings: at 1 it asks FullWaveRefresh for a full drawing, and it
 * makes Form_Resize return at once. Loading and resizing raise it, size the picture and call
 * FullWaveRefresh, which draws, places the cursor line and lowers the flag. A pan starts in
 * Wave_MouseDown, which keeps the grab point in user units, moves the handle in pixels, and ends
 * in Wave_DragDrop, which changes the main view through MoveView.
 */
#include "dialogs/full_wave.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QPainter>
#include <QPointer>

#include "dialogs/analysis_window_context.h"
#include "dialogs/core/full_wave_rules.h"
#include "dialogs/float_placement.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/floating_window_host.h"
#include "mainwindow/core/trace_display.h"
#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/conversions.h"
#include "platform/strings.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"
#include "view/core/view_scale.h"
#include "view/wave_roles.h"

namespace dialogs {

namespace {

// A rectangle outline over the picture that lets the mouse through to it:
// the region rectangle (solid) and the drag handle (dotted while dragged).
class Outline : public QWidget {
public:
    Outline(QWidget* parent, QColor colour, Qt::PenStyle style) : QWidget(parent), colour_(colour), style_(style) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void SetStyle(Qt::PenStyle style) {
        style_ = style;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // With no pen the widget stays visible to Qt but paints nothing, which is how the handle
        // rests between drags.
        if (style_ == Qt::NoPen) return;
        QPainter p(this);
        p.setPen(QPen(colour_, 1, style_));
        // A one-pixel outline reaches one pixel beyond the given width and height. In a widget 100
        // wide the rectangle is made 99 wide, so that its right edge falls on column 99 and is not
        // clipped.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor colour_;
    Qt::PenStyle style_;
};

}  // namespace

FullWave::FullWave(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look, QWidget* parent)
    : FloatingWindow(ws, ctx, look, parent, Qt::Tool, "FullWave", ui::kFullWave) {
    resize(kDesignedWidth, kDesignedHeight);

    Wave = new platform::PictureBox(this);
    Wave->setObjectName(QStringLiteral("Wave"));
    Wave->setGeometry(0, 0, kDesignedWidth, kDesignedHeight);
    Wave->SetBackColor(0xC0C0C0);
    // The box gets the address of the image itself, the one SizeWave resizes and FullWaveDraw
    // paints, so new content needs no second SetSource, just Wave->update().
    Wave->SetSource(&ctx_.Trace.OverviewPicture().Image);

    DispReg = new Outline(Wave, platform::ColorFromBgr(0x0000FFFF), Qt::SolidLine);
    DispReg->setObjectName(QStringLiteral("DispReg"));
    DispReg->hide();
    auto* handle = new Outline(Wave, Qt::black, Qt::NoPen);
    handle->setObjectName(QStringLiteral("ViewWindow"));
    // Wave_DragDrop accepts a source by this tag and ignores a widget without it.
    handle->setProperty("Tag", QStringLiteral("View"));
    ViewWindow = handle;
    SelLine = new QFrame(Wave);
    SelLine->setObjectName(QStringLiteral("SelLine"));
    SelLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    SelLine->setAutoFillBackground(true);
    SelLine->hide();

    connect(Wave, &platform::PictureBox::MouseDown, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos) {
        // The grab point is worked out from the handle's geometry, so this has to run before the
        // first move shifts the handle.
        Wave_MouseDown(ToUser(pos));
        dragging_ = true;
        dragFrom_ = pos;
        handleHome_ = ViewWindow->geometry();
        static_cast<Outline*>(ViewWindow)->SetStyle(Qt::DotLine);
    });
    connect(Wave, &platform::PictureBox::MouseMove, this, [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint pos) {
        // The offset is taken from the press, not from the last move, so rounding cannot add up. A
        // press at (50, 60) with the mouse now at (70, 55) puts the handle 20 right of and 5 above
        // its home.
        if (dragging_) ViewWindow->move(handleHome_.topLeft() + (pos - dragFrom_));
    });
    connect(Wave, &platform::PictureBox::MouseUp, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos) {
        if (!dragging_) return;
        // Cleared before the drop, because FullWaveDispReg leaves the handle alone while a drag is
        // on. The handle then goes home first, so a release outside the picture, or a drop that
        // changes nothing, leaves it where it started.
        dragging_ = false;
        ViewWindow->setGeometry(handleHome_);
        static_cast<Outline*>(ViewWindow)->SetStyle(Qt::NoPen);
        if (Wave->rect().contains(pos)) Wave_DragDrop(ViewWindow, ToUser(pos));
    });
}

void FullWave::Form_Load() {
    const int LangOffset = ws_.LangOffset;
    setWindowTitle(platform::LoadResString(LangOffset + 3601));
    look_.SetFormSize(*this, true);

    const model::SettingsBlock& ini = ctx_.Ini;
    const MainWindowPlace m = PlaceOfMainWindow(ctx_.Host.DialogParent());
    // size() is read after SetFormSize, so the placement rule gets the window's size in the
    // current size mode, not the designed one.
    const QRect place = FullWavePlacement(ini.FullWaveLeft, ini.FullWaveTop, ini.FullWaveWidth, ini.FullWaveHeight,
                                          size(), m.Frame, m.PrimaryScreen, m.Screens, m.MenuBar, m.FrameExtra);
    move(place.topLeft());
    // The same 1 is the request that makes FullWaveRefresh below do the full drawing instead of
    // just the cursor line.
    ctx_.Flags.FullWaveRedraw = 1;  // the resize events of the stored size do nothing
    resize(place.size());

    // Called directly because the flag keeps Form_Resize from doing it.
    SizeWave();
    // Has to be set before FullWaveRefresh, which finds the window through ShownWindow and gets
    // nullptr while the flag is 0.
    Entry().ShownFlag = 1;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::ColorFromBgr(ws_.Colors.PicColor[0]));
    setPalette(pal);

    show();
    FullWaveRefresh(ctx_);
    ui::WindowTopMost(this);
}

void FullWave::SizeWave() {
    Wave->setGeometry(rect());
    view::Picture& p = ctx_.Trace.OverviewPicture();
    // An empty client area still gives a picture of 1 by 1, so there is an image to clear even
    // when Drawable() is false.
    p.Resize(Wave->size().expandedTo(QSize(1, 1)), Wave->devicePixelRatioF());
    p.UserScale = QSizeF(kFullWaveScaleWidth, kFullWaveScaleHeight);
    SelLine->resize(1, Wave->height());
}

// Passed to StoreNormalPlacement on closing: while it is on, the resize and state change events of
// the return to normal state reach Form_Resize and end there. Switching it off sets the flag to 0
// whatever it was before.
void FullWave::HoldSizing(bool on) { ctx_.Flags.FullWaveRedraw = on ? 1 : 0; }

bool FullWave::Drawable() const { return !isMinimized() && Wave->width() > 0 && Wave->height() > 0; }

void FullWave::Form_Resize() {
    const QWidget* main = ctx_.Host.DialogParent();
    if (isMinimized() || (main && main->isMinimized()) || ctx_.Flags.FullWaveRedraw == 1) return;
    // Without this FullWaveRefresh would move the cursor line and leave the newly sized picture
    // undrawn.
    ctx_.Flags.FullWaveRedraw = 1;
    SizeWave();
    FullWaveRefresh(ctx_);
}

// Left and Top are the frame's, as move() places it; Width and Height the
// client area's, as resize() sets it.
void FullWave::closeEvent(QCloseEvent* e) {
    model::SettingsBlock& ini = ctx_.Ini;
    StoreNormalPlacement(*this, ini.FullWaveLeft, ini.FullWaveTop, ini.FullWaveWidth, ini.FullWaveHeight);
    LeaveEntry();
    e->accept();
}

void FullWave::FullWaveDraw() {
    view::Picture& p = ctx_.Trace.OverviewPicture();
    p.Cls();
    Wave->update();
    if (!Drawable()) return;

    platform::WaitCursor wait;
    SelLine->hide();
    const QColor grid = platform::ColorFromBgr(ws_.Colors.GridColor);
    // The grid is placed in the image's own pixels rather than the widget's, since the image was
    // sized with the device pixel ratio.
    const QSize px = p.Image.size();
    for (const QPoint& dot : FullWaveGridDots()) {
        const QPointF at = FullWaveToPixels(dot, px);
        const int x = static_cast<int>(at.x()), y = static_cast<int>(at.y());
        // setPixelColor needs a position inside the image, so dots that fall on or past the right
        // or bottom edge are left out. In an image 340 wide the last usable x is 339.
        if (x >= 0 && y >= 0 && x < px.width() && y < px.height()) p.Image.setPixelColor(x, y, grid);
    }
    // The pending events may close the window, and WA_DeleteOnClose then deletes this object.
    // After processEvents no member may be touched until the pointer has been checked.
    QPointer<FullWave> self(this);
    QCoreApplication::processEvents();
    if (!self) return;
    // With no trace loaded the picture keeps its grid and the region rectangle is still placed.
    if (ws_.SelState.WaveCount > 0) ctx_.Trace.DrawOverview();
    // Set again after DrawOverview, so that the picture is left in this window's user scale
    // whatever scale the trace was drawn in.
    p.UserScale = QSizeF(kFullWaveScaleWidth, kFullWaveScaleHeight);
    FullWaveDispReg();
    Wave->update();
}

void FullWave::FullWaveCursor() {
    const view::TraceGeometry& v = ctx_.Trace.Geometry();
    if (!FullWaveCursorShown(ws_.CurMeasState().Mode, v.EventRange())) {
        SelLine->hide();
        return;
    }
    QPalette pal = SelLine->palette();
    // The colour is read at each placing, so a changed marker colour shows at the next refresh.
    pal.setColor(QPalette::Window, platform::ColorFromBgr(ws_.Colors.MarkerLineColor[0]));
    SelLine->setPalette(pal);
    // The position goes through two steps: from the main window's cursor to whole user units, then
    // from user units to a pixel of the box.
    const int x = FullWaveCursorX(ctx_.Floating.CursorPosition(), v.ScaleState().DistScaleTbl[0], Wave->width());
    const QPointF at = FullWaveToPixels(QPointF(x, 0), Wave->size());
    SelLine->setGeometry(static_cast<int>(at.x()), 0, 1, Wave->height());
    SelLine->show();
}

void FullWave::FullWaveDispReg() {
    if (!Drawable()) return;
    const view::ScaleStateBlock& s = ctx_.Trace.Geometry().ScaleState();
    const QRectF user = DispRegRect({s.DispLeft, s.DistWidth, s.DispTop, s.LevelHeight, s.DistScaleTbl[0]});
    const QRect reg = DispRegPixels(user, Wave->size());
    DispReg->setGeometry(reg);
    // During a drag the handle follows the mouse, so a redraw of the main view moves just the
    // rectangle.
    if (!dragging_) ViewWindow->setGeometry(ViewWindowPixels(reg, look_.SizeFactorX, look_.SizeFactorY));
    DispReg->show();
}

QPointF FullWave::ToUser(QPoint pixel) const { return FullWaveFromPixels(pixel, Wave->size()); }

void FullWave::Wave_MouseDown(QPointF user) {
    const QRect h = ViewWindow->geometry();
    const QPointF topLeft = FullWaveFromPixels(h.topLeft(), Wave->size());
    // Width and height are converted as if they were a point, which holds as long as the
    // conversion maps (0, 0) to (0, 0).
    const QPointF size = FullWaveFromPixels(QPointF(h.width(), h.height()), Wave->size());
    const QPointF grab = FullWaveGrabPoint(user, QRectF(topLeft.x(), topLeft.y(), size.x(), size.y()));
    DragX = static_cast<float>(grab.x());
    DragY = static_cast<float>(grab.y());
}

void FullWave::Wave_DragDrop(QWidget* source, QPointF user) {
    if (!source || source->property("Tag").toString() != QStringLiteral("View")) return;
    const view::ScaleStateBlock& s = ctx_.Trace.Geometry().ScaleState();
    model::TraceRecord& cur = ws_.CurWaveRec();
    FullWaveDropView in;
    in.ViewStart = cur.ViewStart;
    in.VOffset = cur.VOffset;
    in.StartPos = cur.StartPos;
    in.DistScaleTbl0 = s.DistScaleTbl[0];
    in.SnapDist = s.SnapDist;
    in.LevelSnap = s.LevelSnap;
    in.MinDistStart = s.MinDistStart;
    in.MaxDistStart = s.MaxDistStart;
    in.MinLevelOffset = s.MinLevelOffset;
    in.MaxLevelOffset = s.MaxLevelOffset;
    const FullWaveDropResult r = FullWaveDrop(QPointF(DragX, DragY), user, in);
    // A drop that moves neither axis ends here, without a MoveView.
    if (!r.HChanged && !r.VChanged) return;
    ctx_.Trace.MoveView([&](view::ViewScales& scales) {
        if (r.VChanged) {
            // SetVRange is given just the workspace and the scales, so the new offset has to be
            // stored before it runs; ViewStart and SetHRange below go the same way. The axes are
            // handled apart, so a purely horizontal drop leaves the vertical offset as it was.
            view::StoreVShift(ws_, r.VOffset);
            view::SetVRange(ws_, scales);
        }
        if (r.HChanged) {
            cur.ViewStart = r.ViewStart;
            view::SetHRange(ws_, scales);
        }
        return true;
    });
}

void FullWaveRefresh(const AnalysisWindowContext& ctx) {
    // The drawing processes pending events, which may close the window.
    const QPointer<FullWave> w = ShownWindow<FullWave>(ctx.FloatWins, ui::kFullWave);
    if (w) {
        if (ctx.Flags.FullWaveRedraw == 1) w->FullWaveDraw();
        if (w) w->FullWaveCursor();
    }
    // Lowered last: a resize delivered while the drawing processes events still finds the flag at
    // 1 and does not start a second drawing inside the first.
    ctx.Flags.FullWaveRedraw = 0;
}

void FullWaveDispReg(const AnalysisWindowContext& ctx) {
    if (FullWave* w = ShownWindow<FullWave>(ctx.FloatWins, ui::kFullWave)) w->FullWaveDispReg();
}

}  // namespace dialogs
