/*
 * Prints one trace page as a fixed sequence: geometry, head blocks, picture or dispersion graph,
 * then possibly the Result block. The geometry is stored in the engine first, so the blocks can
 * rely on its row counts. What is printed comes from the caller's TracePageBlocks; the choice of
 * blocks depends on the print format, the display mode and the view.
 */
#include "print/core/trace_page.h"

#include <cmath>

#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/workspace.h"

namespace print {

void SetPageGeometry(PrintEngine& engine, double h, double scaleHeight, double waveAreaTwips,
                     const model::Workspace& ws) {
    // Written as a negation so that NaN is refused along with zero and negative heights.
    if (!(h > 0)) throw platform::PrinterError("no text height");
    engine.PrintRowsPerPage = model::RoundToInt16(scaleHeight / h - 2);
    // For h 240 and an area of 3420: floor(15.25) + 3 = 18 rows.
    double rows = std::floor((h + waveAreaTwips) / h) + 3;
    const model::SelStateBlock& sel = ws.SelState;
    if (sel.DispMode[0] == model::ModeBothEnds && (sel.CurWave[1] == 2 || sel.CurWave[1] == 3)) rows += 1;
    engine.PrintPictureRows = model::RoundToInt16(rows);
}

void PrintTracePage(PrintEngine& engine, TracePageBlocks& blocks, const model::Workspace& ws,
                    const model::SettingsBlock& ini, const WaveArea& area, bool fromPrintCommand) {
    if (!engine.Prn) throw platform::PrinterError("no printer");
    platform::Printer& prn = *engine.Prn;
    const double h = model::RoundHalfEven(prn.TextHeight(QStringLiteral("A")));
    const double p =
        model::RoundHalfEven((area.PosMarkerTop + area.PosMarkerHeight - area.HBarTop + 2) * area.TwipsPerPixelY);
    SetPageGeometry(engine, h, prn.ScaleHeight(), p, ws);

    engine.PrintLineClear();
    prn.Print(QString(), true);
    blocks.PrintHeadBlocks();
    // The head rows must be on paper before a picture is drawn at the printer's position.
    engine.PrintLineFlush();

    const model::SelStateBlock& sel = ws.SelState;
    if (ini.PrintFormat != 1) {
        blocks.LoadTextClip();
        if (sel.DispMode[0] == model::ModeNormal && sel.DispMode[1] >= model::ViewCDGraphFirst &&
            sel.DispMode[1] <= model::ViewCDGraphLast) {
            blocks.PrintCDGraphTop();
            blocks.PrintCDGraphPicture();
            blocks.PrintCDGraphBottom();
        } else {
            blocks.PrintWavePicture();
        }
        blocks.UnloadTextClip();
    }

    if (ws.CurMeasState().Mode != model::StepAutoZoom && sel.DispMode[0] == model::ModeMultiFiber && fromPrintCommand) {
        // Tells the Result block how many lines are already used: 2640 twips at h 240 are 11.
        engine.PrintPageLines = model::RoundToInt16(prn.CurrentY / h);
        blocks.PrintResultBlock();
        engine.PrintLineFlush();
    }
}

}  // namespace print
