#include "ui/mouse_handlers.h"
#include "dispersion/fiber_end_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <functional>

#include "slots/slot_ops.h"
#include "dispersion/core/fiber_end_rules.h"
#include "dispersion/fiber_end_panel.h"
#include "mainwindow/core/dispersion_layout_host.h"
#include "mainwindow/core/dispersion_view_host.h"
#include "mainwindow/core/trace_display.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/widgets/colors.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "view/wave_overlay.h"
#include "view/wave_view.h"

namespace dispersion {

using mainwindow::MenuArray;

namespace {

constexpr std::uint32_t kMemberLineColor = 0xFF0000;  // blue
constexpr std::uint32_t kStripForeColor = 0x404040;
constexpr std::uint32_t kValidNumberColor = 0x000000;
constexpr std::uint32_t kInvalidNumberColor = 0x808080;
const QString kNoPoints = QStringLiteral("****");
const QString kNoMember = QStringLiteral("----");

// A line control from (x, y1) down to (x, y2) in a colour.
void PlaceLine(QWidget* line, int x, int y1, int y2, std::uint32_t colour) {
    if (!line) return;
    line->setGeometry(x, y1, 1, std::max(0, y2 - y1 + 1));
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, platform::ColorFromBgr(colour));
    line->setPalette(pal);
    line->setAutoFillBackground(true);
}

void ShowLine(mainwindow::FiberEndOverlay& o, int i, bool on) {
    if (i < 0 || i >= static_cast<int>(o.MarkerLine.size())) return;
    o.View->MarkerLineVisible[static_cast<std::size_t>(i)] = on;
    if (QWidget* line = o.MarkerLine[static_cast<std::size_t>(i)]) line->setVisible(on);
}

}  // namespace

FiberEndView::FiberEndView(model::Workspace& ws, mainwindow::TraceDisplay& display,
                           mainwindow::DispersionLayoutHost& layout, mainwindow::DispersionViewHost& host,
                           FiberEndPanel& panel)
    : QObject(&panel), ws_(ws), display_(display), layout_(layout), host_(host), panel_(panel) {
    for (int r = 0; r < kSetMembers; ++r) {
        const auto i = static_cast<std::size_t>(r);
        QRadioButton* opt = panel_.OptWaveLength[i];
        // Turned on, by the user or by code, the option runs its handler; a
        // click on the option already on runs it too.
        connect(opt, &QRadioButton::toggled, this, [this, r](bool on) {
            if (on) OptWaveLength_Click(r);
        });
        connect(opt, &QRadioButton::pressed, this, [this, opt] { wasOn_ = opt->isChecked(); });
        connect(opt, &QRadioButton::clicked, this, [this, r] {
            if (wasOn_) OptWaveLength_Click(r);
            wasOn_ = false;
        });
        for (QLabel* label : {panel_.LblFibEndNo[i], panel_.LblFiberEnd[i], panel_.LblFiberUnit[i], panel_.LblIOR[i]}) {
            auto* clicks = new ui::MouseHandlers(this);
            connect(clicks, &ui::MouseHandlers::Click, this, [this, r] { OptWaveLength_Click(r); });
            label->installEventFilter(clicks);
        }
        connect(panel_.ChkInvalid[i], &QCheckBox::toggled, this, [this, r] { ChkInvalid_Click(r); });
    }
    for (QLabel* label : {panel_.LblCDfilename, panel_.LblWdmFileName}) {
        auto* clicks = new ui::MouseHandlers(this);
        connect(clicks, &ui::MouseHandlers::Click, this, [this] { host_.OpenFromFileNameLabel(false); });
        connect(clicks, &ui::MouseHandlers::DblClick, this, [this] { host_.OpenFromFileNameLabel(true); });
        label->installEventFilter(clicks);
    }
}

