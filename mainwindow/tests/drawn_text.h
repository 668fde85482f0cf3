// What a grid's cell shows as the view draws it.
#pragma once

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include "platform/widgets/flex_grid.h"

namespace testing_mainwindow {

// What cell (r, c) of the grid shows: its text as the view's delegate and
// the style draw it, cut with "..." where the style's text rect, less the
// text margins, is narrower than the text.
inline QString DrawnText(const platform::FlexGrid& grid, int r, int c) {
    struct Delegate : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    QStyleOptionViewItem o;
    o.initFrom(&grid);
    o.widget = &grid;
    o.font = grid.font();
    o.fontMetrics = QFontMetrics(o.font);
    const QModelIndex at = grid.model()->index(r - 1, c);
    Delegate().initStyleOption(&o, at);
    // The view draws a cell inside its grid lines.
    o.rect = QRect(0, 0, grid.columnWidth(c) - grid.GridLineWidth(), grid.rowHeight(r - 1) - grid.GridLineWidth());
    const QRect text = grid.style()->subElementRect(QStyle::SE_ItemViewItemText, &o, &grid);
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return o.fontMetrics.elidedText(o.text, o.textElideMode, text.width() - 2 * margin);
}

}  // namespace testing_mainwindow
