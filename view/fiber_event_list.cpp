// The multi-fibre event list in EventTbl: per shown event of the current
// fibre one item's value, its greatest and smallest value over the fibres
// and a pass/fail mark, or four items of the current fibre side by side.
#include <QAbstractButton>
#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "view/event_grid_cells.h"
#include "view/event_table.h"
#include "view/core/event_order.h"
#include "view/core/total_loss.h"
#include "platform/conversions.h"
#include "platform/widgets/flex_grid.h"
#include "platform/strings.h"

namespace view {

using model::EventEntry;
using model::kNoValue;
using platform::FlexGrid;

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Bits of Ini.LimitOn. Each bound has its own bit, and a bound whose bit is clear leaves lower_ or
// upper_ at its open default. With LimitOn = 3 splice loss is judged against both bounds and
// return loss gets no mark.
enum LimitBit : int {
    kSpliceLower = 1,
    kSpliceUpper = 2,
    kReturnLower = 4,
    kReturnUpper = 8,
    kFiberEndToo = 256,
};

// Lives for one fill. Run sets item_, lower_ and upper_ before the first FillRow, because the row
// texts and Judgement depend on them; a new object per call also means no limit carries over from
// an earlier item.
class FiberListFill : cells::GridFill {
public:
    explicit FiberListFill(EventTableEnv& env) : GridFill(env) {}

    void Run() {
        // No return stands between here and the matching call at the end, so the grid cannot be
        // left with its updates off.
        g_.setUpdatesEnabled(false);
        const FiberListControls& list = env_.FiberList;
        if (list.MakPos2) list.MakPos2->hide();
        if (list.MakPos6) list.MakPos6->hide();

        // "0" is splice loss, "1" return loss (or height when MeasMethod is not 0), "2" T.Loss and
        // "5" four items side by side. Without an item frame the list falls back to splice loss.
        item_ = list.EventItem ? list.EventItem->property("Tag").toString() : QStringLiteral("0");
        const QString tLossName = model::ByteToStr(env_.Ini.TLossName).left(20);

        g_.SetCols(6);
        const int widths[4] = {1005, 870, 870, 1005};
        // Widths are twips and start at column 2, hence c - 2: with a size factor of 2, columns 3
        // and 4 become 1740 twips wide.
        for (int c = 2; c <= 5; ++c) g_.SetColWidth(c, model::RoundToInt32(widths[c - 2] * env_.SizeFactorX));
        for (int c = 0; c < 6; ++c) {
            // Column 5 holds the judgement mark and is centred, except for item "5", where it
            // holds T.Loss numbers that line up on the right.
            g_.SetColAlignment(
                c, c == 5 && item_ != QLatin1String("5") ? FlexGrid::AlignCenterCenter : FlexGrid::AlignRightCenter);
        }
        // These headings suit the single-item lists. The branch for item "5" below overwrites
        // columns 3 to 5, so it has to run after them.
        g_.SetTextMatrix(0, 1, platform::ResString(lang_, 4312) + "(" + units_.UnitText + ")");
        g_.SetTextMatrix(0, 3, platform::ResString(lang_, 4374));
        g_.SetTextMatrix(0, 4, platform::ResString(lang_, 4375));
        g_.SetTextMatrix(0, 5, platform::ResString(lang_, 4376));
        if (list.OptItem2) list.OptItem2->setText(tLossName);

        const std::int16_t on = env_.Ini.LimitOn;
        if (item_ == QLatin1String("0")) {
            g_.SetTextMatrix(0, 2, platform::ResString(lang_, 4313));
            // Limit100 holds lower then upper, first for splice loss and then for return loss.
            // Items "2" and "5" load no limits, since FillRow does not judge them.
            if (on & kSpliceLower) lower_ = env_.Ini.Limit100[0];
            if (on & kSpliceUpper) upper_ = env_.Ini.Limit100[1];
        } else if (item_ == QLatin1String("1")) {
            g_.SetTextMatrix(
                0, 2, cur_.MeasMethod == 0 ? platform::ResString(lang_, 4314) : platform::ResString(lang_, 4440));
            if (on & kReturnLower) lower_ = env_.Ini.Limit100[2];
            if (on & kReturnUpper) upper_ = env_.Ini.Limit100[3];
        } else if (item_ == QLatin1String("2")) {
            g_.SetTextMatrix(0, 2, tLossName);
        } else if (item_ == QLatin1String("5")) {
            g_.SetTextMatrix(0, 2, platform::ResString(lang_, 4413));
            g_.SetTextMatrix(
                0, 3, cur_.MeasMethod == 0 ? platform::ResString(lang_, 4419) : platform::ResString(lang_, 4395));
            g_.SetTextMatrix(0, 4, "dB/" + units_.BaseUnitText);
            g_.SetTextMatrix(0, 5, tLossName);
        }
        for (int c = 0; c < 6; ++c) cells::CentreHeading(g_, c);

        // A new row count clears the previous content.
        const int shown = std::clamp<int>(ev_.EventDispRange[1], 0, model::kMaxEvents);
        // Dropping to the heading row first makes the count change even when the new list is as
        // long as the old one.
        g_.SetRows(1);
        g_.SetRows(shown + 1);
        for (int r = 1; r < g_.Rows(); ++r) g_.SetRowHeight(r, g_.RowHeight(0));

        for (int r = 1; r <= shown; ++r) {
            // Rows count from 1 and the display order from 0. An index outside the event array
            // leaves its row blank, and the rows after it keep their numbers because these come
            // from r.
            const int k = ev_.EventDispOrder[U(r - 1)];
            if (k < 0 || k >= model::kMaxEvents) continue;
            FillRow(r, k);
        }
        // The numbers show whole; the last column gives up the pixels the
        // number column takes, so the list keeps the width its frame was
        // made for and no row stands under a sideways scroll bar.
        const int added = cells::FitNumberColumn(g_);
        // The width is worked out in pixels but set in twips. If column 5 is 67 pixels wide and
        // the number column grew by 10, it is set to 57; the floor of 0 covers a growth larger
        // than the column.
        if (added > 0)
            g_.SetColWidth(5, model::RoundToInt32(platform::PixelsToTwips(std::max(0, g_.columnWidth(5) - added))));
        if (shown > 0) Highlight();
        g_.setUpdatesEnabled(true);
    }

private:
    QString V(std::int32_t x) const { return model::FormatValue(x / 1000.0, units_.LevelFormat); }

