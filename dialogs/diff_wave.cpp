/*
 * Runs the difference waveform window: it builds and lays out the controls, places the window from
 * the stored settings and redraws when its size, zoom or data change. Each redraw goes through
 * DiffWaveDraw, which works out the cursor and range, has the trace view draw into a picture
 * shared with it, and then updates the cursor line, buttons and labels. The DiffWaveRedraw flag is
 * shared with the main window: 1 asks for a redraw and -1 holds off resize handling. Form_Load
 * must run after construction, because it sets the design and layout values that Form_Resize works
 * from.
 */
#include "dialogs/diff_wave.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "dialogs/analysis_window_context.h"
#include "dialogs/float_placement.h"
#include "mainwindow/core/dialog_host.h"
#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/conversions.h"
#include "platform/strings.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"
#include "view/wave_roles.h"

namespace dialogs {

namespace {

DiffWave* OpenWindow(const AnalysisWindowContext& ctx) {
    const ui::FloatingWindowEntry& e = ctx.FloatWins[ui::kDiffWave];
    // closeEvent clears this flag, so a window that has been closed is not found even if its entry
    // still points to an object.
    if (ctx.Flags.DiffWaveOpen != 1) return nullptr;
    return qobject_cast<DiffWave*>(e.Window.data());
}

}  // namespace

DiffWave::DiffWave(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look, QWidget* parent)
    : FloatingWindow(ws, ctx, look, parent, Qt::Tool, "DiffWave", ui::kDiffWave) {
    resize(kDiffWaveDesignedClient);
    const DiffWaveGeometry g = DiffWaveDesign();

    Wave = new platform::PictureBox(this);
    Wave->setObjectName(QStringLiteral("Wave"));
    Wave->setEnabled(false);  // takes no mouse input
    // The box shows the trace view's own picture. DrawDifference changes that image, and
    // Wave->update() then brings it to the screen.
    Wave->SetSource(&ctx_.Trace.DifferencePicture().Image);
    // A child of Wave, so its x is counted in the picture's pixels and needs no offset from the
    // window.
    SelLine = new QFrame(Wave);
    SelLine->setObjectName(QStringLiteral("SelLine"));
    // Makes the frame paint itself in its palette's Window colour, which DiffWaveDraw sets to the
    // marker line colour.
    SelLine->setAutoFillBackground(true);
    SelLine->hide();
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("DataLabel(%1)").arg(i));
        l->setAlignment(i < 3 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        DataLabel[static_cast<std::size_t>(i)] = l;
    }
    CmdIn = new QPushButton(this);
    CmdIn->setObjectName(QStringLiteral("CmdIn"));
    CmdOut = new QPushButton(this);
    CmdOut->setObjectName(QStringLiteral("CmdOut"));
    Apply(g);
    connect(CmdIn, &QPushButton::clicked, this, [this] { DiffWaveVIn(); });
    connect(CmdOut, &QPushButton::clicked, this, [this] { DiffWaveVOut(); });
}

void DiffWave::Apply(const DiffWaveGeometry& g) {
    Wave->setGeometry(g.Wave);
    for (std::size_t i = 0; i < DataLabel.size(); ++i) DataLabel[i]->setGeometry(g.DataLabel[i]);
    CmdIn->setGeometry(g.CmdIn);
    CmdOut->setGeometry(g.CmdOut);
    view::Picture& p = ctx_.Trace.DifferencePicture();
    // At least one pixel each way, so that a window squeezed to nothing does not ask for an empty
    // image.
    const QSize size = g.Wave.size().expandedTo(QSize(1, 1));
    p.Resize(size, Wave->devicePixelRatioF());
    p.UserScale = QSizeF();
    SelLine->resize(1, g.Wave.height());
}

