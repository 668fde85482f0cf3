// The printed trace page with its graphs and dispersion blocks: the head
// blocks of the page content, the dispersion conditions and results, the
// rows around the dispersion graph, and the waveform or dispersion graph
// composed on the canvas and sent to the printer. The window's controls are
// found by name once a page, where the head blocks begin; each caption is
// read as the window shows it when printed.
#pragma once

#include <memory>

#include "mainwindow/core/window_picture.h"
#include "print/core/cd_page_blocks.h"
#include "print/core/page_head.h"
#include "print/graph_print.h"

namespace print {

// The window's captions of the page being printed; empty until taken.
class WindowPageTexts : public PageTexts {
public:
    QString Caption(const QString& name) const override { return captions_ ? captions_->Caption(name) : QString(); }
    void Take(mainwindow::WindowPicture& picture) { captions_ = picture.Captions(); }
    bool Taken() const { return captions_ != nullptr; }

private:
    std::unique_ptr<mainwindow::WindowCaptions> captions_;
};

class PrintedTracePage : public TracePageContent {
public:
    PrintedTracePage(PrintEngine& engine, PictureContext& ctx, ClipCanvas& canvas, CDGraphSource cd,
                     WindowPageTexts& texts);

    void PrintHeadBlocks() override;
    void PrintResultBlock() override;

    void PrintCDCondBlock() override;
    void PrintCDResultBlock() override;
    void PrintCDGraphTop() override;
    void PrintCDGraphBottom() override;
    void PrintWavePicture() override;
    void PrintCDGraphPicture() override;
    void LoadTextClip() override;
    void UnloadTextClip() override;

    GraphPrintEnv Graph;

private:
    // The dispersion blocks over the views' state; nullptr without it.
    CDPageBlocks* CD();
    // The window's captions of this page: found at the page's head blocks,
    // or at its first block that reads them.
    void TakeCaptions(bool newPage);

    PictureContext& ctx_;
    ClipCanvas& canvas_;
    CDGraphSource source_;
    WindowPageTexts& pageTexts_;
    std::unique_ptr<CDPageBlocks> cd_;
};

}  // namespace print
