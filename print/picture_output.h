// The output link as far as the pictures go: Copy > This Window and the
// floating windows' copies, Copy > Waveform only, and Graphic Output's This
// Window and Part of Window. The other output routines keep the null
// object's answers.
#pragma once

#include "mainwindow/core/links.h"
#include "print/clip_canvas.h"

namespace print {

class PictureOutput : public mainwindow::OutputLink {
public:
    PictureOutput(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                  mainwindow::Shell& shell)
        : ctx_{ws, shell, settings, look} {}

    void ClipWindow(QWidget* window, int kind) override;
    void ClipPartOfWindow() override;
    // Copy > Waveform only: the waveform picture with the tag "Clip".
    void ClipWave() override;

    // The one canvas every picture passes through.
    ClipCanvas Canvas;
    PictureContext& Context() { return ctx_; }

private:
    PictureContext ctx_;
};

}  // namespace print
