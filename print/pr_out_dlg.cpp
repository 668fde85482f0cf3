/*
 * Runs one print job behind a modal progress window. The constructor lends the window's printer to
 * the engine and starts a timer, and the first tick calls the job given to SetJob, so SetJob must
 * come before the event loop runs. Window and job share the engine's CancelFlag: 0 while the job
 * may go on, 1 once it is cancelled, closed or finished. Unload reads the flag to tell whether the
 * document still has to be ended.
 */
#include "print/pr_out_dlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/printer.h"
#include "platform/strings.h"
#include "print/core/print_engine.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace print {

using ui::design::N;

PrOutDlg::PrOutDlg(PrintEngine& engine, std::unique_ptr<platform::Printer> printer, int langOffset, int helpContext,
                   const ui::WindowLook& look, QWidget* owner)
    : ui::FormDialog(langOffset, look, owner, "PrOutDlg", 1935, 975), engine_(engine), printer_(std::move(printer)) {
    MsgLabel = ui::design::Label(this, N("MsgLabel"), 60, 90, 1815, 255, QString(), ui::design::kCentre);
    CmdCancel = ui::design::Button(this, N("CmdCancel"), 480, 450, 975, 375, "");
    CmdCancel->setDefault(true);
    StartTimer = new QTimer(this);
    StartTimer->setObjectName(N("StartTimer"));
    StartTimer->setSingleShot(false);
    StartTimer->setInterval(500);

    setWindowTitle(S(5301));
    MsgLabel->setText(S(5302));
    CmdCancel->setText(S(5303));
    look.SetFormSize(*this, false);
    setFixedSize(size());
    setProperty("HelpContextID", helpContext);
    QFont labelFont = look.DlgFont;
    labelFont.setPointSizeF(ui::FontSizeForWindowSize(look.WindowSize));
    MsgLabel->setFont(labelFont);
    CmdCancel->setFont(look.DlgFont);
    if (owner) {
        const QRect o = owner->frameGeometry();
        move(o.left() + (o.width() - width()) / 2, o.top() + (o.height() - height()) / 2);
    }

    engine_.Prn = printer_.get();
    connect(StartTimer, &QTimer::timeout, this, [this] { StartTimer_Timer(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    StartTimer->start();
    engine_.CancelFlag = 0;
}

PrOutDlg::~PrOutDlg() {
    Unload();
    // printer_ is destroyed with the window, so the engine must not keep pointing at it; a pointer
    // to another printer is left alone.
    if (engine_.Prn == printer_.get()) engine_.Prn = nullptr;
}

void PrOutDlg::StartTimer_Timer() {
    // The timer repeats, so it stops before the job starts: a job that handles events for longer
    // than the interval would otherwise be started again from inside itself.
    StartTimer->stop();
    if (job_) job_->RunPrintJob(*this);
}

void PrOutDlg::CmdCancel_Click() {
    // A second click or Esc returns here, so KillDoc is not repeated. The window stays open until
    // Unload.
    if (engine_.CancelFlag != 0) return;
    engine_.CancelFlag = 1;
    if (printer_) printer_->KillDoc();
}

void PrOutDlg::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    StartTimer->stop();
    // Still 0 means that neither Cancel nor the job's end came first, so the open document is
    // closed here. With 1 this is skipped and no extra page is sent.
    if (engine_.CancelFlag == 0) {
        engine_.CancelFlag = 1;
        if (printer_) {
            try {
                printer_->NewPage();
                printer_->EndDoc();
            } catch (const platform::PrinterError&) {
                // The window goes all the same; the job, if it runs, reports.
            }
        }
    }
    engine_.PrintLineClear();
    done(QDialog::Rejected);
}

void PrOutDlg::closeEvent(QCloseEvent* e) {
    Unload();
    e->accept();
}

// Esc presses Cancel.
void PrOutDlg::reject() { CmdCancel_Click(); }

}  // namespace print
