// The batch print run over the listed files: each file is read into the work
// slot, adjusted and analysed as the print dialog's Expand options ask, put
// into the current trace tab and printed as a trace page; a file that fails
// gets a page with its error line. The analysis steps are the library's;
// the windows are reached through PrintRunHost and the main window's
// TraceDisplay role, the multi-fibre set through FiberSet.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>

#include "batch/core/batch_run.h"
#include "batch/core/fiber_set.h"
#include "batch/core/file_selection.h"
#include "model/model_fwd.h"
#include "print/core/expand_options.h"
#include "view/core/markers.h"

namespace print {
class PrintEngine;
}
namespace view {
struct ScaleStateBlock;
}

namespace batch {

// What the print runs ask besides RunHost: the runner's error flash, a
// look-up message (8018, 8025 or 8023 with the error) and the printer's
// error box; the hourglass pointer on (true) or back to normal (false); the
// markers of slot 200 placed anew for file marker mode f and template mode
// t, whether every marker then lies in range, and the spacing of the grid
// they stand on, each on the view the page is drawn in (not the page
// before's); the refresh with the template's view (the current scale and
// shift); the page of the trace in the current tab.
class PrintRunHost : public RunHost {
public:
    virtual void FlashError(const QString& text) = 0;
    virtual void ShowLookupMessage(int message, int error) = 0;
    virtual void PrinterErrorBox(const std::exception& e) = 0;
    virtual void Hourglass(bool on) = 0;
    virtual view::MarkerState PlaceMarkers(int f, int t) = 0;
    virtual bool MarkersInRange() = 0;
    virtual double MarkerGridStep() = 0;
    virtual void ScreenDisplay() = 0;
    virtual void PrintPage() = 0;
};

struct PrintRun {
    model::Workspace* Ws = nullptr;
    print::PrintEngine* Engine = nullptr;
    QStringList Entries;
    print::ExpandOptions Expand;
    // The runner, and the main window's refreshes (WaveDisplay of slot 200,
    // the menu state, the clear after the run).
    PrintRunHost* Host = nullptr;
    mainwindow::TraceDisplay* Display = nullptr;
    FolderLookup Lookup = LookUpInFolder;
};

// The file print run (the printer set up, its loop and its end steps). The
// hourglass is on while a file is read, analysed and printed, normal between
// files and after the run.
void BatchPrintFiles(PrintRun& run);

// The fibre print run of the multi-fibre mode: a page per fibre, every
// fibre in the current display and analysis state, the hourglass on for the
// whole run.
struct FiberRun {
    model::Workspace* Ws = nullptr;
    print::PrintEngine* Engine = nullptr;
    PrintRunHost* Host = nullptr;
    mainwindow::TraceDisplay* Display = nullptr;
    // The multi-fibre set: its current fibre and event list item choice.
    FiberSet* Fibers = nullptr;
};
void BatchPrintFibers(FiberRun& run);

// The markers of slot 200 placed anew for file marker mode f and template
// mode t on a view whose scale state is `s`: the pattern as for no events
// (kept within the stretch around it as on the screen) where the file has
// no marker set and the current event lies outside its table, else the
// current event's set; the loss markers reset for a file in the loss mode,
// the splice markers for one in the splice mode printed in that mode. The
// markers' state tells which sides of a placed pattern measure nothing.
view::MarkerState PlaceFileMarkers(model::Workspace& ws, const view::ScaleStateBlock& s, int f, int t);

// The error line of a refused file, printed at the current position:
// "File :", the folder and the name, then the message.
void PrintBatchError(print::PrintEngine& engine, int langOffset, const QString& path, const QString& message);

}  // namespace batch
