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

// The palette image (Format_Indexed8) as the bytes of a PNG file with the
// same pixels and resolution (pHYs): each pixel packed to the fewest bits its
// palette needs (1, 2, 4 or 8), rows unfiltered, one zlib stream (zlib's
// fastest level) in IDAT chunks of 8192 bytes. False, and
// nothing written, for an image it does not cover: another format, a palette
// with transparency, texts, or an index outside the palette.
bool PalettePngBytes(const QImage& image, QByteArray& bytes);

// The 32-bit picture (Format_RGB32) as the bytes PalettePngBytes gives of its
// ExactIndexedCopy, in one pass over the picture's runs of one colour
// without the 8-bit copy. False, and nothing written, for a picture of more
// than 256 colours, another format or texts.
bool PicturePngBytes(const QImage& picture, QByteArray& bytes);

}  // namespace reportrun
