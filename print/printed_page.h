// The printed trace page with its graphs and dispersion blocks: the head
// blocks of the page content, the dispersion conditions and results, the
// rows around the dispersion graph, and the waveform or dispersion graph
// composed on the canvas and sent to the printer. The window's captions are
// taken afresh from its snapshot where the head blocks, the rows around the
// dispersion graph and the Result block begin.
#pragma once

#include <memory>

#include "print/core/cd_page_blocks.h"
#include "print/core/page_head.h"
#include "print/graph_print.h"

namespace print {

class PrintedTracePage : public TracePageContent {
public:
    PrintedTracePage(PrintEngine& engine, PictureContext& ctx, ClipCanvas& canvas, CDGraphSource cd,
                     CaptionTable& texts);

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
    // The window's captions as it shows them now.
    void TakeCaptions();

    PictureContext& ctx_;
    ClipCanvas& canvas_;
    CDGraphSource source_;
    CaptionTable& pageTexts_;
    std::unique_ptr<CDPageBlocks> cd_;
};

}  // namespace print
