// Pictures of windows as the user sees them, and picture files: the client
// area of a window to the clipboard or a file, the picture of part of the
// main window (waveform area, scale frame and the result panel of the mode)
// to a file, and the save dialog that writes a picture as a BMP, JPEG, PNG
// or TIFF file.
#pragma once

#include <QString>

#include "print/clip_canvas.h"

class QImage;
class QWidget;

namespace print {

// The client area of window: a main window's central area, else the window.
// destination 0 puts it on the clipboard as a bitmap, any other value saves
// it through SaveGraphicFile. The window is rendered wherever it stands and
// whatever its state, so it is neither moved nor raised for it.
void ClipWindow(PictureContext& ctx, ClipCanvas& canvas, QWidget* window, int destination);

// The picture of part of the main window (the dialogs' parent), saved
// through SaveGraphicFile.
void ClipPartOfWindow(PictureContext& ctx, ClipCanvas& canvas);

// Asks for a file name in the save dialog, starting from the remembered name
// and type, and writes the picture. The dialog's name and type are
// remembered in the settings state; a failed write shows 8156.
void SaveGraphicFile(PictureContext& ctx, const view::Picture& p);

// Writes the image as a file of the type (1 BMP, 2 JPEG quality 75, 3 PNG,
// 4 TIFF) at 96 dots per inch, through a temporary file in the same folder
// renamed over the target. True when written and renamed; a failed write
// leaves what was there.
bool WritePictureFile(const QImage& image, const QString& path, int type);

}  // namespace print
