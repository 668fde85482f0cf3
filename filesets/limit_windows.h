// What the limit windows of the multi-fibre mode share: showing them modally
// (or, while a test's script lives, handing the loaded window to the script,
// which answers as a user would), the edit dialogs' load steps, and the key
// filter of their limit boxes.
#pragma once

#include <QDialog>
#include <functional>

#include "platform/script_handler.h"

class QLineEdit;

namespace ui {
class WindowLook;
}

namespace filesets {

using LimitWindowScript = platform::ScriptHandler<struct LimitWindowTag, void(QDialog&)>;

// Shows the window modally until it closes; with a script in force the
// script gets the loaded window and no event loop runs.
void RunLimitWindow(QDialog& dialog);

// Scaling by the size mode (fonts left alone), the dialog font on every
// control, centred over the owner.
void FinishLimitDialogLoad(QDialog& dialog, const ui::WindowLook& look, const QWidget* owner);

// A limit box: right-aligned, at most 8 characters. Every key typed into it
// (also one the filter drops) and a click into it run `touched`; a
// character key that is no digit, Backspace, ",", ".", "+" or "-" is
// dropped with a beep.
void SetUpLimitBox(QLineEdit* box, std::function<void()> touched, bool keysTouch);

}  // namespace filesets