    // The number text is built first but written last, because SpliceText and ReflText take it by
    // reference and may replace its prefix with "!".
    void FillRow(int r, int k) {
        const EventEntry& e = cur_.Events[k];
        const QString nn = cells::Num00(r);
        const QString noValue = cells::Padded(units_.NoValueText);
        // Only the last event counts as the fibre end, and only when an end position is known.
        // This decides both the splice text and whether the row is judged.
        const bool fiberEnd = e.EventNo == cur_.EventCount && cur_.FiberEndPos != kNoValue;

        QString number;
        // An edited event gets "*", or a space when FixedEvents is set. The "?" for types above 3
        // appears only on events that were not edited.
        if (e.EditMark != 0)
            number = (cur_.FixedEvents != 0 ? QStringLiteral(" ") : QStringLiteral("*")) + nn;
        else
            number = (e.EventType > 3 ? QStringLiteral("?") : QString()) + nn;

        g_.SetTextMatrix(r, 1, model::FormatValue(model::PosToDist(ws_, 2, e.Position[0]), units_.DistFormat));
        // The picture call names no cell, so row and column are set first. This moves the grid's
        // current row, which Highlight sets again after the rows are filled.
        g_.SetRow(r);
        g_.SetCol(2);
        g_.SetCellPicture(QPixmap());

        const bool spliceItem = item_ == QLatin1String("0") || item_ == QLatin1String("5");
        const bool reflItem = item_ == QLatin1String("1") || item_ == QLatin1String("5");
        // Item "5" passes through all the branches: splice loss in column 2, return loss or height
        // in 3, attenuation in 4 and T.Loss in 5.
        if (spliceItem) g_.SetTextMatrix(r, 2, SpliceText(e, fiberEnd, noValue, number, nn));
        if (reflItem) g_.SetTextMatrix(r, item_ == QLatin1String("1") ? 2 : 3, ReflText(e, noValue, number, nn));
        if (item_ == QLatin1String("2") || item_ == QLatin1String("5")) {
            g_.SetTextMatrix(r, item_ == QLatin1String("2") ? 2 : 5,
                             model::FormatDb(units_, CalcTLoss(ws_, ev_, env_.Ini, cur_.Events, k)));
        }
        if (item_ == QLatin1String("5")) g_.SetTextMatrix(r, 4, AttenuationText(e, noValue));

        if (item_ == QLatin1String("0") || item_ == QLatin1String("1") || item_ == QLatin1String("2")) {
            // The extremes come from records 1 and 2 at the same event index k as the current
            // fibre, so the three event arrays must correspond index by index.
            g_.SetTextMatrix(r, 3, model::FormatDb(units_, ItemValue(ws_.WaveRec(1).Events[k])));
            g_.SetTextMatrix(r, 4, model::FormatDb(units_, ItemValue(ws_.WaveRec(2).Events[k])));
        }
        if (item_ == QLatin1String("0") || item_ == QLatin1String("1")) g_.SetTextMatrix(r, 5, Judgement(e, fiberEnd));
        g_.SetTextMatrix(r, 0, number);
    }

