#include "print/picture_output.h"

#include "print/cd_graph_picture.h"
#include "print/clip_wave.h"
#include "print/core/picture_rules.h"
#include "print/window_pictures.h"

namespace print {

void PictureOutput::ClipWindow(QWidget* window, int kind) { print::ClipWindow(ctx_, Canvas, window, kind); }

void PictureOutput::ClipPartOfWindow() { print::ClipPartOfWindow(ctx_, Canvas); }

void PictureOutput::ClipWave() {
    view::WaveView& v = ctx_.View;
    Canvas.Load(v);
    Canvas.Tag = QString::fromLatin1(kTagClip);
    print::ClipWave(ctx_, Canvas);
    Canvas.Unload(v);
}

void PictureOutput::ClipCDGraph(int kind) {
    view::WaveView& v = ctx_.View;
    // The copy loads the canvas and tags it; Graphic Output takes the canvas
    // as it stands and leaves the picture on it.
    if (kind == 0) {
        Canvas.Load(v);
        Canvas.Tag = QString::fromLatin1(kTagClip);
        print::ClipCDGraph(ctx_, Canvas, CD, 0);
        Canvas.Unload(v);
        return;
    }
    print::ClipCDGraph(ctx_, Canvas, CD, kind);
}

}  // namespace print
