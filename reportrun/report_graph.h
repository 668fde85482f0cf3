// The trace graph of a report: one trace, or the two directions of a fibre
// ("pair"), in a dotted grid box with a cross on each event. It is drawn
// into a box of the printed page (no caption; the page prints those) or into
// a picture file with its caption lines above and below the grid.
//
// The view drawn is the scale state given (DispLeft..DispRight across 500
// display points, DispTop..DispBottom down 200). Report graphs use no
// overlay offset: the offsets of the display slots belong to the traces the
// report job parked.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "view/core/view_scale.h"

class QPainter;

namespace model {
class Workspace;
struct TraceRecord;
}  // namespace model
namespace platform {
class Printer;
}
namespace report {
class ReportState;
}

namespace reportrun {

// Layout of a picture file in layout units of 0.2 mm.
inline constexpr int kGraphFrameWidth = 2530;
inline constexpr int kGraphFrameHeight1 = 1180;  // one trace
inline constexpr int kGraphFrameHeight2 = 1225;  // pair
// Pixels per layout unit of a PNG picture: 1265 pixels across, about 200
// dots per inch at the widest the report sheet shows it, at a quarter of the
// pixels to draw and compress of one pixel per unit.
inline constexpr double kGraphPngScale = 0.5;

// What a graph reads: the traces of the display slots, their event rows, the
// view and the print settings of the graph colour (0 black on white, 1
// colour on grey, 2 colour on white) and of the event crosses.
struct WaveGraphContext {
    WaveGraphContext(model::Workspace& ws, const report::ReportState& st, const view::ScaleStateBlock& scale)
        : Ws(ws), St(st), Scale(scale) {}
    model::Workspace& Ws;
    const report::ReportState& St;
    const view::ScaleStateBlock& Scale;
    std::int16_t GraphColor = 0;
    std::int16_t GraphXMarker = 0;
    // Device units per layout unit of the picture being drawn.
    double WaveGraphScale = 1.0;
};

// The caption lines of a picture (0: fibre text, 2: scale line, 3: range
// line) and the file names of its traces.
using WaveCaptionLines = std::array<QString, 4>;
using WaveCaptionNames = std::array<QString, 2>;

// Display point of a position on the slot's trace: 1 left of the view, 2
// right of it, 0 with (x, y) set; a position outside the trace's data lies
// on the bottom edge (y 200).
std::int16_t GetWaveGraphPoint(const WaveGraphContext& ctx, int slot, std::int32_t position, std::int32_t& x,
                               std::int32_t& y);

// Background and dotted grid of the box.
void WaveGraphGrid(const WaveGraphContext& ctx, QPainter& dc, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom);
// One trace into the box, positions xFrom..xTo across and levels yTop..yBottom
// down; second draws it as the pair's second trace (reversed, B colour).
void WaveGraphTrace(const WaveGraphContext& ctx, QPainter& dc, std::int32_t xFrom, std::int32_t yTop, std::int32_t xTo,
                    std::int32_t yBottom, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    int slot, bool second);
// Crosses on the events of the slot's trace after the fibre start.
void WaveGraphEventMarks(const WaveGraphContext& ctx, QPainter& dc, int slot, std::int32_t left, std::int32_t top,
                         std::int32_t right, std::int32_t bottom);
// The caption texts of a picture; lineCount 3 (one trace) or 4 (pair).
void WaveGraphCaption(const WaveGraphContext& ctx, QPainter& dc, std::int32_t bottom, WaveCaptionLines lines,
                      const WaveCaptionNames& names, int lineCount);
// Caption face by language: the serif face for 0 and 20000, the Gothic face
// for 10000, empty otherwise.
QString GetWaveGraphFontName(std::int32_t langOffset);

// The whole graph (grid, trace or pair, crosses) into the box, in the
// painter's units; slotB < 0 draws one trace.
void DrawWaveGraph(const WaveGraphContext& ctx, QPainter& dc, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom, int slotA, int slotB);

// Picture files: ".png" (kGraphPngScale pixels per layout unit) or ".svg" by the name's
// extension, written through a temporary file; false, and no file, when it
// cannot be written.
bool MakeWaveMetaFile(WaveGraphContext& ctx, const QString& fileName, int slot, const WaveCaptionLines& lines,
                      const WaveCaptionNames& names);
bool MakeWaveMetaFile2(WaveGraphContext& ctx, const QString& fileName, int slotA, int slotB,
                       const WaveCaptionLines& lines, const WaveCaptionNames& names);

// Printer pixels per twip.
double GetPrinterPixelsPerTwip(platform::Printer& prn);
// The graph in the box (twips, converted in place to printer pixels) on the
// printer's painter; nothing when the printer has no painter.
void PrintWaveGraph(const WaveGraphContext& ctx, platform::Printer& prn, std::int32_t& left, std::int32_t& top,
                    std::int32_t& right, std::int32_t& bottom, int slot);
void PrintWaveGraph2(const WaveGraphContext& ctx, platform::Printer& prn, std::int32_t& left, std::int32_t& top,
                     std::int32_t& right, std::int32_t& bottom, int slotA, int slotB);

}  // namespace reportrun
