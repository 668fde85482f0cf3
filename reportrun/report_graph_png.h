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

// The palette image (Format_Indexed8) as the bytes of a PNG file, the same
// bytes Qt's writer gives at quality 80 (compression level 1, no row
// filters, IDAT chunks of 8192 bytes, the resolution as pHYs) without its
// per-row overhead. False, and nothing written, for an image it does not
// cover: another format, a palette with transparency, texts, or data small
// enough for the writer to shrink its compression window.
bool PalettePngBytes(const QImage& image, QByteArray& bytes);

}  // namespace reportrun
