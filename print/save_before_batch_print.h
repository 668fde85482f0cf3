// "Save current data?" before a batch print replaces the traces on view:
// Yes writes the current trace as File > Save does, No goes on, Save As runs
// the main window's Save As, Cancel stops the batch. The answer is
// DlgCancelled while the question is open and DlgYes once the batch may go
// on. No button answers Enter or Esc.
#pragma once

#include "ui/form_dialog.h"

class QLabel;

namespace mainwindow {
class TraceOutputHost;
}

namespace print {

class WvBrkChk : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    // Loads the form: captions, size, fonts, centred over owner.
    WvBrkChk(model::Workspace& ws, mainwindow::TraceOutputHost& host, const ui::WindowLook& look, QWidget* owner);

    // After the check of the trace's own path, writes it (its group or its
    // set) with File > Save's steps; the batch goes on only when the write
    // succeeded.
    void CmdYes_Click();
    void CmdNo_Click();
    // Goes on when the Save As wrote the traces.
    void CmdSaveAs_Click();
    void CmdCancel_Click();

    QLabel* ChkComment = nullptr;
    QPushButton* CmdYes = nullptr;
    QPushButton* CmdNo = nullptr;
    QPushButton* CmdSaveAs = nullptr;
    QPushButton* CmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void GoOn();
    mainwindow::TraceOutputHost& host_;
};

}  // namespace print
