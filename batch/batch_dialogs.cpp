#include "batch/batch_dialogs.h"

#include "batch/conti_dlg.h"
#include "batch/option_dlg.h"
#include "mainwindow/core/shell.h"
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

}  // namespace batch
