// What the programs' modal windows share: showing them modally (or, while a
// test's script lives, handing the loaded window to the script instead,
// which answers as a user would), and the load steps of an edit dialog.
#pragma once

#include <QDialog>

#include "platform/script_handler.h"

namespace ui {

class WindowLook;

using ModalDialogScript = platform::ScriptHandler<struct ModalDialogTag, void(QDialog&)>;

// Shows the dialog modally until it closes; with a script in force the
// script gets the loaded dialog and no event loop runs.
void RunModal(QDialog& dialog);

// RunModal, then the dialog's answer (its Answer()).
template <class Dialog>
auto RunForAnswer(Dialog& dialog) {
    RunModal(dialog);
    return dialog.Answer();
}

// The load steps every edit dialog shares once its controls are placed:
// scaling by the size mode, the dialog font on every control, captions
// fitted to the fonts (FitFormCaptions), centring over the owner.
void FinishDialogLoad(QDialog& dialog, const WindowLook& look, const QWidget* owner);

// Places the window over its owner, if any: left = owner's left + half the
// difference of the widths, top = owner's top + the difference of the
// heights divided by `downPart` (2: centred).
void PlaceOverOwner(QWidget& window, const QWidget* owner, int downPart = 2);

}  // namespace ui
