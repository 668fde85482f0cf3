// The tab-separated texts the Copy menu puts on the clipboard: the event
// table as shown with its cells cleaned, the four fibre ends and the four
// dispersion results. TAB between cells, CR LF after every row.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "model/model_fwd.h"

namespace print {

// The clipboard's text options (entries 0 of the settings' pairs).
struct ClipTextOptions {
    bool EventMark = false;    // marks stay in the values
    bool SpliceMinus = false;  // splice losses keep their sign
    bool SpliceError = false;  // the splice-error column is copied
    QString CantCalcText;      // replaces "**.**" and "**.***"
    QString FiberEndText;      // replaces the fibre-end marker
    QString FiberEndMark;      // the marker as the table shows it ("  END  ")
};
ClipTextOptions ClipOptionsFrom(const model::SettingsBlock& ini, int langOffset);

// Kinds of a cell: 0 plain value, 1 splice loss, 2 splice error.
QString ClipCellText(const QString& text, int kind, const ClipTextOptions& o);

// The event table grid as the window shows it: its cells row by row (every
// row as many as the grid has columns), and in the multi-fibre list
// (DispMode(0) = 2) the item chosen ("0" to "2", "5").
struct EventTableView {
    std::vector<QStringList> Cells;
    bool MultiFiber = false;
    QString EventItem;
};
QString EventTableClipText(const EventTableView& grid, const ClipTextOptions& o);

// A text left-aligned in a field of 10 characters; a longer text whole.
QString LeftField10(const QString& text);
// A text right-aligned in a field of 10 characters; a longer text whole.
QString RightField10(const QString& text);

// Four lines: wavelength caption, TAB, fibre-end distance as shown.
QString FiberEndClipText(const QString (&wavelengths)[4], const QString (&distances)[4]);
// The cursor's wavelength line, then delay, dispersion and slope.
QString CDResultClipText(const QString& title, const QString& cursor, const QString (&names)[3],
                         const QString (&values)[3]);

}  // namespace print
