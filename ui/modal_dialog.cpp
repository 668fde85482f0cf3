/*
 * Runs modal dialogs, or hands them to a script, and does their shared load steps.
 */
#include "ui/modal_dialog.h"

#include "ui/label_fit.h"
#include "ui/window_look.h"

namespace ui {

void RunModal(QDialog& dialog) {
    if (const ModalDialogScript* script = ModalDialogScript::Current()) {
        (*script)(dialog);
        return;
    }
    dialog.exec();
}

void FinishDialogLoad(QDialog& dialog, const WindowLook& look, const QWidget* owner) {
    look.SetFormSize(dialog, false);
    dialog.setFixedSize(dialog.size());
    dialog.setFont(look.DlgFont);
    // Fonts are set first because FitFormCaptions measures each caption in its control's current
    // font.
    for (QWidget* w : dialog.findChildren<QWidget*>()) w->setFont(look.DlgFont);
    FitFormCaptions(dialog);
    PlaceOverOwner(dialog, owner);
}

void PlaceOverOwner(QWidget& window, const QWidget* owner, int downPart) {
    if (!owner) return;
    const QRect o = owner->frameGeometry();
    // With an owner at left 100 and 800 wide, a window 400 wide goes to 100 + 200 = 300. downPart
    // must not be 0.
    window.move(o.left() + (o.width() - window.width()) / 2, o.top() + (o.height() - window.height()) / downPart);
}

}  // namespace ui
