/*
 * Runs a report job from inside its own progress window. The constructor lays out the labels,
 * hands the report type and device to the progress base, and arms a timer that fires once the
 * modal loop is turning; the job then runs on the GUI thread. Cancel and Esc leave the window open
 * and only raise a flag in the job's engine. Close sets closing_ first, and only then do reject
 * and closeEvent let the window go.
 */
#include "reportrun/report_progress_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "model/workspace.h"
#include "platform/strings.h"
#include "report/core/report_state.h"
#include "reportrun/core/report_job.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace reportrun {

using ui::design::N;

ReportPrOutDlg::ReportPrOutDlg(ReportJob& job, const ui::WindowLook& look, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ReportProgress(&job.St.FileLists, job.Ws.LangOffset),
      job_(job) {
    const int lang = job.Ws.LangOffset;
    setObjectName(N("ReportPrOutDlg"));
    setModal(true);
    resize(ui::design::Px(4800), ui::design::Px(3495));
    lblMessage = ui::design::Label(this, N("lblMessage"), 240, 120, 4335, 255, QStringLiteral("Now Printing..."));
    static const char* const kNames[6] = {"lblWave1AB", "lblWave1BA", "lblWave2AB",
                                          "lblWave2BA", "lblWave3AB", "lblWave3BA"};
    static const char* const kDesign[6] = {"WAVE1 A->B FileName", "WAVE1 B->A FileName", "WAVE2 A->B FileName",
                                           "WAVE2 B->A FileName", "WAVE3 A->B FileName", "WAVE3 B->A FileName"};
    // For i = 3 the pair index is 1 and ba is true, so top is 600 + 600 + 240 = 1440. Both kinds
    // of label end at the same right edge: 240 + 4335 and 720 + 3855 are both 4575.
    for (int i = 0; i < 6; ++i) {
        // The B->A labels are indented under their A->B label.
        const bool ba = i % 2 == 1;
        const int top = 600 + (i / 2) * 600 + (ba ? 240 : 0);
        lblWave[static_cast<std::size_t>(i)] = ui::design::Label(
            this, N(kNames[i]), ba ? 720 : 240, top, ba ? 3855 : 4335, 255, QString::fromLatin1(kDesign[i]));
    }
    lblProgress = ui::design::Label(this, N("lblProgress"), 120, 2520, 4575, 255, QStringLiteral("(9999/9999)"),
                                    ui::design::kCentre);
    cmdCancel = ui::design::Button(this, N("cmdCancel"), 1920, 3000, 975, 375, "Cancel");
    cmdCancel->setDefault(true);
    timStart = ui::design::Timer(this, N("timStart"), 500, true);

    setWindowTitle(platform::LoadResString(lang + 5351));
    cmdCancel->setText(platform::LoadResString(lang + 5354));
    look.SetFormSize(*this, false);
    // Must follow SetFormSize, since it freezes the size the window has at this moment.
    setFixedSize(size());
    setProperty("HelpContextID", job.Ws.SelState.DispMode[0] == model::ModeMultiFiber ? 415 : 85);
    lblMessage->setFont(look.DlgFontForWindowSize());
    cmdCancel->setFont(look.DlgFont);
    lblProgress->setFont(look.DlgFont);
    for (QLabel* l : lblWave) l->setFont(look.DlgFont);

    const report::ReportOutputParamVars& p = job.St.ReportOutputParam;
    // Comes after the labels are built: Changed tests only lblMessage and then uses all the
    // others.
    Start(p.OutputReportType, p.ReportDevice);
    ui::PlaceOverOwner(*this, owner);
    connect(timStart, &QTimer::timeout, this, [this] { timStart_Timer(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    timStart->start();
    // Still ahead of the job, because the timer cannot fire until control returns to an event
    // loop.
    job.Engine.CancelFlag = 0;
}

ReportPrOutDlg::~ReportPrOutDlg() = default;

void ReportPrOutDlg::timStart_Timer() {
    // Stopped before the job starts, so that a tick handled while the job lets pending events
    // through cannot start a second run inside the first.
    timStart->stop();
    job_.RunReportJob();
}

void ReportPrOutDlg::cmdCancel_Click() { job_.Engine.CancelFlag = 1; }

void ReportPrOutDlg::Changed() {
    if (!lblMessage) return;  // still being built
    lblMessage->setText(Message);
    lblProgress->setText(ProgressText);
    for (std::size_t i = 0; i < lblWave.size(); ++i) lblWave[i]->setText(FileLabels[i]);
    // Index 3 is lblWave2BA. Nothing in this class sets the alignment back, so once centred it
    // stays centred.
    if (SpliceTextCentred) lblWave[3]->setAlignment(Qt::AlignCenter);
}

void ReportPrOutDlg::HideWindow() { hide(); }

void ReportPrOutDlg::Close() {
    closing_ = true;
    done(QDialog::Rejected);
}

// Esc presses Cancel.
void ReportPrOutDlg::reject() {
    if (closing_)
        QDialog::reject();
    else
        cmdCancel_Click();
}

// The window has no close box; only the job's end unloads it.
void ReportPrOutDlg::closeEvent(QCloseEvent* e) {
    if (closing_)
        e->accept();
    else
        e->ignore();
}

}  // namespace reportrun