    // The fibre end is tested first, so its fixed text replaces any splice loss stored for that
    // event.
    QString SpliceText(const EventEntry& e, bool fiberEnd, const QString& noValue, QString& number,
                       const QString& nn) const {
        if (fiberEnd) return platform::ResString(lang_, 4392);
        if (e.SpliceLoss == kNoValue) return noValue;
        // The size counts, not the sign: with a threshold of 50, a loss of -30 is below it and
        // stands in brackets while FixedEvents is 0. Widening before taking the absolute value
        // avoids overflow at the smallest 32-bit number.
        if (std::llabs(static_cast<long long>(e.SpliceLoss)) < cur_.SpliceThreshold)
            return cur_.FixedEvents == 0 ? "(" + V(e.SpliceLoss) + ")" : cells::Padded(V(e.SpliceLoss));
        if (cur_.FixedEvents == 1) number = "!" + nn;
        return cells::Padded(V(e.SpliceLoss));
    }

    // The threshold works the other way round from splice loss, as a lower return loss means a
    // stronger reflection. With a threshold of 40000, a value of 35000 can earn the "!" and 45000
    // goes in brackets while FixedEvents is 0.
    QString ReflText(const EventEntry& e, const QString& noValue, QString& number, const QString& nn) const {
        // Heights are shown plain, without a threshold, brackets or "!".
        if (cur_.MeasMethod != 0) return e.Height == kNoValue ? noValue : cells::Padded(V(e.Height));
        if (e.ReturnLoss == kNoValue) return noValue;
        // Returns before the threshold test, so a bound does not set "!".
        if (e.EventType == 2) return "<" + V(e.ReturnLoss) + " ";  // the return loss is a bound
        if (e.ReturnLoss < cur_.ReflThreshold) {
            if (cur_.FixedEvents == 1) number = "!" + nn;
            return cells::Padded(V(e.ReturnLoss));
        }
        return cur_.FixedEvents == 0 ? "(" + V(e.ReturnLoss) + ")" : cells::Padded(V(e.ReturnLoss));
    }

    QString AttenuationText(const EventEntry& e, const QString& noValue) const {
        if (e.SectionLength == kNoValue || e.SectionLoss == kNoValue || e.SectionLength == 0) return noValue;
        const double length = model::PosToDist(ws_, 1, e.SectionLength);
        if (length == 0.0) return noValue;  // no distance without an index of refraction
        // The loss is in thousandths of a dB: 400 over a length of 2.0 gives 0.2 dB per unit.
        return model::FormatValue(e.SectionLoss / length / 1000.0, units_.LevelFormat);
    }

    // The item's value of an event of the fibre or of the extremes records.
    std::int32_t ItemValue(const EventEntry& e) const {
        if (item_ == QLatin1String("0")) return e.SpliceLoss;
        if (item_ == QLatin1String("1")) return cur_.MeasMethod != 0 ? e.Height : e.ReturnLoss;
        return e.SectionLoss;  // the T.Loss extremes
    }

    // The mark stays empty when the item has no bound switched on, when the value is missing, or
    // at the fibre end unless kFiberEndToo is set.
    QString Judgement(const EventEntry& e, bool fiberEnd) const {
        const std::int16_t on = env_.Ini.LimitOn;
        if (fiberEnd && (on & kFiberEndToo) == 0) return {};
        const int bits = item_ == QLatin1String("0") ? (kSpliceLower | kSpliceUpper) : (kReturnLower | kReturnUpper);
        const std::int32_t x = ItemValue(e);
        if ((on & bits) == 0 || x == kNoValue) return {};
        const std::int64_t v = x;
        // Both comparisons are strict, so a value equal to a limit is outside: with an upper limit
        // of 500, 499 can pass and 500 does not.
        return lower_ < v && v < upper_ ? platform::ResString(lang_, 4393) : platform::ResString(lang_, 4394);
    }

    // MarkerOutFlag[1] carries the highlighted row from one call to the next. It is stored before
    // the range check, so a current event without a row leaves 0 there and the next call has
    // nothing to restore.
    void Highlight() {
        const int curEvent = cur_.CurEvent;
        const int row = curEvent >= 1 && curEvent <= model::kMaxEvents ? ev_.EventDispNo[U(curEvent - 1)] : 0;
        const int prev = ev_.MarkerOutFlag[1];
        ev_.MarkerOutFlag[1] = static_cast<std::int16_t>(row);
        if (row < 1 || row >= g_.Rows()) return;
        g_.SetRow(row);
        // Restoring comes before highlighting, so the highlight survives when both are the same
        // row. The range check drops a row remembered from a longer list.
        if (prev >= 1 && prev < g_.Rows()) cells::RestoreRow(g_, ev_, prev, 5, false);
        cells::HighlightRow(g_, ev_, row, 5);
        cells::KeepRowInView(g_, row);
    }

    QString item_;
    // The defaults are the ends of the 32-bit range, so a bound that is not switched on does not
    // restrict ordinary values.
    std::int64_t lower_ = std::numeric_limits<std::int32_t>::min();
    std::int64_t upper_ = std::numeric_limits<std::int32_t>::max();
};

}  // namespace

void DispEventTable100(EventTableEnv& env) {
    if (!env.EventTbl) return;
    FiberListFill(env).Run();
}

}  // namespace view
