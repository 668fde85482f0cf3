#include "print/picture_output.h"

#include "mainwindow/core/shell.h"
#include "print/clip_wave.h"
#include "print/core/picture_rules.h"
#include "print/window_pictures.h"

namespace print {

void PictureOutput::ClipWindow(QWidget* window, int kind) { print::ClipWindow(ctx_, Canvas, window, kind); }

void PictureOutput::ClipPartOfWindow() { print::ClipPartOfWindow(ctx_, Canvas); }

void PictureOutput::ClipWave() {
    view::WaveView& v = ctx_.Shell.TraceWaveView();
    Canvas.Load(v);
    Canvas.Tag = QString::fromLatin1(kTagClip);
    print::ClipWave(ctx_, Canvas);
    Canvas.Unload(v);
}

}  // namespace print
