// The batch print run over the listed files: each file is read into the work
// slot, adjusted and analysed as the print dialog's Expand options ask, put
// into the current trace tab and printed as a trace page; a file that fails
// gets a page with its error line. The windows' side comes in as calls.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>

#include "batch/core/file_selection.h"

namespace model {
class Workspace;
struct TraceRecord;
}  // namespace model
namespace print {
class PrintEngine;
}

namespace batch {

// The print dialog's Expand options (1 = ticked; 2, greyed, counts as not).
struct PrintExpand {
    std::int16_t Mode = 0;
    std::int16_t Fix = 0;
    std::int16_t IOR = 0;
    std::int16_t Screen = 0;
    std::int16_t Hori = 0;
};

struct PrintRun {
    model::Workspace* Ws = nullptr;
    print::PrintEngine* Engine = nullptr;
    QStringList Entries;
    PrintExpand Expand;

    // The file library's read (0 = read) and the analysis library's steps.
    std::function<int(model::TraceRecord&)> Read;
    std::function<void(int slot)> SearchRecallIni;
    std::function<void(int slot)> ZeroCurTable;
    std::function<void(int slot)> ReSearchExec;
    // The windows: the labels, the error flash, a look-up message (8018,
    // 8025 or 8023 with the error), the pending events.
    std::function<void(const QString& file, const QString& place)> Show;
    std::function<void(const QString& text)> FlashError;
    std::function<void(int message, int error)> ShowLookupMessage;
    std::function<void()> ProcessEvents;
    std::function<void()> HideNoWaveLabel;
    std::function<void()> SetMenuState;
    // The hourglass pointer on (true) or back to normal (false): on while a
    // file is read, analysed and printed, normal between files and after
    // the run.
    std::function<void(bool on)> Hourglass;
    // The markers of slot 200 placed anew for file marker mode f and
    // template mode t; true when every marker then lies in range.
    std::function<void(int f, int t)> PlaceMarkers;
    std::function<bool()> MarkersInRange;
    // The display refresh of slot 200 (WaveDisplay), and the one with the
    // template's view (the current scale and shift).
    std::function<void()> WaveDisplay;
    std::function<void()> ScreenDisplay;
    std::function<void()> PrintPage;
    std::function<void(std::int16_t)> AllWaveClear;
    std::function<void(const std::exception&)> PrinterErrorBox;
    FolderLookup Lookup = LookUpInFolder;
};

// The file print run (the printer set up, its loop and its end steps).
void BatchPrintFiles(PrintRun& run);

// The fibre print run of the multi-fibre mode: a page per fibre, every
// fibre in the current display and analysis state.
struct FiberRun {
    model::Workspace* Ws = nullptr;
    print::PrintEngine* Engine = nullptr;
    // The multi-fibre event list's item choice (EventItem's "Tag").
    std::function<QString()> EventItemTag;
    std::function<void(const QString&)> SetEventItemTag;
    std::function<void()> DispEventTable100;
    std::function<int()> CurFiber;
    std::function<void(int)> SetCurrentFiber;
    std::function<void(int)> StoreFiberData;
    std::function<void()> AutoZoom;
    std::function<void()> WaveDisplay;
    std::function<void()> PrintPage;
    std::function<void(const QString& file, const QString& place)> Show;
    std::function<void()> ProcessEvents;
    std::function<void()> SetMenuState;
    std::function<void(const std::exception&)> PrinterErrorBox;
    // The hourglass pointer on (true) or back to normal (false): on for the
    // whole run.
    std::function<void(bool on)> Hourglass;
};
void BatchPrintFibers(FiberRun& run);

// The error line of a refused file, printed at the current position:
// "File :", the folder and the name, then the message.
void PrintBatchError(print::PrintEngine& engine, int langOffset, const QString& path, const QString& message);

}  // namespace batch
