/*
 * Runs a limit check and lists its lines in a modal dialog, then hands a clicked line's fibre and
 * code back to the source of the lines. Activate fills lines_ and LB in the same order, so a list
 * row is also the index into lines_. Single clicks arrive as mouse releases through an event
 * filter on the list's viewport, double clicks through the list's signal, and both end in
 * LB_Click. Filling the list must come before any click, because an empty list treats a click as a
 * request to close.
 */
#include "filesets/out_of_limit_list.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"
#include "filesets/limit_windows.h"
#include "platform/font_faces.h"
#include "platform/strings.h"
#include "platform/widgets/wait_cursor.h"

namespace filesets {

using ui::design::Make;
using ui::design::N;

OutOfLimitList::OutOfLimitList(int langOffset, const ui::WindowLook& look, QWidget* owner, OutOfLimitLines& lines)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      source_(lines) {
    setObjectName(N("ErrorDlg"));
    setModal(true);
    setWindowTitle(platform::ResString(langOffset, 3201));
    resize(ui::design::Px(5955), ui::design::Px(4725));
    LB = Make<QListWidget>(this, N("LB"), 0, 0, 5955, 4350);
    CmdClose = ui::design::Button(this, N("CmdClose"), 4800, 4380, 1095, 315, "Close");
    CmdClose->setText(platform::ResString(langOffset, 3202));
    CmdClose->setDefault(true);

    look.SetFormSize(*this, true);
    setFixedSize(size());
    // English lines line up under their 14-character names in the
    // fixed-pitch face; Japanese ones keep the designed face.
    QFont font(QString::fromLatin1(langOffset == platform::kLangJapanese ? platform::kFaceSans : platform::kFaceMono));
    font.setPointSizeF(9.75);
    LB->setFont(font);
    ui::PlaceOverOwner(*this, owner, 4);

    LB->viewport()->installEventFilter(this);
    connect(LB, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { LB_DblClick(LB->row(item)); });
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void OutOfLimitList::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window shown again, or filled by Activate beforehand, keeps its lines instead of running
    // the check a second time.
    if (!activated_) Activate();
}

void OutOfLimitList::Activate() {
    activated_ = true;
    platform::WaitCursor wait;
    lines_ = source_.CheckLimits();
    LB->clear();
    for (const ErrorLine& l : lines_) {
        auto* item = new QListWidgetItem(l.Text, LB);
        item->setData(Qt::UserRole, l.Fiber);
    }
}

// A left release over the list is its click: on a line, or on an empty list.
bool OutOfLimitList::eventFilter(QObject* watched, QEvent* e) {
    if (watched == LB->viewport() && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        const QListWidgetItem* item = LB->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (!closing_ && (item || LB->count() == 0)) LB_Click(item ? LB->row(item) : -1);
    }
    return QDialog::eventFilter(watched, e);
}

void OutOfLimitList::LB_Click(int row) {
    if (LB->count() == 0) {
        closing_ = true;
        reject();
        return;
    }
    // Row -1, a click on no line, stops here before it is cast to an unsigned index.
    if (row < 0 || row >= static_cast<int>(lines_.size())) return;
    const ErrorLine& l = lines_[static_cast<std::size_t>(row)];
    source_.ShowOutOfLimit(l.Fiber, l.Code);
}

void OutOfLimitList::LB_DblClick(int row) {
    // The line's fibre and event are shown while the dialog is still open; closing_ then makes the
    // filter ignore the release that follows.
    LB_Click(row);
    closing_ = true;
    reject();
}

void ShowOutOfLimitList(int langOffset, const ui::WindowLook& look, QWidget* owner, OutOfLimitLines& lines) {
    OutOfLimitList dlg(langOffset, look, owner, lines);
    // Under a dialog script the list is filled up front; activated_ then keeps showEvent from
    // repeating the check.
    if (ui::ModalDialogScript::Current()) dlg.Activate();
    ui::RunModal(dlg);
}

}  // namespace filesets
