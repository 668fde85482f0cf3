/*
 * Puts the batch dialogs on screen and joins the runner window to the loops that write text or
 * print pages. BpDlg picks the kind of run, and the window calls back through RunLoop into
 * OutputText, PrintFibers or PrintFiles. Each of these fills a run structure and passes it to its
 * batch loop with a host object, through which the loop reaches the windows, the trace files and
 * the printing side. While ContiDlg is open, conti_ points to its dialog, and text and file runs
 * take their entries from there.
 */
#include "batch/batch_dialogs.h"

#include "batch/batch_progress_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <optional>

#include "batch/batch_file_selection.h"
#include "batch/core/batch_print.h"
#include "batch/core/fiber_set.h"
#include "batch/option_dlg.h"
#include "libs/tracefile/tracefile.h"
#include "mainwindow/core/analysis_window_host.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/window_picture.h"
#include "mainwindow/core/multi_fiber_view.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/trace_display.h"
#include "mainwindow/core/trace_output_host.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/qt_printer.h"
#include "platform/widgets/wait_cursor.h"
#include "print/core/print_engine.h"
#include "print/core/trace_page.h"
#include "print/print_output.h"
#include "ui/modal_dialog.h"
#include "ui/print_messages.h"
#include "view/core/event_order.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "view/wave_roles.h"

namespace batch {

namespace {

// The runner's window and the main window as a text run sees them.
class TextRunner : public TextRunHost {
public:
    TextRunner(batch::BpDlg& w, mainwindow::MultiFiberView& view) : w_(w), view_(view) {}
    int Read(model::TraceRecord& rec) override { return tracefile::DataFileRead(rec); }
    void ShowFile(const QString& file, const QString& place) override { w_.ShowFile(file, place); }
    // The run works inside the window's own event loop, so repaints and a press on the cancel
    // button are handled only when the loop calls this.
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    void HideNoWaveLabel() override { view_.HideNoWaveLabel(); }
    int Ask(const QString& text, bool retryCancel) override {
        return platform::MsgBox(
            text, retryCancel ? platform::MsgButtons::RetryCancel : platform::MsgButtons::AbortRetryIgnore,
            platform::MsgIcon::Warning, QString(), &w_);
    }
    void Tell(const QString& text) override {
        platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(), &w_);
    }

private:
    batch::BpDlg& w_;
    mainwindow::MultiFiberView& view_;
};

// The runner's window, the main window and the printing side as a print
// run sees them.
class PrintRunner : public PrintRunHost {
public:
    PrintRunner(model::Workspace& ws, const model::SettingsBlock& ini, const BatchWindow& window,
                print::PrintOutput& out, batch::BpDlg& w)
        : ws_(ws), ini_(ini), window_(window), out_(out), w_(w) {}
    int Read(model::TraceRecord& rec) override { return tracefile::DataFileRead(rec); }
    void ShowFile(const QString& file, const QString& place) override { w_.ShowFile(file, place); }
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    void HideNoWaveLabel() override { window_.FiberView.HideNoWaveLabel(); }
    void FlashError(const QString& text) override { w_.FlashError(text); }
    void ShowLookupMessage(int message, int error) override {
        QString text = platform::ResString(ws_.LangOffset, message);
        // Only message 8023 ends in the error number: with error 53 the text gets "53." added
        // straight to its end, so any space before the number has to be in the resource string.
        if (message == 8023) text += QString::number(error) + QLatin1Char('.');
        platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(), &w_);
    }
    void PrinterErrorBox(const std::exception& e) override {
        // The engine may have no printer yet when the error comes; the box then gets an empty
        // target instead of reading through a null pointer.
        const print::PrintEngine& engine = out_.Engine;
        ui::PrinterErrorMsg(e, engine.Prn ? engine.Prn->Target() : platform::PrinterTarget{}, ws_.LangOffset, &w_);
    }
    // Repeated calls with true keep the one cursor object, so a single false ends the hourglass. A
    // false with no cursor held does nothing, and destroying the host also gives the cursor back
    // if a run ends early.
    void Hourglass(bool on) override {
        if (!on)
            wait_.reset();
        else if (!wait_)
            wait_.emplace();
    }
    view::MarkerState PlaceMarkers(int f, int t) override;
    bool MarkersInRange() override { return window_.FiberView.CheckMarkerRange(); }
    // Worked out afresh at each call, because the fitted step depends on the file now in the slot.
    double MarkerGridStep() override { return PageScales().SnapDist; }
    void ScreenDisplay() override { window_.FiberView.ScreenDisplay(); }
    void PrintPage() override {
        // The marker and bar positions are read from the live picture for each page, so the page
        // follows the window's layout at that moment.
        print::WaveArea area;
        const mainwindow::GraphControls graph = window_.Picture.Graph();
        const QRect pos = graph.PosMarker;
        const QRect bar = graph.HBar;
        area.PosMarkerTop = pos.top();
        area.PosMarkerHeight = pos.height();
        area.HBarTop = bar.top();
        print::PrintTracePage(out_.Engine, *out_.Blocks, ws_, ini_, area, false);
    }

private:
    // The scale state of the view the page of the trace in slot 200 is drawn
    // in, while the window still shows the page before: with the template's
    // scale and shift the view keeps its steps (only its ranges follow the
    // file), else it is fitted to the file as the page's refresh fits it.
    // The record keeps its stored view until that refresh.
    view::ScaleStateBlock PageScales() {
        view::ViewScales vs = window_.Analysis.TraceScales();
        if (out_.Expand.ExpandScreen == 1) return vs.ScaleState;
        vs.ScaleErrors = nullptr;  // the refresh reports a view it cannot fit
        model::TraceRecord& cur = ws_.CurWaveRec();
        // InitScale works on the current record as well as on the local scales, so these three
        // values are saved before the call and put back after it.
        const std::int32_t hScale = cur.HScale, viewStart = cur.ViewStart, vScale = cur.VScale;
        view::InitScale(ws_, vs);
        cur.HScale = hScale;
        cur.ViewStart = viewStart;
        cur.VScale = vScale;
        return vs.ScaleState;
    }