void FiberEndView::DispFiberEnd(int full) {
    if (full == 1 && setOpened_) {
        setOpened_ = false;
        ShowWholeSetWhenHidden();
    }
    const int cur = ws_.SelState.CurWave[0];
    const int r = RowOfSlot(ws_, cur);
    const model::UnitFormatState& units = ws_.Units;
    if (full == 1) {
        panel_.LblWdmFileName->setText(model::FileNameOf(ws_.WaveRec(0)));
        int row = 0;
        for (int s = 0; s < model::kDisplaySlots && row < kSetMembers; ++s) {
            if (ws_.MeasState[static_cast<std::size_t>(s)].Loaded != -1) continue;
            const model::TraceRecord& rec = ws_.WaveRec(s);
            const auto i = static_cast<std::size_t>(row);
            panel_.OptWaveLength[i]->setText(WavelengthCaption(rec.Wavelength));
            panel_.OptWaveLength[i]->setEnabled(true);
            panel_.LblIOR[i]->setText(IorText(rec.IOR));
            panel_.LblFiberEnd[i]->setText(
                rec.HasWaveData != 0 ? FiberEndText(units, rec.Markers[0], rec.ZeroOffset, rec.IOR) : kNoPoints);
            panel_.LblFiberUnit[i]->setText(units.UnitText);
            ++row;
        }
        for (; row < kSetMembers; ++row) {
            const auto i = static_cast<std::size_t>(row);
            panel_.OptWaveLength[i]->setText(kNoMember);
            panel_.OptWaveLength[i]->setEnabled(false);
            panel_.LblFiberEnd[i]->setText(kNoMember);
            panel_.LblFiberUnit[i]->clear();
        }
        if (r < kSetMembers) {
            QRadioButton* opt = panel_.OptWaveLength[static_cast<std::size_t>(r)];
            // Set on by code: its handler runs (at once when it is on already).
            if (opt->isChecked())
                OptWaveLength_Click(r);
            else
                opt->setChecked(true);
        }
    }
    // The current row from the working copy, with or without points.
    if (r < kSetMembers) {
        const model::TraceRecord& c = ws_.CurWaveRec();
        panel_.LblFiberEnd[static_cast<std::size_t>(r)]->setText(
            FiberEndText(units, c.Markers[0], c.ZeroOffset, c.IOR));
    }
    DrawFiberEndMarkers();
    host_.SetWavePointerUpArrow();
}

void FiberEndView::ShowWholeSetWhenHidden() {
    view::WaveView* v = host_.FiberEndOverlayParts().View;
    if (!v || ViewShowsAMember(ws_, v->Scales.ScaleState)) return;
    // An empty graph tells the user nothing: the full view, as its button
    // gives it.
    view::FullView(ws_, v->Scales);
    view::DrawWave(ws_, *v);
}

void FiberEndView::DrawFiberEndMarkers() {
    mainwindow::FiberEndOverlay o = host_.FiberEndOverlayParts();
    if (!o.View || !o.PosMarkerPic) return;
    view::WaveView& v = *o.View;
    v.WaveTargetPic = &v.Wave;
    view::CopyBackBuffer(v);

    view::Picture& strip = *o.PosMarkerPic;
    view::PrepareControlPicture(strip, o.PosMarker);
    const int cur = ws_.SelState.CurWave[0];
    const std::int32_t fiberEnd = ws_.CurWaveRec().Markers[0];
    host_.SetCursorPosition(fiberEnd);
    if (model::IsDisplaySlot(cur)) ws_.WaveRec(cur).Markers[0] = fiberEnd;
    strip.ForeColor = platform::ColorFromBgr(kStripForeColor);

    view::WaveGeometry g;
    const QSize wave = o.Wave ? o.Wave->size() : v.Wave.Size();
    g.WaveWidth = wave.width();
    g.WaveHeight = wave.height();
    g.HBarWidth = wave.width();
    const FiberEndMarks plan = PlanFiberEndMarkers(ws_, v.Scales.ScaleState, g, o.CursorMode, strip.Width());
    const QFont font = o.PosMarker ? o.PosMarker->font() : QFont();
    for (int k = 0; k < kSetMembers; ++k) {
        const MemberMark& m = plan.Members[static_cast<std::size_t>(k)];
        if (!m.Loaded || m.Where != view::WavePointInside) {
            ShowLine(o, k, false);
            if (!m.Loaded) continue;
        } else {
            PlaceLine(o.MarkerLine[static_cast<std::size_t>(k)], m.X, m.Y, g.WaveHeight, kMemberLineColor);
            ShowLine(o, k, m.LineShown);
            if (m.Glyph) view::DrawEventMark(ws_, v, m.X, m.Y);
        }
        strip.ForeColor = platform::ColorFromBgr(m.Grey ? kInvalidNumberColor : kValidNumberColor);
        view::PrintAt(strip, font, m.NumberX, 0, QString::number(k + 1));
    }
    if (plan.CurrentShown) {
        PlaceLine(o.MarkerLine[static_cast<std::size_t>(plan.CurrentSlot)], plan.CurrentX, 0, g.WaveHeight,
                  ws_.Colors.MarkerLineColor[0]);
        ShowLine(o, plan.CurrentSlot, true);
        if (plan.Star) view::DrawStarMark(ws_, v, plan.CurrentX, plan.CurrentY);
    }
    if (o.Wave) o.Wave->update();
    if (o.PosMarker) o.PosMarker->update();
}

