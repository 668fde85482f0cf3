// The batch print's windows answered as a user would: OK in the print
// dialog, the listed files in the batch list, No at the print check, and the
// runner started; any other window is cancelled.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include "batch/batch_progress_window.h"
#include "batch/batch_file_selection.h"
#include "platform/widgets/multi_select_list.h"
#include "print/print_dlg.h"
#include "print/save_before_batch_print.h"

namespace testing_app {

// entries: the batch list's entries (batch::BatchFileEntry); runs counts the
// runner's starts.
inline void AnswerBatchPrint(QDialog& d, const QStringList& entries, int* runs = nullptr) {
    if (auto* p = qobject_cast<print::PrintDlg*>(&d)) {
        p->CmdOk->click();
    } else if (auto* c = qobject_cast<batch::ContiDlg*>(&d)) {
        for (const QString& e : entries) c->SelectList->addItem(e);
        c->CmdOk_Click();
    } else if (auto* b = qobject_cast<batch::BpDlg*>(&d)) {
        if (runs) ++*runs;
        b->BatchTimer_Timer();
    } else if (auto* w = qobject_cast<print::WvBrkChk*>(&d)) {
        w->CmdNo_Click();
    } else {
        d.reject();
    }
}

}  // namespace testing_app
