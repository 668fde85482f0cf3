#include "batch/batch_dialogs.h"

#include "batch/bp_dlg.h"

#include <QCoreApplication>
#include <tuple>

#include "batch/conti_dlg.h"
#include "batch/option_dlg.h"
#include "mainwindow/core/shell.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/widgets/msg_box.h"
#include "print/core/print_engine.h"
#include "libs/tracefile/tracefile.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/modal_dialog.h"

namespace batch {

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
    // A text run touches no printer; its window still keeps CancelFlag.
    print::PrintEngine textEngine;
    print::PrintEngine* engine = &textEngine;
    std::unique_ptr<platform::Printer> printer;
    if (!text && PrintEngineFor) std::tie(engine, printer) = PrintEngineFor();
    batch::BpDlg dlg(kind, *engine, std::move(printer), ws_.LangOffset, multi, look_, shell_->DialogParent());
    dlg.BatchPrintFiles = BatchPrintFiles;
    dlg.BatchPrintFibers = BatchPrintFibers;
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

}  // namespace batch
