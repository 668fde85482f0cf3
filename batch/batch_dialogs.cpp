#include "batch/batch_dialogs.h"

#include "batch/bp_dlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <optional>
#include <tuple>

#include "batch/conti_dlg.h"
#include "batch/option_dlg.h"
#include "mainwindow/core/shell.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/widgets/msg_box.h"
#include "batch/core/batch_print.h"
#include "platform/strings.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/qt_printer.h"
#include "print/core/print_engine.h"
#include "print/core/trace_page.h"
#include "print/print_output.h"
#include "view/core/event_order.h"
#include "view/core/markers.h"
#include "view/core/view_scale.h"
#include "libs/analysis/analysis.h"
#include "libs/tracefile/tracefile.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/modal_dialog.h"
#include "ui/print_messages.h"

namespace batch {

namespace {

// The hourglass pointer of a print run, switched as the run asks.
std::function<void(bool)> HourglassSwitch(std::optional<platform::WaitCursor>& wait) {
    return [&wait](bool on) {
        if (!on)
            wait.reset();
        else if (!wait)
            wait.emplace();
    };
}

}  // namespace

void BatchDialogs::OptionDlg() {
    if (!shell_) return;
    batch::OptionDlg dlg(ws_, *shell_, look_, ReSearchAllFiber, shell_->DialogParent());
    ui::RunModal(dlg);
}

void BatchDialogs::ContiDlg() {
    if (!shell_) return;
    ContiHooks hooks;
    if (Output) {
        hooks.WvBrkChk = [this] { Output->WvBrkChk(); };
        hooks.TextClipBatch = [this] { Output->ShowTextClipBatch(); };
    }
    hooks.RunBatch = [this] { BpDlg(); };
    hooks.TextFolder = &BatchTextFolder;
    hooks.BrowseFolder = BrowseFolder;
    batch::ContiDlg dlg(ws_, *shell_, Settings, look_, hooks, shell_->DialogParent());
    conti_ = &dlg;
    ui::RunModal(dlg);
    conti_ = nullptr;
    shell_->SetBatchTextChosen(false);
}

void BatchDialogs::BpDlg() {
    if (!shell_) return;
    const bool text = shell_->BatchTextChosen();
    const bool multi = ws_.SelState.DispMode[0] == model::ModeMultiFiber;
    const BatchRunKind kind = text ? BatchRunKind::Text : multi ? BatchRunKind::Fibers : BatchRunKind::Files;
    if (!text &&
        !ui::MayReplaceFile(platform::PdfTargetFile(shell_->Printer()), ws_.LangOffset, shell_->DialogParent()))
        return;
    // A text run touches no printer; its window still keeps CancelFlag.
    print::PrintEngine textEngine;
    print::PrintEngine* engine = &textEngine;
    std::unique_ptr<platform::Printer> printer;
    if (!text && PrintEngineFor) std::tie(engine, printer) = PrintEngineFor();
    if (!text && !PrintEngineFor && Printing) {
        engine = &Printing->Engine;
        engine->LangOffset = ws_.LangOffset;
        printer = Printing->MakePrinter(shell_->Printer());
    }
    batch::BpDlg dlg(kind, *engine, std::move(printer), ws_.LangOffset, multi, look_, shell_->DialogParent());
    // The runs a test put in place, else the program's own.
    dlg.BatchPrintFiles = BatchPrintFiles;
    dlg.BatchPrintFibers = BatchPrintFibers;
    if (!dlg.BatchPrintFiles && Printing) dlg.BatchPrintFiles = [this](batch::BpDlg& w) { PrintFiles(w); };
    if (!dlg.BatchPrintFibers && Printing) dlg.BatchPrintFibers = [this](batch::BpDlg& w) { PrintFibers(w); };
    dlg.BatchOutputText = [this](batch::BpDlg& w) {
        const model::SettingsBlock& ini = shell_->IniData();
        TextRun run;
        run.Ws = &ws_;
        if (conti_) run.Entries = conti_->Entries();
        run.Folder = BatchTextFolder;
        run.Header = ini.TextHeader == 1;
        run.Events = ini.TextEventData == 1;
        run.Points = ini.TextWaveform == 1;
        run.CancelFlag = &w.Engine().CancelFlag;
        run.Units = &ws_.Units;
        run.Ini = &ini;
        run.DateFormat = shell_->DateFormatSetting();
        run.Read = DataFileRead ? DataFileRead : [](model::TraceRecord& rec) { return tracefile::DataFileRead(rec); };
        run.Show = [&w](const QString& file, const QString& place) { w.ShowFile(file, place); };
        run.ProcessEvents = [] { QCoreApplication::processEvents(); };
        run.Ask = [&w](const QString& message, bool retryCancel) {
            return platform::MsgBox(
                message, retryCancel ? platform::MsgButtons::RetryCancel : platform::MsgButtons::AbortRetryIgnore,
                platform::MsgIcon::Warning, QString(), &w);
        };
        run.HideNoWaveLabel = [this] { shell_->HideNoWaveLabel(); };
        run.SetMenuState = [this] { shell_->SetMenuState(); };
        {
            platform::WaitCursor wait;
            batch::BatchOutputText(run);
        }
        w.Form_Unload();
    };
    ui::RunModal(dlg);
}

void BatchDialogs::PrintPage() {
    print::PrintOutput& out = *Printing;
    print::WaveArea area;
    const mainwindow::WindowSnapshot shot = shell_->Snapshot();
    const QRect pos = shot.PosMarker;
    const QRect bar = shot.HBar;
    area.PosMarkerTop = pos.top();
    area.PosMarkerHeight = pos.height();
    area.HBarTop = bar.top();
    print::PrintTracePage(out.Engine, *out.Blocks, ws_, shell_->IniData(), area, false);
}

void BatchDialogs::PrintFibers(batch::BpDlg& w) {
    print::PrintEngine& engine = Printing->Engine;
    const QPalette palette = QApplication::palette();
    engine.PrintTextColor = platform::BgrFromColor(palette.color(QPalette::WindowText));
    engine.PrintBackColor = platform::BgrFromColor(palette.color(QPalette::Base));
    engine.ProcessEvents = [] { QCoreApplication::processEvents(); };
    const int lang = ws_.LangOffset;
    FiberRun run;
    run.Ws = &ws_;
    run.Engine = &engine;
    QWidget* item = EventItem ? EventItem() : nullptr;
    run.EventItemTag = [item] { return item ? item->property("Tag").toString() : QString(); };
    run.SetEventItemTag = [item](const QString& t) {
        if (item) item->setProperty("Tag", t);
    };
    run.DispEventTable100 = [this] { shell_->DispEventTable100(); };
    run.CurFiber = CurFiber;
    run.SetCurrentFiber = SetCurrentFiber;
    run.StoreFiberData = StoreFiberData;
    run.AutoZoom = [this] { analysis::a_AutoZoom(ws_.CurWaveRec().CurEvent, model::kSlotCur); };
    run.WaveDisplay = [this] { shell_->WaveDisplay(); };
    run.PrintPage = [this] { PrintPage(); };
    run.Show = [&w](const QString& file, const QString& place) { w.ShowFile(file, place); };
    run.ProcessEvents = [] { QCoreApplication::processEvents(); };
    run.SetMenuState = [this] { shell_->SetMenuState(); };
    run.PrinterErrorBox = [&w, &engine, lang](const std::exception& e) {
        ui::PrinterErrorMsg(e, engine.Prn ? engine.Prn->Target() : platform::PrinterTarget{}, lang, &w);
    };
    std::optional<platform::WaitCursor> wait;
    run.Hourglass = HourglassSwitch(wait);
    const bool picture = shell_->IniData().PrintFormat != 1;
    if (picture) Printing->Blocks->LoadTextClip();
    batch::BatchPrintFibers(run);
    if (picture) Printing->Blocks->UnloadTextClip();
    w.Form_Unload();
}

void BatchDialogs::PrintFiles(batch::BpDlg& w) {
    print::PrintOutput& out = *Printing;
    print::PrintEngine& engine = out.Engine;
    const QPalette palette = QApplication::palette();
    engine.PrintTextColor = platform::BgrFromColor(palette.color(QPalette::WindowText));
    engine.PrintBackColor = platform::BgrFromColor(palette.color(QPalette::Base));
    engine.ProcessEvents = [] { QCoreApplication::processEvents(); };
    model::SettingsBlock& ini = shell_->IniData();
    const int lang = ws_.LangOffset;
    PrintRun run;
    run.Ws = &ws_;
    run.Engine = &engine;
    if (conti_) run.Entries = conti_->Entries();
    run.Expand = {out.Expand.ExpandMode, out.Expand.ExpandFix, out.Expand.ExpandIOR, out.Expand.ExpandScreen,
                  out.Expand.ExpandHori};
    run.Read = DataFileRead ? DataFileRead : [](model::TraceRecord& rec) { return tracefile::DataFileRead(rec); };
    run.Show = [&w](const QString& file, const QString& place) { w.ShowFile(file, place); };
    run.FlashError = [&w](const QString& t) { w.FlashError(t); };
    run.ShowLookupMessage = [&w, lang](int message, int error) {
        QString text = platform::ResString(lang, message);
        if (message == 8023) text += QString::number(error) + QLatin1Char('.');
        platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(), &w);
    };
    run.ProcessEvents = [] { QCoreApplication::processEvents(); };
    run.HideNoWaveLabel = [this] { shell_->HideNoWaveLabel(); };
    run.SetMenuState = [this] { shell_->SetMenuState(); };
    run.WaveDisplay = [this] { shell_->WaveDisplay(); };
    run.ScreenDisplay = [this] { shell_->ScreenDisplay(); };
    run.PlaceMarkers = [this](int f, int t) {
        model::TraceRecord& cur = ws_.CurWaveRec();
        const view::ScaleStateBlock& s = shell_->TraceScales().ScaleState;
        view::MarkerState ms{};
        if (f == 0 || f == 3) {
            // An event number outside the table places the markers as for
            // no events.
            const bool inTable = cur.CurEvent >= 1 && cur.CurEvent <= cur.EventCount;
            if (cur.EventCount <= 0 || !inTable) {
                view::SetDefaultMarker(ws_, s, ms);
            } else if (t == 1 || cur.EventCount == 1 || cur.CurEvent == 1) {
                view::SetMarkerFromEvent(ws_, ms);
            } else {
                cur.Markers[0] = cur.Events[cur.CurEvent - 1].Position[0];
                cur.Markers[1] = cur.Events[cur.CurEvent - 2].Position[0];
            }
        } else if (f == 1) {
            view::ResetMarkerLoss(ws_, s, ms);
        } else if (t == 1) {
            view::ResetMarkerSplice(ws_, s, ms);
        }
    };
    run.MarkersInRange = [this] {
        view::CheckMarkerRange(ws_, shell_->EventOrder());
        return shell_->EventOrder().MarkerOutFlag[0] == 0;
    };
    const bool picture = ini.PrintFormat != 1;
    run.PrintPage = [this] { PrintPage(); };
    run.AllWaveClear = [this](std::int16_t flg) { shell_->AllWaveClear(flg); };
    run.PrinterErrorBox = [&w, &engine, lang](const std::exception& e) {
        ui::PrinterErrorMsg(e, engine.Prn ? engine.Prn->Target() : platform::PrinterTarget{}, lang, &w);
    };
    std::optional<platform::WaitCursor> wait;
    run.Hourglass = HourglassSwitch(wait);
    if (picture) out.Blocks->LoadTextClip();
    batch::BatchPrintFiles(run);
    if (picture) out.Blocks->UnloadTextClip();
    w.Form_Unload();
}

}  // namespace batch
