#include "batch/batch_progress_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/printer.h"
#include "platform/strings.h"
#include "print/core/print_engine.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace batch {

using ui::design::N;

namespace {
const QString kErrorStyle = QStringLiteral("color: rgb(192, 0, 0);");
}  // namespace

BpDlg::BpDlg(BatchRunKind kind, print::PrintEngine& engine, std::unique_ptr<platform::Printer> printer, int langOffset,
             bool multiFiber, const ui::WindowLook& look, QWidget* owner)
    : print::PrintRunDlg(engine, std::move(printer), kind != BatchRunKind::Text, langOffset, look, owner, "BpDlg", 3480,
                         2385),
      kind_(kind) {
    const bool text = kind == BatchRunKind::Text;
    Printing = ui::design::Label(this, N("Printing"), 240, 120, 1335, 255, QString());
    // The file's name reaches the right edge of the error line: file names
    // here are longer than the 12 characters the designed width took.
    FileName = ui::design::Label(this, N("FileName"), 720, 480, 2415, 240, QString());
    FileName->setTextFormat(Qt::PlainText);
    ErrLabel = ui::design::Label(this, N("ErrLabel"), 240, 840, 2895, 255, QString());
    ErrLabel->setStyleSheet(kErrorStyle);
    Par = ui::design::Label(this, N("Par"), 1200, 1200, 1695, 255, QString());
    CmdCancel = ui::design::Button(this, N("CmdCancel"), 960, 1680, 1215, 495, "");
    BatchTimer = ui::design::Timer(this, N("BatchTimer"), 500);

    CmdCancel->setText(S(2503));
    setWindowTitle(S(text ? 2614 : 2501));
    Printing->setText(S(text ? 2504 : 2502));
    look.SetFormSize(*this, false);
    setFixedSize(size());
    setProperty("HelpContextID", multiFiber ? 420 : 225);
    for (QWidget* w : {static_cast<QWidget*>(Printing), static_cast<QWidget*>(ErrLabel), static_cast<QWidget*>(Par),
                       static_cast<QWidget*>(CmdCancel)})
        w->setFont(look.DlgFont);
    FileName->setFont(look.ListFont);
    ui::PlaceOverOwner(*this, owner);
    if (Printer()) engine_.Prn = Printer();
    connect(BatchTimer, &QTimer::timeout, this, [this] { BatchTimer_Timer(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    StartRun(BatchTimer);
}

// Unloads here, while EndDocument is still this window's.
BpDlg::~BpDlg() { Form_Unload(); }

void BpDlg::BatchTimer_Timer() {
    BatchTimer->stop();
    if (loops_) loops_->RunLoop(kind_, *this);
    // Every loop ends by closing the window; one that is missing closes it here.
    Form_Unload();
}

void BpDlg::cmdCancel_Click() { CancelRun(); }

void BpDlg::EndDocument(platform::Printer& printer) {
    printer.NewPage();
    printer.KillDoc();
    printer.EndDoc();
}

// A name too long for the label loses characters in its middle: its end,
// the extension, stays in view.
void BpDlg::ShowFile(const QString& file, const QString& place) {
    FileName->setText(FileName->fontMetrics().elidedText(file, Qt::ElideMiddle, FileName->width()));
    FileName->setToolTip(file);
    if (!place.isNull()) Par->setText(place);
    repaint();
}

// The white ground shows only under an error: empty, it read as a progress
// bar that had stalled.
void BpDlg::FlashError(const QString& text) {
    ErrLabel->setText(text);
    ErrLabel->setStyleSheet(kErrorStyle + QStringLiteral(" background: white;"));
    for (int i = 0; i < 21; ++i) QCoreApplication::processEvents();
    ErrLabel->clear();
    ErrLabel->setStyleSheet(kErrorStyle);
}

}  // namespace batch
