#include "view/event_grid_cells.h"

#include <algorithm>

#include "model/workspace.h"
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

GridFill::GridFill(EventTableEnv& env)
    : env_(env),
      ws_(env.Ws),
      ev_(env.Ev),
      g_(*env.EventTbl),
      cur_(env.Ws.CurWaveRec()),
      units_(env.Ws.Units),
      lang_(env.Ws.LangOffset) {}

}  // namespace view::cells
