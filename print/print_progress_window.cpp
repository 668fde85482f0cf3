/*
 * Builds the window with its message and Cancel button, then arms a 500 ms timer that hands
 * control to the job given through SetJob. The printer moves into the base class and the engine
 * borrows a pointer to it, which the base destructor clears. Cancel is passed on to the base,
 * where the flag and the document are handled together.
 */
#include "print/print_progress_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/printer.h"
#include "platform/strings.h"
#include "print/core/print_engine.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace print {

using ui::design::N;

PrOutDlg::PrOutDlg(PrintEngine& engine, std::unique_ptr<platform::Printer> printer, int langOffset, int helpContext,
                   const ui::WindowLook& look, QWidget* owner)
    : PrintRunDlg(engine, std::move(printer), true, langOffset, look, owner, "PrOutDlg", 1935, 975) {
    MsgLabel = ui::design::Label(this, N("MsgLabel"), 60, 90, 1815, 255, QString(), ui::design::kCentre);
    CmdCancel = ui::design::Button(this, N("CmdCancel"), 480, 450, 975, 375, "");
    CmdCancel->setDefault(true);
    StartTimer = ui::design::Timer(this, N("StartTimer"), 500);

    setWindowTitle(S(5301));
    MsgLabel->setText(S(5302));
    CmdCancel->setText(S(5303));
    look.SetFormSize(*this, false);
    setFixedSize(size());
    setProperty("HelpContextID", helpContext);
    MsgLabel->setFont(look.DlgFontForWindowSize());
    CmdCancel->setFont(look.DlgFont);
    ui::PlaceOverOwner(*this, owner);

    // The base took the printer by move, so the parameter is empty here; Printer() gives the
    // pointer the window owns.
    engine_.Prn = Printer();
    connect(StartTimer, &QTimer::timeout, this, [this] { StartTimer_Timer(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    StartRun(StartTimer);
}

void PrOutDlg::StartTimer_Timer() {
    // Stopped before the job runs, so that a job that processes events is not entered again by the
    // next tick.
    StartTimer->stop();
    if (job_) job_->RunPrintJob(*this);
}

void PrOutDlg::CmdCancel_Click() { CancelRun(); }

}  // namespace print
