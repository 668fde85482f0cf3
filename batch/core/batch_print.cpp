/*
 * Prints a batch as one print job, with trace pages for listed files or for fibres. In the file
 * run, PrintFile checks an entry, reads and adjusts it in the work slot, copies it to slot 200,
 * where the analysis for the current mode may run, and stores it in the current tab before the
 * page is printed. A template record, copied before the first file, supplies the Expand values,
 * because slot 200 is overwritten as files pass. Both loops watch the engine's CancelFlag between
 * steps and leave it at 1 when they end.
 */
#include "batch/core/batch_print.h"

#include <exception>
#include <memory>

#include "batch/core/batch_run.h"
#include "libs/analysis/analysis.h"
#include "libs/lossmeter/lossmeter.h"
#include "mainwindow/core/trace_display.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "platform/printer.h"
#include "platform/strings.h"
#include "print/core/print_engine.h"
#include "view/core/markers.h"

namespace batch {

view::MarkerState PlaceFileMarkers(model::Workspace& ws, const view::ScaleStateBlock& s, int f, int t) {
    model::TraceRecord& cur = ws.CurWaveRec();
    view::MarkerState ms{};
    if (f == 0 || f == 3) {
        // An event number outside the table places the markers as for no
        // events.
        const bool inTable = cur.CurEvent >= 1 && cur.CurEvent <= cur.EventCount;
        // An empty table and a stale event number share this branch, so the index arithmetic below
        // runs only with CurEvent between 1 and EventCount.
        if (cur.EventCount <= 0 || !inTable) {
            view::SetDefaultMarker(ws, s, ms);
        } else if (t == 1 || cur.EventCount == 1 || cur.CurEvent == 1) {
            view::SetMarkerFromEvent(ws, ms);
        } else {
            // The pair spans the current event and the one before it: CurEvent 3 takes Events[2]
            // for marker 0 and Events[1] for marker 1. CurEvent 1 has no predecessor and is caught
            // by the branch above, which keeps the second index from becoming -1.
            cur.Markers[0] = cur.Events[cur.CurEvent - 1].Position[0];
            cur.Markers[1] = cur.Events[cur.CurEvent - 2].Position[0];
        }
    } else if (f == 1) {
        view::ResetMarkerLoss(ws, s, ms);
    } else if (t == 1) {
        // In any other file mode with t not 1, the markers stay as they are and the state returned
        // is the default one.
        view::ResetMarkerSplice(ws, s, ms);
    }
    return ms;
}

void PrintBatchError(print::PrintEngine& engine, int langOffset, const QString& path, const QString& message) {
    if (!engine.Prn) return;
    platform::Printer& p = *engine.Prn;
    p.Print(QString(), true);
    p.Print(platform::ResString(langOffset, 100) + path, true);
    p.Print(QString(), true);
    p.Print(QStringLiteral("        ") + message, true);
}

namespace {

void Yield(PrintRun& r) { r.Host->ProcessEvents(); }
bool Cancelled(const PrintRun& r) { return r.Engine->CancelFlag == 1; }
// A template because PrintRun and FiberRun are unrelated types that both carry a Host.
template <typename Run>
void Hourglass(Run& r, bool on) {
    r.Host->Hourglass(on);
}
analysis::SearchRequest Request(int slot) { return analysis::SearchRequest{1, static_cast<std::int16_t>(slot)}; }

// The analysis of slot 200 in the current measurement mode.
void AnalyseInCurrentMode(PrintRun& r, const model::TraceRecord& tpl) {
    model::Workspace& ws = *r.Ws;
    model::TraceRecord& cur = ws.CurWaveRec();
    // The file's own marker mode comes from the work slot, since the next line overwrites the one
    // in slot 200. Comparing it with the template's mode below decides whether the markers need
    // placing anew.
    const int f = ws.WorkWaveRec().MarkerMode;
    cur.MarkerMode = tpl.MarkerMode;
    cur.SavedAnalysis = tpl.SavedAnalysis;
    cur.AnalysisMode = tpl.AnalysisMode;
    cur.LossMethod = tpl.LossMethod;
    const int t = cur.MarkerMode;
    if (ws.CurMeasState().Mode == model::StepEventTable) {
        cur.SpliceThreshold = tpl.SpliceThreshold;
        cur.ReflThreshold = tpl.ReflThreshold;
        cur.EndThreshold = tpl.EndThreshold;
        cur.CurEvent = tpl.CurEvent;
        // With ExpandFix the template's event table replaces the file's, along with the end
        // position and totals that belong to it. FixedEvents is set before the search below runs,
        // so the search finds both the table and the flag in place.
        if (r.Expand.ExpandFix == 1) {
            cur.EventCount = tpl.EventCount;
            cur.FiberEndPos = tpl.FiberEndPos;
            cur.TotalLoss = tpl.TotalLoss;
            cur.TORLFlag = tpl.TORLFlag;
            cur.TotalReturnLoss = tpl.TotalReturnLoss;
            std::copy(std::begin(tpl.Events), std::end(tpl.Events), std::begin(cur.Events));
            cur.FixedEvents = 1;
        }
        analysis::a_ReSearchExec(model::kSlotCur, Request(model::kSlotCur));
        return;
    }
    // Keeps its default state when the template's markers are copied or when both modes agree;
    // only a fresh placement can report sides without room.
    view::MarkerState placed;
    if (r.Expand.ExpandFix == 1) {
        cur.CurMarker = tpl.CurMarker;
        std::copy(std::begin(tpl.Markers), std::end(tpl.Markers), std::begin(cur.Markers));
    } else if (f != t) {
        placed = r.Host->PlaceMarkers(f, t);
    }
    // Leaving here skips the measurement, not the page: PrintFile still stores and prints the
    // trace.
    if (!r.Host->MarkersInRange()) return;
    if (t == 1) view::MeasureSpliceAtMarkers(view::SidesWithoutRoom(placed, ws), cur);
    if (t == 2) lossmeter::MeasLossTORL(cur.LossMethod, cur.Markers, cur, cur.LossResult, r.Host->MarkerGridStep());
}

// One listed file: its page, or its error line. False when the run stops.
bool PrintFile(PrintRun& r, const BatchEntryParts& e, const model::TraceRecord& tpl) {
    model::Workspace& ws = *r.Ws;
    const int lang = ws.LangOffset;
    model::TraceRecord& work = ws.WorkWaveRec();
    auto refuse = [&](int message) {
        const QString text = platform::ResString(lang, message);
        PrintBatchError(*r.Engine, lang, e.Path, text);
        r.Host->FlashError(text);
    };
    // A folder or name the record cannot hold is never cut.
    if (const int tooLong = RecordFieldMessage(e.Folder, e.Name)) {
        refuse(tooLong);
        return true;
    }
    model::StrToByte(e.Folder, work.FileDir);
    model::SetFileName(work, e.Name);
    // A copy, because the check strips "x/../" steps from its argument; the error line still
    // prints the entry's path as listed.
    QString path = e.Path;
    QString name;
    int message = 0;
    int error = 0;
    const std::int16_t checked = CheckBatchFilePath(path, name, message, error, r.Lookup);
    // A message does not imply a refusal: when the file is found but the folder look-up then
    // fails, the message is shown and the check still passes.
    if (message != 0) r.Host->ShowLookupMessage(message, error);
    // The name is also empty for a path ending in "/", so such an entry is refused even when the
    // look-up raised no error.
    if (checked == 0 || name.isEmpty()) {
        refuse(8095);
        return true;
    }
    // Stays on through the returns below; BatchPrintFiles resets the pointer after the page feed,
    // or after its loop when the run stops.
    Hourglass(r, true);
    if (r.Host->Read(work) != 0) {
        refuse(8037);
        return true;
    }
    if (work.HasWaveData == 0) return true;
    analysis::a_SearchRecallIni(Request(model::kSlotWork));
    if (work.TORLFlag == 0) analysis::a_ZeroCurTable(Request(model::kSlotWork));
    // Lets a pending Cancel click take effect before the current tab and slot 200 are changed for
    // this file.
    Yield(r);
    if (Cancelled(r)) return false;

    const int c = ws.SelState.CurWave[0];
    r.Host->HideNoWaveLabel();
    work.DispOn = 1;
    ws.MeasState[static_cast<std::size_t>(c)].Group = 0;
    // Template values go into the work record before the copy to slot 200, so the analysis there
    // already sees them.
    if (r.Expand.ExpandIOR == 1) work.IOR = tpl.IOR;
    if (r.Expand.ExpandHori == 1) work.ZeroOffset = tpl.ZeroOffset;
    // A print-mode file is refused before it reaches slot 200, which then
    // stays equal to the tab.
    if (r.Expand.ExpandMode == 1 && work.FileKind == 1) {
        refuse(8096);
        return true;
    }
    model::CopyTraceSlot(ws, model::kSlotCur, model::kSlotWork);
    model::MeasStateEntry& ms = ws.CurMeasState();
    if (r.Expand.ExpandMode != 1) {
        const int f = work.MarkerMode;
        // Marker mode 0 gives the event table, 3 auto zoom and the rest the marker step. Update
        // becomes 1 only for the marker step with a FileKind other than 1: mode 2 with FileKind 0
        // gives StepMarker and 1.
        ms.Mode = f == 0 ? model::StepEventTable : f == 3 ? model::StepAutoZoom : model::StepMarker;
        ms.Update = f == 0 || f == 3 || work.FileKind == 1 ? 0 : 1;
    } else {
        AnalyseInCurrentMode(r, tpl);
    }
    // Follows the analysis so that the tab is stored with its results.
    model::StoreCurrentTrace(ws, c);
    ms.VOffset = 0;
    ms.Loaded = -1;
    if (ws.SelState.WaveCount == 0) ws.SelState.WaveCount = 1;
    ws.SelState.MeasParaFlag = 0;
    if (r.Expand.ExpandScreen == 1) {
        model::TraceRecord& cur = ws.CurWaveRec();
        cur.SavedAnalysis = tpl.SavedAnalysis;
        cur.ViewStart = tpl.ViewStart;
        cur.HScale = tpl.HScale;
        cur.VOffset = tpl.VOffset;
        cur.VScale = tpl.VScale;
        r.Host->ScreenDisplay();
    } else {
        r.Display->WaveDisplay();
    }
    r.Host->PrintPage();
    return true;
}

}  // namespace

void BatchPrintFiles(PrintRun& r) {
    model::Workspace& ws = *r.Ws;
    print::PrintEngine& engine = *r.Engine;
    // The template: the trace on view when the run starts.
    const auto tpl = std::make_unique<model::TraceRecord>(ws.CurWaveRec());
    try {
        if (engine.StartJob()) {
            if (ws.SelState.WaveCount == 0) {
                ws.SelState.MeasStateNo = 0;
                ws.SelState.CurWave[0] = 0;
            }
            const int n = static_cast<std::int16_t>(r.Entries.size());
            for (int i = 0; i < n; ++i) {
                // The window shows the file's whole name (the entry's first
                // characters are the name cut and padded).
                const BatchEntryParts e = SplitBatchEntry(r.Entries[i]);
                r.Host->ShowFile(e.Name, QString());
                Yield(r);
                if (Cancelled(r)) break;
                r.Host->ShowFile(e.Name, RunPlaceText(i + 1, n));
                // A refused file returns true and still gets its page feed, which keeps its error
                // line on a page of its own; false means a cancel and ends the loop.
                if (!PrintFile(r, e, *tpl)) break;
                if (engine.CancelFlag != 0) break;
                if (engine.Prn) engine.Prn->NewPage();
                Hourglass(r, false);
            }
            r.Display->SetMenuState();
            Hourglass(r, false);
            Yield(r);
            if (engine.Prn) engine.Prn->EndDoc();
        }
    } catch (const std::exception& e) {
        Hourglass(r, false);
        // An exception raised once the run is cancelled is not reported to the user, but the
        // document is still discarded.
        if (engine.CancelFlag == 0) r.Host->PrinterErrorBox(e);
        // A failing run leaves no open document behind.
        if (engine.Prn) engine.Prn->KillDoc();
    }
    if (r.Expand.ExpandFix == 1 || r.Expand.ExpandScreen == 1) {
        r.Display->AllWaveClear(1);
    }
    // Set on every way out, including a normal end and a job that did not start, so after the run
    // a 1 does not prove that the user cancelled.
    engine.CancelFlag = 1;
    Hourglass(r, false);
}

void BatchPrintFibers(FiberRun& r) {
    model::Workspace& ws = *r.Ws;
    print::PrintEngine& engine = *r.Engine;
    const bool eventTable = ws.CurMeasState().Mode == model::StepEventTable;
    FiberSet& set = *r.Fibers;
    // The item choice and the current fibre are noted before the loop changes them, for the
    // restore at the end.
    const QString tag = set.EventItemTag();
    const int current = set.CurFiber();
    Hourglass(r, true);
    try {
        if (engine.StartJob()) {
            if (eventTable) {
                // The list of items while the pages print.
                set.SetEventItemTag(QStringLiteral("5"));
                r.Display->DispEventTable100();
            }
            // Slot 200 holds the working state of the current fibre; it is written back to the set
            // before the loop makes other fibres current. The range test covers a set without a
            // current fibre.
            if (current >= 0 && current < ws.FiberCount()) {
                model::CopyWaveInfo(ws.Fiber(current).Rec, ws.CurWaveRec());
                model::CopyWaveData(ws.Fiber(current), ws.Cur());
                model::CopySearchWork(current, model::kSlotCur);
            }
            const int n = ws.FiberNum;
            for (int k = 0; k < n; ++k) set.StoreFiberData(k);
            for (int f = 0; f < n; ++f) {
                // The loop runs to FiberNum while the records are bounded by FiberCount. With 8
                // and 6, f = 6 and 7 leave the labels unchanged instead of indexing past the set.
                if (f < ws.FiberCount()) r.Host->ShowFile(model::FileNameOf(ws.Fiber(f).Rec), QString());
                // Pages come faster than a window needs to repaint: events
                // pass between them a few times a second.
                if (engine.EventsDue()) {
                    r.Host->ProcessEvents();
                    engine.EventsPassed();
                }
                if (engine.CancelFlag == 1) break;
                if (f < ws.FiberCount()) r.Host->ShowFile(model::FileNameOf(ws.Fiber(f).Rec), RunPlaceText(f + 1, n));
                // The window is redrawn once, below, for the page.
                set.SetCurrentFiberUndrawn(f);
                // Must follow the change of fibre, because the zoom takes CurEvent from slot 200,
                // and precede WaveDisplay, so that the page shows the zoomed view.
                if (ws.CurMeasState().Mode == model::StepAutoZoom)
                    analysis::a_AutoZoom(ws.CurWaveRec().CurEvent, model::kSlotCur);
                r.Display->WaveDisplay();
                r.Host->PrintPage();
                if (engine.CancelFlag != 0) break;
                if (engine.Prn) engine.Prn->NewPage();
            }
            r.Display->SetMenuState();
            Hourglass(r, false);
            r.Host->ProcessEvents();
            if (engine.Prn) engine.Prn->EndDoc();
        }
    } catch (const std::exception& e) {
        Hourglass(r, false);
        if (engine.CancelFlag == 0) r.Host->PrinterErrorBox(e);
        if (engine.Prn) engine.Prn->KillDoc();
    }
    // Outside the try block, so the user's view also returns after a printer error. The item
    // choice goes back first, so that it is in place when SetCurrentFiber runs.
    if (eventTable) set.SetEventItemTag(tag);
    set.SetCurrentFiber(current);
    engine.CancelFlag = 1;
    Hourglass(r, false);
}

}  // namespace batch