    model::Workspace& ws_;
    const model::SettingsBlock& ini_;
    const BatchWindow& window_;
    print::PrintOutput& out_;
    batch::BpDlg& w_;
    std::optional<platform::WaitCursor> wait_;
};

// Uses the scales of the page about to be drawn; those of the page still on screen could put the
// markers on the wrong steps.
view::MarkerState PrintRunner::PlaceMarkers(int f, int t) { return PlaceFileMarkers(ws_, PageScales(), f, t); }

// The printer's colours from the palette.
void PrepareEngine(print::PrintEngine& engine) {
    // Read at the start of each print run, so a changed palette takes effect with the next run.
    const QPalette palette = QApplication::palette();
    engine.PrintTextColor = platform::BgrFromColor(palette.color(QPalette::WindowText));
    engine.PrintBackColor = platform::BgrFromColor(palette.color(QPalette::Base));
}

}  // namespace

// The printing argument may be null. PrintFibers and PrintFiles use it unchecked and rely on the
// test in RunLoop.
BatchDialogs::BatchDialogs(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                           BatchWindow window, FiberSet& fibers, mainwindow::OutputLink& output,
                           print::PrintOutput* printing)
    : ws_(ws),
      settings_(settings),
      look_(look),
      window_(window),
      fibers_(fibers),
      output_(output),
      printing_(printing) {}

void BatchDialogs::OptionDlg() {
    // The class needs its namespace here, since plain OptionDlg inside this method names the
    // method itself.
    batch::OptionDlg dlg(ws_, settings_.IniData, window_.Display, window_.Dialogs, look_, fibers_,
                         window_.Dialogs.DialogParent());
    ui::RunModal(dlg);
}

model::DlgResult BatchDialogs::ContiDlg() {
    ContiHooks hooks{output_, *this, BatchTextFolder};
    batch::ContiDlg dlg(ws_, settings_, window_.TextOutput, window_.Dialogs, look_, hooks,
                        window_.Dialogs.DialogParent());
    // The pointer refers to a local dialog, so it is set only for the modal run and cleared before
    // the dialog goes out of scope.
    conti_ = &dlg;
    const model::DlgResult answer = ui::RunForAnswer(dlg);
    conti_ = nullptr;
    // BpDlg reads this flag to choose the kind of run; left set, it would turn the next print
    // batch into a text run.
    window_.TextOutput.SetBatchTextChosen(false);
    return answer;
}

