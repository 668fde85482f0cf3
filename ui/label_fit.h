// Labels that show their whole text whatever the fonts: the forms are laid
// out for narrower fonts than ours, so a label on a line of labels widens to
// its widest text and the labels after it make room.
#pragma once

#include <QStringList>
#include <vector>

class QFont;
class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace ui {

// The texts a label shows at other times than now (values at their widest,
// other captions it takes); the fitting makes room for these and the
// current text.
void SetWidestTexts(QLabel* label, const QStringList& texts);

// Whole pixels the label's font needs for its current and widest texts.
int NeededWidth(const QLabel& label);

// Fits the labels that are direct children of `container`, a line at a time
// (labels with the same top, left to right; a label that overlaps the one
// before it stands in for it and keeps its place). A label narrower than its
// texts widens to the right and the labels after it move right by as much.
// Where the line then passes the container's right edge, or another control
// on the line, the labels with room to spare give it back, the rightmost
// first, so the line ends no further right than before. A label still too
// narrow takes the largest pixel size of its font at which its texts fit.
void FitLabelRows(QWidget& container);

// Labels, option and check buttons of the form and its frames whose captions
// need more room, each widened to the right as far as its frame and the next
// control on its line allow: for forms laid out for narrower fonts, once the
// fonts are set. Labels of several lines are left as they are.
void FitFormCaptions(QWidget& form);

// The same for one line of labels of `container`, chosen by the caller.
void FitLabelLine(QWidget& container, const std::vector<QLabel*>& labels);

// Whole pixels the widest line of a caption needs in the font or in the
// control's font.
int CaptionLineWidth(const QFont& font, const QString& text);
int CaptionLineWidth(const QWidget& control, const QString& text);

// Which end of a row of push buttons stays where it is.
enum class RowAnchor { Left, Right };

// A row of push buttons: each widens to hold its caption with about an
// average character either side, and the row keeps its gaps, growing away
// from its anchored end.
void FitButtonRow(const std::vector<QPushButton*>& row, RowAnchor anchor);

}  // namespace ui