// The order matters: scale the controls, read back their geometry, place the window, derive the
// layout values, and only then apply the stored size and draw.
void DiffWave::Form_Load() {
    const int LangOffset = ws_.LangOffset;
    setWindowTitle(platform::LoadResString(LangOffset + 2801));
    CmdIn->setText(platform::LoadResString(LangOffset + 2802));
    CmdOut->setText(platform::LoadResString(LangOffset + 2803));
    // The design at the window size, as the other windows scale theirs.
    look_.SetFormSize(*this, false);
    // Read after SetFormSize has scaled the controls. Every later layout starts from these
    // rectangles, so rounding does not build up from one resize to the next.
    Design = {Wave->geometry(),
              {DataLabel[0]->geometry(), DataLabel[1]->geometry(), DataLabel[2]->geometry(), DataLabel[3]->geometry(),
               DataLabel[4]->geometry()},
              CmdIn->geometry(),
              CmdOut->geometry()};
    const QSize designed = size();
    DiffWaveSetFont();

    const model::SettingsBlock& ini = ctx_.Ini;
    const MainWindowPlace m = PlaceOfMainWindow(ctx_.Host.DialogParent());
    const QRect place = DiffWavePlacement(ini.DiffWaveLeft, ini.DiffWaveTop, ini.DiffWaveWidth, ini.DiffWaveHeight,
                                          designed, m.Frame, m.PrimaryScreen, m.Screens, m.MenuBar, m.FrameExtra);
    move(place.topLeft());
    ctx_.Flags.DiffWaveOpen = 1;
    Entry().ShownFlag = 1;

    // The box and the picture get the same colour, so areas the picture does not cover look no
    // different.
    const std::uint32_t back = ws_.Colors.PicColor[0];
    Wave->SetBackColor(back);
    ctx_.Trace.DifferencePicture().BackColor = platform::ColorFromBgr(back);
    DiffLayout = DiffLayoutOf(designed, Design);
    DiffWaveScaleInit();

    // The resize events of the stored size do nothing.
    ctx_.Flags.DiffWaveRedraw = -1;
    resize(place.size());
    show();
    ctx_.Flags.DiffWaveRedraw = 0;
    // The events of resize() and show() were held off, so the layout and the first drawing are
    // done here, after the flag is back at 0. With -1 still set this call would return at once.
    Form_Resize();
    ui::WindowTopMost(this);
}

void DiffWave::DiffWaveSetFont() {
    QFont f = look_.DlgFont;
    f.setPointSizeF(ui::FontSizeForWindowSize(look_.WindowSize));
    // findChildren searches all levels, so SelLine inside Wave is included; the window's own font
    // is left as it is.
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(f);
}

void DiffWave::Form_Resize() {
    const QWidget* main = ctx_.Host.DialogParent();
    if (isMinimized() || (main && main->isMinimized()) || ctx_.Flags.DiffWaveRedraw == -1) return;
    // Pending events may close the window.
    QPointer<DiffWave> self(this);
    QCoreApplication::processEvents();
    // The guard becomes null when the window is deleted while events run; touching a member after
    // that would use freed memory. The second processEvents() needs the same test.
    if (!self) return;
    Apply(DiffWaveLayout(size(), DiffLayout, Design));
    QCoreApplication::processEvents();
    if (!self) return;
    DiffWaveDraw();
}

// Left and Top are the frame's, as move() places it; Width and Height the
// client area's, as resize() sets it.
void DiffWave::closeEvent(QCloseEvent* e) {
    model::SettingsBlock& ini = ctx_.Ini;
    StoreNormalPlacement(*this, ini.DiffWaveLeft, ini.DiffWaveTop, ini.DiffWaveWidth, ini.DiffWaveHeight);
    // Clears the flag only while the entry still names this window, so a late close cannot mark
    // another window in that entry as closed.
    if (Entry().Window == this) ctx_.Flags.DiffWaveOpen = 0;
    LeaveEntry();
    e->accept();
}

// Releasing the hold sets 0, whatever the flag was before it.
void DiffWave::HoldSizing(bool on) { ctx_.Flags.DiffWaveRedraw = on ? -1 : 0; }

bool DiffWave::HasPair() const {
    const model::SelStateBlock& sel = ws_.SelState;
    return model::IsDisplaySlot(sel.DiffWaveNo1) && model::IsDisplaySlot(sel.DiffWaveNo2);
}

