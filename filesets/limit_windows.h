// The key filter of the multi-fibre limit windows' boxes; they are shown
// and loaded by the window helpers (ui::RunModal, ui::FinishDialogLoad).
#pragma once

#include <QDialog>

#include "ui/modal_dialog.h"
#include "ui/ui_fwd.h"

class QCheckBox;
class QLineEdit;

namespace filesets {

// A limit box: right-aligned, at most 8 characters. A click into it, and
// with keysTouch every key typed into it (also one the filter drops), ticks
// its check box; a character key that is no digit, Backspace, ",", ".", "+"
// or "-" is dropped with a beep.
void SetUpLimitBox(QLineEdit* box, QCheckBox* check, bool keysTouch);

}  // namespace filesets
