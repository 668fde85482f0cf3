// The event table's six event pictures drawn at a screen's own pixels.
#pragma once

#include <QImage>

namespace view {

// Picture 1..6 (28 x 16 window pixels, black on white) at `ratio` screen
// pixels to a window pixel, its strokes one window pixel wide in whole
// screen pixels; a null image for any other number or a ratio not above 0.
QImage DrawEventPicture(int number, double ratio);

}  // namespace view
