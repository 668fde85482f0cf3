// What the modal analysis dialogs share: showing them modally (or, while a
// test's script lives, handing them to the script instead, which answers as
// a user would), centring them over the main window, and the common look.
#pragma once

#include <QDialog>

#include "platform/script_handler.h"

class QLineEdit;

namespace ui {
class WindowLook;
}

namespace dialogs {

using ModalDialogScript = platform::ScriptHandler<struct ModalDialogTag, void(QDialog&)>;

// Shows the dialog modally until it closes; with a script in force the
// script gets the loaded dialog and no event loop runs.
void RunModal(QDialog& dialog);

// The load steps every edit dialog shares once its controls are placed:
// scaling by the size mode, the dialog font on every control, centring over
// the owner (left = owner's left + half the difference of the widths, the
// same for the top).
void FinishDialogLoad(QDialog& dialog, const ui::WindowLook& look, const QWidget* owner);

// Every character typed into the box passes the numeric key filter
// (model::NumKeyCheck) with the mode; a refused one is dropped with a beep.
// Keys that type no character (arrows, Delete, Enter) are left alone.
void FilterNumberKeys(QLineEdit* box, int mode);

}  // namespace dialogs
