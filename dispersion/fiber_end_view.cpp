/*
 * Fills the member rows from the trace records, draws the fibre-end marks over the waveform and
 * turns clicks on the rows into a change of current member or of validity. The workspace holds a
 * record for each slot and a working copy of the current one, and the handlers keep the two in
 * step. Filling the panel sets the current row's option, which runs the same handler as a user's
 * click; that handler stops early when the row is already current. Drawing goes through a plan
 * that is worked out first and then turned into lines, glyphs and numbers for the canvas.
 */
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
#include "view/wave_roles.h"

namespace dispersion {

using mainwindow::MenuArray;

namespace {

// Colour values carry blue in the high byte and red in the low one.
constexpr std::uint32_t kMemberLineColor = 0xFF0000;  // blue
constexpr std::uint32_t kValidNumberColor = 0x000000;
constexpr std::uint32_t kInvalidNumberColor = 0x808080;
// The stars stand for a loaded member without waveform points, the dashes for a row that has no
// member at all.
const QString kNoPoints = QStringLiteral("****");
const QString kNoMember = QStringLiteral("----");

// The plan as the view draws it: each member's line placed and shown as
// planned, or hidden, with its glyph and its number on the strip; then the
// current member's line over the whole height in `currentColour`, with the
// star.
view::FiberEndDrawing DrawingOf(const FiberEndMarks& plan, std::uint32_t currentColour) {
    view::FiberEndDrawing d;
    for (int k = 0; k < kSetMembers; ++k) {
        const MemberMark& m = plan.Members[static_cast<std::size_t>(k)];
        if (!m.Loaded || m.Where != view::WavePointInside) {
            // A hidden entry is still pushed, so the list names each of the members. A loaded
            // member whose fibre end lies outside the view goes on to get its number below; one
            // that is not loaded gets none.
            d.Lines.push_back({k, false, false});
            if (!m.Loaded) continue;
        } else {
            d.Lines.push_back({k, m.LineShown, true, m.X, m.Y, kMemberLineColor});
            if (m.Glyph) d.Glyphs.push_back({m.X, m.Y, false});
        }
        d.Numbers.push_back({m.NumberX, QString::number(k + 1), m.Grey ? kInvalidNumberColor : kValidNumberColor});
    }
    // The current member's line comes after the members' own entries; its Y of 0 starts it at the
    // top.
    if (plan.CurrentShown) {
        d.Lines.push_back({plan.CurrentSlot, true, true, plan.CurrentX, 0, currentColour});
        if (plan.Star) d.Glyphs.push_back({plan.CurrentX, plan.CurrentY, true});
    }
    return d;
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
        // The press comes before Qt changes the option, so it records the state before the click.
        // An option that was off runs the handler through toggled, and clicked then finds wasOn_
        // false; one that was on sends no toggle, and clicked runs the handler. Either way it runs
        // once.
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
        // The flag tells the window whether the label was clicked or double-clicked.
        connect(clicks, &ui::MouseHandlers::Click, this, [this] { host_.OpenFromFileNameLabel(false); });
        connect(clicks, &ui::MouseHandlers::DblClick, this, [this] { host_.OpenFromFileNameLabel(true); });
        label->installEventFilter(clicks);
    }
}

void FiberEndView::DispFiberEnd(int full) {
    // The flag is dropped before the view is adjusted, so this happens once for each opened set,
    // and a refresh of the current row alone leaves it waiting for the full fill.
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
        // Loaded slots are packed into the rows from the top: with slots 0 and 2 loaded, row 0
        // shows slot 0, row 1 shows slot 2, and the remaining rows get dashes. A Loaded value of
        // -1 marks a slot in use.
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
        // The handler run from here finds this row already current, so it only highlights it and
        // does not load or redraw the trace again.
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
    view::FiberEndCanvas* canvas = host_.FiberEndOverlayParts().Canvas;
    if (!canvas || ViewShowsAMember(ws_, canvas->Geometry().ScaleState())) return;
    // An empty graph tells the user nothing: the full view, as its button
    // gives it.
    canvas->ShowFullView();
}

void FiberEndView::DrawFiberEndMarkers() {
    const mainwindow::FiberEndOverlay o = host_.FiberEndOverlayParts();
    if (!o.Canvas) return;
    const int cur = ws_.SelState.CurWave[0];
    const std::int32_t fiberEnd = ws_.CurWaveRec().Markers[0];
    host_.SetCursorPosition(fiberEnd);
    // The plan below is made from the workspace, so the working copy's fibre end is written back
    // to its slot before it is drawn.
    if (model::IsDisplaySlot(cur)) ws_.WaveRec(cur).Markers[0] = fiberEnd;
    const view::ScaleStateBlock& scale = o.Canvas->Geometry().ScaleState();
    // The canvas supplies the room it has, and the plan is made for that size. The callback
    // captures locals by reference, so it may be used only while this call runs.
    o.Canvas->DrawFiberEndMarks([&](const view::FiberEndRoom& room) {
        return DrawingOf(PlanFiberEndMarkers(ws_, scale, room.Wave, o.CursorMode, room.StripWidth),
                         ws_.Colors.MarkerLineColor[0]);
    });
}

// Marks one row by its option's background and clears the mark from the others. A row number out
// of range clears them all and leaves the outline where it was.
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
    // The highlight above follows the option even while the window is busy; only the change of
    // member is dropped.
    if (host_.WindowBusy()) return;
    const int c = ws_.SelState.CurWave[0];
    if (RowOfSlot(ws_, c) == r) return;
    // A row without a member (its labels still take clicks) has nothing to load.
    const int slot = SlotOfRow(ws_, r);
    if (slot < 0) return;

    if (model::IsDisplaySlot(c)) {
        // The working copy goes back to its slot before another member is loaded over it. The view
        // is copied to the loaded members before the load too, so the new working copy starts with
        // the scales and offsets the user was looking at.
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
    // CurWave takes the slot and MeasStateNo the row; the two differ when an earlier slot is
    // empty.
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
    // The three graph commands, their menu items 17 to 19 and the popup items 2 to 4 are switched
    // together by the number of ticked boxes.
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
    // The current member also exists as the working copy, which has to carry the same flag as its
    // record.
    if (ws_.SelState.CurWave[0] == r) ws_.CurWaveRec().DispOn = rec.DispOn;
    // While the boxes are being set from the records, the state above is brought into line but the
    // redraw is skipped.
    if (host_.IsAutoSetting()) return;
    if (view::FiberEndCanvas* canvas = host_.FiberEndOverlayParts().Canvas) canvas->RedrawTraceLayer();
    display_.MarkOverlayStale();
}

void FiberEndView::SetInvalidBoxes() {
    host_.SetAutoSetting(true);
    for (int i = 0; i < kSetMembers; ++i) {
        QCheckBox* box = panel_.ChkInvalid[static_cast<std::size_t>(i)];
        // A DispOn other than 1 means ticked. For a member without points whose DispOn is 1, an
        // unticked box runs the handler directly, which ticks the box and runs again through
        // toggled, leaving DispOn at 0.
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
