// What the modal analysis dialogs share: modal showing and the load steps
// (the window helpers'), and the numeric key filter of their boxes.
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

}  // namespace dialogs
