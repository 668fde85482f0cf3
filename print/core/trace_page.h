// The printed page of the current trace: the page geometry in text lines,
// the content blocks that fill the print table, the flushes, the graph, and
// in multi-fibre mode the Result block.
#pragma once

#include <cstdint>

#include "model/model_fwd.h"
#include "print/core/print_engine.h"

namespace print {

// The page's content. Each block fills rows of the engine's table or draws
// at the printer's position; the default of each is to add nothing.
class TracePageBlocks {
public:
    virtual ~TracePageBlocks() = default;
    // Starts the page's table (counters 0) and fills the blocks above the
    // picture, with page breaks where a page is full and room left for the
    // picture.
    virtual void PrintHeadBlocks() {}
    // The waveform picture at the printer's position; leaves CurrentY below it.
    virtual void PrintWavePicture() {}
    // The dispersion graph: the rows above it, the picture, the rows below.
    virtual void PrintCDGraphTop() {}
    virtual void PrintCDGraphPicture() {}
    virtual void PrintCDGraphBottom() {}
    // The multi-fibre Result block, continuing the page from PrintPageLines.
    virtual void PrintResultBlock() {}
    // The hidden canvas the pictures are composed on.
    virtual void LoadTextClip() {}
    virtual void UnloadTextClip() {}
};

// The on-screen waveform area the picture reproduces: from the top of the
// position bar HBar to the bottom of the marker strip PosMarker, in the main
// window's pixels.
struct WaveArea {
    int PosMarkerTop = 0;
    int PosMarkerHeight = 0;
    int HBarTop = 0;
    double TwipsPerPixelY = 15.0;
};

// PrintRowsPerPage and PrintPictureRows from the height h of a text line,
// the printable height and the waveform area (twips); one more picture row
// in both-ends mode on the "A + B" or "B + A" tab.
void SetPageGeometry(PrintEngine& engine, double h, double scaleHeight, double waveAreaTwips,
                     const model::Workspace& ws);

// Prints the page into the open document, which it leaves open. The printer
// is set up and the font fitted. fromPrintCommand: the job of File > Print
// (the only one that adds the multi-fibre Result block).
void PrintTracePage(PrintEngine& engine, TracePageBlocks& blocks, const model::Workspace& ws,
                    const model::SettingsBlock& ini, const WaveArea& area, bool fromPrintCommand);

}  // namespace print
