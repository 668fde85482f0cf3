// The output link as far as the pictures go: Copy > This Window and the
// floating windows' copies, Copy > Waveform only, and Graphic Output's This
// Window and Part of Window. The other output routines keep the null
// object's answers.
#pragma once

#include "mainwindow/core/links.h"
#include "print/cd_graph_picture.h"
#include "print/clip_canvas.h"

namespace print {

class PictureOutput : public mainwindow::OutputLink {
public:
    // `copy`: the window's trace view's copy picture the pictures are
    // composed on, drawn at the view's scales; `cd`: the
    // dispersion views' state and graph drawing (nullptr leaves the graph
    // picture empty).
    PictureOutput(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                  view::CopyCanvas& copy, mainwindow::WindowPicture& picture, mainwindow::DialogHost& dialogs,
                  mainwindow::TraceDisplay& display, dispersion::CDGraphCopy* cd = nullptr)
        : CD(cd), ctx_{ws, copy, picture, dialogs, display, settings, look} {}

    void ClipWindow(QWidget* window, int kind) override;
    void ClipPartOfWindow() override;
    // Copy > Waveform only: the waveform picture with the tag "Clip".
    void ClipWave() override;
    // Copy > Waveform only in a dispersion graph view (0) and Graphic
    // Output's graph alone (1) or with its axis values and captions (2).
    void ClipCDGraph(int kind) override;

    // The one canvas every picture passes through.
    ClipCanvas Canvas;
    // The dispersion views' state and graph drawing.
    CDGraphSource CD;
    PictureContext& Context() { return ctx_; }

private:
    PictureContext ctx_;
};

}  // namespace print
