#include "batch/batch_dialogs.h"

#include "batch/option_dlg.h"
#include "mainwindow/core/shell.h"
#include "ui/modal_dialog.h"

namespace batch {

void BatchDialogs::OptionDlg() {
    if (!shell_) return;
    batch::OptionDlg dlg(ws_, *shell_, look_, ReSearchAllFiber, shell_->DialogParent());
    ui::RunModal(dlg);
}

}  // namespace batch
