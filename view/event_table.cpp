// The event table and the mix event table in EventTbl.
#include "view/event_table.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <cstdlib>

#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "ui/form_design.h"
#include "view/event_grid_cells.h"
#include "view/event_pictures.h"
#include "view/core/event_order.h"
#include "view/core/view_refs.h"
#include "view/core/total_loss.h"
#include "platform/conversions.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/flex_grid.h"
#include "platform/strings.h"

namespace view {

using model::EventEntry;
using model::kNoValue;
using model::TraceRecord;
using platform::FlexGrid;

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Slot of the loaded trace of the current group whose wavelength is that of
// a mix row; the current slot when none matches.
int MixRowSlot(const model::Workspace& ws, std::int32_t wavelength) {
    const int n = ws.SelState.MeasStateNo;
    const std::int16_t group = n >= 0 && n < static_cast<int>(ws.MeasState.size()) ? ws.MeasState[U(n)].Group : 0;
    for (int i = 0; i < model::kDisplaySlots; ++i)
        if (ws.MeasState[U(i)].Loaded == -1 && ws.MeasState[U(i)].Group == group &&
            ws.WaveRec(i).Wavelength == wavelength)
            return i;
    return ws.SelState.CurWave[0];
}

using model::IsDisplaySlot;

// One row of the table: its event and the slot of its trace.
struct RowSource {
    const EventEntry* event = nullptr;
    int slot = 0;
    int number = 0;               // the number shown in column 0
    int tlossIndex = -1;          // event index for CalcTLoss (trace's table)
    std::int32_t wavelength = 0;  // mix table only
};

class EventTableFill : cells::GridFill {
public:
    explicit EventTableFill(EventTableEnv& env) : GridFill(env) {}

    void Run() {
        mix_ = detail::CurMeasMode(ws_) == model::StepMixTable;
        cols_ = mix_ ? 9 : 8;
        g_.setUpdatesEnabled(false);
        g_.SetCols(cols_);
        if (mix_) g_.SetColWidth(8, model::RoundToInt32(700 * env_.SizeFactorX));
        WriteHeadings();

        groupMark_.fill(0);
        const int shown = mix_ ? ev_.MixDispCount : ev_.EventDispRange[1];
        if (mix_) {
            for (int k = 0; k < ev_.MixDispStart && k < static_cast<int>(ev_.MixEvents.size()); ++k)
                RaiseMark(MixRowSlot(ws_, ev_.MixWavelength[U(k)]), ev_.MixEvents[U(k)].GroupFlag);
        } else {
            for (int k = 0; k < ev_.EventDispRange[0] && k < model::kMaxEvents; ++k)
                RaiseMark(ws_.SelState.CurWave[0], cur_.Events[k].GroupFlag);
        }
        for (int r = 0; r < shown && r + 1 < g_.Rows(); ++r) {
            RowSource src;
            if (!Source(r, src)) break;
            FillRow(r + 1, src);
        }

        FitNumbers();
        if (ev_.EventDispRange[1] != 0) Highlight();
        g_.setUpdatesEnabled(true);
    }

private:
    void WriteHeadings() {
        for (int c = 0; c < cols_; ++c) g_.SetColAlignment(c, FlexGrid::AlignRightCenter);
        g_.SetTextMatrix(0, 1, platform::LoadResString(lang_ + 4312) + "(" + units_.UnitText + ")");
        g_.SetTextMatrix(0, 2, QString());
        g_.SetTextMatrix(
            0, 4, cur_.MeasMethod == 0 ? platform::LoadResString(lang_ + 4314) : platform::LoadResString(lang_ + 4440));
        g_.SetTextMatrix(0, 5, "dB/" + units_.BaseUnitText);
        g_.SetTextMatrix(0, 6, model::ByteToStr(env_.Ini.TLossName));
        if (mix_) g_.SetTextMatrix(0, 8, QStringLiteral("nm"));
        for (int c = 0; c < cols_; ++c) cells::CentreHeading(g_, c);
    }

    // The numbers show whole, a hand-added event's mark included; the loss
    // per length column, whose texts are the shortest, gives up the pixels
    // the number column takes, so the table keeps its width (a wider one
    // would scroll sideways).
    void FitNumbers() {
        const int added = cells::FitNumberColumn(g_);
        if (added > 0)
            g_.SetColWidth(5, model::RoundToInt32(platform::PixelsToTwips(std::max(0, g_.columnWidth(5) - added))));
    }

    void RaiseMark(int slot, std::int16_t group) {
        if (IsDisplaySlot(slot) && group > groupMark_[U(slot)]) groupMark_[U(slot)] = group;
    }

