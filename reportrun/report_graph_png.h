// The report graph's picture file: the drawn 32-bit raster written as a PNG
// file with a palette.
#pragma once

#include <QImage>

namespace reportrun {

// The 32-bit picture (Format_RGB32) as an 8-bit palette image with exactly
// its colours, numbered in the order each first appears row by row, and with
// its resolution, offset and texts: what Qt's conversion without dithering
// makes of it, at a fraction of the cost. A null image when the picture has
// more than 256 colours or another format.
QImage ExactIndexedCopy(const QImage& picture);

}  // namespace reportrun