void FiberEndView::Highlight(int r) {
    const QColor mark = panel_.LineWLcolor->palette().color(QPalette::WindowText);
    for (int i = 0; i < kSetMembers; ++i) {
        QRadioButton* opt = panel_.OptWaveLength[static_cast<std::size_t>(i)];
        QPalette pal = opt->palette();
        pal.setColor(QPalette::Window, i == r ? mark : panel_.FrmFiberEnd->palette().color(QPalette::Window));
        opt->setPalette(pal);
        opt->setAutoFillBackground(true);
    }
    if (r >= 0 && r < kSetMembers) {
        const QRadioButton* opt = panel_.OptWaveLength[static_cast<std::size_t>(r)];
        panel_.LineWLcolor->move(panel_.LineWLcolor->x(), opt->y() - 3);
        panel_.LineWLcolor->show();
    }
    panel_.FrmFiberEnd->update();
}

void FiberEndView::OptWaveLength_Click(int r) {
    Highlight(r);
    if (host_.WindowBusy()) return;
    const int c = ws_.SelState.CurWave[0];
    if (RowOfSlot(ws_, c) == r) return;
    // A row without a member (its labels still take clicks) has nothing to load.
    const int slot = SlotOfRow(ws_, r);
    if (slot < 0) return;

    if (model::IsDisplaySlot(c)) {
        model::StoreCurrentTrace(ws_, c);
        // The members share the view of the one left.
        const model::TraceRecord& from = ws_.WaveRec(c);
        for (int i = 0; i < model::kDisplaySlots; ++i) {
            if (ws_.MeasState[static_cast<std::size_t>(i)].Loaded != -1) continue;
            model::TraceRecord& to = ws_.WaveRec(i);
            to.HScale = from.HScale;
            to.VScale = from.VScale;
            to.ViewStart = from.ViewStart;
            to.VOffset = from.VOffset;
        }
    }
    ws_.SelState.CurWave[0] = static_cast<std::int16_t>(slot);
    ws_.SelState.MeasStateNo = static_cast<std::int16_t>(r);
    model::LoadCurrentTrace(ws_, slot);
    const bool points = ws_.CurWaveRec().HasWaveData != 0;
    layout_.SetMenuItemEnabled(MenuArray::Para, 4, points);
    layout_.SetMenuItemEnabled(MenuArray::Para, 6, points);
    display_.WaveDisplay();
}

void FiberEndView::ChkInvalid_Click(int r) {
    if (!model::IsDisplaySlot(r) || r >= kSetMembers) return;
    const auto i = static_cast<std::size_t>(r);
    QCheckBox* box = panel_.ChkInvalid[i];
    model::TraceRecord& rec = ws_.WaveRec(r);
    // A member without points is always invalid: ticking the box again runs
    // this handler once more, which does the rest.
    if (rec.HasWaveData == 0 && !box->isChecked()) {
        box->setChecked(true);
        return;
    }
    int ticked = 0;
    for (QCheckBox* b : panel_.ChkInvalid) ticked += b->isChecked() ? 1 : 0;
    const bool available = GraphCommandsAvailable(ticked);
    for (int k = 0; k < 3; ++k) {
        panel_.CmdCD[static_cast<std::size_t>(k)]->setEnabled(available);
        layout_.SetMenuItemEnabled(MenuArray::Meas, 17 + k, available);
        layout_.SetMenuItemVisible(MenuArray::WavePopup, 2 + k, available);
    }
    rec.DispOn = box->isChecked() ? 0 : 1;
    const bool valid = rec.DispOn != 0;
    panel_.LblFiberEnd[i]->setEnabled(valid);
    panel_.LblFiberUnit[i]->setEnabled(valid);
    panel_.LblIOR[i]->setEnabled(valid);
    if (ws_.SelState.CurWave[0] == r) ws_.CurWaveRec().DispOn = rec.DispOn;
    if (host_.IsAutoSetting()) return;
    if (view::WaveView* v = host_.FiberEndOverlayParts().View) view::DrawWave(ws_, *v);
    display_.MarkOverlayStale();
}

void FiberEndView::SetInvalidBoxes() {
    host_.SetAutoSetting(true);
    for (int i = 0; i < kSetMembers; ++i) {
        QCheckBox* box = panel_.ChkInvalid[static_cast<std::size_t>(i)];
        const bool ticked = ws_.WaveRec(i).DispOn != 1;
        // A box already so runs its handler all the same, so that the
        // records and the commands always follow the boxes.
        if (box->isChecked() == ticked)
            ChkInvalid_Click(i);
        else
            box->setChecked(ticked);
    }
    host_.SetAutoSetting(false);
}

}  // namespace dispersion