    bool Source(int r, RowSource& src) const {
        if (mix_) {
            const int k = ev_.MixDispStart + r;
            if (k < 0 || k >= static_cast<int>(ev_.MixEvents.size()) || k >= static_cast<int>(ev_.MixNo.size()) ||
                k >= static_cast<int>(ev_.MixWavelength.size()))
                return false;
            src.event = &ev_.MixEvents[U(k)];
            src.wavelength = ev_.MixWavelength[U(k)];
            src.slot = MixRowSlot(ws_, src.wavelength);
            src.number = ev_.MixNo[U(k)] - ev_.MixNoBase;
            return true;
        }
        if (r >= static_cast<int>(ev_.EventDispOrder.size())) return false;
        const int i = ev_.EventDispOrder[U(r)];
        if (i < 0 || i >= model::kMaxEvents) return false;
        src.event = &cur_.Events[i];
        src.slot = ws_.SelState.CurWave[0];
        src.number = r + 1;
        src.tlossIndex = i;
        return true;
    }

    void Cell(int row, int col, const QString& text) { g_.SetTextMatrix(row, col, text); }
    void Warn(int row, int col) { g_.SetCellBackColorAt(row, col, ws_.Colors.OverThresholdColor); }
    bool Switch(int k) const { return cur_.WarnSwitches[k] == 1; }

    void FillRow(int row, const RowSource& src) {
        const EventEntry& e = *src.event;
        const QString noValue = cells::Padded(units_.NoValueText);

        // Cells keep no colour of an earlier fill.
        for (int c = 1; c < cols_; ++c) {
            g_.SetCellBackColorAt(row, c, g_.BackColor());
            g_.SetCellForeColorAt(row, c, g_.ForeColor());
        }

        QString number = cells::Num00(src.number);
        if (e.EditMark != 0) number.prepend(QLatin1Char('*'));
        Cell(row, 0, number);
        Cell(row, 1,
             model::FormatValue(model::PosToDistTraceCurZero(ws_, src.slot, 2, e.Position[0]), units_.DistFormat));

        const bool follower = e.GroupFlag != 0 && IsDisplaySlot(src.slot) && groupMark_[U(src.slot)] >= e.GroupFlag;
        if (follower) {
            for (int c = 3; c <= 7; ++c) Cell(row, c, QStringLiteral("-----"));
        } else {
            SpliceCell(row, e, noValue);
            ReflectionCell(row, e, noValue);
            AttenuationCell(row, e, src.slot, noValue);
            const std::int32_t tloss = mix_ ? env_.Lib.ZeroTloss(src.slot, cur_.ZeroOffset, e.Position[0])
                                            : CalcTLoss(ws_, ev_, env_.Ini, cur_.Events, src.tlossIndex);
            const QString t = model::FormatDb(units_, tloss);
            Cell(row, 6, t == units_.NoValueText ? noValue : t);
            Cell(row, 7,
                 e.SpliceError == kNoValue
                     ? noValue
                     : "+/-" + model::FormatValue(std::abs(static_cast<double>(e.SpliceError)) / 1000.0,
                                                  units_.LevelFormat));
        }
        if (mix_) Cell(row, 8, QString::number(src.wavelength) + QLatin1Char(' '));

        g_.SetRow(row);
        g_.SetCol(2);
        const int pic = EventPictureNo(e);
        // In the grid's colours, so that the cell is not a white box on a dark ground.
        g_.SetCellPicture(pic != 0 ? EventPicture(pic, g_.devicePixelRatioF(), platform::ColorFromBgr(g_.BackColor()),
                                                  platform::ColorFromBgr(g_.ForeColor()))
                                   : QPixmap());

        if (IsDisplaySlot(src.slot)) RaiseMark(src.slot, e.GroupFlag);
    }

    void SpliceCell(int row, const EventEntry& e, const QString& noValue) {
        if (e.EventType == 4) {
            Cell(row, 3, platform::LoadResString(lang_ + 4392));
            return;
        }
        if (e.SpliceLoss == kNoValue) {
            Cell(row, 3, noValue);
            return;
        }
        const std::int64_t magnitude = std::llabs(static_cast<long long>(e.SpliceLoss));
        const QString t = model::FormatDb(units_, e.SpliceLoss);
        if (magnitude < cur_.SpliceThreshold) {
            Cell(row, 3, "(" + t + ")");
            return;
        }
        Cell(row, 3, cells::Padded(t));
        const int k = (e.EventType == 0 || e.EventType == 1) ? 1 : e.EventType == 2 ? 2 : -1;
        if (k > 0 && cur_.WarnLimits[k] < magnitude && Switch(k)) Warn(row, 3);
    }

