/*
 * Connects the window's print, copy and text export commands to the dialogs, the page code and the
 * clipboard. Printing takes two steps: PrintDlg stores the options, and PrOutDlg opens the modal
 * progress window, whose timer comes back through RunPrintJob to PrintTraceJob. Job and window
 * share Engine with its printer pointer and CancelFlag. The engine calls this object as its host,
 * for pending events, printer errors and closing the progress window. The table and result copies
 * read what the window shows, build a text and replace the clipboard with it.
 */
#include "print/print_output.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QPalette>

#include "filesets/core/fiber_set.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/multi_fiber_view.h"
#include "mainwindow/core/trace_output_host.h"
#include "mainwindow/core/window_picture.h"
#include "view/wave_roles.h"
#include "model/dialog_answer.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/qt_printer.h"
#include "print/core/clip_text.h"
#include "print/print_progress_window.h"
#include "print/printed_page.h"
#include "print/text_clip.h"
#include "print/save_before_batch_print.h"
#include "ui/modal_dialog.h"
#include "ui/print_messages.h"
#include "ui/window_look.h"

namespace print {

namespace {

// The clipboard's content replaced by the text.
void PutOnClipboard(const QString& text) {
    QClipboard* clip = QGuiApplication::clipboard();
    clip->clear();
    clip->setText(text);
}

// The caption of element i of the window's control array `name`.
QString ArrayCaption(const mainwindow::WindowCaptions& captions, const char* name, int i) {
    // Builds the element's name as the window knows it: "LblFiberEnd" and 2 give "LblFiberEnd(2)".
    return captions.Caption(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
}

// The captions of the first N elements of the control array `name`.
template <int N>
void ArrayCaptions(const mainwindow::WindowCaptions& window, const char* name, QString (&captions)[N]) {
    // N follows from the array passed in, so its size decides how many elements are asked for: an
    // array of four reads elements 0 to 3.
    for (int i = 0; i < N; ++i) captions[i] = ArrayCaption(window, name, i);
}

}  // namespace

PrintOutput::PrintOutput(model::Workspace& ws, mainwindow::MainSettingsState& settings, const ui::WindowLook& look,
                         view::CopyCanvas& copy, mainwindow::WindowPicture& picture, mainwindow::DialogHost& dialogs,
                         mainwindow::TraceDisplay& display, mainwindow::TraceOutputHost& output,
                         dispersion::CDGraphCopy* cd, filesets::FiberSet* fibers,
                         std::shared_ptr<ReportPrinterChoice> reportPrinter, platform::PrinterFactory& printers,
                         PrintHost& events)
    : PictureOutput(ws, settings, look, copy, picture, dialogs, display, cd),
      Engine(static_cast<PrintHost&>(*this)),
      ws_(ws),
      look_(look),
      picture_(picture),
      dialogs_(dialogs),
      output_(output),
      reportPrinter_(std::move(reportPrinter)),
      printers_(printers),
      events_(events) {
    // Made in the body rather than the initializer list, because texts_ is the last member and has
    // to be constructed first.
    auto page = std::make_unique<PrintedTracePage>(Engine, Context(), Canvas, CD, texts_);
    if (fibers) {
        // Set before this object is attached as the page's fibre source, since FiberState answers
        // from this pointer.
        fibers_ = fibers;
        page->AttachFibers(*this);
    }
    Blocks = std::move(page);
}

PrintOutput::~PrintOutput() = default;

void PrintOutput::ShowPrinterError(const platform::PrinterError& e) {
    // Without a printer in the engine the message gets an empty target.
    ui::PrinterErrorMsg(e, Engine.Prn ? Engine.Prn->Target() : platform::PrinterTarget{}, ws_.LangOffset,
                        dialogs_.DialogParent());
}

void PrintOutput::ClosePrintProgress() {
    // progress_ is set only while PrOutDlg runs its modal window; at other times there is nothing
    // to close.
    if (progress_) progress_->Unload();
}

FiberPrintState PrintOutput::FiberState() const {
    FiberPrintState s;
    // With no fibre set the default state goes back. Otherwise the values are copied at each call,
    // so the caller gets the limits as they stand then.
    if (!fibers_) return s;
    const filesets::FiberSet& set = *fibers_;
    s.Records = &ws_;
    s.OutOfLimitCode = &fibers_->OutOfLimitCode;
    s.CurFiber = set.CurFiber;
    s.LimitType = set.LimitType;
    s.LimitItem = set.LimitItem;
    s.LowerLimit = set.LowerLimit;
    s.UpperLimit = set.UpperLimit;
    return s;
}

model::DlgResult PrintOutput::PrintDlg(const QString& caption, bool batch) {
    QWidget* owner = dialogs_.DialogParent();
    print::PrintDlg dlg(ws_, Context().Settings.IniData, Expand, look_, owner);
    // The title comes first because Form_Activate tells the plain from the batch dialog by it.
    // ShowOutputFile follows, as it moves the Expand frame at whose top the plain dialog is cut.
    dlg.setWindowTitle(caption);
    dlg.ShowOutputFile(platform::PdfTargetFile(dialogs_.Printer()));
    if (batch) {
        // Loading with stored format 2 grays this box, and the batch dialog offers it all the
        // same. Form_Activate may gray it again for markers in the multi-fibre view, so this has
        // to come before it.
        dlg.ChkEvcom->setEnabled(true);
    } else {
        // The plain dialog ends at the top of the Expand frame.
        dlg.setFixedHeight(dlg.ExpandFrame->geometry().top());
        if (owner) {
            const QRect o = owner->frameGeometry();
            // The cut changed the height, so only the vertical position is worked out again: an
            // owner at 100 with height 800 and a dialog 300 high give 100 + (800 - 300) / 2 = 350.
            dlg.move(dlg.x(), o.top() + (o.height() - dlg.height()) / 2);
        }
    }
    dlg.Form_Activate();
    return ui::RunForAnswer(dlg);
}

void PrintOutput::PrOutDlg() {
    // Asked before a printer object or window exists, so a refusal leaves nothing to undo.
    if (!ui::MayReplaceFile(platform::PdfTargetFile(dialogs_.Printer()), ws_.LangOffset, dialogs_.DialogParent()))
        return;
    Engine.LangOffset = ws_.LangOffset;
    const int help = ws_.SelState.DispMode[0] == model::ModeMultiFiber ? 415 : 85;
    // The window owns the new printer and lends it to Engine, so the engine has this printer only
    // until dlg goes out of scope.
    print::PrOutDlg dlg(Engine, printers_.MakePrinter(dialogs_.Printer()), ws_.LangOffset, help, look_,
                        dialogs_.DialogParent());
    // Lets ClosePrintProgress reach the window while RunModal blocks here. It is cleared
    // afterwards because dlg is a local and the pointer would dangle.
    progress_ = &dlg;
    dlg.SetJob(*this);
    ui::RunModal(dlg);
    progress_ = nullptr;
}

void PrintOutput::PrintTraceJob(print::PrOutDlg& dlg) {
    model::SettingsBlock& ini = Context().Settings.IniData;
    // Formats 0 and 2 have the text clip loaded before the page and unloaded after it; format 1
    // does without.
    const bool picture = ini.PrintFormat != 1;
    try {
        const QPalette palette = QApplication::palette();
        // Read for each job, so a palette changed between two prints takes effect.
        Engine.PrintTextColor = platform::BgrFromColor(palette.color(QPalette::WindowText));
        Engine.PrintBackColor = platform::BgrFromColor(palette.color(QPalette::Base));
        // If the job does not start, the page and EndDoc are skipped, and the window is still
        // closed below.
        if (Engine.StartJob()) {
            if (picture) Blocks->LoadTextClip();
            WaveArea area;
            const mainwindow::GraphControls graph = picture_.Graph();
            const QRect pos = graph.PosMarker;
            const QRect bar = graph.HBar;
            area.PosMarkerTop = pos.top();
            area.PosMarkerHeight = pos.height();
            area.HBarTop = bar.top();
            PrintTracePage(Engine, *Blocks, ws_, ini, area, true);
            if (picture) Blocks->UnloadTextClip();
            Engine.DoEvents();
            if (Engine.Prn) Engine.Prn->EndDoc();
        }
    } catch (const std::exception& e) {
        // Catching the exception here lets the closing steps below run after a failure too. The
        // message gets the progress window as its parent, so it comes before Unload.
        ui::PrinterErrorMsg(e, Engine.Prn ? Engine.Prn->Target() : platform::PrinterTarget{}, ws_.LangOffset, &dlg);
    }
    // Must precede Unload, which takes 0 for a document still open and would send another page and
    // end the document again.
    Engine.CancelFlag = 1;
    dlg.Unload();
}

model::DlgResult PrintOutput::ShowSaveTextDlg(const QStringList& paths, const std::vector<int>& traceSlots, int count) {
    TextClip form(ws_.LangOffset, output_.BatchTextChosen(), look_, dialogs_.DialogParent());
    form.Attach(ws_, Context().Settings, Context().Copy.Geometry().Events(), output_);
    // Marks the form as the Save As variant before it is activated; ShowTextClipBatch sets no such
    // tag.
    form.setProperty("Tag", QStringLiteral("SaveTextFile"));
    // count decides the number of entries, even where the lists are shorter: a missing path
    // becomes an empty string and a missing slot 0. With count 3 and slots {2, 5}, the third entry
    // gets slot 0.
    for (int n = 0; n < count; ++n)
        form.SetTextFileName(n, paths.value(n),
                             n < static_cast<int>(traceSlots.size()) ? traceSlots[static_cast<std::size_t>(n)] : 0);
    form.SetTextSaveNum(count);
    form.setEnabled(true);
    form.Form_Activate();
    return ui::RunForAnswer(form);
}

model::DlgResult PrintOutput::ShowTextClipBatch() {
    // Batch mode is passed as a fixed true here, where ShowSaveTextDlg asks output_ for it.
    TextClip form(ws_.LangOffset, true, look_, dialogs_.DialogParent());
    form.Attach(ws_, Context().Settings, Context().Copy.Geometry().Events(), output_);
    form.setEnabled(true);
    form.Form_Activate();
    return ui::RunForAnswer(form);
}

model::DlgResult PrintOutput::WvBrkChk() {
    print::WvBrkChk form(ws_, output_, look_, dialogs_.DialogParent());
    return ui::RunForAnswer(form);
}

void PrintOutput::ClipEventTable() {
    EventTableView grid;
    grid.Cells = picture_.EventTable();
    grid.MultiFiber = ws_.SelState.DispMode[0] == model::ModeMultiFiber;
    // The captions object is a temporary that lives to the end of this statement, long enough
    // because Caption returns the string by value.
    grid.EventItem = picture_.Captions()->Caption(QStringLiteral("EventItem.Tag"));
    PutOnClipboard(EventTableClipText(grid, ClipOptionsFrom(Context().Settings.IniData, ws_.LangOffset)));
}

void PrintOutput::ClipFiberEnd() {
    // Kept in a local so that the eight captions below, four wavelengths and four fibre ends, are
    // read from the same object.
    const std::unique_ptr<mainwindow::WindowCaptions> captions = picture_.Captions();
    QString waves[4], ends[4];
    ArrayCaptions(*captions, "OptWaveLength", waves);
    ArrayCaptions(*captions, "LblFiberEnd", ends);
    PutOnClipboard(FiberEndClipText(waves, ends));
}

void PrintOutput::ClipCDResult() {
    const std::unique_ptr<mainwindow::WindowCaptions> captions = picture_.Captions();
    // Names and values are read with the same index, so names[i] belongs to values[i]; the
    // wavelength's title and value are single captions, not array elements.
    QString names[3], values[3];
    ArrayCaptions(*captions, "OptCDResult", names);
    ArrayCaptions(*captions, "LblCDResult", values);
    PutOnClipboard(CDResultClipText(captions->Caption(QStringLiteral("LblCDWavelentghTitle")),
                                    captions->Caption(QStringLiteral("LblCDWavelength")), names, values));
}

}  // namespace print
