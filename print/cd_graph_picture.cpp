/*
 * Composes the dispersion graph in the shared copy picture and hands it on. ClipCDGraph calls
 * ComposeCDGraph, which sizes the picture, points the dispersion drawing at it, has the source
 * draw, then adds the cursor line and last the captions; the result goes to a file, to the
 * clipboard or stays for the caller. The steps share the picture's image, and the captions replace
 * it by a larger, shifted one, so the cursor line must be drawn before them.
 */
#include "print/cd_graph_picture.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <memory>

#include "dispersion/core/dispersion_state.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/window_picture.h"
#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/widgets/colors.h"
#include "print/core/picture_rules.h"
#include "print/window_pictures.h"
#include "ui/vertical_font.h"
#include "view/wave_roles.h"

namespace print {

namespace {

// One more than the largest x CDCursorX gives, so a cursor at the end of the axis stays inside the
// picture: at width 361, 450 * 361 / 451 is 360.2, which lands on column 360, the last one.
constexpr double kCurveUnits = 451.0;  // the curve scale across the picture

// Points the dispersion drawing at the canvas and back at the screen graph
// when the picture is done, also when a step fails on the way.
class CDTargetGuard {
public:
    CDTargetGuard(dispersion::DispersionState* state, QImage* canvas) : state_(state) {
        if (!state_) return;
        saved_ = state_->CDTargetPic;
        state_->CDTargetPic = canvas;
    }
    ~CDTargetGuard() {
        if (state_) state_->CDTargetPic = saved_;
    }
    CDTargetGuard(const CDTargetGuard&) = delete;
    CDTargetGuard& operator=(const CDTargetGuard&) = delete;

private:
    dispersion::DispersionState* state_;
    QImage* saved_ = nullptr;
};

// The window's texts around the dispersion graph, read before the graph
// copy is drawn (its drawing sets some of them): the six axis values, the
// four wavelengths, the wavelength title and, for kinds 2 to 4, the
// vertical caption.
struct CDGraphTexts {
    std::array<QString, 6> Values;
    std::array<QString, 4> Wavelengths;
    QString Title;
    QString Vertical;
};

CDGraphTexts ReadCDGraphTexts(mainwindow::WindowPicture& picture, int kind) {
    const std::unique_ptr<mainwindow::WindowCaptions> captions = picture.Captions();
    auto caption = [&](const char* name, int k) {
        return captions->Caption(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(k));
    };
    CDGraphTexts t;
    for (int k = 0; k <= 5; ++k) t.Values[static_cast<std::size_t>(k)] = caption("LblCDGraphVal", k);
    for (int k = 0; k <= 3; ++k) t.Wavelengths[static_cast<std::size_t>(k)] = caption("LblCDGraphWaveLength", k);
    t.Title = captions->Caption(QStringLiteral("LblCDWavelentghTitle"));
    // Kinds 2, 3 and 4 read OptCDResult(0), (1) and (2), followed by the unit; for other kinds the
    // vertical text stays empty.
    if (kind >= 2 && kind <= 4)
        t.Vertical = caption("OptCDResult", kind - 2) + captions->Caption(QStringLiteral("LblCDGraphUnit"));
    return t;
}

// The axis values and captions in a margin cw wide on the left and ch above,
// 2ch + 1 below.
void AddCaptions(PictureContext& ctx, const mainwindow::GraphControls& shot, const CDGraphTexts& texts,
                 view::Picture& p, const dispersion::DispersionState& state) {
    QFont font = ClipCanvas::Font(ctx.Look);
    const QString face = shot.CDGraphCaptionFont;
    if (!face.isEmpty()) font.setFamily(face);
    const int cw = shot.CDGraphTopValue.width();
    const int ch = shot.CDGraphUnit.height();
    const int w = p.Width(), h = p.Height();

    // Three rows of ch are added, one above the graph and two below for the wavelengths and the
    // title: with w 361, h 402, cw 40 and ch 12 the image is 401 x 439.
    QImage grown(w + cw, h + 3 * ch + 1, QImage::Format_RGB32);
    grown.fill(Qt::white);
    QPainter dc(&grown);
    // Drawn from the old picture, so the overlapping move is a plain copy.
    dc.drawImage(cw, ch, p.Image);
    dc.setRenderHint(QPainter::TextAntialiasing, false);
    dc.setFont(font);
    dc.setPen(Qt::black);
    const QFontMetrics fm = dc.fontMetrics();
    auto text = [&](double x, double y, const QString& s) { dc.drawText(QPointF(x, y + fm.ascent()), s); };
    auto width = [&](const QString& s) { return static_cast<double>(fm.horizontalAdvance(s)); };
    const double th = fm.height();

    for (int k = 0; k <= 5; ++k) {
        const QString& s = texts.Values[static_cast<std::size_t>(k)];
        // Right-aligned two pixels left of the graph and centred on its fifth of the height, value
        // 0 at the bottom edge and value 5 at the top. With h 400 and ch 12, k 2 is centred at 412
        // - 160 = 252.
        text(cw - 2 - width(s), h + ch - th / 2 - (k * h) / 5.0, s);
    }
    for (int k = 0; k <= 3; ++k) {
        const QString& s = texts.Wavelengths[static_cast<std::size_t>(k)];
        // The outer two are aligned with the graph's edges, the inner two centred on its thirds:
        // with w 300 and cw 40 the centres are 140 and 240.
        const double x = k == 0 ? cw : k == 3 ? w + cw - width(s) : cw + k * w / 3.0 - width(s) / 2;
        text(x, h + ch + 2, s);
    }
    const QString title = texts.Title + (state.CDUnitFlag == 1 ? QStringLiteral("[THz]") : QStringLiteral("[nm]"));
    text(w / 2.0 + cw - width(title) / 2, h + 2 * ch, title);

    const int kind = ctx.Ws.SelState.DispMode[1];
    if (kind >= 2 && kind <= 4) {
        const QString& vertical = texts.Vertical;
        ui::DrawVerticalText(dc, ui::CreateVerticalFont(dc), QPointF(0, h / 2.0 + ch + width(vertical) / 2), vertical);
    }
    dc.end();
    p.Image = grown;
}

}  // namespace

bool CDCursorX(int unit, double start, double step, double cursor, int& x) {
    const double span = 9.0 * step;
    // Written as a negation so that a NaN step is refused along with zero and negative ones. x
    // keeps its old value whenever the result is false.
    if (!(span > 0)) return false;
    double units = 0.0;
    if (unit == 0) {
        if (!(start <= cursor && cursor <= start + span)) return false;
        units = 450.0 * (cursor - start) / span;
    } else {
        // Here the axis falls from start: with start 700 and step 10 it ends at 610, and a cursor
        // at 655 gives 450 * 45 / 90 = 225.
        if (!(start - span <= cursor && cursor <= start)) return false;
        units = 450.0 * (start - cursor) / span;
    }
    x = static_cast<int>(model::RoundHalfEven(units));
    return true;
}

void ComposeCDGraph(PictureContext& ctx, ClipCanvas& canvas, CDGraphSource source, int flag) {
    const model::SettingsBlock& ini = ctx.Settings.IniData;
    const int index = flag == 0 && canvas.Tag != QLatin1String(kTagClip) ? 0 : 1;
    const bool colour = canvas.Tag != QLatin1String(kTagMonoPrint) && ini.GraphColor[index] != 0;

    view::Picture& p = ctx.Copy.CopyPicture();
    const mainwindow::GraphControls shot = ctx.Picture.Graph();
    // Flag 0 with index 1 means the tag is "Clip", so a canvas meant for the printer gets no
    // captions.
    const bool captions = flag == 2 || (flag == 0 && index == 1 && ini.CopyScaleLabel == -1);
    dispersion::DispersionState* views = source ? &source->GraphState() : nullptr;
    // Takes the address of the image member, which stays the same when new images are assigned to
    // it below.
    CDTargetGuard guard(views, &p.Image);
    QSize size(kCDPrintWidth, kCDPrintHeight);
    if (index == 1) size = shot.PicGraph.size();
    // A size of zero would give a null image, on which nothing can be painted.
    p.Image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    p.UserScale = QSizeF();
    p.BackColor = Qt::white;
    p.Cls();
    if (!views) return;
    CDGraphTexts texts;
    if (captions) texts = ReadCDGraphTexts(ctx.Picture, ctx.Ws.SelState.DispMode[1]);
    source->DrawGraphCopy(&p.Image);
    const dispersion::DispersionState& state = *views;

    int x = 0;
    if (ini.GraphMarker[index] == -1 &&
        CDCursorX(state.CDUnitFlag, state.CDScaleStart, state.CDScaleStep, state.CDMarkerWave, x)) {
        QPainter dc(&p.Image);
        QPen pen(colour ? platform::ColorFromBgr(ctx.Ws.Colors.EventMarkColor) : QColor(Qt::black), 1);
        pen.setCosmetic(true);
        dc.setPen(pen);
        const int px = static_cast<int>(x * p.Width() / kCurveUnits);
        dc.drawLine(px, 0, px, p.Height() - 1);
    }
    if (captions) AddCaptions(ctx, shot, texts, p, state);
}

void ClipCDGraph(PictureContext& ctx, ClipCanvas& canvas, CDGraphSource source, int flag) {
    const bool clipboard = flag == 0 && canvas.Tag == QLatin1String(kTagClip);
    ComposeCDGraph(ctx, canvas, source, flag);
    view::Picture& p = ctx.Copy.CopyPicture();
    if (flag == 1 || flag == 2) {
        SaveGraphicFile(ctx, p);
    } else if (clipboard) {
        SetClipboardPicture(p);
        p.Cls();
    }
}

}  // namespace print
