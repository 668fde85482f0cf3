// What the modal analysis dialogs share: modal showing and the load steps
// (the window helpers'), the numeric boxes and the refusal of an entry.
#pragma once

#include <QDialog>

#include "ui/modal_dialog.h"

class QLineEdit;

namespace dialogs {

// Modal showing and the edit dialogs' load steps are the window helpers'.
using ui::FinishDialogLoad;
using ui::ModalDialogScript;
using ui::RunModal;

// Every character typed into the box passes the numeric key filter
// (model::NumKeyCheck) with the mode; a refused one is dropped with a beep.
// Keys that type no character (arrows, Delete, Enter) are left alone.
void FilterNumberKeys(QLineEdit* box, int mode);

// Shows the text in the box with its keys filtered by mode; the box holds
// maxLength characters, or the whole text when that is longer, so a text
// shown is never cut.
void SetUpNumberBox(QLineEdit* box, const QString& text, int maxLength, int mode);

// Tells the user why an entry was refused and gives its box (if any) the
// focus again.
void RefuseEntry(QWidget* dialog, const QString& message, QLineEdit* box);

}  // namespace dialogs