void BatchDialogs::BpDlg() {
    const bool text = window_.TextOutput.BatchTextChosen();
    const bool multi = ws_.SelState.DispMode[0] == model::ModeMultiFiber;
    // Text wins over the display mode: with text chosen in multi-fibre mode the kind is Text,
    // while multi is still passed to the window as true.
    const BatchRunKind kind = text ? BatchRunKind::Text : multi ? BatchRunKind::Fibers : BatchRunKind::Files;
    QWidget* parent = window_.Dialogs.DialogParent();
    // Asked before a window or printer is made, so a refusal leaves nothing to undo. A text run
    // skips the question.
    if (!text && !ui::MayReplaceFile(platform::PdfTargetFile(window_.Dialogs.Printer()), ws_.LangOffset, parent))
        return;
    // A text run touches no printer; its window still keeps CancelFlag.
    print::PrintEngine textEngine;
    // The window and the run share this engine, which is how a cancel in the window reaches the
    // loop. The local one is declared before the dialog and so outlives it.
    print::PrintEngine* engine = &textEngine;
    std::unique_ptr<platform::Printer> printer;
    if (!text && printing_) {
        engine = &printing_->Engine;
        engine->LangOffset = ws_.LangOffset;
        printer = printing_->MakePrinter(window_.Dialogs.Printer());
    }
    batch::BpDlg dlg(kind, *engine, std::move(printer), ws_.LangOffset, multi, look_, parent);
    // A print run needs the print output; without it only the text run is there.
    struct Loops final : BatchLoops {
        explicit Loops(BatchDialogs& owner) : d(owner) {}
        void RunLoop(BatchRunKind k, batch::BpDlg& w) override {
            // Without the print output, a print kind matches no branch and the call returns with
            // nothing done.
            if (k == BatchRunKind::Text)
                d.OutputText(w);
            else if (d.printing_ && k == BatchRunKind::Fibers)
                d.PrintFibers(w);
            else if (d.printing_)
                d.PrintFiles(w);
        }
        BatchDialogs& d;
    } loops(*this);
    dlg.SetLoops(loops);
    ui::RunModal(dlg);
}

void BatchDialogs::OutputText(batch::BpDlg& w) {
    const model::SettingsBlock& ini = settings_.IniData;
    TextRunner host(w, window_.FiberView);
    TextRun run;
    run.Ws = &ws_;
    // With no ContiDlg open the entries keep their default.
    if (conti_) run.Entries = conti_->Entries();
    run.Folder = BatchTextFolder;
    // These settings are numbers, and only the value 1 switches a part on.
    run.Header = ini.TextHeader == 1;
    run.Events = ini.TextEventData == 1;
    run.Points = ini.TextWaveform == 1;
    run.CancelFlag = &w.Engine().CancelFlag;
    run.Units = &ws_.Units;
    run.Ini = &ini;
    run.DateFormat = window_.Analysis.DateFormatSetting();
    run.Host = &host;
    run.Display = &window_.Display;
    {
        // The inner block ends the wait cursor before Form_Unload closes the run.
        platform::WaitCursor wait;
        batch::BatchOutputText(run);
    }
    w.Form_Unload();
}

// Shared frame of both print runs. The caller fills in what is special to its run type, and this
// adds the workspace, engine, host and display before calling the loop. The host is a local, so
// the run's pointer to it is good only until this returns.
template <typename Run>
void BatchDialogs::RunPrint(batch::BpDlg& w, Run& run, void (*runPrint)(Run&)) {
    print::PrintOutput& out = *printing_;
    PrepareEngine(out.Engine);
    PrintRunner host(ws_, settings_.IniData, window_, out, w);
    run.Ws = &ws_;
    run.Engine = &out.Engine;
    run.Host = &host;
    run.Display = &window_.Display;
    // The text clip is needed for every print format except 1. It is loaded once around the whole
    // run, not per page, and the same flag decides the unloading so that the two calls stay
    // paired.
    const bool picture = settings_.IniData.PrintFormat != 1;
    if (picture) out.Blocks->LoadTextClip();
    runPrint(run);
    if (picture) out.Blocks->UnloadTextClip();
    w.Form_Unload();
}

void BatchDialogs::PrintFibers(batch::BpDlg& w) {
    FiberRun run;
    run.Fibers = &fibers_;
    // The pages change the current fibre only; every fibre's samples stay.
    const std::unique_ptr<view::FixedFibers> fixed = printing_->Context().Copy.FixFibers();
    RunPrint(w, run, &batch::BatchPrintFibers);
}

void BatchDialogs::PrintFiles(batch::BpDlg& w) {
    PrintRun run;
    if (conti_) run.Entries = conti_->Entries();
    // The loop gets the setting through the run, while PageScales reads it from the print output;
    // both must agree for the markers to fit the page.
    run.Expand = printing_->Expand;
    RunPrint(w, run, &batch::BatchPrintFiles);
}

}  // namespace batch
