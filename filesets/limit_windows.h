// The key filter of the multi-fibre limit windows' boxes; they are shown
// and loaded by the window helpers (ui::RunModal, ui::FinishDialogLoad).
#pragma once

#include <QDialog>
#include <functional>

#include "ui/modal_dialog.h"

class QLineEdit;

namespace ui {
class WindowLook;
}

namespace filesets {

// A limit box: right-aligned, at most 8 characters. Every key typed into it
// (also one the filter drops) and a click into it run `touched`; a
// character key that is no digit, Backspace, ",", ".", "+" or "-" is
// dropped with a beep.
void SetUpLimitBox(QLineEdit* box, std::function<void()> touched, bool keysTouch);

}  // namespace filesets
