// The rules of the trace pair choice, without widgets: which two of the
// eight boxes form the pair and in what order, and the caption of a box.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace dialogs {

// The pair in the order the boxes were checked; -1 where none. Second is
// never set while First is -1.
struct PairChoice {
    std::int16_t SelNo1 = -1;
    std::int16_t SelNo2 = -1;
    bool Complete() const { return SelNo1 != -1 && SelNo2 != -1; }
};

// Box `index` was checked (or unchecked). A third check drops the oldest of
// the two; the result is the slot whose box the window must uncheck for
// that, -1 when none.
int ChkWaveClicked(PairChoice& p, int index, bool checked);

// The caption of slot `slot`'s box: its number and a point, followed by the
// file name when the slot holds a trace, cut from its end one character at
// a time while it is longer than the number and point and its width is at
// least twice the box's text width (box width less 26 pixels), so that it
// fits in two lines.
QString SelWaveCaption(int slot, bool loaded, const QString& fileName, int boxWidth,
                       const std::function<int(const QString&)>& textWidth);

// The caption split into the lines the box shows: as many characters as
// fit in the text width on the first line, the rest on the second.
QString SelWaveCaptionLines(const QString& caption, int boxWidth, const std::function<int(const QString&)>& textWidth);

}  // namespace dialogs
