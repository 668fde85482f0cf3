/*
 * Provides the button pair and the final look that the choice dialogs share. A derived dialog
 * creates its controls first and calls FontAndCentre last, since that step fixes the current size
 * and reaches the controls existing at that moment. The answer starts as cancelled, so closing by
 * the title bar needs no extra handling.
 */
#include "dialogs/choice_dialog.h"

#include <QPushButton>

#include "dialogs/analysis_window_context.h"
#include "mainwindow/core/dialog_host.h"
#include "ui/window_look.h"

namespace dialogs {

ChoiceDialog::ChoiceDialog(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look,
                           QWidget* parent, const char* name)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ws_(ws),
      ctx_(ctx),
      look_(look) {
    setObjectName(QString::fromLatin1(name));
}

// The buttons get no caption here, and a click runs the callback alone: closing the dialog is up
// to ok and cancel.
void ChoiceDialog::AddOkCancel(int okLeft, int cancelLeft, int y, int width, std::function<void()> ok,
                               std::function<void()> cancel) {
    CmdOk = new QPushButton(this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdOk->setGeometry(okLeft, y, width, 26);
    CmdOk->setDefault(true);
    CmdCancel = new QPushButton(this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setGeometry(cancelLeft, y, width, 26);
    connect(CmdOk, &QPushButton::clicked, this, std::move(ok));
    connect(CmdCancel, &QPushButton::clicked, this, std::move(cancel));
}

void ChoiceDialog::FontAndCentre() {
    setFixedSize(size());
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(look_.DlgFont);
    if (const QWidget* main = ctx_.Host.DialogParent()) {
        const QRect m = main->frameGeometry();
        // A main window 1000 wide at x = 100 puts a dialog 400 wide at 100 + 300 = 400.
        move(m.left() + (m.width() - frameGeometry().width()) / 2,
             m.top() + (m.height() - frameGeometry().height()) / 2);
    }
}

}  // namespace dialogs
