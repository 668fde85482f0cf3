// The landmark information window's texts and arithmetic: the cells of a
// landmark row, the landmark following its event, the row pitch, the
// window's size for a landmark count and the rows the scroll bar shows.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "model/model_fwd.h"

namespace dialogs {

// Rows shown at a time without scrolling.
inline constexpr int kLMinfoPageRows = 10;

// A GPS coordinate stored as degrees x 1,000,000 + minutes x 10,000 +
// seconds x 100: "d:m:s" with seconds to two decimals, no leading zeros in
// degrees and minutes; a negative value has its sign once, in front.
QString LandmarkAngleText(std::int32_t value);

// The nine cells of landmark row: number "00", distance from the zero
// offset in the display unit, code, longitude, latitude, correction factor
// (/100, "#0.00"), sheath entering and leaving, mode field diameter (/10,
// "#0.0"); and its comment line (commentCaption followed by the comment).
struct LMinfoRowTexts {
    std::array<QString, 9> Cells;
    QString Comment;
};
LMinfoRowTexts LMinfoRowText(const model::Workspace& ws, const model::LandmarkEntry& lm, const QString& commentCaption);

// The landmark's stored position follows its event. An event number that
// names no event of the record leaves the landmark as it is; false then.
bool LandmarkFollowEvent(model::TraceRecord& rec, int index);

// A count above the 99 rows the window holds becomes 99.
void LMinfoClampCount(std::int32_t& count);

// The pitch of the landmark rows in pixels: a grid row and its comment line,
// whose borders overlap by 3 pixels.
int LMinfoRowPitch(int gridHeightPixels, int commentHeightPixels);

// The window's size for `count` landmarks: the client height in pixels from
// the height taken at load (one row), the outer width in twips, and the
// scroll bar beyond ten rows.
struct LMinfoSize {
    int HeightPixels = 0;
    std::int32_t WidthTwips = 0;
    bool ScrollShown = false;
    int ScrollMax = 0;
    int ScrollHeightPixels = 0;
};
LMinfoSize LMinfoLayout(int count, int loadHeightPixels, int pitchPixels, int sizeMode, double sizeFactorX);

// Whether row i is among the eleven rows placed in view at scroll value v.
bool LMinfoRowInView(int i, int value);

}  // namespace dialogs