// The cursor comes first, since the drawing uses the centre level as it stands after
// DiffWaveCursor. The buttons and labels come last because they show the resulting Scale and
// Cursor.
void DiffWave::DiffWaveDraw() {
    view::Picture& p = ctx_.Trace.DifferencePicture();
    p.Cls();
    platform::WaitCursor wait;

    if (HasPair()) {
        model::TraceSlot& d = ws_.Diff();
        DiffWaveCursor(ws_.CurWaveRec(), ws_.CurMeasState().Mode, d.Rec, d.Data32.data(), Cursor, Scale);
        // The first argument is the level at the top of the picture: with RangeHigh 1000 and
        // CenterLevel 250 it is 1250.
        ctx_.Trace.DrawDifference(Scale.RangeHigh + Scale.CenterLevel, 2 * Scale.RangeLow);
    } else {
        // Without this reset the line and labels would still show the cursor of the last pair.
        Cursor.NoCursor = 1;
        Cursor.State = DiffCursorNoValue;
    }

    if (Cursor.State == DiffCursorInView && Cursor.NoCursor == 0) {
        const model::TraceRecord& cur = ws_.CurWaveRec();
        QPalette pal = SelLine->palette();
        pal.setColor(QPalette::Window, platform::ColorFromBgr(ws_.Colors.MarkerLineColor[0]));
        SelLine->setPalette(pal);
        const int x = DiffCursorX(Cursor.Pos, cur.ViewStart, cur.HScale, Wave->width());
        SelLine->setGeometry(x, 0, 1, Wave->height());
        SelLine->show();
    } else {
        SelLine->hide();
    }
    Wave->update();
    DiffWaveZoomButtons();
    DiffWaveDispVal();
}

// The offset is the second trace's less the first's: 500 and 2000 give 1500. HasPair() is tested
// before the slot numbers are used as indexes, since a negative one would turn into a huge
// std::size_t.
void DiffWave::DiffWaveDispVal() {
    const model::SelStateBlock& sel = ws_.SelState;
    std::int32_t offset = 0;
    double distance = 0.0;
    if (HasPair()) {
        offset = ws_.MeasState[static_cast<std::size_t>(sel.DiffWaveNo2)].VOffset -
                 ws_.MeasState[static_cast<std::size_t>(sel.DiffWaveNo1)].VOffset;
        // The distance is measured on the first trace of the pair; it stays 0 when there is no
        // cursor.
        if (Cursor.NoCursor == 0) distance = model::PosToDistTrace(ws_, sel.DiffWaveNo1, 2, Cursor.Pos);
    }
    const int LangOffset = ws_.LangOffset;
    const std::array<QString, 5> t =
        DiffWaveLabels(Scale, Cursor, offset, distance, ws_.Units, platform::LoadResString(LangOffset + 2804),
                       platform::LoadResString(LangOffset + 2805));
    for (std::size_t i = 0; i < t.size(); ++i) DataLabel[i]->setText(t[i]);
}

void DiffWave::DiffWaveZoomButtons() {
    // The namespace must be written out: inside the class the plain name finds the member
    // function, which hides the free one. The same holds for the three calls below.
    const DiffZoomEnabled e = dialogs::DiffWaveZoomButtons(Scale.ZoomStep);
    CmdIn->setEnabled(e.In);
    CmdOut->setEnabled(e.Out);
}

void DiffWave::DiffWaveVIn() {
    // The rule returns false when there is nothing to redraw, so the picture is then left alone.
    if (dialogs::DiffWaveVIn(Scale)) DiffWaveDraw();
}

void DiffWave::DiffWaveVOut() {
    if (dialogs::DiffWaveVOut(Scale)) DiffWaveDraw();
}

void DiffWave::DiffWaveScaleInit() { dialogs::DiffWaveScaleInit(Scale); }

void DiffWaveRefresh(const AnalysisWindowContext& ctx) {
    if (DiffWave* w = OpenWindow(ctx)) {
        // The flag must be exactly 1: at 0 nothing was asked for, and at -1 the window is changing
        // its own size or state.
        if (!w->isMinimized() && ctx.Flags.DiffWaveRedraw == 1) w->DiffWaveDraw();
        return;
    }
    ctx.Flags.DiffWaveRedraw = 0;
}

}  // namespace dialogs