    void ReflectionCell(int row, const EventEntry& e, const QString& noValue) {
        if (cur_.MeasMethod == 1) {
            Cell(row, 4, cells::Padded(model::FormatDb(units_, e.Height)));
            return;
        }
        if (e.ReturnLoss == kNoValue) {
            Cell(row, 4, noValue);
            return;
        }
        const QString t = model::FormatDb(units_, e.ReturnLoss);
        Cell(row, 4, e.ReturnLoss > cur_.ReflThreshold ? "(" + t + ")" : cells::Padded(t));
        if (cur_.MeasMethod == 0 && cur_.WarnLimits[0] > e.ReturnLoss && Switch(0)) Warn(row, 4);
    }

    void AttenuationCell(int row, const EventEntry& e, int slot, const QString& noValue) {
        if (e.SectionLength == kNoValue || e.SectionLoss == kNoValue || e.SectionLength == 0) {
            Cell(row, 5, noValue);
            return;
        }
        const double length = model::PosToDistTraceCurZero(ws_, slot, 1, e.SectionLength);
        if (length == 0.0) {  // no distance without an index of refraction
            Cell(row, 5, noValue);
            return;
        }
        const double v = e.SectionLoss / length / 1000.0;
        Cell(row, 5, model::FormatValue(v, units_.LevelFormat));
        if (cur_.WarnLimits[3] < v && Switch(3)) Warn(row, 5);
    }

    void Highlight() {
        int row = 0;
        const int curEvent = cur_.CurEvent;
        if (mix_)
            row = GetMixRow(ws_, ev_, curEvent) - ev_.MixDispStart;
        else if (curEvent >= 1 && curEvent <= model::kMaxEvents)
            row = ev_.EventDispNo[U(curEvent - 1)];
        ev_.MarkerOutFlag[1] = static_cast<std::int16_t>(row);
        if (row < 1 || row >= g_.Rows()) return;
        g_.SetRow(row);
        cells::HighlightRow(g_, ev_, row, cols_ - 1);
        cells::KeepRowInView(g_, row);
    }

    bool mix_ = false;
    int cols_ = 8;
    std::array<std::int16_t, model::kDisplaySlots> groupMark_{};
};

}  // namespace

EventGridsPanel::EventGridsPanel(QWidget* area) {
    using ui::design::Make;
    EventTbl = Make<FlexGrid>(area, QStringLiteral("EventTbl"), 0, 4860, 7095, 1740);
    EventTbl->SetCols(8);
    EventTbl->SetRows(2);
    EventZoom = Make<FlexGrid>(area, QStringLiteral("EventZoom"), 0, 4800, 4635, 510);
    EventZoom->SetCols(5);
    EventZoom->SetRows(2);
    ZoomResult = Make<FlexGrid>(area, QStringLiteral("ZoomResult"), 0, 5760, 4635, 750);
    ZoomResult->SetCols(4);
    ZoomResult->SetRows(3);
    for (int i = 0; i < 2; ++i)
        ZoomCmtLabel[U(i)] =
            ui::design::Label(area, ui::design::ArrayName("ZoomCmtLabel", i), 60, 5325 + 195 * i, 4875, 210);
}

void DispEventTable(EventTableEnv& env) {
    if (env.Ws.SelState.DispMode[0] == model::ModeMultiFiber) {
        DispEventTable100(env);
        return;
    }
    if (!env.EventTbl) return;
    EventTableFill(env).Run();
}

QPixmap EventPicture(int number, double ratio, const QColor& back, const QColor& fore) {
    if (number < 1 || number > 6) return {};
    // Made once for each ratio and colours: the view caches what it draws of
    // a pixmap under the pixmap's own key, so a new pixmap at every fill
    // would add an entry to that cache at every fill. Never destroyed, since
    // a pixmap must not go after the application object.
    static auto* const pictures = new std::map<std::tuple<double, QRgb, QRgb>, std::array<QPixmap, 6>>;
    if (!(ratio > 0.0) || !std::isfinite(ratio)) ratio = 1.0;
    QPixmap& p = (*pictures)[{ratio, back.rgb(), fore.rgb()}][U(number - 1)];
    if (p.isNull()) {
        // The bitmaps as they are at the window's pixels; drawn anew at a
        // scaled screen's.
        p = QPixmap::fromImage(
            platform::InColors(ratio == 1.0 ? QImage(QStringLiteral(":/event_pictures/event_%1.png").arg(number))
                                            : DrawEventPicture(number, ratio),
                               back, fore));
    }
    return p;
}

}  // namespace view
