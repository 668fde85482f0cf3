#include "print/picture_output.h"

#include "print/cd_graph_picture.h"
#include "print/clip_wave.h"
#include "print/core/picture_rules.h"
#include "print/window_pictures.h"

namespace print {

void PictureOutput::ClipWindow(QWidget* window, int kind) { print::ClipWindow(ctx_, Canvas, window, kind); }

void PictureOutput::ClipPartOfWindow() { print::ClipPartOfWindow(ctx_, Canvas); }

void PictureOutput::ClipWave() {
    Canvas.Load(ctx_.Copy);
    Canvas.Tag = QString::fromLatin1(kTagClip);
    print::ClipWave(ctx_, Canvas);
    Canvas.Unload(ctx_.Copy);
}

void PictureOutput::ClipCDGraph(int kind) {
    // The copy loads the canvas and tags it; Graphic Output takes the canvas
    // as it stands and leaves the picture on it.
    if (kind == 0) {
        Canvas.Load(ctx_.Copy);
        Canvas.Tag = QString::fromLatin1(kTagClip);
        print::ClipCDGraph(ctx_, Canvas, CD, 0);
        Canvas.Unload(ctx_.Copy);
        return;
    }
    print::ClipCDGraph(ctx_, Canvas, CD, kind);
}

}  // namespace print
