#include "view/event_grid_cells.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "model/rounding.h"
#include "model/workspace.h"
#include "platform/conversions.h"
#include "view/core/event_order.h"
#include "view/event_table_env.h"
#include "platform/widgets/flex_grid.h"

namespace view::cells {

QString Num00(int n) {
    const QString digits = QStringLiteral("%1").arg(n < 0 ? -n : n, 2, 10, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString Padded(const QString& text) { return QLatin1Char(' ') + text + QLatin1Char(' '); }

void CentreHeading(platform::FlexGrid& g, int c) {
    if (g.FixedRows() < 1 || c < 0 || c >= g.Cols()) return;
    if (!g.horizontalHeaderItem(c)) g.SetTextMatrix(0, c, QString());
    if (QTableWidgetItem* it = g.horizontalHeaderItem(c)) it->setTextAlignment(Qt::AlignCenter);
}

void HighlightRow(platform::FlexGrid& g, EventOrderState& ev, int row, int lastCol) {
    if (row < 1 || row >= g.Rows()) return;
    lastCol = std::min({lastCol, g.Cols() - 1, static_cast<int>(ev.SelRowBackColors.size())});
    for (int c = 1; c <= lastCol; ++c) {
        ev.SelRowBackColors[static_cast<std::size_t>(c - 1)] = g.CellBackColorAt(row, c);
        g.SetCellBackColorAt(row, c, g.BackColorSel());
        g.SetCellForeColorAt(row, c, kWhite);
    }
}

void RestoreRow(platform::FlexGrid& g, const EventOrderState& ev, int row, int lastCol, bool restoreFore) {
    if (row < 1 || row >= g.Rows()) return;
    lastCol = std::min({lastCol, g.Cols() - 1, static_cast<int>(ev.SelRowBackColors.size())});
    for (int c = 1; c <= lastCol; ++c) {
        g.SetCellBackColorAt(row, c, ev.SelRowBackColors[static_cast<std::size_t>(c - 1)]);
        if (restoreFore) g.SetCellForeColorAt(row, c, g.ForeColor());
    }
}

void KeepRowInView(platform::FlexGrid& g, int row) {
    if (g.Rows() <= kVisibleRows) return;
    const int top = g.TopRow();
    if (row >= top + kVisibleRows)
        g.SetTopRow(row - (kVisibleRows - 1));
    else if (row < top)
        g.SetTopRow(row);
}

namespace {

// The view's item delegate, whose drawing options an item's text is measured by.
struct ItemDelegate : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};

// The drawing options the view's delegate gives the item in table row `row`
// (the heading not counted), column c: its text, font, alignment.
QStyleOptionViewItem ItemOption(const platform::FlexGrid& g, ItemDelegate& delegate, int row, int c) {
    QStyleOptionViewItem o;
    o.initFrom(&g);
    o.widget = &g;
    o.font = g.font();
    o.fontMetrics = QFontMetrics(o.font);
    delegate.initStyleOption(&o, g.model()->index(row, c));
    return o;
}

}  // namespace

// Column 0 widens until the style's text rect, less the text margins, holds
// the widest number in its item's font. The text's width is fractional; a
// whole pixel less cuts it with "...".
int FitNumberColumn(platform::FlexGrid& g) {
    const QStyle* style = g.style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1;
    const int line = g.GridLineWidth();
    const int before = g.columnWidth(0);
    int px = before;
    ItemDelegate delegate;
    for (int r = 1; r < g.Rows(); ++r) {
        QStyleOptionViewItem o = ItemOption(g, delegate, r - 1, 0);
        const double text = QFontMetricsF(o.font).horizontalAdvance(o.text);
        auto fits = [&](int width) {
            o.rect = QRect(0, 0, width - line, g.rowHeight(r - 1) - line);
            return style->subElementRect(QStyle::SE_ItemViewItemText, &o, &g).width() - 2 * margin >= text;
        };
        if (fits(px)) continue;
        px = std::max(px, static_cast<int>(std::ceil(text)) + 2 * margin + line);
        // A style may lay the text out in less than the cell.
        for (int extra = 0; extra < 16 && !fits(px); ++extra) ++px;
    }
    if (px <= before) return 0;
    g.SetColWidth(0, model::RoundToInt32(platform::PixelsToTwips(px)));
    return g.columnWidth(0) - before;
}

GridFill::GridFill(EventTableEnv& env)
    : env_(env),
      ws_(env.Ws),
      ev_(env.Ev),
      g_(*env.EventTbl),
      cur_(env.Ws.CurWaveRec()),
      units_(env.Ws.Units),
      lang_(env.Ws.LangOffset) {}

}  // namespace view::cells
