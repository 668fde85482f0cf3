/*
 * Builds a fixed-size modal window that lists a job's failed files under a heading for each kind
 * of failure. The constructor creates the widgets, fills the list and sets the caption; closing
 * empties the list. The dialog keeps a reference to the job, which must outlive it.
 */
#include "reportrun/error_file_list_dlg.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "platform/strings.h"
#include "reportrun/core/printed_error_list.h"
#include "reportrun/core/report_job.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace reportrun {

using ui::design::N;

ErrorFileListDlg::ErrorFileListDlg(const ReportJob& job, const ui::WindowLook& look, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      job_(job) {
    setObjectName(N("ErrorFileListDlg"));
    setModal(true);
    // Must come before FillErrorFileList, which measures the texts with the dialog's font.
    setFont(look.DlgFont);
    setFixedSize(ui::design::Px(7380), ui::design::Px(4740));
    ErrorListView = ui::design::Make<QTreeWidget>(this, N("ErrorListView"), 120, 120, 7095, 3855);
    ErrorListView->setColumnCount(1);
    ErrorListView->setHeaderHidden(true);
    ErrorListView->setRootIsDecorated(false);
    // A stretched last section would take the view's width in place of the measured one, and long
    // paths could not be scrolled to.
    ErrorListView->header()->setStretchLastSection(false);
    ErrorListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    OK_Button = ui::design::Button(this, N("OK_Button"), 5760, 4200, 1455, 375, "OK");
    OK_Button->setDefault(true);
    connect(OK_Button, &QPushButton::clicked, this, [this] { accept(); });

    FillErrorFileList();
    setWindowTitle(job.Res(6908));
}

ErrorFileListDlg::~ErrorFileListDlg() = default;

// Adds to what the list already holds, so it expects an empty list.
void ErrorFileListDlg::FillErrorFileList() {
    ErrorListView->setColumnWidth(0, 0);
    // Lines are drawn at their fractional widths: the column takes the
    // widest rounded up, so no line is cut by a fraction of a pixel.
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    auto add = [&](const QString& text) {
        ErrorListView->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
        widest = std::max(widest, metrics.horizontalAdvance(text));
    };
    for (std::int16_t kind = 1; kind <= kErrorKindCount; ++kind) {
        // The heading is added with the first path, so a kind without failed files leaves no line
        // at all.
        bool first = true;
        ForEachErrorFile(job_, kind, [&](const QString& path) {
            if (first) add(GetErrorKindText(job_, kind));
            first = false;
            add(QStringLiteral(" ") + path);
            return true;
        });
    }
    // For example, a widest text of 310.2 pixels gives a column of 311.
    ErrorListView->setColumnWidth(0, static_cast<int>(std::ceil(widest)));
}

// QDialog's accept and reject both end here, so the list is emptied whether the window is closed
// by OK, Escape or the title bar.
void ErrorFileListDlg::done(int r) {
    ErrorListView->clear();
    QDialog::done(r);
}

void ShowErrorFileListDlg(const ReportJob& job, const ui::WindowLook* look, QWidget* owner) {
    // Static, so the fallback look is built once, at the first call, and outlives each dialog that
    // uses it.
    static const ui::WindowLook kPlainLook;
    ErrorFileListDlg dlg(job, look ? *look : kPlainLook, owner);
    ui::RunModal(dlg);
}

}  // namespace reportrun
